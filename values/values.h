#pragma once
// The three value kinds every field, column and program argument is made of.

#include <QDate>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vuk {

// Exact decimal: a 64-bit integer scaled by 10^decimals, with 128-bit
// intermediates. Every rounding is half away from zero. A result that does not
// fit in 64 bits never wraps: it becomes the overflow value (isOverflow()),
// which every later operation keeps and fits() refuses.
class Num {
  public:
    static constexpr int kMaxDecimals = 9;

    Num() = default;
    Num(int v) : raw_(v) {}                              // NOLINT: integers convert freely
    Num(int64_t v) : raw_(v) {}                          // NOLINT
    Num(long long v) : raw_(static_cast<int64_t>(v)) {}  // NOLINT

    static Num fromRaw(int64_t raw, int decimals);
    // Exact reading of "-12.345", "1,234.50" (thousands commas allowed), "  7 ";
    // rounded to `decimals` when given (>= 0), otherwise kept as written.
    static std::optional<Num> parse(QStringView text, int decimals = -1);
    // The same on bytes (ASCII digits), as a database sends a number.
    static std::optional<Num> parseAscii(std::string_view text, int decimals = -1);
    // The shortest decimal that reads back as d, then rounded: 1.005 -> 1.01.
    static Num fromDouble(double d, int decimals);
    static Num overflow();

    bool isOverflow() const;

    int64_t raw() const { return raw_; }
    int decimals() const { return dec_; }
    Num rounded(int decimals) const;  // half away from zero; more decimals is exact
    bool isZero() const { return raw_ == 0; }
    int sign() const { return raw_ < 0 ? -1 : raw_ > 0 ? 1 : 0; }
    int64_t toInt() const;     // rounded to 0 decimals
    double toDouble() const;   // display and charts only, never arithmetic
    QString toString() const;  // plain: "-1234.50" with exactly decimals() places
    // Digits before the point, 0 when the whole part is 0.
    int integerDigits() const;
    // Whether the value rounded to `decimals` fits a numeric(digits, decimals)
    // column: `digits` in all, `decimals` of them after the point.
    bool fits(int digits, int decimals) const;
    Num abs() const;

    Num operator-() const;
    friend Num operator+(const Num& a, const Num& b);
    friend Num operator-(const Num& a, const Num& b);
    friend Num operator*(const Num& a, const Num& b);  // exact: decimals add up (capped, rounded)
    // Quotient rounded to `decimals`; division by zero gives 0 and ok=false.
    static Num divide(const Num& a, const Num& b, int decimals, bool* ok = nullptr);
    // Product rounded once, straight to `decimals` (price x quantity -> amount);
    // ok=false on overflow.
    static Num multiply(const Num& a, const Num& b, int decimals, bool* ok = nullptr);
    Num& operator+=(const Num& o) { return *this = *this + o; }
    Num& operator-=(const Num& o) { return *this = *this - o; }
    Num& operator*=(const Num& o) { return *this = *this * o; }

    friend bool operator==(const Num& a, const Num& b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Num& a, const Num& b) {
        return compare(a, b) <=> 0;
    }

  private:
    static int compare(const Num& a, const Num& b);
    int64_t raw_ = 0;
    int dec_ = 0;
};

// Fixed-width text: held padded with blanks to its width; assignment cuts.
// Width counts characters (UTF-16 units of the BMP, which covers Spanish).
class Text {
  public:
    Text() = default;
    explicit Text(int width, QStringView s = {});
    static Text of(QStringView s) { return Text(int(s.size()), s); }
    // Takes `s` as it is, padded or cut to the width in place: for reads
    // that already built the string.
    static Text adopt(int width, QString&& s);

    int width() const { return width_; }
    const QString& padded() const { return s_; }
    QString trimmed() const;  // right-trimmed: what the database stores
    bool isBlank() const;
    void assign(QStringView s);  // pads or cuts to the width
    // Hands its string over, leaving an empty text: for a read that writes
    // the text replacing this one into the same room.
    QString release() {
        width_ = 0;
        return std::exchange(s_, QString());
    }

    // Blanks on the right never count; compared in place, with no copy.
    friend bool operator==(const Text& a, const Text& b) {
        return a.trimmedView() == b.trimmedView();
    }
    friend std::strong_ordering operator<=>(const Text& a, const Text& b);

  private:
    QStringView trimmedView() const;
    int width_ = 0;
    QString s_;
};

// A calendar date; 1753-01-01 is the empty date and shows blank.
class Date {
  public:
    Date() = default;  // the empty date
    Date(int y, int m, int d);
    explicit Date(QDate d);
    static Date empty() { return Date(); }
    static QDate emptyQDate() { return QDate(1753, 1, 1); }

    bool isEmpty() const { return d_ == emptyQDate(); }
    bool isValid() const { return d_.isValid(); }
    QDate qdate() const { return d_; }
    int year() const { return d_.year(); }
    int month() const { return d_.month(); }
    int day() const { return d_.day(); }
    Date addDays(int n) const { return Date(d_.addDays(n)); }
    Date addMonths(int n) const { return Date(d_.addMonths(n)); }

    QString toIso() const;  // "2026-12-27", the storage form
    // The storage form's bytes, written without a string between (a
    // statement binds a date once a row); their count, 0 when the date has
    // no storage form.
    static constexpr int kIsoBytes = 10;
    int isoBytes(char (&out)[kIsoBytes]) const;
    static std::optional<Date> fromIso(QStringView s);
    // Two-digit years as a person types them: 00-39 -> 2000-2039, 40-99 -> 1940-1999.
    static int expandYear(int twoDigits);

    friend bool operator==(const Date& a, const Date& b) { return a.d_ == b.d_; }
    friend std::strong_ordering operator<=>(const Date& a, const Date& b) {
        return a.d_.toJulianDay() <=> b.d_.toJulianDay();
    }

  private:
    QDate d_ = QDate(1753, 1, 1);
};

class Value;

// Rows x columns of values, counted from 1 as the programs count them: an
// array argument, handed whole to the called program and back, like any
// other argument. Each cell keeps the kind and shape it was made with.
class Array {
  public:
    Array() = default;  // 0 x 0, and holds nothing
    // Every cell starts as `shape` (0 when none is given).
    Array(int rows, int columns, const Value& shape);
    Array(int rows, int columns);
    // Takes `cells` over, row after row, as a program read them: each cell
    // keeps the kind and shape it comes with, each column its first row's
    // for the rows added later. A short last row is left out.
    Array(int columns, std::vector<Value>&& cells);
    // A copy is a table of its own; a move takes the table over and leaves
    // the other one 0 x 0.
    Array(const Array& o);
    Array(Array&& o) noexcept : d_(o.d_) { o.d_ = nullptr; }
    Array& operator=(const Array& o);
    Array& operator=(Array&& o) noexcept;
    // In line but for the freeing: an opaque call here keeps GCC from
    // following a Value's kind through its moves, and it warns falsely.
    ~Array() {
        if (d_) drop(d_);
    }

    int rows() const;
    int columns() const;
    // A cell; outside the table, a blank 0.
    const Value& at(int row, int column) const;
    // Puts a value into a cell in the cell's own shape; a cell outside the
    // table makes it grow, new cells taking the shape of their column's
    // first cell. A column no value has shaped yet (a new one, or any of a
    // table made without rows) takes the shape of the first value put in it.
    void set(int row, int column, const Value& v);
    void resize(int rows, int columns);

    friend bool operator==(const Array& a, const Array& b);

  private:
    // Behind one pointer, so that a Value, which may be an Array, stays as
    // small as a Text: a list holds thousands of rows of Values. Null is the
    // empty table.
    struct Data;
    Data& data();
    static void drop(Data* d);
    Data* d_ = nullptr;
};

// A program argument or field value.
class Value {
  public:
    enum class Kind { Text, Num, Date, Bool, Array };
    Value() : v_(Num()) {}
    Value(Num n) : v_(n) {}                                       // NOLINT
    Value(int n) : v_(Num(n)) {}                                  // NOLINT
    Value(int64_t n) : v_(Num(n)) {}                              // NOLINT
    Value(long long n) : v_(Num(n)) {}                            // NOLINT: qint64
    Value(Text t) : v_(std::move(t)) {}                           // NOLINT
    Value(Date d) : v_(d) {}                                      // NOLINT
    Value(bool b) : v_(b) {}                                      // NOLINT
    Value(Array t) : v_(std::move(t)) {}                          // NOLINT
    Value(const char* s) : v_(Text::of(QString::fromUtf8(s))) {}  // NOLINT
    Value(const QString& s) : v_(Text::of(s)) {}                  // NOLINT

    Kind kind() const { return Kind(v_.index()); }
    bool isText() const { return kind() == Kind::Text; }
    bool isNum() const { return kind() == Kind::Num; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isArray() const { return kind() == Kind::Array; }
    // The table of an array argument; any other kind has none (an empty one).
    const Array& array() const;
    // The same to fill: a value of another kind becomes an empty table first.
    Array& array();

    Text* textIf() { return std::get_if<Text>(&v_); }

    // Each accessor converts from the other kinds as the callee's variable would.
    Text text() const;  // a Num as its plain string, a Date as dd/mm/yyyy, a Bool "S"/"N"
    QString str() const { return text().trimmed(); }
    Num num() const;  // a Text parsed (0 when not a number), a Bool as 0/1, a Date yyyymmdd
    int64_t toInt() const { return num().toInt(); }
    Date date() const;  // a Text read as dd/mm/yyyy or ISO, a Num as yyyymmdd; else empty
    // A Num not zero, a Text "S"/"SI"/"Y"/"T"/"1" (any case), a date not empty.
    bool toBool() const;

    // The blank of this value's kind and shape: 0, blanks, the empty date,
    // an empty array.
    Value blank() const;
    // Converts `v` into this value's own kind and shape (width, decimals):
    // how a caller's variable receives what a called program gave back. A Text
    // of width 0 was never given a width: it takes the text as it comes. A
    // table takes the table that comes back whole, as the callee left it.
    void receive(const Value& v);
    void receive(Value&& v);  // the same, taking an array over rather than copying it

    friend bool operator==(const Value& a, const Value& b);

  private:
    std::variant<Text, Num, Date, bool, Array> v_;
};
// A list keeps thousands of rows of these: no bigger than a Text and its kind.
static_assert(sizeof(Value) <= 40);

}  // namespace vuk
