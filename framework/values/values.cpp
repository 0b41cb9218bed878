#include "framework/values/values.h"

#include <algorithm>

#include "framework/values/mask.h"

namespace vuk {

// ---- Text

Text::Text(int width, QStringView s) : width_(width < 0 ? 0 : width) {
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
    qsizetype n = s_.size();
    while (n > 0 && s_[n - 1] == QLatin1Char(' ')) --n;
    return QStringView(s_).left(n);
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
    return d_.toString(Qt::ISODate);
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
    }
    return false;
}

void Value::receive(const Value& v) {
    switch (kind()) {
        case Kind::Text: {
            Text& t = std::get<Text>(v_);
            if (t.width() == 0)
                t = v.text();  // a text of no width was never given one: it takes what comes
            else
                t.assign(v.text().padded());
            break;
        }
        case Kind::Num: {
            Num& n = std::get<Num>(v_);
            n = v.num().rounded(n.decimals());
            break;
        }
        case Kind::Date:
            v_ = v.date();
            break;
        case Kind::Bool:
            v_ = v.toBool();
            break;
    }
}

bool operator==(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    return a.v_ == b.v_;
}

}  // namespace vuk
