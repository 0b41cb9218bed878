// The purchase console wcconsol: one day's purchase documents of every
// branch, from a type and a number on, and every action on a document:
// the option walk of the option column and the events of the buttons, keys
// and menu. The console writes nothing itself; the programs it calls test
// their own guards again on the stored row.

#include "framework/frames/console.h"

#include "data/database.h"
#include "documents/totals.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "purchases/parts.h"
#include "values/utf8.h"

namespace vuk::purchases {

using namespace vuk::ui;
using documents::beginsWith;

namespace {

// The three placeholders are filled by position with Fecha, Tip and Nro in
// registerPurchaseConsole, so the conditions and that list must keep one order. Type and number
// are two separate floors: with FC and 100, an NC numbered 50 is left out although its type sorts
// later. The left join keeps a document whose currency has no row; the inner join drops one whose
// supplier has none.
const char* kGridSql =
    "SELECT T1.[CDocuMoned], T1.[CarpNro], T1.[CarpTipo], T3.[Nom_acreed], T1.[CDocuComen], "
    "T1.[CDocuFchEm], T1.[C_NCRF_Nro], T1.[CDocuAfcNr], T1.[CDocuAfcTi], T1.[CDocuStatu], "
    "T1.[CDocuTotal], T2.[Simbolo_mo] AS [cDocuSimbM], T1.[Nro_acreed], T1.[CDocuNro], "
    "T1.[CDocuTip] "
    "FROM [CDOCUM] T1 WITH (NOLOCK) "
    "LEFT JOIN [MONEDA] T2 WITH (NOLOCK) ON T2.[Cod_moneda] = T1.[CDocuMoned] "
    "INNER JOIN [ACREED] T3 WITH (NOLOCK) ON T3.[Nro_acreed] = T1.[Nro_acreed] "
    "WHERE (T1.[CDocuFchEm] = ?) AND (T1.[CDocuTip] >= ?) AND (T1.[CDocuNro] >= ?) "
    "ORDER BY T1.[CDocuFchEm], T1.[CDocuTip], T1.[CDocuNro] ";

const char* kNoDeliveries = "No Existe Información de Entregas";
const char* kSelectOne = "Debe seleccionar un comprobante";

// The row's type as stored, seven characters with its blanks.
QString typeOf(ListScreen& s) {
    return documents::type7(s["CDocuTip"].text().padded());
}

// Brought to the same seven-character shape as the row's own type, so the same prefix tests work
// on it.
QString affectedTypeOf(ListScreen& s) {
    return documents::type7(s["CDocuAfcTi"].text().padded());
}

// The row's key, by reference: what comes back goes into the row.
std::vector<Arg> key(ListScreen& s) {
    // Type, number, supplier: the order keyOf in document.cpp takes them from a program's
    // arguments. What a caller adds starts at the fourth argument.
    return {s["CDocuTip"], s["CDocuNro"], s["Nro_acreed"]};
}

void callKey(ListScreen& s, const char* program) {
    s.call(u(program), key(s));
}

// The additions follow the key in the order given: print's {5, status} reaches pcprint as its
// fourth and fifth arguments.
void callKey(ListScreen& s, const char* program, std::vector<Arg> more) {
    std::vector<Arg> args = key(s);
    for (Arg& a : more) args.push_back(std::move(a));
    s.call(u(program), std::move(args));
}

// ---------------------------------------------------------------- the rules

void edit(ListScreen& s) {
    // Shared by option "1" and the EDITAR event; the reload is left to the caller.
    callKey(s, "pceditar", {"    ", 0});
}

// Deliveries of the order the row is or affects; false when it is neither.
bool deliveries(ListScreen& s) {
    // The row's own type is tested first, so an order that itself names another order still shows
    // its own deliveries.
    if (typeOf(s).startsWith(QLatin1String("ORDC"))) {
        callKey(s, "wocentr", {1});
    } else if (affectedTypeOf(s).startsWith(QLatin1String("ORDC"))) {
        // The affected type and number go with the row's supplier, as the row keeps no other: an
        // FC that affects ORDC 123 asks for ORDC 123 of its own supplier.
        s.call(u("wocentr"), {s["CDocuAfcTi"], s["CDocuAfcNr"], s["Nro_acreed"], 1});
    } else {
        // No message here; both callers show kNoDeliveries when they get false.
        return false;
    }
    return true;
}

// Delete: an order goes to its own program whatever its status, a payment
// order at 0 or below and any unconfirmed document to wdelcdoc.
void remove(ListScreen& s, const char* refusal) {
    // Outside orders and payment orders only the exact values -1 and -9 pass. An OPAG at 0 goes to
    // wdelcdoc, an FC at 0 or at -5 gets the refusal, and an ORDC reaches wdelordc at any status.
    const int64_t status = s.integer("CDocuStatu");
    const QString t = typeOf(s);
    if (t.startsWith(QLatin1String("ORDC")))
        callKey(s, "wdelordc", {s["Ucod"], s["Usuanom"]});
    else if ((t.startsWith(QLatin1String("OPAG")) && status <= 0) || status == -1 || status == -9)
        callKey(s, "wdelcdoc", {s["Ucod"], s["Usuanom"]});
    else
        s.error(u(refusal));
}

// Print: a payment order its own way; any other document its copy, whose
// status comes back into the row.
void print(ListScreen& s) {
    if (typeOf(s).startsWith(QLatin1String("OPAG")))
        callKey(s, "popag2", {"PRN"});
    else
        callKey(s, "pcprint", {5, s["CDocuStatu"]});
}

// The guards run from status to type to postingRefusal, and the first that fails gives the only
// message: a PAGO at -1 is told it is unconfirmed, not that its type can't be posted.
void post(ListScreen& s) {
    if (s.integer("CDocuStatu") < 0) {
        s.error(u("El Comprobante no ha sido confirmado"));
    } else if (!beginsWith(typeOf(s), {"FC", "NC", "DC"})) {
        s.error(u("No se permite generar asiento de este tipo de comprobante"));
    } else if (const QString why = postingRefusal(s["CDocuFchEm"].date(), s["FPiso"].date(),
                                                  s.integer("C_NCRF_Nro"));
               !why.isEmpty()) {
        s.error(why);
    } else {
        s.status(u("Procesando generación de asiento de compras"));
        callKey(s, "pasicom2");
    }
}

// The right is tested before anything about the document, and the question comes last, so the user
// is asked only when the call would really follow. Any answer but kAnswerYes leaves the document
// as it is.
void dissociate(ListScreen& s) {
    if (s.integer("KPermi") == 0) {
        s.error(u("El usuario no tiene permiso para desasociar"));
    } else if (!beginsWith(typeOf(s), {"PA", "CC"})) {
        s.error(u("Solo se permite desasociar documentos de pago"));
    } else if (s.integer("CDocuStatu") < 0) {
        s.error(u("Solo se permite desasociar documentos confirmados"));
    } else if (services().messageBox(u("Realmente Desea Desasociar este Documento?"),
                                     u("VUK Compras"), 276) == kAnswerYes) {
        // The user code follows the key as the fourth argument; the name is not sent, unlike in
        // the delete calls.
        callKey(s, "pcdescom", {s["Ucod"]});
    }
}

// The number as pverdoc2015 takes it: 14 characters, right-aligned.
Value& numberText(ListScreen& s) {
    // Kept in a declared variable because the result is handed on by reference and must outlive
    // this function. It is overwritten at each call, so the number of an earlier row never stays:
    // 12345 becomes nine blanks and the five digits.
    Value& t = s.declare(QStringLiteral("NroTxt"), txt(14));
    t = Value(Text(14, QString::number(s.integer("CDocuNro")).rightJustified(14)));
    return t;
}

// The codes are the same fifteen that wcconsmc lists. A new option needs a row there as well, or
// the right click on the option cell won't offer it.
void declareOptions(ConsoleDef& d) {
    d.option('1', edit);
    d.option('2', [](ListScreen& s) { callKey(s, "wcvercab"); });
    d.option('3', [](ListScreen& s) {
        if (!deliveries(s)) s.error(u(kNoDeliveries));
    });
    // Chooses by its own list, which is not that of the VENCIMIENTOS event: for an NC this option
    // opens wcvervenc, while the event opens wcvervaf. pverdoc2015 wants the number as text, hence
    // no callKey here.
    d.option('4', [](ListScreen& s) {
        if (beginsWith(typeOf(s), {"PAGO", "SEÑA", "CCDO", "DEVO"}))
            s.call(u("pverdoc2015"), {s["CDocuTip"], numberText(s), s["Nro_acreed"]});
        else
            callKey(s, "wcvervenc");
    });
    // The prefixes differ in length on purpose of the test: "NC" takes in every type that begins
    // so, "PAGO" needs all four letters. RESG is not in this list, so it goes to pochist here and
    // to rochist2 from the HISTORIA event.
    d.option('5', [](ListScreen& s) {
        if (beginsWith(typeOf(s), {"OPAG", "PAGO", "SEÑA", "CCDO", "NC"}))
            callKey(s, "rochist2", {"SCR"});
        else
            callKey(s, "pochist");
    });
    d.option('6',
             [](ListScreen& s) { remove(s, "No se puede Eliminar un Comprobante Confirmado"); });
    d.option('7', print);
    d.option('8', [](ListScreen& s) { callKey(s, "wcverlin"); });
    // The fourth argument is the code standing in the row. The AFECTAR event has no typed code to
    // send and passes a literal "D" in that place.
    d.option('D', [](ListScreen& s) {
        callKey(s, "pcafecta", {s["Op"], s["Ucod"], s["Usuanom"]});
    });
    d.option('E', [](ListScreen& s) { callKey(s, "pcexplorar"); });
    d.option('F', [](ListScreen& s) { callKey(s, "pprucfmt", {""}); });
    d.option('*', post);
    // Takes the same three type families as post. pcajust receives ten arguments, the key and
    // seven zeros.
    d.option('X', [](ListScreen& s) {
        if (beginsWith(typeOf(s), {"FC", "NC", "DC"}))
            callKey(s, "pcajust", {0, 0, 0, 0, 0, 0, 0});
        else
            s.error(u("Solo Facturas y Notas de Crédito"));
    });
    d.option('W', [](ListScreen& s) { callKey(s, "tkcvenci"); });
    // Tests its right, type and status itself, so nothing is checked before it is called.
    d.option('Z', dissociate);
}

// ---------------------------------------------------------------- events

void declareEvents(ConsoleDef& d) {
    // Same argument order as option "D", with a blank key and "A" in the place of the code. The
    // reload follows whatever pcafecta did, since no result is looked at.
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(u("pcafecta"), {"    ", 0, 0, "A", s["Ucod"], s["Usuanom"]});
        s.setReload(1);
    });
    // The console's own filters are the arguments, and wcbuscar writes its choice into them.
    // Picking FC 120 of another day therefore leaves that day, FC and 120 in the filters, and the
    // reload lists from there.
    d.on("BUSCAR", [](ListScreen& s) {
        s.call(u("wcbuscar"), {s["Tip"], s["Nro"], s["Fecha"]});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        edit(s);
        s.setReload(1);
    });
    d.on("VISUALIZAR", [](ListScreen& s) { callKey(s, "wcvercab"); });
    d.on("ENTREGAS", [](ListScreen& s) {
        // Neither an order nor a document of one: said as option "3" says it.
        if (!deliveries(s)) s.error(u(kNoDeliveries));
    });
    // "PA" covers PAGO and any other type that begins with those two letters, a wider test than
    // the one in option "4".
    d.on("VENCIMIENTOS", [](ListScreen& s) {
        const QString t = typeOf(s);
        callKey(s, beginsWith(t, {"PA", "NC", "SEÑA", "CCDO", "DEVO", "RESG"}) ? "wcvervaf"
                                                                               : "wcvervenc");
    });
    d.on("HISTORIA", [](ListScreen& s) {
        const QString t = typeOf(s);
        // OrdEsca, read once by START, decides for orders: at 0 an ORDC shows pochist, above 0 it
        // shows waudiordc whatever its status. The types in this first list never get as far as
        // that test.
        if (beginsWith(t, {"PAGO", "SEÑA", "CCDO", "OPAG", "RESG", "NC"}))
            callKey(s, "rochist2", {"SCR"});
        else if (s.integer("CDocuStatu") >= 0 && s.integer("OrdEsca") == 0)
            callKey(s, "pochist");
        else if (t.startsWith(QLatin1String("ORDC")) && s.integer("OrdEsca") > 0)
            callKey(s, "waudiordc");
        else
            callKey(s, "pochist");  // the rows the rule passes over, as option "5"
    });
    // The list is reloaded after a refusal too, because remove doesn't tell its caller which way
    // it went.
    d.on("ELIMINAR", [](ListScreen& s) {
        remove(s, "No se Puede Eliminar un Comprobante Confirmado");
        s.setReload(1);
    });
    d.on("IMPRIMIR COPIA", [](ListScreen& s) {
        // Number 0 counts as no document chosen. The test stands here because print has none of
        // its own.
        if (s.integer("CDocuNro") == 0) {
            s.error(u("Debe indicar el documento a imprimir"));
            return;
        }
        print(s);
        s.saveTemp();  // the status pcprint handed back shows at once
    });
    // With number 0 nothing is called and nothing is said, but the list is still reloaded.
    d.on("AFECTAR", [](ListScreen& s) {
        if (s.integer("CDocuNro") != 0) callKey(s, "pcafecta", {"D", s["Ucod"], s["Usuanom"]});
        s.setReload(1);
    });
    // The name has a small accented letter among capitals. It must be spelled alike here, in the
    // button's event and in menuOrder, which all refer to it by this text.
    d.on(u("VER LíNEAS"), [](ListScreen& s) { callKey(s, "wcverlin"); });
    d.on("EXPLORAR", [](ListScreen& s) {
        if (s.integer("CDocuNro") == 0)
            s.error(u(kSelectOne));
        else
            callKey(s, "pcexplorar");
    });
    // Does nothing: the button of this event is hidden, but menuOrder still names it.
    d.on("ELEGIR", [](ListScreen&) {});
}

// The fourth text of each button is the event it fires and has to match a name given in
// declareEvents.
void declareButtons(ConsoleDef& d) {
    d.addButton("Agregar", "Agregar", u("Ingresar Comprobantes"), "AGREGAR");
    d.addButton("Eliminar", "Eliminar", u("Eliminar Comprobante"), "ELIMINAR");
    d.addButton("Editar", "Modifica", u("Modificar Comprobante"), "EDITAR");
    d.addButton("Visualizar", "Ver", u("Ver Cabezal(2)"), "VISUALIZAR");
    d.addButton("Elegir", "elegir", u("Elegir"), "ELEGIR");
    d.addButton(u("Imprimir Copia"), "Imprimir", u("Imprimir Copia (7)"), "IMPRIMIR COPIA");
    d.addButton(u("Ver Líneas"), "Verlinea", u("8=Ver Líneas"), u("VER LíNEAS"));
    d.addButton("Explorar", "explorar", u("Explorar (E)"), "EXPLORAR");
    d.addButton("Afectar", "Imputacion", u("D=Afectar"), "AFECTAR", true);
    d.addButton("Entregas", "Entregas", u("3=Entregas"), "ENTREGAS", true);
    d.addButton("Vencimientos", "Venci", u("4=Vencimientos"), "VENCIMIENTOS", true);
    d.addButton("Historia", "Historia", u("5=Historia"), "HISTORIA", true);
    d.addButton("Buscar", "Buscar", u("Buscar"), "BUSCAR", true);
    // Places the thirteen buttons added above among six that the console frame brings itself:
    // Confirmar, Salir, Renovar, Ayuda, Anterior and Siguiente.
    d.arrange({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Confirmar", "Salir",
               "Renovar", u("Imprimir Copia"), u("Ver Líneas"), "Explorar", "Ayuda", "Anterior",
               "Siguiente", "Afectar", "Entregas", "Vencimientos", "Historia", "Buscar"});
    d.button("Confirmar")->picture = QStringLiteral("Confirma");
    d.tooltip("Salir", u("Vuelve al Menú de Compras"));
    d.tooltip("Renovar", u("Refrescar Pantalla"));
    d.tooltip("Ayuda", u("Ayuda sobre esta Consola"));
    d.tooltip("Confirmar", u("Confirmar"));
    d.hide({"Elegir"});
}

void registerPurchaseConsole() {
    ConsoleDef d("wcconsol", "WcConsol", "Consola de Compras", 262254);
    DayField day;
    day.label.clear();
    day.previousTip = u("Ir al día Anterior");
    day.nextTip = u("Pasar al Día Siguiente");
    d.day(day);
    d.documentFilters();
    d.companyWidth = 30;
    // These two names are read elsewhere by text: FPiso by post, KPermi by dissociate. Renaming
    // one here means renaming it there.
    d.lockDate("FPiso").right("KPermi", 958, 1);
    d.statement(u(kGridSql), {Param::field("Fecha"), Param::field("Tip"), Param::field("Nro")});

    // The option cell's right click: the code wcconsmc hands back, a blank
    // one too, becomes the row's.
    d.optionColumn(" Op. ").colour(0x008000).onRightClick([](ListScreen& s) {
        Value& code = s.declare(QStringLiteral("OpMenu"), txt(1));
        // Blanked before each call, so a choice made on an earlier row can't come back as this
        // one's.
        code = Value(Text(1));
        s.call(u("wcconsmc"), {code});
        // Raised to a capital because the options are declared with capitals: "d" has to become
        // "D" to find its action.
        s["Op"] = Value(Text(1, code.str().toUpper()));
    });
    d.column(" Tipo ", "CDocuTip", txt(7), Mask(u("XXXXXXX"))).upper().helpContext(327963);
    d.column(" Nro. ", "CDocuNro", num(), Mask(u("9999999"))).helpContext(327968);
    d.column(" Prove. ", "Nro_acreed", num(), Mask(u("999,999")));
    d.column(" Mon ", "cDocuSimbM", txt(5), Mask(u("XXXXX")));
    d.column(" Total ", "CDocuTotal", num(2), Mask(u("999999999.99"))).helpContext(327994);
    d.column(" Stat. ", "CDocuStatu", num(), Mask(u("99")));
    d.column(" A.Tipo ", "CDocuAfcTi", txt(7), Mask(u("XXXXXXX"))).upper().helpContext(327979);
    d.column(" A.Nro  ", "CDocuAfcNr", num(), Mask(u("9999999"))).helpContext(327980);
    d.column(" Asiento ", "C_NCRF_Nro", num(), Mask(u("999999"))).helpContext(328027);
    // Not shown as columns: name and comment feed the row message below.
    d.keep("CDocuComen", txt(60)).keep("Nom_acreed", txt(30));
    d.keep("CarpTipo", txt(4)).keep("CarpNro", num());
    // Read for the posting rule: every row has the console's day.
    d.keep("CDocuFchEm", date());
    // The row message: the supplier's name, a blank and the comment.
    d.rowHint = [](const ListScreen& s, int r) {
        return s.cell(r, QStringLiteral("Nom_acreed")).text().padded() + QLatin1Char(' ') +
               s.cell(r, QStringLiteral("CDocuComen")).text().padded();
    };

    declareButtons(d);
    d.key(Key::F4, "BUSCAR").key(Key::F6, "AGREGAR");
    d.key(Key::F7, KeyAction::previous()).key(Key::F8, KeyAction::next());
    // Event names, in the order of the menu. PANEL ID ON/OFF, SIGUIENTE and ANTERIOR have no
    // handler in declareEvents.
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR",        "BUSCAR",       "EDITAR",
                   "VISUALIZAR",      "ENTREGAS",       "VENCIMIENTOS", "HISTORIA",
                   "ELIMINAR",        "IMPRIMIR COPIA", "AFECTAR",      u("VER LíNEAS"),
                   "SIGUIENTE",       "ANTERIOR",       "EXPLORAR",     "ELEGIR"};

    // The option actions set no reload themselves, unlike the events; what happens to the list
    // after a walk is settled here.
    d.walkWith({u(kUnknownOption), /*clear*/ false, WalkReload::OnceTop});
    declareOptions(d);
    declareEvents(d);
    // OrdEsca is declared before the call because pordcescala answers through it; the HISTORIA
    // event reads it later.
    d.on("START", [](ListScreen& s) {
        s.declare("OrdEsca", num());
        s.call(u("pordcescala"), {s["OrdEsca"]});
    });
    // Comes last so that the definition is handed over complete. This one takes a definition and
    // is not the registerConsole without arguments at the end of the file.
    registerConsole(d);
}

// ---------------------------------------------------------------- wcconsmc, wcbuscar

// wcconsmc: an option code, blank. The console's option codes with what
// each does; the chosen one comes back, blank when none was chosen.
void registerOptionMenu() {
    ListDef d("wcconsmc", "WCConsMC", u("Opciones de la Consola de Compras"), 262254);
    d.argumentsInto({u("OpCod")});
    d.field("OpCod", txt(1), Mask(u("!")), u("Opción")).hidden();
    // No statement here: the rows are those that onLoad appends.
    d.fillFromList();
    d.column(u(" Op. "), "OpCodigo", txt(1), Mask(u("!")));
    d.column(u(" Acción "), "OpTexto", txt(40), chars(40));
    d.pattern(Pattern::None);
    d.without({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    // The chosen row's code goes back through OpCod, the only argument.
    d.choosing({u("OpCodigo")});
    d.onLoad([](ListScreen& s) {
        static const std::pair<const char*, const char*> codes[] = {
            {"1", "Modificar Comprobante"},
            {"2", "Ver Cabezal"},
            {"3", "Entregas"},
            {"4", "Vencimientos"},
            {"5", "Historia"},
            {"6", "Eliminar Comprobante"},
            {"7", "Imprimir Copia"},
            {"8", "Ver Líneas"},
            {"D", "Afectar"},
            {"E", "Explorar"},
            {"F", "Formato de Impresión"},
            {"*", "Generar Asiento"},
            {"X", "Ajustar al Comprobante"},
            {"W", "Vencimientos del Comprobante"},
            {"Z", "Desasociar Pago"},
        };
        // Each turn fills the two cells and appends them as a row. A 2 from append ends the
        // loading at once and is passed on; a full list ends with 1.
        for (const auto& [code, text] : codes) {
            s["OpCodigo"] = Value(Text(1, u(code)));
            s["OpTexto"] = Value(Text(40, u(text)));
            if (s.append() == 2) return 2;
        }
        return 1;
    });
    registerList(d);
}

// wcbuscar: type, number, date. The purchase documents whose type begins
// with the type (every type when blank) from the number on, of every
// supplier; the chosen one gives back its type, number and issue date.
void registerSearch() {
    // Type and number arrive as starting values of the filters, where the user can still change
    // them.
    ListDef d("wcbuscar", "WCBuscar", u("Buscar Comprobante de Compra"), 262254);
    d.filter("Tip", txt(7), caps(7), u("Tipo ::")).upper();
    d.filter("Nro", num(), Mask(u("9999999")), u("Número >="));
    // Only carries the date back: the statement has no condition on it, so the console's day
    // doesn't narrow the search.
    d.field("BusFch", date(), Mask(u("99/99/9999")), u("Fecha")).hidden();
    d.argumentsInto({u("Tip"), u("Nro"), u("BusFch")});
    // The left join keeps a document whose supplier has no row, without a name. The prefix and the
    // number fill the two placeholders in this order.
    d.statement(u("SELECT T1.[CDocuTip], T1.[CDocuNro], T1.[Nro_acreed], T2.[Nom_acreed], "
                  "T1.[CDocuFchEm], T1.[CDocuTotal], T1.[CDocuStatu] FROM [CDOCUM] T1 WITH "
                  "(NOLOCK) LEFT JOIN [ACREED] T2 WITH (NOLOCK) ON T2.[Nro_acreed] = "
                  "T1.[Nro_acreed] WHERE (T1.[CDocuTip] LIKE ?) AND (T1.[CDocuNro] >= ?) ORDER "
                  "BY T1.[CDocuTip], T1.[CDocuNro], T1.[Nro_acreed] "),
                {Param::prefix("Tip", 7), Param::field("Nro")});
    d.column(" Tipo ", "CDocuTip", txt(7), chars(7));
    d.column(u(" Número "), "CDocuNro", num(), Mask(u("9999999")));
    d.column(" Prove. ", "Nro_acreed", num(), Mask(u("999,999")));
    d.column(" Nombre ", "Nom_acreed", txt(30), chars(30));
    d.column(" Fecha ", "CDocuFchEm", date(), Mask(u("99/99/9999")));
    d.column(" Total ", "CDocuTotal", num(2), Mask(u("999999999.99")));
    d.column(" Stat. ", "CDocuStatu", num(), Mask(u("99")));
    d.pattern(Pattern::None);
    d.without({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    // Matched by place with argumentsInto: type to Tip, number to Nro, issue date to BusFch. From
    // the console these are its Tip, Nro and Fecha.
    d.choosing({u("CDocuTip"), u("CDocuNro"), u("CDocuFchEm")});
    registerList(d);
}

}  // namespace

// The console calls the other two programs by name, so the three are registered together.
void registerConsole() {
    registerPurchaseConsole();
    registerOptionMenu();
    registerSearch();
}

}  // namespace vuk::purchases
