// What happened to a document: its history on screen (ppdhist), the history
// of what a payment-kind document paid (rpdhist2), and the explorer of its
// lines and related documents (pvexplorar). All of them only read.

#include "sales/docmore.h"

#include <algorithm>
#include <map>

#include "data/writer.h"
#include "documents/explorer.h"
#include "documents/history.h"
#include "documents/relations.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/field.h"
#include "framework/frames/list.h"
#include "framework/output/report.h"
#include "sales/docparts.h"
#include "sales/entry.h"
#include "values/utf8.h"

namespace vuk::sales {

namespace more {

using data::kRow;
using data::typeValue;

std::vector<Relation> relations(data::Database& db, const docs::Stored& d) {
    const std::vector<Value> key{typeValue(d.tip), Value(d.nro)};
    // What it applied to others; a due date that names its own document as
    // associated is one of its own, not an application.
    const documents::RelationSources from{
        d.afcTip,
        d.afcNro,
        {u("docmore_applied_by"),
         QStringLiteral("SELECT [DocuTip], [DocuNro], sum(%1) FROM [VENCIM] WITH (NOLOCK) WHERE "
                        "([DocuAsoTip] = ?) AND ([DocuAsoNro] = ?) AND NOT %2 GROUP BY [DocuTip], "
                        "[DocuNro] ORDER BY [DocuTip], [DocuNro] ")
             .arg(docs::appliedAmount(), docs::ownDueRow()),
         key},
        {u("docmore_applied_to"),
         QStringLiteral("SELECT [DocuAsoTip], [DocuAsoNro], sum(%1) FROM [VENCIM] WITH (NOLOCK) "
                        "WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) AND NOT %2 GROUP BY "
                        "[DocuAsoTip], [DocuAsoNro] ORDER BY [DocuAsoTip], [DocuAsoNro] ")
             .arg(docs::appliedAmount(), docs::ownDueRow()),
         key},
        {u("docmore_naming"),
         u("SELECT [DocuTip], [DocuNro] FROM [DOCUME] WITH (NOLOCK) WHERE ([DocuAfcTip] = ?) AND "
           "([DocuAfcNro] = ?) ORDER BY [DocuTip], [DocuNro] "),
         key}};
    return documents::readRelations<docs::Stored>(
        db, from, [&](const Relation& r, docs::Stored* other) {
            return docs::readStored(db, r.tip, r.nro, docs::Lock::None, other) == kRow;
        });
}

}  // namespace more

namespace {

using namespace vuk::ui;
using documents::amountText;
using documents::statusText;
using more::Relation;

// The header lines every history shows.
void describe(Report& r, const docs::Stored& d) {
    r.param(u("Comprobante"), QStringLiteral("%1 %2").arg(d.tip).arg(d.nro))
        .param(u("Cliente"), QString::number(d.deudor))
        .param(u("Estado"), statusText(d.status))
        .param(u("Total"), amountText(d.total))
        .param(u("Pendiente"), amountText(d.pend));
}

bool readOrSay(const QString& tip, int nro, docs::Stored* d) {
    if (!Context::instance().hasDb()) return false;
    QString error;
    if (docs::readStored(db(), tip, nro, docs::Lock::None, d, &error) == data::kRow) return true;
    services().error(error);
    return false;
}

// ppdhist: type, number. What happened to the document, in order: its
// issue, its state, the documents it affects and those that affect it with
// what they applied, its accounting entry and what is still pending.
void ppdhist(Args& a) {
    docs::Stored d;
    if (!readOrSay(arg(a, 0).str(), int(arg(a, 1).toInt()), &d)) return;
    documents::showHistory(
        u("Historia del Comprobante"),
        documents::historyRows({d.tip, d.nro, d.emi, d.status, d.total, d.nasie, d.pend},
                               more::relations(db(), d)),
        [&](Report& r) { describe(r, d); });
}

// rpdhist2: type, number. The due dates that a payment, deposit, cash
// cancellation, collection order or credit note paid, with the amounts.
void rpdhist2(Args& a) {
    docs::Stored d;
    if (!readOrSay(arg(a, 0).str(), int(arg(a, 1).toInt()), &d)) return;
    Report r(u("Historia de Pagos"));
    describe(r, d);
    if (!d.afcTip.isEmpty() && d.afcNro != 0)
        r.param(u("Afecta a"), QStringLiteral("%1 %2").arg(d.afcTip).arg(d.afcNro));
    const Value t = Value(Text(7, d.tip));
    r.query(u("rpdhist2.rows"),
            QStringLiteral(
                "SELECT T1.[DocuTip], T1.[DocuNro], T2.[DocuFchEmi], T1.[DocuFchVto], "
                "T2.[DocuTotal], -(%1) FROM [VENCIM] T1 WITH (NOLOCK) LEFT JOIN [DOCUME] "
                "T2 WITH (NOLOCK) ON T2.[DocuTip] = T1.[DocuTip] AND T2.[DocuNro] = T1.[DocuNro] "
                "WHERE (T1.[DocuAsoTip] = ?) AND (T1.[DocuAsoNro] = ?) AND NOT %2 ORDER BY "
                "T1.[DocuTip], T1.[DocuNro], T1.[DocuFchVto] ")
                .arg(docs::appliedAmount(u("T1.")), docs::ownDueRow(u("T1."))),
            {t, Value(d.nro)});
    documents::appliedColumns(r);
    r.run(Output::screen());
}

const documents::ExplorerNames kExplorer{"DocuCantid", "Precio", "9999999999.99999"};

// pvexplorar: type, number. The document, its lines and the documents
// related to it, display-only.
void registerExplorer() {
    ListDef d("pvexplorar", "PVExplorar", u("Explorar Comprobante"), 5670);
    d.filter("Tip", txt(7), caps(7), u("Tipo ="));
    d.filter("Nro", num(), Mask(u("9999999")), u("Número ="));
    d.fillFromList();
    documents::explorerColumns(d, kExplorer);
    d.pattern(Pattern::None);
    d.noEnter();
    d.on("START", [](ListScreen& s) {
        const Args* a = s.launcherArguments();
        if (!a) return;
        s["Tip"] = Value(Text(7, arg(*a, 0).str()));
        s["Nro"] = Value(Num(arg(*a, 1).toInt()));
        for (const char* f : {"Tip", "Nro"}) s.field(u(f))->old = s[u(f)];
    });
    d.onLoad([](ListScreen& s) {
        if (!Context::instance().hasDb()) return 1;
        docs::Stored doc;
        const QString tip = s.str("Tip");
        const int nro = int(s.integer("Nro"));
        QString error;
        const int found = docs::readStored(db(), tip, nro, docs::Lock::None, &doc, &error);
        if (found != data::kRow) {
            if (found != data::kNoMoreRows) s.error(error);
            return 1;
        }
        std::vector<documents::ExplorerRows::Line> lines;
        for (const docs::StoredLine& sl : docs::storedLines(db(), tip, nro)) {
            const docs::Line& l = sl.line;
            lines.push_back({u("Línea"), l.prod, l.qty, l.price,
                             Num::multiply(l.qty, l.price, 2) - l.bonus.rounded(2)});
        }
        return documents::ExplorerRows(s, kExplorer)
            .all(doc.tip, doc.nro, doc.emi, doc.total, lines, more::relations(db(), doc));
    });
    registerList(d);
}

}  // namespace

void registerMoreDocumentPrograms() {
    Registry& r = Registry::instance();
    r.add(u("ppdhist"), ppdhist, u("PPDHist"));
    r.add(u("rpdhist2"), rpdhist2, u("RPDHist2"));
    registerExplorer();
    more::registerEditors();
}

}  // namespace vuk::sales
