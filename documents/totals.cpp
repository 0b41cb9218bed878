#include "documents/totals.h"

#include <QStringList>

namespace vuk::documents {

namespace {

const Num kZero2 = Num::fromRaw(0, 2);

}  // namespace

bool beginsWith(const QString& tip, std::initializer_list<const char*> prefixes) {
    for (const char* p : prefixes)
        if (tip.startsWith(QString::fromUtf8(p))) return true;
    return false;
}

namespace {
const std::initializer_list<const char*> kDebits{"FC", "DC"};
const std::initializer_list<const char*> kCredits{"PA", "NC", "SE", "CC", "OC"};
}  // namespace

AccountSide accountSide(const QString& tip) {
    if (beginsWith(tip, kDebits)) return AccountSide::Debit;
    if (beginsWith(tip, kCredits)) return AccountSide::Credit;
    return AccountSide::None;
}

QString accountSideCondition(AccountSide side, const QString& column) {
    if (side == AccountSide::None) return QStringLiteral("(1 = 0)");
    QStringList parts;
    for (const char* p : side == AccountSide::Debit ? kDebits : kCredits)
        parts << QStringLiteral("%1 LIKE '%2%'").arg(column, QLatin1String(p));
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

Num lineAmount(const Line& l) {
    return Num::multiply(l.qty, l.price, 2) - l.bonus.rounded(2);
}

Totals totals(const std::vector<Line>& lines, const Num& dto1, const Num& dto2) {
    Totals t;
    std::map<Num, Num> sums;
    for (const Line& l : lines) {
        const Num rate = l.rate.rounded(2);
        sums[rate] = (sums.count(rate) ? sums[rate] : kZero2) + lineAmount(l);
    }
    const Num f1 = Num(100) - dto1.rounded(2);
    const Num f2 = Num(100) - dto2.rounded(2);
    for (const auto& [rate, sum] : sums) {
        RateTotal r;
        r.base = Num::divide(sum * f1 * f2, Num(10000), 2);
        r.vat = Num::divide(r.base * rate, Num(100), 2);
        t.byRate[rate] = r;
        t.net += r.base;
        t.vat += r.vat;
    }
    t.net = t.net.rounded(2);
    t.vat = t.vat.rounded(2);
    t.total = (t.net + t.vat).rounded(2);
    return t;
}

}  // namespace vuk::documents
