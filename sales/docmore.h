#pragma once
// What the history, explorer and editing programs of a document share: the
// stored header and the documents related to it.

#include <QString>
#include <vector>

#include "data/database.h"
#include "framework/values/values.h"

namespace vuk::sales::more {

struct Doc {
    QString tip;
    int nro = 0;
    Date emi;
    int deudor = 0;
    int moneda = 0;
    Num total = Num::fromRaw(0, 2);
    Num pend = Num::fromRaw(0, 2);
    int status = 0;
    QString afcTip;
    int afcNro = 0;
    Num dto1 = Num::fromRaw(0, 2);
    Num dto2 = Num::fromRaw(0, 2);
    QString coment;
    int nasie = 0;
    int statDG = 0;
    QString carpTipo;
    int sucu = 0;
    Date pediFch;
    int pediNro = 0;
};

// The stored header, under an update lock when `lock` (which opens the
// transaction). Returns the fetch status: kRow, kNoMoreRows, kHeld or
// kFailed.
int readDoc(data::Database& db, const QString& tip, int nro, bool lock, Doc* d);
// The message for a status other than kRow.
QString readFailure(data::Database& db, int status, const QString& tip, int nro);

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
std::vector<Relation> relations(data::Database& db, const Doc& d);

QString kindText(Relation::Kind k);

// tkvencim, tmodpafe, tvlines, pajust and wvmemo.
void registerEditors();

}  // namespace vuk::sales::more
