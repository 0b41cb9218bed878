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
#include "values/utf8.h"

namespace vuk::sales {

using namespace vuk::ui;

namespace {

// The type and number handed in become the list's filter.
void documentFilters(ListDef& d) {
    d.filter("Tip", txt(7), caps(7), u("Tipo ="));
    d.filter("Nro", num(), Mask(u("9999999")), u("Número ="));
    d.argumentsInto({u("Tip"), u("Nro")});
}

// wvvercab: type, number. The header and its lines, display-only.
void registerHeaderViewer() {
    RecordDef d(u("wvvercab"), u("WVVerCab"), u("Cabezal del Comprobante"), 5301);
    d.args({u("DocuTip"), u("DocuNro")}).fixedMode(u("DSP"));
    d.var(u("DocuTip"), txt(7))
        .var(u("DocuStatDG"), num())
        .var(u("CarpTipo"), txt(4))
        .var(u("SucuCod"), num())
        .var(u("PediFch"), date())
        .var(u("PediNro"), num())
        .var(u("DocuORDEN"), num());
    d.section(53011, u("DOCUME"))
        .title(u(" Comprobante "))
        .lookup(u("DEUDOR"), u("Nro_deudor"), u("Nro_deudor"), u("Nom_deudor"), u("Nom_deudor"))
        .loaded(showTaxState);
    d.key(u("DocuNro"), num(), Mask(u("9999999")), u("Número"));
    d.header();
    d.field(u("DocuFchEmi"), date(), Mask(u("99/99/9999")), u("Fecha"));
    d.field(u("Nro_deudor"), num(), Mask(u("999999")), u("Cliente"));
    d.readout(u("Nom_deudor"), txt(30), chars(30));
    d.field(u("DocuMoneda"), num(), Mask(u("99")), u("Moneda"));
    d.field(u("DocuDto1"), num(2), Mask(u("99.99")), u("Descuento 1"));
    d.beside(u("DocuDto2"), num(2), Mask(u("99.99")), u("Descuento 2"));
    d.field(u("DocuAfcTip"), txt(7), caps(7), u("Afecta a"));
    d.beside(u("DocuAfcNro"), num(), Mask(u("9999999")), u("Número"));
    d.field(u("DocuComent"), txt(60), chars(60), u("Comentario"));
    d.field(u("DocuTotal"), num(2), Mask(u("999999999.99")), u("Total"));
    d.field(u("DocuPend"), num(2), Mask(u("999999999.99")), u("Pendiente"));
    d.field(u("DocuStatus"), num(), Mask(u("-9")), u("Estado"));
    d.field(u("DocuNAsie"), num(), Mask(u("999999")), u("Asiento"));
    taxStateReadout(d);
    d.confirmField();
    d.section(53012, u("DOCULI")).title(u(" Líneas ")).heading(u("Líneas del Comprobante"));
    lineFields(d);
    registerRecord(d);
}

// wvervenc: the document's own due dates, each with what is still open.
void registerDueDates() {
    ListDef d("wvervenc", "WVerVenc", u("Vencimientos del Comprobante"), 5302);
    documentFilters(d);
    d.statement(docs::openByDueDateStatement(), {Param::field("Tip"), Param::field("Nro")});
    d.column(u(" Vencimiento "), "DocuFchVto", date(), Mask(u("99/99/9999")));
    d.column(u(" Pendiente "), "VencPend", num(2), Mask(u("999999999.99")));
    d.pattern(Pattern::None);
    registerList(d);
}

// wvervafc: the due dates that a payment, deposit, cash cancellation,
// collection order or credit note paid, with the amounts.
void registerApplied() {
    ListDef d("wvervafc", "WVerVAfc", u("Documentos Afectados"), 5303);
    documentFilters(d);
    d.statement(docs::appliedByStatement(), {Param::field("Tip"), Param::field("Nro")});
    d.column(u(" Tipo "), "AfcTip", txt(7), chars(7));
    d.column(u(" Número "), "AfcNro", num(), Mask(u("9999999")));
    d.column(u(" Vencimiento "), "DocuFchVto", date(), Mask(u("99/99/9999")));
    d.column(u(" Importe "), "DocuMonto", num(2), Mask(u("-999999999.99")));
    d.pattern(Pattern::None);
    registerList(d);
}

// wpdentr: type, number, 1. The documents made for the order's key.
void registerDeliveries() {
    ListDef d("wpdentr", "WPDEntr", u("Entregas del Pedido"), 5304);
    documentFilters(d);
    d.statement(u("SELECT T2.[DocuTip] AS [EntTip], T2.[DocuNro] AS [EntNro], T2.[DocuFchEmi], "
                  "T2.[DocuTotal], T3.[EntrFamiNo], T3.[EntrDir] FROM [DOCUME] T1 WITH (NOLOCK) "
                  "INNER JOIN [DOCUME] T2 WITH (NOLOCK) ON T2.[SucuCod] = T1.[SucuCod] AND "
                  "T2.[PediFch] = T1.[PediFch] AND T2.[PediNro] = T1.[PediNro] LEFT JOIN [SPED] "
                  "T3 WITH (NOLOCK) ON T3.[SucuCod] = T1.[SucuCod] AND T3.[PediFch] = "
                  "T1.[PediFch] AND T3.[PediNro] = T1.[PediNro] WHERE (T1.[DocuTip] = ?) AND "
                  "(T1.[DocuNro] = ?) AND (T1.[PediNro] <> 0) ORDER BY T2.[DocuTip], "
                  "T2.[DocuNro] "),
                {Param::field("Tip"), Param::field("Nro")});
    d.column(u(" Tipo "), "EntTip", txt(7), chars(7));
    d.column(u(" Número "), "EntNro", num(), Mask(u("9999999")));
    d.column(u(" Fecha "), "DocuFchEmi", date(), Mask(u("99/99/9999")));
    d.column(u(" Total "), "DocuTotal", num(2), Mask(u("999999999.99")));
    d.column(u(" Familia de Entrega "), "EntrFamiNo", txt(30), chars(30));
    d.column(u(" Dirección "), "EntrDir", txt(30), chars(30));
    d.pattern(Pattern::None);
    registerList(d);
}

}  // namespace

void lineFields(RecordDef& d, std::function<bool(Screen&)> productCheck) {
    d.key(u("DocuNroLin"), num(), Mask(u("9999")), u("Línea"));
    d.field(u("Cod_prod"), num(), Mask(u("999999999999999")), u("Producto"))
        .picker(u("wselprod"), {PickArg::self(), PickArg::lit(Value(Text(3, u"VEN")))})
        .check(std::move(productCheck));
    d.prompt(u("Cod_prod"));
    d.readout(u("Des_prod"), txt(40), chars(40));
    SectionBuilder(d.sections.back())
        .lookup(u("PRODUC"), u("Cod_prod"), u("Cod_prod"), u("Des_prod"), u("Des_prod"));
    d.field(u("DocuCantid"), num(4), Mask(u("999999999.9999")), u("Cantidad"));
    d.field(u("Precio"), num(5), Mask(u("9999999999.99999")), u("Precio"));
    d.field(u("Por_iva"), num(2), Mask(u("99.99")), u("IVA %"));
    d.field(u("DocuBoniLi"), num(2), Mask(u("999999999.99")), u("Bonificación"));
    d.confirmField();
}

void registerDocumentViews() {
    registerHeaderViewer();
    registerDueDates();
    registerApplied();
    registerDeliveries();
}

}  // namespace vuk::sales
