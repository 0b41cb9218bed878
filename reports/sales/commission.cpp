// The sales settlement and commission: the older dialog wshoping and its
// report rshoping. Per currency and depot, a row per product family: its
// net sales, its commission percentage (FAMILI.FamiComis) and the
// commission, rounded to cents on each row.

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

// rshoping: from, to, first and last family, first and last depot,
// destination.
void rshoping(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const int dFam = int(arg(a, 2).toInt()), hFam = int(arg(a, 3).toInt());
    const int dDep = int(arg(a, 4).toInt()), hDep = int(arg(a, 5).toInt());
    const QString fam = u("ISNULL(P.[Cod_famili], 0)"), depot = u("ISNULL(S.[Cod_deposi], 0)");
    const QString sql =
        u("SELECT D.[DocuMoneda], ") + depot + u(", ") + fam + u(", ") + fig::signOf(u("D")) +
        u(", L.[DocuNetLi] FROM [DOCUME] D WITH (NOLOCK) INNER JOIN [DOCULI] L WITH (NOLOCK) ON "
          "L.[DocuTip] = D.[DocuTip] AND L.[DocuNro] = D.[DocuNro] LEFT JOIN [PRODUC] P WITH "
          "(NOLOCK) ON P.[Cod_prod] = L.[Cod_prod] LEFT JOIN [SISUC] S WITH (NOLOCK) ON "
          "S.[Global] = 0 AND S.[SisCod] = 'VEN' AND S.[SucuCod] = D.[SucuCod] WHERE "
          "(D.[DocuFchEmi] >= ?) AND (D.[DocuFchEmi] <= ?) AND (") +
        fam + u(" >= ?) AND (") + fam + u(" <= ?) AND (") + depot + u(" >= ?) AND (") + depot +
        u(" <= ?) AND ") + fig::counted(u("D")) +
        u(" ORDER BY D.[DocuFchEmi], D.[DocuTip], D.[DocuNro]");
    const auto [f, t] = fig::bounds(from, to);
    auto& st = db().prepare(QStringLiteral("rshoping"), sql);
    st.bindAll({Value(f), Value(t), Value(dFam), Value(hFam), Value(dDep), Value(hDep)});
    std::map<std::tuple<int, int, int>, Num> sums;
    int r = st.fetchFirst();
    for (; r == data::kRow; r = st.fetchNext()) {
        Num& n =
            sums.try_emplace({int(st.integer(0)), int(st.integer(1)), int(st.integer(2))}, cents())
                .first->second;
        n += st.num(4, 2) * Num(int(st.integer(3)));
    }
    st.close();
    if (r == data::kFailed) return services().error(st.lastError());
    auto& fm = db().prepare(QStringLiteral("rshoping_famili"),
                            u("SELECT [Des_famili], [FamiComis] FROM [FAMILI] WITH (NOLOCK) "
                              "WHERE ([Cod_famili] = ?) "));
    std::vector<report::Row> rows;
    for (const auto& [k, net] : sums) {
        const auto [moneda, dep, family] = k;
        fm.bind(0, Value(family));
        QString name;
        Num pct = Num::fromRaw(0, 2);
        if (fm.fetchFirst() == data::kRow) {
            name = fm.str(0).trimmed();
            if (!fm.isNull(1)) pct = fm.num(1, 2);
        }
        fm.close();
        const Num commission = Num::divide(net * pct, Num(100), 2);
        rows.push_back({Value(moneda), Value(dep), Value(depotName(dep)), Value(family),
                        Value(name), Value(net.rounded(2)), Value(pct), Value(commission)});
    }
    Report rep(u("Liquidación Ventas y Comisión"));
    rep.param(u("Período"), periodText(from, to));
    rep.param(u("Familias"), rangeText(dFam, hFam));
    rep.param(u("Depósitos"), rangeText(dDep, hDep));
    rep.rows(std::move(rows));
    rep.column(u("Moneda"), 3, u("99"), 0).hidden();
    rep.column(u("Depósito"), 4, u("999"), 1).hidden();
    rep.column(u("Nombre"), 25, QString(), 2).hidden();
    rep.column(u("Familia"), 4, u("999"), 3);
    rep.column(u("Descripción"), 30, QString(), 4);
    rep.column(u("Venta Neta"), 15, u("-999,999,999.99"), 5).sum();
    rep.column(u("Comisión %"), 7, u("999.99"), 6);
    rep.column(u("Comisión"), 15, u("-999,999,999.99"), 7).sum();
    groupByCurrency(rep);
    rep.group(
        {0, 1},
        [](const report::Row& v) {
            return QStringLiteral("Depósito %1 %2").arg(v[1].toInt()).arg(v[2].str());
        },
        [](const report::Row& v) { return u("Total Depósito ") + QString::number(v[1].toInt()); });
    rep.run(outputFromArgs(a, TailForm::Dest));
}

void wshoping() {
    ParamDef d("wshoping", "WShoping", u("Liquidación Ventas y Comisión"), 262458,
               ParamKind::OldForm);
    d.period("DesdeF", "HastaF");
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    d.field("Desdefam", num(), Mask("999"), "Familias").help("Desdefam").picker("wselfami");
    d.field("Hastafam", num(), Mask("999"), "-").help("Hastafam").picker("wselfami");
    d.field("DesdeD", num(), Mask("999"), u("Depósitos")).help("Desdedepo").picker("wseldepo");
    d.field("HastaD", num(), Mask("999"), "-").help("Hastadepo").picker("wseldepo");
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Elegir", "Seleccionar Familia o Departamento");
    d.tooltip("Pantalla", "Emitir por Pantalla");
    d.checkRange("Desdefam", "Hastafam", "Verificar Rango de Familias");
    d.checkPeriod("DesdeF", "HastaF", u("Verificar Período"));
    d.checkRange("DesdeD", "HastaD", u("Verificar Rango de Depósitos"));
    d.report("rshoping", {"DesdeF", "HastaF", "Desdefam", "Hastafam", "DesdeD", "HastaD"});
    d.onStart([](DialogScreen& s) {
        s["Desdefam"] = 0;
        s["Hastafam"] = 999;
        s["DesdeD"] = 0;
        s["HastaD"] = 999;
    });
    registerParamDialog(d);
}

}  // namespace

void registerCommission() {
    Registry::instance().add("rshoping", rshoping);
    wshoping();
}

}  // namespace vuk::reports::sales
