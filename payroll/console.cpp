// The payroll-run console wtraliq: the runs of LITIFE by type and date from
// a lower bound, passed by their lock state, and every action on the current
// run. It writes nothing itself: every change is a called program's.

#include "framework/frames/console.h"

#include "payroll/console.h"
#include "payroll/parts.h"

namespace vuk::payroll {

using namespace ui;

namespace {

bool noRun(ListScreen& s) {
    return runType(s["Liq_tipo"]).trimmed().isEmpty();
}

// The run's record screen with the current run's key, which comes back into
// the row.
void callOnRun(ListScreen& s, const char* program, bool withUser = true) {
    if (withUser)
        s.call(QString::fromLatin1(program), {s["Liq_tipo"], s["Fech_liq"], s["Ucod"]});
    else
        s.call(QString::fromLatin1(program), {s["Liq_tipo"], s["Fech_liq"]});
}

void enter(ListScreen& s) {
    const QString code = s["Op"].str().toUpper();
    if (code == QLatin1String("1") || code == QLatin1String("2") || code == QLatin1String("X")) {
        if (noRun(s))
            s.error(u(kNoRun));
        else if (code == QLatin1String("1"))
            callOnRun(s, "tlitife");
        else if (code == QLatin1String("2"))
            callOnRun(s, "wverliqf");
        else
            callOnRun(s, "pdesastliq", false);
    } else if (!code.trimmed().isEmpty()) {
        s.error(u(kCheckOption));
    }
    // The grid then begins at the run acted on.
    s["Tipo"] = Value(Text(3, runType(s["Liq_tipo"])));
    s["Fecha"] = Value(s["Fech_liq"].date());
    s.setReload(1);
}

void declareGrid(ConsoleDef& d) {
    d.filter("Tipo", txt(3), caps(3), "Tipo ::").upper().picker("wtiliq");
    d.filter("Fecha", date(), Mask("99/99/9999"), "Fecha >=");
    d.filter("Estado", txt(1), Mask(), "Estado =")
        .choices({{"N", "Sin Bloquear"}, {"S", "Bloqueadas"}, {"T", "Todas"}})
        .start(Value(Text(1, u"N")));
    d.statement("W14101",
                "SELECT [LiqDetalle], [LiTiFeBloq], [FechaPago], [Fech_liq], [Liq_tipo] FROM "
                "[LITIFE] WITH (NOLOCK) WHERE ([Liq_tipo] like ?) AND ([Fech_liq] >= ?) ORDER BY "
                "[Liq_tipo], [Fech_liq] ",
                {Param::prefix("Tipo", 3), Param::field("Fecha")});
    d.optionColumn(" Op. ");
    d.column(" Tipo ", "Liq_tipo", txt(3), caps(3));
    d.column(" Fecha ", "Fech_liq", date(), Mask("99/99/9999"));
    d.column(" Pago  ", "FechaPago", date(), Mask("99/99/9999"));
    d.column(" Detalle ", "LiqDetalle", txt(40), chars(40));
    d.column(" Bloqueo ", "LiTiFeBloq", date(), Mask("99/99/9999"));
    // The lock state is judged on each fetched row: one passed over is not
    // counted towards the row limit.
    d.filterRows([](ListScreen& s) {
        const QString state = s["Estado"].str();
        if (state == QLatin1String("T")) return true;
        const bool locked = !s["LiTiFeBloq"].date().isEmpty();
        return state == QLatin1String("S") ? locked : !locked;
    });
}

void declareEvents(ConsoleDef& d) {
    d.on("ENTER", enter);
    d.on(u("INGRESO DE LIQUIDACIóN"), [](ListScreen& s) {
        s["Tipo"] = Value(Text(3));
        s["Fecha"] = Value(Date());
        s.call(QStringLiteral("tlitife"), {s["Tipo"], s["Fecha"], s["Ucod"]});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (noRun(s)) {
            s.error(u(kNoRun));
            return;
        }
        callOnRun(s, "tlitife");
        s.setReload(1);
    });
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (noRun(s))
            s.error(u(kNoRun));
        else
            callOnRun(s, "wverliqf");
    });
    d.on("OPERACIONES", runOperations);
    d.on(u("REPORTES LIQUIDACIóN"), runReports);
    d.on("START", [](ListScreen& s) {
        // What the operations and reports keep for the console's life.
        s.declare("LockSlot", date());
        s.declare("ArcXls", txt(40));
        s.declare("FmtXls", txt(3));
    });
}

void declareButtons(ConsoleDef& d) {
    d.addButton("Agregar", "Agregar", u("Ingreso de Liquidación -> F6"),
                u("INGRESO DE LIQUIDACIóN"));
    d.addButton("Editar", "modifica", u("1=Editar Generación de Liquidación"), "EDITAR");
    d.addButton("Visualizar", "Ver", u("2=Visualizar Funcionarios en Liquidación"), "VISUALIZAR");
    d.addButton("Operaciones", "Opera", u("Operaciones -> F3"), "OPERACIONES");
    d.addButton("Elegir", "Selecci1", u("Seleccionar Tipo de Liquidación -> F4"), "ELEGIR");
    d.addButton("Reportes", "reportes", u("Emite Reportes de Liquidación -> F12"),
                u("REPORTES LIQUIDACIóN"));
    d.arrange({"Agregar", "Editar", "Visualizar", "Operaciones", "Elegir", "Salir", "Renovar",
               "Reportes", "Confirmar", "Ayuda"});
    d.key(Key::F3, "OPERACIONES")
        .key(Key::F4, "ELEGIR")
        .key(Key::F6, u("INGRESO DE LIQUIDACIóN"))
        .key(Key::F7, KeyAction::previous())
        .key(Key::F8, KeyAction::next())
        .key(Key::F12, u("REPORTES LIQUIDACIóN"));
    d.menuOrder = {"PANEL ID ON/OFF", u("REPORTES LIQUIDACIóN"),   "OPERACIONES",
                   "ELEGIR",          u("INGRESO DE LIQUIDACIóN"), "EDITAR",
                   "VISUALIZAR"};
}

}  // namespace

void registerConsole() {
    ConsoleDef d("wtraliq", "WTraLiq", "Consola de Liquidaciones", 262935);
    d.companyCaps = true;
    d.userCaps = true;
    d.appDir = false;
    declareGrid(d);
    declareEvents(d);
    declareButtons(d);
    ui::registerConsole(d);
}

}  // namespace vuk::payroll
