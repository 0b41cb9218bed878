// The sales console wvconsol: one day's sales documents of every branch,
// from a type and a number on, and every action on a document: the option
// walk of the option column and the events of the buttons, keys and menu.

#include "framework/frames/console.h"

#include <QDir>

#include "data/database.h"
#include "documents/totals.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "sales/parts.h"
#include "sales/printrule.h"
#include "values/utf8.h"

namespace vuk::sales {

using namespace vuk::ui;
using documents::beginsWith;

namespace {

// The three question marks take the day, the first type and the first number, in that order, from
// registerSalesConsole. The number limit holds within each type: from FC and 100 on, an NC
// numbered 50 is left out too. The joins are LEFT joins, so a document without an order, currency
// or customer row still gets its line.
const char* kGridSql =
    "SELECT T1.[DocuTip], T1.[DocuNro], T1.[DocuComent], T3.[PediAsoNro], T3.[PediAsoTip], "
    "T1.[DocuMoneda], T1.[DocuStatDG], T1.[CarpTipo], T3.[EntrFamiNo], T4.[Nom_deudor], "
    "T1.[DocuAfcNro], T1.[DocuAfcTip], T1.[DocuDto2], T1.[DocuDto1], T1.[DocuStatus], "
    "T1.[DocuPend], T1.[PediNro], T1.[PediFch], T1.[SucuCod], T1.[DocuFchEmi], T1.[DocuNAsie], "
    "T1.[DocuTotal], T2.[Simbolo_mo] AS [DocuSimbMo], T1.[Nro_deudor] "
    "FROM [DOCUME] T1 WITH (NOLOCK) "
    "LEFT JOIN [MONEDA] T2 WITH (NOLOCK) ON T2.[Cod_moneda] = T1.[DocuMoneda] "
    "LEFT JOIN [SPED] T3 WITH (NOLOCK) ON T3.[SucuCod] = T1.[SucuCod] "
    "AND T3.[PediFch] = T1.[PediFch] AND T3.[PediNro] = T1.[PediNro] "
    "LEFT JOIN [DEUDOR] T4 WITH (NOLOCK) ON T4.[Nro_deudor] = T1.[Nro_deudor] "
    "WHERE (T1.[DocuFchEmi] = ?) AND (T1.[DocuTip] >= ?) AND (T1.[DocuNro] >= ?) "
    "ORDER BY T1.[DocuFchEmi], T1.[DocuTip], T1.[DocuNro] ";

// The lines of one document in their own order.
const char* kLinesSql =
    "SELECT [DocuNroLin], [DocuTip], [DocuNro], [DocuBoniLi], [DocuORDEN], [Por_iva], [Precio], "
    "[DocuCantid], [Cod_prod] FROM [DOCULI] WITH (NOLOCK) "
    "WHERE [DocuTip] = ? AND [DocuNro] = ? ORDER BY [DocuTip], [DocuNro], [DocuNroLin] ";
// Goes to prepare together with kLinesSql in toPointOfSale.
const char* kLinesName = "WVCONSOL.W03313";

const char* kNoDeliveries = "No Existe Información de Entregas";
// Shared by option 6 and the ELIMINAR event, which test different statuses before they get here.
const char* kConfirmedDelete = "No se puede Eliminar un Comprobante Confirmado";
const char* kSelectOne = "Debe seleccionar un comprobante";
const char* kNoMedium = "Debe Seleccionar Medio de Emisión";
const char* kEnvelopeMade = "Sobre Generado con éxito";
const char* kEnvelopeFailed = "No se ha podido Generar el Sobre";

// The row's type as stored, seven characters with its blanks.
QString typeOf(ListScreen& s) {
    // Padding to seven keeps the blanks of a short type, so FC becomes FC plus five blanks. The
    // callers compare prefixes only, which the padding doesn't disturb.
    return s[QStringLiteral("DocuTip")].text().padded().leftJustified(7, QLatin1Char(' '));
}

// Type and number of the row, by reference: what comes back goes into the row.
void callTN(ListScreen& s, const char* program) {
    s.call(u(program), {s["DocuTip"], s["DocuNro"]});
}

// True means there is no row and the clerk has been told, so the caller just returns. The button
// events ask this first because they can fire on an empty grid, where the cursor is negative; the
// option handlers work on a row of the walk and don't ask.
bool noRow(ListScreen& s) {
    if (s.cursor() >= 0) return false;
    s.error(u(kSelectOne));
    return true;
}

// ---------------------------------------------------------------- shared actions

void deliveries(ListScreen& s) {
    // An order shows its own deliveries. Another document goes through the order associated with
    // it, whose type and number come from the SPED join, and an associated number of 0 ends in the
    // message.
    if (typeOf(s).startsWith(QLatin1String("PEDI")))
        s.call(QStringLiteral("wpdentr"), {s["DocuTip"], s["DocuNro"], 1});
    else if (s.integer("PediAsoNro") != 0)
        s.call(QStringLiteral("wpdentr"), {s["PediAsoTip"], s["PediAsoNro"], 1});
    else
        s.error(u(kNoDeliveries));
}

// Types beginning with one of these two letter pairs open wvervafc, the others wvervenc: an NC
// goes to the first, an FC to the second.
void dueDates(ListScreen& s) {
    callTN(s, beginsWith(typeOf(s), {"PA", "SE", "CC", "OC", "NC"}) ? "wvervafc" : "wvervenc");
}

// The prefixes are longer than those of dueDates, so the two lists don't pick the same types and
// can't be merged: a type beginning with PA but not with PAGO counts there and not here.
void history(ListScreen& s) {
    const QString t = typeOf(s);
    const bool payments = beginsWith(t, {"PAGO", "SEÑA", "CCDO", "OCOB", "NC"});
    callTN(s, payments ? "rpdhist2" : "ppdhist");
}

// Shared by option 1 and the EDITAR event. The affected document travels along with the row's own
// type and number.
void edit(ListScreen& s) {
    s.call(QStringLiteral("peditar"),
           {s["DocuTip"], s["DocuNro"], 1, s["DocuAfcTip"], s["DocuAfcNro"]});
}

// An order is named by branch, date and number, the columns that join DOCUME to SPED, and not by
// document type and number. The callers make sure PediNro isn't 0 before coming here.
void deleteOrder(ListScreen& s) {
    s.call(QStringLiteral("wdelpedi"),
           {s["SucuCod"], s["PediFch"], s["PediNro"], s["Ucod"], s["Usuanom"]});
}

// Named by type and number, unlike deleteOrder. The status isn't tested here: each caller decides
// which statuses may be deleted.
void deleteDocument(ListScreen& s) {
    s.call(QStringLiteral("wdeldocu"), {s["DocuTip"], s["DocuNro"], s["Ucod"], s["Usuanom"]});
}

// Asks for the output medium through wmedio and runs print only when one came back. The callers'
// print functions read the choice from the screen variable Out, so it must be set before they run.
void labels(ListScreen& s, const std::function<void()>& print) {
    Value& out = s["Out"];
    // Cleared first, so that a medium chosen for earlier labels can't pass for an answer when the
    // dialog is left without one.
    out = Value(Text(3));
    s.call(QStringLiteral("wmedio"), {u("Rótulos"), "N", out});
    if (out.str().isEmpty())
        s.error(u(kNoMedium));
    else
        print();
}

// ---------------------------------------------------------------- option codes

void post(ListScreen& s) {
    // The tests run from the document itself to its date: confirmed, of a type that can be posted,
    // and then whatever postingRefusal finds in the issue date, the lock date FPiso and the entry
    // number. Only the first refusal is shown.
    const QString t = typeOf(s);
    // Negative means unconfirmed, so status 0 passes.
    if (s.integer("DocuStatus") < 0) {
        s.error(u("El Comprobante no ha sido confirmado"));
    } else if (!beginsWith(t, {"FC", "NC", "DC"})) {
        s.error(u("No se permite generar asiento de este tipo de comprobante"));
    } else if (const QString why = postingRefusal(s["DocuFchEmi"].date(), s["FPiso"].date(),
                                                  s.integer("DocuNAsie"));
               !why.isEmpty()) {
        s.error(why);
    } else {
        // Put up before the call, so the clerk sees it while pasiven2 runs.
        s.status(u("Procesando generación de asiento de ventas"));
        callTN(s, "pasiven2");
    }
}

// An order into the point-of-sale queue, its lines after it.
void toPointOfSale(ListScreen& s) {
    // The header goes first through pikventa, then each stored line through pikvent1. Only an
    // order with status 0 gets that far; the two refusals above the calls leave the queue
    // untouched.
    if (!typeOf(s).startsWith(QLatin1String("PEDI"))) {
        s.error(u(kUnknownOption));
        return;
    }
    if (s.integer("DocuStatus") != 0) {
        s.error(u("El Pedido no puede Trasladarse al Punto de Venta"));
        return;
    }
    Value& ktip = s["KTip"];
    // The queue receives plain PEDI in six places, while the lines are read below with the row's
    // own type, which may be longer than PEDI.
    ktip = Value(Text(6, u"PEDI"));
    // The total is an amount in the document's own currency: pesos go in
    // the fifteenth place, any other currency in the sixteenth.
    const bool pesos = s.integer("DocuMoneda") == 1;
    Value& total = s["DocuTotal"];
    s.call(
        QStringLiteral("pikventa"),
        {ktip, s["DocuNro"], 0, s["Nro_deudor"], 0, "", "", "", " ", s["Puesto"], s["DocuMoneda"],
         s["Refe"], " ", 0, pesos ? Arg(total) : Arg(0), pesos ? Arg(0) : Arg(total), s["Scod"]});
    Value& line = s["NLin"];
    line = Value(0);
    if (!Context::instance().hasDb()) return;
    // A document's lines are few: read whole, in one round trip.
    data::Statement& st = db().prepare(u(kLinesName), u(kLinesSql));
    // The type is trimmed and set into seven places again, the width of the DocuTip column.
    st.bind(0, Value(Text(7, typeOf(s).trimmed()))).bind(1, s["DocuNro"]);
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        // The first number is the position in the select list of kLinesSql, counted from 0, and
        // the second the decimals: 8 is Cod_prod with none, 6 is Precio with five. A column added
        // or moved in that statement shifts these positions.
        s["Cod_prod"] = Value(st.num(8, 0));
        s["DocuCantid"] = Value(st.num(7, 4));
        s["Precio"] = Value(st.num(6, 5));
        s["Por_iva"] = Value(st.num(5, 2));
        s["DocuORDEN"] = Value(st.num(4, 0));
        s["DocuBoniLi"] = Value(st.num(3, 2));
        line = Value(line.toInt() + 1);
        s.call(QStringLiteral("pikvent1"),
               {ktip, s["DocuNro"], line, s["Cod_prod"], s["DocuCantid"], s["Precio"], s["Por_iva"],
                0, "V", "N", s["DocuORDEN"], s["Ucod"], 0, s["DocuBoniLi"], s["Scod"]});
        // Asked after each line, so a cancel falls between two lines. The header and the lines
        // already passed on aren't taken back here.
        if (offerCancel()) break;
    }
    // The loop ends alike at the last row and on a failed read, so the status is what tells them
    // apart.
    if (st.status() == data::kFailed) s.error(st.lastError());
    // Reached after the last row, a failure or a cancel, since the break only leaves the loop.
    st.markClosable();
}

// Sends a document for the first time: DocuStatDG must still be 0, the type electronic, and the
// status confirmed or -8. So an electronic type with status -8 goes out, while status -1 is
// refused, and so is a DocuStatDG of 1, which is left to resend.
void send(ListScreen& s) {
    const int64_t status = s.integer("DocuStatus");
    if (s.integer("DocuStatDG") != 0 || !(status >= 0 || status == -8) ||
        !isElectronic(typeOf(s))) {
        s.error(u("Este Comprobante no puede enviarse a DGI"));
        return;
    }
    callTN(s, "pzerodgi");
    // A reference to the screen variable, so the result penviacfe leaves in its third argument is
    // read right after the call. 0 means the envelope was made.
    Value& err = s["Error"];
    s.call(QStringLiteral("penviacfe"), {s["DocuTip"], s["DocuNro"], err});
    s.error(u(err.toInt() == 0 ? kEnvelopeMade : kEnvelopeFailed));
}

// What happens depends on DocuStatDG: from -2 to 1 psobre1 makes an envelope, at 2 the envelope
// goes to the customer again after a question, and any other value is refused. An electronic type
// at 0 is therefore accepted here as well as in send, and a type that isn't electronic is refused
// unless it stands at 2.
void resend(ListScreen& s) {
    if (s.integer("DocuStatus") < 0) {
        s.error(u(kUnknownOption));
        return;
    }
    const int64_t dg = s.integer("DocuStatDG");
    Value& err = s["Error"];
    if (dg >= -2 && dg <= 1 && isElectronic(typeOf(s))) {
        s.call(QStringLiteral("psobre1"), {s["DocuTip"], s["DocuNro"], err});
        s.error(u(err.toInt() == 0 ? kEnvelopeMade : kEnvelopeFailed));
    } else if (dg == 2) {
        // Any answer but yes leaves quietly, with Error as it was.
        if (services().messageBox(u("Reenviar Sobre al Cliente ? "),
                                  u("VUK Facturacion Electronica"), kMsgYesNo) != kAnswerYes)
            return;
        // The result starts at 0 in a value of its own and reaches Error only after the call.
        Value result = Value(0);
        s.call(QStringLiteral("penviacfe3"), {s["DocuTip"], s["DocuNro"], result});
        err = result;
        s.error(err.toInt() == 0 ? u("Sobre Reenviado") : u(" No se pudo Reenviar "));
    } else {
        s.error(u("Este comprobante no se puede Reenviar a DGI"));
    }
}

// The user's right is tested first, so somebody without it learns nothing about the document. Then
// come the type and the status, and the question is asked only when all three allow it. Declining
// gives no message.
void dissociate(ListScreen& s) {
    if (s.integer("KPermi") == 0) {
        s.error(u("El usuario no tiene permiso para desasociar"));
    } else if (!beginsWith(typeOf(s), {"PA", "CC"})) {
        s.error(u("Solo se permite desasociar Comprobantes de pago"));
    } else if (s.integer("DocuStatus") < 0) {
        s.error(u("Solo se permite desasociar Comprobantes confirmados"));
    } else if (services().messageBox(u("Realmente Desea Desasociar este Comprobante?"),
                                     u("VUK Ventas"), 276) == kAnswerYes) {
        s.call(QStringLiteral("pvdesven"), {s["DocuTip"], s["DocuNro"], s["Ucod"]});
    }
}

// One handler per character typed in the option column, run on the row that carries it. Several of
// them are shared with the events below, which add the check for a row and the reload themselves.
void declareOptions(ConsoleDef& d) {
    d.option('1', edit);
    d.option('2', [](ListScreen& s) { callTN(s, "wvvercab"); });
    d.option('3', deliveries);
    d.option('4', dueDates);
    d.option('5', history);
    // An order with an order number is deleted as an order whatever its status. Anything else must
    // have status -1, which is narrower than the ELIMINAR event: a document with status -8 is
    // refused here and deleted there.
    d.option('6', [](ListScreen& s) {
        if (typeOf(s).startsWith(QLatin1String("PEDI")) && s.integer("PediNro") != 0)
            deleteOrder(s);
        else if (s.integer("DocuStatus") == -1)
            deleteDocument(s);
        else
            s.error(u(kConfirmedDelete));
    });
    d.option('7', [](ListScreen& s) {
        s.call(QStringLiteral("pvprint"), {s["DocuTip"], s["DocuNro"], 5, s["DocuStatus"], ""});
    });
    d.option('8', [](ListScreen& s) {
        if (beginsWith(typeOf(s), {"PAGO", "CCDO", "DEVO"}))
            callTN(s, "tmodpafe");
        else
            s.error(u("Solo Pagos, Cancelaciones Contado y DEVOs"));
    });
    // Both letters get the same handler, which needs no copy of the letter because it passes on
    // Op, the option typed in the row.
    for (QChar mode : {QLatin1Char('R'), QLatin1Char('D')})
        d.option(mode, [](ListScreen& s) {
            s.call(QStringLiteral("pafectar"),
                   {s["DocuTip"], s["DocuNro"], s["Op"], s["Ucod"], s["Usuanom"]});
        });
    d.option('K', [](ListScreen& s) { callTN(s, "ppacking"); });
    // On a document that isn't an order this option does nothing and says nothing.
    d.option('P', [](ListScreen& s) {
        if (typeOf(s).startsWith(QLatin1String("PEDI"))) callTN(s, "tvlines");
    });
    d.option('X', [](ListScreen& s) {
        if (beginsWith(typeOf(s), {"FC", "NC", "DC", "ER"}))
            s.call(QStringLiteral("pajust"),
                   {s["DocuTip"], s["DocuNro"], s["DocuDto1"], s["DocuDto2"], 0, 0, 0, 0});
        else
            s.error(u("Solo Facturas y Notas de Crédito"));
    });
    // Capturing the screen by reference is enough, since labels runs the function before it
    // returns.
    d.option('T', [](ListScreen& s) {
        labels(s, [&s] {
            s.call(QStringLiteral("rrotulo"), {s["DocuTip"], s["DocuNro"], s["Out"]});
        });
    });
    d.option('*', post);
    d.option('C', toPointOfSale);
    d.option('E', [](ListScreen& s) { callTN(s, "pvexplorar"); });
    d.option('F', [](ListScreen& s) { printDocument(s, kConsoleOption); });
    d.option('G', [](ListScreen& s) { callTN(s, "tgesmodcg"); });
    d.option('I', [](ListScreen& s) { callTN(s, "wvdocrtftxt"); });
    d.option('<', send);
    d.option('>', resend);
    d.option('W', [](ListScreen& s) { callTN(s, "tkvencim"); });
    d.option('Z', dissociate);
}

// ---------------------------------------------------------------- events

void declareEvents(ConsoleDef& d) {
    d.on("ELABORACION", [](ListScreen& s) { s.call(QStringLiteral("welabwks")); });
    // The three filters go by reference, so wvbuscar can set them, and the reload reads the grid
    // again with what came back.
    d.on("BUSCAR", [](ListScreen& s) {
        s.call(QStringLiteral("wvbuscar"), {s["Tip"], s["Nro"], s["Fecha"]});
        s.setReload(1);
    });
    // Both events enter a new document, so an empty type and number 0 go where options R and D
    // pass those of the row. A or B takes the place of the option letter.
    for (const auto& [event, mode] : {std::pair{"INGRESAR T.R.", "A"}, {"INGRESAR DIF.", "B"}}) {
        // Copied into the handler, which runs long after this loop and its variables are gone.
        const QString m = u(mode);
        d.on(u(event), [m](ListScreen& s) {
            s.call(QStringLiteral("pafectar"), {Value(Text(6)), 0, m, s["Ucod"], s["Usuanom"]});
            s.setReload(1);
        });
    }
    d.on(u("RóTULOS"), [](ListScreen& s) {
        labels(s, [&s] { s.call(QStringLiteral("rrotuwks"), {s["Fecha"], s["Out"]}); });
    });
    // Fecha goes by reference and wreparto writes the day it last showed into its argument, so the
    // filter of this console can come back changed.
    d.on("REPARTO", [](ListScreen& s) { s.call(QStringLiteral("wreparto"), {s["Fecha"]}); });
    d.on("EDITAR", [](ListScreen& s) {
        if (noRow(s)) return;
        edit(s);
        s.setReload(1);
    });
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (!noRow(s)) callTN(s, "wvvercab");
    });
    d.on("ENTREGAS", deliveries);
    // The event name is the link between this handler, its button and the menu order. It has to be
    // spelled VENCIMENTOS in all three places, although the caption reads otherwise.
    d.on("VENCIMENTOS", [](ListScreen& s) {
        if (!noRow(s)) dueDates(s);
    });
    d.on("HISTORIA", [](ListScreen& s) {
        if (!noRow(s)) history(s);
    });
    // Besides status -1 this accepts -8, and 0 when the type begins with OCOB. An OCOB with status
    // 0 is deleted, an FC with status 0 gets the message.
    d.on("ELIMINAR", [](ListScreen& s) {
        const int64_t status = s.integer("DocuStatus");
        if (typeOf(s).startsWith(QLatin1String("PEDI")) && s.integer("PediNro") != 0)
            deleteOrder(s);
        else if (status == -1 || status == -8 ||
                 (status == 0 && typeOf(s).startsWith(QLatin1String("OCOB"))))
            deleteDocument(s);
        else
            s.error(u(kConfirmedDelete));
        // Runs after a refusal too.
        s.setReload(1);
    });
    d.on("IMPRIMIR COPIA", [](ListScreen& s) {
        if (!noRow(s)) printDocument(s, kConsoleCopy);
    });
    // This event and NOTAS take a document number of 0, not the cursor, as the sign that no row is
    // selected.
    d.on("EXPLORAR", [](ListScreen& s) {
        if (s.integer("DocuNro") == 0)
            s.error(u(kSelectOne));
        else
            callTN(s, "pvexplorar");
    });
    d.on("NOTAS", [](ListScreen& s) {
        if (s.integer("DocuNro") == 0)
            s.error(u(kSelectOne));
        else
            callTN(s, "wvmemo");
    });
}

// Each button gives its caption, picture, hint and the event it fires. The event text must match a
// name declared in declareEvents, and the keys named in the hints are bound separately in
// registerSalesConsole.
void declareButtons(ConsoleDef& d) {
    d.addButton(u("Ingresar T.R."), "Agrtreal", u("Ingresar Comprobante en Tiempo Real - F6"),
                u("INGRESAR T.R."));
    d.addButton(u("Ingresar Dif."), "Agrtdif", u("Ingresar Comprobante en Diferido - F7"),
                u("INGRESAR DIF."));
    d.addButton("Visualizar", "Ver", u("2=Ver Cabezal del Comprobante"), "VISUALIZAR");
    d.addButton("Imprimir", "Imprimir", u("7=Imprime Copia"), "IMPRIMIR COPIA");
    d.addButton("Eliminar", "Eliminar", u("6=Elimina Información"), "ELIMINAR");
    d.addButton("Explorar", "explorar", u("Explorar (E)"), "EXPLORAR");
    d.addButton("Editar", "Modifica", u("1=Editar Comprobante"), "EDITAR", true);
    d.addButton("Entregas", "Entregas", u("3=Ver Entregas de Pedidos"), "ENTREGAS", true);
    d.addButton("Vencimientos", "Venci", u("4=Ver Vencimientos"), "VENCIMENTOS", true);
    d.addButton("Historia", "Historia", u("5=Historia"), "HISTORIA", true);
    d.addButton("Buscar", "Buscar", u("Buscar Comprobante - F4"), "BUSCAR", true);
    d.addButton("Notas", "OBSERVAS", u("Notas"), "NOTAS", true);
    // The order is given by caption. Confirmar, Salir, Renovar, Ayuda, Anterior and Siguiente
    // aren't added above, so they have to be in the definition already.
    d.arrange({u("Ingresar T.R."), u("Ingresar Dif."), "Visualizar", "Confirmar", "Salir",
               "Renovar", "Imprimir", "Eliminar", "Explorar", "Ayuda", "Anterior", "Siguiente",
               "Editar", "Entregas", "Vencimientos", "Historia", "Buscar", "Notas"});
    // The pointer is used unchecked, so the button Confirmar must exist by now.
    d.button("Confirmar")->picture = QStringLiteral("Confirma");
}

// LOAD: the row's status as the console shows it and its reference text.
// It runs once per fetched row: the row variables are found once per
// definition of the screen.
int load(ListScreen& s) {
    // These are positions in the list of names given to row, so both must keep the same order, and
    // Count must stay last because it gives the size.
    enum { Status, Pend, Total, Stat, Family, Coment, Name, Refe, Count };
    static RowVars<Count> row({"DocuStatus", "DocuPend", "DocuTotal", "Stat", "EntrFamiNo",
                               "DocuComent", "Nom_deudor", "Refe"});
    if (!row.bind(s)) return s.append();  // not this console's row
    const auto var = [](int k) -> Value& { return row[size_t(k)]; };
    const int64_t st = var(Status).toInt();
    // A confirmed document of which part has been settled shows 1. With a total of 1000.00 and
    // 400.00 pending, status 0 becomes 1; with 1000.00 pending it stays 0, and -1 stays -1
    // whatever is pending. The result goes to Stat, so DocuStatus keeps the stored value that the
    // handlers test.
    const bool partly = st == 0 && var(Pend).num() < var(Total).num();
    var(Stat) = Value(partly ? 1 : st);
    // The reference is the first text that isn't blank among the delivery name, the document's
    // comment and the customer's name. When all three are blank the reference is blank too.
    const Value* from = &var(Family);
    if (from->text().isBlank()) from = &var(Coment);
    if (from->text().isBlank()) from = &var(Name);
    var(Refe) = Value(Text(40, from->text().padded()));
    return s.append();
}

}  // namespace

// Builds the whole definition and hands it over in the last statement. The names used in columns,
// kept values and START are the ones the handlers look up on the screen, so a name changed here
// must change there.
void registerSalesConsole() {
    ConsoleDef d("wvconsol", "WvConsol", "Consola de Ventas", 262475);
    d.day();
    d.documentFilters();
    // FPiso is the lock date that post hands to postingRefusal, and KPermi the right that
    // dissociate tests.
    d.companyTitle().lockDate("FPiso").right("KPermi", 965, 1);
    d.backgroundColour(96, 112, 104);
    d.statement(u(kGridSql), {Param::field("Fecha"), Param::field("Tip"), Param::field("Nro")});

    d.optionColumn(" Op. ");
    d.column(" Tipo ", "DocuTip", txt(7), chars(7)).helpContext(327955);
    d.column(u(" Número "), "DocuNro", num(), Mask("9999999")).helpContext(327956);
    d.column(" Cliente ", "Nro_deudor", num(), Mask("999,999")).helpContext(328006);
    d.column(" Referencia ", "Refe", txt(40), chars(40));
    d.column(" Mon ", "DocuSimbMo", txt(5), chars(5));
    d.column(" Total ", "DocuTotal", num(2), Mask("999999999.99")).helpContext(328070);
    // Stat, like Refe, isn't in the statement: load fills both for each row.
    d.column(" Stat ", "Stat", num(), Mask("99"));
    d.column(" Asiento ", "DocuNAsie", num(), Mask("999999"));
    // Kept values have no column, yet the handlers need them from the row: deleteOrder, for one,
    // takes its three arguments from this line.
    d.keep("SucuCod", num()).keep("PediFch", date()).keep("PediNro", num());
    d.keep("DocuPend", num(2)).keep("DocuStatus", num());
    d.keep("DocuDto1", num(2)).keep("DocuDto2", num(2));
    d.keep("DocuAfcTip", txt(7)).keep("DocuAfcNro", num());
    d.keep("Nom_deudor", txt(30)).keep("EntrFamiNo", txt(30)).keep("CarpTipo", txt(4));
    d.keep("DocuStatDG", num()).keep("DocuMoneda", num());
    d.keep("PediAsoTip", txt(7)).keep("PediAsoNro", num());
    // Read for the reference and the posting check only.
    d.keep("DocuComent", txt(60)).keep("DocuFchEmi", date());
    d.onLoad(load);
    // The row hint: customer, delivery name and the affected document.
    d.rowHint = [](const ListScreen& s, int r) {
        // Reads the cells of row r and not the screen's row variables, so the names used here have
        // to be columns or kept values.
        return s.cell(r, QStringLiteral("Nom_deudor")).text().padded() + QLatin1Char(' ') +
               s.cell(r, QStringLiteral("EntrFamiNo")).text().padded() + QLatin1Char(' ') +
               s.cell(r, QStringLiteral("DocuAfcTip")).text().padded() + QLatin1Char(' ') +
               QString::number(s.cell(r, QStringLiteral("DocuAfcNro")).toInt())
                   .rightJustified(7, QLatin1Char(' '));
    };

    declareButtons(d);
    d.noteBesideButtons("R/D=Afectar");
    d.key(Key::F3, "ELABORACION").key(Key::F4, "BUSCAR");
    d.key(Key::F6, "INGRESAR T.R.").key(Key::F7, "INGRESAR DIF.").key(Key::F8, KeyAction::next());
    d.key(Key::F11, u("RóTULOS")).key(Key::F12, "REPARTO");
    d.menuOrder = {"PANEL ID ON/OFF", "ELABORACION", "BUSCAR",   "INGRESAR T.R.",  "INGRESAR DIF.",
                   u("RóTULOS"),      "REPARTO",     "EDITAR",   "VISUALIZAR",     "ENTREGAS",
                   "VENCIMENTOS",     "HISTORIA",    "ELIMINAR", "IMPRIMIR COPIA", "SIGUIENTE",
                   "ANTERIOR",        "EXPLORAR",    "NOTAS"};

    d.walkWith({u(kUnknownOption), /*clear*/ false, WalkReload::OnceTop});
    declareOptions(d);
    declareEvents(d);

    // Declares the variables the handlers pass to other programs by reference or fill from the
    // stored lines. The decimals match those read in toPointOfSale, four for the quantity and five
    // for the price.
    d.on("START", [](ListScreen& s) {
        s.declare("EmprRe", txt(20));
        s.declare("CFile", txt(200));
        s.declare("Out", txt(3));
        s.declare("KTip", txt(6));
        s.declare("Error", num());
        s.declare("PdfError", num());
        s.declare("NLin", num());
        s.declare("Cod_prod", num());
        s.declare("DocuCantid", num(4));
        s.declare("Precio", num(5));
        s.declare("Por_iva", num(2));
        s.declare("DocuORDEN", num());
        s.declare("DocuBoniLi", num(2));
        // The name is looked up only when the screen doesn't have it yet.
        if (s["Usuanom"].str().isEmpty())
            s.call(QStringLiteral("pgetusua"), {s["Ucod"], s["Usuanom"]});
        s.call(QStringLiteral("pgetprofi"), {s["EmprRe"], 0});
    });
    // Every reload follows the end of a walk or an event: the walk's
    // programs may have moved the working directory, and a cancel asked in
    // the walk ends with it, not with the reload.
    d.on("REFRESH", [](ListScreen& s) {
        // An empty Path, or one whose directory is gone, leaves the working directory as it is.
        const QString path = s["Path"].str();
        if (!path.isEmpty() && QDir(path).exists()) QDir::setCurrent(path);
        setUserCancel(false);
    });
    ui::registerConsole(d);
}

}  // namespace vuk::sales
