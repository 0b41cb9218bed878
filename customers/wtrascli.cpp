// "Trabajar con SubClientes": the sub-clients of one customer account.

#include "customers/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/frames/list.h"

namespace vuk::customers {

using namespace ui;

namespace {

// An equality, not a lower bound as in the customer lists: the rows belong to one customer.
// Nro_deudor is therefore the same in every row, and SCliNro alone decides the order.
const char* kSubclientSql =
    "SELECT [Nro_deudor], [SCliSConta], [SCliStatus], [SCliChDNro], [SCliCed], [SCliNom], "
    "[SCliNro] FROM [SUBCLI] WITH (NOLOCK) WHERE ([Nro_deudor] = ?) "
    "ORDER BY [Nro_deudor], [SCliNro] ";

// Before every load: the customer's name and sub-client flag.
void readCustomer(ListScreen& s) {
    // Both values are reset before the lookup, so a number without a customer shows a blank name
    // and refuses new sub-clients instead of keeping what the previous customer left.
    s["Nom_deudor"] = Value(Text(30));
    s.declare("SubFlag", txt(1)) = Value(Text(1, u"N"));
    // Without a database the blank name and the N stand.
    if (!Context::instance().hasDb()) return;
    auto& st =
        db().prepare("wtrascli_deudor",
                     "SELECT [Nro_deudor], [Nom_deudor], [DeudAbre] FROM [DEUDOR] WITH (NOLOCK) "
                     "WHERE ([Nro_deudor] = ?) ORDER BY [Nro_deudor] ");
    // Placeholders and result columns both count from 0: below, column 1 is Nom_deudor and column
    // 2 is DeudAbre.
    st.bind(0, s["Coddeu"]);
    if (st.fetchFirst() == data::kRow) {
        s["Nom_deudor"] = Value(st.text(1, 30));
        s.declare("SubFlag", txt(1)) = Value(st.text(2, 1));
        offerCancel();
    }
    // Reached with or without a row, so the result does not stay open after the lookup.
    st.close();
}

bool subclientOr(ListScreen& s, const char* message) {
    // Number 0 means that there is no current sub-client, as on an empty list. The caller supplies
    // the message, since the buttons word it differently.
    if (s["SCliNro"].toInt() != 0) return true;
    s.error(QString::fromUtf8(message));
    return false;
}

constexpr const char* kSelectSub = "Debe seleccionar un subcliente";

void edit(ListScreen& s) {
    // Shared by option 1 and the EDITAR button; the button adds the check for a sub-client and the
    // reload.
    s.call("tpsubcli", {s["Coddeu"], s["SCliNro"], s["SCliCed"]});
}
void view(ListScreen& s) {
    s.call("wverscli", {s["Coddeu"], s["SCliNro"]});
}
void salesByProduct(ListScreen& s) {
    // The customer's name comes from the header field that readCustomer fills, not from the row.
    s.call("wvxpxsui", {s["Coddeu"], s["Nom_deudor"], s["SCliNro"], s["SCliNom"]});
}

}  // namespace

void registerSubclientList() {
    ListDef d("wtrascli", "WTraSCli", "Trabajar con SubClientes", 262461);
    d.argument();
    d.filter("Coddeu", num(), Mask("999,999"), QStringLiteral("Cliente ="));
    // kSubclientSql does not select this name; readCustomer fills it on REFRESH, and the user
    // cannot change it.
    d.field("Nom_deudor", txt(30), chars(30)).readOnly().upper();
    d.loadOnDemand();
    d.statement(QString::fromUtf8(kSubclientSql), {Param::field("Coddeu")});
    d.optionColumn(" Op. ");
    d.column(" Código ", "SCliNro", num(), Mask("9999"));
    d.column(" Nombre SubCliente ", "SCliNom", txt(30), chars(30)).upper();
    d.column(" Cédula ", "SCliCed", num(), Mask("9999999"));
    d.column(" CD ", "SCliChDNro", num(), Mask("9"));
    d.column(" Situación de la Cuenta ", "SCliStatus", num())
        .choices(subclientStatuses())
        .width(28);
    d.column(" Modo ", "SCliSConta", txt(1), Mask("!")).upper();

    d.pattern(Pattern::None);
    d.tooltip("Agregar", "Ingresar Subclientes ->F6");
    d.tooltip("Eliminar", "Eliminar Información");
    d.tooltip("Editar", "Modificar (1)");
    d.tooltip("Visualizar", "Ver Información (2)");
    d.tooltip("Elegir", "Buscar Cliente -> F4").picture("Elegir", "buscar");
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Salir", "Vuelve al Diálogo Anterior");
    d.tooltip("Renovar", "Refrescar Pantalla");
    d.tooltip("Imprimir", "Emite Reportes").picture("Imprimir", "Reportes");
    d.tooltip("Ayuda", "Ayuda sobre este Diálogo");
    // The button is off and the ELIMINAR handler is empty, so both agree that nothing is deleted
    // here.
    d.disable({"Eliminar"});
    d.addButton("Cuenta", "Cuenta", "3=Cuenta", "CUENTA", true);
    d.addButton("VtaxProd", "Producto", "Ventas por productos y unidades (P)", "VTAXPROD", true);
    d.addButton("Ventas", "Ventasx", "Ventas por SubClientes -> F9", "VENTAS", true);
    d.addButton("Imagen", "Imagen", "Imagen", "IMAGEN", true);
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR", "VISUALIZAR", "ELIMINAR", "IMPRIMIR",
                   "ELEGIR",          "EDITAR",  "VENTAS",     "VTAXPROD", "CUENTA"};
    // The key raises the event by name, so F9 and the Ventas button run the same handler, its
    // check included.
    d.key(Key::F9, QStringLiteral("VENTAS"));

    // Codes it does not handle are cleared without a word.
    d.walkWith({QString(), true, WalkReload::None});
    d.option('1', edit, 2);
    d.option('2', view);
    d.option(
        '6', [](ListScreen&) {}, 2);
    d.option('M', [](ListScreen& s) { s.call("rsocauto", {s["Coddeu"], s["Op"], "SCR"}); });
    d.option('P', salesByProduct);

    d.on("START", [](ListScreen& s) {
        // Blank until the first readCustomer, and a blank refuses AGREGAR just as N does.
        s.declare("SubFlag", txt(1)) = Value(Text(1));
        s["Coddeu"] = Value(Num(s.argument().toInt()));
        // The old value is set along with the new one, so the customer the list opens with does
        // not look like a change made in the field.
        s.field("Coddeu")->old = s["Coddeu"];
    });
    d.on("REFRESH", readCustomer);
    d.on("AGREGAR", [](ListScreen& s) {
        // This relies on declare giving back the value that readCustomer stored, not a fresh one.
        // The flag is as recent as the last refresh; it is not read again from DEUDOR here.
        if (s.declare("SubFlag", txt(1)).str() != QLatin1String("S")) {
            s.error(QStringLiteral("El Deudor no permite SubClientes"));
            return;
        }
        s.call("tsubcli", {s["Coddeu"]});
        s.setReload(2);
    });
    d.on("ELIMINAR", [](ListScreen&) {});
    d.on("EDITAR", [](ListScreen& s) {
        // Returning here also skips the reload, which is asked for only after the edit program has
        // run.
        if (!subclientOr(s, kSelectSub)) return;
        edit(s);
        s.setReload(2);
    });
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (subclientOr(s, kSelectSub)) view(s);
    });
    d.on("VTAXPROD", [](ListScreen& s) {
        if (subclientOr(s, kSelectSub)) salesByProduct(s);
    });
    d.on("CUENTA", [](ListScreen& s) {
        if (subclientOr(s, "Debe Seleccionar un SubCliente"))
            s.call("wctascli", {s["Coddeu"], s["Nom_deudor"], s["SCliNro"], s["SCliNro"]});
    });
    d.on("VENTAS", [](ListScreen& s) {
        // The program gets only the customer, yet a current sub-client is required: when SCliNro
        // is 0 there are no sub-client sales to show, and the message speaks of the customer.
        if (subclientOr(s, "Debe seleccionar un cliente con subclientes"))
            s.call("wvsubcli", {s["Coddeu"]});
    });
    d.on("IMPRIMIR", [](ListScreen& s) { s.call("wrsubcli", {s["Coddeu"]}); });
    d.on("ELEGIR", [](ListScreen& s) {
        // Zero marks that nothing was chosen. If wbusccli writes 1500 into Coddeu, the reload
        // reads the name and flag of customer 1500 and then its sub-clients.
        s["Coddeu"] = Value(Num(0));
        s.call("wbusccli", {s["Coddeu"]});
        if (s["Coddeu"].toInt() > 0) s.setReload(1);
    });
    d.onQuiet("IMAGEN", [](ListScreen& s) {
        // SCliCed is already a number in the row, so it needs no conversion as in the member list.
        s.call("wfunfoto", {"Foto del SubCliente", s["SCliCed"]});
    });
    registerList(d);
}

}  // namespace vuk::customers
