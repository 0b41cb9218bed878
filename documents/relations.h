#pragma once
// The documents related to one, as the sales and purchase histories and
// explorers read them: the statements are each subsystem's.

#include <QString>
#include <vector>

#include "data/database.h"
#include "documents/applications.h"
#include "values/values.h"

namespace vuk::documents {

// One statement of the documents related to one: its name, its text and
// what it binds. Its rows give a type, a number and, but for `naming`, the
// amount applied.
struct RelationQuery {
    QString name;
    QString text;
    std::vector<Value> args;
};
// Where a document's relations are found: the document it names as
// affected, the documents it applied amounts to (`appliedBy`) and those
// that applied amounts to it (`appliedTo`), and those naming it as affected.
struct RelationSources {
    QString afcTip;
    int afcNro = 0;
    RelationQuery appliedBy, appliedTo, naming;
    bool negated = false;  // the stored amounts run against what changed hands
};
// The related documents, without their issue day, state and total.
std::vector<Relation> relatedTo(data::Database& db, const RelationSources& from);
// The related documents, each with the issue day, state and total of the
// stored document `read` finds for it (left blank where it finds none).
template <class Stored, class Read>
std::vector<Relation> readRelations(data::Database& db, const RelationSources& from, Read read) {
    std::vector<Relation> out = relatedTo(db, from);
    for (Relation& r : out) {
        Stored other;
        if (!read(r, &other)) continue;
        r.emi = other.emi;
        r.status = other.status;
        r.total = other.total;
    }
    return out;
}

}  // namespace vuk::documents
