// The payroll reports: the dialogs of the console's menu 1510 and the
// report programs behind them. Amounts are summed exactly as the movements
// are read: an employee's net is his earnings less his deductions.

#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/param.h"
#include "framework/output/report.h"
#include "payroll/parts.h"
#include "payroll/reportdialogs.h"

namespace vuk::payroll {

using namespace ui;

// A report dialog over the run it is handed: type and date shown, the
// destination buttons, the run's key and `more` handed on.
ParamDef runDialog(const char* program, const char* display, const char* caption,
                   const char* report, QStringList more) {
    ParamDef d(program, display, u(caption), 262935);
    d.arguments(QStringList{"Liq_tipo", "Fech_liq"} + more);
    d.field("Liq_tipo", txt(3), caps(3), "Tipo").readOnly();
    d.field("Fech_liq", date(), Mask("99/99/9999"), "Fecha").readOnly();
    d.check([](DialogScreen& s) { return runType(s["Liq_tipo"]).trimmed().isEmpty(); }, u(kNoRun));
    d.report(u(report), QStringList{"Liq_tipo", "Fech_liq"} + more);
    return d;
}

namespace {

const char* kMoney = "99,999,999.99";
const char* kQuantity = "9,999,999.99";

// Zero with the cents of an amount.
Num zero() {
    return Num::fromRaw(0, 2);
}

Value typeArg(const Args& a) {
    return Value(Text(3, runType(arg(a, 0))));
}

// The run's movements through its key, in employee order, with the item's
// movement and the employee's name.
const char* kRunMovements =
    "SELECT M.[Cod_per], P.[Priape_per], P.[Segape_per], P.[Prinom_per], P.[Segnom_per], "
    "M.[Cod_hade], H.[Des_hade], H.[Tmo_hade], M.[LiqMovCan], M.[LiqMovImp] "
    "FROM [LIQMOV] M WITH (NOLOCK) "
    "LEFT JOIN [PERSON] P WITH (NOLOCK) ON P.[Cod_per] = M.[Cod_per] "
    "LEFT JOIN [HABYDE] H WITH (NOLOCK) ON H.[Cod_hade] = M.[Cod_hade] "
    "WHERE (M.[Liq_tipo] = ?) AND (M.[Fech_liq] = ?) ORDER BY M.[Cod_per], M.[Cod_hade] ";

struct Movement {
    int per = 0;
    QString name;
    int hade = 0;
    QString item, kind;
    Num quantity, amount;
};

// The signed amount of a movement in a net: earnings add, deductions take.
Num signedAmount(const QString& kind, const Num& amount) {
    if (kind == QLatin1String("HAB")) return amount;
    if (kind == QLatin1String("DES")) return zero() - amount;
    return zero();
}

std::vector<Movement> runMovements(const Value& type, const Value& date) {
    std::vector<Movement> out;
    if (!Context::instance().hasDb()) return out;
    auto& st = db().prepare(QStringLiteral("payroll_run_movements"), u(kRunMovements));
    st.bind(0, type).bind(1, date);
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        out.push_back({int(st.integer(0)), fullName(st.str(1), st.str(2), st.str(3), st.str(4)),
                       int(st.integer(5)), st.str(6), st.str(7), st.num(8, 2), st.num(9, 2)});
    st.close();
    return out;
}

struct Sheet {
    int per = 0;
    QString name;
    Num earnings, deductions;
};

// One line per employee of the run, summed as the movements are read: the
// name is read once per employee and nothing else is kept per movement.
std::vector<Sheet> sheetOf(const Value& type, const Value& date) {
    std::vector<Sheet> out;
    if (!Context::instance().hasDb()) return out;
    // A run's movements read in a few large blocks: few round trips, and
    // no copy of the whole result first.
    auto& st = db().prepare(QStringLiteral("payroll_run_movements"), u(kRunMovements));
    st.setFetchSize(5000).setReadsToEnd();
    st.bind(0, type).bind(1, date);
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        const int per = int(st.integer(0));
        if (out.empty() || out.back().per != per)
            out.push_back(
                {per, fullName(st.str(1), st.str(2), st.str(3), st.str(4)), zero(), zero()});
        const QString kind = st.str(7);
        if (kind == QLatin1String("HAB"))
            out.back().earnings = out.back().earnings + st.num(9, 2);
        else if (kind == QLatin1String("DES"))
            out.back().deductions = out.back().deductions + st.num(9, 2);
    }
    st.close();
    return out;
}

void runHeader(Report& r, const Args& a) {
    r.param(u("Liquidación"), auditKey(arg(a, 0), arg(a, 1)));
}

// The columns the reports share, at the row's position `at` and after it:
// the employee's code and name; the item's code and detail; earnings,
// deductions and the net, each totalled.
Report& employeeColumns(Report& r, int at, bool hidden = false, int nameWidth = 40) {
    r.column("Funcionario", 6, "999999", at);
    if (hidden) r.hidden();
    r.column("Nombre", nameWidth, "", at + 1);
    return hidden ? r.hidden() : r;
}

Report& itemColumns(Report& r, int at, bool hidden = false, int detailWidth = 25) {
    r.column(u("Código"), 3, "999", at);
    if (hidden) r.hidden();
    r.column("Detalle", detailWidth, "", at + 1);
    return hidden ? r.hidden() : r;
}

Report& netColumns(Report& r, int at) {
    return r.column("Haberes", 14, kMoney, at)
        .sum()
        .column("Descuentos", 14, kMoney, at + 1)
        .sum()
        .column(u("Líquido"), 14, kMoney, at + 2)
        .sum();
}

// movementRows under each employee's heading.
Report& movementColumns(Report& r) {
    return itemColumns(employeeColumns(r, 0, true), 2)
        .column("H/D", 3, "", 4)
        .column("Cantidad", 13, kQuantity, 5)
        .column("Importe", 14, kMoney, 6)
        .column(u("Líquido"), 14, kMoney, 7)
        .sum()
        .group({0, 1});
}

// ---------------------------------------------------------------- of one run

// rpplaliq: type, date, file, format, destination. One line per employee.
void sheetReport(Args& a) {
    std::vector<report::Row> rows;
    for (const Sheet& s : sheetOf(typeArg(a), arg(a, 1)))
        rows.push_back({Value(s.per), Value(s.name), Value(s.earnings), Value(s.deductions),
                        Value(s.earnings - s.deductions)});
    Report r(u("Planilla de la Liquidación"));
    runHeader(r, a);
    r.rows(std::move(rows));
    netColumns(employeeColumns(r, 0), 2);
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// pemiliqc: type, date, file, format, destination. Each employee's net and
// the total.
void netReport(Args& a) {
    std::vector<report::Row> rows;
    for (const Sheet& s : sheetOf(typeArg(a), arg(a, 1)))
        rows.push_back({Value(s.per), Value(s.name), Value(s.earnings - s.deductions)});
    Report r(u("Importes Líquidos a Cobrar"));
    runHeader(r, a);
    r.rows(std::move(rows));
    employeeColumns(r, 0).column(u("Líquido"), 14, kMoney, 2).sum();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

std::vector<report::Row> movementRows(const std::vector<Movement>& ms) {
    std::vector<report::Row> rows;
    for (const Movement& m : ms)
        rows.push_back({Value(m.per), Value(m.name), Value(m.hade), Value(m.item), Value(m.kind),
                        Value(m.quantity), Value(m.amount), Value(signedAmount(m.kind, m.amount))});
    return rows;
}

// rlmovxfu: the run's movements by employee.
void byEmployeeReport(Args& a) {
    Report r(u("Movimientos por Funcionario"));
    runHeader(r, a);
    r.rows(movementRows(runMovements(typeArg(a), arg(a, 1))));
    movementColumns(r);
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// rlmovxhd: the run's movements by item.
void byItemReport(Args& a) {
    std::vector<Movement> ms = runMovements(typeArg(a), arg(a, 1));
    std::stable_sort(ms.begin(), ms.end(),
                     [](const Movement& x, const Movement& y) { return x.hade < y.hade; });
    std::vector<report::Row> rows;
    for (const Movement& m : ms)
        rows.push_back({Value(m.hade), Value(m.item), Value(m.per), Value(m.name),
                        Value(m.quantity), Value(m.amount)});
    Report r(u("Movimientos por Haber o Descuento"));
    runHeader(r, a);
    r.rows(std::move(rows));
    employeeColumns(itemColumns(r, 0, true), 2)
        .column("Cantidad", 13, kQuantity, 4)
        .sum()
        .column("Importe", 14, kMoney, 5)
        .sum()
        .group({0, 1});
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// rrecibos: type, date, payment date, then the tail. One receipt a page.
void receiptsReport(Args& a) {
    Report r(u("Recibos de Sueldo"));
    runHeader(r, a);
    r.param("Fecha de Pago", dayText(arg(a, 2).date()));
    r.rows(movementRows(runMovements(typeArg(a), arg(a, 1))));
    movementColumns(r).newPage();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// rprhyd: the run's total per item.
void itemTotalsReport(Args& a) {
    std::map<int, std::pair<QString, Num>> totals;
    for (const Movement& m : runMovements(typeArg(a), arg(a, 1))) {
        auto& t = totals[m.hade];
        t.first = m.item + QStringLiteral(" (") + m.kind + QLatin1Char(')');
        t.second = t.second + m.amount;
    }
    std::vector<report::Row> rows;
    for (const auto& [hade, t] : totals)
        rows.push_back({Value(hade), Value(t.first), Value(t.second + zero())});
    Report r(u("Haberes y Descuentos de la Liquidación"));
    runHeader(r, a);
    r.rows(std::move(rows));
    itemColumns(r, 0, false, 32).column("Importe", 14, kMoney, 2).noGrandTotal();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// rlxcodhd: type, date, item, then the tail.
void oneItemReport(Args& a) {
    const int item = int(arg(a, 2).toInt());
    std::vector<report::Row> rows;
    for (const Movement& m : runMovements(typeArg(a), arg(a, 1)))
        if (m.hade == item)
            rows.push_back({Value(m.per), Value(m.name), Value(m.quantity), Value(m.amount)});
    Report r(u("Listado por Código de Haber o Descuento"));
    runHeader(r, a);
    r.param(u("Código"), QString::number(item)).rows(std::move(rows));
    employeeColumns(r, 0)
        .column("Cantidad", 13, kQuantity, 2)
        .sum()
        .column("Importe", 14, kMoney, 3)
        .sum();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// The run of the same type just before this one; the empty date when none.
Date previousRun(const Value& type, const Date& date) {
    auto& st = db().prepare(QStringLiteral("payroll_previous_run"),
                            QStringLiteral("SELECT MAX([Fech_liq]) FROM [LITIFE] WITH (NOLOCK) "
                                           "WHERE ([Liq_tipo] = ?) AND ([Fech_liq] < ?) "));
    st.bind(0, type).bind(1, Value(date));
    const Date d = st.fetchFirst() == data::kRow ? st.date(0) : Date();
    st.close();
    return d;
}

// rcambio: per employee and item, the amount of the previous run of the same
// type and of this one, where they differ.
void changesReport(Args& a) {
    const Value type = typeArg(a);
    const Date before = Context::instance().hasDb() ? previousRun(type, arg(a, 1).date()) : Date();
    struct Pair {
        QString name, item;
        Num was, is;
    };
    std::map<std::pair<int, int>, Pair> both;
    if (!before.isEmpty())
        for (const Movement& m : runMovements(type, Value(before))) {
            Pair& p = both[{m.per, m.hade}];
            p.name = m.name, p.item = m.item, p.was = m.amount;
        }
    for (const Movement& m : runMovements(type, arg(a, 1))) {
        Pair& p = both[{m.per, m.hade}];
        p.name = m.name, p.item = m.item, p.is = m.amount;
    }
    std::vector<report::Row> rows;
    for (const auto& [k, p] : both)
        if (p.was != p.is)
            rows.push_back({Value(k.first), Value(p.name), Value(k.second), Value(p.item),
                            Value(p.was), Value(p.is), Value(p.is - p.was)});
    Report r(u("Cambios de la Liquidación"));
    runHeader(r, a);
    r.param("Anterior", before.isEmpty() ? u("ninguna") : dayText(before)).rows(std::move(rows));
    itemColumns(employeeColumns(r, 0, false, 30), 2)
        .column("Anterior", 14, kMoney, 4)
        .column("Actual", 14, kMoney, 5)
        .column("Diferencia", 14, kMoney, 6)
        .noGrandTotal();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// ---------------------------------------------------------------- over a period

const char* kPeriodMovements =
    "SELECT M.[Liq_tipo], M.[Fech_liq], M.[Cod_per], M.[Cod_hade], H.[Des_hade], H.[Tmo_hade], "
    "M.[LiqMovImp] FROM [LIQMOV] M WITH (NOLOCK) "
    "LEFT JOIN [HABYDE] H WITH (NOLOCK) ON H.[Cod_hade] = M.[Cod_hade] "
    "WHERE (M.[Fech_liq] BETWEEN ? AND ?) ORDER BY M.[Fech_liq], M.[Liq_tipo], M.[Cod_hade] ";

void periodHeader(Report& r, const Args& a) {
    r.param(u("Período"), dayText(arg(a, 0).date()) + u(" a ") + dayText(arg(a, 1).date()));
}

template <typename Fn>
void eachInPeriod(const Args& a, Fn fn) {
    if (!Context::instance().hasDb()) return;
    auto& st = db().prepare(QStringLiteral("payroll_period_movements"), u(kPeriodMovements));
    st.setFetchSize(500).setReadsToEnd();
    st.bind(0, arg(a, 0)).bind(1, arg(a, 1));
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        fn(st.str(0), st.date(1), int(st.integer(2)), int(st.integer(3)), st.str(4), st.str(5),
           st.num(6, 2));
    st.close();
}

// rplaliq: from, to, then the tail. Totals per run.
void runTotalsReport(Args& a) {
    std::map<std::pair<Date, QString>, std::pair<Num, Num>> runs;
    eachInPeriod(a, [&](const QString& t, const Date& d, int, int, const QString&,
                        const QString& kind, const Num& amount) {
        auto& x = runs[{d, t}];
        if (kind == QLatin1String("HAB")) x.first = x.first + amount;
        if (kind == QLatin1String("DES")) x.second = x.second + amount;
    });
    std::vector<report::Row> rows;
    for (const auto& [k, x] : runs)
        rows.push_back({Value(k.second), Value(k.first), Value(x.first + zero()),
                        Value(x.second + zero()), Value(x.first - x.second + zero())});
    Report r(u("Planilla de Liquidaciones"));
    periodHeader(r, a);
    r.rows(std::move(rows)).column("Tipo", 4, "", 0).column("Fecha", 10, "99/99/9999", 1);
    netColumns(r, 2);
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// rrhyd: from, to, then the tail. Totals per item and run.
void itemRunTotalsReport(Args& a) {
    std::map<std::tuple<int, Date, QString>, std::pair<QString, Num>> totals;
    eachInPeriod(a, [&](const QString& t, const Date& d, int, int hade, const QString& item,
                        const QString& kind, const Num& amount) {
        auto& x = totals[{hade, d, t}];
        x.first = item + QStringLiteral(" (") + kind + QLatin1Char(')');
        x.second = x.second + amount;
    });
    std::vector<report::Row> rows;
    for (const auto& [k, x] : totals)
        rows.push_back({Value(std::get<0>(k)), Value(x.first), Value(std::get<2>(k)),
                        Value(std::get<1>(k)), Value(x.second + zero())});
    Report r(u("Haberes y Descuentos por Liquidación"));
    periodHeader(r, a);
    r.rows(std::move(rows));
    itemColumns(r, 0, true, 32)
        .column("Tipo", 4, "", 2)
        .column("Fecha", 10, "99/99/9999", 3)
        .column("Importe", 14, kMoney, 4)
        .sum()
        .group({0, 1})
        .noGrandTotal();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// rhistfun: employee, from, to, then the tail. His movements run by run,
// read through the employee's index.
void historyReport(Args& a) {
    std::vector<report::Row> rows;
    if (Context::instance().hasDb()) {
        auto& st = db().prepare(
            QStringLiteral("payroll_history"),
            u("SELECT M.[Fech_liq], M.[Liq_tipo], M.[Cod_hade], H.[Des_hade], H.[Tmo_hade], "
              "M.[LiqMovCan], M.[LiqMovImp] FROM [LIQMOV] M WITH (NOLOCK) LEFT JOIN [HABYDE] H "
              "WITH (NOLOCK) ON H.[Cod_hade] = M.[Cod_hade] WHERE (M.[Cod_per] = ?) AND "
              "(M.[Fech_liq] BETWEEN ? AND ?) ORDER BY M.[Cod_per], M.[Fech_liq], M.[Liq_tipo], "
              "M.[Cod_hade] "));
        st.bind(0, arg(a, 0)).bind(1, arg(a, 1)).bind(2, arg(a, 2));
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            rows.push_back({Value(st.date(0)), Value(st.str(1)), Value(st.integer(2)),
                            Value(st.str(3)), Value(st.str(4)), Value(st.num(5, 2)),
                            Value(signedAmount(st.str(4), st.num(6, 2)))});
        st.close();
    }
    Report r(u("Historia del Funcionario"));
    r.param("Funcionario", QString::number(arg(a, 0).toInt()))
        .param(u("Período"), dayText(arg(a, 1).date()) + u(" a ") + dayText(arg(a, 2).date()))
        .rows(std::move(rows))
        .column("Fecha", 10, "99/99/9999", 0)
        .hidden()
        .column("Tipo", 4, "", 1)
        .hidden();
    itemColumns(r, 2)
        .column("H/D", 3, "", 4)
        .column("Cantidad", 13, kQuantity, 5)
        .column(u("Líquido"), 14, kMoney, 6)
        .sum()
        .group({0, 1})
        .noGrandTotal();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// ---------------------------------------------------------------- dialogs

void registerDialogs() {
    for (const auto& [p, disp, cap, rep] :
         {std::tuple{"wlmovxfu", "WLMovXFu", "Movimientos por Funcionario", "rlmovxfu"},
          std::tuple{"wlmovxhd", "WLMovXHd", "Movimientos por Haber o Descuento", "rlmovxhd"},
          std::tuple{"wpplaliq", "WPPlaLiq", "Planilla de la Liquidación", "rpplaliq"},
          std::tuple{"wcambio", "WCambio", "Cambios de la Liquidación", "rcambio"},
          std::tuple{"wprhyd", "WPrHyD", "Haberes y Descuentos de la Liquidación", "rprhyd"}})
        registerParamDialog(runDialog(p, disp, cap, rep));
    ParamDef rec =
        runDialog("wrecibos", "WRecibos", "Recibos de Sueldo", "rrecibos", {"FechaPago"});
    rec.field("FechaPago", date(), Mask("99/99/9999"), "Fecha de Pago").readOnly();
    registerParamDialog(rec);
    ParamDef one = runDialog("wlxcodhd", "WLxCodHd", "Listado por Código de Haber o Descuento",
                             "rlxcodhd", {"Cod_hade"});
    one.declareVar("Cod_hade", num());
    one.field("Cod_hade", num(), Mask("999"), u("Código")).picker("wselhade");
    one.check([](DialogScreen& s) { return s["Cod_hade"].toInt() == 0; }, u(kNoItem));
    registerParamDialog(one);

    ParamDef runs("wplaliq", "WPlaLiq", u("Planilla de Liquidaciones"), 262935);
    runs.period("DFec", "HFec");
    runs.checkPeriod("DFec", "HFec", u("Verificar Período"));
    runs.report("rplaliq", {"DFec", "HFec"});
    registerParamDialog(runs);
    ParamDef items("wrhyd", "WRHyD", u("Haberes y Descuentos por Liquidación"), 262935);
    items.period("DFec", "HFec");
    items.checkPeriod("DFec", "HFec", u("Verificar Período"));
    items.report("rrhyd", {"DFec", "HFec"});
    registerParamDialog(items);
    ParamDef hist("whistfun", "WHistFun", "Historia del Funcionario", 262935);
    hist.field("Cod_per", num(), Mask("999999"), "Funcionario");
    hist.period("DFec", "HFec");
    hist.check([](DialogScreen& s) { return s["Cod_per"].toInt() == 0; },
               u("Debe Seleccionar un Funcionario"));
    hist.checkPeriod("DFec", "HFec", u("Verificar Período"));
    hist.report("rhistfun", {"Cod_per", "DFec", "HFec"});
    registerParamDialog(hist);
}

}  // namespace

void registerRunReports() {
    registerDialogs();
    Registry& r = Registry::instance();
    r.add("rpplaliq", sheetReport, "RPPlaLiq");
    r.add("pemiliqc", netReport, "PEmiLiqC");
    r.add("rlmovxfu", byEmployeeReport, "RLMovXFu");
    r.add("rlmovxhd", byItemReport, "RLMovXHd");
    r.add("rrecibos", receiptsReport, "RRecibos");
    r.add("rprhyd", itemTotalsReport, "RPrHyD");
    r.add("rlxcodhd", oneItemReport, "RLxCodHd");
    r.add("rcambio", changesReport, "RCambio");
    r.add("rplaliq", runTotalsReport, "RPlaLiq");
    r.add("rrhyd", itemRunTotalsReport, "RRHyD");
    r.add("rhistfun", historyReport, "RHistFun");
}

}  // namespace vuk::payroll
