#pragma once
// Input masks: one place that parses, checks and formats what fields, grid
// columns and report columns show. Forms in use: "999", "99/99/9999",
// "99/99/99", "999,999", "9999999.99", "99999,999,999.99", "9,9,99,99,999",
// "!", "X", "XX", "!!!!!" (capitals), "-99,999,999.99" (signed). A mask of
// only "9", "," and "." is a number's; its commas stand where they are
// written and show only between digits. A "-" before it makes it signed,
// and nothing else: the "-" is the room of a negative number's sign, and a
// field under it takes a typed sign. Any other mask is a text's, one
// character per position: "9" a digit (or blank), "X" anything, "!"
// anything with letters turned to capitals, another character only itself.

#include <QString>
#include <optional>

#include "values/values.h"

namespace vuk {

class Mask {
  public:
    Mask() = default;
    explicit Mask(QString pattern);

    const QString& pattern() const { return p_; }
    bool isEmpty() const { return p_.isEmpty(); }
    bool isDate() const;     // "99/99/9999" or "99/99/99"
    bool isNumeric() const;  // only 9, "," and ".", after a "-" when signed
    bool isSigned() const;   // a number's mask that begins with "-"
    int length() const { return int(p_.size()); }
    int integerDigits() const;  // count of 9 before the point
    int decimals() const;       // count of 9 after the point

    // What a field shows for a value, exactly length() characters wide. An
    // empty date shows all blanks; numbers are rounded to the mask's decimals
    // and right-aligned with "," where the mask has one between digits and "."
    // before the decimals, "-" just before the first digit; a number that does
    // not fit shows "*" over the whole width. Texts show their beginning,
    // padded. An empty mask shows the value plainly (Num::toString, dd/mm/yyyy,
    // the padded text).
    QString format(const Value& v) const;

    // Reads what a person typed into a value of shape's kind and shape. Numbers:
    // digits, an optional sign and point (commas ignored), blank -> 0, decimals
    // beyond the mask's rounded; refused when the number would not show on the
    // mask (too many digits). A text shape reads a numeric mask as a text mask.
    // Dates: dd/mm/yyyy, dd/mm/yy with the two-digit-year window, blank -> empty
    // date; refused when not a calendar date. Texts: "!" turns letters to
    // capitals, "X" and "9" limit what each position takes.
    std::optional<Value> parse(const QString& typed, const Value& shape) const;

    // Whether one typed character fits at position pos of the mask.
    bool accepts(int pos, QChar c) const;
    // The filter of keystrokes: what a field of shape's kind shows while
    // `typed` is being typed into it (letters turned to capitals where the
    // mask says), or nothing when the last keystroke cannot stand. Numbers
    // take digits, the commas of a mask that has them, one point where there
    // are decimals and, where `negative` or the mask is signed, a leading "-", no more digits than
    // the mask has on either side of its point; dates their digits and two
    // "/" (dd/mm/yyyy, d/m/yy, ddmmyyyy); texts a character per position.
    std::optional<QString> typing(const QString& typed, const Value& shape, bool negative) const;
    // Applies "!" capitals to typed text.
    QString transform(const QString& typed) const;

  private:
    enum class Form { Empty, Text, Number, Date };
    std::optional<Value> parseText(const QString& typed, const Value& shape) const;
    QString showText(const Value& v) const;

    QString p_;
    Form form_ = Form::Empty;
    int int9_ = 0;
    int dec9_ = 0;
    bool signed_ = false;
};

// Free helpers used by the views and reports.
QString formatDate(const Date& d, bool fourDigitYear = true);
// dd/mm/yyyy, d/m/yy (two-digit years through the window) or the digits alone
// (ddmmyyyy, ddmmyy); blank or only the separators -> the empty date.
std::optional<Date> parseDate(const QString& typed);

}  // namespace vuk
