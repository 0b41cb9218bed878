#include "documents/totals.h"

#include <QStringList>
#include <algorithm>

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

namespace {

// The base of one rate shared among its lines (indexes into `amounts`).
void shareBase(const Num& base, const std::vector<size_t>& idx, const std::vector<Num>& amounts,
               std::vector<Num>& nets) {
    Num sum = kZero2;
    for (size_t i : idx) sum += amounts[i];
    if (sum.isZero()) {
        for (size_t i : idx) nets[i] = amounts[i];
        return;
    }
    Num given = kZero2;
    for (size_t i : idx) {
        nets[i] = Num::divide(base * amounts[i], sum, 2);
        given += nets[i];
    }
    // Largest lines first, the first line among equals.
    std::vector<size_t> order(idx);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return amounts[a].abs() > amounts[b].abs(); });
    const Num cent = Num::fromRaw(1, 2);
    Num left = (base - given).rounded(2);
    for (size_t k = 0; !left.isZero(); k = (k + 1) % order.size()) {
        const Num step = left.sign() > 0 ? cent : -cent;
        nets[order[k]] += step;
        left -= step;
    }
}

}  // namespace

Totals totals(const std::vector<Line>& lines, const Num& dto1, const Num& dto2) {
    Totals t;
    std::map<Num, std::vector<size_t>> byRate;
    std::vector<Num> amounts;
    amounts.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        amounts.push_back(lineAmount(lines[i]));
        byRate[lines[i].rate.rounded(2)].push_back(i);
    }
    t.lineNets.assign(lines.size(), kZero2);
    const Num f1 = Num(100) - dto1.rounded(2);
    const Num f2 = Num(100) - dto2.rounded(2);
    for (const auto& [rate, idx] : byRate) {
        Num sum = kZero2;
        for (size_t i : idx) sum += amounts[i];
        RateTotal r;
        r.base = Num::divide(sum * f1 * f2, Num(10000), 2);
        r.vat = Num::divide(r.base * rate, Num(100), 2);
        t.byRate[rate] = r;
        t.net += r.base;
        t.vat += r.vat;
        shareBase(r.base, idx, amounts, t.lineNets);
    }
    t.net = t.net.rounded(2);
    t.vat = t.vat.rounded(2);
    t.total = (t.net + t.vat).rounded(2);
    return t;
}

}  // namespace vuk::documents
