// peai0402: the stock of each depot and product at a date, valued at the
// weighted average ("POND") or the last price ("UCOM") of the purchase
// invoices up to that date, in pesos at each invoice's rate, then in the
// currency asked for at the date's rate.

#include <map>

#include "documents/lookups.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/output/report.h"
#include "reports/accounting/fold.h"
#include "reports/accounting/parts.h"

namespace vuk::accounting {

namespace {

struct Cost {
    Num value = Num::fromRaw(0, 2);  // in pesos
    Num qty = Num::fromRaw(0, 4);
    Num last = Num::fromRaw(0, 5);  // the last purchase's unit price in pesos
};

// day, currency, criterion, then file, format, destination.
void inventory(Args& a) {
    if (!Context::instance().hasDb()) return;
    data::Database& db = Context::instance().db();
    const Date day = arg(a, 0).date().isEmpty() ? Date(9999, 12, 31) : arg(a, 0).date();
    const int moneda = int(arg(a, 1).toInt());
    const bool last = arg(a, 2).str().trimmed().toUpper() == QLatin1String("UCOM");
    const Output out =
        outputFromArgs(std::vector<Value>(a.begin() + 3, a.end()), TailForm::FileFormatDest);
    if (!outputUsable(out)) return;
    const auto refuse = [](int m, const Date& d) {
        services().error(
            QStringLiteral("No hay cotización de la moneda %1 al %2").arg(m).arg(dayText(d)));
    };
    Num target(1);
    if (moneda != 1) {
        target = documents::rateOn(db, moneda, day);
        if (target <= Num(0)) return refuse(moneda, day);
    }
    // The purchase invoice lines up to the day, product by product.
    auto costs = std::make_shared<std::map<QString, Cost>>();
    {
        auto& st = db.prepare(
            QStringLiteral("peai0402.costs"),
            QStringLiteral(
                "SELECT T2.[Cod_prod], T1.[CDocuMoned], T1.[CDocuFchEm], T2.[CLinCant], "
                "T2.[CLinPrec] FROM [CDOCUM] T1 WITH (NOLOCK) INNER JOIN [CDOCLI] T2 WITH "
                "(NOLOCK) ON T2.[CDocuTip] = T1.[CDocuTip] AND T2.[CDocuNro] = T1.[CDocuNro] AND "
                "T2.[Nro_acreed] = T1.[Nro_acreed] WHERE T1.[CDocuTip] LIKE 'FC%' AND "
                "T1.[CDocuStatu] = 0 AND T1.[CDocuFchEm] <= ? ORDER BY T2.[Cod_prod], "
                "T1.[CDocuFchEm], T1.[CDocuTip], T1.[CDocuNro], T2.[CLinNro]"));
        st.setFetchSize(1000).setReadsToEnd();
        st.bind(0, Value(day));
        std::map<std::pair<int, Date>, Num> rates;
        int s = st.fetchFirst();
        for (; s == data::kRow; s = st.fetchNext()) {
            const int m = int(st.integer(1));
            const Date emi = st.date(2);
            Num r(1);
            if (m != 1) {
                auto it = rates.find({m, emi});
                if (it == rates.end())
                    it = rates.emplace(std::pair{m, emi}, documents::rateOn(db, m, emi)).first;
                r = it->second;
                if (r <= Num(0)) {
                    st.close();
                    return refuse(m, emi);
                }
            }
            Cost& c = (*costs)[st.num(0, 0).toString()];
            const Num qty = st.num(3, 4), price = (st.num(4, 5) * r).rounded(5);
            c.value += (qty * price).rounded(2);
            c.qty += qty;
            c.last = price;
        }
        const QString error = s == data::kFailed ? st.lastError() : QString();
        st.close();
        if (!error.isEmpty()) return services().error(error);
    }
    const auto unit = [costs, last](const report::Row& row) {
        const auto it = costs->find(row[1].num().toString());
        if (it == costs->end()) return Num::fromRaw(0, 5);
        const Cost& c = it->second;
        if (last) return c.last;
        return c.qty.isZero() ? Num::fromRaw(0, 5) : Num::divide(c.value, c.qty, 5);
    };
    Report r(QStringLiteral("Stock - Inventario"));
    r.param(QStringLiteral("A la Fecha"), dayText(arg(a, 0).date()))
        .param("Moneda", QString::number(moneda))
        .param("Criterio", last ? QStringLiteral("Ultima Compra") : QStringLiteral("Ponderado"))
        .query(QStringLiteral("peai0402"),
               QStringLiteral(
                   "SELECT T1.[ExisNro], T1.[Cod_prod], T2.[Des_prod], T1.[ExisCant] - "
                   "coalesce((SELECT sum(M.[MovCant]) FROM [STKMOV] M WITH (NOLOCK) WHERE "
                   "M.[Cod_prod] = T1.[Cod_prod] AND M.[MovFch] > ? AND M.[MovDeTip] = 'D' AND "
                   "M.[MovDeNro] = T1.[ExisNro]), 0) + coalesce((SELECT sum(N.[MovCant]) FROM "
                   "[STKMOV] N WITH (NOLOCK) WHERE N.[Cod_prod] = T1.[Cod_prod] AND N.[MovFch] > "
                   "? AND N.[MovOrTip] = 'D' AND N.[MovOrNro] = T1.[ExisNro]), 0) AS [Cantidad] "
                   "FROM [EXISTE] T1 WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON "
                   "T2.[Cod_prod] = T1.[Cod_prod] WHERE T1.[ExisTipo] = 'D' ORDER BY "
                   "T1.[ExisNro], T1.[Cod_prod]"),
               {Value(day), Value(day)})
        .column(QString::fromUtf8("Depósito"), 8, "999", 0)
        .column("Producto", 15, "", 1)
        .column(QString::fromUtf8("Descripción"), 30, "", 2)
        .column("Cantidad", 14, "-99,999,999.9999", 3)
        .column("Costo Unitario", 15, "-9,999,999.99999",
                [unit, target](const report::Row& row) {
                    return Value(Num::divide(unit(row), target, 5));
                })
        .column("Valor", 15, "-999,999,999.99",
                [unit, target](const report::Row& row) {
                    return Value(Num::divide(row[3].num() * unit(row), target, 2));
                })
        .sum();
    r.run(out);
}

}  // namespace

void registerInventoryExtraction() {
    Registry::instance().add(QStringLiteral("peai0402"), inventory, QStringLiteral("PEAI0402"));
}

}  // namespace vuk::accounting
