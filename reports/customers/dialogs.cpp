// The five customer report dialogs, one declaration each: their fields,
// defaults, checks in order and the run each destination starts.

#include <QDate>

#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "reports/customers/parts.h"

namespace vuk::reports::customers {

using namespace ui;

namespace {

Value flag(const char* v) {
    return Value(Text(1, u(v)));
}

void commonTooltips(ParamDef& d, const char* screen) {
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Pantalla", screen);
    d.tooltip("Impresora", "Emitir por Impresora");
    d.tooltip("Archivo", "Exportar a Archivo");
    d.tooltip("Excel", "Enviar a Excel");
}

// ---------------------------------------------------------------- winffide

// Every destination, "XLS" and "MSE" of the menu included, goes straight to
// the chosen report with the destination alone: the report asks for the
// file itself.
void customerFileDialog() {
    ParamDef d("winffide", "WInffide", u("Emisión Ficha de Clientes"), 262669);
    d.field("Desdec", num(), Mask("999,999"), "Cliente").help("Desdecli").picker("wseldeud");
    d.field("Hastac", num(), Mask("999,999"), "-").help("Hastacli").picker("wseldeud");
    d.field("envio", txt(1), Mask(), "Etiqueta para envio").help("Envio").checkBox();
    commonTooltips(d, "Emitir por Pantalla");
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Elegir", "Seleccionar Cliente");
    d.hide({"Archivo", "Excel"});
    d.checkRange("Desdec", "Hastac", "Verificar Rango de Clientes");
    d.reportBy([](DialogScreen& s, const QString&) {
        return ParamRun{s.code("envio") == QLatin1String("S") ? u("rclienv") : u("rficli"),
                        {"Desdec", "Hastac"},
                        TailForm::Dest};
    });
    d.onStart([](DialogScreen& s) {
        s["Desdec"] = 1;
        s["Hastac"] = 999999;
        s["envio"] = flag("N");
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wcorcl2

const QStringList kBrokerValues{"Corr", "DesdeC", "HastaC", "Depa", "Loca", "Zona", "Op"};

void brokerDialog() {
    ParamDef d("wcorcl2", "Wcorcl2", u("Agenda Alfabética de Cli/Corr"), 262283);
    d.arguments({"vcodco"});
    d.declareVar("vcodco", num());
    // The notes beside three fields place every field on its line.
    d.field("Corr", num(), Mask("999"), "Corredor").help("Corr").picker("wselcorr").line(0);
    d.field("DesdeC", num(), Mask("999,999"), "Desde Cliente")
        .help("Desdecli")
        .picker("wseldeud")
        .line(1);
    d.field("HastaC", num(), Mask("999,999"), "Hasta").help("Hastacli").picker("wseldeud").line(1);
    d.field("Depa", num(), Mask("999"), "Departamento").help("Depa").picker("wseldpto").line(2);
    d.field("DepaNota", txt(1), Mask(), "(0=Todos)").labelOnly().line(2);
    d.field("Loca", num(), Mask("999"), "Localidad").help("Loca").picker("wselloc").line(3);
    d.field("LocaNota", txt(1), Mask(), "(0=Todas)").labelOnly().line(3);
    d.field("Zona", txt(4), caps(4), "Zona").help("Zona").upper().picker("wselzona").line(4);
    d.field("ZonaNota", txt(1), Mask(), "(' '=Todas)").labelOnly().line(4);
    d.field("Op", txt(1), Mask(), " Incluye Fecha Ultima Compra").help("Op").checkBox().line(5);
    d.confirmsFrom("Op");
    commonTooltips(d, "Desplegar por Pantalla");
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Elegir", "Seleccionar Cliente, Zona, Deparcamento, Localidad o Corredor");
    d.disable({"Archivo", "Excel"});
    d.check([](DialogScreen& s) { return s["Corr"].num().sign() <= 0; }, "Verificar Corredor");
    d.checkRange("DesdeC", "HastaC", "Verificar Rango de Clientes");
    d.reportBy([](DialogScreen& s, const QString& out) {
        if (out != QLatin1String("XLS"))
            return ParamRun{u("rcorcli"), kBrokerValues, TailForm::Dest};
        // The file: the eight values ending in "XLS", then the name and
        // the format the export file dialog gave; a blank name ends here.
        s.call(u("wexpxls"), {s["arc"], s["fmt"]});
        if (!s.str(u("arc")).trimmed().isEmpty()) {
            std::vector<Arg> args;
            for (const QString& v : kBrokerValues) args.emplace_back(s[v]);
            for (const char* v : {"out", "arc", "fmt"}) args.emplace_back(s[u(v)]);
            s.call(u("rcorcli"), std::move(args));
        }
        return ParamRun{};
    });
    d.onStart([](DialogScreen& s) {
        s["Corr"] = s["vcodco"].num().isZero() ? Value(0) : s["vcodco"];
        s["DesdeC"] = 1;
        s["HastaC"] = 999999;
        s["Op"] = flag("N");
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wrecocli

void commentsDialog() {
    ParamDef d("wrecocli", "WReCoCli", "Emite Comentarios de Clientes", 263638);
    d.period("DFch", "HFch");
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    d.field("DCli", num(), Mask("999,999"), "Clientes").help("Dcli").picker("wseldeud");
    d.field("HCli", num(), Mask("999,999"), "-").help("Hcli").picker("wseldeud");
    commonTooltips(d, "Emitir por Pantalla");
    d.tooltip("Elegir", "Seleccionar");
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.checkRange("DCli", "HCli", "Verificar Rango de Clientes");
    d.report("precocli", {"DFch", "HFch", "DCli", "HCli"});
    d.onStart([](DialogScreen& s) {
        s["DCli"] = 1;
        s["HCli"] = 999999;
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wrcltcuan

// The whole next month, as day and month numbers.
void nextMonth(DialogScreen& s) {
    const QDate today = services().today();
    const QDate first = QDate(today.year(), today.month(), today.daysInMonth()).addDays(1);
    s["ddia"] = 1;
    s["dmes"] = first.month();
    s["hdia"] = first.daysInMonth();
    s["hmes"] = first.month();
}

void birthdaysDialog() {
    ParamDef d("wrcltcuan", "WRCltCuAn", "Clientes Nacidos en", 264333);
    d.field("DeCli", num(), Mask("999999"), "Clientes").help("Decli").picker("wseldeud").line(0);
    d.field("HaCli", num(), Mask("999999"), "-").help("Hacli").picker("wseldeud").line(0);
    d.field("ddia", num(), Mask("99"), "Dia y Mes").help("Ddia").line(1);
    d.field("dmes", num(), Mask("99"), "").help("Dmes").line(1);
    d.field("hdia", num(), Mask("99"), "-").help("Hdia").line(1);
    d.field("hmes", num(), Mask("99"), "").help("Hmes").line(1);
    // "Graphic" is a menu entry without a button; its "GRP" takes the file
    // road, as every code the dispatch does not name.
    d.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "GRAPHIC"});
    d.without({"Graphic"});
    commonTooltips(d, "Emitir por Pantalla");
    d.tooltip("Elegir", "Seleccionar");
    d.checkRange("DeCli", "HaCli", "Verificar rango de Clientes");
    d.report("prcltcua", {"DeCli", "HaCli", "ddia", "dmes", "hdia", "hmes"});
    d.onStart([](DialogScreen& s) {
        s["DeCli"] = 1;
        s["HaCli"] = 999999;
        nextMonth(s);
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wrepaltas

const QStringList kKinds{"incclie", "incprod", "incprov"};

// The 31 days that end today.
std::pair<Date, Date> lastDays(const QDate& today) {
    return {Date(today.addDays(-30)), Date(today)};
}

void createdDialog() {
    ParamDef d("wrepaltas", "WRepAltas", u("Emite Altas por Período"), 264098);
    d.period("DFch", "HFch", u("Período"), lastDays);
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    d.field("IncNota", txt(1), Mask(), "Incluye:").labelOnly();
    d.field("incclie", txt(1), Mask(), "  Clientes").help("Incclie").checkBox();
    d.field("incprod", txt(1), Mask(), "  Productos").help("Incprod").checkBox();
    d.field("incprov", txt(1), Mask(), "  Proveedores").help("Incprov").checkBox();
    d.confirmsFrom("incprov");
    commonTooltips(d, "Desplegar por Pantalla");
    d.tooltip("Elegir", "Seleccionar");
    d.disable({"Elegir"});
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.check(
        [](DialogScreen& s) {
            for (const QString& k : kKinds)
                if (s.str(k).trimmed() == QLatin1String("S")) return false;
            return true;
        },
        "Debe incluir cliente, producto o proveedor");
    d.report("prepaltas", {"DFch", "HFch", "incclie", "incprod", "incprov"});
    d.onStart([](DialogScreen& s) {
        for (const QString& k : kKinds) s[k] = flag("S");
    });
    registerParamDialog(d);
}

}  // namespace

void registerDialogs() {
    customerFileDialog();
    brokerDialog();
    commentsDialog();
    birthdaysDialog();
    createdDialog();
}

}  // namespace vuk::reports::customers
