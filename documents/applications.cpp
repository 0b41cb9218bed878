#include "documents/applications.h"

#include <algorithm>

namespace vuk::documents {

std::vector<Applied> allocate(const Num& amount, const std::vector<OpenDue>& dues) {
    std::vector<Applied> out;
    Num rest = amount.rounded(2);
    for (const OpenDue& d : dues) {
        if (rest.sign() <= 0) break;
        const Num part = std::min(rest, d.open.rounded(2));
        if (part.sign() <= 0) continue;
        out.push_back({d.date, part});
        rest -= part;
    }
    return out;
}

Num sum(const std::vector<Applied>& parts) {
    Num total = Num::fromRaw(0, 2);
    for (const Applied& p : parts) total += p.amount;
    return total;
}

QString kindText(Relation::Kind k) {
    return k == Relation::Affects ? QStringLiteral("Afecta a") : QStringLiteral("Afectado por");
}

void RelationSet::add(Relation::Kind k, const QString& tip, int nro, const Num& applied) {
    if (tip.trimmed().isEmpty() || nro == 0) return;
    auto key = std::make_tuple(int(k), tip.trimmed(), nro);
    auto it = found_.find(key);
    if (it == found_.end())
        found_.emplace(key, applied);
    else
        it->second += applied;
}

std::vector<Relation> RelationSet::list() const {
    std::vector<Relation> out;
    for (const auto& [key, applied] : found_) {
        Relation r;
        r.kind = Relation::Kind(std::get<0>(key));
        r.tip = std::get<1>(key);
        r.nro = std::get<2>(key);
        r.applied = applied.rounded(2);
        out.push_back(r);
    }
    return out;
}

}  // namespace vuk::documents
