// The price increase: the sales prices of the 1,000 products of cost list
// 10 raised to their cost in force plus 10 % on the day; the raw side is
// one UPDATE in a transaction.
//
// Product p (n / 10 of them) has five prices in the sales list 1, dated a
// month apart up to the day; one product in n / 10000 is in the cost list
// 10 too, with five prices of its own.

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

Fill prices(long n) {
    const long products = n / 10;
    const std::string costed = "p % " + num(n / 10000) + " = 0";
    Fill f;
    f.sql("DELETE FROM lista", "lista");
    f.sql(
        "INSERT INTO lista (cod_lista, cod_moneda, des_lista) VALUES (1, 1, 'VENTAS'), (10, 1, "
        "'COSTO')");
    f.add(rows("produc", "p", 1, products, {{"cod_prod", "p"}, {"des_prod", "'PRODUCTO ' || p"}}));
    f.add(rows("prodpr", "j", 0, 2 * products - 1,
               {{"cod_lista", "CASE WHEN j % 2 = 0 THEN 1 ELSE 10 END"},
                {"cod_prod", "p"},
                {"pcod_iva", "1"}},
               {{"p", "1 + j / 2"}}));
    f.sql("DELETE FROM prodpr WHERE cod_lista = 10 AND NOT (cod_prod % " + num(n / 10000) + " = 0)",
          "prodpr");
    f.add(rows("fechap", "j", 0, 5 * products - 1,
               {{"cod_lista", "1"},
                {"cod_prod", "1 + j / 5"},
                {"fecha_prec", daysAfter("2026-08-03", "30 * (j % 5)")},
                {"precio_lis", "10 + j / 5 % 1000 + j % 5 * 0.25"}}));
    f.add(rows("fechap", "j", 0, 5 * products - 1,
               {{"cod_lista", "10"},
                {"cod_prod", "p"},
                {"fecha_prec", daysAfter("2026-08-03", "30 * (j % 5)")},
                {"precio_lis", "5 + p % 1000 + j % 5 * 0.25"}},
               {{"p", "1 + j / 5"}}));
    f.sql("DELETE FROM fechap WHERE cod_lista = 10 AND NOT (cod_prod % " + num(n / 10000) + " = 0)",
          "fechap");
    (void)costed;
    return f;
}

const char* kDay = "2026-12-01";

int increase() {
    scripted().errors.clear();
    call("pcincrem", {Value(10), Value(Date(QDate(2026, 12, 1))), Value(Num(10))});
    return scripted().errors.empty() ? kRan : -1;
}

// The sales price of the day of every product of the cost list, its cost
// in force plus 10 %, rounded to four decimals.
const Query kBegin{"BEGIN"}, kCommit{"COMMIT"};
const Query kUpdate{
    "UPDATE fechap SET precio_lis = round((SELECT c.precio_lis FROM fechap c WHERE c.cod_lista = "
    "10 AND c.cod_prod = fechap.cod_prod AND c.fecha_prec <= ? ORDER BY c.fecha_prec DESC LIMIT 1) "
    "* 1.1, 4) WHERE cod_lista = 1 AND fecha_prec = ? AND cod_prod IN (SELECT cod_prod FROM prodpr "
    "WHERE cod_lista = 10)",
    {Bound::text(kDay), Bound::text(kDay)}};

const bool kDeclared = declare({
    .name = "pricelist",
    .fill = prices,
    .cases = {{.name = "price increase",
               .kind = Kind::Report,
               .rows = 1000,
               .run = increase,
               .statements = {"pcincrem_productos", "pgetprecio_read", "pcincrem_delete512"},
               .raw = {kUpdate},
               .rawBy =
                   [](RawConn& c) {
                       if (rawExec(c, kBegin) < 0) return -1;
                       const int n = rawExec(c, kUpdate);
                       if (rawExec(c, kCommit) < 0) return -1;
                       if (n != 1000) rawFailed(c, "updated " + std::to_string(n));
                       return n == 1000 ? n : -1;
                   },
               .over = {{"each product's cost asked through the registry and its price worked out "
                         "in the program (exact to the fourth decimal), then written a block of "
                         "products at a time"}}}},
});

}  // namespace
