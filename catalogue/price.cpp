// The saleable products, the price in force of a product in a list on a
// day and its price with VAT; pgetprecio and pgetiva, the programs that give
// them to other subsystems.

#include "catalogue/price.h"

#include "catalogue/catalogue.h"
#include "data/database.h"
#include "data/keyread.h"
#include "data/schema.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"

namespace vuk {

using namespace data;

namespace catalogue {

QString saleableSelect(const QString& columns, const QString& conditions) {
    // The flag tested in the WHERE clause drops the products whose
    // sub-family row is missing: the outer join lists as an inner one.
    return QStringLiteral(
               "SELECT %1 FROM [PRODUC] T1 WITH (NOLOCK) LEFT JOIN [SUBFAM] T2 WITH (NOLOCK) "
               "ON T2.[Cod_famili] = T1.[Cod_famili] AND T2.[SFamCod] = T1.[SFamCod] WHERE %2"
               "(T1.[Cod_prod] >= 1) AND (T2.[VenActua] = 'S') ORDER BY T1.[Cod_prod] ")
        .arg(columns, conditions.isEmpty() ? QString() : conditions + QStringLiteral(" AND "));
}

PriceInForce priceInForce(int list, const Num& product, const Date& day) {
    PriceInForce p;
    if (!Context::instance().hasDb()) return p;
    // Asked for every product a list prices: a page of products is read at
    // once, the latest price on or before the day first.
    static KeyRead read(
        QStringLiteral("pgetprecio_read"),
        {QStringLiteral("[FECHAP] T1 WITH (NOLOCK) INNER JOIN [PRODPR] T2 WITH (NOLOCK) ON "
                        "T2.[Cod_lista] = T1.[Cod_lista] AND T2.[Cod_prod] = T1.[Cod_prod]"),
         {QStringLiteral("T1.[Cod_prod]")},
         {QStringLiteral("T1.[Precio_lis]"), QStringLiteral("T2.[Pcod_iva]")},
         QStringLiteral("(T1.[Cod_lista] = ?) AND (T1.[Fecha_prec] <= ?)"),
         QStringLiteral("T1.[Cod_lista], T1.[Cod_prod], T1.[Fecha_prec] DESC")});
    if (const Row* row =
            read.find(db(), {Value(product.rounded(0))}, {Value(Num(list)), Value(day)})) {
        p.found = true;
        p.price = (*row)[0].num().rounded(4);
        p.vatCode = int((*row)[1].toInt());
    }
    return p;
}

Num withVat(const Num& listPrice, const Num& percentage) {
    // 1 + p / 100 held exactly: the percentage's digits two places down.
    Num pct = percentage;
    if (pct.decimals() + 2 > Num::kMaxDecimals) pct = pct.rounded(Num::kMaxDecimals - 2);
    const int scale = pct.decimals() + 2;
    int64_t one = 1;
    for (int i = 0; i < scale; ++i) one *= 10;
    bool ok = true;
    const Num result = Num::multiply(listPrice, Num::fromRaw(one + pct.raw(), scale), 2, &ok);
    return ok ? result : Num::overflow();
}

Num priceWithVat(int list, const Num& product, const Date& day) {
    const PriceInForce p = priceInForce(list, product, day);
    if (!p.found) return Num::fromRaw(0, 2);
    Value code(Num(p.vatCode)), d1(day), d2(day), pct(Num::fromRaw(0, 2));
    call(QStringLiteral("pgetiva"), {code, d1, d2, pct});
    return withVat(p.price, pct.num());
}

}  // namespace catalogue

namespace {

// pgetiva: VAT code, day, day, percentage. The percentage in force on the
// day comes back in the fourth; the first three are left as they came.
void vatRate(Args& a) {
    if (a.size() < 4) return;
    Num pct(0);
    if (Context::instance().hasDb()) {
        // Asked for every product a list prices: kept while a page loads.
        static KeyRead read(QStringLiteral("pgetiva_read"),
                            {QStringLiteral("[IVAPOR] WITH (NOLOCK)"),
                             {QStringLiteral("[Cod_iva]")},
                             {QStringLiteral("[IvaPorc]")},
                             QStringLiteral("[IvaFchDes] <= ?"),
                             QStringLiteral("[Cod_iva], [IvaFchDes] DESC")});
        if (const Row* row =
                read.find(db(), {Value(Num(arg(a, 0).toInt()))}, {Value(arg(a, 1).date())}))
            pct = row->front().num().rounded(2);
    }
    a[3] = Value(pct);
}

// pgetprecio: list, product, day, price, VAT code, found (1/0).
void priceProgram(Args& a) {
    if (a.size() < 6) return;
    const catalogue::PriceInForce p =
        catalogue::priceInForce(int(arg(a, 0).toInt()), arg(a, 1).num(), arg(a, 2).date());
    a[3] = Value(p.found ? p.price.rounded(5) : Num::fromRaw(0, 5));
    a[4] = Value(Num(p.vatCode));
    a[5] = Value(p.found ? 1 : 0);
}

}  // namespace

void register_prices() {
    // The VAT percentage of each code from a date on.
    Catalogue::instance().add(
        table("IVAPOR", {smallint("Cod_iva", 3), date("IvaFchDes"), numeric("IvaPorc", 5, 2)},
              {"Cod_iva", "IvaFchDes"}));
    Registry& r = Registry::instance();
    r.add(QStringLiteral("pgetiva"), vatRate, QStringLiteral("PGetIva"));
    r.add(QStringLiteral("pgetprecio"), priceProgram, QStringLiteral("PGetPrecio"));
}

}  // namespace vuk
