// What happened to a purchase document: its history (pochist), what a
// payment, a credit note, a payment order or a withholding was applied to
// (rochist2), the audit lines that name a purchase order (waudiordc) and
// the explorer of the document, its lines and its related documents
// (pcexplorar). All of them only read.

#include "documents/history.h"

#include <algorithm>

#include "data/database.h"
#include "documents/explorer.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/field.h"
#include "framework/frames/list.h"
#include "framework/output/report.h"
#include "purchases/document.h"
#include "purchases/parts.h"
#include "values/utf8.h"

namespace vuk::purchases {

using namespace vuk::ui;
using documents::amountText;
using documents::Relation;
using documents::statusText;

namespace {

bool readOrSay(const Key& k, Stored* d) {
    if (!Context::instance().hasDb()) return false;
    QString error;
    if (readStored(db(), k, Lock::None, d, &error) == data::kRow) return true;
    services().error(error);
    return false;
}

// The header lines every history shows.
void describe(Report& r, const Stored& d) {
    r.param(u("Comprobante"), QStringLiteral("%1 %2").arg(d.key.tip).arg(d.key.nro))
        .param(u("Proveedor"), QStringLiteral("%1 %2")
                                   .arg(d.key.acreed)
                                   .arg(supplierName(db(), d.key.acreed).trimmed()))
        .param(u("Estado"), statusText(d.status))
        .param(u("Total"), amountText(d.total))
        .param(u("Pendiente"), amountText(pendingOf(db(), d.key)));
}

// pochist: type, number, supplier. What happened to the document, in order:
// its issue, its state, the documents it affects and those that affect it
// with what they applied, its accounting entry and what is still pending.
void pochist(Args& a) {
    Stored d;
    if (!readOrSay(keyOf(a), &d)) return;
    const Num pending = pendingOf(db(), d.key);
    documents::showHistory(
        u("Historia del Comprobante de Compra"),
        documents::historyRows({d.key.tip, d.key.nro, d.emi, d.status, d.total, d.nasie, pending},
                               relations(db(), d)),
        [&](Report& r) { describe(r, d); });
}

// rochist2: type, number, supplier, destination. A payment, deposit or
// credit note: the due dates it was applied to, with the amounts; a payment
// order the document it orders to pay, a withholding the one it applies
// to, with what is pending of it.
void rochist2(Args& a) {
    Stored d;
    if (!readOrSay(keyOf(a), &d)) return;
    const Output out = Output::fromCode(arg(a, 3).str().trimmed());
    if (out.isNone()) {
        if (!out.message.isEmpty()) services().error(out.message);
        return;
    }
    if (isPaymentOrder(d.key.tip) || documents::beginsWith(d.key.tip, {"RESG"})) {
        Report r(isPaymentOrder(d.key.tip) ? u("Documentos de la Orden de Pago")
                                           : u("Documento del Resguardo"));
        describe(r, d);
        std::vector<report::Row> rows;
        Stored to;
        if (!d.afcTip.isEmpty() &&
            readStored(db(), {d.afcTip, d.afcNro, d.key.acreed}, Lock::None, &to) == data::kRow)
            rows.push_back({Value(Text(7, to.key.tip)), Value(Num(to.key.nro)), Value(to.emi),
                            Value(to.total), Value(pendingOf(db(), to.key))});
        r.rows(std::move(rows))
            .column(u("Tipo"), 7, QString(), 0)
            .column(u("Número"), 7, u("9999999"), 1)
            .column(u("Emisión"), 10, u("99/99/9999"), 2)
            .column(u("Total"), 14, u("-99,999,999.99"), 3)
            .sum()
            .column(u("Pendiente"), 14, u("-99,999,999.99"), 4)
            .sum()
            .grandTotal(u("Total"));
        r.run(out);
        return;
    }
    Report r(u("Historia de Pagos de Compras"));
    describe(r, d);
    if (!d.afcTip.isEmpty() && d.afcNro != 0)
        r.param(u("Afecta a"), QStringLiteral("%1 %2").arg(d.afcTip).arg(d.afcNro));
    r.query(u("rochist2.rows"),
            u("SELECT T1.[CDocuTip], T1.[CDocuNro], T2.[CDocuFchEm], T1.[CVenFch], "
              "T2.[CDocuTotal], T1.[CVenMonto] FROM [CVENCI] T1 WITH (NOLOCK) LEFT JOIN [CDOCUM] "
              "T2 WITH (NOLOCK) ON T2.[CDocuTip] = T1.[CDocuTip] AND T2.[CDocuNro] = "
              "T1.[CDocuNro] AND T2.[Nro_acreed] = T1.[Nro_acreed] WHERE (T1.[Nro_acreed] = ?) "
              "AND (T1.[CVenAsoTi] = ?) AND (T1.[CVenAsoNr] = ?) ORDER BY T1.[CDocuTip], "
              "T1.[CDocuNro], T1.[CVenFch] "),
            {Value(d.key.acreed), typeValue(d.key.tip), Value(d.key.nro)});
    documents::appliedColumns(r);
    r.run(out);
}

// waudiordc: type, number, supplier of a purchase order. The audit lines
// that name it (they end with its name), newest first.
void registerOrderAudit() {
    ListDef d("waudiordc", "WAudiOrdc", u("Auditoría de la Orden de Compra"), 1025);
    documentHead(d);
    d.statement(
        u("SELECT a.[AudiFecha], a.[AudiHora], a.[UsuaCod], u.[UsuaNom], a.[LogiWkSt], "
          "a.[AudiTexto] FROM [AUDITO] a WITH (NOLOCK) LEFT JOIN [USUARI] u WITH "
          "(NOLOCK) ON u.[UsuaCod] = a.[UsuaCod] WHERE (a.[AudiTexto] LIKE ?) ORDER BY "
          "a.[AudiFecha] DESC, a.[AudiHora] DESC "),
        {Param::of([](ListScreen& s) {
            const Key k{s.str("Tip").trimmed(), int(s.integer("Nro")), int(s.integer("Acr"))};
            return Value(Text::of(QLatin1Char('%') + nameOf(k)));
        })});
    d.column(u(" Fecha "), "AudiFecha", date(), Mask(u("99/99/9999")));
    d.column(u(" Hora "), "AudiHora", txt(12), chars(8));
    d.column(u(" Usuario "), "UsuaNom", txt(10), chars(10)).upper();
    d.column(u(" Puesto "), "LogiWkSt", txt(10), chars(10));
    d.column(u(" Texto "), "AudiTexto", txt(80), chars(60));
    d.keep("UsuaCod", num());
    registerList(d);
}

const documents::ExplorerNames kExplorer{"CLinCant", "CLinPrec", "-999999999.99999"};

// pcexplorar: type, number, supplier. The document, its lines and the
// documents related to it, display-only.
void registerExplorer() {
    ListDef d("pcexplorar", "PCExplorar", u("Explorar Comprobante de Compra"), 1026);
    documentHead(d);
    d.fillFromList();
    documents::explorerColumns(d, kExplorer);
    d.onLoad([](ListScreen& s) {
        if (!Context::instance().hasDb()) return 1;
        const Key k{s.str("Tip").trimmed(), int(s.integer("Nro")), int(s.integer("Acr"))};
        Stored doc;
        QString error;
        const int found = readStored(db(), k, Lock::None, &doc, &error);
        if (found != data::kRow) {
            if (found != data::kNoMoreRows) s.error(error);
            return 1;
        }
        std::vector<documents::ExplorerRows::Line> lines;
        for (const StoredLine& sl : storedLines(db(), k))
            lines.push_back({sl.adjustment ? u("Ajuste") : u("Línea"), sl.line.prod, sl.line.qty,
                             sl.line.price, documents::lineAmount(sl.line)});
        return documents::ExplorerRows(s, kExplorer)
            .all(doc.key.tip, doc.key.nro, doc.emi, doc.total, lines, relations(db(), doc));
    });
    registerList(d);
}

}  // namespace

void registerHistory() {
    Registry& r = Registry::instance();
    r.add(u("pochist"), pochist, u("POCHist"));
    r.add(u("rochist2"), rochist2, u("ROCHist2"));
    registerOrderAudit();
    registerExplorer();
}

}  // namespace vuk::purchases
