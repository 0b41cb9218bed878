#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "values/num_text.h"
#include "values/values.h"

namespace vuk {

namespace {

__extension__ typedef __int128 i128;

constexpr int64_t kOverflowRaw = std::numeric_limits<int64_t>::min();
constexpr int64_t kMaxRaw = std::numeric_limits<int64_t>::max();

i128 pow10(int n) {
    i128 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

i128 absI(i128 v) {
    return v < 0 ? -v : v;
}

// n / d with the remainder rounded half away from zero; d > 0.
i128 roundDiv(i128 n, i128 d) {
    i128 q = n / d;
    i128 r = n % d;
    if (2 * absI(r) >= d) q += n < 0 ? -1 : 1;
    return q;
}

bool fitsRaw(i128 v) {
    return v <= kMaxRaw && v >= -kMaxRaw;
}

int clampDecimals(int d) {
    return d < 0 ? 0 : d > Num::kMaxDecimals ? Num::kMaxDecimals : d;
}

inline char16_t unit(QChar c) {
    return c.unicode();
}
inline char16_t unit(char c) {
    return static_cast<unsigned char>(c);
}

bool isSpace(char16_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0;
}
bool isDigit(char16_t c) {
    return c >= '0' && c <= '9';
}

// Reads [b, e): blanks, an optional sign, digits with thousands commas between
// them, an optional point and decimals, blanks. `decimals` < 0 keeps the
// decimals as written (at most kMaxDecimals).
template <class Ch>
std::optional<Num> parseDecimal(const Ch* b, const Ch* e, int decimals) {
    while (b < e && isSpace(unit(*b))) ++b;
    while (e > b && isSpace(unit(e[-1]))) --e;
    bool neg = false;
    if (b < e && (unit(*b) == '-' || unit(*b) == '+')) {
        neg = unit(*b) == '-';
        ++b;
    }
    // Whole part: bounded so that the i128 arithmetic below cannot overflow.
    i128 whole = 0;
    int wholeDigits = 0;
    bool tooBig = false;
    const Ch* p = b;
    while (p < e) {
        char16_t c = unit(*p);
        if (isDigit(c)) {
            whole = whole * 10 + (c - '0');
            if (whole > i128(kMaxRaw)) {
                tooBig = true;
                whole = i128(kMaxRaw) + 1;
            }
            ++wholeDigits;
        } else if (c == ',') {
            if (p == b || !isDigit(unit(p[-1])) || p + 1 >= e || !isDigit(unit(p[1])))
                return std::nullopt;
        } else {
            break;
        }
        ++p;
    }
    const Ch* frac = p;
    const Ch* fracEnd = p;
    if (p < e && unit(*p) == '.') {
        frac = ++p;
        while (p < e && isDigit(unit(*p))) ++p;
        fracEnd = p;
    }
    if (p != e) return std::nullopt;
    int written = int(fracEnd - frac);
    if (wholeDigits == 0 && written == 0) return std::nullopt;
    if (tooBig) return std::nullopt;

    int target = decimals < 0 ? std::min(written, int(Num::kMaxDecimals)) : clampDecimals(decimals);
    i128 raw = whole;
    for (int i = 0; i < target; ++i) {
        raw = raw * 10 + (i < written ? unit(frac[i]) - '0' : 0);
        if (raw > i128(kMaxRaw)) return std::nullopt;
    }
    // Half away from zero needs only the first digit dropped.
    if (written > target && unit(frac[target]) >= '5') ++raw;
    if (raw > i128(kMaxRaw)) return std::nullopt;
    return Num::fromRaw(int64_t(neg ? -raw : raw), target);
}

Num fromWide(i128 raw, int decimals) {
    if (!fitsRaw(raw)) return Num::overflow();
    return Num::fromRaw(int64_t(raw), decimals);
}

// a.raw and b.raw brought to the same scale.
int common(const Num& a, const Num& b, i128& x, i128& y) {
    int d = std::max(a.decimals(), b.decimals());
    x = i128(a.raw()) * pow10(d - a.decimals());
    y = i128(b.raw()) * pow10(d - b.decimals());
    return d;
}

}  // namespace

Num Num::fromRaw(int64_t raw, int decimals) {
    Num n;
    if (raw == kOverflowRaw) return overflow();
    if (decimals > kMaxDecimals) {
        i128 r = roundDiv(raw, pow10(decimals - kMaxDecimals));
        n.raw_ = int64_t(r);
        n.dec_ = kMaxDecimals;
        return n;
    }
    n.raw_ = raw;
    n.dec_ = decimals < 0 ? 0 : decimals;
    return n;
}

Num Num::overflow() {
    Num n;
    n.raw_ = kOverflowRaw;
    return n;
}

bool Num::isOverflow() const {
    return raw_ == kOverflowRaw;
}

std::optional<Num> Num::parse(QStringView text, int decimals) {
    return parseDecimal(text.data(), text.data() + text.size(), decimals);
}

std::optional<Num> Num::parseAscii(std::string_view text, int decimals) {
    // What a database sends, "-1234.50", read in 64 bits: at most 17 digits
    // and the scale asked for still fit. Anything else takes the long road.
    const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() > start && text.size() <= 18) {
        int64_t v = 0;
        int digits = 0, written = 0;
        bool point = false, plain = true;
        for (size_t k = start; k < text.size() && plain; ++k) {
            const char c = text[k];
            if (c >= '0' && c <= '9') {
                v = v * 10 + (c - '0');
                ++digits;
                written += point;
            } else if (c == '.' && !point) {
                point = true;
            } else {
                plain = false;
            }
        }
        const int target =
            decimals < 0 ? std::min(written, int(kMaxDecimals)) : clampDecimals(decimals);
        if (plain && digits > 0 && digits + std::max(0, target - written) <= 18) {
            if (written <= target) {
                v *= int64_t(pow10(target - written));
            } else {
                const int64_t p = int64_t(pow10(written - target));
                v = v / p + (v % p * 2 >= p ? 1 : 0);  // half away from zero
            }
            return fromRaw(start ? -v : v, target);
        }
    }
    return parseDecimal(text.data(), text.data() + text.size(), decimals);
}

Num Num::fromDouble(double d, int decimals) {
    if (!std::isfinite(d)) return overflow();
    // A double that reads back from some n / 10^decimals (the money a grid
    // reads, 8.07 among them, which is not exactly 807 / 100) is that n: far
    // below 2^53 no other decimal of as many places, nor a shorter one, reads
    // back as d.
    if (decimals >= 0 && decimals <= kMaxDecimals) {
        const double scale = double(pow10(decimals));
        const double r = std::nearbyint(d * scale);
        if (std::fabs(r) < 0x1p50 && r / scale == d) return fromRaw(int64_t(r), decimals);
    }
    // The shortest digits that read back as d: 1.005 is "1.005e+00", not the
    // 1.00499999999999989... the double holds, so it rounds up as a person expects.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    std::string_view sci(buf, res.ptr - buf);
    size_t ePos = sci.find('e');
    int exp = 0;
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+'), sci.data() + sci.size(), exp);
    std::string digits;
    bool neg = false;
    for (char c : sci.substr(0, ePos)) {
        if (c == '-') neg = true;
        if (c >= '0' && c <= '9') digits += c;
    }
    int keep = decimals < 0 ? kMaxDecimals : clampDecimals(decimals);
    if (exp > 19) return overflow();
    if (exp < -(keep + 1)) return fromRaw(0, keep);
    // Value = 0.<digits> x 10^(exp+1); written out plainly.
    std::string plain = neg ? "-" : "";
    int point = exp + 1;
    if (point <= 0) {
        plain += "0.";
        plain.append(size_t(-point), '0');
        plain += digits;
    } else {
        if (int(digits.size()) < point) digits.append(size_t(point) - digits.size(), '0');
        plain += digits.substr(0, size_t(point));
        if (int(digits.size()) > point) {
            plain += '.';
            plain.append(digits, size_t(point), std::string::npos);
        }
    }
    auto n = parseDecimal(plain.data(), plain.data() + plain.size(), decimals < 0 ? -1 : keep);
    return n ? *n : overflow();
}

Num Num::rounded(int decimals) const {
    if (isOverflow()) return *this;
    decimals = clampDecimals(decimals);
    if (decimals >= dec_) return fromWide(i128(raw_) * pow10(decimals - dec_), decimals);
    return fromWide(roundDiv(raw_, pow10(dec_ - decimals)), decimals);
}

int64_t Num::toInt() const {
    return rounded(0).raw_;
}

double Num::toDouble() const {
    if (isOverflow()) return std::numeric_limits<double>::quiet_NaN();
    // Both operands exact in a double, and a division rounds correctly: the
    // double nearest the decimal, as reading its digits gives.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    static_assert(std::size(kPow10) == kMaxDecimals + 1);
    constexpr int64_t kExact = int64_t(1) << 53;
    if (raw_ > -kExact && raw_ < kExact) return double(raw_) / kPow10[dec_];
    std::string s = toString().toStdString();
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

char* writeNumDigits(const Num& n, char* end, char point) {
    char* p = end;
    if (n.isOverflow()) {
        *--p = '*';
        return p;
    }
    // Digit by digit from the right into one buffer.
    uint64_t a = n.raw() < 0 ? uint64_t(0) - uint64_t(n.raw()) : uint64_t(n.raw());
    const int decimals = std::clamp(n.decimals(), 0, Num::kMaxDecimals);
    for (int i = 0; i < decimals; ++i) {
        *--p = char('0' + a % 10);
        a /= 10;
    }
    if (decimals > 0) *--p = point;
    do {
        *--p = char('0' + a % 10);
        a /= 10;
    } while (a > 0);
    if (n.raw() < 0) *--p = '-';
    return p;
}

QString Num::toString() const {
    char buf[kNumChars];
    char* const end = buf + sizeof buf;
    const char* p = writeNumDigits(*this, end, '.');
    return QString::fromLatin1(p, end - p);
}

int Num::integerDigits() const {
    if (isOverflow()) return std::numeric_limits<int>::max();
    i128 whole = absI(raw_) / pow10(dec_);
    int n = 0;
    while (whole > 0) {
        whole /= 10;
        ++n;
    }
    return n;
}

bool Num::fits(int digits, int decimals) const {
    if (isOverflow() || decimals < 0 || decimals > digits) return false;
    Num r = rounded(decimals);
    return !r.isOverflow() && r.integerDigits() <= digits - decimals;
}

Num Num::abs() const {
    return raw_ < 0 && !isOverflow() ? -*this : *this;
}

Num Num::operator-() const {
    if (isOverflow()) return *this;
    return fromRaw(-raw_, dec_);
}

Num operator+(const Num& a, const Num& b) {
    if (a.isOverflow() || b.isOverflow()) return Num::overflow();
    i128 x, y;
    int d = common(a, b, x, y);
    return fromWide(x + y, d);
}

Num operator-(const Num& a, const Num& b) {
    if (a.isOverflow() || b.isOverflow()) return Num::overflow();
    i128 x, y;
    int d = common(a, b, x, y);
    return fromWide(x - y, d);
}

Num operator*(const Num& a, const Num& b) {
    if (a.isOverflow() || b.isOverflow()) return Num::overflow();
    i128 p = i128(a.raw()) * b.raw();
    int exact = a.decimals() + b.decimals();
    // Keep every decimal that fits; a large product gives up decimals (each
    // candidate rounded once from the exact product) rather than overflow.
    int floor = std::max(a.decimals(), b.decimals());
    for (int d = std::min(exact, int(Num::kMaxDecimals)); d >= floor; --d) {
        i128 r = roundDiv(p, pow10(exact - d));
        if (fitsRaw(r)) return Num::fromRaw(int64_t(r), d);
    }
    return Num::overflow();
}

Num Num::multiply(const Num& a, const Num& b, int decimals, bool* ok) {
    auto done = [&](Num n) {
        if (ok) *ok = !n.isOverflow();
        return n;
    };
    if (a.isOverflow() || b.isOverflow()) return done(overflow());
    decimals = clampDecimals(decimals);
    i128 p = i128(a.raw()) * b.raw();
    int exact = a.decimals() + b.decimals();
    if (decimals >= exact) {
        if (!fitsRaw(p)) return done(overflow());
        return done(fromWide(p * pow10(decimals - exact), decimals));
    }
    return done(fromWide(roundDiv(p, pow10(exact - decimals)), decimals));
}

Num Num::divide(const Num& a, const Num& b, int decimals, bool* ok) {
    decimals = clampDecimals(decimals);
    if (a.isOverflow() || b.isOverflow()) {
        if (ok) *ok = false;
        return overflow();
    }
    if (b.isZero()) {
        if (ok) *ok = false;
        return fromRaw(0, decimals);
    }
    // a/b = (a.raw * 10^b.dec) / (b.raw * 10^a.dec); at most 10^18 x 2^63 < 2^127.
    i128 num = i128(a.raw()) * pow10(b.decimals() + decimals);
    i128 den = i128(b.raw()) * pow10(a.decimals());
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Num q = fromWide(roundDiv(num, den), decimals);
    if (ok) *ok = !q.isOverflow();
    return q;
}

int Num::compare(const Num& a, const Num& b) {
    i128 x, y;
    common(a, b, x, y);
    return x < y ? -1 : x > y ? 1 : 0;
}

}  // namespace vuk
