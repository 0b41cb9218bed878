#include "documents/relations.h"

namespace vuk::documents {

std::vector<Relation> relatedTo(data::Database& db, const RelationSources& from) {
    RelationSet found;
    found.add(Relation::Affects, from.afcTip, from.afcNro);
    auto add = [&](const RelationQuery& q, Relation::Kind kind, bool amounts) {
        auto& st = db.prepare(q.name, q.text);
        st.bindAll(q.args);
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
            Num applied = Num::fromRaw(0, 2);
            if (amounts) applied = from.negated ? -st.num(2, 2) : st.num(2, 2);
            found.add(kind, st.str(0), int(st.integer(1)), applied);
        }
        st.close();
    };
    add(from.appliedBy, Relation::Affects, true);
    add(from.appliedTo, Relation::AffectedBy, true);
    add(from.naming, Relation::AffectedBy, false);
    return found.list();
}

}  // namespace vuk::documents
