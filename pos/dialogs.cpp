// The point-of-sale report dialogs: wreppos, the eight reports of the point
// of sale, and wcantick, the count of its tickets.

#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "pos/parts.h"
#include "values/utf8.h"

namespace vuk::pos {

using namespace ui;

namespace {

std::pair<Date, Date> currentMonth(const QDate& today) {
    const QDate first(today.year(), today.month(), 1);
    return {Date(first), Date(first.addMonths(1).addDays(-1))};
}

// ---------------------------------------------------------------- wreppos

const QStringList kRange{"DFch", "HFch", "dsucu", "hsucu"};

// "F", "C", "E" and "G": their values, then the file, format and
// destination tail, "EXP" going through the export file dialog.
ParamRun formOneRun(DialogScreen& s, const QString&) {
    const QString op = s.code("opcion");
    if (op == QLatin1String("F"))
        return {QStringLiteral("pkprefac"), kRange + QStringList{"disc", "levan"}};
    if (op == QLatin1String("C")) return {QStringLiteral("pkpelvaro"), kRange};
    if (op == QLatin1String("E")) return {QStringLiteral("pktickets"), kRange};
    if (op == QLatin1String("G"))
        return {QStringLiteral("pkftickets"), kRange + QStringList{"DFam", "HFam"}};
    return {};
}

// "P", "D", "X" and "I": the format argument carries the destination code,
// or the format the export file dialog gave; "I" gets neither.
void formatRun(DialogScreen& s) {
    const QString op = s.code("opcion");
    if (s.code("out") == QLatin1String("EXP"))
        s.call(QStringLiteral("wexpxls"), {s["arc"], s["fmt"]});
    else
        s["fmt"].receive(s["out"]);
    if (s.code("fmt").isEmpty()) return;
    std::vector<Arg> args;
    for (const QString& v : kRange) args.emplace_back(s[v]);
    if (op == QLatin1String("I")) {
        s.call(QStringLiteral("paudpos"), std::move(args));
        return;
    }
    const QString program = op == QLatin1String("P")               ? QStringLiteral("pkpap")
                            : op == QLatin1String("X")             ? QStringLiteral("pkresex2")
                            : s.code("disc") == QLatin1String("S") ? QStringLiteral("pkresext")
                                                                   : QStringLiteral("pkresdix");
    args.emplace_back(s["arc"]);
    args.emplace_back(s["fmt"]);
    s.call(program, std::move(args));
}

void registerReportsDialog() {
    ParamDef d("wreppos", "WRepPos", "Reportes del Puesto de Venta", 263553);
    d.field("opcion", txt(1), Mask(), "Reporte seleccionado")
        .help("Opcion")
        .choices({{"P", "Papeles de pago"},
                  {"D", u("Resumen del día")},
                  {"X", "Resumen extendido"},
                  {"I", "Auditoria POS-VUK"},
                  {"F", u("Prefacturación")},
                  {"C", "Pelvaro"},
                  {"E", u("Estadística de Tickets")},
                  {"G", u("Estadística Tickets x Rango de Familias")}})
        .start(Value(Text(1, u"P")));
    d.period("DFch", "HFch", u("Período"), noPeriod);
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    d.field("dsucu", num(), Mask("999"), "Rango de sucursales").help("Dsucu").picker("wselsucu");
    d.field("hsucu", num(), Mask("999"), "-").help("Hsucu").picker("wselsucu");
    d.field("DFam", num(), Mask("999"), "Familias").help("Dfam").picker("wselfami");
    d.field("HFam", num(), Mask("999"), "-").help("Hfam").picker("wselfami");
    d.field("HintFam", txt(1), Mask(), u("( sólo aplicable a  'por rango de familias')"))
        .labelOnly();
    d.field("disc", txt(1), Mask(), "Discriminar por ventas")
        .help("Disc")
        .checkBox()
        .start(Value(Text(1, u"N")));
    d.field("HintDisc", txt(1), Mask(),
            u("( sólo aplicable a 'Resumen del día' o 'Prefacturación Levantada')"))
        .labelOnly();
    d.field("levan", txt(1), Mask(), u("Prefacturación"))
        .help("Levan")
        .choices({{"S", "Levantadas"}, {"N", "Sin Levantar"}, {"A", "Ambas"}})
        .start(Value(Text(1, u"S")));
    d.field("HintLevan", txt(1), Mask(), u("( sólo aplicable a  'Prefacturación')")).labelOnly();
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.checkPeriod("DFch", "HFch", u("Revise el período ingresado"));
    d.checkRange("dsucu", "hsucu", "Revise rango de sucursales");
    d.check(
        [](DialogScreen& s) {
            return s.code("opcion") == QLatin1String("G") && s["HFam"].num() < s["DFam"].num();
        },
        "Verificar rango de familias");
    d.reportBy(formOneRun);
    d.onStart([](DialogScreen& s) {
        s["dsucu"] = Value(1);
        s["hsucu"] = Value(99);
        s["DFam"] = Value(1);
        s["HFam"] = Value(999);
        s["out"] = Value(Text(3));
    });
    d.on("ARCHIVO", [](DialogScreen& s) {
        s["out"] = Value(Text(3, u"EXP"));
        s.runEvent(QStringLiteral("POSTENTER"));
    });
    d.onQuiet("POSTENTER", [](DialogScreen& s) {
        const auto& def = static_cast<const ParamDef&>(s.def());
        if (!paramChecksPass(s, def)) return;
        const QString op = s.code("opcion");
        if (op == QLatin1String("P") || op == QLatin1String("D") || op == QLatin1String("X") ||
            op == QLatin1String("I")) {
            formatRun(s);
            s.notify(Repaint);
            return;
        }
        paramDispatch(s, def);
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wcantick

void registerTicketCount() {
    ParamDef d("wcantick", "WCanTick", "Cantidad deTickets del POS", 264102);
    d.period("DFch", "HFch", u("Período"), currentMonth);
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    d.findField("DFch")->helpContext = 264102;
    d.findField("HFch")->helpContext = 264102;
    d.field("DSuc", num(), Mask("999"), "Sucursales")
        .help("Dsuc")
        .helpContext(264102)
        .picker("wselsucu");
    d.field("HSuc", num(), Mask("999"), "-").help("Hsuc").helpContext(264102).picker("wselsucu");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.checkRange("DSuc", "HSuc", "Verificar Rango de Sucursales");
    d.report("pcantick", {"DFch", "HFch", "DSuc", "HSuc"});
    d.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "GRAPHIC"});
    d.without({"Graphic"});
    d.onStart([](DialogScreen& s) {
        s["DSuc"] = Value(1);
        s["HSuc"] = Value(99);
    });
    registerParamDialog(d);
}

}  // namespace

void registerDialogs() {
    registerReportsDialog();
    registerTicketCount();
}

}  // namespace vuk::pos
