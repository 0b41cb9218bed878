// The accounting and tax report dialogs.

#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "reports/accounting/parts.h"
#include "values/utf8.h"

namespace vuk::accounting {

using namespace ui;

namespace {

Value text(int width, const char* s) {
    return Value(Text(width, u(s)));
}

// Asks for the repaint before showing the error. It returns nothing, so a handler can write return
// refuse(...) to stop there.
void refuse(DialogScreen& s, const QString& message) {
    s.notify(Repaint);
    s.error(message);
}

// An output event: `out` set, then 'POSTENTER'.
DialogFn post(const char* out) {
    // The lambda keeps the pointer and not the text, so callers must pass something that outlives
    // the dialog, such as the string literals used below.
    return [out](DialogScreen& s) {
        s["out"] = text(3, out);
        s.runEvent(QStringLiteral("POSTENTER"));
    };
}

// The order of the names is the order of the called program's arguments. Constants are appended by
// the callers with Arg::byValue.
std::vector<Arg> vars(DialogScreen& s, std::initializer_list<const char*> names) {
    std::vector<Arg> a;
    for (const char* n : names) a.emplace_back(s[QString::fromLatin1(n)]);
    return a;
}

// ---------------------------------------------------------------- wresumes

void vatSalesPost(DialogScreen& s) {
    // Equal dates or equal branches pass: a single day or a single branch is a valid range.
    if (s["HastaF"].date() < s["DesdeF"].date()) return refuse(s, u("Verificar Período"));
    if (s["DSuc"].num() > s["HSuc"].num()) return refuse(s, u("Verificar Rango de Sucursales"));
    const QString out = s.str(QStringLiteral("out")).trimmed();
    // Three ways out. A file goes to rresum5 whatever the detail box says; otherwise the box
    // chooses between rresum5 with detail and rresume3 without it.
    if (out == QLatin1String("RTF")) {
        s.call(QStringLiteral("wexpxls"), {s["File"], Arg::byValue(text(3, "RTF"))});
        // wexpxls was given File to fill, so a name still blank after the call means none was
        // chosen, and no report is run.
        if (s.str(QStringLiteral("File")).trimmed().isEmpty())
            return refuse(s, u("Debe Seleccionar un Archivo"));
        std::vector<Arg> a = vars(s, {"DesdeF", "HastaF", "DSuc", "HSuc", "Doc", "File"});
        a.emplace_back(Arg::byValue(text(3, "FIL")));
        s.call(QStringLiteral("rresum5"), std::move(a));
    } else if (s.str(QStringLiteral("Op")).trimmed() == QLatin1String("S")) {
        // rresum5 expects the file name before the destination, so a blank name of the same width
        // as File holds that place for screen and printer.
        std::vector<Arg> a = vars(s, {"DesdeF", "HastaF", "DSuc", "HSuc", "Doc"});
        a.emplace_back(Arg::byValue(text(40, "")));
        a.emplace_back(s["out"]);
        s.call(QStringLiteral("rresum5"), std::move(a));
    } else {
        // rresume3 takes no document filter, so the Doc choice has no effect without the detail.
        s.call(QStringLiteral("rresume3"), vars(s, {"DesdeF", "HastaF", "DSuc", "HSuc", "out"}));
    }
    s.notify(Repaint);
}

void wresumes() {
    ParamDef d("wresumes", "WResumes", u("Panel Reportes IVA Ventas"), 262401);
    d.period("DesdeF", "HastaF");
    d.field("DSuc", num(), Mask("999"), "Sucursales").help("Dsuc").picker("wselsucu");
    d.field("HSuc", num(), Mask("999"), "-").help("Hsuc").picker("wselsucu");
    d.field("Doc", txt(1), Mask(), "Documentos")
        .help("Doc")
        .choices({{"T", "Todos"}, {"P", "Propios"}, {"D", "De Terceros"}});
    d.field("Op", txt(1), Mask(), "Incluye detalle").help("Op").checkBox();
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    // A variable without a field on the panel: vatSalesPost passes it to wexpxls and then on to
    // the report.
    d.declareVar("File", txt(40));
    d.tooltip("Elegir", "Seleccionar Sucursal");
    d.hide({"Excel"});
    // Enter does the same as the screen button; the value set in out is what vatSalesPost later
    // branches on.
    d.on("ENTER", post("SCR"));
    d.on("PANTALLA", post("SCR"));
    d.on("IMPRESORA", post("PRN"));
    d.on("ARCHIVO", post("RTF"));
    d.on("EXCEL", [](DialogScreen&) {});
    d.onQuiet("POSTENTER", vatSalesPost);
    d.menuOrder = {"PANEL ID ON/OFF", "PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "ELEGIR"};
    // Starts with branches 0 to 99, all documents, no detail and output to the screen.
    d.onStart([](DialogScreen& s) {
        s["DSuc"] = 0;
        s["HSuc"] = 99;
        s["Doc"] = text(1, "T");
        s["Op"] = text(1, "N");
        s["out"] = text(3, "SCR");
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wrepdiar

const char* const kDailyTitle = "Reporte Diario DGI";

void dailyReportPost(DialogScreen& s) {
    if (s["HFch"].date().isEmpty()) return refuse(s, u("Debe indicarse Fecha del Reporte"));
    // Sobref and Error are passed as variables because prepdiar answers in them: the name of the
    // file made and the result code. The plain 0 fills the third place, which prepdiar does not
    // read.
    s.call(QStringLiteral("prepdiar"),
           {s["HFch"], s["Sobref"], Arg::byValue(Value(0)), s["Error"]});
    const QString file = s.str(QStringLiteral("Sobref")).trimmed();
    // The case numbers are those of the Code enumeration in daily.cpp, written out here, so the
    // two must be kept in step.
    switch (s["Error"].toInt()) {
        case 0:
            // prepdiar gives the file name only for a report it has just made, and the message
            // appears only with a name to show.
            if (!file.isEmpty())
                services().messageBox(u("Se ha creado el Archivo ") + file, u(kDailyTitle),
                                      kMsgInfo);
            break;
        case 1:
            refuse(s, u("El Reporte ya ha sido generado para esta fecha"));
            break;
        case 2:
            refuse(s, u("El Reporte figura como Aceptado para esta fecha"));
            break;
        case 4:
            services().messageBox(u("No se ha podido crear el Reporte Diario"), u(kDailyTitle), 48);
            break;
        case 7:
            refuse(s, u("No se encontró Directorio EFACTUR, Imposible Generar Reporte Diario"));
            break;
        case 8:
            refuse(s, u("No se encontró Certificado Digital"));
            break;
        default:
            break;
    }
    s.notify(Repaint);
}

void wrepdiar() {
    ParamDef d("wrepdiar", "WRepDiar", u(kDailyTitle), 262400);
    d.field("Titulo", txt(1), Mask(), u("Reporte Diario para DGI")).labelOnly();
    d.field("HFch", date(), Mask("99/99/9999"), u("del Día"))
        .help("Hfch")
        .tooltip(u("Fecha del Reporte"));
    // As wide as the 100 characters prepdiar returns, so a file name is not cut.
    d.declareVar("Sobref", txt(100));
    d.declareVar("Error", num());
    d.hide({"Elegir", "Pantalla", "Impresora", "Excel"});
    // There is one outcome here and no destination to choose, so Enter and the file button both go
    // straight to POSTENTER without setting out.
    const auto run = [](DialogScreen& s) { s.runEvent(QStringLiteral("POSTENTER")); };
    d.on("ENTER", run);
    d.on("ARCHIVO", run);
    // The events of the hidden buttons get empty handlers, so one that still arrives through the
    // menu order below does nothing.
    for (const char* e : {"PANTALLA", "IMPRESORA", "EXCEL", "ELEGIR"})
        d.on(QString::fromLatin1(e), [](DialogScreen&) {});
    d.onQuiet("POSTENTER", dailyReportPost);
    d.menuOrder = {"PANEL ID ON/OFF", "PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "ELEGIR"};
    d.onStart([](DialogScreen& s) { s["HFch"] = Value(Date(services().today())); });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wresume2

void wresume2() {
    ParamDef d("wresume2", "Wresume2", u("Resumen Discriminado por %"), 262402);
    d.period("DFch", "HFch");
    d.field("DSuc", num(), Mask("999"), "Sucursales").picker("wselsucu");
    d.field("HSuc", num(), Mask("999"), "-").picker("wselsucu");
    d.field("IVABas", num(2), Mask("99.99"), "Porcentaje de IVA BASICO");
    d.field("IVAMin", num(2), Mask("99.99"), "Porcentaje de IVA MINIMO");
    d.tooltip("Elegir", "Elegir Sucursal");
    d.tooltip("Pantalla", "Desplegar por Pantalla");
    d.hide({"Archivo", "Excel"});
    // An empty final date has its own message, distinct from that of a period in the wrong order.
    d.checkEmptyDate("HFch", "Debe Especificarse la Fecha Final");
    d.checkPeriod("DFch", "HFch", "La Fecha Final debe ser Igual o Posterior");
    d.checkRange("DSuc", "HSuc", "Verificar Rango de Sucursales");
    // The names are listed in the order rresume2 takes its arguments, which here is also the order
    // of the fields.
    d.report("rresume2", {"DFch", "HFch", "DSuc", "HSuc", "IVABas", "IVAMin"});
    d.onStart([](DialogScreen& s) {
        // Only the branch range is preset here; the two percentages are left for the user to
        // enter.
        s["DSuc"] = 0;
        s["HSuc"] = 99;
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wcvastocer

void wcvastocer() {
    ParamDef d("wcvastocer", "WCVAstoCer", u("Compras o Ventas  Asiento cero"), 262408);
    // The function ignores the day it is given and returns two empty dates, so this period opens
    // blank.
    d.period("DFch", "HFch", u("Período"), [](const QDate&) {
        return std::pair<Date, Date>{Date(), Date()};
    });
    d.field("eor", txt(1), Mask(), "").choices({{"C", "Compras"}, {"V", "Ventas"}});
    d.tooltip("Elegir", "Seleccionar");
    d.tooltip("Pantalla", "Desplegar por Pantalla");
    d.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "GRAPHIC"});
    d.without({"Graphic"});
    d.disable({"Elegir"});
    d.checkPeriod("DFch", "HFch", "Verificar Período");
    // The purchases or sales choice goes first, ahead of the dates, although its field comes after
    // them on the panel.
    d.report("pcvastocero", {"eor", "DFch", "HFch"});
    d.onStart([](DialogScreen& s) { s["eor"] = text(1, "C"); });
    registerParamDialog(d);
}

}  // namespace

void registerDialogs() {
    wrepdiar();
    wresumes();
    wresume2();
    wcvastocer();
}

}  // namespace vuk::accounting
