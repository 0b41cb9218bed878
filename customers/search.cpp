// wbusccli: find a customer by the beginning of its name; hands back its
// number, 0 when none was chosen.

#include "customers/parts.h"
#include "framework/frames/list.h"

namespace vuk::customers {

using namespace ui;

namespace {

void choose(ListScreen& s) {
    if (s["Nro_deudor"].toInt() == 0) return;
    s.argument() = s["Nro_deudor"];
    s.release();
}

}  // namespace

void registerSearch() {
    ListDef d("wbusccli", "WBuscCli", "Buscar Cliente", 262324);
    d.argument();
    d.filter("Nomdeu", txt(30), caps(30), QStringLiteral("Nombre :"));
    d.statement(
        "SELECT [Ruc_deudor], [Nom_deudor], [Nro_deudor] FROM [DEUDOR] WITH (NOLOCK) "
        "WHERE ([Nom_deudor] like ?) ORDER BY [Nom_deudor], [Nro_deudor] ",
        {Param::prefix("Nomdeu", 30)});
    d.column(" Código ", "Nro_deudor", num(), Mask("999,999"));
    d.column(" Nombre del Cliente ", "Nom_deudor", txt(30), chars(30)).upper();
    d.column(" C.I. / R.U.T. ", "Ruc_deudor", txt(20), chars(20));
    d.pattern(Pattern::None);
    d.without({"Agregar", "Eliminar", "Editar", "Visualizar", "Imprimir"});
    d.tooltip("Elegir", "Elegir el Cliente -> F4").picture("Elegir", "buscar");
    d.tooltip("Confirmar", "Elegir el Cliente");
    d.tooltip("Salir", "Vuelve sin elegir");
    d.on("START", [](ListScreen& s) { s.argument() = Value(Num(0)); });
    d.on("ENTER", choose);
    d.on("ELEGIR", choose);
    registerList(d);
}

}  // namespace vuk::customers
