// The collection console wcobran2: a customer's open due dates in one
// currency, the amounts collected now typed or allocated into them, and the
// collection order made from them.

#include "collections/console.h"

#include "collections/dues.h"
#include "collections/parts.h"
#include "collections/rules.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::collections {

using namespace vuk::ui;
using namespace console;

namespace {

constexpr int kHelp = 263230;
const char* kMoneyMask = "999999999.99";

// START: the series, the VAT factor and the three dates of the list.
void start(ListScreen& s) {
    s["FVacia"] = Value(Date());
    Value& series = s.declare(u("Serie"), txt(2));
    s.call(u("pgetseri"), {"OCOB", series});
    s["Cli"] = Value(Num(0));
    s["CliVerif"] = Value(Num(0));
    Value& vat = s.declare(u("TablaIva1"), Value(Array(23, 10, num(2))));
    Value& vat2 = s.declare(u("TablaIva2"), Value(Array(23, 8, txt(6))));
    s.call(u("pcargar2"), {vat, vat2, s["Today"]});
    const Num pct = vat.array().at(21, 10).num();
    s["FactorIva"] = Value((Num(1) + Num::divide(pct, Num(100), 4)).rounded(4));
    const Date day = s["Today"].date();
    s["Fecha1"] = Value(day);
    s["Fecha2"] = Value(day.addMonths(1));
    s["Fecha3"] = Value(day);
}

// REFRESH: the totals start again and pvcarga gives the list.
void refresh(ListScreen& s) {
    for (const char* t : {"Total", "Acum", "TotMora", "AcMora"})
        s[QString::fromUtf8(t)] = Value(Num::fromRaw(0, 2));
    s["Lista"] = Value(Array());
    s["Items"] = Value(Num(0));
    // psitcli, in LOAD, takes what pvcarga reads of the customer's account.
    if (Context::instance().hasDb()) shareDueReads(db());
    s.call(u("pvcarga"), {s["Cli"], s["Mon"], s["Crit"], s["Fecha1"], s["Fecha2"], s["Fecha3"],
                          s["Lista"], s["Items"], s["FactorIva"]});
}

// A text of the list in a row variable's width: shared as it is when
// pvcarga made it in that width.
Value inWidth(const Value& v, int width) {
    if (v.isText()) {
        Text t = v.text();
        if (t.width() == width) return Value(std::move(t));
    }
    return Value(Text(width, v.str()));
}

// The affected document as the row keeps it: its type in 7, its number
// right-aligned in 7, built in one string.
Text affected(const Value& type, const Value& number) {
    const Text t = type.text();
    const QString n = QString::number(number.toInt());
    QString out;
    out.reserve(std::max<qsizetype>(t.padded().size(), 7) + std::max<qsizetype>(n.size(), 7));
    out += t.padded();
    if (out.size() < 7) out.resize(7, QLatin1Char(' '));
    for (qsizetype k = n.size(); k < 7; ++k) out += QLatin1Char(' ');
    out += n;
    return Text::adopt(13, std::move(out));
}

// LOAD: the customer's values, then one row per item of the list.
int load(ListScreen& s) {
    if (Context::instance().hasDb()) {
        auto& st = db().prepare(u("W10862"),
                                u("SELECT T1.[Nro_deudor], T1.[Nom_deudor], T1.[HabiCod], "
                                  "T2.[HabiDes], T1.[DeudWindow] FROM [DEUDOR] T1 WITH (NOLOCK) "
                                  "LEFT JOIN [HABILI] T2 WITH (NOLOCK) ON T2.[HabiCod] = "
                                  "T1.[HabiCod] WHERE (T1.[Nro_deudor] = ?) ORDER BY "
                                  "T1.[Nro_deudor] "));
        st.setRowLimit(1);
        st.bind(0, s["Cli"]);
        const bool found = st.fetchFirst() == data::kRow;
        Value customer = Value(Num(0));
        if (found) {
            customer = Value(Num(st.integer(0)));
            s["CliNom"] = Value(Text(30, st.str(1)));
            s["habicod"] = Value(Num(st.integer(2)));
            s["Habides"] = Value(Text(40, st.str(3)));
            s["deudwindow"] = Value(st.num(4, 2));
        }
        st.close();
        if (found) {
            s.call(u("psitcli"), {customer, s["statcli"], ""});
            offerCancel();
        }
    }
    endSharedDueReads();
    const Array& list = s["Lista"].array();
    const int items = int(s["Items"].toInt());
    // The row variables by index, found once.
    const auto at = [&s](const char* name) { return s.rowVarIndex(QString::fromUtf8(name)); };
    const int nro = at("Nro"), pend = at("Pend"), tip = at("Tip"), smon = at("SMon"),
              vtip = at("VTip"), fecha = at("Fecha"), fvto = at("FVto"), pafc = at("PAfc"),
              pdesc = at("PDesc"), cobrar = at("Cobrar"), real = at("Real");
    Num total = amount(s, "Total"), totMora = amount(s, "TotMora");
    for (int i = 1; i <= items && !userCancelled(); ++i) {
        const Num p = (list.at(i, 3).num() - list.at(i, 4).num()).rounded(2);
        const Num c = list.at(i, 13).num().rounded(2);
        s.rowVarAt(nro) = Value(Num(list.at(i, 1).toInt()));
        s.rowVarAt(pend) = Value(p);
        s.rowVarAt(tip) = inWidth(list.at(i, 5), 7);
        s.rowVarAt(smon) = inWidth(list.at(i, 6), 5);
        s.rowVarAt(vtip) = inWidth(list.at(i, 7), 3);
        s.rowVarAt(fecha) = Value(list.at(i, 8).date());
        s.rowVarAt(fvto) = Value(list.at(i, 9).date());
        s.rowVarAt(pafc) = Value(affected(list.at(i, 10), list.at(i, 11)));
        s.rowVarAt(pdesc) = inWidth(list.at(i, 12), 30);
        s.rowVarAt(cobrar) = Value(c);
        s.rowVarAt(real) = Value(Num::fromRaw(0, 2));
        total += c;
        if (hasArrears(p, c)) totMora += c - p;
        if (s.append() == 2) break;
    }
    s["Total"] = Value(total.rounded(2));
    s["TotMora"] = Value(totMora.rounded(2));
    return 1;
}

// Leaving Cliente: a customer not verified last is verified now.
bool customerCheck(Screen& s) {
    if (s.integer(u("Cli")) == s.integer(u("CliVerif"))) return true;
    Value& credits = s.declare(u("FlagCred"), num());
    Value& foreign = s.declare(u("FlagME"), num());
    credits = Value(Num(0));
    foreign = Value(Num(0));
    s.call(u("pwarning"), {s[u("Cli")], credits, foreign});
    s[u("CliVerif")] = s[u("Cli")];
    if (Button* b = s.button(u("Creditos"))) b->enabled = credits.toInt() != 0;
    if (foreign.toInt() == 1)
        s.error(u(" El Cliente tiene Débitos Pendientes en Moneda Extranjera"));
    s.notify(Repaint);
    return true;
}

// Each time a row becomes current: both totals of the Real amounts again.
void lineActivation(ListScreen& s) {
    Num acum = Num::fromRaw(0, 2), acMora = Num::fromRaw(0, 2);
    // Found once: the walk reads them on every row.
    static RowVars<3> row({"Real", "Pend", "Cobrar"});
    if (!row.bind(s)) return;
    s.walkRows([&](ListScreen&) {
        const Num real = row[0].num(), pend = row[1].num(), c = row[2].num();
        acum += real;
        if (hasArrears(pend, c) && pend.sign() > 0) acMora += arrearsShare(pend, c, real);
    });
    s["Acum"] = Value(acum.rounded(2));
    s["AcMora"] = Value(acMora.rounded(2));
}

// The Real cell of a changed row: on to the next row, up from the last.
void realValidated(ListScreen& s) {
    const int last = s.rowCount() - 1;
    s.goToRow(s.cursor() == last ? s.cursor() - 1 : s.cursor() + 1);
}

// 'IMPRIMIR': the customer's account, by the flags of the criterion.
void print(ListScreen& s) {
    if (s.integer(u("Cli")) == 0) {
        s.error(u("Debe Seleccionar un Cliente"));
        return;
    }
    // The criteria each flag stands for: Negociable, Pautado, Retención, Ya
    // Negociado, Retención en Curso; "Todo" sets the first four.
    static const char* const flags[] = {"FNeg", "FPau", "FRet", "FYaNeg", "FRetCur"};
    static const char* const criteria = "NPRX$";
    const QString crit = s.str(u("Crit"));
    std::vector<Arg> args{s[u("Cli")]};
    for (int i = 0; i < 5; ++i) {
        const bool on = crit.isEmpty() ? i < 4 : crit == QChar::fromLatin1(criteria[i]);
        Value& f = s.declare(QString::fromLatin1(flags[i]), txt(1));
        f = Value(Text(1, on ? u"S" : u"N"));
        args.emplace_back(f);
    }
    s.call(u("wctasoc"), std::move(args));
}

ListDef consoleDef() {
    ListDef d("wcobran2", "WCobran2", u("Cobranza por Vencimientos"), kHelp);
    d.field("Cli", num(), Mask(u("999,999")), u("Cliente"))
        .filter()
        .picker(u("wseldeud"))
        .check(customerCheck);
    d.field("CliNom", txt(30), chars(30)).readOnly().upper();
    d.field("habicod", num(), Mask(u("999")), u("Habilitación")).readOnly().line(1);
    d.field("Habides", txt(40), chars(40)).readOnly().upper().line(1);
    d.field("deudwindow", num(2), Mask(u(kMoneyMask)), u("Crédito ")).readOnly().line(2);
    d.field("statcli", txt(25), chars(25), u("Status")).readOnly().line(2);
    d.field("Mon", num(), Mask(u("99")), u("Moneda")).filter().picker(u("wselmone")).line(3);
    d.field("Crit", txt(1), Mask(), u("Criterio"))
        .choices({{" ", "Todo"},
                  {"P", "Pautado"},
                  {"N", "Negociable"},
                  {"R", "Retención"},
                  {"X", "Ya Negociado"},
                  {"$", "Retención en Curso"}})
        .filter()
        .line(3);
    d.field("Total", num(2), Mask(u(kMoneyMask)), u("Deuda Neta")).readOnly().belowGrid();
    d.field("Acum", num(2), Mask(u(kMoneyMask))).readOnly().belowGrid();
    d.field("TotMora", num(2), Mask(u(kMoneyMask)), u("Mora (IVA Incl)"))
        .readOnly()
        .belowGrid()
        .line(1);
    d.field("AcMora", num(2), Mask(u(kMoneyMask))).readOnly().belowGrid().line(1);

    d.fillFromList();
    d.loadOnDemand();
    d.noEnter();
    d.column(u(" Tipo "), "Tip", txt(7), Mask(u("XXXXXXX"))).upper();
    d.column(u(" Nro "), "Nro", num(), Mask(u("9999999")));
    d.column(u(" Fecha "), "FVto", date(), Mask(u("99/99/9999"))).editable();
    d.column(u(" Mon "), "SMon", txt(5), Mask(u("XXXXX"))).editable();
    d.column(u(" Pendiente MN "), "Pend", num(2), Mask(u(kMoneyMask)));
    d.column(u(" A Cobrar "), "Cobrar", num(2), Mask(u(kMoneyMask)))
        .onRightClick([](ListScreen& s) {
            s.call(u("wvervenc"), {s["Tip"], s["Nro"]});
        });
    d.column(u(" Tipo "), "VTip", txt(3), Mask(u("XXX"))).upper();
    d.column(u(" Real "), "Real", num(2), Mask(u(kMoneyMask)))
        .editable()
        .enterStores()
        .onValidate(realValidated);
    d.keep("Fecha", date()).keep("PDesc", txt(30)).keep("PAfc", txt(13));
    d.rowHint = [](const ListScreen& s, int row) {
        return s.cell(row, u("PAfc")).text().padded() + u' ' +
               s.cell(row, u("PDesc")).text().padded() + u' ' +
               formatDate(s.cell(row, u("Fecha")).date());
    };
    d.onLineActivation(lineActivation);

    d.tooltip("Agregar", u("Agregar"))
        .tooltip("Eliminar", u("Eliminar Información"))
        .tooltip("Editar", u("Editar"))
        .tooltip("Visualizar", u("2=Ver Cabezal del Comprobante"))
        .tooltip("Elegir", u("Elegir"))
        .tooltip("Confirmar", u("Cobrar Item Seleccionado"))
        .tooltip("Salir", u("Vuelve al Diálogo Anterior"))
        .tooltip("Renovar", u("Refrescar Pantalla"))
        .tooltip("Imprimir", u("Imprimir"))
        .tooltip("Ayuda", u("Ayuda sobre este Diálogo"))
        .picture("Imprimir", u("cuenta"));
    // The column's own buttons stand before Ayuda.
    d.addButton("Aplicar", "aplicar", u("F7=Aplicar"), u("CALCULAR ASIGNACIÓN"));
    d.addButton("Negociar", "negociar", u("F8=Negociar"), u("NEGOCIAR"));
    std::stable_partition(d.buttons.begin(), d.buttons.end(),
                          [](const Button& b) { return b.name != QLatin1String("Ayuda"); });
    for (const char* field : {"Cli", "Mon"}) {
        d.addButton(QStringLiteral("Flecha ") + u(field), "flechita", u("Elegir"), u("ELEGIR"));
        d.buttons.back().beside = u(field);
    }
    d.addButton("Cuenta", "Cuenta", u("Imprimir"), u("IMPRIMIR"), true);
    d.addButton("Creditos", "VerCred", u("Creditos"), u("CREDITOS"), true);
    d.addButton("Procesar", "procesar", u("F9=Procesar"), u("PROCESAR"), true);
    d.buttons.back().beside = u("AcMora");
    d.hide({"Agregar", "Eliminar", "Editar"}).disable({"Creditos"});
    d.key(Key::F7, u("CALCULAR ASIGNACIÓN"))
        .key(Key::F8, u("NEGOCIAR"))
        .key(Key::F9, u("PROCESAR"))
        .key(Key::F10, KeyAction::none())
        .key(Key::F11, KeyAction::none())
        .key(Key::F12, KeyAction::none());

    d.on("START", [](ListScreen& s) {
        s.declare(u("FVacia"), date());
        s.declare(u("CliVerif"), num());
        s.declare(u("FactorIva"), num(4));
        for (const char* n : {"Fecha1", "Fecha2", "Fecha3"}) s.declare(u(n), date());
        s.declare(u("Lista"), Value(Array()));
        s.declare(u("Items"), num());
        // The cash amount of a renegotiation by profile, kept from one to
        // the next.
        s.declare(u("ContNeg"), num(2));
        start(s);
    });
    d.on("REFRESH", refresh);
    d.onLoad(load);
    d.on("VISUALIZAR", [](ListScreen& s) { s.call(u("wvvercab"), {s["Tip"], s["Nro"]}); });
    d.on("IMPRIMIR", print);
    d.on("CREDITOS", [](ListScreen& s) {
        s.call(u("wcreditos"), {s["Cli"], 0});
        s.setReload(1);
    });
    for (const char* name : {"AGREGAR", "EDITAR", "ELIMINAR"})
        d.on(u(name), [](ListScreen& s) { s.setReload(2); });
    d.on(u("CALCULAR ASIGNACIÓN"), allocateTotal);
    d.on(u("PROCESAR"), processOrder);
    d.on(u("NEGOCIAR"), renegotiate);
    return d;
}

}  // namespace

void registerConsole() {
    registerList(consoleDef());
}

}  // namespace vuk::collections
