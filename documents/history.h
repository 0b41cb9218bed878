#pragma once
// A document's history as sales and purchases both tell it: its issue, its
// state, the documents it affects and those that affect it with what they
// applied, its accounting entry and what is still pending, as a report on
// screen under the header lines each area gives.

#include <functional>
#include <vector>

#include "documents/applications.h"
#include "framework/output/report.h"

namespace vuk::documents {

// A document's own side of its history.
struct HistoryOf {
    QString tip;
    int nro = 0;
    Date emi;
    int status = 0;
    Num total = Num::fromRaw(0, 2);
    int entry = 0;  // its accounting entry, 0 for none
    Num pending = Num::fromRaw(0, 2);
};

QString amountText(const Num& n);
QString statusText(int status);  // "Confirmado", "Sin confirmar"

// The rows of the history: related documents by kind, each kind in the
// order they were issued.
std::vector<report::Row> historyRows(const HistoryOf& d, std::vector<Relation> related);

// The columns of a payment history's rows (type, number, issue, due date,
// total, what was applied as a negative amount), with the applied total.
void appliedColumns(Report& r);

// The history on screen under `title`; `describe` adds the header lines.
void showHistory(const QString& title, std::vector<report::Row> rows,
                 const std::function<void(Report&)>& describe);

}  // namespace vuk::documents
