// The purchase document viewer wccmprbt: the documents of one currency whose
// type begins with a prefix, from an issue date on, oldest first, and what
// it hands a document to. The viewer writes nothing itself.

#include "data/database.h"
#include "documents/totals.h"
#include "framework/core/registry.h"
#include "framework/frames/list.h"
#include "purchases/parts.h"
#include "values/utf8.h"

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

const char* kGridSql =
    "SELECT T1.[CDocuMoned], T1.[CDocuAfcNr], T1.[CDocuAfcTi], T1.[CDocuStatu], "
    "T1.[Nro_acreed], T2.[Simbolo_mo], T1.[CDocuFchEm], T1.[CDocuNro], T1.[CDocuTip] "
    "FROM [CDOCUM] T1 WITH (NOLOCK) "
    "LEFT JOIN [MONEDA] T2 WITH (NOLOCK) ON T2.[Cod_moneda] = T1.[CDocuMoned] "
    "WHERE (T1.[CDocuFchEm] >= ?) AND (T1.[CDocuTip] LIKE ?) AND (T1.[CDocuMoned] = ?) "
    "ORDER BY T1.[CDocuFchEm] ";

void callKey(ListScreen& s, const char* program, std::vector<Arg> more = {}) {
    std::vector<Arg> args{s["CDocuTip"], s["CDocuNro"], s["Nro_acreed"]};
    for (Arg& a : more) args.push_back(std::move(a));
    s.call(u(program), std::move(args));
}

void edit(ListScreen& s) {
    callKey(s, "pceditar", {s["CDocuAfcTi"], s["CDocuAfcNr"]});
}

void copy(ListScreen& s) {
    callKey(s, "pcprint", {5, 0});
}

// A current-row event: nothing at all while the grid holds no row.
ListFn onRow(ListFn body) {
    return [body = std::move(body)](ListScreen& s) {
        if (s.cursor() >= 0 && s.cursor() < s.rowCount()) body(s);
    };
}

}  // namespace

void registerViewer() {
    ListDef d("wccmprbt", "WcCmprbt", u("Ver Comprobantes de Compras"), 262250);
    d.argument();
    d.filter("Tip", txt(7), Mask(u("XXXXXXX")), u("Tipo ::")).upper();
    d.filter("Mon", num(), Mask(u("99")), u("Moneda ="));
    d.filter("Fecha", date(), Mask(u("99/99/9999")), u("Fecha >="));
    d.loadOnDemand();
    d.statement(u(kGridSql), {Param::field("Fecha"), Param::prefix("Tip", 7), Param::field("Mon")});

    d.optionColumn(" Op. ").helpContext(262250);
    d.column(" Tipo ", "CDocuTip", txt(7), Mask(u("XXXXXXX"))).upper().helpContext(327963);
    d.column(" Nro. ", "CDocuNro", num(), Mask(u("9999999"))).helpContext(327968);
    d.column(" Fecha ", "CDocuFchEm", date(), Mask(u("99/99/9999"))).helpContext(327969);
    d.column(" Moneda ", "Simbolo_mo", txt(5), Mask(u("XXXXX"))).helpContext(262250);
    d.column(" Prove. ", "Nro_acreed", num(), Mask(u("999,999"))).helpContext(262250);
    d.column(" Stat. ", "CDocuStatu", num(), Mask(u("99"))).helpContext(262250);
    d.column(" Tipo ", "CDocuAfcTi", txt(7), Mask(u("XXXXXXX"))).upper().helpContext(327979);
    d.column(" Nro. ", "CDocuAfcNr", num(), Mask(u("9999999"))).helpContext(327980);
    d.systemColours = true;

    // Buttons: the row's four, Reporte, then the common ones; Agregar,
    // Confirmar, Elegir, Eliminar and Imprimir hidden.
    d.pattern(Pattern::None);
    d.tooltip("Editar", u("1=Editar Comprobantes de Compra"));
    d.addButton(u("Líneas"), "Linea", u("2=Ver Líneas de Comprobantes de Compras"),
                u("VER LINéAS"));
    d.addButton("Vencimientos", "Venci", u("3=Ver Vencimientos de Comprobantes de Compras"),
                "VER VENCIMIENTOS");
    d.tooltip("Visualizar", u("4=Ver Cabezal de Comprobantes de Compras"));
    d.addButton("Reporte", "Reportes", u("Emite Reportes por Tipo ->F3"), "REPORTE");
    d.arrange({"Editar", u("Líneas"), "Vencimientos", "Visualizar", "Reporte", "Salir", "Renovar",
               "Ayuda", "Confirmar", "Agregar", "Eliminar", "Elegir", "Imprimir"});
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Renovar", u("Refrescar Pantalla"));
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    d.tooltip("Confirmar", u("Confirmar"));
    d.tooltip("Imprimir", u("5=Imprimir Copia"));
    d.hide({"Agregar", "Confirmar", "Elegir", "Eliminar", "Imprimir"});
    d.key(Key::F3, "REPORTE");
    d.menuOrder = {"PANEL ID ON/OFF", "EDITAR",   u("VER LINéAS"), "VER VENCIMIENTOS",
                   "VISUALIZAR",      "COPIA",    "REPORTE",       "AGREGAR",
                   "IMPRIMIR",        "ELIMINAR", "ELEGIR"};

    // The option walk: every row in grid order, then one reload from the top.
    d.walkWith({u("Opción no Conocida"), /*clear*/ false, WalkReload::OnceTop});
    d.option('1', edit);
    d.option('2', [](ListScreen& s) { callKey(s, "wcverlin"); });
    d.option('3', [](ListScreen& s) { callKey(s, "wcvervenc"); });
    d.option('4', [](ListScreen& s) { callKey(s, "wcvercab"); });
    d.option('5', copy);

    d.on("START", [](ListScreen& s) {
        Field* mon = s.field(QStringLiteral("Mon"));
        const Value one(Num(1));
        mon->value = one;
        mon->old = one;
    });
    d.on("EDITAR", onRow(edit));
    d.on(u("VER LINéAS"), onRow([](ListScreen& s) { callKey(s, "wcverlin"); }));
    d.on("VER VENCIMIENTOS", onRow([](ListScreen& s) {
             const QString t = documents::type7(s["CDocuTip"].text().padded());
             const bool applied = documents::beginsWith(t, {"PA", "SEÑA", "CCDO", "DEVO", "RESG"});
             callKey(s, applied ? "wcvervaf" : "wcvervenc");
         }));
    d.on("VISUALIZAR", onRow([](ListScreen& s) { callKey(s, "wcvercab"); }));
    d.on("COPIA", onRow(copy));
    d.on("REPORTE", [](ListScreen& s) { s.call(QStringLiteral("wcrexti2")); });
    d.on("AGREGAR", [](ListScreen& s) { s.setReload(2); });
    d.on("IMPRIMIR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", [](ListScreen&) {});
    registerList(d);
}

}  // namespace vuk::purchases
