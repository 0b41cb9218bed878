// What happened to a purchase document: its history (pochist), what a
// payment, a credit note, a payment order or a withholding was applied to
// (rochist2), the audit lines that name a purchase order (waudiordc) and
// the explorer of the document, its lines and its related documents
// (pcexplorar). All of them only read.

#include "documents/history.h"

#include <algorithm>

#include "data/database.h"
#include "documents/explorer.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/field.h"
#include "framework/frames/list.h"
#include "framework/output/report.h"
#include "purchases/document.h"
#include "purchases/parts.h"

namespace vuk::purchases {

using namespace vuk::ui;
using documents::amountText;
using documents::Relation;
using documents::statusText;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

Value arg(const Args& a, size_t i) {
    return i < a.size() ? a[i] : Value();
}

bool readOrSay(const Key& k, Stored* d) {
    if (!Context::instance().hasDb()) return false;
    QString error;
    if (readStored(db(), k, Lock::None, d, &error) == data::kRow) return true;
    services().error(error);
    return false;
}

// The header lines every history shows.
void describe(Report& r, const Stored& d) {
    r.param(q("Comprobante"), QStringLiteral("%1 %2").arg(d.key.tip).arg(d.key.nro))
        .param(q("Proveedor"), QStringLiteral("%1 %2")
                                   .arg(d.key.acreed)
                                   .arg(supplierName(db(), d.key.acreed).trimmed()))
        .param(q("Estado"), statusText(d.status))
        .param(q("Total"), amountText(d.total))
        .param(q("Pendiente"), amountText(pendingOf(db(), d.key)));
}

// pochist: type, number, supplier. What happened to the document, in order:
// its issue, its state, the documents it affects and those that affect it
// with what they applied, its accounting entry and what is still pending.
void pochist(Args& a) {
    Stored d;
    if (!readOrSay(keyOf(a), &d)) return;
    const Num pending = pendingOf(db(), d.key);
    documents::showHistory(
        q("Historia del Comprobante de Compra"),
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
        Report r(isPaymentOrder(d.key.tip) ? q("Documentos de la Orden de Pago")
                                           : q("Documento del Resguardo"));
        describe(r, d);
        std::vector<report::Row> rows;
        Stored to;
        if (!d.afcTip.isEmpty() &&
            readStored(db(), {d.afcTip, d.afcNro, d.key.acreed}, Lock::None, &to) == data::kRow)
            rows.push_back({Value(Text(7, to.key.tip)), Value(Num(to.key.nro)), Value(to.emi),
                            Value(to.total), Value(pendingOf(db(), to.key))});
        r.rows(std::move(rows))
            .column(q("Tipo"), 7, QString(), 0)
            .column(q("Número"), 7, q("9999999"), 1)
            .column(q("Emisión"), 10, q("99/99/9999"), 2)
            .column(q("Total"), 14, q("-99,999,999.99"), 3)
            .sum()
            .column(q("Pendiente"), 14, q("-99,999,999.99"), 4)
            .sum()
            .grandTotal(q("Total"));
        r.run(out);
        return;
    }
    Report r(q("Historia de Pagos de Compras"));
    describe(r, d);
    if (!d.afcTip.isEmpty() && d.afcNro != 0)
        r.param(q("Afecta a"), QStringLiteral("%1 %2").arg(d.afcTip).arg(d.afcNro));
    r.query(q("rochist2.rows"),
            q("SELECT T1.[CDocuTip], T1.[CDocuNro], T2.[CDocuFchEm], T1.[CVenFch], "
              "T2.[CDocuTotal], T1.[CVenMonto] FROM [CVENCI] T1 WITH (NOLOCK) LEFT JOIN [CDOCUM] "
              "T2 WITH (NOLOCK) ON T2.[CDocuTip] = T1.[CDocuTip] AND T2.[CDocuNro] = "
              "T1.[CDocuNro] AND T2.[Nro_acreed] = T1.[Nro_acreed] WHERE (T1.[Nro_acreed] = ?) "
              "AND (T1.[CVenAsoTi] = ?) AND (T1.[CVenAsoNr] = ?) ORDER BY T1.[CDocuTip], "
              "T1.[CDocuNro], T1.[CVenFch] "),
            {Value(d.key.acreed), typeValue(d.key.tip), Value(d.key.nro)})
        .column(q("Tipo"), 7, QString(), 0)
        .column(q("Número"), 7, q("9999999"), 1)
        .column(q("Emisión"), 10, q("99/99/9999"), 2)
        .column(q("Vencimiento"), 11, q("99/99/9999"), 3)
        .column(q("Total"), 14, q("-99,999,999.99"), 4)
        .column(q("Aplicado"), 14, q("-99,999,999.99"),
                [](const report::Row& row) { return Value((-row[5].num()).rounded(2)); })
        .sum()
        .grandTotal(q("Total Aplicado"));
    r.run(out);
}

// waudiordc: type, number, supplier of a purchase order. The audit lines
// that name it (they end with its name), newest first.
void registerOrderAudit() {
    ListDef d("waudiordc", "WAudiOrdc", q("Auditoría de la Orden de Compra"), 1025);
    documentHead(d);
    d.statement(
        q("SELECT a.[AudiFecha], a.[AudiHora], a.[UsuaCod], u.[UsuaNom], a.[LogiWkSt], "
          "a.[AudiTexto] FROM [AUDITO] a WITH (NOLOCK) LEFT JOIN [USUARI] u WITH "
          "(NOLOCK) ON u.[UsuaCod] = a.[UsuaCod] WHERE (a.[AudiTexto] LIKE ?) ORDER BY "
          "a.[AudiFecha] DESC, a.[AudiHora] DESC "),
        {Param::of([](ListScreen& s) {
            const Key k{s.str("Tip").trimmed(), int(s.integer("Nro")), int(s.integer("Acr"))};
            return Value(Text::of(QLatin1Char('%') + nameOf(k)));
        })});
    d.column(q(" Fecha "), "AudiFecha", date(), Mask(q("99/99/9999")));
    d.column(q(" Hora "), "AudiHora", txt(12), chars(8));
    d.column(q(" Usuario "), "UsuaNom", txt(10), chars(10)).upper();
    d.column(q(" Puesto "), "LogiWkSt", txt(10), chars(10));
    d.column(q(" Texto "), "AudiTexto", txt(80), chars(60));
    d.keep("UsuaCod", num());
    registerList(d);
}

const documents::ExplorerNames kExplorer{"CLinCant", "CLinPrec", "-999999999.99999"};

// pcexplorar: type, number, supplier. The document, its lines and the
// documents related to it, display-only.
void registerExplorer() {
    ListDef d("pcexplorar", "PCExplorar", q("Explorar Comprobante de Compra"), 1026);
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
        documents::ExplorerRows rows(s, kExplorer);
        if (rows.document(doc.key.tip, doc.key.nro, doc.emi, doc.total) == 2) return 2;
        for (const StoredLine& sl : storedLines(db(), k)) {
            if (rows.line(sl.adjustment ? q("Ajuste") : q("Línea"), sl.line.prod, sl.line.qty,
                          sl.line.price, documents::lineAmount(sl.line)) == 2)
                return 2;
        }
        for (const Relation& r : relations(db(), doc))
            if (rows.relation(r) == 2) return 2;
        return 1;
    });
    registerList(d);
}

}  // namespace

void registerHistory() {
    Registry& r = Registry::instance();
    r.add(q("pochist"), pochist, q("POCHist"));
    r.add(q("rochist2"), rochist2, q("ROCHist2"));
    registerOrderAudit();
    registerExplorer();
}

}  // namespace vuk::purchases
