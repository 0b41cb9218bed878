// The goods returns wjdevolu: the customers of the customer master from a
// number, a Cédula/RUT and a name on, and for the current one the return
// entry, the current account or the customer file. It works under a cash
// entry, which it obtains at START when it is handed none and hands back
// when it closes.

#include "framework/frames/list.h"
#include "orders/parts.h"
#include "values/utf8.h"

namespace vuk::orders {

using namespace ui;

namespace {

const char* kNoCustomer = "Debe Seleccionar un Cliente";

Value& customer(ListScreen& s) {
    return s[QStringLiteral("Nro_deudor")];
}

bool selected(ListScreen& s) {
    if (customer(s).toInt() != 0) return true;
    s.error(u(kNoCustomer));
    return false;
}

void declareGrid(ListDef& d) {
    d.filter("Coddeu", num(), Mask("999,999"), u("Código >="));
    d.filter("Ruc", txt(20), chars(20), u("Cédula/RUT ::"));
    d.filter("Nomdeu", txt(30), caps(30), "Nombre ::").upper();
    // The Cédula/RUT is a lower bound in text order, as typed.
    d.statement("W26501",
                "SELECT [Nom_deudor], [Ruc_deudor], [Nro_deudor] FROM [DEUDOR] WITH (NOLOCK) "
                "WHERE ([Nro_deudor] >= ?) AND ([Nom_deudor] LIKE ?) AND ([Ruc_deudor] >= ?) "
                "ORDER BY [Nro_deudor] ",
                {Param::field("Coddeu"), Param::prefix("Nomdeu", 30), Param::field("Ruc")});
    d.column(u(" Número "), "Nro_deudor", num(), Mask("999,999"));
    d.column(u(" Cédula/RUT "), "Ruc_deudor", txt(20), chars(20));
    d.column(" Nombre ", "Nom_deudor", txt(30), chars(30)).upper();
    // Each row is tested again: the name begins with the filter, in any
    // case, and the Cédula/RUT sorts at or after it.
    d.filterRows([](ListScreen& s) {
        const QString name = s.str(QStringLiteral("Nomdeu"));
        const QString ruc = s.str(QStringLiteral("Ruc"));
        return s[QStringLiteral("Nom_deudor")].text().padded().startsWith(name,
                                                                          Qt::CaseInsensitive) &&
               s.str(QStringLiteral("Ruc_deudor")) >= ruc;
    });
}

void declareEvents(ListDef& d) {
    d.on("START", [](ListScreen& s) {
        s.declare("Out", txt(3));
        Value& entry = s.argument();
        if (entry.toInt() != 0) return;
        entry = Value(0);
        s.call(QStringLiteral("pcassis"),
               {"CYF", "S", s[QStringLiteral("Today")], s[QStringLiteral("Scod")], entry, " ",
                s[QStringLiteral("Ucod")]});
    });
    d.on("ENTER", [](ListScreen&) {});
    d.on("DEVOLUCIONES", [](ListScreen& s) { s.call(QStringLiteral("wdevolux"), {customer(s)}); });
    d.on("CUENTA", [](ListScreen& s) {
        if (selected(s)) s.call(QStringLiteral("wctacli"), {customer(s)});
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        if (!selected(s)) return;
        Value& out = s[QStringLiteral("Out")];
        out = Value(Text(3));
        s.call(QStringLiteral("wmedio"), {"Ficha de Cliente", "N", out});
        if (out.str().isEmpty()) {
            s.error(u("Debe Seleccionar Medio de Emisión"));
            return;
        }
        s.call(QStringLiteral("rficli"), {customer(s), Arg::byValue(customer(s)), out});
    });
    for (const char* e : {"AGREGAR", "EDITAR", "ELIMINAR"})
        d.on(e, [](ListScreen& s) { s.setReload(2); });
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("ELEGIR", [](ListScreen&) {});
}

void declareButtons(ListDef& d) {
    d.pattern(Pattern::Classic);
    d.hide({"Agregar", "Editar", "Visualizar", "Eliminar", "Elegir"});
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Renovar", "Refrescar Pantalla");
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    d.picture("Imprimir", "ficha");
    d.addButton("Devoluciones", "Devoluci", u("Devolución de Mercadería"), "DEVOLUCIONES");
    d.addButton("Cuenta", "Cuenta", "Emite Cuenta Corriente", "CUENTA");
}

}  // namespace

void registerReturns() {
    ListDef d("wjdevolu", "WjDevolu", "Devoluciones", 263275);
    d.argument();
    declareGrid(d);
    declareEvents(d);
    declareButtons(d);
    registerList(d);
}

}  // namespace vuk::orders
