// The differentiated sales: the dialog wvendife and its report rvendife,
// each document's net as cash or credit. Cash is an "FCDO" invoice and a
// return that affects one; every other sale and return is on credit.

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

// rvendife: from, to, first and last branch, currency, per day ("S"/"N"),
// destination.
void rvendife(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const int dSuc = int(arg(a, 2).toInt()), hSuc = int(arg(a, 3).toInt());
    const int moneda = int(arg(a, 4).toInt());
    const bool perDay = arg(a, 5).str() == QLatin1String("S");
    const QString sql =
        u("SELECT D.[DocuFchEmi], D.[DocuTip], D.[DocuNro], D.[Nro_deudor], "
          "ISNULL(C.[Nom_deudor], ''), ") +
        fig::signOf(u("D")) + u(", D.[DocuNeto], CASE WHEN D.[DocuTip] LIKE 'FCDO%' OR (") +
        fig::isReturn(u("D")) +
        u(" AND D.[DocuAfcTip] LIKE 'FCDO%') THEN 1 ELSE 0 END FROM [DOCUME] D WITH (NOLOCK) "
          "LEFT JOIN [DEUDOR] C WITH (NOLOCK) ON C.[Nro_deudor] = D.[Nro_deudor] WHERE "
          "(D.[DocuFchEmi] >= ?) AND (D.[DocuFchEmi] <= ?) AND (D.[SucuCod] >= ?) AND "
          "(D.[SucuCod] <= ?) AND (D.[DocuMoneda] = ?) AND ") +
        fig::counted(u("D")) + u(" ORDER BY D.[DocuFchEmi], D.[DocuTip], D.[DocuNro]");
    const auto [f, t] = fig::bounds(from, to);
    auto& st = db().prepare(QStringLiteral("rvendife"), sql);
    st.bindAll({Value(f), Value(t), Value(dSuc), Value(hSuc), Value(moneda)});
    std::vector<report::Row> rows;
    int r = st.fetchFirst();
    for (; r == data::kRow; r = st.fetchNext()) {
        const Num net = st.num(6, 2) * Num(int(st.integer(5)));
        const bool cash = st.integer(7) != 0;
        rows.push_back({Value(st.date(0)), Value(st.str(1)), Value(int(st.integer(2))),
                        Value(int(st.integer(3))), Value(st.str(4)), Value(cash ? net : cents()),
                        Value(cash ? cents() : net)});
    }
    st.close();
    if (r == data::kFailed) return services().error(st.lastError());
    Report rep(u("Venta Diferenciada"));
    rep.param(u("Período"), periodText(from, to));
    rep.param(u("Sucursales"), rangeText(dSuc, hSuc));
    rep.param(u("Moneda"), currencyName(moneda));
    rep.rows(std::move(rows));
    rep.column(u("Fecha"), 10, u("99/99/9999"), 0);
    rep.column(u("Tipo"), 7, QString(), 1);
    rep.column(u("Número"), 7, u("9999999"), 2);
    rep.column(u("Cliente"), 6, u("999999"), 3);
    rep.column(u("Nombre"), 30, QString(), 4);
    rep.column(u("Contado"), 15, u("-999,999,999.99"), 5).sum();
    rep.column(u("Crédito"), 15, u("-999,999,999.99"), 6).sum();
    if (perDay)
        rep.group({0}, {}, [](const report::Row& v) {
            return u("Total del Día ") + v[0].date().qdate().toString(QStringLiteral("dd/MM/yyyy"));
        });
    rep.run(outputFromArgs(a, TailForm::Dest));
}

void wvendife() {
    ParamDef d("wvendife", "WVenDife", "Venta Diferenciada", 263257);
    d.period("DesdeF", "HastaF");
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    d.field("DSuc", num(), Mask("999"), "Sucursales").help("Dsuc").picker("wselsucu");
    d.field("HSuc", num(), Mask("999"), "").help("Hsuc").picker("wselsucu");
    d.field("Mon", num(), Mask(), "Moneda")
        .help("Mon")
        .choices({{"1", "Pesos"}, {"2", u("Dólares")}});
    d.field("Detail", txt(1), Mask(), u(" Incluye Total por Día")).help("Detail").checkBox();
    d.showConfirm();
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Elegir", "Seleccionar Sucursal");
    d.hide({"Pantalla", "Archivo", "Excel"});
    d.check(
        [](DialogScreen& s) {
            const QString v = s.str(QStringLiteral("Detail"));
            return v != QLatin1String("S") && v != QLatin1String("N");
        },
        "Debe Especificarse si se Incluye Detalle");
    checkCurrency(d, "Debe Especificarse la Moneda");
    d.checkEmptyDate("HastaF", "Debe Especificarse la Fecha Final");
    d.checkPeriod("DesdeF", "HastaF", "La Fecha Final debe ser Igual o Posterior");
    d.checkRange("DSuc", "HSuc", "Verificar Sucursales");
    d.report("rvendife", {"DesdeF", "HastaF", "DSuc", "HSuc", "Mon", "Detail"}, TailForm::Dest);
    // No file and no Excel: their menu entries stay and do nothing.
    d.on("ARCHIVO", [](DialogScreen&) {});
    d.on("EXCEL", [](DialogScreen&) {});
    d.onStart([](DialogScreen& s) {
        s["DSuc"] = 1;
        s["HSuc"] = 99;
        s["Mon"] = 1;
        s["Detail"] = Value(Text(1, u"S"));
    });
    registerParamDialog(d);
}

}  // namespace

void registerDifferentiated() {
    Registry::instance().add("rvendife", rvendife);
    wvendife();
}

}  // namespace vuk::reports::sales
