// The document viewers the console and the viewer call with a type and a
// number: the header with its lines (display-only), the due dates, what a
// payment-kind document applied, and the deliveries of an order.

#include "data/database.h"
#include "framework/core/registry.h"
#include "framework/frames/field.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "sales/docparts.h"
#include "sales/document.h"

namespace vuk::sales {

using namespace vuk::ui;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

// The type and number handed in become the list's filter.
void documentFilters(ListDef& d) {
    d.filter("Tip", txt(7), caps(7), q("Tipo ="));
    d.filter("Nro", num(), Mask(q("9999999")), q("Número ="));
    d.argumentsInto({q("Tip"), q("Nro")});
}

// wvvercab: type, number. The header and its lines, display-only.
void registerHeaderViewer() {
    RecordDef d(q("wvvercab"), q("WVVerCab"), q("Cabezal del Comprobante"), 5301);
    d.args({q("DocuTip"), q("DocuNro")}).fixedMode(q("DSP"));
    d.var(q("DocuTip"), txt(7))
        .var(q("DocuStatDG"), num())
        .var(q("CarpTipo"), txt(4))
        .var(q("SucuCod"), num())
        .var(q("PediFch"), date())
        .var(q("PediNro"), num())
        .var(q("DocuORDEN"), num());
    d.section(53011, q("DOCUME"))
        .title(q(" Comprobante "))
        .lookup(q("DEUDOR"), q("Nro_deudor"), q("Nro_deudor"), q("Nom_deudor"), q("Nom_deudor"))
        .loaded(showTaxState);
    d.key(q("DocuNro"), num(), Mask(q("9999999")), q("Número"));
    d.header();
    d.field(q("DocuFchEmi"), date(), Mask(q("99/99/9999")), q("Fecha"));
    d.field(q("Nro_deudor"), num(), Mask(q("999999")), q("Cliente"));
    d.readout(q("Nom_deudor"), txt(30), chars(30));
    d.field(q("DocuMoneda"), num(), Mask(q("99")), q("Moneda"));
    d.field(q("DocuDto1"), num(2), Mask(q("99.99")), q("Descuento 1"));
    d.beside(q("DocuDto2"), num(2), Mask(q("99.99")), q("Descuento 2"));
    d.field(q("DocuAfcTip"), txt(7), caps(7), q("Afecta a"));
    d.beside(q("DocuAfcNro"), num(), Mask(q("9999999")), q("Número"));
    d.field(q("DocuComent"), txt(60), chars(60), q("Comentario"));
    d.field(q("DocuTotal"), num(2), Mask(q("999999999.99")), q("Total"));
    d.field(q("DocuPend"), num(2), Mask(q("999999999.99")), q("Pendiente"));
    d.field(q("DocuStatus"), num(), Mask(q("-9")), q("Estado"));
    d.field(q("DocuNAsie"), num(), Mask(q("999999")), q("Asiento"));
    taxStateReadout(d);
    d.confirmField();
    d.section(53012, q("DOCULI")).title(q(" Líneas ")).heading(q("Líneas del Comprobante"));
    lineFields(d);
    registerRecord(d);
}

// wvervenc: the document's own due dates, each with what is still open.
void registerDueDates() {
    ListDef d("wvervenc", "WVerVenc", q("Vencimientos del Comprobante"), 5302);
    documentFilters(d);
    d.statement(docs::openByDueDateStatement(), {Param::field("Tip"), Param::field("Nro")});
    d.column(q(" Vencimiento "), "DocuFchVto", date(), Mask(q("99/99/9999")));
    d.column(q(" Pendiente "), "VencPend", num(2), Mask(q("999999999.99")));
    d.pattern(Pattern::None);
    registerList(d);
}

// wvervafc: the due dates that a payment, deposit, cash cancellation,
// collection order or credit note paid, with the amounts.
void registerApplied() {
    ListDef d("wvervafc", "WVerVAfc", q("Documentos Afectados"), 5303);
    documentFilters(d);
    d.statement(docs::appliedByStatement(), {Param::field("Tip"), Param::field("Nro")});
    d.column(q(" Tipo "), "AfcTip", txt(7), chars(7));
    d.column(q(" Número "), "AfcNro", num(), Mask(q("9999999")));
    d.column(q(" Vencimiento "), "DocuFchVto", date(), Mask(q("99/99/9999")));
    d.column(q(" Importe "), "DocuMonto", num(2), Mask(q("-999999999.99")));
    d.pattern(Pattern::None);
    registerList(d);
}

// wpdentr: type, number, 1. The documents made for the order's key.
void registerDeliveries() {
    ListDef d("wpdentr", "WPDEntr", q("Entregas del Pedido"), 5304);
    documentFilters(d);
    d.statement(q("SELECT T2.[DocuTip] AS [EntTip], T2.[DocuNro] AS [EntNro], T2.[DocuFchEmi], "
                  "T2.[DocuTotal], T3.[EntrFamiNo], T3.[EntrDir] FROM [DOCUME] T1 WITH (NOLOCK) "
                  "INNER JOIN [DOCUME] T2 WITH (NOLOCK) ON T2.[SucuCod] = T1.[SucuCod] AND "
                  "T2.[PediFch] = T1.[PediFch] AND T2.[PediNro] = T1.[PediNro] LEFT JOIN [SPED] "
                  "T3 WITH (NOLOCK) ON T3.[SucuCod] = T1.[SucuCod] AND T3.[PediFch] = "
                  "T1.[PediFch] AND T3.[PediNro] = T1.[PediNro] WHERE (T1.[DocuTip] = ?) AND "
                  "(T1.[DocuNro] = ?) AND (T1.[PediNro] <> 0) ORDER BY T2.[DocuTip], "
                  "T2.[DocuNro] "),
                {Param::field("Tip"), Param::field("Nro")});
    d.column(q(" Tipo "), "EntTip", txt(7), chars(7));
    d.column(q(" Número "), "EntNro", num(), Mask(q("9999999")));
    d.column(q(" Fecha "), "DocuFchEmi", date(), Mask(q("99/99/9999")));
    d.column(q(" Total "), "DocuTotal", num(2), Mask(q("999999999.99")));
    d.column(q(" Familia de Entrega "), "EntrFamiNo", txt(30), chars(30));
    d.column(q(" Dirección "), "EntrDir", txt(30), chars(30));
    d.pattern(Pattern::None);
    registerList(d);
}

}  // namespace

void lineFields(RecordDef& d, std::function<bool(Screen&)> productCheck) {
    d.key(q("DocuNroLin"), num(), Mask(q("9999")), q("Línea"));
    d.field(q("Cod_prod"), num(), Mask(q("999999999999999")), q("Producto"))
        .picker(q("wselprod"), {PickArg::self(), PickArg::lit(Value(Text(3, u"VEN")))})
        .check(std::move(productCheck));
    d.prompt(q("Cod_prod"));
    d.readout(q("Des_prod"), txt(40), chars(40));
    SectionBuilder(d.sections.back())
        .lookup(q("PRODUC"), q("Cod_prod"), q("Cod_prod"), q("Des_prod"), q("Des_prod"));
    d.field(q("DocuCantid"), num(4), Mask(q("999999999.9999")), q("Cantidad"));
    d.field(q("Precio"), num(5), Mask(q("9999999999.99999")), q("Precio"));
    d.field(q("Por_iva"), num(2), Mask(q("99.99")), q("IVA %"));
    d.field(q("DocuBoniLi"), num(2), Mask(q("999999999.99")), q("Bonificación"));
    d.confirmField();
}

void registerDocumentViews() {
    registerHeaderViewer();
    registerDueDates();
    registerApplied();
    registerDeliveries();
}

}  // namespace vuk::sales
