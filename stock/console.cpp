// The transfer console wtconsol: one day's transfers (the types beginning
// "T"), from a type and a number on, and every action on a transfer: the
// option walk of the option column and the events of the buttons, keys and
// menu. The console judges the values of its last load; the programs it
// calls write, each testing its rule again on the stored transfer.

#include "framework/frames/console.h"

#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "stock/parts.h"
#include "values/utf8.h"

namespace vuk::stock {

using namespace vuk::ui;

namespace {

const char* kGridSql =
    "SELECT T1.[RasiMoneda], T1.[CarpTipo], T1.[RasiNAsie], T1.[RasiAfcNro], T1.[RasiAfcTip], "
    "T1.[RasiStatus], T1.[RasiDepoDe], T1.[RasiDepoOr], T1.[RasiHora], T1.[RasiFch], "
    "T2.[Simbolo_mo], T1.[RasiNro], T1.[RasiTip] FROM [TRASIE] T1 WITH (NOLOCK) "
    "LEFT JOIN [MONEDA] T2 WITH (NOLOCK) ON T2.[Cod_moneda] = T1.[RasiMoneda] "
    "WHERE (T1.[RasiFch] = ?) AND (T1.[RasiTip] >= ?) AND (T1.[RasiNro] >= ?) "
    "ORDER BY T1.[RasiFch], T1.[RasiTip], T1.[RasiNro] ";

const char* kConfirmedDelete = "No se Puede Eliminar un Trasiego confirmado";
const char* kOtherBranch = "No se Puede Eliminar un Trasiego de Movimiento de otra Sucursal";
const char* kQuestion = "Realmente Desea Eliminar este Trasiego?";
const char* kTitle = "VUK Stock";
constexpr int kQuestionStyle = 276;  // Yes and No, stop sign, No the default

QString typeOf(ListScreen& s) {
    return s[QStringLiteral("RasiTip")].text().padded().trimmed();
}

// Type and number of the row, by reference: what comes back goes into it.
void callTN(ListScreen& s, const char* program) {
    s.call(u(program), {s["RasiTip"], s["RasiNro"]});
}

void edit(ListScreen& s, const Value& mode) {
    s.call(QStringLiteral("ptafecta"),
           {s["RasiTip"], s["RasiNro"], mode, s["Ucod"], s["Usuanom"], " "});
}

void printCopy(ListScreen& s) {
    s.call(QStringLiteral("psprint"), {s["RasiTip"], s["RasiNro"], 5, s["RasiStatus"]});
}

}  // namespace

// "Elimina: ", the type in 7, the number right-aligned in 6 (a seven-digit
// number whole, one character longer) and " no Confirmado".
QString deleteAuditText(const QString& tip, int64_t nro) {
    return QStringLiteral("Elimina: ") + tip.left(7).leftJustified(7, QLatin1Char(' ')) +
           QString::number(nro).rightJustified(6, QLatin1Char(' ')) +
           QStringLiteral(" no Confirmado");
}

bool deleteUnconfirmed(ListScreen& s) {
    if (typeOf(s) == QLatin1String("TMOV") && s.integer("SucuOr") != s.integer("Scod")) {
        s.error(u(kOtherBranch));
        return false;
    }
    if (services().messageBox(u(kQuestion), u(kTitle), kQuestionStyle) != kAnswerYes) return false;
    Value tip = Value(Text(7, typeOf(s)));
    Value nro = s["RasiNro"];
    s.call(QStringLiteral("pdelrasi"), {tip, nro});
    if (tip.str().trimmed().isEmpty()) return false;
    s.call(QStringLiteral("paudit"),
           {s["Ucod"], Value(Text(80, deleteAuditText(tip.str(), nro.toInt())))});
    return true;
}

namespace {

// Option "6" and 'ELIMINAR': a confirmed transfer is never deleted.
void deleteTransfer(ListScreen& s) {
    if (s.integer("RasiStatus") != -1) {
        s.error(u(kConfirmedDelete));
        return;
    }
    deleteUnconfirmed(s);
}

void post(ListScreen& s) {
    // An unconfirmed transfer is not posted, and nothing is said.
    if (s.integer("RasiStatus") < 0) return;
    const QString why =
        postingRefusal(s["RasiFch"].date(), s["FPiso"].date(), s.integer("RasiNAsie"));
    if (!why.isEmpty()) return s.error(why);
    s.status(u("Procesando generación de asiento de Stock"));
    s.call(QStringLiteral("pasistok"), {s["RasiTip"], s["RasiNro"], "X"});
}

void reassociate(ListScreen& s) {
    if (s.integer("RasiStatus") != -1) {
        s.error(u("No se Puede Cambiar el Asociado a un Trasiego confirmado"));
        return;
    }
    s.call(QStringLiteral("wcamdatr"),
           {s["RasiTip"], s["RasiNro"], s["RasiAfcTip"], s["RasiAfcNro"], s["AfcFlag"]});
}

void folderLink(ListScreen& s) {
    const QString c = s[QStringLiteral("CarpTipo")].text().padded().trimmed();
    if (!c.isEmpty() && c != QLatin1String("ORDT") && c != QLatin1String("PETE")) {
        s.error(u("Else tipo de carpeta tiene que ser ORDT o Nulo"));
        return;
    }
    callTN(s, "ttrascarp");
}

void declareOptions(ConsoleDef& d) {
    d.option('1', u("Editar"), [](ListScreen& s) { edit(s, Value(Text(1, u"E"))); });
    d.option('2', u("Ver cabezal"), [](ListScreen& s) { callTN(s, "wrvercab"); });
    d.option('3', u("Ver líneas"), [](ListScreen& s) { callTN(s, "wverlitr"); });
    d.option('5', u("Imprimir copia"), printCopy);
    d.option('6', u("Eliminar"), deleteTransfer);
    for (QChar mode : {QLatin1Char('R'), QLatin1Char('D')})
        d.option(mode, u("Afectar"), [](ListScreen& s) { edit(s, s["Op"]); });
    d.option('V', u("Reporte del trasiego"), [](ListScreen& s) { callTN(s, "rtrasrep"); });
    d.option('*', u("Generar asiento de stock"), post);
    d.option('A', u("Cambiar el asociado"), reassociate);
    d.option('C', u("Carpeta"), folderLink);
    d.option('E', u("Explorar"), [](ListScreen& s) { callTN(s, "prexplorar"); });
}

void declareEvents(ConsoleDef& d) {
    d.on("ELIMINAR", [](ListScreen& s) {
        deleteTransfer(s);
        s.setReload(2);
    });
    d.on("BUSCAR", [](ListScreen& s) {
        s.call(QStringLiteral("wsbuscar"), {s["Tip"], s["Nro"], s["Fecha"]});
        s.setReload(1);
    });
    for (const auto& [event, mode] : {std::pair{"INGRESAR T.R.", "A"}, {"INGRESAR DIF.", "B"}}) {
        const QString m = u(mode);
        d.on(u(event), [m](ListScreen& s) {
            s.call(QStringLiteral("ptafecta"),
                   {Value(Text(7, u"    ")), 0, m, s["Ucod"], s["Usuanom"], " "});
            s.setReload(1);
        });
    }
    d.on(u("INGRESAR ASIGNACIóN"), [](ListScreen& s) {
        s.call(QStringLiteral("tasigna"), {"TMOV", 0});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (typeOf(s).isEmpty())
            s.error(u("Debe seleccionar un Comprobante"));
        else
            edit(s, Value(Text(1, u"E")));
        s.setReload(1);
    });
    d.on("VISUALIZAR", [](ListScreen& s) { callTN(s, "wrvercab"); });
    d.on(u("VER LíNEAS"), [](ListScreen& s) {
        callTN(s, "wverlitr");
        s.setReload(1);
    });
    d.on("IMPRIMIR COPIA", printCopy);
    d.on("EXPLORAR", [](ListScreen& s) {
        if (s.integer("RasiNro") == 0)
            s.error(u("Debe seleccionar un trasiego"));
        else
            callTN(s, "prexplorar");
    });
}

void declareButtons(ConsoleDef& d) {
    d.addButton(u("Ingresar T.R."), "Agrtreal", u("Ingresar Trasiegos en Tiempo Real"),
                u("INGRESAR T.R."));
    d.addButton(u("Ingresar Dif."), "Agrtdif", u("Ingresar Trasiegos en Diferido"),
                u("INGRESAR DIF."));
    d.addButton("Visualizar", "Ver", u("2=Ver Cabezal"), "VISUALIZAR");
    d.addButton("Imprimir", "Imprimir", u("5=Imprime Copia de Trasiego"), "IMPRIMIR COPIA");
    d.addButton("Eliminar", "Eliminar", u("6=Eliminar Trasiego"), "ELIMINAR");
    d.addButton("Explorar", "explorar", u("Explorar (E)"), "EXPLORAR");
    d.addButton("Editar", "Modifica", u("1=Editar Trasiego"), "EDITAR", true);
    d.addButton(u("Ver Líneas"), "Verlinea", u("3=Ver Líneas de Trasiego"), u("VER LíNEAS"), true);
    d.addButton("Buscar", "Buscar", u("Buscar Trasiego"), "BUSCAR", true);
    d.tooltip("Salir", u("Vuelve al Dialogo Anterior"));
    d.tooltip("Ayuda", u("Ayuda sobre este Dialogo"));
    d.arrange({u("Ingresar T.R."), u("Ingresar Dif."), "Visualizar", "Confirmar", "Salir",
               "Renovar", "Imprimir", "Eliminar", "Explorar", "Ayuda", "Anterior", "Siguiente",
               "Editar", u("Ver Líneas"), "Buscar"});
    d.button("Confirmar")->picture = QStringLiteral("Confirma");
}

// LOAD: the origin branch of every fetched row, then only the types
// beginning "T" are kept (the others do not count towards the limit). Run
// for every row: the call goes straight to the registry.
int load(ListScreen& s) {
    enum { Depot, Branch, Type, Count };
    static RowVars<Count> row({"RasiDepoOr", "SucuOr", "RasiTip"});
    row.bind(s);
    static const Program program("pgetsude");
    Value& branch = row[Branch];
    branch = Value(0);
    vuk::call(program, {row[Depot], branch});
    if (!row[Type].text().padded().startsWith(QLatin1Char('T'))) return 0;
    return s.append();
}

}  // namespace

void registerTransferConsole() {
    ConsoleDef d("wtconsol", "WTConsol", "Consola de Trasiegos", 262462);
    d.day();
    d.documentFilters();
    d.lockDate("FPiso");
    d.statement(u(kGridSql), {Param::field("Fecha"), Param::field("Tip"), Param::field("Nro")});

    d.optionColumn(" Op. ");
    d.column(" Tipo ", "RasiTip", txt(7), chars(7)).upper();
    d.column(" Nro. ", "RasiNro", num(), Mask("9999999"));
    d.column(" Moneda ", "Simbolo_mo", txt(5), chars(5));
    d.column(" Fecha ", "RasiFch", date(), Mask("99/99/9999"));
    d.column(" Hora ", "RasiHora", txt(5), Mask("99:99"));
    d.column(" Orig. ", "RasiDepoOr", num(), Mask("999"));
    d.column(" Dest. ", "RasiDepoDe", num(), Mask("999"));
    d.column(" Stat. ", "RasiStatus", num(), Mask("-9"));
    d.column(" A.Tipo ", "RasiAfcTip", txt(7), chars(7)).upper();
    d.column(" A.Nro ", "RasiAfcNro", num(), Mask("9999999"));
    // Unseen, read by the actions: the origin branch, the entry, the folder.
    d.keep("SucuOr", num()).keep("RasiNAsie", num()).keep("CarpTipo", txt(4));
    d.keep("RasiMoneda", num());
    d.onLoad(load);

    declareButtons(d);
    for (Key k : {Key::F3, Key::F9, Key::F10, Key::F11, Key::F12}) d.key(k, KeyAction::none());
    d.key(Key::F4, "BUSCAR").key(Key::F6, "INGRESAR T.R.").key(Key::F7, "INGRESAR DIF.");
    d.key(Key::F8, u("INGRESAR ASIGNACIóN"));
    d.menuOrder = {"PANEL ID ON/OFF", "ELIMINAR",      "BUSCAR",
                   "INGRESAR T.R.",   "INGRESAR DIF.", u("INGRESAR ASIGNACIóN"),
                   "EDITAR",          "VISUALIZAR",    u("VER LíNEAS"),
                   "IMPRIMIR COPIA",  "SIGUIENTE",     "ANTERIOR",
                   "EXPLORAR"};

    d.walkWith({u(kUnknownOption), /*clear*/ false, WalkReload::OnceTop});
    declareOptions(d);
    declareEvents(d);
    d.on("START", [](ListScreen& s) { s.declare("AfcFlag", num()); });
    ui::registerConsole(d);
}

}  // namespace vuk::stock
