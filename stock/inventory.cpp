// wtrainfi, the physical inventories from a date and a depot on, and the
// way into each program of an inventory: its record screen, report,
// labels, analysis, stock update and quick entry. Forced inventories
// (depot 0) are only printed and labelled here. pinginfi opens the same
// screen in the restricted mode "ING".

#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/procedure.h"
#include "stock/parts.h"
#include "values/utf8.h"

namespace vuk::stock {

using namespace vuk::ui;

namespace {

const char* kNoRow = "Debe seleccionar un inventario físico";
const char* kNoRowPrint = "Debe seleccionar seleccionar un inventario físico";
const char* kForced = "Los Inventarios Forzados son de sólo lectura";

bool restricted(ListScreen& s) {
    const Value& mode = s.argument();
    return mode.isText() && !mode.str().trimmed().isEmpty();
}

// The row's date and depot, by reference: what comes back goes into the row.
void callRow(ListScreen& s, const QString& program) {
    s.call(program, {s["InvFFch"], s["Cod_deposi"]});
}

void route(ListScreen& s) {
    Value dest(Text(3));
    s.call(QStringLiteral("wmedio"), {u("Inventario Físico"), "S", dest});
    const QString d = dest.str().trimmed();
    const QString report = QStringLiteral("rinvfis");
    if (d.isEmpty()) {
        s.error(u("Debe Seleccionar Medio de Emisión"));
    } else if (d == QLatin1String("MSE")) {
        s.call(report, {s["InvFFch"], s["Cod_deposi"], "", "MSE", "FIL"});
    } else if (d == QLatin1String("XLS")) {
        s.call(QStringLiteral("wexpxls"), {s["ArchXls"], s["FormXls"]});
        if (s["ArchXls"].str().trimmed().isEmpty()) return;
        s.call(report, {s["InvFFch"], s["Cod_deposi"], s["ArchXls"], s["FormXls"], "FIL"});
    } else {
        s.call(report, {s["InvFFch"], s["Cod_deposi"], "", "", dest});
    }
}

// A row action: its checks in order, the first failing one said.
ListFn rowAction(const char* missing, bool refuseForced, std::function<void(ListScreen&)> act) {
    const QString m = u(missing);
    return [m, refuseForced, act = std::move(act)](ListScreen& s) {
        if (s["InvFFch"].date().isEmpty()) {
            s.error(m);
            return;
        }
        if (refuseForced && s["Cod_deposi"].toInt() <= 0) {
            s.error(u(kForced));
            return;
        }
        act(s);
    };
}

ListFn calling(const char* program) {
    const QString p = u(program);
    return [p](ListScreen& s) { callRow(s, p); };
}

void inventoryList() {
    ListDef d("wtrainfi", "WTraInFi", u("Trabajar c.Inventarios Físicos"), 262464);
    d.argument();
    d.filter("Fecha", date(), Mask("99/99/9999"), "Fecha >=");
    d.filter("Depo", num(), Mask("999"), u("Depósito >="));
    d.statement(u("SELECT T2.[Des_deposi], T1.[Cod_deposi], T1.[InvFFch] FROM [INVEFI] T1 WITH "
                  "(NOLOCK) JOIN [DEPOSI] T2 WITH (NOLOCK) ON T2.[Cod_deposi] = T1.[Cod_deposi] "
                  "WHERE (T1.[InvFFch] >= ?) AND (T1.[Cod_deposi] >= ?) ORDER BY T1.[InvFFch], "
                  "T1.[Cod_deposi] "),
                {Param::field("Fecha"), Param::field("Depo")});
    d.loadOnDemand();
    d.optionColumn(" Op. ");
    d.column(" Fecha ", "InvFFch", date(), Mask("99/99/9999"));
    d.column(u(" Código "), "Cod_deposi", num(), Mask("999"));
    d.column(u(" Descripción Depósito "), "Des_deposi", txt(30), caps(30)).upper();

    d.pattern(Pattern::Newer).hide({"Visualizar", "Eliminar"});
    d.addButton("etiquetas", "etiquetas", "etiquetas", "ETIQUETAS");
    d.addButton(u("Análisis"), "analisis",
                u("Emisión o exportación de análisis de inventario físico"), u("ANáLISIS"));
    d.addButton("Actualizar", "actualiz", u("Actualización de stock por inventario físico"),
                "ACTUALIZAR");
    d.addButton("Ingreso Rapido", "ingreso", u("Ingreso Rapido de Productos al Inventario"),
                "INGRESO RAPIDO");
    d.tooltip("Agregar", u("Ingresar Datos"));
    d.tooltip("Editar", u("Editar"));
    d.tooltip("Elegir", u("Seleccionar Depósito"));
    d.tooltip("Confirmar", u("Confirmar"));
    d.tooltip("Imprimir", u("2=Reporte de Inventario"));
    d.tooltip("Visualizar", u("Ver Información (2)"));
    d.tooltip("Eliminar", u("Eliminar Información (6)"));
    d.tooltip("Renovar", u("Refrescar Pantalla"));
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    for (Key k : {Key::F9, Key::F10, Key::F11, Key::F12}) d.key(k, KeyAction::none());
    d.key(Key::F3, "IMPRIMIR").key(Key::F4, "ELEGIR").key(Key::F6, "AGREGAR");
    d.menuOrder = {"AGREGAR",    "EDITAR",      "ELEGIR",         "IMPRIMIR",
                   "ETIQUETAS",  u("ANáLISIS"), "ACTUALIZAR",     "INGRESO RAPIDO",
                   "VISUALIZAR", "ELIMINAR",    "PANEL ID ON/OFF"};

    d.walkWith({QString(), false, WalkReload::OnceKeep});
    d.option('1', u("Editar"), [](ListScreen& s) {
        if (restricted(s)) return;
        if (s["Cod_deposi"].toInt() <= 0) {
            s.error(u(kForced));
            return;
        }
        callRow(s, QStringLiteral("tinvfis"));
    });
    d.option('2', u("Reporte de inventario"), route);

    d.on("START", [](ListScreen& s) {
        s.declare("FechaNueva", date());
        s.declare("ArchXls", txt(40));
        s.declare("FormXls", txt(3));
        s["Fecha"] = Value(Date(services().today()).addMonths(-1));
        if (restricted(s)) s.runEvent(QStringLiteral("VISUALXMODO"));
    });
    d.onQuiet("VISUALXMODO", [](ListScreen& s) {
        for (const char* b : {"Agregar", "Confirmar", "Editar", "Análisis", "Actualizar"})
            if (Button* x = s.button(u(b))) x->enabled = false;
    });
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(QStringLiteral("tinvfis"), {s["FechaNueva"], 0});
        s.setReload(1);
    });
    d.on("EDITAR", rowAction(kNoRow, true, calling("tinvfis")));
    d.on("IMPRIMIR", rowAction(kNoRowPrint, false, route));
    d.on(u("ANáLISIS"), rowAction(kNoRow, true, calling("wanainvf")));
    d.on("ACTUALIZAR", rowAction(kNoRow, true, calling("wupdstok")));
    d.on("INGRESO RAPIDO", rowAction(kNoRow, true, calling("wprodinv")));
    d.on("ETIQUETAS", rowAction(kNoRow, false, calling("weifa4x10")));
    d.on("ELEGIR", [](ListScreen& s) {
        if (s.underCursor() != QLatin1String("Depo")) return;
        Value depot(0);
        s.call(QStringLiteral("wseldepo"), {depot});
        s["Depo"] = depot;
    });
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    registerList(d);
}

}  // namespace

void registerInventories() {
    inventoryList();
    ProcedureDef p("pinginfi", "PIngInFi", "PingInFi");
    p.body = [](Procedure& run) {
        run.context().out = QStringLiteral("SCR");
        run.call(QStringLiteral("wtrainfi"), {"ING"});
    };
    registerProcedure(p);
}

}  // namespace vuk::stock
