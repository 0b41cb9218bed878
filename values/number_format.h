#pragma once
// The decimal point and thousands separator numbers are shown with: "."
// and "," unless a scope sets others (a report run under "," and "."). What
// is typed is read the same whatever the scope; file cells that are numbers
// stay numbers.

#include <QChar>
#include <QString>

namespace vuk {

struct NumberFormat {
    QChar point = QLatin1Char('.');
    QChar thousands = QLatin1Char(',');
};

const NumberFormat& numberFormat();
// A number shown with "." and "," in the format in force.
QString inNumberFormat(QString shown);

// The format in force while the scope lives; the one before comes back.
class NumberFormatScope {
  public:
    explicit NumberFormatScope(NumberFormat f);
    ~NumberFormatScope();
    NumberFormatScope(const NumberFormatScope&) = delete;
    NumberFormatScope& operator=(const NumberFormatScope&) = delete;

  private:
    NumberFormat saved_;
};

}  // namespace vuk
