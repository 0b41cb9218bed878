// The enquiries of one account, each given its code by reference: the
// ledger on screen (wmayorpa) and as a report (wcualmay, rcualmay), the
// entry lines (wpases), the balances by branch or journal (wsaldos), the
// month's balance (wsaldmen) and the cost-centre balances (wcualbal). Every
// one reads the account's lines through LINAST_IMPUTA joined to their entry
// headers, and sums them exactly: a balance is debits minus credits.

#include <map>

#include "accounts/accounts.h"
#include "accounts/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "framework/output/report.h"

namespace vuk::accounts {

using namespace ui;

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

Num zero() {
    return Num::fromRaw(0, 2);
}

struct Line {
    Date day;
    int entry = 0;
    int journal = 0;
    int branch = 0;
    QString about;
    Num debit = zero(), credit = zero();
    QString folderType;
    int64_t folder = 0;
};

// The account's lines dated within [from, to], in date and entry order.
template <class Fn>
void forLines(const Value& account, const Date& from, const Date& to, Fn&& fn) {
    if (!Context::instance().hasDb()) return;
    auto& st = db().prepare(
        QStringLiteral("accounts_lines"),
        QStringLiteral(
            "SELECT T2.[Fecha_asie], T1.[Nro_asient], T2.[Tipo_diari], T2.[CSucuCod], "
            "T1.[LAsiConcep], T2.[AsieConcep], T1.[LAsiDebe], T1.[LAsiHaber], T1.[CarpTipo], "
            "T1.[CarpNro] FROM [LINAST] T1 WITH (NOLOCK) INNER JOIN [CABAST] T2 WITH (NOLOCK) "
            "ON T2.[Nro_asient] = T1.[Nro_asient] WHERE (T1.[Cod_imputa] = ?) AND "
            "(T2.[Fecha_asie] >= ?) AND (T2.[Fecha_asie] <= ?) ORDER BY T2.[Fecha_asie], "
            "T1.[Nro_asient], T1.[LAsiLin] "));
    st.bind(0, Value(account.num().rounded(2))).bind(1, Value(from)).bind(2, Value(to));
    Line l;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        l.day = st.date(0);
        l.entry = int(st.integer(1));
        l.journal = int(st.integer(2));
        l.branch = int(st.integer(3));
        l.about = st.str(4).trimmed();
        if (l.about.isEmpty()) l.about = st.str(5).trimmed();
        l.debit = st.num(6, 2);
        l.credit = st.num(7, 2);
        l.folderType = st.str(8).trimmed();
        l.folder = st.integer(9);
        fn(l);
    }
    st.close();
}

Date farFuture() {
    return Date(9999, 12, 31);
}

std::pair<Date, Date> monthOf(const QDate& d) {
    return {Date(d.year(), d.month(), 1), Date(d.year(), d.month(), d.daysInMonth())};
}

void setKept(Screen& s, const QString& name, const Value& v) {
    s[name].receive(v);
    if (Field* f = s.field(name)) f->old = s[name];
}

// The account above every enquiry: its code, handed in, and its group's
// name.
void accountLine(ListDef& d) {
    d.argument();
    d.field("Cod_imputa", accountShape(), Mask(kAccountMask), u8("Imputación")).readOnly();
    d.field("Nom_rubro", txt(30), chars(30)).readOnly().upper();
}
void startAccount(ListScreen& s) {
    setKept(s, "Cod_imputa", Value(s.argument().num().rounded(2)));
    s["Nom_rubro"] = Value(Text(30, groupNameOf(s["Cod_imputa"])));
}

void periodFilters(ListDef& d) {
    d.filter("Desde", date(), Mask("99/99/9999"), "Desde");
    d.filter("Hasta", date(), Mask("99/99/9999"), "Hasta");
}
void startMonth(ListScreen& s) {
    const auto [from, to] = monthOf(services().today());
    setKept(s, "Desde", Value(from));
    setKept(s, "Hasta", Value(to));
}

// A list that only shows what its LOAD builds.
ListDef enquiryList(const char* program, const char* display, const char* caption, int help,
                    bool walks = false) {
    ListDef d(QString::fromLatin1(program), QString::fromLatin1(display), u8(caption), help);
    accountLine(d);
    d.fillFromList();
    d.pattern(Pattern::Classic);
    d.hide({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    if (!walks) {
        d.hide({"Confirmar"});
        d.noEnter();
    }
    for (Key k : {Key::F3, Key::F4, Key::F6}) d.key(k, KeyAction::none());
    d.menuOrder = {"PANEL ID ON/OFF"};
    return d;
}

// A new row's values blank, without touching the row appended last (as
// clearRow would).
void blankRow(ListScreen& s) {
    for (const Column& c : s.columns())
        if (!c.var.isEmpty()) s[c.var] = blankOf(s[c.var]);
}

void amountColumns(ListDef& d, bool balance) {
    d.column(" Debe ", "Debe", num(2), Mask(kAmountMask));
    d.column(" Haber ", "Haber", num(2), Mask(kAmountMask));
    if (balance) d.column(" Saldo ", "Saldo", num(2), Mask(kAmountMask));
}

void lineColumns(ListDef& d) {
    d.column(" Fecha ", "Fecha", date(), Mask("99/99/9999"));
    d.column(" Asiento ", "Nro_asient", num(), Mask("999999"));
    d.column(" Diario ", "Tipo_diari", num(), Mask("9"));
    d.column(" Suc. ", "CSucuCod", num(), Mask("999"));
    d.column(" Concepto ", "Concepto", txt(40), chars(40));
}

void putLine(ListScreen& s, const Line& l) {
    s["Fecha"] = Value(l.day);
    s["Nro_asient"] = Value(Num(l.entry));
    s["Tipo_diari"] = Value(Num(l.journal));
    s["CSucuCod"] = Value(Num(l.branch));
    s["Concepto"] = Value(Text(40, l.about));
    s["Debe"] = Value(l.debit);
    s["Haber"] = Value(l.credit);
}

// ---------------------------------------------------------------- the ledger

struct Ledger {
    Num opening = zero();
    std::vector<Line> lines;
};

Ledger ledgerOf(const Value& account, const Date& from, const Date& to) {
    Ledger g;
    forLines(account, Date::empty(), to, [&](const Line& l) {
        if (l.day < from)
            g.opening += l.debit - l.credit;
        else
            g.lines.push_back(l);
    });
    return g;
}

ListDef ledgerScreen() {
    ListDef d = enquiryList("wmayorpa", "WMayorPa", "Mayor de la Cuenta", 262745);
    periodFilters(d);
    lineColumns(d);
    amountColumns(d, true);
    d.on("START", [](ListScreen& s) {
        startAccount(s);
        startMonth(s);
    });
    d.onLoad([](ListScreen& s) {
        const Ledger g = ledgerOf(s["Cod_imputa"], s["Desde"].date(), s["Hasta"].date());
        blankRow(s);
        s["Concepto"] = Value(Text(40, u8("Saldo Anterior")));
        s["Saldo"] = Value(g.opening);
        if (s.append() == 2) return 2;
        Num balance = g.opening;
        for (const Line& l : g.lines) {
            blankRow(s);
            putLine(s, l);
            balance += l.debit - l.credit;
            s["Saldo"] = Value(balance);
            if (s.append() == 2) return 2;
        }
        return 1;
    });
    return d;
}

// rcualmay: account, from, to, file, format, destination.
void ledgerReport(Args& a) {
    const Value account = a.size() > 0 ? a[0] : Value();
    const Date from = a.size() > 1 ? a[1].date() : Date();
    const Date to = a.size() > 2 ? a[2].date() : Date();
    const Ledger g = ledgerOf(account, from, to);
    std::vector<report::Row> rows;
    rows.push_back({Value(Date()), Value(Num(0)), Value(Num(0)), Value(Num(0)),
                    Value(Text(40, u8("Saldo Anterior"))), Value(zero()), Value(zero()),
                    Value(g.opening)});
    Num balance = g.opening;
    for (const Line& l : g.lines) {
        balance += l.debit - l.credit;
        rows.push_back({Value(l.day), Value(Num(l.entry)), Value(Num(l.journal)),
                        Value(Num(l.branch)), Value(Text(40, l.about)), Value(l.debit),
                        Value(l.credit), Value(balance)});
    }
    Report r(QStringLiteral("Mayor de la Cuenta"));
    r.param(u8("Imputación"),
            QStringLiteral("%1  %2").arg(Mask(kAccountMask).format(Value(account.num().rounded(2))),
                                         groupNameOf(account)))
        .param(u8("Período"), QStringLiteral("%1 a %2").arg(formatDate(from), formatDate(to)))
        .rows(std::move(rows))
        .column(QStringLiteral("Fecha"), 10, QStringLiteral("99/99/9999"), 0)
        .column(QStringLiteral("Asiento"), 7, QString(),
                [](const report::Row& v) {
                    return v[1].toInt() ? Value(Text(7, QString::number(v[1].toInt())))
                                        : Value(Text(7));
                })
        .align(report::Align::Right)
        .column(QStringLiteral("Diario"), 6, QStringLiteral("9"), 2)
        .column(QStringLiteral("Suc."), 4, QStringLiteral("999"), 3)
        .column(QStringLiteral("Concepto"), 40, QString(), 4)
        .column(QStringLiteral("Debe"), 17, QString::fromLatin1(kAmountMask), 5)
        .sum()
        .column(QStringLiteral("Haber"), 17, QString::fromLatin1(kAmountMask), 6)
        .sum()
        .column(QStringLiteral("Saldo"), 17, QString::fromLatin1(kAmountMask), 7)
        .carry(false);
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

void registerLedgerDialog() {
    ParamDef d("wcualmay", "WCualMay", "Mayor de la Cuenta", 262746);
    d.arguments({"Cod_imputa"});
    d.field("Cod_imputa", accountShape(), Mask(kAccountMask), u8("Imputación")).readOnly();
    d.field("Nom_rubro", txt(30), chars(30)).readOnly().upper();
    d.period("DFec", "HFec", u8("Período"), monthOf);
    d.checkPeriod("DFec", "HFec", u8("Verificar Período"));
    d.report("rcualmay", {"Cod_imputa", "DFec", "HFec"});
    d.onStart(
        [](DialogScreen& s) { s["Nom_rubro"] = Value(Text(30, groupNameOf(s["Cod_imputa"]))); });
    registerParamDialog(d);
    Registry::instance().add(QStringLiteral("rcualmay"), ledgerReport, QStringLiteral("RCualMay"));
}

// ---------------------------------------------------------------- the lines

ListDef linesScreen() {
    ListDef d = enquiryList("wpases", "WPases", "Renglones de la Cuenta", 262747, true);
    d.filter("Desde", date(), Mask("99/99/9999"), "Desde");
    d.optionColumn(" Op. ");
    lineColumns(d);
    amountColumns(d, false);
    d.walkWith({QString(), true, WalkReload::None});
    d.option('1', u8("Ver el asiento"), [](ListScreen& s) {
        s.call("wasver", {s["Nro_asient"], s["Tipo_diari"]});
    });
    d.tooltip("Confirmar", "1 = Ver Asiento");
    d.on("START", [](ListScreen& s) {
        startAccount(s);
        const QDate t = services().today();
        setKept(s, "Desde", Value(Date(t.year(), t.month(), 1)));
    });
    d.onLoad([](ListScreen& s) {
        int stop = 1;
        forLines(s["Cod_imputa"], s["Desde"].date(), farFuture(), [&](const Line& l) {
            if (stop == 2) return;
            blankRow(s);
            putLine(s, l);
            stop = s.append();
        });
        return stop;
    });
    return d;
}

// ---------------------------------------------------------------- balances

struct Sums {
    QString name;
    Num debit = zero(), credit = zero();
};

void putSums(ListScreen& s, const Sums& t) {
    s["Debe"] = Value(t.debit);
    s["Haber"] = Value(t.credit);
    s["Saldo"] = Value(t.debit - t.credit);
}

// The rows of a breakdown, then its total.
template <class Key, class Put>
int appendBreakdown(ListScreen& s, const std::map<Key, Sums>& by, Put&& put) {
    Sums total;
    for (const auto& [k, t] : by) {
        blankRow(s);
        put(k, t);
        putSums(s, t);
        total.debit += t.debit;
        total.credit += t.credit;
        if (s.append() == 2) return 2;
    }
    blankRow(s);
    s["Nombre"] = Value(Text(30, QStringLiteral("Total")));
    putSums(s, total);
    return s.append() == 2 ? 2 : 1;
}

QString branchName(int branch) {
    auto& st = db().prepare(
        QStringLiteral("accounts_branch"),
        QStringLiteral("SELECT [SucuNom] FROM [SUCU] WITH (NOLOCK) WHERE ([SucuCod] = ?) "));
    st.bind(0, Value(Num(branch)));
    QString name;
    if (st.fetchFirst() == data::kRow) name = st.str(0);
    st.close();
    return name;
}

ListDef balancesScreen() {
    ListDef d = enquiryList("wsaldos", "WSaldos", "Saldos por Sucursal o Tipo de Diario", 262748);
    d.filter("Por", num(), Mask("9"), "Saldos por")
        .choices({{"1", "Sucursal"}, {"2", "Tipo de Diario"}});
    periodFilters(d);
    d.column(u8(" Código "), "Codigo", num(), Mask("999"));
    d.column(" Nombre ", "Nombre", txt(30), chars(30));
    amountColumns(d, true);
    d.on("START", [](ListScreen& s) {
        startAccount(s);
        setKept(s, "Por", Value(Num(1)));
        startMonth(s);
    });
    d.onLoad([](ListScreen& s) {
        const bool byBranch = s["Por"].toInt() != 2;
        std::map<int, Sums> by;
        forLines(s["Cod_imputa"], s["Desde"].date(), s["Hasta"].date(), [&](const Line& l) {
            Sums& t = by[byBranch ? l.branch : l.journal];
            t.debit += l.debit;
            t.credit += l.credit;
        });
        return appendBreakdown(s, by, [&](int code, const Sums&) {
            s["Codigo"] = Value(Num(code));
            s["Nombre"] = Value(Text(30, byBranch ? branchName(code) : journalName(code)));
        });
    });
    return d;
}

ListDef monthScreen() {
    ListDef d = enquiryList("wsaldmen", "WSaldMen", "Saldo del Mes", 262749);
    d.filter("Mes", num(), Mask("99"), "Mes");
    d.filter("Anio", num(), Mask("9999"), u8("Año"));
    d.column(" Saldo Anterior ", "Anterior", num(2), Mask(kAmountMask));
    amountColumns(d, true);
    d.on("START", [](ListScreen& s) {
        startAccount(s);
        const QDate t = services().today();
        setKept(s, "Mes", Value(Num(t.month())));
        setKept(s, "Anio", Value(Num(t.year())));
    });
    d.onLoad([](ListScreen& s) {
        const int month = int(s["Mes"].toInt()), year = int(s["Anio"].toInt());
        if (month < 1 || month > 12 || year < 1753 || year > 9999) {
            s.error(u8("Mes o año no válido"));
            return 1;
        }
        const auto [from, to] = monthOf(QDate(year, month, 1));
        const Ledger g = ledgerOf(s["Cod_imputa"], from, to);
        Sums t;
        for (const Line& l : g.lines) {
            t.debit += l.debit;
            t.credit += l.credit;
        }
        blankRow(s);
        s["Anterior"] = Value(g.opening);
        s["Debe"] = Value(t.debit);
        s["Haber"] = Value(t.credit);
        s["Saldo"] = Value(g.opening + t.debit - t.credit);
        return s.append() == 2 ? 2 : 1;
    });
    return d;
}

ListDef costCentreScreen() {
    ListDef d = enquiryList("wcualbal", "WCualBal", "Balances de Centros de Costos", 262750);
    d.field("CarpTip", txt(4), caps(4), "C.Costos").readOnly().upper();
    periodFilters(d);
    d.column(" Tipo ", "CarpTipo", txt(4), caps(4)).upper();
    d.column(" Carpeta ", "CarpNro", num(), Mask("999999999"));
    d.column(" Nombre ", "Nombre", txt(30), chars(30));
    amountColumns(d, true);
    d.on("START", [](ListScreen& s) {
        startAccount(s);
        startMonth(s);
        if (!Context::instance().hasDb()) return;
        auto& st = db().prepare(
            QStringLiteral("wcualbal_carptip"),
            QStringLiteral("SELECT T2.[CarpTip] FROM [IMPUTA] T1 WITH (NOLOCK) INNER JOIN "
                           "[RUBROS] T2 WITH (NOLOCK) ON T2.[Cod_rubro] = T1.[Cod_rubro] WHERE "
                           "(T1.[Cod_imputa] = ?) "));
        st.bind(0, s["Cod_imputa"]);
        if (st.fetchFirst() == data::kRow) s["CarpTip"] = Value(Text(4, st.str(0)));
        st.close();
    });
    d.onLoad([](ListScreen& s) {
        // Blank and 0 sort first: the lines charged to no folder.
        std::map<std::pair<QString, int64_t>, Sums> by;
        forLines(s["Cod_imputa"], s["Desde"].date(), s["Hasta"].date(), [&](const Line& l) {
            Sums& t = by[{l.folderType, l.folderType.isEmpty() ? 0 : l.folder}];
            t.debit += l.debit;
            t.credit += l.credit;
        });
        return appendBreakdown(s, by, [&](const std::pair<QString, int64_t>& k, const Sums&) {
            s["CarpTipo"] = Value(Text(4, k.first));
            s["CarpNro"] = Value(Num(k.second));
            if (k.first.isEmpty() && k.second == 0)
                s["Nombre"] = Value(Text(30, QStringLiteral("Sin Carpeta")));
        });
    });
    return d;
}

}  // namespace

QString journalName(int type) {
    for (const auto& [t, name] : journalTypes())
        if (t == type) return name;
    return QStringLiteral("Diario %1").arg(type);
}

void registerLedgers() {
    registerList(ledgerScreen());
    registerLedgerDialog();
    registerList(linesScreen());
    registerList(balancesScreen());
    registerList(monthScreen());
    registerList(costCentreScreen());
}

}  // namespace vuk::accounts
