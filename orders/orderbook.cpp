// The order book wfrontp: the orders of one branch for one delivery date,
// from an order number on, with their delivery data and status, and what
// the clerk does with them: entering and editing them through the entry
// the sales preferences choose, their lines, deliveries, due dates and
// history, printing and deleting them, moving them to the point of sale,
// and the delivery round and elaboration screens. It writes nothing itself.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "orders/parts.h"
#include "orders/preferences.h"
#include "values/utf8.h"

namespace vuk::orders {

using namespace ui;

namespace {

const char* kNoOrder = "Tiene que seleccionar un pedido";
const char* kNoDelivery = "El pedido no tiene datos de entrega";
const char* kNotMovable = "El Pedido no puede Trasladarse al Punto de Venta";

// The order-entry program, as the preferences read at START chose it.
QString entryProgram(ListScreen& s) {
    return s["PediMo"].str() == QLatin1String("S") ? QStringLiteral("tfrontp")
                                                   : QStringLiteral("tpedabr");
}

// The associated document's type and number, by reference.
void callAssociated(ListScreen& s, const char* program) {
    s.call(QString::fromLatin1(program), {s["PediAsoTip"], s["PediAsoNro"]});
}

// An order without delivery data has no associated document to act on.
bool hasDelivery(ListScreen& s) {
    if (s.integer("PediAsoNro") != 0) return true;
    s.error(u(kNoDelivery));
    return false;
}

bool selected(ListScreen& s) {
    if (s.integer("PediNro") > 0) return true;
    s.error(u(kNoOrder));
    return false;
}

void edit(ListScreen& s) {
    s.call(entryProgram(s), {s["SucuCod"], s["PediFch"], s["PediNro"], Value(Text(3)), Value(0)});
}

void lines(ListScreen& s) {
    if (hasDelivery(s)) callAssociated(s, "wpdlin");
}

void deliveries(ListScreen& s) {
    if (hasDelivery(s)) s.call(QStringLiteral("wpdentr"), {s["PediAsoTip"], s["PediAsoNro"], 1});
}

void dueDates(ListScreen& s) {
    if (hasDelivery(s)) callAssociated(s, "wvervenc");
}

void history(ListScreen& s) {
    if (hasDelivery(s)) callAssociated(s, "ppdhist");
}

void remove(ListScreen& s) {
    s.call(QStringLiteral("wdelpedi"),
           {s["SucuCod"], s["PediFch"], s["PediNro"], Value(0), Value(Text(1))});
}

// The order and its lines into the point-of-sale queue, under the first
// four characters of the associated type, at the session's branch,
// workstation and user. Nothing queued is taken back.
void toPointOfSale(ListScreen& s) {
    if (!hasDelivery(s)) return;
    if (s["Stat"].str() != QLatin1String("OK")) {
        s.error(u(kNotMovable));
        return;
    }
    Value& ktip = s["KTip"];
    ktip = Value(Text(7, s["PediAsoTip"].text().padded().left(4) + QStringLiteral("  ")));
    // The total is an amount in the order's own currency: pesos go in the
    // fifteenth place, any other currency in the sixteenth.
    const bool pesos = s.integer("DocuMoneda") == 1;
    Value& total = s["DocuTotal"];
    s.call(QStringLiteral("pikventa"),
           {ktip, s["PediAsoNro"], 0, s["Nro_deudor"], 0, "", "", "", " ", s["Puesto"],
            s["DocuMoneda"], s["EntrFamiNo"], " ", 0, pesos ? Arg(total) : Arg(0),
            pesos ? Arg(0) : Arg(total), s["Scod"]});
    Value& line = s["NLin"];
    line = Value(0);
    if (!Context::instance().hasDb()) return;
    auto& st = db().prepare(
        QStringLiteral("W26102"),
        QStringLiteral("SELECT [DocuNroLin], [DocuTip], [DocuNro], [DocuBoniLi], [DocuORDEN], "
                       "[Por_iva], [Precio], [DocuCantid], [Cod_prod] FROM [DOCULI] WITH "
                       "(NOLOCK) WHERE [DocuTip] = ? AND [DocuNro] = ? ORDER BY [DocuTip], "
                       "[DocuNro] "));
    // An order's lines are few: read whole, in one round trip.
    st.bind(0, s["DocuTip"]).bind(1, s["DocuNro"]);
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        Value prod = Value(st.num(8, 0)), qty = Value(st.num(7, 4)), price = Value(st.num(6, 5)),
              rate = Value(st.num(5, 2)), orden = Value(st.num(4, 0)), bonus = Value(st.num(3, 2));
        line = Value(line.toInt() + 1);
        s.call(QStringLiteral("pikvent1"),
               {ktip, s["PediAsoNro"], line, prod, qty, price, rate, orden, "V", "N", orden,
                s["Ucod"], 0, bonus, s["Scod"]});
        if (offerCancel()) break;
    }
    if (st.status() == data::kFailed) s.error(st.lastError());
    st.close();
}

// 'AGREGAR': a new order for the branch and date of the filters, under the
// number reserved for it.
void add(ListScreen& s) {
    if (s["FEnt"].date().isEmpty()) {
        s.error(u("Tiene que digitar una fecha de entrega"));
        return;
    }
    if (s.integer("Sucu1") <= 0) {
        s.error(u("La sucursal no puede ser nula"));
        return;
    }
    Value& flag = s["Flag"];
    flag = Value(0);
    s.call(QStringLiteral("pestasucu"), {s["Sucu1"], flag});
    if (flag.toInt() != 1) {
        s.error(u("No se pudo encontrar la sucursal"));
        return;
    }
    Value& nro = s["Nro"];
    nro = Value(0);
    s.call(QStringLiteral("pgetpedi"), {s["Sucu1"], s["FEnt"], "READ", nro});
    if (nro.toInt() <= 0) {
        s.error(u("No se pudo adjudicar el número de día"));
        return;
    }
    s.call(entryProgram(s), {s["Sucu1"], s["FEnt"], nro, Value(Text(4)), Value(0)});
    s.setReload(1);
}

// An event on the current order: nothing without one.
ListFn onOrder(void (*act)(ListScreen&), int reload = 0) {
    return [act, reload](ListScreen& s) {
        if (!selected(s)) return;
        act(s);
        if (reload) s.setReload(reload);
    };
}

void declareGrid(ListDef& d) {
    d.filter("Sucu1", num(), Mask("999"), "Sucursal =");
    d.filter("FEnt", date(), Mask("99/99/9999"), "Fecha de Entrega =");
    d.filter("VNro", num(), Mask("999999"), u("Número >="));
    d.statement(
        "W26101",
        "SELECT T1.[DocuNro], T1.[DocuTip], T2.[PediAsoNro], T1.[DocuStatus], T2.[EntrEntre], "
        "T2.[EntrDir], T1.[DocuTotal], T1.[Nro_deudor], T1.[DocuMoneda], T1.[PediFch], "
        "T1.[SucuCod], T2.[CamiCod], T2.[HoraCod], T2.[EntrFamiNo], T2.[PediAsoTip], "
        "T1.[PediNro] FROM [DOCUME] T1 WITH (NOLOCK) LEFT JOIN [SPED] T2 WITH (NOLOCK) ON "
        "T2.[SucuCod] = T1.[SucuCod] AND T2.[PediFch] = T1.[PediFch] AND T2.[PediNro] = "
        "T1.[PediNro] WHERE (T1.[SucuCod] = ?) AND (T1.[PediFch] = ?) AND (T1.[PediNro] >= ?) "
        "ORDER BY T1.[SucuCod], T1.[PediFch], T1.[PediNro] ",
        {Param::field("Sucu1"), Param::field("FEnt"), Param::field("VNro")});
    d.loadOnDemand();
    d.systemColours = true;
    d.optionColumn(" Op. ");
    // The heading is the old one; the column holds the order number.
    d.column(" Fecha ", "PediNro", num(), Mask("999999"));
    d.column(" Tipo ", "PediAsoTip", txt(7), Mask("XXXXXXX")).upper();
    d.column(u(" Número "), "PediAsoNro", num(), Mask("9999999"));
    d.column(" Familia de Entrega ", "EntrFamiNo", txt(30), chars(30));
    d.column(" Stat. ", "Stat", txt(2), Mask("XX")).upper();
    d.column(" Horario ", "HoraCod", num(), Mask("999"));
    d.column(u(" Camión "), "CamiCod", num(), Mask("999"));
    d.keep("DocuMoneda", num()).keep("Nro_deudor", num()).keep("DocuTotal", num(2));
    d.keep("EntrDir", txt(30)).keep("EntrEntre", txt(30)).keep("DocuStatus", num());
    d.keep("DocuTip", txt(7)).keep("DocuNro", num()).keep("SucuCod", num());
    d.keep("PediFch", date());
    // Documents of other types may carry the order's key: they are neither
    // listed nor counted. Any fetched document lets ENTER walk. Once a row,
    // so the names and texts are made once.
    d.filterRows([](ListScreen& s) {
        static const QString found = QStringLiteral("Found"), tip = QStringLiteral("DocuTip");
        Value& f = s[found];
        if (f.toInt() == 0) f = Value(1);
        return s[tip].text().padded().startsWith(QLatin1String("PEDI"));
    });
    d.onLoad([](ListScreen& s) {
        static const QString status = QStringLiteral("DocuStatus"), stat = QStringLiteral("Stat");
        static const Value nc = Value(Text(2, u"NC")), tf = Value(Text(2, u"TF")),
                           ok = Value(Text(2, u"OK"));
        const int64_t st = s[status].toInt();
        s[stat] = st == -1 ? nc : st == 2 ? tf : ok;
        return s.append();
    });
    d.describeRow([](ListScreen& s) {
        QString text = s["EntrDir"].text().padded() + s["EntrEntre"].text().padded();
        while (text.endsWith(u' ')) text.chop(1);
        return text;
    });
}

void declareOptions(ListDef& d) {
    d.walkWith({u(kUnknownOption), /*clear*/ false, WalkReload::OnceTop});
    d.walkWhen([](ListScreen& s) { return s.integer("Found") != 0; });
    d.option('1', u("Edita el pedido"), edit);
    d.option('2', u("Líneas del pedido"), lines);
    d.option('3', u("Entregas del pedido"), deliveries);
    d.option('4', u("Vencimientos del pedido"), dueDates);
    d.option('5', u("Historia del pedido"), history);
    d.option('6', u("Elimina el pedido"), remove);
    d.option('C', u("Traslada el pedido al punto de venta"), toPointOfSale);
}

void declareEvents(ListDef& d) {
    d.on("START", [](ListScreen& s) {
        s.declare("PediMo", txt(1));
        s.declare("NullFe", date());
        s.declare("Nro", num());
        s.declare("Flag", num());
        s.declare("KTip", txt(7));
        s.declare("NLin", num());
        s.declare("Found", num());
        const auto set = [&](const char* name, const Value& value) {
            Field* f = s.field(QString::fromLatin1(name));
            f->value = f->old = value;
        };
        set("Sucu1", Value(Num(s.integer("Scod"))));
        set("FEnt", Value(s["Today"].date().addDays(1)));
        set("VNro", Value(0));
        if (Context::instance().hasDb())
            s["PediMo"] = Value(Text(1, salesPreference(db(), QStringLiteral("PrefPediCo"))));
    });
    d.on("AGREGAR", add);
    d.on("EDITAR", onOrder(edit));
    d.on("VISUALIZAR", onOrder(lines));
    d.on("ENTREGAS", onOrder(deliveries));
    d.on("VER VENCIMIENTOS", onOrder(dueDates));
    d.on("HISTORIA", onOrder(history));
    d.on("ELIMINAR", onOrder(remove, 1));
    d.on("IMPRIMIR", [](ListScreen& s) {
        if (s.integer("PediNro") > 0 && !hasDelivery(s)) return;
        s.call(QStringLiteral("pvprint"),
               {s["PediAsoTip"], s["PediAsoNro"], 5, s["DocuStatus"], ""});
    });
    d.on("REPARTO", [](ListScreen& s) { s.call(QStringLiteral("wreparto"), {s["NullFe"]}); });
    d.on("ELABORACION", [](ListScreen& s) { s.call(QStringLiteral("welabwks")); });
    d.on("ELEGIR", [](ListScreen&) {});
}

void declareButtons(ListDef& d) {
    d.pattern(Pattern::Classic);
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Agregar", "Ingresar Pedidos");
    d.tooltip("Eliminar", "6=Eliminar Pedido");
    d.tooltip("Editar", "1=Editar Pedido Sucursal");
    d.tooltip("Visualizar", u("2=Ver Líneas Pedido"));
    d.tooltip("Imprimir", "Imprimir Copia");
    d.tooltip("Elegir", "Seleccionar ->F4");
    d.hide({"Elegir"});
    d.addButton("Entregas", "Entregas", "3=Ver Entregas Pedido", "ENTREGAS");
    d.addButton("Ver Vencimientos", "Venci", "4=Ver Vencimientos", "VER VENCIMIENTOS");
    d.addButton("Historia", "Historia", "5=Historia de Pedido", "HISTORIA");
    d.addButton("Reparto", "Reparto", "7=Reparto", "REPARTO");
    d.addButton(u("Elaboración"), "Elabora", u("Emite Reporte de Elaboración"), "ELABORACION");
    // F7 is the delivery round's: the grid has no key for its previous page.
    d.key(Key::F3, "ELABORACION").key(Key::F7, "REPARTO");
    d.menuOrder = {"PANEL ID ON/OFF", "REPARTO",    "ELABORACION", "AGREGAR",
                   "EDITAR",          "VISUALIZAR", "ENTREGAS",    "VER VENCIMIENTOS",
                   "HISTORIA",        "ELIMINAR",   "IMPRIMIR",    "ELEGIR"};
}

}  // namespace

void registerOrderBook() {
    ListDef d("wfrontp", "WFrontP", "Pedidos por Sucursal y Fecha", 262342);
    declareGrid(d);
    declareOptions(d);
    declareEvents(d);
    declareButtons(d);
    registerList(d);
}

}  // namespace vuk::orders
