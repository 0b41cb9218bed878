// The price in force of a product in a list on a day, and the VAT
// percentage of a tax code on a day.

#include "catalogue/catalogue.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"

namespace vuk {

using namespace data;

namespace {

Value arg(const Args& a, size_t i) {
    return i < a.size() ? a[i] : Value();
}

// pgetiva: VAT code, day, day, percentage. The percentage in force on the
// day comes back in the fourth; the first three are left as they came.
void vatRate(Args& a) {
    if (a.size() < 4) return;
    Num pct(0);
    if (Context::instance().hasDb()) {
        auto& st = db().prepare(
            QStringLiteral("pgetiva_read"),
            QStringLiteral("SELECT [IvaPorc] FROM [IVAPOR] WITH (NOLOCK) WHERE ([Cod_iva] = ?) "
                           "AND ([IvaFchDes] <= ?) ORDER BY [Cod_iva], [IvaFchDes] DESC "));
        st.setRowLimit(1);
        st.bind(0, Value(Num(arg(a, 0).toInt()))).bind(1, Value(arg(a, 1).date()));
        if (st.fetchFirst() == kRow) pct = st.num(0, 2);
        st.close();
    }
    a[3] = Value(pct);
}

// pgetprecio: list, product, day, price, VAT code, found (1/0). The FECHAP
// row of the list and product latest on or before the day, among those with
// a PRODPR row, and that row's VAT code.
void priceInForce(Args& a) {
    if (a.size() < 6) return;
    Num price = Num::fromRaw(0, 5);
    int64_t code = 0;
    bool found = false;
    if (Context::instance().hasDb()) {
        auto& st = db().prepare(
            QStringLiteral("pgetprecio_read"),
            QStringLiteral("SELECT T1.[Precio_lis], T2.[Pcod_iva] FROM [FECHAP] T1 WITH (NOLOCK) "
                           "INNER JOIN [PRODPR] T2 WITH (NOLOCK) ON T2.[Cod_lista] = "
                           "T1.[Cod_lista] AND T2.[Cod_prod] = T1.[Cod_prod] WHERE "
                           "(T1.[Cod_lista] = ?) AND (T1.[Cod_prod] = ?) AND (T1.[Fecha_prec] <= "
                           "?) ORDER BY T1.[Cod_lista], T1.[Cod_prod], T1.[Fecha_prec] DESC "));
        st.setRowLimit(1);
        st.bind(0, Value(Num(arg(a, 0).toInt())))
            .bind(1, Value(arg(a, 1).num().rounded(0)))
            .bind(2, Value(arg(a, 2).date()));
        if (st.fetchFirst() == kRow) {
            found = true;
            price = st.num(0, 5);
            code = st.integer(1);
        }
        st.close();
    }
    a[3] = Value(price);
    a[4] = Value(Num(code));
    a[5] = Value(found ? 1 : 0);
}

}  // namespace

void register_prices() {
    // The VAT percentage of each code from a date on.
    Catalogue::instance().add(
        table("IVAPOR", {smallint("Cod_iva", 3), date("IvaFchDes"), numeric("IvaPorc", 5, 2)},
              {"Cod_iva", "IvaFchDes"}));
    Registry& r = Registry::instance();
    r.add(QStringLiteral("pgetiva"), vatRate, QStringLiteral("PGetIva"));
    r.add(QStringLiteral("pgetprecio"), priceInForce, QStringLiteral("PGetPrecio"));
}

}  // namespace vuk
