// rvisfecl: the visits made to customers in a period, by broker and
// customer, to the screen or the printer (files through the preview).

#include "framework/core/registry.h"
#include "reports/products/parts.h"
#include "sales/figures.h"

namespace vuk::reports::products {

namespace {

namespace fig = vuk::sales::figures;
using report::Row;

// Customers, period, brokers, destination. The customer's broker by the
// rule for 0.
void rvisfecl(Args& a) {
    const int cliFrom = int(arg(a, 0).toInt()), cliTo = int(arg(a, 1).toInt());
    const Date from = arg(a, 2).date(), to = arg(a, 3).date();
    const int corFrom = int(arg(a, 4).toInt()), corTo = int(arg(a, 5).toInt());
    const auto [f, t] = fig::bounds(from, to);
    const QString broker = u("ISNULL(C.[DeudCorr], 0)");
    Stream s;
    s.name = u("rvisfecl");
    s.sql = u("SELECT ") + broker +
            u(" AS DeudCorr, ISNULL(R.[CorrNom], '') AS CorrNom, V.[Nro_deudor], "
              "ISNULL(C.[Nom_deudor], '') AS Nom_deudor, V.[DVisFch], V.[DVisVend], V.[DVisObs] "
              "FROM [DEUVIS] V WITH (NOLOCK) LEFT JOIN [DEUDOR] C WITH (NOLOCK) ON "
              "C.[Nro_deudor] = V.[Nro_deudor] LEFT JOIN [CORRED] R WITH (NOLOCK) ON "
              "R.[CorrCod] = C.[DeudCorr] WHERE (V.[DVisFch] >= ?) AND (V.[DVisFch] <= ?) AND "
              "(V.[Nro_deudor] >= ?) AND (V.[Nro_deudor] <= ?) AND ") +
            fig::rangeCondition(broker) + u(" ORDER BY ") + broker +
            u(", V.[Nro_deudor], V.[DVisFch], V.[DVisNro]");
    s.params = {Value(f),       Value(t),     Value(cliFrom), Value(cliTo),
                Value(corFrom), Value(corTo), Value(corFrom)};
    // 0 broker, 1 its name, 2 customer, 3 name, 4 date, 5 visitor, 6 remarks.
    s.make = [](data::Statement& st, Row& r) {
        r = {Value(int(st.integer(0))), Value(st.str(1)),  Value(int(st.integer(2))),
             Value(st.str(3)),          Value(st.date(4)), Value(st.str(5)),
             Value(st.str(6))};
    };
    Report r(u("Visitas por Cliente y Fecha"));
    r.param(u("Período"), sales::periodText(from, to));
    r.param(u("Clientes"), sales::rangeText(cliFrom, cliTo));
    r.param(u("Corredores"), sales::rangeText(corFrom, corTo));
    streamInto(r, std::move(s));
    r.column(u("Corredor"), 4, u("999"), 0).hidden();
    r.column(u("Nombre Corredor"), 30, QString(), 1).hidden();
    r.column(u("Cliente"), 7, u("999,999"), 2).hidden();
    r.column(u("Nombre"), 30, QString(), 3).hidden();
    r.column(u("Fecha"), 10, u("99/99/9999"), 4);
    r.column(u("Visitador"), 30, QString(), 5);
    r.column(u("Observaciones"), 60, QString(), 6).count();
    r.group(
        {0, 1},
        [](const Row& v) {
            return QStringLiteral("Corredor %1 %2").arg(v[0].toInt()).arg(v[1].str());
        },
        [](const Row& v) { return u("Visitas del Corredor ") + QString::number(v[0].toInt()); });
    r.group(
        {0, 1, 2, 3}, [](const Row& v) { return customerLabel(v, 2, 3); },
        [](const Row& v) { return u("Visitas del Cliente ") + QString::number(v[2].toInt()); });
    r.grandTotal(u("Total de Visitas"));
    r.run(outputFromArgs(a, TailForm::Dest));
}

}  // namespace

void registerVisits() {
    Registry::instance().add("rvisfecl", rvisfecl);
}

}  // namespace vuk::reports::products
