// The global sales by department: the dialog wvglbdep, its report rvglbdep
// (screen and printer) and its export pevglbde (Excel and files). One
// declaration: per department, then locality (the customer's), a row per
// branch of activity.

#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/output/report.h"
#include "reports/sales/parts.h"
#include "sales/figures.h"

namespace vuk::reports::sales {

using namespace ui;
namespace fig = vuk::sales::figures;

namespace {

struct Sums {
    Num net = cents(), total = cents();
};

// The ten values: from, to, currency, departments, financial ("S"/"N"),
// branches of activity, localities; then the tail in `form`.
void runDepartments(Args& a, TailForm form) {
    if (!Context::instance().hasDb()) return;
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const int moneda = int(arg(a, 2).toInt());
    const bool financial = arg(a, 5).str() == QLatin1String("S");
    const int dDep = int(arg(a, 3).toInt()), hDep = int(arg(a, 4).toInt());
    const int dRamo = int(arg(a, 6).toInt()), hRamo = int(arg(a, 7).toInt());
    const int dLoc = int(arg(a, 8).toInt()), hLoc = int(arg(a, 9).toInt());
    const QString dep = u("ISNULL(C.[Cod_dep], 0)"), loc = u("ISNULL(C.[Cod_loc], 0)"),
                  ramo = u("ISNULL(C.[Cod_ramo], 0)");
    const QString sql =
        u("SELECT ") + dep + u(", ") + loc + u(", ") + ramo + u(", ") + fig::signOf(u("D")) +
        u(", D.[DocuNeto], D.[DocuTotal] FROM [DOCUME] D WITH (NOLOCK) LEFT JOIN [DEUDOR] C WITH "
          "(NOLOCK) ON C.[Nro_deudor] = D.[Nro_deudor] WHERE (D.[DocuFchEmi] >= ?) AND "
          "(D.[DocuFchEmi] <= ?) AND (D.[DocuMoneda] = ?) AND ") +
        fig::counted(u("D"), financial ? fig::Financial::With : fig::Financial::Without) +
        u(" AND ") + fig::rangeCondition(dep) + u(" AND ") + fig::rangeCondition(loc) + u(" AND ") +
        fig::rangeCondition(ramo) + u(" ORDER BY D.[DocuFchEmi], D.[DocuTip], D.[DocuNro]");
    const auto [f, t] = fig::bounds(from, to);
    auto& st = db().prepare(QStringLiteral("rvglbdep.%1").arg(financial), sql);
    st.bindAll({Value(f), Value(t), Value(moneda), Value(dDep), Value(hDep), Value(dDep),
                Value(dLoc), Value(hLoc), Value(dLoc), Value(dRamo), Value(hRamo), Value(dRamo)});
    std::map<std::tuple<int, int, int>, Sums> sums;
    int r = st.fetchFirst();
    for (; r == data::kRow; r = st.fetchNext()) {
        Sums& s = sums[{int(st.integer(0)), int(st.integer(1)), int(st.integer(2))}];
        const Num sign(int(st.integer(3)));
        s.net += st.num(4, 2) * sign;
        s.total += st.num(5, 2) * sign;
    }
    st.close();
    if (r == data::kFailed) return services().error(st.lastError());
    const auto named = [](const char* table, const char* code, const char* name, int value) {
        const QString sql = QStringLiteral("SELECT [%1] FROM [%2] WITH (NOLOCK) WHERE ([%3] = ?) ")
                                .arg(u(name), u(table), u(code));
        const QByteArray statement = QByteArray("rvglbdep_") + table;
        return nameOf(statement.constData(), sql.toUtf8().constData(), value);
    };
    std::vector<report::Row> rows;
    for (const auto& [k, s] : sums) {
        const auto [d, l, ra] = k;
        rows.push_back({Value(d), Value(named("DEPART", "Cod_dep", "Des_dep", d)), Value(l),
                        Value(named("LOCALI", "Cod_loc", "Des_loc", l)), Value(ra),
                        Value(named("RAMOS", "Cod_ramo", "Des_ramo", ra)), Value(s.net.rounded(2)),
                        Value(s.total.rounded(2))});
    }
    Report rep(u("Venta Global por Departamentos"));
    rep.param(u("Período"), periodText(from, to));
    rep.param(u("Moneda"), currencyName(moneda));
    rep.param(u("Departamentos"), rangeText(dDep, hDep));
    rep.param(u("Localidades"), rangeText(dLoc, hLoc));
    rep.param(u("Ramos"), rangeText(dRamo, hRamo));
    rep.param(u("Incluye Documentos Financieros"), financial ? u("Si") : u("No"));
    rep.rows(std::move(rows));
    rep.column(u("Dpto."), 4, u("999"), 0).hidden();
    rep.column(u("Departamento"), 30, QString(), 1).hidden();
    rep.column(u("Loc."), 4, u("999"), 2).hidden();
    rep.column(u("Localidad"), 30, QString(), 3).hidden();
    rep.column(u("Ramo"), 4, u("999"), 4);
    rep.column(u("Descripción"), 30, QString(), 5);
    rep.column(u("Neto"), 15, u("-999,999,999.99"), 6).sum();
    rep.column(u("Total con IVA"), 15, u("-999,999,999.99"), 7).sum();
    const auto title = [](const char* kind, int code, const QString& name) {
        return QStringLiteral("%1 %2 %3").arg(u(kind)).arg(code).arg(name);
    };
    rep.group(
        {0},
        [title](const report::Row& v) { return title("Departamento", v[0].toInt(), v[1].str()); },
        [](const report::Row& v) {
            return u("Total Departamento ") + QString::number(v[0].toInt());
        });
    rep.group(
        {0, 2},
        [title](const report::Row& v) { return title("Localidad", v[2].toInt(), v[3].str()); },
        [](const report::Row& v) { return u("Total Localidad ") + QString::number(v[2].toInt()); });
    rep.run(outputFromArgs(a, form));
}

void rvglbdep(Args& a) {
    runDepartments(a, TailForm::Dest);
}
void pevglbde(Args& a) {
    runDepartments(a, TailForm::FileFormatDest);
}

void wvglbdep() {
    ParamDef d("wvglbdep", "WvGlbDep", "Venta Global por Departamentos", 262485);
    d.rangeColumns();
    d.period("DesdeF", "HastaF");
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    d.field("DDepto", num(), Mask("999"), "Departamentos").help("Ddepto").picker("wseldpto");
    d.field("HDepto", num(), Mask("999"), "-").help("Hdepto").picker("wseldpto");
    d.field("DLoc", num(), Mask("999"), "Localidades").help("Dloc").picker("wselloc");
    d.field("HLoc", num(), Mask("999"), "-").help("Hloc").picker("wselloc");
    d.field("DRamo", num(), Mask("999"), "Ramos").help("Dramo").picker("wselramo");
    d.field("HRamo", num(), Mask("999"), "-").help("Hramo").picker("wselramo");
    d.field("Mon", num(), Mask(), "Moneda")
        .help("Mon")
        .choices({{"1", "Pesos"}, {"2", u("Dólares")}})
        .picker("wselmone")
        .handing(Value(1));
    d.field("IncDF", txt(1), Mask(), "Incluye Documentos Financieros")
        .help("Incdf")
        .choices({{"N", "No"}, {"S", "Si"}});
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Elegir", "Elegir Departamento, Localidad, Moneda o Ramo");
    d.checkRange("DDepto", "HDepto", "Verificar Rango de Departamentos");
    d.checkRange("DLoc", "HLoc", "Verificar Rango de Localidades");
    d.check([](DialogScreen& s) { return s["Mon"].toInt() < 1; }, "Debe Indicarse la Moneda");
    d.checkEmptyDate("HastaF", "Debe Especificarse la Fecha Final");
    d.checkPeriod("DesdeF", "HastaF", u("Verificar Período"));
    d.checkRange("DRamo", "HRamo", "Verificar Rango de Ramos");
    const QStringList values{"DesdeF", "HastaF", "Mon",   "DDepto", "HDepto",
                             "IncDF",  "DRamo",  "HRamo", "DLoc",   "HLoc"};
    d.reportBy([values](DialogScreen&, const QString& out) {
        if (out == QLatin1String("SCR") || out == QLatin1String("PRN"))
            return ParamRun{u("rvglbdep"), values, TailForm::Dest};
        return ParamRun{u("pevglbde"), values, TailForm::FileFormatDest};
    });
    d.onStart([](DialogScreen& s) {
        s["DDepto"] = 1;
        s["HDepto"] = 99;
        s["DLoc"] = 1;
        s["HLoc"] = 999;
        s["DRamo"] = 1;
        s["HRamo"] = 999;
        s["Mon"] = 1;
        s["IncDF"] = Value(Text(1, u"N"));
    });
    registerParamDialog(d);
}

}  // namespace

void registerDepartments() {
    auto& reg = Registry::instance();
    reg.add("rvglbdep", rvglbdep);
    reg.add("pevglbde", pevglbde);
    wvglbdep();
}

}  // namespace vuk::reports::sales
