// The net sales month by month: the dialog wvttotxm, which opens with empty
// dates, and its program pvttoxm, in one currency, converting the others
// at the rate in force on each day when asked.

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

struct Amounts {
    Num sales = Num::fromRaw(0, 2);
    Num returns = Num::fromRaw(0, 2);
};

// pvttoxm: from, to, currency, convert ("S"/"N"), file, format, destination.
void pvttoxm(Args& a) {
    if (!Context::instance().hasDb()) return;
    const int moneda = int(arg(a, 2).toInt());
    const bool convert = arg(a, 3).str() == QLatin1String("S");
    const auto [from, to] = fig::bounds(arg(a, 0).date(), arg(a, 1).date());
    QString sql = u("SELECT D.[DocuFchEmi], D.[DocuMoneda], D.[DocuNeto], ") + fig::signOf(u("D")) +
                  u(" FROM [DOCUME] D WITH (NOLOCK) WHERE (D.[DocuFchEmi] >= ?) AND "
                    "(D.[DocuFchEmi] <= ?) AND ") +
                  fig::counted(u("D"));
    std::vector<Value> ps{Value(from), Value(to)};
    if (!convert) {
        sql += u(" AND (D.[DocuMoneda] = ?)");
        ps.push_back(Value(moneda));
    }
    sql += u(" ORDER BY D.[DocuFchEmi], D.[DocuTip], D.[DocuNro]");
    auto& st = db().prepare(QStringLiteral("pvttoxm.%1").arg(convert), sql);
    st.bindAll(ps);
    // The day's sums per currency, converted once per day and currency.
    std::map<std::pair<Date, int>, Amounts> days;
    int status = st.fetchFirst();
    for (; status == data::kRow; status = st.fetchNext()) {
        Amounts& d = days[{st.date(0), int(st.integer(1))}];
        const Num net = st.num(2, 2);
        if (st.integer(3) < 0)
            d.returns += net;
        else
            d.sales += net;
    }
    st.close();
    if (status == data::kFailed) return services().error(st.lastError());
    std::map<std::pair<int, int>, Amounts> months;
    for (const auto& [key, d] : days) {
        const auto& [day, mon] = key;
        QString error;
        const auto s = fig::convert(db(), d.sales, mon, moneda, day, &error);
        const auto r = s ? fig::convert(db(), d.returns, mon, moneda, day, &error) : std::nullopt;
        if (!s || !r) return services().error(error);
        Amounts& m = months[{day.year(), day.month()}];
        m.sales += *s;
        m.returns += *r;
    }
    std::vector<report::Row> rows;
    for (const auto& [ym, m] : months)
        rows.push_back({Value(ym.first), Value(ym.second), Value(m.sales), Value(m.returns),
                        Value((m.sales - m.returns).rounded(2))});
    Report rep(u("Venta Neta en Importe x Mes"));
    rep.param(u("Período"),
              QStringLiteral("%1 a %2").arg(
                  arg(a, 0).date().isEmpty() ? u("el inicio") : arg(a, 0).text().padded(),
                  arg(a, 1).date().isEmpty() ? u("el final") : arg(a, 1).text().padded()));
    rep.param(u("Moneda"), QString::number(moneda));
    if (convert) rep.param(u("Los comprobantes en otras monedas fueron convertidos"));
    rep.rows(std::move(rows))
        .column(u("Año"), 4, u("9999"), 0)
        .column(u("Mes"), 3, u("99"), 1)
        .column(u("Ventas"), 15, u("-999,999,999.99"), 2)
        .sum()
        .column(u("Devoluciones"), 15, u("-999,999,999.99"), 3)
        .sum()
        .column(u("Neto"), 15, u("-999,999,999.99"), 4)
        .sum();
    rep.run(outputFromArgs(a, TailForm::FileFormatDest));
}

void wvttotxm() {
    ParamDef d("wvttotxm", "WVtTotxM", "Venta Neta en Importe x Mes", 264483);
    d.period("DFch", "HFch", u("Período"),
             [](const QDate&) { return std::pair<Date, Date>(Date(), Date()); });
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    d.field("Mon", num(), Mask(), "Moneda")
        .help("Mon")
        .choices({{"1", "Pesos"}, {"2", u("Dólares")}});
    d.field("sc", txt(1), Mask(), "Los comprobantes en otras monedas seran convertidos")
        .help("Sc")
        .checkBox();
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.report("pvttoxm", {"DFch", "HFch", "Mon", "sc"});
    d.onStart([](DialogScreen& s) {
        s["Mon"] = 1;
        s["sc"] = Value(Text(1, u"S"));
    });
    registerParamDialog(d);
}

}  // namespace

void registerMonthly() {
    Registry::instance().add("pvttoxm", pvttoxm);
    wvttotxm();
}

}  // namespace vuk::reports::sales
