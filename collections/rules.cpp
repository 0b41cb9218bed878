#include "collections/rules.h"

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

}  // namespace vuk::collections
