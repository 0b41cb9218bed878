// "Trabajar con Socios": the customer master again, where members (category
// 2, a person with a cédula) take their own road.

#include "customers/parts.h"
#include "framework/frames/list.h"

namespace vuk::customers {

using namespace ui;

namespace {

// There is no condition on CateTip, so members and other customers come mixed in number order and
// the actions have to ask each row which it is. The outer joins keep a customer that has no PERFIL
// or KMPAG row, with a null MPagClase.
const char* kMemberSql =
    "SELECT [DEUDOR].[PlazCod], [PERFIL].[MPagCod], [DEUDOR].[CateTip], [DEUDOR].[Dir_deudor], "
    "[DEUDOR].[DeudCredxG], [KMPAG].[MPagClase], [DEUDOR].[DeudAbre], [DEUDOR].[Ruc_deudor], "
    "[DEUDOR].[Nom_deudor], [DEUDOR].[Nro_deudor] "
    "FROM [DEUDOR] WITH (NOLOCK) "
    "LEFT OUTER JOIN [PERFIL] WITH (NOLOCK) ON [PERFIL].[PlazCod] = [DEUDOR].[PlazCod] "
    "LEFT OUTER JOIN [KMPAG] WITH (NOLOCK) ON [KMPAG].[MPagCod] = [PERFIL].[MPagCod] "
    "WHERE ([DEUDOR].[Nro_deudor] >= ?) ORDER BY [DEUDOR].[Nro_deudor] ";

constexpr const char* kNeedsCedula = "Debe Seleccionar un Cliente con Cédula de Identidad";
constexpr const char* kCreditByGrade = "El Crédito de este Cliente depende del Grado";

bool member(ListScreen& s) {
    // The answer comes from the current row, so it can change from one row to the next within a
    // single walk.
    return s["CateTip"].toInt() == 2;
}

bool memberOrRefuse(ListScreen& s) {
    // The refusal message is given in here, so a caller only has to return on false.
    if (member(s)) return true;
    s.error(QString::fromUtf8(kNeedsCedula));
    return false;
}

ListFn with(const char* program) {
    // Only the pointer is captured; pass a string literal or something else that lives as long as
    // the list.
    return [program](ListScreen& s) { s.call(QString::fromLatin1(program), {s["Nro_deudor"]}); };
}
ListFn selectedThen(ListFn act) {
    // The action is captured by value, so a temporary such as the result of with() can be passed
    // in. This lets a button share its option's action and add nothing but the selection check.
    return [act](ListScreen& s) {
        if (selected(s)) act(s);
    };
}

void showFile(ListScreen& s) {
    // The two programs take different arguments: rficsoc the number once, followed by its flags,
    // rficli the number twice. Both end with SCR.
    if (member(s))
        s.call("rficsoc", {s["Nro_deudor"], "S", "S", "S", "S", "S", "S", "N", "SCR"});
    else
        s.call("rficli", {s["Nro_deudor"], s["Nro_deudor"], "SCR"});
}

void reports(ListScreen& s) {
    // A customer who is not a member gets customerFile, the same action as option F of the
    // customer list.
    if (member(s))
        s.call("wrepsoc", {s["Nro_deudor"]});
    else
        customerFile(s);
}

void subclients(ListScreen& s) {
    // Anything but an exact S is refused, a blank included, before tsubcli is called.
    if (s.str("DeudAbre") != QLatin1String("S")) {
        s.error(QString::fromUtf8(kNoSubclients));
        return;
    }
    s.call("tsubcli", {s["Nro_deudor"]});
}

void credit(ListScreen& s) {
    // The test runs the other way from the one on DeudAbre: here only an exact N lets the program
    // start. S, a blank or any other value counts as credit that depends on the grade and is
    // refused.
    if (s.str("DeudCredxG") != QLatin1String("N")) {
        s.error(QString::fromUtf8(kCreditByGrade));
        return;
    }
    s.call("wcredcl", {s["Nro_deudor"]});
}

void ficha(ListScreen& s) {
    // This is the only gate on the FICHA button, which is not wrapped in selectedThen; option F
    // passes through it too.
    if (!memberOrRefuse(s)) return;
    // The code is the C.I. as stored, leading blanks included.
    Value& code = s.declare("Ficha", txt(14));
    // Ruc_deudor has room for 20 characters and the code for 14, so the rest is cut: a value of
    // sixteen characters loses its last two. Trimming on the left would give tficha another code,
    // since two blanks followed by 1234567 would no longer begin with the blanks.
    code = Value(Text(14, s["Ruc_deudor"].text().padded().left(14)));
    s.call("tficha", {code, s["Nro_deudor"]});
}

void photo(ListScreen& s) {
    if (!memberOrRefuse(s)) return;
    Value& ced = s.declare("Cedula", num());
    // Unlike tficha, which gets the stored text, wfunfoto gets the cédula as a number, so the
    // column's text is converted first.
    ced = Value(leadingNumber(s["Ruc_deudor"].text().padded()));
    s.call("wfunfoto", {"Foto del Socio", ced});
}

void imputation(ListScreen& s) {
    s.call("tauxrub", {"DXV", s["Nro_deudor"], 0});
}

}  // namespace

void registerMemberList() {
    ListDef d("wsocios", "WSocios", "Trabajar con Socios", 263546);
    d.argument();
    d.filter("Coddeu", num(), Mask("999,999"), QStringLiteral("Código >=")).help("Coddeudo");
    d.loadOnDemand();
    d.statement(QString::fromUtf8(kMemberSql), {Param::field("Coddeu")});
    d.optionColumn(" Op. ");
    d.column(" Código ", "Nro_deudor", num(), Mask("999,999")).helpContext(328006);
    d.column(" Nombre del Cliente ", "Nom_deudor", txt(30), chars(30)).upper();
    d.column(" C.I. ", "Ruc_deudor", txt(20), chars(20)).helpContext(328008);
    d.column(" SubCl ", "DeudAbre", txt(1), chars(1)).upper().helpContext(328074);
    d.column(" CCC ", "MPagClase", txt(1)).choices(paymentClasses()).width(11).helpContext(329323);
    // Not shown on the grid but needed by the actions: credit() decides on DeudCredxG and, further
    // down, member() decides on CateTip. Both must stay kept here and selected in kMemberSql.
    d.keep("DeudCredxG", txt(1));
    d.keep("Dir_deudor", txt(40));
    d.keep("CateTip", num());

    d.pattern(Pattern::None);
    d.tooltip("Confirmar", "1=Modifica Datos del Cliente Seleccionado");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Renovar", "Refrescar Pantalla");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Agregar", "Ingresar Cliente ->F6");
    d.tooltip("Eliminar", "\\<Eliminar");
    d.tooltip("Editar", "Editar");
    d.tooltip("Visualizar", "2=Visualizar de Cliente");
    d.tooltip("Elegir", "Seleccionar Socio -> F4").picture("Elegir", "buscar");
    d.tooltip("Imprimir", "E=Emite Reportes de Clientes").picture("Imprimir", "reportes");
    // The button is switched off, and the ELIMINAR handler below does no more than ask for a
    // reload.
    d.disable({"Eliminar"});
    d.addButton("Visitas", "Visitas", "7=Visitas de Clientes", "VISITAS", true);
    d.addButton("SubClientes", "Subclien", "6=Modificar Subcliente", "SUBCLIENTES", true);
    d.addButton("Observaciones", "Observas", "9=Comentarios Clientes", "OBSERVACIONES", true);
    d.addButton("Ficha", "Ficha", "F=Modifica Ficha del Cliente", "FICHA", true);
    d.addButton("retenciones", "retencion", "retenciones", "RETENCIONES", true);
    // Payment documents have their own button here, with the same program as option 5.
    d.addButton("Documentos", "Ver3", "5=Ver Documentos de Pago", "DOCUMENTOS", true);
    d.addButton("Cuenta", "Cuenta", "3=Cuenta de Clientes", "CUENTA", true);
    d.addButton("Comprobantes", "Vcomprbt", "4=Ver Comprobantes Clientes", "COMPROBANTES", true);
    d.addButton("Cambio de Crédito", "credito", "8 = Cambio de Crédito", "CAMBIO DE CREDITO", true);
    d.addButton("Imputacion", "Imputacion", "I = Ingreso de Imputación por Moneda", "IMPUTACION",
                true);
    // The underlined "Imagen" label on the filter line: its click shows the photo.
    d.addButton("Imagen", "Imagen", "Imagen", "IMAGEN", true);
    // IMAGEN is not in this order; the photo is reached through its label on the filter line.
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR",       "ELIMINAR",     "EDITAR",
                   "IMPRIMIR",        "CUENTA",        "COMPROBANTES", "DOCUMENTOS",
                   "SUBCLIENTES",     "VISITAS",       "VISUALIZAR",   "CAMBIO DE CREDITO",
                   "ELEGIR",          "OBSERVACIONES", "FICHA",        "RETENCIONES",
                   "IMPUTACION"};
    d.key(Key::F3, KeyAction::none());

    d.walkWith({QString::fromUtf8(kUnknownOperation), false, WalkReload::OnceKeep});
    d.option('1', with("tclient"));
    // The program is chosen row by row: in one walk a row with CateTip 2 opens rficsoc and the
    // next, with CateTip 1, opens rficli.
    d.option('2', showFile);
    d.option('3', with("wctacli"));
    d.option('4', with("wdocume"));
    d.option('5', with("wverdoc3"));
    d.option('6', subclients);
    d.option('7', with("wvisitas"));
    d.option('8', credit);
    d.option('9', with("tdeucom"));
    d.option('E', reports);
    d.option('F', ficha);
    d.option('M', refreshAvailable);
    d.option('I', [](ListScreen& s) {
        // The option already belongs to a row, so only the permission is asked for; the button
        // also needs a selection.
        if (imputationAllowed(s)) imputation(s);
    });

    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tclient", {0});
        s.setReload(2);
    });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("EDITAR", [](ListScreen& s) {
        if (selected(s)) s.call("tclient", {s["Nro_deudor"]});
        // Asked for whether or not tclient was opened.
        s.setReload(2);
    });
    d.on("VISUALIZAR", selectedThen(showFile));
    d.on("IMPRIMIR", selectedThen(reports));
    d.on("CUENTA", selectedThen(with("wctacli")));
    d.on("COMPROBANTES", selectedThen(with("wdocume")));
    d.on("DOCUMENTOS", selectedThen(with("wverdoc3")));
    d.on("SUBCLIENTES", selectedThen(subclients));
    d.on("VISITAS", selectedThen(with("wvisitas")));
    d.on("CAMBIO DE CREDITO", selectedThen(credit));
    d.on("OBSERVACIONES", selectedThen(with("tdeucom")));
    d.on("FICHA", ficha);
    d.on("RETENCIONES", with("wretdeud"));
    d.on("IMPUTACION", [](ListScreen& s) {
        if (imputationAllowed(s) && selected(s)) imputation(s);
    });
    d.on("ELEGIR", [](ListScreen& s) {
        // Cleared so that a number left from before cannot pass for a new choice. Only a positive
        // number written back by wbusccli brings a reload, and the list then starts at that
        // customer.
        s["Coddeu"] = Value(Num(0));
        s.call("wbusccli", {s["Coddeu"]});
        if (s["Coddeu"].toInt() > 0) s.setReload(1);
    });
    // No selection check is wrapped around this; photo() itself refuses a row that is not a
    // member's.
    d.onQuiet("IMAGEN", photo);
    registerList(d);
}

}  // namespace vuk::customers
