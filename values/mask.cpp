#include "values/mask.h"

#include "values/number_format.h"

namespace vuk {

namespace {

// Nines, commas and at most one point, after a "-" that makes it signed.
bool isNumberPattern(const QString& p) {
    bool nine = false;
    int points = 0;
    for (qsizetype i = p.startsWith(QLatin1Char('-')) ? 1 : 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char('9'))
            nine = true;
        else if (c == QLatin1Char('.'))
            ++points;
        else if (c != QLatin1Char(','))
            return false;
    }
    return nine && points <= 1;
}

// A number laid out on a numeric mask; empty when it does not fit.
std::optional<QString> layNumber(const QString& p, int decimals, const Num& n) {
    Num r = n.rounded(decimals);
    if (r.isOverflow()) return std::nullopt;
    qsizetype point = p.indexOf(QLatin1Char('.'));
    if (point < 0) point = p.size();
    const bool hasWhole = QStringView(p).left(point).contains(QLatin1Char('9'));

    // The digits of the magnitude, most significant first, on the stack: a
    // report lays out every amount of every row through here.
    qulonglong m = qulonglong(r.raw() < 0 ? -r.raw() : r.raw());
    char buf[24];
    int len = 0;
    do {
        buf[len++] = char('0' + m % 10);
        m /= 10;
    } while (m > 0);
    // At least a units digit when the mask has one: zero shows "0.00", not ".00".
    const int least = decimals + (hasWhole ? 1 : 0);
    while (len < least) buf[len++] = '0';
    // buf holds the digits from the least significant: frac first, then whole.
    const int wholeDigits = len - decimals;

    QString out(p.size(), QLatin1Char(' '));
    QChar* o = out.data();
    const QChar* pp = p.constData();
    int k = 0;  // the next whole digit, from the units up
    qsizetype leftmost = point;
    for (qsizetype i = point - 1; i >= 0; --i) {
        if (k >= wholeDigits || pp[i] == QLatin1Char('-')) break;  // the sign's place
        if (pp[i] == QLatin1Char('9'))
            o[i] = QLatin1Char(buf[decimals + k++]);
        else
            o[i] = pp[i];  // a comma, shown because a digit still comes to its left
        leftmost = i;
    }
    if (k < wholeDigits) return std::nullopt;
    if (r.sign() < 0) {
        if (leftmost == 0) return std::nullopt;
        o[leftmost - 1] = QLatin1Char('-');
    }
    int f = decimals - 1;
    for (qsizetype i = point; i < p.size(); ++i)
        o[i] = pp[i] == QLatin1Char('9') ? QLatin1Char(buf[f--]) : pp[i];
    return out;
}

bool positionTakes(QChar m, QChar c) {
    if (m == QLatin1Char('9')) return c.isDigit() || c == QLatin1Char(' ');
    if (m == QLatin1Char('X') || m == QLatin1Char('!')) return true;
    return c == m;
}

bool allDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

Mask::Mask(QString pattern) : p_(std::move(pattern)) {
    if (p_.isEmpty())
        form_ = Form::Empty;
    else if (p_ == u"99/99/9999" || p_ == u"99/99/99")
        form_ = Form::Date;
    else if (isNumberPattern(p_))
        form_ = Form::Number;
    else
        form_ = Form::Text;
    signed_ = form_ == Form::Number && p_.startsWith(QLatin1Char('-'));
    qsizetype point = form_ == Form::Number ? p_.indexOf(QLatin1Char('.')) : -1;
    for (qsizetype i = 0; i < p_.size(); ++i) {
        if (p_[i] != QLatin1Char('9')) continue;
        if (point >= 0 && i > point)
            ++dec9_;
        else
            ++int9_;
    }
}

bool Mask::isDate() const {
    return form_ == Form::Date;
}
bool Mask::isNumeric() const {
    return form_ == Form::Number;
}
bool Mask::isSigned() const {
    return signed_;
}
int Mask::integerDigits() const {
    return int9_;
}
int Mask::decimals() const {
    return dec9_;
}

QString Mask::showText(const Value& v) const {
    QString s = v.isText() ? v.text().padded() : v.str();
    return transform(s.left(p_.size()).leftJustified(p_.size(), QLatin1Char(' ')));
}

QString Mask::format(const Value& v) const {
    switch (form_) {
        case Form::Empty:
            if (v.isNum()) return inNumberFormat(v.num().toString());
            if (v.isDate()) return formatDate(v.date());
            return v.text().padded();
        case Form::Date: {
            Date d = v.date();
            if (d.isEmpty() || !d.isValid()) return QString(p_.size(), QLatin1Char(' '));
            return formatDate(d, p_.size() == 10);
        }
        case Form::Number: {
            if (v.isText()) return showText(v);
            if (auto s = layNumber(p_, dec9_, v.num())) return inNumberFormat(*s);
            return QString(p_.size(), QLatin1Char('*'));
        }
        case Form::Text:
            return showText(v);
    }
    return {};
}

std::optional<Value> Mask::parseText(const QString& typed, const Value& shape) const {
    QString s = typed;
    if (form_ != Form::Empty) {
        s.truncate(p_.size());
        for (qsizetype i = 0; i < s.size(); ++i)
            if (!positionTakes(p_[i], s[i])) return std::nullopt;
        s = transform(s);
    }
    Value out = shape;
    out.receive(Value(Text::of(s)));
    return out;
}

std::optional<Value> Mask::parse(const QString& typed, const Value& shape) const {
    if (shape.isText() && form_ != Form::Date) return parseText(typed, shape);

    if (form_ == Form::Date || shape.isDate()) {
        auto d = parseDate(typed);
        if (!d) return std::nullopt;
        Value out = shape;
        if (shape.isText())
            out.receive(Value(Text::of(d->isEmpty() ? QString() : formatDate(*d, p_.size() != 8))));
        else
            out.receive(Value(*d));
        return out;
    }

    if (shape.isBool()) return parseText(typed, shape);

    // A number.
    QString s = typed.trimmed();
    s.remove(QLatin1Char(','));
    std::optional<Num> n = s.isEmpty() ? std::optional<Num>(Num()) : Num::parse(s);
    if (!n) return std::nullopt;
    if (form_ == Form::Number) {
        // Rounded once, to the fewer decimals of the mask and the variable.
        int dec = std::min(dec9_, shape.num().decimals());
        if (!layNumber(p_, dec9_, *n)) return std::nullopt;
        *n = n->rounded(dec);
    } else if (form_ == Form::Text) {
        // A number under a text mask: each typed character must still fit.
        for (qsizetype i = 0; i < typed.size(); ++i)
            if (!accepts(int(i), typed[i])) return std::nullopt;
    }
    Value out = shape;
    out.receive(Value(*n));
    return out;
}

bool Mask::accepts(int pos, QChar c) const {
    if (pos < 0 || pos >= p_.size()) return false;
    if (form_ == Form::Number) {
        // Numbers are typed from the right: any position takes what a number has.
        return c.isDigit() || c == QLatin1Char(' ') || c == QLatin1Char('-') ||
               c == QLatin1Char('+') || c == QLatin1Char(',') ||
               (c == QLatin1Char('.') && dec9_ > 0);
    }
    return positionTakes(p_[pos], c);
}

namespace {

bool typingDate(QStringView s, int room) {
    if (s.size() > room) return false;
    int slashes = 0;
    int inPart = 0;
    for (QChar c : s) {
        if (c == QLatin1Char('/')) {
            if (++slashes > 2 || inPart == 0) return false;
            inPart = 0;
        } else if (c.isDigit()) {
            ++inPart;
            const int most =
                slashes == 0 ? (s.contains(QLatin1Char('/')) ? 2 : 8) : (slashes == 1 ? 2 : 4);
            if (inPart > most) return false;
        } else {
            return false;
        }
    }
    return true;
}

bool typingNumber(QStringView s, bool commas, int whole, int decimals, bool negative) {
    qsizetype i = 0;
    if (negative && s.startsWith(QLatin1Char('-'))) ++i;
    int before = 0, after = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            if (point)
                ++after;
            else
                ++before;
        } else if (c == QLatin1Char('.') && !point && decimals > 0) {
            point = true;
        } else if (c != QLatin1Char(',') || !commas || point) {
            return false;
        }
    }
    return (whole < 0 || before <= whole) && after <= decimals;
}

}  // namespace

std::optional<QString> Mask::typing(const QString& typed, const Value& shape, bool negative) const {
    if (form_ == Form::Date || shape.isDate()) {
        if (!typingDate(typed, form_ == Form::Empty ? 10 : int(p_.size()))) return std::nullopt;
        return typed;
    }
    if (shape.isNum() && (form_ == Form::Number || form_ == Form::Empty)) {
        const bool commas = p_.contains(QLatin1Char(','));
        const int whole = form_ == Form::Number ? int9_ : -1;
        const int decimals = form_ == Form::Number ? dec9_ : shape.num().decimals();
        if (!typingNumber(typed, commas, whole, decimals, negative || signed_)) return std::nullopt;
        return typed;
    }
    if (form_ == Form::Empty) return typed;
    if (typed.size() > p_.size()) return std::nullopt;
    for (qsizetype i = 0; i < typed.size(); ++i)
        if (!positionTakes(p_[i], typed[i])) return std::nullopt;
    return transform(typed);
}

QString Mask::transform(const QString& typed) const {
    QString s = typed;
    qsizetype n = std::min(s.size(), p_.size());
    for (qsizetype i = 0; i < n; ++i)
        if (p_[i] == QLatin1Char('!')) s[i] = s[i].toUpper();
    return s;
}

QString formatDate(const Date& d, bool fourDigitYear) {
    if (d.isEmpty() || !d.isValid()) return {};
    int y = 0, m = 0, day = 0;
    d.qdate().getDate(&y, &m, &day);
    // Written digit by digit: reports and files show a date on every row,
    // and the format-string path parses its pattern each time.
    if (y < 0 || y > 9999) return d.qdate().toString(fourDigitYear ? u"dd/MM/yyyy" : u"dd/MM/yy");
    QChar out[10];
    const auto two = [&out](int at, int n) {
        out[at] = QLatin1Char(char('0' + n / 10 % 10));
        out[at + 1] = QLatin1Char(char('0' + n % 10));
    };
    two(0, day);
    out[2] = QLatin1Char('/');
    two(3, m);
    out[5] = QLatin1Char('/');
    if (!fourDigitYear) {
        two(6, y % 100);
        return QString(out, 8);
    }
    two(6, y / 100);
    two(8, y % 100);
    return QString(out, 10);
}

std::optional<Date> parseDate(const QString& typed) {
    QString s = typed.trimmed();
    bool blank = true;
    for (QChar c : s)
        if (c != QLatin1Char('/') && c != QLatin1Char(' ')) blank = false;
    if (blank) return Date();

    int day = 0, month = 0, year = 0;
    if (allDigits(s)) {
        if (s.size() != 6 && s.size() != 8) return std::nullopt;
        day = s.left(2).toInt();
        month = s.mid(2, 2).toInt();
        year = s.size() == 8 ? s.mid(4).toInt() : Date::expandYear(s.mid(4).toInt());
    } else {
        QList<QStringView> parts = QStringView(s).split(QLatin1Char('/'));
        if (parts.size() != 3) return std::nullopt;
        for (QStringView& part : parts) {
            part = part.trimmed();
            if (!allDigits(part)) return std::nullopt;
        }
        if (parts[0].size() > 2 || parts[1].size() > 2) return std::nullopt;
        day = parts[0].toInt();
        month = parts[1].toInt();
        if (parts[2].size() == 4)
            year = parts[2].toInt();
        else if (parts[2].size() <= 2)
            year = Date::expandYear(parts[2].toInt());
        else
            return std::nullopt;
    }
    QDate d(year, month, day);
    if (!d.isValid()) return std::nullopt;
    return Date(d);
}

}  // namespace vuk
