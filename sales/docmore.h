#pragma once
// What the history, explorer and editing programs of a document share: the
// stored header and the documents related to it.

#include <QString>
#include <vector>

#include "data/database.h"
#include "framework/values/values.h"
#include "sales/document.h"

namespace vuk::sales::more {

// A document related to another: one it affects or that affects it, with
// what was applied between the two.
struct Relation {
    enum Kind { Affects, AffectedBy } kind = Affects;
    QString tip;
    int nro = 0;
    Date emi;
    int status = 0;
    Num total = Num::fromRaw(0, 2);
    Num applied = Num::fromRaw(0, 2);  // positive: the amount that changed hands
};
// The affected document and those this one applied to, then the documents
// naming this one as affected and those applied to it, each once, in type
// and number order within its kind.
std::vector<Relation> relations(data::Database& db, const docs::Stored& d);

QString kindText(Relation::Kind k);

// tkvencim, tmodpafe, tvlines, pajust and wvmemo.
void registerEditors();

}  // namespace vuk::sales::more
