// The printed purchase document: its copy on the purchases printer
// (pcprint), the same form in the preview (pprucfmt), the payment order
// with what it orders to pay (popag2), and the report of purchase
// documents by type (wcrexti2 and its report rcrexti2).

#include <optional>

#include "data/database.h"
#include "documents/lookups.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/param.h"
#include "framework/output/docform.h"
#include "framework/output/report.h"
#include "purchases/document.h"
#include "purchases/parts.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::purchases {

using docform::Align;
using docform::Form;

namespace {

QString money(const Num& n) {
    static const Mask m(QStringLiteral("-999,999,999,999.99"));
    return m.format(Value(n.rounded(2))).trimmed();
}

QString day(const Date& d) {
    return d.isEmpty() ? QString() : formatDate(d);
}

QString kindName(const QString& tip) {
    static const std::pair<const char*, const char*> kinds[] = {
        {"ORDC", "ORDEN DE COMPRA"},
        {"OPAG", "ORDEN DE PAGO"},
        {"FC", "FACTURA DE COMPRA"},
        {"NC", "NOTA DE CRÉDITO"},
        {"DC", "NOTA DE DÉBITO"},
        {"PAGO", "PAGO A PROVEEDOR"},
        {"PA", "PAGO"},
        {"CC", "CANCELACIÓN CONTADO"},
        {"RESG", "RESGUARDO"},
    };
    for (const auto& [prefix, name] : kinds)
        if (tip.startsWith(QString::fromUtf8(prefix))) return QString::fromUtf8(name);
    return u("COMPROBANTE DE COMPRA");
}

// The company at the top left, the kind, number and date in a box at the
// top right, the supplier below: the same on every page.
void headerBlocks(Form& f, const Stored& d, const QString& kind, bool copy) {
    f.title(QStringLiteral("%1 %2").arg(d.key.tip).arg(d.key.nro));
    f.text(10, 10, 105, 8, Context::instance().session().company.trimmed(), {14, true});
    f.box(120, 10, 80, 30, 0.3);
    f.text(122, 12, 76, 8, kind, {12, true, Align::Center});
    f.text(122, 21, 76, 5, QStringLiteral("%1  Nº %2").arg(d.key.tip).arg(d.key.nro),
           {10, true, Align::Center});
    f.text(122, 27, 38, 5, QStringLiteral("Fecha %1").arg(day(d.emi)));
    f.text(160, 27, 38, 5, QStringLiteral("Moneda %1").arg(d.moneda), {9, false, Align::Right});
    QString mark = copy ? u("COPIA") : QString();
    if (d.status < 0) mark = u("SIN CONFIRMAR");
    if (!mark.isEmpty()) f.text(122, 33, 76, 5, mark, {9, true, Align::Center});
    f.box(10, 45, 190, 16, 0.2);
    f.text(12, 47, 186, 5,
           QStringLiteral("Proveedor: %1  %2")
               .arg(d.key.acreed)
               .arg(supplierName(db(), d.key.acreed).trimmed()),
           {10, true});
    QString refs;
    if (!d.afcTip.isEmpty()) refs = QStringLiteral("Afecta a %1 %2").arg(d.afcTip).arg(d.afcNro);
    if (!d.carpTipo.isEmpty())
        refs += QStringLiteral("%1Carpeta %2 %3")
                    .arg(refs.isEmpty() ? QString() : QStringLiteral("   "), d.carpTipo)
                    .arg(d.carpNro);
    if (!refs.isEmpty()) f.text(12, 53, 186, 5, refs);
    f.text(140, 287, 60, 4, QStringLiteral("Página {page} de {pages}"), {7, false, Align::Right});
}

// The document with its lines and its totals by VAT rate.
std::optional<Form> documentForm(const Key& k, bool copy, QString* error) {
    Stored d;
    if (readStored(db(), k, Lock::None, &d, error) != data::kRow) return std::nullopt;
    Form f;
    headerBlocks(f, d, kindName(d.key.tip), copy);
    auto& t = f.table(10, 66, 190, 190);
    t.column(u("Código"), 25)
        .column(u("Descripción"), 62)
        .column(u("Cantidad"), 22, Align::Right)
        .column(u("Precio"), 26, Align::Right)
        .column(u("Bonif."), 15, Align::Right)
        .column(u("IVA"), 13, Align::Right)
        .column(u("Importe"), 27, Align::Right);
    const std::vector<StoredLine> lines = storedLines(db(), k);
    for (const StoredLine& l : lines)
        t.row({l.adjustment ? QString() : l.line.prod.toString(),
               l.adjustment ? u("Ajuste al comprobante del proveedor") : l.name,
               l.line.qty.toString(), l.line.price.toString(), money(l.line.bonus),
               l.line.rate.rounded(2).toString() + QLatin1Char('%'),
               money(documents::lineAmount(l.line))});
    const documents::Totals tot = documents::totals(linesOf(lines));
    double y = 4;
    for (const auto& [rate, r] : tot.byRate) {
        f.text(110, y, 60, 5, QStringLiteral("Neto %1%").arg(rate.toString())).after();
        f.text(170, y, 30, 5, money(r.base), {9, false, Align::Right}).after();
        y += 5;
        if (r.vat.isZero()) continue;
        f.text(110, y, 60, 5, QStringLiteral("IVA %1%").arg(rate.toString())).after();
        f.text(170, y, 30, 5, money(r.vat), {9, false, Align::Right}).after();
        y += 5;
    }
    f.text(110, y + 1, 60, 6, u("TOTAL"), {10, true}).after();
    f.text(170, y + 1, 30, 6, money(d.total), {10, true, Align::Right}).after();
    if (!d.coment.trimmed().isEmpty()) f.text(10, y + 9, 190, 5, d.coment.trimmed()).after();
    return f;
}

// The payment order: the document it orders to pay, with what is pending of
// it, and its total.
std::optional<Form> paymentOrderForm(const Key& k, QString* error) {
    Stored d;
    if (readStored(db(), k, Lock::None, &d, error) != data::kRow) return std::nullopt;
    Form f;
    headerBlocks(f, d, kindName(d.key.tip), false);
    auto& t = f.table(10, 66, 190, 190);
    t.column(u("Tipo"), 30)
        .column(u("Número"), 30, Align::Right)
        .column(u("Emisión"), 35)
        .column(u("Total"), 45, Align::Right)
        .column(u("Pendiente"), 50, Align::Right);
    Stored to;
    if (!d.afcTip.isEmpty() &&
        readStored(db(), {d.afcTip, d.afcNro, k.acreed}, Lock::None, &to) == data::kRow)
        t.row({to.key.tip, QString::number(to.key.nro), day(to.emi), money(to.total),
               money(pendingOf(db(), to.key))});
    f.text(110, 4, 60, 6, u("TOTAL A PAGAR"), {10, true}).after();
    f.text(170, 4, 30, 6, money(d.total), {10, true, Align::Right}).after();
    if (!d.coment.trimmed().isEmpty()) f.text(10, 12, 190, 5, d.coment.trimmed()).after();
    return f;
}

bool ready() {
    if (Context::instance().hasDb()) return true;
    services().error(u("No hay conexión con la base de datos"));
    return false;
}

// A form to the purchases printer of the workstation's branch; no form, why
// there is none to the error window.
void toPurchasesPrinter(const std::optional<Form>& f, const QString& error) {
    if (f)
        documents::printOnSystemPrinter(*f, u("COM"), u("Compras"));
    else
        services().error(error);
}

// pcprint: type, number, supplier, print mode (5 the copy), status. The
// status is handed back as it came.
void pcprint(Args& a) {
    if (!ready()) return;
    QString error;
    toPurchasesPrinter(documentForm(keyOf(a), arg(a, 3).toInt() == 5, &error), error);
}

// pprucfmt: type, number, supplier, a text. The printed form in the preview.
void pprucfmt(Args& a) {
    if (!ready()) return;
    QString error;
    const auto f = documentForm(keyOf(a), false, &error);
    if (f)
        docform::issue(*f, QStringLiteral("SCR"));
    else
        services().error(error);
}

// popag2: type, number, supplier, destination ("PRN" the purchases printer).
void popag2(Args& a) {
    if (!ready()) return;
    QString error;
    const auto f = paymentOrderForm(keyOf(a), &error);
    const QString dest = arg(a, 3).str().trimmed();
    if (!f || dest.isEmpty() || dest == QLatin1String("PRN"))
        toPurchasesPrinter(f, error);
    else
        docform::issue(*f, dest);
}

// rcrexti2: type prefix, currency, from, to, then file, format and
// destination. The purchase documents of the prefix and currency issued in
// the period, by type with their subtotals.
void rcrexti2(Args& a) {
    const QString tip = arg(a, 0).str();
    const int mon = int(arg(a, 1).toInt());
    const Date from = arg(a, 2).date(), to = arg(a, 3).date();
    Report r(u("Comprobantes de Compra por Tipo"));
    r.param(u("Tipo ::"), tip.trimmed().isEmpty() ? u("(todos)") : tip.trimmed())
        .param(u("Moneda ="), QString::number(mon))
        .param(u("Período"), QStringLiteral("%1 a %2").arg(day(from), day(to)))
        .query(
            u("rcrexti2.rows"),
            u("SELECT T1.[CDocuTip], T1.[CDocuNro], T1.[CDocuFchEm], T1.[Nro_acreed], "
              "T2.[Nom_acreed], T1.[CDocuTotal], T1.[CDocuStatu] FROM [CDOCUM] T1 WITH "
              "(NOLOCK) LEFT JOIN [ACREED] T2 WITH (NOLOCK) ON T2.[Nro_acreed] = "
              "T1.[Nro_acreed] WHERE (T1.[CDocuTip] LIKE ?) AND (T1.[CDocuMoned] = ?) AND "
              "(T1.[CDocuFchEm] >= ?) AND (T1.[CDocuFchEm] <= ?) ORDER BY T1.[CDocuTip], "
              "T1.[CDocuFchEm], T1.[CDocuNro] "),
            {Value(Text::of(ui::prefixPattern(tip, 7))), Value(Num(mon)), Value(from), Value(to)})
        .column(u("Tipo"), 7, QString(), "CDocuTip")
        .column(u("Número"), 7, u("9999999"), "CDocuNro")
        .column(u("Fecha"), 10, u("99/99/9999"), "CDocuFchEm")
        .column(u("Proveedor"), 7, u("999,999"), "Nro_acreed")
        .column(u("Nombre"), 30, QString(), "Nom_acreed")
        .column(u("Total"), 14, u("-999,999,999.99"), "CDocuTotal")
        .sum()
        .column(u("Stat"), 4, u("-9"), "CDocuStatu")
        .group({0})
        .grandTotal(u("Total General"));
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

void registerReportDialog() {
    using namespace vuk::ui;
    ParamDef d(u("wcrexti2"), u("WCRExTi2"), u("Reporte de Comprobantes de Compra por Tipo"), 1027);
    d.field(u("Tip"), txt(7), caps(7), u("Tipo ::"));
    d.field(u("Mon"), num(), Mask(u("99")), u("Moneda")).start(Value(1));
    d.period(u("DFec"), u("HFec"));
    d.checkPeriod(u("DFec"), u("HFec"), u("Verificar Período"));
    d.report(u("rcrexti2"), {u("Tip"), u("Mon"), u("DFec"), u("HFec")});
    registerParamDialog(d);
}

}  // namespace

void registerPrints() {
    addPrograms(
        {{"PCPrint", pcprint}, {"PPruCFmt", pprucfmt}, {"POPag2", popag2}, {"RCRExTi2", rcrexti2}});
    registerReportDialog();
}

}  // namespace vuk::purchases
