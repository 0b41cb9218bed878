#include "collections/rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vuk::collections {

namespace {
const Num kZero = Num::fromRaw(0, 2);
}

QString duePattern(const QString& criterion) {
    const QString c = criterion.left(1);
    if (c == QLatin1String("X")) return QStringLiteral(" NP");
    return QStringLiteral("  ") + (c.isEmpty() ? QStringLiteral(" ") : c);
}

bool dueMatches(const QString& dueType, const QString& pattern) {
    const QString t = dueType.leftJustified(3, QLatin1Char(' '));
    const QString p = pattern.leftJustified(3, QLatin1Char(' '));
    for (int i = 0; i < 3; ++i)
        if (p.at(i) != QLatin1Char(' ') && p.at(i) != t.at(i)) return false;
    return true;
}

Num amountToCollect(const Num& open, const Num& rate, int days, const Num& vatFactor) {
    if (days <= 0) return open.rounded(2);
    const Num arrears = Num::divide(open * rate * Num(days), Num(36500), 2);
    return (open + Num::multiply(arrears, vatFactor, 2)).rounded(2);
}

Num arrearsShare(const Num& pend, const Num& toCollect, const Num& real) {
    if (toCollect.sign() <= 0) return kZero;
    return Num::divide(real * (toCollect - pend), toCollect, 2);
}

bool exceedsToCollect(const Num& real, const Num& toCollect) {
    return toCollect.sign() > 0 && real.rounded(1) > toCollect.rounded(1);
}

void allocateRow(AllocRow& row, Allocation& a) {
    if (a.remaining.sign() > 0 && row.real.isZero() && dueMatches(row.dueType, a.pattern)) {
        if (row.toCollect.sign() > 0 && row.toCollect <= a.remaining) {
            row.real = row.toCollect;
            a.remaining -= row.real;
            a.arrears += row.toCollect - row.pend;
        } else if (row.toCollect.sign() > 0) {
            row.real = a.remaining;
            a.remaining = kZero;
            a.arrears += arrearsShare(row.pend, row.toCollect, row.real);
        } else if (a.remaining >= row.pend) {
            row.real = row.pend;
            a.remaining -= row.pend;
        } else {
            row.real = a.remaining;
            a.remaining = kZero;
        }
    }
    a.acum += row.real;
}

namespace {
long double ld(const Num& n) {
    return std::strtold(n.toString().toLatin1().constData(), nullptr);
}
}  // namespace

long double grownAmount(const Num& amount, const Num& rate, int days) {
    return ld(amount) * std::pow(1.0L + ld(rate) / 100.0L, static_cast<long double>(days) / 365.0L);
}

void Surcharge::add(const Num& amount, const Num& rate, int days) {
    if (days <= 0) return;
    principal += ld(amount);
    grown += grownAmount(amount, rate, days);
    ++count;
}

Num Surcharge::value() const {
    return exact9(grown - principal);
}

Num Surcharge::share() const {
    return count == 0 ? exact9(0) : Num::divide(value(), Num(count), 9);
}

Num exact9(long double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9Lf", x);
    const auto n = Num::parseAscii(buf, 9);
    return n ? *n : Num::fromRaw(0, 9);
}

std::vector<Instalment> planInstalments(const Num& amount, int count, const Date& today,
                                        const Date& first, int every, const Num& rate) {
    std::vector<Instalment> out;
    if (count <= 0) return out;
    const Num each = Num::divide(amount, Num(count), 2);
    Num left = amount.rounded(2);
    for (int i = 0; i < count; ++i) {
        Instalment r;
        r.due = first.addDays(i * every);
        r.amount = i + 1 == count ? left : each;
        left -= r.amount;
        const int days = int(today.qdate().daysTo(r.due.qdate()));
        r.interest = Num::divide(r.amount * rate * Num(days), Num(36500), 2);
        out.push_back(r);
    }
    return out;
}

}  // namespace vuk::collections
