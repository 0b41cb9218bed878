// The sales document viewer wvcmprbt: the documents of every branch from a
// type, in one currency, from an issue date on, and what it hands a document
// to: the lines view wvverlin, the payment-document views pverdoc2015 and
// wverdoc2, the list report wvrcmprb, the document programs and the print
// rule. The viewer writes nothing itself.

#include <algorithm>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/list.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "sales/dgi.h"
#include "sales/document.h"
#include "sales/parts.h"
#include "sales/printrule.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::sales {

using namespace vuk::ui;

namespace {

const char* kGridSql =
    "SELECT [CarpTipo], [DocuStatus], [DocuPend], [DocuStatDG], [DocuAfcNro], [DocuAfcTip], "
    "[Nro_deudor], [DocuTotal], [DocuFchEmi], [DocuNro], [DocuTip] "
    "FROM [DOCUME] WITH (NOLOCK) "
    "WHERE ([DocuTip] >= ?) AND ([DocuFchEmi] >= ?) AND ([DocuMoneda] = ?) "
    "ORDER BY [DocuTip], [DocuFchEmi] ";

const char* kUnknown = "Opción no Conocida";

// Types that have a payment-document view instead of due dates.
bool paymentType(ListScreen& s) {
    const QString t = s["DocuTip"].text().padded();
    for (const char* p : {"PAGO", "SEÑA", "DEVO"})
        if (t.startsWith(u(p))) return true;
    return false;
}

// The number as the payment-document views take it: 14 characters,
// right-aligned.
Value& numberText(ListScreen& s) {
    Value& t = s.declare(QStringLiteral("NroTxt"), txt(14));
    t = Value(Text(14, QString::number(s["DocuNro"].toInt()).rightJustified(14)));
    return t;
}

void callTN(ListScreen& s, const char* program) {
    s.call(u(program), {s["DocuTip"], s["DocuNro"]});
}

void edit(ListScreen& s) {
    s.call(QStringLiteral("peditar"), {s["DocuTip"], s["DocuNro"], 1, "    ", 0});
}

void dueDates(ListScreen& s, const char* paymentView) {
    if (paymentType(s))
        s.call(u(paymentView), {s["DocuTip"], numberText(s), s["Nro_deudor"]});
    else
        callTN(s, "wvervenc");
}

// A current-row event: nothing at all while the grid holds no row.
ListFn onRow(ListFn body) {
    return [body = std::move(body)](ListScreen& s) {
        if (s.cursor() >= 0 && s.cursor() < s.rowCount()) body(s);
    };
}

// LOAD: a confirmed document partly paid shows 1; the frame's append keeps
// the row limit.
int load(ListScreen& s) {
    const int64_t status = s["DocuStatus"].toInt();
    const bool partly = status == 0 && s["DocuPend"].num() < s["DocuTotal"].num();
    s["Stat"] = Value(partly ? 1 : status);
    return s.append();
}

void registerDocumentViewer() {
    ListDef d("wvcmprbt", "WvCmprbt", "Ver Comprobantes Ventas", 262473);
    d.argument();
    d.filter("Tip", txt(7), Mask(u("XXXXXXX")), u("Tipo >=")).upper();
    d.filter("Mon", num(), Mask(u("99")), u("Moneda ="));
    d.filter("Fecha", date(), Mask(u("99/99/9999")), u("Fecha >="));
    d.loadOnDemand();
    d.statement(u(kGridSql), {Param::field("Tip"), Param::field("Fecha"), Param::field("Mon")});

    d.optionColumn(" Op. ").helpContext(262473);
    d.column(" Tipo ", "DocuTip", txt(7), Mask(u("XXXXXXX"))).upper().helpContext(327955);
    d.column(" Nro. ", "DocuNro", num(), Mask(u("9999999"))).helpContext(327956);
    d.column(" Fecha ", "DocuFchEmi", date(), Mask(u("99/99/9999"))).helpContext(328044);
    d.column(" Importe ", "DocuTotal", num(2), Mask(u("999999999.99"))).helpContext(328070);
    d.column(" Cliente ", "Nro_deudor", num(), Mask(u("999,999"))).helpContext(328006);
    d.column(" Stat ", "Stat", num(), Mask(u("99"))).helpContext(262473);
    d.column(" Tipo ", "DocuAfcTip", txt(7), Mask(u("XXXXXXX"))).upper().helpContext(328054);
    d.column(" Nro. ", "DocuAfcNro", num(), Mask(u("9999999"))).helpContext(328055);
    d.column(" DGI ", "DocuStatDG", num(), Mask(u("99"))).helpContext(330645);
    d.keep("DocuPend", num(2)).keep("DocuStatus", num()).keep("CarpTipo", txt(4));
    d.onLoad(load);
    // The " DGI " column holds the state's number; the status line says one
    // that is not 0 (not sent) in words.
    d.describeRow([](ListScreen& s) {
        if (!Context::instance().hasDb() || s.integer(u("DocuStatDG")) == 0) return QString();
        const QString state = dgi::stateOf(db(), s.str(u("DocuTip")), int(s.integer(u("DocuNro"))),
                                           int(s.integer(u("DocuStatDG"))));
        return state.isEmpty() ? QString() : QStringLiteral("DGI: ") + state;
    });
    d.systemColours = true;
    d.background = 0x607068;

    // Buttons: the standard column, Imprimir standing for the report, and
    // the lines and due dates beside them.
    d.pattern(Pattern::None);
    d.button("Imprimir")->event = QStringLiteral("REPORTE");
    d.tooltip("Imprimir", u("Reporte de Comprobante ->F3"));
    d.tooltip("Editar", u("1=Editar Comprobante de Venta"));
    d.tooltip("Visualizar", u("4=Ver Comprobante"));
    d.tooltip("Salir", u("Vuelve al Dialogo Anterior"));
    d.tooltip("Renovar", u("Refrescar Pantalla"));
    d.tooltip("Ayuda", u("Ayuda sobre este Dialogo"));
    d.addButton(u("Líneas"), "Verlinea", u("2=Ver Líneas de Comprobantes de Ventas"), u("LíNEAS"));
    d.addButton("Vencimientos", "Venci", u("3=Ver Vencimientos"), "VENCIMIENTOS");
    // The row's buttons together, in the order of their option codes.
    auto at = std::find_if(d.buttons.begin(), d.buttons.end(),
                           [](const Button& b) { return b.name == QLatin1String("Editar"); });
    std::rotate(at + 1, d.buttons.end() - 2, d.buttons.end());
    d.hide({"Agregar", "Confirmar", "Eliminar", "Elegir"});
    d.key(Key::F3, "REPORTE");
    d.menuOrder = {"PANEL ID ON/OFF", "REPORTE", "EDITAR",  "LíNEAS",   "VENCIMIENTOS",
                   "VISUALIZAR",      "COPIA",   "AGREGAR", "ELIMINAR", "ELEGIR"};

    // The option walk: every row in grid order, then one reload from the top.
    d.walkWith({u(kUnknown), /*clear*/ false, WalkReload::OnceTop});
    d.option('1', edit);
    d.option('2', [](ListScreen& s) { callTN(s, "wvverlin"); });
    d.option('3', [](ListScreen& s) { dueDates(s, "pverdoc2015"); });
    d.option('4', [](ListScreen& s) { callTN(s, "wvvercab"); });
    d.option('5', [](ListScreen& s) { printDocument(s, kViewerOption); });

    d.on("START", [](ListScreen& s) {
        Field* mon = s.field(QStringLiteral("Mon"));
        mon->value = mon->old = Value(Num(1));
    });
    d.on("REPORTE", [](ListScreen& s) {
        s.call(QStringLiteral("wvrcmprb"), {s["Tip"], s["Mon"], s["Fecha"]});
    });
    d.on("EDITAR", onRow(edit));
    d.on(u("LíNEAS"), onRow([](ListScreen& s) { callTN(s, "wvverlin"); }));
    d.on("VENCIMIENTOS", onRow([](ListScreen& s) { dueDates(s, "wverdoc2"); }));
    d.on("VISUALIZAR", onRow([](ListScreen& s) { callTN(s, "wvvercab"); }));
    d.on("COPIA", onRow([](ListScreen& s) { printDocument(s, kViewerCopy); }));
    d.on("AGREGAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", [](ListScreen&) {});
    registerList(d);
}

// ---------------------------------------------------------------- the views it calls

// wvverlin: type, number. The document's lines in line order.
void registerLines() {
    ListDef d("wvverlin", "WVVerLin", u("Líneas del Comprobante"), 5305);
    d.field("Tip", txt(7), Mask(u("XXXXXXX")), u("Tipo")).readOnly();
    d.field("Nro", num(), Mask(u("9999999")), u("Número")).readOnly();
    d.statement(u("SELECT T1.[DocuNroLin], T1.[Cod_prod], T2.[Des_prod], T1.[DocuCantid], "
                  "T1.[Precio], T1.[Por_iva], T1.[DocuBoniLi] "
                  "FROM [DOCULI] T1 WITH (NOLOCK) "
                  "LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = T1.[Cod_prod] "
                  "WHERE (T1.[DocuTip] = ?) AND (T1.[DocuNro] = ?) ORDER BY T1.[DocuNroLin] "),
                {Param::field("Tip"), Param::field("Nro")});
    d.column(u(" Línea "), "DocuNroLin", num(), Mask(u("9999")));
    d.column(" Producto ", "Cod_prod", num(), Mask(u("999999999999999")));
    d.column(u(" Descripción "), "Des_prod", txt(40), chars(40));
    d.column(" Cantidad ", "DocuCantid", num(4), Mask(u("999999999.9999")));
    d.column(" Precio ", "Precio", num(5), Mask(u("9999999999.99999")));
    d.column(" IVA % ", "Por_iva", num(2), Mask(u("99.99")));
    d.column(u(" Bonificación "), "DocuBoniLi", num(2), Mask(u("999999999.99")));
    d.displayOnly().argumentsInto({"Tip", "Nro"});
    registerList(d);
    // The order book's lines view is the same screen.
    d.program = QStringLiteral("wpdlin");
    d.display = QStringLiteral("WPDLin");
    registerList(d);
}

// wverremi: type, number. The delivery notes made against the document.
void registerDeliveryNotes() {
    ListDef d("wverremi", "WVerRemi", u("Remitos del Comprobante"), 5308);
    d.field("Tip", txt(7), Mask(u("XXXXXXX")), u("Tipo")).readOnly();
    d.field("Nro", num(), Mask(u("9999999")), u("Número")).readOnly();
    d.statement(u("SELECT [DocuTip], [DocuNro], [DocuFchEmi], [Nro_deudor], [DocuTotal], "
                  "[DocuStatus] FROM [DOCUME] WITH (NOLOCK) WHERE ([DocuAfcTip] = ?) AND "
                  "([DocuAfcNro] = ?) AND ([DocuTip] LIKE 'REMI%') ORDER BY [DocuTip], "
                  "[DocuNro] "),
                {Param::field("Tip"), Param::field("Nro")});
    d.column(" Tipo ", "DocuTip", txt(7), chars(7));
    d.column(u(" Número "), "DocuNro", num(), Mask(u("9999999")));
    d.column(" Fecha ", "DocuFchEmi", date(), Mask(u("99/99/9999")));
    d.column(" Cliente ", "Nro_deudor", num(), Mask(u("999,999")));
    d.column(" Total ", "DocuTotal", num(2), Mask(u("999999999.99")));
    d.column(" Stat ", "DocuStatus", num(), Mask(u("-9")));
    d.displayOnly().argumentsInto({"Tip", "Nro"});
    registerList(d);
}

// The customer's name beside its number.
void customerName(ListScreen& s) {
    Value& name = s["Nom_deudor"];
    name = Value(Text(30));
    if (!Context::instance().hasDb()) return;
    data::Statement& st =
        db().prepare(QStringLiteral("wvcmprbt.deudor"),
                     u("SELECT [Nom_deudor] FROM [DEUDOR] WITH (NOLOCK) WHERE [Nro_deudor] = ? "));
    st.bind(0, s["Cliente"]);
    if (st.fetchFirst() == data::kRow) name = Value(st.text(0, 30));
    st.close();
}

// The head of both payment-document views: type, number text, customer.
void paymentHead(ListDef& d) {
    d.field("Tip", txt(7), Mask(u("XXXXXXX")), u("Tipo")).readOnly();
    d.field("NroTxt", txt(14), chars(14), u("Número")).readOnly();
    d.field("Cliente", num(), Mask(u("999,999")), u("Cliente")).readOnly();
    d.field("Nom_deudor", txt(30), chars(30)).readOnly();
    d.displayOnly().argumentsInto({"Tip", "NroTxt", "Cliente"});
    d.on("START", customerName);
}

// The number the views were given as text.
Param numberParam() {
    return Param::of(
        [](ListScreen& s) { return Value(Num(s.str("NroTxt").trimmed().toLongLong())); });
}

// Whether the payment-document views were handed a purchase document: no
// sales document of that type and number belongs to the customer given, so
// the number is a supplier's (the purchase console hands its documents so).
bool purchaseDocument(ListScreen& s) {
    if (!Context::instance().hasDb()) return false;
    data::Statement& st = db().prepare(
        QStringLiteral("pverdoc2015.sales"),
        u("SELECT count(*) FROM [DOCUME] WITH (NOLOCK) WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) "
          "AND ([Nro_deudor] = ?) "));
    st.bind(0, Value(Text(7, s.str("Tip"))))
        .bind(1, Value(Num(s.str("NroTxt").trimmed().toLongLong())))
        .bind(2, s["Cliente"]);
    const bool sales = st.fetchFirst() == data::kRow && st.integer(0) > 0;
    st.close();
    return !sales;
}

// pverdoc2015: type, number text, customer. The due dates of other
// documents that the payment, deposit or return applied, with the amounts;
// handed a purchase document (type, number, supplier), what it applied to
// the supplier's documents.
void registerApplications() {
    ListDef d("pverdoc2015", "PVerDoc2015", u("Aplicaciones del Comprobante"), 5306);
    paymentHead(d);
    d.on("START", [](ListScreen& s) {
        const bool purchase = purchaseDocument(s);
        s.declare(QStringLiteral("Compra"), num()) = Value(purchase ? 1 : 0);
        if (!purchase) {
            customerName(s);
            return;
        }
        s.field(QStringLiteral("Cliente"))->label = u("Proveedor");
        data::Statement& st = db().prepare(
            QStringLiteral("pverdoc2015.acreed"),
            u("SELECT [Nom_acreed] FROM [ACREED] WITH (NOLOCK) WHERE [Nro_acreed] = ? "));
        st.bind(0, s["Cliente"]);
        s["Nom_deudor"] = Value(Text(30));
        if (st.fetchFirst() == data::kRow) s["Nom_deudor"] = Value(st.text(0, 30));
        st.close();
    });
    const Param kind =
        Param::of([](ListScreen& s) { return Value(Num(s.integer(QStringLiteral("Compra")))); });
    // A sales document's applications in either stored form, its own due
    // dates passed over.
    d.statement(u("SELECT [DocuTip] AS [AfcTip], [DocuNro] AS [AfcNro], [DocuFchVto], "
                  "-(%1) AS [DocuMonto] FROM [VENCIM] WITH (NOLOCK) WHERE ([DocuAsoTip] = ?) "
                  "AND ([DocuAsoNro] = ?) AND NOT %2 AND (? = 0) UNION ALL SELECT [CDocuTip], "
                  "[CDocuNro], [CVenFch], [CVenMonto] FROM [CVENCI] WITH (NOLOCK) WHERE "
                  "([Nro_acreed] = ?) AND ([CVenAsoTi] = ?) AND ([CVenAsoNr] = ?) AND (? = 1) "
                  "ORDER BY [AfcTip], [AfcNro], [DocuFchVto] ")
                    .arg(docs::appliedAmount(), docs::ownDueRow()),
                {Param::field("Tip"), numberParam(), kind, Param::field("Cliente"),
                 Param::field("Tip"), numberParam(), kind});
    d.column(" Tipo ", "AfcTip", txt(7), chars(7));
    d.column(u(" Número "), "AfcNro", num(), Mask(u("9999999")));
    d.column(" Vencimiento ", "DocuFchVto", date(), Mask(u("99/99/9999")));
    d.column(" Importe ", "DocuMonto", num(2), Mask(u("-999999999.99")));
    registerList(d);
}

// wverdoc2: type, number text, customer. The document's own due dates with
// what is still open on each.
void registerPaymentDueDates() {
    ListDef d("wverdoc2", "WVerDoc2", u("Vencimientos del Comprobante"), 5307);
    paymentHead(d);
    d.statement(docs::openByDueDateStatement(), {Param::field("Tip"), numberParam()});
    d.column(" Vencimiento ", "DocuFchVto", date(), Mask(u("99/99/9999")));
    d.column(" Pendiente ", "VencPend", num(2), Mask(u("-999999999.99")));
    registerList(d);
}

// ---------------------------------------------------------------- the report

struct ReportFilters {
    Text tip{7};
    int64_t mon = 0;
    Date from;
};

// The status as the grid shows it, from the row's total, pending and status.
Value shownStatus(const report::Row& row) {
    const int64_t status = row[7].toInt();
    return Value(status == 0 && row[6].num() < row[5].num() ? 1 : status);
}

Report documentsReport(const ReportFilters& f) {
    Report r(QStringLiteral("Comprobantes de Ventas"));
    r.param(QStringLiteral("Tipo >="), f.tip.trimmed().isEmpty() ? u("(todos)") : f.tip.trimmed())
        .param(QStringLiteral("Moneda ="), QString::number(f.mon))
        .param(QStringLiteral("Fecha >="), f.from.isEmpty() ? u("(todas)") : formatDate(f.from))
        .query(QStringLiteral("wvrcmprb.rows"),
               u("SELECT T1.[DocuTip], T1.[DocuNro], T1.[DocuFchEmi], T1.[Nro_deudor], "
                 "T2.[Nom_deudor], T1.[DocuTotal], T1.[DocuPend], T1.[DocuStatus] "
                 "FROM [DOCUME] T1 WITH (NOLOCK) "
                 "LEFT JOIN [DEUDOR] T2 WITH (NOLOCK) ON T2.[Nro_deudor] = T1.[Nro_deudor] "
                 "WHERE (T1.[DocuTip] >= ?) AND (T1.[DocuFchEmi] >= ?) AND "
                 "(T1.[DocuMoneda] = ?) ORDER BY T1.[DocuTip], T1.[DocuFchEmi], T1.[DocuNro] "),
               {Value(f.tip), Value(f.from), Value(Num(f.mon))})
        .column(QStringLiteral("Tipo"), 7, QString(), "DocuTip")
        .column(u("Número"), 7, QStringLiteral("9999999"), "DocuNro")
        .column(QStringLiteral("Fecha"), 10, QStringLiteral("99/99/9999"), "DocuFchEmi")
        .column(QStringLiteral("Cliente"), 7, QStringLiteral("999,999"), "Nro_deudor")
        .column(QStringLiteral("Nombre"), 30, QString(), "Nom_deudor")
        .column(QStringLiteral("Importe"), 13, QStringLiteral("-999999999.99"), "DocuTotal")
        .sum()
        .column(QStringLiteral("Pendiente"), 13, QStringLiteral("-999999999.99"), "DocuPend")
        .sum()
        .column(QStringLiteral("Stat"), 4, QStringLiteral("-9"), shownStatus)
        .group({0})
        .grandTotal(QStringLiteral("Total General"));
    return r;
}

// wvrcmprb: type, currency, date. Asks where the report goes; keeps the
// export file's name and format for its next export.
void wvrcmprb(Args& a) {
    static OutputChoice kept;
    ReportFilters f;
    if (a.size() > 0) f.tip = Text(7, a[0].str());
    if (a.size() > 1) f.mon = a[1].toInt();
    if (a.size() > 2 && a[2].isDate()) f.from = a[2].date();
    issueReport(QStringLiteral("Comprobantes de Ventas"), true, kept,
                [f] { return documentsReport(f); });
}

}  // namespace

void registerViewer() {
    registerDocumentViewer();
    registerLines();
    registerDeliveryNotes();
    registerApplications();
    registerPaymentDueDates();
    Registry::instance().add(QStringLiteral("wvrcmprb"), &wvrcmprb, QStringLiteral("WVRCmprb"));
}

}  // namespace vuk::sales
