// The discounts granted: the dialog wvctrdes, with its own codes "ARC" and
// "EXC", its report rvctrdes and its export rexpvcd. Every counted document
// of the period with a line or document discount, per currency and branch.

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

struct Doc {
    int nro = 0, deudor = 0, sign = 1;
    QString name;
    Num net = cents(), gross = cents(), lines = cents();
    bool discounted = false;
};

// from, to, first and last branch, then the tail in `form`.
void runDiscounts(Args& a, TailForm form) {
    if (!Context::instance().hasDb()) return;
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const int dSuc = int(arg(a, 2).toInt()), hSuc = int(arg(a, 3).toInt());
    const QString sql =
        u("SELECT D.[DocuMoneda], D.[SucuCod], D.[DocuFchEmi], D.[DocuTip], D.[DocuNro], "
          "D.[Nro_deudor], ISNULL(C.[Nom_deudor], ''), ") +
        fig::signOf(u("D")) +
        u(", D.[DocuNeto], D.[DocuDto1], D.[DocuDto2], L.[DocuCantid], L.[Precio], "
          "L.[DocuBoniLi] FROM [DOCUME] D WITH (NOLOCK) LEFT JOIN [DEUDOR] C WITH (NOLOCK) ON "
          "C.[Nro_deudor] = D.[Nro_deudor] LEFT JOIN [DOCULI] L WITH (NOLOCK) ON L.[DocuTip] = "
          "D.[DocuTip] AND L.[DocuNro] = D.[DocuNro] WHERE (D.[DocuFchEmi] >= ?) AND "
          "(D.[DocuFchEmi] <= ?) AND (D.[SucuCod] >= ?) AND (D.[SucuCod] <= ?) AND ") +
        fig::counted(u("D")) + u(" ORDER BY D.[DocuFchEmi], D.[DocuTip], D.[DocuNro]");
    const auto [f, t] = fig::bounds(from, to);
    auto& st = db().prepare(QStringLiteral("rvctrdes"), sql);
    st.bindAll({Value(f), Value(t), Value(dSuc), Value(hSuc)});
    // Currency, branch, date, type, number.
    std::map<std::tuple<int, int, Date, QString, int>, Doc> docs;
    int r = st.fetchFirst();
    for (; r == data::kRow; r = st.fetchNext()) {
        const int nro = int(st.integer(4));
        Doc& d = docs[{int(st.integer(0)), int(st.integer(1)), st.date(2), st.str(3), nro}];
        d.nro = nro;
        d.deudor = int(st.integer(5));
        d.name = st.str(6);
        d.sign = int(st.integer(7));
        d.net = st.num(8, 2);
        if (st.num(9, 2).sign() != 0 || st.num(10, 2).sign() != 0) d.discounted = true;
        if (st.isNull(11)) continue;
        d.gross += Num::multiply(st.num(11, 4), st.num(12, 5), 2);
        const Num boni = st.num(13, 2);
        d.lines += boni;
        if (boni.sign() != 0) d.discounted = true;
    }
    st.close();
    if (r == data::kFailed) return services().error(st.lastError());
    std::vector<report::Row> rows;
    for (const auto& [k, d] : docs) {
        if (!d.discounted) continue;
        const Num sign(d.sign);
        const Num docDisc = (d.gross - d.lines - d.net).rounded(2);
        rows.push_back({Value(std::get<0>(k)), Value(std::get<1>(k)), Value(std::get<2>(k)),
                        Value(std::get<3>(k)), Value(d.nro), Value(d.deudor), Value(d.name),
                        Value(d.gross * sign), Value(d.lines * sign), Value(docDisc * sign),
                        Value(d.net * sign)});
    }
    Report rep(u("Descuentos Otorgados"));
    rep.param(u("Período"), periodText(from, to));
    rep.param(u("Sucursales"), rangeText(dSuc, hSuc));
    rep.rows(std::move(rows));
    rep.column(u("Moneda"), 3, u("99"), 0).hidden();
    rep.column(u("Suc."), 4, u("999"), 1);
    rep.column(u("Fecha"), 10, u("99/99/9999"), 2);
    rep.column(u("Tipo"), 7, QString(), 3);
    rep.column(u("Número"), 7, u("9999999"), 4);
    rep.column(u("Cliente"), 6, u("999999"), 5);
    rep.column(u("Nombre"), 25, QString(), 6);
    rep.column(u("Bruto"), 15, u("-999,999,999.99"), 7).sum();
    rep.column(u("Desc. Líneas"), 15, u("-999,999,999.99"), 8).sum();
    rep.column(u("Desc. Documento"), 15, u("-999,999,999.99"), 9).sum();
    rep.column(u("Neto"), 15, u("-999,999,999.99"), 10).sum();
    groupByCurrency(rep);
    rep.group(
        {0, 1},
        [](const report::Row& v) {
            return QStringLiteral("Sucursal %1 %2").arg(v[1].toInt()).arg(branchName(v[1].toInt()));
        },
        [](const report::Row& v) { return u("Total Sucursal ") + QString::number(v[1].toInt()); });
    rep.run(outputFromArgs(a, form));
}

void rvctrdes(Args& a) {
    runDiscounts(a, TailForm::Dest);
}
// rexpvcd: from, to, branches, file and format ("" and "MSE" for Excel).
void rexpvcd(Args& a) {
    runDiscounts(a, TailForm::FileFormat);
}

void wvctrdes() {
    ParamDef d("wvctrdes", "WVCtrDes", u("Emisión Descuentos Otorgados"), 263576);
    d.period("DFch", "HFch");
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    d.field("DSuc", num(), Mask("999"), "Sucursal").help("Dsuc").picker("wselsucu");
    d.field("HSuc", num(), Mask("999"), "-").help("Hsuc").picker("wselsucu");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Elegir", "Seleccionar");
    d.tooltip("Pantalla", "Emitir por Pantalla");
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.checkRange("DSuc", "HSuc", "Verificar Rango de Sucursales");
    const QStringList values{"DFch", "HFch", "DSuc", "HSuc"};
    d.reportBy([values](DialogScreen&, const QString& out) {
        if (out == QLatin1String("SCR") || out == QLatin1String("PRN"))
            return ParamRun{u("rvctrdes"), values, TailForm::Dest};
        return ParamRun{u("rexpvcd"), values, TailForm::FileFormat};
    });
    const auto post = [](const char* code) {
        return [code](DialogScreen& s) {
            s[QStringLiteral("out")] = Value(Text(3, u(code)));
            s.runEvent(QStringLiteral("POSTENTER"));
        };
    };
    d.on("ARCHIVO", post("ARC"));
    d.on("EXCEL", post("EXC"));
    d.onStart([](DialogScreen& s) {
        s["DSuc"] = 0;
        s["HSuc"] = 999;
    });
    registerParamDialog(d);
}

}  // namespace

void registerDiscounts() {
    auto& reg = Registry::instance();
    reg.add("rvctrdes", rvctrdes);
    reg.add("rexpvcd", rexpvcd);
    wvctrdes();
}

}  // namespace vuk::reports::sales
