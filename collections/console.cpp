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

namespace vuk::collections {

using namespace vuk::ui;
using namespace console;

namespace {

constexpr int kHelp = 263230;
const char* kMoneyMask = "999999999.99";

// START: the series, the VAT factor and the three dates of the list.
void start(ListScreen& s) {
    v(s, "FVacia") = Value(Date());
    Value& series = s.declare(q("Serie"), txt(2));
    s.call(q("pgetseri"), {"OCOB", series});
    v(s, "Cli") = Value(Num(0));
    v(s, "CliVerif") = Value(Num(0));
    Value& vat = s.declare(q("TablaIva1"), Value(Array(23, 10, num(2))));
    Value& vat2 = s.declare(q("TablaIva2"), Value(Array(23, 8, txt(6))));
    s.call(q("pcargar2"), {vat, vat2, v(s, "Today")});
    const Num pct = vat.array().at(21, 10).num();
    v(s, "FactorIva") = Value((Num(1) + Num::divide(pct, Num(100), 4)).rounded(4));
    const Date day = v(s, "Today").date();
    v(s, "Fecha1") = Value(day);
    v(s, "Fecha2") = Value(day.addMonths(1));
    v(s, "Fecha3") = Value(day);
}

// REFRESH: the totals start again and pvcarga gives the list.
void refresh(ListScreen& s) {
    for (const char* t : {"Total", "Acum", "TotMora", "AcMora"})
        v(s, t) = Value(Num::fromRaw(0, 2));
    v(s, "Lista") = Value(Array());
    v(s, "Items") = Value(Num(0));
    // psitcli, in LOAD, takes what pvcarga reads of the customer's account.
    if (Context::instance().hasDb()) shareDueReads(db());
    s.call(q("pvcarga"), {v(s, "Cli"), v(s, "Mon"), v(s, "Crit"), v(s, "Fecha1"), v(s, "Fecha2"),
                          v(s, "Fecha3"), v(s, "Lista"), v(s, "Items"), v(s, "FactorIva")});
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
        auto& st = db().prepare(q("W10862"),
                                q("SELECT T1.[Nro_deudor], T1.[Nom_deudor], T1.[HabiCod], "
                                  "T2.[HabiDes], T1.[DeudWindow] FROM [DEUDOR] T1 WITH (NOLOCK) "
                                  "LEFT JOIN [HABILI] T2 WITH (NOLOCK) ON T2.[HabiCod] = "
                                  "T1.[HabiCod] WHERE (T1.[Nro_deudor] = ?) ORDER BY "
                                  "T1.[Nro_deudor] "));
        st.setRowLimit(1);
        st.bind(0, v(s, "Cli"));
        const bool found = st.fetchFirst() == data::kRow;
        Value customer = Value(Num(0));
        if (found) {
            customer = Value(Num(st.integer(0)));
            v(s, "CliNom") = Value(Text(30, st.str(1)));
            v(s, "habicod") = Value(Num(st.integer(2)));
            v(s, "Habides") = Value(Text(40, st.str(3)));
            v(s, "deudwindow") = Value(st.num(4, 2));
        }
        st.close();
        if (found) {
            s.call(q("psitcli"), {customer, v(s, "statcli"), ""});
            offerCancel();
        }
    }
    endSharedDueReads();
    const Array& list = v(s, "Lista").array();
    const int items = int(v(s, "Items").toInt());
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
    v(s, "Total") = Value(total.rounded(2));
    v(s, "TotMora") = Value(totMora.rounded(2));
    return 1;
}

// Leaving Cliente: a customer not verified last is verified now.
bool customerCheck(Screen& s) {
    if (s.integer(q("Cli")) == s.integer(q("CliVerif"))) return true;
    Value& credits = s.declare(q("FlagCred"), num());
    Value& foreign = s.declare(q("FlagME"), num());
    credits = Value(Num(0));
    foreign = Value(Num(0));
    s.call(q("pwarning"), {s[q("Cli")], credits, foreign});
    s[q("CliVerif")] = s[q("Cli")];
    if (Button* b = s.button(q("Creditos"))) b->enabled = credits.toInt() != 0;
    if (foreign.toInt() == 1)
        s.error(q(" El Cliente tiene Débitos Pendientes en Moneda Extranjera"));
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
    v(s, "Acum") = Value(acum.rounded(2));
    v(s, "AcMora") = Value(acMora.rounded(2));
}

// The Real cell of a changed row: on to the next row, up from the last.
void realValidated(ListScreen& s) {
    const int last = s.rowCount() - 1;
    s.goToRow(s.cursor() == last ? s.cursor() - 1 : s.cursor() + 1);
}

// 'IMPRIMIR': the customer's account, by the flags of the criterion.
void print(ListScreen& s) {
    if (s.integer(q("Cli")) == 0) {
        s.error(q("Debe Seleccionar un Cliente"));
        return;
    }
    // The criteria each flag stands for: Negociable, Pautado, Retención, Ya
    // Negociado, Retención en Curso; "Todo" sets the first four.
    static const char* const flags[] = {"FNeg", "FPau", "FRet", "FYaNeg", "FRetCur"};
    static const char* const criteria = "NPRX$";
    const QString crit = s.str(q("Crit"));
    std::vector<Arg> args{s[q("Cli")]};
    for (int i = 0; i < 5; ++i) {
        const bool on = crit.isEmpty() ? i < 4 : crit == QChar::fromLatin1(criteria[i]);
        Value& f = s.declare(QString::fromLatin1(flags[i]), txt(1));
        f = Value(Text(1, on ? u"S" : u"N"));
        args.emplace_back(f);
    }
    s.call(q("wctasoc"), std::move(args));
}

ListDef consoleDef() {
    ListDef d("wcobran2", "WCobran2", q("Cobranza por Vencimientos"), kHelp);
    d.field("Cli", num(), Mask(q("999,999")), q("Cliente"))
        .filter()
        .picker(q("wseldeud"))
        .check(customerCheck);
    d.field("CliNom", txt(30), chars(30)).readOnly().upper();
    d.field("habicod", num(), Mask(q("999")), q("Habilitación")).readOnly().line(1);
    d.field("Habides", txt(40), chars(40)).readOnly().upper().line(1);
    d.field("deudwindow", num(2), Mask(q(kMoneyMask)), q("Crédito ")).readOnly().line(2);
    d.field("statcli", txt(25), chars(25), q("Status")).readOnly().line(2);
    d.field("Mon", num(), Mask(q("99")), q("Moneda")).filter().picker(q("wselmone")).line(3);
    d.field("Crit", txt(1), Mask(), q("Criterio"))
        .choices({{" ", "Todo"},
                  {"P", "Pautado"},
                  {"N", "Negociable"},
                  {"R", "Retención"},
                  {"X", "Ya Negociado"},
                  {"$", "Retención en Curso"}})
        .filter()
        .line(3);
    d.field("Total", num(2), Mask(q(kMoneyMask)), q("Deuda Neta")).readOnly().belowGrid();
    d.field("Acum", num(2), Mask(q(kMoneyMask))).readOnly().belowGrid();
    d.field("TotMora", num(2), Mask(q(kMoneyMask)), q("Mora (IVA Incl)"))
        .readOnly()
        .belowGrid()
        .line(1);
    d.field("AcMora", num(2), Mask(q(kMoneyMask))).readOnly().belowGrid().line(1);

    d.fillFromList();
    d.loadOnDemand();
    d.noEnter();
    d.column(q(" Tipo "), "Tip", txt(7), Mask(q("XXXXXXX"))).upper();
    d.column(q(" Nro "), "Nro", num(), Mask(q("9999999")));
    d.column(q(" Fecha "), "FVto", date(), Mask(q("99/99/9999"))).editable();
    d.column(q(" Mon "), "SMon", txt(5), Mask(q("XXXXX"))).editable();
    d.column(q(" Pendiente MN "), "Pend", num(2), Mask(q(kMoneyMask)));
    d.column(q(" A Cobrar "), "Cobrar", num(2), Mask(q(kMoneyMask)))
        .onRightClick([](ListScreen& s) {
            s.call(q("wvervenc"), {v(s, "Tip"), v(s, "Nro")});
        });
    d.column(q(" Tipo "), "VTip", txt(3), Mask(q("XXX"))).upper();
    d.column(q(" Real "), "Real", num(2), Mask(q(kMoneyMask)))
        .editable()
        .enterStores()
        .onValidate(realValidated);
    d.keep("Fecha", date()).keep("PDesc", txt(30)).keep("PAfc", txt(13));
    d.rowHint = [](const ListScreen& s, int row) {
        return s.cell(row, q("PAfc")).text().padded() + u' ' +
               s.cell(row, q("PDesc")).text().padded() + u' ' +
               formatDate(s.cell(row, q("Fecha")).date());
    };
    d.onLineActivation(lineActivation);

    d.tooltip("Agregar", q("Agregar"))
        .tooltip("Eliminar", q("Eliminar Información"))
        .tooltip("Editar", q("Editar"))
        .tooltip("Visualizar", q("2=Ver Cabezal del Comprobante"))
        .tooltip("Elegir", q("Elegir"))
        .tooltip("Confirmar", q("Cobrar Item Seleccionado"))
        .tooltip("Salir", q("Vuelve al Diálogo Anterior"))
        .tooltip("Renovar", q("Refrescar Pantalla"))
        .tooltip("Imprimir", q("Imprimir"))
        .tooltip("Ayuda", q("Ayuda sobre este Diálogo"))
        .picture("Imprimir", q("cuenta"));
    // The column's own buttons stand before Ayuda.
    d.addButton("Aplicar", "aplicar", q("F7=Aplicar"), q("CALCULAR ASIGNACIÓN"));
    d.addButton("Negociar", "negociar", q("F8=Negociar"), q("NEGOCIAR"));
    std::stable_partition(d.buttons.begin(), d.buttons.end(),
                          [](const Button& b) { return b.name != QLatin1String("Ayuda"); });
    for (const char* field : {"Cli", "Mon"}) {
        d.addButton(QStringLiteral("Flecha ") + q(field), "flechita", q("Elegir"), q("ELEGIR"));
        d.buttons.back().beside = q(field);
    }
    d.addButton("Cuenta", "Cuenta", q("Imprimir"), q("IMPRIMIR"), true);
    d.addButton("Creditos", "VerCred", q("Creditos"), q("CREDITOS"), true);
    d.addButton("Procesar", "procesar", q("F9=Procesar"), q("PROCESAR"), true);
    d.buttons.back().beside = q("AcMora");
    d.hide({"Agregar", "Eliminar", "Editar"}).disable({"Creditos"});
    d.key(Key::F7, q("CALCULAR ASIGNACIÓN"))
        .key(Key::F8, q("NEGOCIAR"))
        .key(Key::F9, q("PROCESAR"))
        .key(Key::F10, KeyAction::none())
        .key(Key::F11, KeyAction::none())
        .key(Key::F12, KeyAction::none());

    d.on("START", [](ListScreen& s) {
        s.declare(q("FVacia"), date());
        s.declare(q("CliVerif"), num());
        s.declare(q("FactorIva"), num(4));
        for (const char* n : {"Fecha1", "Fecha2", "Fecha3"}) s.declare(q(n), date());
        s.declare(q("Lista"), Value(Array()));
        s.declare(q("Items"), num());
        // The cash amount of a renegotiation by profile, kept from one to
        // the next.
        s.declare(q("ContNeg"), num(2));
        start(s);
    });
    d.on("REFRESH", refresh);
    d.onLoad(load);
    d.on("VISUALIZAR", [](ListScreen& s) { s.call(q("wvvercab"), {v(s, "Tip"), v(s, "Nro")}); });
    d.on("IMPRIMIR", print);
    d.on("CREDITOS", [](ListScreen& s) {
        s.call(q("wcreditos"), {v(s, "Cli"), 0});
        s.setReload(1);
    });
    for (const char* name : {"AGREGAR", "EDITAR", "ELIMINAR"})
        d.on(q(name), [](ListScreen& s) { s.setReload(2); });
    d.on(q("CALCULAR ASIGNACIÓN"), allocateTotal);
    d.on(q("PROCESAR"), processOrder);
    d.on(q("NEGOCIAR"), renegotiate);
    return d;
}

}  // namespace

void registerConsole() {
    registerList(consoleDef());
}

}  // namespace vuk::collections
