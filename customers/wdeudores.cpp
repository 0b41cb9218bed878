// "Trabajar con Clientes": the customer master from a number on, and the hub
// from which each customer's programs are started.

#include "customers/parts.h"
#include "framework/frames/list.h"

namespace vuk::customers {

using namespace ui;

namespace {

// The list starts at the number asked for and runs upward: with 1500 in the filter, customer 1499
// is left out and 1500 comes first if it exists. The outer joins keep a customer whose PlazCod or
// PoliCod matches nothing; the joined columns then arrive null. MPagClase is two steps away:
// PlazCod leads to PERFIL, and its MPagCod leads to KMPAG.
const char* kCustomerSql =
    "SELECT [PERFIL].[MPagCod], [DEUDOR].[CateTip], [POLITI].[PoliDes], [DEUDOR].[PoliCod], "
    "[PERFIL].[PlazDesc], [DEUDOR].[PlazCod], [DEUDOR].[Tel_fax_de], [DEUDOR].[Dir_deudor], "
    "[KMPAG].[MPagClase], [DEUDOR].[DeudAbre], [DEUDOR].[Ruc_deudor], [DEUDOR].[Nom_deudor], "
    "[DEUDOR].[Nro_deudor] "
    "FROM [DEUDOR] WITH (NOLOCK) "
    "LEFT OUTER JOIN [POLITI] WITH (NOLOCK) ON [POLITI].[PoliCod] = [DEUDOR].[PoliCod] "
    "LEFT OUTER JOIN [PERFIL] WITH (NOLOCK) ON [PERFIL].[PlazCod] = [DEUDOR].[PlazCod] "
    "LEFT OUTER JOIN [KMPAG] WITH (NOLOCK) ON [KMPAG].[MPagCod] = [PERFIL].[MPagCod] "
    "WHERE ([DEUDOR].[Nro_deudor] >= ?) ORDER BY [DEUDOR].[Nro_deudor] ";

// The call of a row program with the customer number, by reference.
ListFn with(const char* program) {
    // The lambda keeps the pointer, not the text, so program must outlive the list; the string
    // literals passed below do.
    return [program](ListScreen& s) { s.call(QString::fromLatin1(program), {s["Nro_deudor"]}); };
}
// The same behind the selection check.
ListFn selectedThen(const char* program) {
    return [program](ListScreen& s) {
        // An option code belongs to the row it is typed on, a button does not, hence the check.
        // Nothing is called when it fails.
        if (selected(s)) s.call(QString::fromLatin1(program), {s["Nro_deudor"]});
    };
}

void subclients(ListScreen& s) {
    // Only an exact S opens the sub-clients: N, a blank or a small s ends in the message, and
    // tsubcli is not started. With the test in here, option 6 and the SUBCLIENTES button refuse
    // alike.
    if (s.str("DeudAbre") != QLatin1String("S")) {
        s.error(QString::fromUtf8(kNoSubclients));
        return;
    }
    s.call("tsubcli", {s["Nro_deudor"]});
}

void imputation(ListScreen& s) {
    // No permission is checked here; both callers ask imputationAllowed first, and a new caller
    // has to do the same.
    s.call("tauxrub", {"DXV", s["Nro_deudor"], 0});
}

}  // namespace

void registerCustomerList() {
    ListDef d("wdeudores", "WDeudores", "Trabajar con Clientes", 262324);
    d.filter("Coddeu", num(), Mask("999,999"), QStringLiteral("Código >=")).help("Coddeudo");
    d.loadOnDemand();
    // The one placeholder takes the value of the filter field, so a new Coddeu shows in the rows
    // only after a load.
    d.statement(QString::fromUtf8(kCustomerSql), {Param::field("Coddeu")});
    d.optionColumn(" Op. ");
    d.column(" Código ", "Nro_deudor", num(), Mask("999,999")).helpContext(328006);
    d.column(" Nombre del Cliente ", "Nom_deudor", txt(30), chars(30)).upper();
    d.column(" C.I. / R.U.T. ", "Ruc_deudor", txt(20), chars(20)).helpContext(328008);
    d.column(" SubCl ", "DeudAbre", txt(1), chars(1)).upper().helpContext(328074);
    d.column(" CCC ", "MPagClase", txt(1)).choices(paymentClasses()).width(11).helpContext(329323);
    // These values travel with the row without a column on the grid. Each name has to stay in the
    // select list of kCustomerSql.
    d.keep("Dir_deudor", txt(40));
    d.keep("Tel_fax_de", txt(30));
    d.keep("PlazCod", num());
    d.keep("PlazDesc", txt(30));
    d.keep("PoliCod", num());
    d.keep("PoliDes", txt(40));
    d.keep("CateTip", num());

    // The button column, top to bottom, then the two rows under the grid.
    d.pattern(Pattern::None);
    d.tooltip("Agregar", "Ingresar Cliente");
    // The standard Eliminar button has another job here: its hint and picture announce payment
    // documents, and the ELIMINAR handler calls wverdoc3, as option 5 does.
    d.tooltip("Eliminar", "5=Ver Documentos de Pago").picture("Eliminar", "Ver3");
    d.tooltip("Editar", "1=Modifica Datos del Cliente Seleccionado");
    d.tooltip("Visualizar", "2=Ver Información");
    d.tooltip("Elegir", "Seleccionar Cliente -> F4").picture("Elegir", "buscar");
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Renovar", "Refrescar Pantalla");
    d.tooltip("Imprimir", "F=Emite Ficha del Cliente").picture("Imprimir", "ficha");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    // The fourth argument is the event name and has to match a d.on below letter for letter.
    d.addButton("Contacto Cobranza", "Masinfo", "C=Contacto para Cobranza", "CONTACTO COBRANZA");
    d.addButton("Importar", "importar", "Importar Comentarios del Cliente", "IMPORTAR");
    d.addButton("Comentarios", "Observas", "9=Comentarios Clientes", "COMENTARIOS", true);
    d.addButton("Visitas", "Visitas", "7=Visitas de Clientes", "VISITAS", true);
    d.addButton("Comprobantes", "Vcomprbt", "4=Ver Comprobantes Clientes", "COMPROBANTES", true);
    d.addButton("SubClientes", "Subclien", "6=Modificar Subcliente", "SUBCLIENTES", true);
    d.addButton("Cambio de Credito", "credito", "8=Cambio de Crédito", "CAMBIO DE CREDITO", true);
    d.addButton("Cuenta", "Cuenta", "3=Cuenta de Clientes", "CUENTA", true);
    d.addButton("Imputacion", "Imputacion", "I=Ingreso de Imputación por Moneda", "IMPUTACION",
                true);
    d.addButton("carpetas", "Carpetas", "carpetas", "CARPETAS", true);
    // Ayuda closes the column, under Importar.
    for (size_t i = 0; i < d.buttons.size(); ++i) {
        if (d.buttons[i].name == QLatin1String("Ayuda")) {
            // Copied first, because the erase destroys the element.
            Button help = d.buttons[i];
            d.buttons.erase(d.buttons.begin() + ptrdiff_t(i));
            // Taken after the erase, which invalidates iterators from the erased place on.
            auto at = d.buttons.begin();
            while (at != d.buttons.end() && at->name != QLatin1String("Importar")) ++at;
            // Ayuda goes one past Importar: A, Ayuda, B, Importar, C becomes A, B, Importar,
            // Ayuda, C. Without an Importar button it goes to the end.
            d.buttons.insert(at == d.buttons.end() ? at : at + 1, help);
            // Ayuda now stands further on, so a loop that went on would meet it again and repeat
            // the move.
            break;
        }
    }
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR",           "EDITAR",      "IMPRIMIR",
                   "CUENTA",          "COMPROBANTES",      "VISUALIZAR",  "ELIMINAR",
                   "SUBCLIENTES",     "VISITAS",           "COMENTARIOS", "CAMBIO DE CREDITO",
                   "IMPUTACION",      "CONTACTO COBRANZA", "ELEGIR",      "CARPETAS",
                   "IMPORTAR"};

    // The option walk: in customer order, a refusal goes on with the next row,
    // one reload keeping the row at the end.
    d.walkWith({QString::fromUtf8(kUnknownOperation), false, WalkReload::OnceKeep});
    d.option('1', with("tdeudor"));
    d.option('2', with("wverdeud"));
    d.option('3', with("wctacli"));
    d.option('4', with("wdocume"));
    d.option('5', with("wverdoc3"));
    // A customer without sub-clients gets the message, and the walk goes on with the next row.
    d.option('6', subclients);
    d.option('7', with("wvisitas"));
    d.option('8', with("wcredcl"));
    d.option('9', with("tdeucom"));
    d.option('C', [](ListScreen& s) { s.call("tcontcob", {s["Nro_deudor"], 1}); });
    d.option('F', customerFile);
    d.option('M', refreshAvailable);
    d.option('I', [](ListScreen& s) {
        if (imputationAllowed(s)) imputation(s);
    });

    d.on("AGREGAR", [](ListScreen& s) {
        // Zero takes the place of a customer number, since a new customer has none yet; the
        // current row plays no part.
        s.call("tdeudor", {0});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (selected(s)) s.call("tdeudor", {s["Nro_deudor"]});
        // This stands outside the check, so the reload is asked for even when no row was selected.
        s.setReload(2);
    });
    d.on("VISUALIZAR", selectedThen("wverdeud"));
    d.on("ELIMINAR", with("wverdoc3"));
    d.on("CUENTA", selectedThen("wctacli"));
    d.on("COMPROBANTES", selectedThen("wdocume"));
    d.on("SUBCLIENTES", [](ListScreen& s) {
        if (selected(s)) subclients(s);
    });
    d.on("VISITAS", selectedThen("wvisitas"));
    d.on("COMENTARIOS", selectedThen("tdeucom"));
    d.on("CAMBIO DE CREDITO", selectedThen("wcredcl"));
    d.on("CONTACTO COBRANZA", [](ListScreen& s) {
        if (selected(s)) s.call("tcontcob", {s["Nro_deudor"], 1});
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        if (selected(s)) customerFile(s);
    });
    d.on("IMPUTACION", [](ListScreen& s) {
        // Permission comes first: a user who lacks it is refused whether or not a row is selected.
        if (imputationAllowed(s) && selected(s)) imputation(s);
    });
    d.on("CARPETAS", [](ListScreen& s) {
        // The number itself is tested in place of selected(), so without a customer the button
        // does nothing and gives no message.
        if (s["Nro_deudor"].toInt() > 0) s.call("wclifolder", {s["Nro_deudor"]});
    });
    d.on("IMPORTAR", [](ListScreen& s) { s.call("pcc_import", {s["Usuanom"]}); });
    d.on("ELEGIR", [](ListScreen& s) {
        // Zero means no choice made. wbusccli gets Coddeu by reference and can write the chosen
        // customer into it: if 1500 comes back, the reload starts the list at 1500. If it is still
        // 0, no reload is asked for.
        s["Coddeu"] = Value(Num(0));
        s.call("wbusccli", {s["Coddeu"]});
        if (s["Coddeu"].toInt() > 0) s.setReload(1);
    });
    // Registered last, when the definition is complete. The handlers hold no reference to d, so
    // they can outlive this function.
    registerList(d);
}

}  // namespace vuk::customers
