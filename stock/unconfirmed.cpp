// wtrbtrsc, the transfers still waiting for confirmation: every unconfirmed
// "TING", "TEGR" and "TMOV", oldest first, with the branch of each origin
// depot, and the actions on one: edit, header, lines, copy, delete.

#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "stock/parts.h"
#include "values/utf8.h"

namespace vuk::stock {

using namespace vuk::ui;

namespace {

const char* kGridSql =
    "SELECT T1.[RasiMoneda], T1.[RasiStatus], T1.[RasiAfcNro], T1.[RasiAfcTip], "
    "T1.[RasiDepoDe], T1.[RasiDepoOr], T1.[RasiHora], T1.[RasiFch], T2.[Simbolo_mo], "
    "T1.[RasiNro], T1.[RasiTip] FROM [TRASIE] T1 WITH (NOLOCK) "
    "LEFT JOIN [MONEDA] T2 WITH (NOLOCK) ON T2.[Cod_moneda] = T1.[RasiMoneda] "
    "WHERE (T1.[RasiStatus] = -1) AND (T1.[RasiTip] IN ('TING', 'TEGR', 'TMOV')) "
    "ORDER BY T1.[RasiFch] ";

const char* kNoRow = "Debe seleccionar un Comprobante";

QString typeOf(ListScreen& s) {
    return s["RasiTip"].str().trimmed();
}

void callTN(ListScreen& s, const char* program) {
    s.call(u(program), {s["RasiTip"], s["RasiNro"]});
}

void edit(ListScreen& s) {
    s.call(QStringLiteral("ptafecta"),
           {s["RasiTip"], s["RasiNro"], "E", s["Ucod"], s["Usuanom"], " "});
}

void printCopy(ListScreen& s) {
    s.call(QStringLiteral("psprint"), {s["RasiTip"], s["RasiNro"], 5, s["RasiStatus"]});
}

// A button's event on the current row: a blank type selects none.
ListFn onRow(std::function<void(ListScreen&)> act) {
    return [act = std::move(act)](ListScreen& s) {
        if (typeOf(s).isEmpty())
            s.error(u(kNoRow));
        else
            act(s);
    };
}

// LOAD: the origin branch of every fetched row, then the row is appended.
int load(ListScreen& s) {
    static const ListDef* def = nullptr;
    static int depot = -1, branch = -1;
    if (def != &s.def()) {
        depot = s.rowVarIndex(QStringLiteral("RasiDepoOr"));
        branch = s.rowVarIndex(QStringLiteral("SucuOr"));
        def = &s.def();
    }
    static const Program program("pgetsude");
    Value& b = s.rowVarAt(branch);
    b = Value(0);
    s.call(program, {s.rowVarAt(depot), b});
    return s.append();
}

}  // namespace

void registerUnconfirmedTransfers() {
    ListDef d("wtrbtrsc", "WTrbTrSC", "Trasiegos sin Confirmar", 264162);
    d.statement(u(kGridSql), {});
    d.optionColumn(" Op. ");
    d.column(" Tipo ", "RasiTip", txt(7), chars(7)).upper();
    d.column(" Nro. ", "RasiNro", num(), Mask("9999999"));
    d.column(" Moneda ", "Simbolo_mo", txt(5), chars(5));
    d.column(" Fecha ", "RasiFch", date(), Mask("99/99/9999"));
    d.column(" Hora ", "RasiHora", txt(5), Mask("99:99"));
    d.column(" Orig. ", "RasiDepoOr", num(), Mask("999"));
    d.column(" Dest. ", "RasiDepoDe", num(), Mask("999"));
    d.column(" A.Tipo ", "RasiAfcTip", txt(7), chars(7)).upper();
    d.column(" A.Nro ", "RasiAfcNro", num(), Mask("9999999"));
    // Unseen: the status for the copy, the origin branch for the delete
    // rule; the currency only finds the symbol.
    d.keep("RasiStatus", num()).keep("SucuOr", num()).keep("RasiMoneda", num());
    d.onLoad(load);

    d.pattern(Pattern::Newer).disable({"Agregar", "Elegir"});
    d.addButton(u("Ver Líneas"), "Verlinea", u("3=Ver Líneas de Trasiego"), u("VER LíNEAS"));
    d.tooltip("Agregar", u("Ingresar Datos ->F6"));
    d.tooltip("Eliminar", u("6=Eliminar Trasiego"));
    d.tooltip("Editar", u("Modifica el Item Seleccionado (1)"));
    d.tooltip("Visualizar", u("Visualizar"));
    d.tooltip("Elegir", u("Seleccionar ->F4"));
    d.tooltip("Confirmar", u("Procesar columna de acceso rapido (OP)"));
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Renovar", u("Refrescar Pantalla"));
    d.tooltip("Imprimir", u("5=Imprime Copia de Trasiego"));
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    d.arrange({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Confirmar", "Salir",
               "Renovar", "Imprimir", u("Ver Líneas"), "Ayuda"});
    for (Key k : {Key::F3, Key::F9, Key::F10, Key::F11, Key::F12}) d.key(k, KeyAction::none());
    d.key(Key::F4, "ELEGIR").key(Key::F6, "AGREGAR");
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR", "ELIMINAR",   "IMPRIMIR",
                   "ELEGIR",          "EDITAR",  "VISUALIZAR", u("VER LíNEAS")};

    // Each code is cleared, an unknown one in silence; the reload is the
    // one the walk set last: 2 after an edit, 1 after a deletion.
    d.walkWith({QString(), true, WalkReload::None});
    d.option('1', u("Editar"), [](ListScreen& s) {
        edit(s);
        s.setReload(2);
    });
    d.option('2', u("Ver cabezal"), [](ListScreen& s) { callTN(s, "wrvercab"); });
    d.option('3', u("Ver líneas"), [](ListScreen& s) { callTN(s, "wverlitr"); });
    d.option('5', u("Imprimir copia"), printCopy);
    d.option('6', u("Eliminar"), [](ListScreen& s) {
        if (deleteUnconfirmed(s)) s.setReload(1);
    });

    d.on("ELIMINAR", onRow([](ListScreen& s) {
             if (deleteUnconfirmed(s)) s.setReload(2);
         }));
    d.on("EDITAR", [](ListScreen& s) {
        onRow(edit)(s);
        s.setReload(2);
    });
    d.on("VISUALIZAR", onRow([](ListScreen& s) { callTN(s, "wrvercab"); }));
    d.on(u("VER LíNEAS"), onRow([](ListScreen& s) { callTN(s, "wverlitr"); }));
    d.on("IMPRIMIR", onRow(printCopy));
    d.on("AGREGAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", [](ListScreen&) {});
    registerList(d);
}

}  // namespace vuk::stock
