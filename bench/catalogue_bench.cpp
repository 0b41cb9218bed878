// The product enquiry: the saleable products priced in list 1 on the day
// with their VAT, once with blank filters (the first 10,000 by code, the
// row limit) and once with a description prefix one product in n / 1000
// carries (1,000 of them).
//
// Product p has three list-1 prices, the second in force today and the
// third later; its VAT is code 1's, 22 % since 2020.

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

Fill products(long n) {
    Fill f;
    f.sql("DELETE FROM subfam", "subfam");
    f.sql(
        "INSERT INTO subfam (cod_famili, sfamcod, venactua, sfamtipo, sfamdes) VALUES (1, 1, "
        "'S', '', 'GENERAL')");
    f.sql("DELETE FROM ivapor", "ivapor");
    f.sql("INSERT INTO ivapor (cod_iva, ivafchdes, ivaporc) VALUES (1, '2020-01-01', 22)");
    f.add(rows("produc", "p", 1, n,
               {{"cod_prod", "p"},
                {"des_prod", "CASE WHEN p % " + num(n / 1000) +
                                 " = 0 THEN 'PRODUCTO ' ELSE 'ARTICULO ' END || p || ' DE LA "
                                 "LISTA DE PRECIOS'"},
                {"prodcodalt", "'779' || p"},
                {"prodstkmed", "5.5"},
                {"cod_famili", "1"},
                {"sfamcod", "1"}}));
    f.add(rows("prodpr", "p", 1, n, {{"cod_lista", "1"}, {"cod_prod", "p"}, {"pcod_iva", "1"}}));
    f.add(rows("fechap", "j", 0, 3 * n - 1,
               {{"cod_lista", "1"},
                {"cod_prod", "1 + j / 3"},
                {"fecha_prec",
                 daysAfter("2026-01-01", "CASE j % 3 WHEN 0 THEN 0 WHEN 1 THEN 151 ELSE 365 END")},
                {"precio_lis", "(1 + j / 3) % 1000 + 0.25 * (1 + j % 3)"}}));
    return f;
}

// Each product with its price in force and that price with its VAT.
std::string enquiry(const std::string& prefix) {
    return "SELECT p.cod_prod, p.prodcodalt, p.des_prod, p.prodstkmed, p.cod_famili, p.sfamcod, "
           "s.venactua, (SELECT f.precio_lis * (100 + coalesce((SELECT v.ivaporc FROM ivapor v "
           "WHERE v.cod_iva = pp.pcod_iva AND v.ivafchdes <= ? ORDER BY v.ivafchdes DESC LIMIT "
           "1), 0)) / 100 FROM fechap f JOIN prodpr pp ON pp.cod_lista = f.cod_lista AND "
           "pp.cod_prod = f.cod_prod WHERE f.cod_lista = 1 AND f.cod_prod = p.cod_prod AND "
           "f.fecha_prec <= ? ORDER BY f.fecha_prec DESC LIMIT 1) AS precio FROM produc p JOIN "
           "subfam s ON s.cod_famili = p.cod_famili AND s.sfamcod = p.sfamcod WHERE p.cod_prod >= "
           "1 AND s.venactua = 'S' " +
           prefix + " ORDER BY p.cod_prod LIMIT 10000";
}

const std::vector<Bound> kDays{Bound::text("2026-12-27"), Bound::text("2026-12-27")};

const bool kDeclared = declare({
    .name = "catalogue",
    .fill = products,
    .cases =
        {
            {.name = "product enquiry",
             .rows = 10000,
             .open = opens("wwprod7"),
             .statements = {"wwprod7", "pgetprecio_read", "pgetiva_read"},
             .raw = {{enquiry(""), kDays}},
             .busy = true,
             .over = {{"every row's price and VAT asked through the registry in the program, each "
                       "answered from the page's one read (on SQLite, its own statement)"}},
             .latency = true},
            {.name = "product enquiry by description",
             .rows = 1000,
             .open = opens("wwprod7", {{"Desprod", "PRODUCTO"}}),
             .statements = {"wwprod7", "pgetprecio_read", "pgetiva_read"},
             // Through the description's index: VUKCI's order on SQLite, the
             // upper case's on PostgreSQL.
             .raw = {{enquiry("AND p.des_prod COLLATE VUKCI >= 'PRODUCTO' AND p.des_prod COLLATE "
                              "VUKCI < 'PRODUCTP'"),
                      kDays, dollarsOf(enquiry("AND upper(p.des_prod) LIKE 'PRODUCTO%'"))}},
             .over = {{"the enquiry's load of every product as it opens, before the description is "
                       "typed",
                       "", "first open"},
                      {"every row's price and VAT asked through the registry in the program, "
                       "each answered from the page's one read (on SQLite, its own statement)"}}},
        },
    .session = [] { Registry::instance().intercept("ptienepermiso", [](Args& a) { a[2] = 1; }); },
});

}  // namespace
