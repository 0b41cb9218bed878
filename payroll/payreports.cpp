// The reports of what the rules computed: the contributions of a run by item
// (wrdenoap), the social-security statement of a run and of a period
// (wprelss, wrelss), the month's sheet by employee (wpplamoi), the
// thirteenth salary accrued in a semester (wacumagu), the overtime of a
// period (wacumhe) and the income-tax credit of a year (wcrdirpf).

#include <QDate>
#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "framework/output/report.h"
#include "payroll/parts.h"
#include "payroll/reportdialogs.h"
#include "payroll/rules.h"

namespace vuk::payroll {

using namespace ui;
using data::kRow;

namespace {

const char* kMoney = "99,999,999.99";
const char* kQuantity = "9,999,999.99";

Num zero() {
    return Num::fromRaw(0, 2);
}

Date lastOfMonth(const Date& d) {
    return Date(QDate(d.year(), d.month(), 1).addMonths(1).addDays(-1));
}

void runHeader(Report& r, const Args& a) {
    r.param(u("Liquidación"), auditKey(arg(a, 0), arg(a, 1)));
}

void periodHeader(Report& r, const Date& from, const Date& to) {
    r.param(u("Período"), dayText(from) + u(" a ") + dayText(to));
}

// rrdenoap: the run's contributions and withholdings by item.
void contributionsReport(Args& a) {
    Report r(u("Resumen de Aportes"));
    runHeader(r, a);
    r.query(u("rrdenoap.rows"),
            u("SELECT M.[Cod_hade], H.[Des_hade], COUNT(*) AS [Funcionarios], SUM(M.[LiqMovCan]) "
              "AS [Base], SUM(M.[LiqMovImp]) AS [Importe] FROM [LIQMOV] M WITH (NOLOCK) JOIN "
              "[HABYDE] H WITH (NOLOCK) ON H.[Cod_hade] = M.[Cod_hade] WHERE (M.[Liq_tipo] = ?) "
              "AND (M.[Fech_liq] = ?) AND (H.[FioVar_had] IN ('A', 'R')) GROUP BY M.[Cod_hade], "
              "H.[Des_hade] ORDER BY M.[Cod_hade] "),
            {typeOf(arg(a, 0)), arg(a, 1)})
        .column(u("Código"), 3, u("999"), u("Cod_hade"))
        .column(u("Concepto"), 25, u(""), u("Des_hade"))
        .column(u("Funcionarios"), 12, u("999,999"), u("Funcionarios"))
        .column(u("Base"), 16, u("9,999,999,999.99"), u("Base"))
        .column(u("Importe"), 16, u("9,999,999,999.99"), u("Importe"))
        .sum();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// The social-security statement: per employee his nominal taxable (the
// largest base of his contributions) and each contribution, one column a
// contribution item, with the total.
void socialSecurity(const QString& title, const std::function<void(Report&)>& header,
                    const QString& name, const QString& where, std::vector<Value> params,
                    const Args& a) {
    struct Employee {
        qint64 cedula = 0;
        QString name;
        Num taxable = zero();
        std::map<int, Num> by;
    };
    std::map<int, Employee> people;
    std::map<int, QString> items;
    if (Context::instance().hasDb()) {
        auto& st = db().prepare(
            name, u("SELECT M.[Cod_per], P.[Cedula_per], P.[Priape_per], P.[Prinom_per], "
                    "M.[Cod_hade], H.[Des_hade], M.[LiqMovCan], M.[LiqMovImp] FROM [LIQMOV] M "
                    "WITH (NOLOCK) JOIN [HABYDE] H WITH (NOLOCK) ON H.[Cod_hade] = M.[Cod_hade] "
                    "LEFT JOIN [PERSON] P WITH (NOLOCK) ON P.[Cod_per] = M.[Cod_per] WHERE ") +
                      where + u(" AND (H.[FioVar_had] = 'A') ORDER BY M.[Cod_per], M.[Cod_hade] "));
        st.setFetchSize(2000).setReadsToEnd();
        st.bindAll(params);
        for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
            Employee& e = people[int(st.integer(0))];
            e.cedula = st.integer(1);
            e.name = fullName(st.str(2), QString(), st.str(3), QString());
            const int item = int(st.integer(4));
            items[item] = st.str(5);
            e.taxable = std::max(e.taxable, st.num(6, 2));
            e.by[item] = (e.by.count(item) ? e.by[item] : zero()) + st.num(7, 2);
        }
        st.close();
    }
    std::vector<report::Row> rows;
    for (const auto& [per, e] : people) {
        report::Row row{Value(per), Value(e.cedula), Value(e.name), Value(e.taxable)};
        Num total = zero();
        for (const auto& [item, desc] : items) {
            const Num v = e.by.count(item) ? e.by.at(item) : zero();
            row.push_back(Value(v));
            total = total + v;
        }
        row.push_back(Value(total));
        rows.push_back(std::move(row));
    }
    Report r(title);
    header(r);
    r.rows(std::move(rows))
        .column(u("Funcionario"), 6, u("999999"), 0)
        .column(u("Cédula"), 9, u("9,999,999"), 1)
        .column(u("Nombre"), 30, u(""), 2)
        .column(u("Nominal"), 14, u(kMoney), 3)
        .sum();
    int at = 4;
    for (const auto& [item, desc] : items) r.column(desc.left(14), 14, u(kMoney), at++).sum();
    r.column(u("Total"), 14, u(kMoney), at).sum();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

void runStatement(Args& a) {
    socialSecurity(
        u("Relación de Seguridad Social"), [&a](Report& r) { runHeader(r, a); }, u("rprelss.rows"),
        u("(M.[Liq_tipo] = ?) AND (M.[Fech_liq] = ?)"), {typeOf(arg(a, 0)), arg(a, 1)}, a);
}

void periodStatement(Args& a) {
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    socialSecurity(
        u("Seguridad Social General"), [&](Report& r) { periodHeader(r, from, to); },
        u("rrelss.rows"), u("(M.[Fech_liq] BETWEEN ? AND ?)"), {Value(from), Value(to)}, a);
}

// rpplamoi: every run of the run's month, by employee, every item.
void monthSheet(Args& a) {
    const Date d = arg(a, 1).date();
    const Date from(d.year(), d.month(), 1), to = lastOfMonth(d);
    std::vector<report::Row> rows;
    if (Context::instance().hasDb()) {
        auto& st = db().prepare(
            u("rpplamoi.rows"),
            u("SELECT M.[Cod_per], P.[Priape_per], P.[Prinom_per], M.[Liq_tipo], M.[Fech_liq], "
              "M.[Cod_hade], H.[Des_hade], H.[Tmo_hade], M.[LiqMovCan], M.[LiqMovImp] FROM "
              "[LIQMOV] M WITH (NOLOCK) JOIN [HABYDE] H WITH (NOLOCK) ON H.[Cod_hade] = "
              "M.[Cod_hade] LEFT JOIN [PERSON] P WITH (NOLOCK) ON P.[Cod_per] = M.[Cod_per] WHERE "
              "(M.[Fech_liq] BETWEEN ? AND ?) ORDER BY M.[Cod_per], M.[Fech_liq], M.[Liq_tipo], "
              "M.[Cod_hade] "));
        st.setFetchSize(2000).setReadsToEnd();
        st.bindAll({Value(from), Value(to)});
        for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
            const bool earning = st.str(7) == QLatin1String("HAB");
            const bool deduction = st.str(7) == QLatin1String("DES");
            const Num amt = st.num(9, 2);
            rows.push_back({Value(st.integer(0)),
                            Value(fullName(st.str(1), QString(), st.str(2), QString())),
                            Value(st.str(3)), Value(st.date(4)), Value(st.integer(5)),
                            Value(st.str(6)), Value(st.num(8, 2)), Value(earning ? amt : zero()),
                            Value(deduction ? amt : zero()),
                            Value(earning     ? amt
                                  : deduction ? zero() - amt
                                              : zero())});
        }
        st.close();
    }
    Report r(u("Planilla Mensual"));
    r.param(u("Mes"), d.qdate().toString(u("MM/yyyy")))
        .rows(std::move(rows))
        .column(u("Funcionario"), 6, u("999999"), 0)
        .hidden()
        .column(u("Nombre"), 30, u(""), 1)
        .hidden()
        .column(u("Tipo"), 4, u(""), 2)
        .column(u("Fecha"), 10, u("99/99/9999"), 3)
        .column(u("Código"), 3, u("999"), 4)
        .column(u("Concepto"), 25, u(""), 5)
        .column(u("Cantidad"), 13, u(kQuantity), 6)
        .column(u("Haberes"), 14, u(kMoney), 7)
        .sum()
        .column(u("Descuentos"), 14, u(kMoney), 8)
        .sum()
        .column(u("Líquido"), 14, u(kMoney), 9)
        .sum()
        .group({0, 1});
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// racumagu: date, then the tail. The semester holding the date, per
// employee: what his remuneration was, the twelfth accrued, what was paid.
void thirteenthReport(Args& a) {
    const Date d = arg(a, 0).date().isEmpty() ? Date(services().today()) : arg(a, 0).date();
    const Date from = d.month() >= 6 && d.month() <= 11
                          ? Date(d.year(), 6, 1)
                          : Date(d.month() == 12 ? d.year() : d.year() - 1, 12, 1);
    const Date to = lastOfMonth(from.addMonths(5));
    struct Row {
        QString name;
        Num base = zero(), paid = zero();
    };
    std::map<int, Row> people;
    if (Context::instance().hasDb()) {
        // The items each thirteenth follows: those bearing its contribution.
        auto& st = db().prepare(
            u("racumagu.rows"),
            u("SELECT M.[Cod_per], P.[Priape_per], P.[Prinom_per], H.[Tmo_hade], H.[Form_hade], "
              "M.[LiqMovImp], (SELECT COUNT(*) FROM [HYDAPO] A WITH (NOLOCK) JOIN [HABYDE] T WITH "
              "(NOLOCK) ON T.[Pcal_hade] = A.[Cod_hadeA] WHERE (A.[Cod_hade] = M.[Cod_hade]) AND "
              "(T.[Form_hade] = 7)) AS [Sigue] FROM [LIQMOV] M WITH (NOLOCK) JOIN [HABYDE] H WITH "
              "(NOLOCK) ON H.[Cod_hade] = M.[Cod_hade] LEFT JOIN [PERSON] P WITH (NOLOCK) ON "
              "P.[Cod_per] = M.[Cod_per] WHERE (M.[Fech_liq] BETWEEN ? AND ?) ORDER BY "
              "M.[Cod_per] "));
        st.setFetchSize(2000).setReadsToEnd();
        st.bindAll({Value(from), Value(to)});
        for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
            Row& row = people[int(st.integer(0))];
            row.name = fullName(st.str(1), QString(), st.str(2), QString());
            const Num amt = st.num(5, 2);
            if (st.integer(4) == kThirteenth)
                row.paid = row.paid + amt;
            else if (st.integer(6) > 0)
                row.base = row.base + (st.str(3) == QLatin1String("DES") ? zero() - amt : amt);
        }
        st.close();
    }
    std::vector<report::Row> rows;
    for (const auto& [per, p] : people) {
        const Num accrued = Num::divide(p.base, Num(12), 2);
        rows.push_back({Value(per), Value(p.name), Value(p.base), Value(accrued), Value(p.paid),
                        Value(accrued - p.paid)});
    }
    Report r(u("Acumulados de Aguinaldo"));
    periodHeader(r, from, to);
    r.rows(std::move(rows))
        .column(u("Funcionario"), 6, u("999999"), 0)
        .column(u("Nombre"), 30, u(""), 1)
        .column(u("Remuneración"), 14, u(kMoney), 2)
        .sum()
        .column(u("Generado"), 14, u(kMoney), 3)
        .sum()
        .column(u("Pagado"), 14, u(kMoney), 4)
        .sum()
        .column(u("Saldo"), 14, u(kMoney), 5)
        .sum();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// racumhe: from, to, then the tail. The hours paid above the plain factor.
void overtimeReport(Args& a) {
    Report r(u("Acumulados de Horas Extra"));
    periodHeader(r, arg(a, 0).date(), arg(a, 1).date());
    r.query(u("racumhe.rows"),
            u("SELECT M.[Cod_per], P.[Priape_per], P.[Prinom_per], M.[Cod_hade], H.[Des_hade], "
              "SUM(M.[LiqMovCan]) AS [Horas], SUM(M.[LiqMovImp]) AS [Importe] FROM [LIQMOV] M "
              "WITH (NOLOCK) JOIN [HABYDE] H WITH (NOLOCK) ON H.[Cod_hade] = M.[Cod_hade] LEFT "
              "JOIN [PERSON] P WITH (NOLOCK) ON P.[Cod_per] = M.[Cod_per] WHERE (M.[Fech_liq] "
              "BETWEEN ? AND ?) AND (H.[Form_hade] = 2) AND (H.[Pcal_hade] > 100) GROUP BY "
              "M.[Cod_per], P.[Priape_per], P.[Prinom_per], M.[Cod_hade], H.[Des_hade] ORDER BY "
              "M.[Cod_per], M.[Cod_hade] "),
            {arg(a, 0), arg(a, 1)})
        .column(u("Funcionario"), 6, u("999999"), u("Cod_per"))
        .column(u("Apellido"), 16, u(""), u("Priape_per"))
        .column(u("Nombre"), 15, u(""), u("Prinom_per"))
        .column(u("Código"), 3, u("999"), u("Cod_hade"))
        .column(u("Concepto"), 25, u(""), u("Des_hade"))
        .column(u("Horas"), 13, u(kQuantity), u("Horas"))
        .sum()
        .column(u("Importe"), 14, u(kMoney), u("Importe"))
        .sum();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// rcrdirpf: year, then the tail. Each employee's income tax of the year:
// its bases, the tax by brackets, the deductions and their credit.
void taxCreditReport(Args& a) {
    const int year = int(arg(a, 0).toInt());
    Report r(u("Crédito Fiscal"));
    r.param(u("Año"), QString::number(year))
        .query(u("rcrdirpf.rows"),
               u("SELECT D.[Cod_per], P.[Cedula_per], P.[Priape_per], P.[Prinom_per], "
                 "SUM(D.[IrdBase]) AS [Base], SUM(D.[IrdImp]) AS [Impuesto], SUM(D.[IrdDed]) AS "
                 "[Deducciones], SUM(D.[IrdCre]) AS [Credito] FROM [LIQIRD] D WITH (NOLOCK) LEFT "
                 "JOIN [PERSON] P WITH (NOLOCK) ON P.[Cod_per] = D.[Cod_per] WHERE (D.[Fech_liq] "
                 "BETWEEN ? AND ?) GROUP BY D.[Cod_per], P.[Cedula_per], P.[Priape_per], "
                 "P.[Prinom_per] ORDER BY D.[Cod_per] "),
               {Value(Date(year, 1, 1)), Value(Date(year, 12, 31))})
        .column(u("Funcionario"), 6, u("999999"), u("Cod_per"))
        .column(u("Cédula"), 9, u("9,999,999"), u("Cedula_per"))
        .column(u("Apellido"), 16, u(""), u("Priape_per"))
        .column(u("Nombre"), 15, u(""), u("Prinom_per"))
        .column(u("Nominal"), 14, u(kMoney), u("Base"))
        .sum()
        .column(u("IRPF Escala"), 14, u(kMoney), u("Impuesto"))
        .sum()
        .column(u("Deducciones"), 14, u(kMoney), u("Deducciones"))
        .sum()
        .column(u("Crédito"), 14, u(kMoney), u("Credito"))
        .sum();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

void registerDialogs() {
    for (const auto& [p, disp, cap, rep] :
         {std::tuple{"wrdenoap", "WRDenoAp", "Resumen de Aportes", "rrdenoap"},
          std::tuple{"wprelss", "WPRelSS", "Relación de Seguridad Social", "rprelss"},
          std::tuple{"wpplamoi", "WPPlaMoi", "Planilla Mensual", "rpplamoi"}})
        registerParamDialog(runDialog(p, disp, cap, rep));
    for (const auto& [p, disp, cap, rep] :
         {std::tuple{"wrelss", "WRelSS", "Seguridad Social General", "rrelss"},
          std::tuple{"wacumhe", "WAcumHE", "Acumulados de Horas Extra", "racumhe"}}) {
        ParamDef d(u(p), u(disp), u(cap), 262935);
        d.period(u("DFec"), u("HFec"));
        d.checkPeriod(u("DFec"), u("HFec"), u("Verificar Período"));
        d.report(u(rep), {u("DFec"), u("HFec")});
        registerParamDialog(d);
    }
    ParamDef agu(u("wacumagu"), u("WAcumAgu"), u("Acumulados de Aguinaldo"), 262935);
    agu.field(u("Fecha"), date(), Mask(u("99/99/9999")), u("Semestre de la fecha"));
    agu.onStart([](DialogScreen& s) { s[u("Fecha")] = Value(Date(services().today())); });
    agu.report(u("racumagu"), {u("Fecha")});
    registerParamDialog(agu);
    ParamDef cr(u("wcrdirpf"), u("WCrDIrpf"), u("Crédito Fiscal"), 262935);
    cr.field(u("Ano"), num(), Mask(u("9999")), u("Año"));
    cr.onStart([](DialogScreen& s) { s[u("Ano")] = Value(services().today().year()); });
    cr.check([](DialogScreen& s) { return s[u("Ano")].toInt() < 2000; }, u("Verificar Año"));
    cr.report(u("rcrdirpf"), {u("Ano")});
    registerParamDialog(cr);
}

}  // namespace

void registerPayReports() {
    registerDialogs();
    addPrograms({{"RRDenoAp", contributionsReport},
                 {"RPRelSS", runStatement},
                 {"RRelSS", periodStatement},
                 {"RPPlaMoi", monthSheet},
                 {"RAcumAgu", thirteenthReport},
                 {"RAcumHE", overtimeReport},
                 {"RCrDIrpf", taxCreditReport}});
}

}  // namespace vuk::payroll
