#pragma once
// Input masks: one place that parses, checks and formats what fields, grid
// columns and report columns show. Forms in use: "999", "99/99/9999",
// "99/99/99", "999,999", "9999999.99", "!", "X", "XX", "!!!!!" (capitals).

#include <QString>
#include <optional>

#include "framework/values/values.h"

namespace vuk {

class Mask {
public:
    Mask() = default;
    explicit Mask(QString pattern);

    const QString& pattern() const { return p_; }
    bool isEmpty() const { return p_.isEmpty(); }
    bool isDate() const;  // "99/99/9999" or "99/99/99"
    bool isNumeric() const;  // only 9, "," and "."
    int length() const { return int(p_.size()); }
    int integerDigits() const;  // count of 9 before the point
    int decimals() const;  // count of 9 after the point

    // What a field shows for a value. An empty date shows blank; numbers are
    // right-aligned to the mask's length with "," every three digits where the
    // mask has one and "." before the decimals.
    QString format(const Value& v) const;

    // Reads what a person typed. Numbers: digits, an optional sign and point
    // (commas ignored), refused when they need more digits than the mask holds.
    // Dates: dd/mm/yyyy, dd/mm/yy with the two-digit-year window, blank -> empty
    // date; refused when not a calendar date. Texts: "!" turns letters to
    // capitals, "X" and "9" limit what each position takes.
    std::optional<Value> parse(const QString& typed, const Value& shape) const;

    // Whether one typed character fits at position pos of the mask.
    bool accepts(int pos, QChar c) const;
    // Applies "!" capitals to typed text.
    QString transform(const QString& typed) const;

private:
    QString p_;
};

// Free helpers used by the views and reports.
QString formatDate(const Date& d, bool fourDigitYear = true);
std::optional<Date> parseDate(const QString& typed);  // dd/mm/yyyy or dd/mm/yy; blank -> empty

}  // namespace vuk
