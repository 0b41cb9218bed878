#include "values/values.h"

#include <algorithm>
#include <array>

#include "values/blanks.h"
#include "values/mask.h"

namespace vuk {

// ---- Text

namespace {

// The blanks of every width up to kSharedBlank, read in place from one
// constant buffer, each ending at its terminator.
constexpr int kSharedBlank = 256;
constexpr auto kSpaces = [] {
    std::array<char16_t, kSharedBlank + 1> a{};
    for (int k = 0; k < kSharedBlank; ++k) a[size_t(k)] = u' ';
    return a;
}();

}  // namespace

Text::Text(int width, QStringView s) : width_(width < 0 ? 0 : width) {
    if (s.isEmpty() && width_ <= kSharedBlank) {
        // A blank is shared, and counts no references: grids, lists and
        // cleared rows copy one into every blank cell.
        if (width_ > 0)
            s_ = QString::fromRawData(
                reinterpret_cast<const QChar*>(kSpaces.data() + kSharedBlank - width_), width_);
        return;
    }
    assign(s);
}

namespace {

// Where a text is cut to `width` units: never between the two halves of a
// character beyond U+FFFF (an emoji), which would leave half of it.
qsizetype cutAt(QStringView s, qsizetype width) {
    if (s.size() <= width) return s.size();
    if (width > 0 && s[width - 1].isHighSurrogate() && s[width].isLowSurrogate()) return width - 1;
    return width;
}

}  // namespace

void Text::assign(QStringView s) {
    // One allocation: grids build thousands of these per load.
    const qsizetype n = cutAt(s, width_);
    QString out(width_, Qt::Uninitialized);
    QChar* d = out.data();
    std::copy(s.begin(), s.begin() + n, d);
    std::fill(d + n, d + width_, QLatin1Char(' '));
    s_ = std::move(out);
}

Text Text::adopt(int width, QString&& s) {
    Text t;
    t.width_ = width < 0 ? 0 : width;
    if (s.size() > t.width_) {
        s.truncate(cutAt(s, t.width_));
        s.resize(t.width_, QLatin1Char(' '));
    } else if (s.size() < t.width_) {
        s.resize(t.width_, QLatin1Char(' '));
    }
    t.s_ = std::move(s);
    return t;
}

QStringView Text::trimmedView() const {
    return chopBlanks(s_);
}

QString Text::trimmed() const {
    const QStringView v = trimmedView();
    return v.size() == s_.size() ? s_ : v.toString();
}

bool Text::isBlank() const {
    for (QChar c : s_)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

std::strong_ordering operator<=>(const Text& a, const Text& b) {
    // Code-unit order, the order the database is told to use.
    int c = QStringView(a.trimmed()).compare(QStringView(b.trimmed()), Qt::CaseSensitive);
    return c <=> 0;
}

// ---- Date

Date::Date(int y, int m, int d) : d_(y, m, d) {}

Date::Date(QDate d) : d_(d.isNull() ? emptyQDate() : d) {}

QString Date::toIso() const {
    char iso[kIsoBytes];
    return QString::fromLatin1(iso, isoBytes(iso));
}

int Date::isoBytes(char (&out)[kIsoBytes]) const {
    int y = 0, m = 0, d = 0;
    d_.getDate(&y, &m, &d);
    // Four digits of year or none, as Qt's ISO form.
    if (!d_.isValid() || y < 0 || y > 9999) return 0;
    const auto two = [&out](int at, int n) {
        out[at] = char('0' + n / 10);
        out[at + 1] = char('0' + n % 10);
    };
    two(0, y / 100);
    two(2, y % 100);
    out[4] = '-';
    two(5, m);
    out[7] = '-';
    two(8, d);
    return kIsoBytes;
}

std::optional<Date> Date::fromIso(QStringView s) {
    s = s.trimmed();
    // Database date-times arrive as "2026-12-27T00:00:00" or "2026-12-27 00:00:00".
    if (s.size() > 10 && (s[10] == QLatin1Char('T') || s[10] == QLatin1Char(' '))) s = s.left(10);
    if (s.size() != 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-')) return std::nullopt;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!s[i].isDigit()) return std::nullopt;
    QDate d(s.left(4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
    if (!d.isValid()) return std::nullopt;
    return Date(d);
}

int Date::expandYear(int twoDigits) {
    if (twoDigits < 0 || twoDigits > 99) return twoDigits;
    return twoDigits < 40 ? 2000 + twoDigits : 1900 + twoDigits;
}

// ---- Array

struct Array::Data {
    int rows = 0;
    int cols = 0;
    std::vector<Value> cells;    // row after row
    std::vector<bool> unshaped;  // per column
};

Array::Array(int rows, int columns, const Value& shape) {
    rows = std::max(0, rows);
    columns = std::max(0, columns);
    if (rows == 0 && columns == 0) return;
    d_ = new Data{rows, columns, std::vector<Value>(size_t(rows) * size_t(columns), shape),
                  std::vector<bool>(size_t(columns), rows == 0)};
}

Array::Array(int rows, int columns) : Array(rows, columns, Value()) {}

Array::Array(int columns, std::vector<Value>&& cells) {
    columns = std::max(0, columns);
    if (columns == 0) {
        cells = {};  // taken over all the same, to nothing
        return;
    }
    const int rows = int(cells.size() / size_t(columns));
    d_ = new Data{rows, columns, std::move(cells), std::vector<bool>(size_t(columns), rows == 0)};
    d_->cells.resize(size_t(rows) * size_t(columns));
}

Array::Array(const Array& o) : d_(o.d_ ? new Data(*o.d_) : nullptr) {}

Array& Array::operator=(const Array& o) {
    if (this == &o) return *this;
    if (!o.d_) {
        delete d_;
        d_ = nullptr;
    } else if (d_) {
        *d_ = *o.d_;  // the room this table has is used again
    } else {
        d_ = new Data(*o.d_);
    }
    return *this;
}

Array& Array::operator=(Array&& o) noexcept {
    if (this == &o) return *this;
    delete d_;
    d_ = o.d_;
    o.d_ = nullptr;
    return *this;
}

void Array::drop(Data* d) {
    delete d;
}

Array::Data& Array::data() {
    if (!d_) d_ = new Data;
    return *d_;
}

int Array::rows() const {
    return d_ ? d_->rows : 0;
}

int Array::columns() const {
    return d_ ? d_->cols : 0;
}

const Value& Array::at(int row, int column) const {
    static const Value none;
    if (!d_ || row < 1 || row > d_->rows || column < 1 || column > d_->cols) return none;
    return d_->cells[size_t(row - 1) * d_->cols + size_t(column - 1)];
}

void Array::resize(int rows, int columns) {
    rows = std::max(0, rows);
    columns = std::max(0, columns);
    if (rows == this->rows() && columns == this->columns()) return;
    Data& d = data();
    std::vector<Value>& cells = d.cells;
    if (columns == d.cols && d.rows > 0) {
        // Rows added or taken away at the end: a list grows row by row.
        if (rows < d.rows) {
            cells.resize(size_t(rows) * size_t(d.cols));
        } else if (rows == d.rows + 1) {
            for (int c = 0; c < d.cols; ++c) cells.push_back(cells[size_t(c)].blank());
        } else {
            // Several rows at once (a list that doubles its room): the
            // room made once, each column's blank made once and copied.
            const size_t want = size_t(rows) * size_t(d.cols);
            if (want > cells.capacity()) cells.reserve(std::max(want, 2 * cells.capacity()));
            std::vector<Value> blanks;
            blanks.reserve(size_t(d.cols));
            for (int c = 0; c < d.cols; ++c) blanks.push_back(cells[size_t(c)].blank());
            for (int r = d.rows; r < rows; ++r)
                cells.insert(cells.end(), blanks.begin(), blanks.end());
        }
        d.rows = rows;
        return;
    }
    std::vector<Value> grown;
    grown.reserve(size_t(rows) * size_t(columns));
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= columns; ++c) {
            if (r <= d.rows && c <= d.cols)
                grown.push_back(cells[size_t(r - 1) * d.cols + size_t(c - 1)]);
            else if (d.rows > 0 && c <= d.cols)
                grown.push_back(cells[size_t(c - 1)].blank());  // the column's shape
            else
                grown.push_back(Value());
        }
    }
    cells = std::move(grown);
    d.rows = rows;
    d.cols = columns;
    d.unshaped.resize(size_t(columns), true);
}

void Array::set(int row, int column, const Value& v) {
    if (row < 1 || column < 1) return;
    if (row > rows() || column > columns())
        resize(std::max(row, rows()), std::max(column, columns()));
    Data& d = *d_;
    const size_t c = size_t(column - 1);
    if (d.unshaped[c]) {
        // The first value of a column gives its shape, to its blank cells too.
        d.unshaped[c] = false;
        for (int r = 0; r < d.rows; ++r) d.cells[size_t(r) * d.cols + c] = v.blank();
        d.cells[size_t(row - 1) * d.cols + c] = v;
        return;
    }
    d.cells[size_t(row - 1) * d.cols + c].receive(v);
}

bool operator==(const Array& a, const Array& b) {
    if (a.rows() != b.rows() || a.columns() != b.columns()) return false;
    // Same shape: cells are there on both sides or on neither.
    if (!a.d_ || !b.d_) return true;
    return a.d_->cells == b.d_->cells;
}

// ---- Value

Text Value::text() const {
    switch (kind()) {
        case Kind::Text:
            return std::get<Text>(v_);
        case Kind::Num:
            return Text::of(std::get<Num>(v_).toString());
        case Kind::Date:
            return Text(10, formatDate(std::get<Date>(v_)));
        case Kind::Bool:
            return Text(1, std::get<bool>(v_) ? u"S" : u"N");
        case Kind::Array:
            return Text();
    }
    return {};
}

Num Value::num() const {
    switch (kind()) {
        case Kind::Text: {
            auto n = Num::parse(std::get<Text>(v_).padded());
            return n ? *n : Num();
        }
        case Kind::Num:
            return std::get<Num>(v_);
        case Kind::Date: {
            const Date& d = std::get<Date>(v_);
            if (d.isEmpty() || !d.isValid()) return Num();
            return Num(int64_t(d.year()) * 10000 + d.month() * 100 + d.day());
        }
        case Kind::Bool:
            return Num(std::get<bool>(v_) ? 1 : 0);
        case Kind::Array:
            return Num();
    }
    return {};
}

Date Value::date() const {
    switch (kind()) {
        case Kind::Text: {
            QString s = std::get<Text>(v_).trimmed();
            if (auto d = Date::fromIso(s)) return *d;
            if (auto d = parseDate(s)) return *d;
            return Date();
        }
        case Kind::Num: {
            // yyyymmdd, the form dates take in statements ('17530101').
            const Num& n = std::get<Num>(v_);
            int64_t v = n.toInt();
            if (v < 10000101 || v > 99991231) return Date();
            QDate d(int(v / 10000), int(v / 100 % 100), int(v % 100));
            return d.isValid() ? Date(d) : Date();
        }
        case Kind::Date:
            return std::get<Date>(v_);
        case Kind::Bool:
        case Kind::Array:
            return Date();
    }
    return {};
}

bool Value::toBool() const {
    switch (kind()) {
        case Kind::Text: {
            QString s = std::get<Text>(v_).padded().trimmed().toUpper();
            for (const char16_t* yes : {u"S", u"SI", u"SÍ", u"Y", u"T", u".T.", u"TRUE", u"1"})
                if (QStringView(s) == QStringView(yes)) return true;
            return false;
        }
        case Kind::Num:
            return !std::get<Num>(v_).isZero();
        case Kind::Date: {
            const Date& d = std::get<Date>(v_);
            return d.isValid() && !d.isEmpty();
        }
        case Kind::Bool:
            return std::get<bool>(v_);
        case Kind::Array:
            return false;
    }
    return false;
}

void Value::receive(const Value& v) {
    switch (kind()) {
        case Kind::Text: {
            Text& t = std::get<Text>(v_);
            if (t.width() == 0)
                t = v.text();  // a text of no width was never given one: it takes what comes
            else if (v.isText() && std::get<Text>(v.v_).width() == t.width())
                t = std::get<Text>(v.v_);  // already padded to the width: shared, not copied
            else
                t.assign(v.text().padded());
            break;
        }
        case Kind::Num: {
            Num& n = std::get<Num>(v_);
            // A number of the same decimals as is (a list's cells, one by one).
            if (v.isNum() && std::get<Num>(v.v_).decimals() == n.decimals())
                n = std::get<Num>(v.v_);
            else
                n = v.num().rounded(n.decimals());
            break;
        }
        case Kind::Date:
            v_ = v.date();
            break;
        case Kind::Bool:
            v_ = v.toBool();
            break;
        case Kind::Array:
            if (v.isArray()) v_ = v.array();
            break;
    }
}

void Value::receive(Value&& v) {
    if (isText() && v.isText()) {
        // A text that needs no padding or cutting is taken over, as a table is.
        Text& t = std::get<Text>(v_);
        Text& given = std::get<Text>(v.v_);
        if (t.width() == 0 || given.width() == t.width()) {
            t = std::move(given);
            return;
        }
    }
    if (isArray() && v.isArray())
        v_ = std::move(std::get<Array>(v.v_));
    else
        receive(static_cast<const Value&>(v));
}

Value Value::blank() const {
    switch (kind()) {
        case Kind::Text:
            return Value(Text(std::get<Text>(v_).width()));
        case Kind::Num:
            return Value(Num::fromRaw(0, std::get<Num>(v_).decimals()));
        case Kind::Date:
            return Value(Date());
        case Kind::Bool:
            return Value(false);
        case Kind::Array:
            return Value(Array());
    }
    return {};
}

const Array& Value::array() const {
    static const Array none;
    return isArray() ? std::get<Array>(v_) : none;
}

Array& Value::array() {
    if (!isArray()) v_ = Array();
    return std::get<Array>(v_);
}

bool operator==(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    return a.v_ == b.v_;
}

}  // namespace vuk
