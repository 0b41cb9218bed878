// The account enquiries of a busy account: its ledger for this month (248
// lines and the balance before them, which the raw side sums in the
// engine) and its balances by branch for the month.
//
// Entry e has two lines; one entry in n / 5000 (2,500 in all) posts to the
// busy account, the k-th of them dated day k / 8 from 2025-10-01, at
// branch 1 + e % 5; the others post to one of a hundred accounts over two
// and a half years.

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

Fill entries(long n) {
    const std::string every = num(n / 5000);
    Fill f;
    f.sql("DELETE FROM imputa", "imputa");
    f.sql("DELETE FROM rubros", "rubros");
    f.sql("INSERT INTO rubros (cod_rubro, nom_rubro, cod_moneda) VALUES (1, 'CAJA', 1)");
    f.sql("INSERT INTO imputa (cod_imputa, cod_rubro) VALUES (1111.01, 1)");
    f.add(rows("sucu", "s", 1, 5, {{"sucucod", "s"}, {"sucunom", "'SUCURSAL ' || s"}})
              .keepingExisting());
    f.add(rows(
        "cabast", "e", 0, n / 2 - 1,
        {{"nro_asient", "e + 1"},
         {"tipo_diari", "2 + e % 4"},
         {"fecha_asie", daysAfter("2024-01-01", "CASE WHEN e % " + every + " = 0 THEN 639 + e / " +
                                                    every + " / 8 ELSE e % 900 END")},
         {"csucucod", "1 + e / " + every + " % 5"},
         {"asieconcep", "'ASIENTO'"}}));
    f.add(rows("linast", "j", 0, n - 1,
               {{"nro_asient", "j / 2 + 1"},
                {"lasilin", "1 + j % 2"},
                {"cod_imputa", "CASE WHEN j % 2 = 1 THEN 9000 WHEN j / 2 % " + every +
                                   " = 0 THEN 1111.01 ELSE 2000 + j / 2 % 100 END"},
                {"lasidebe", "CASE WHEN j % 2 = 0 THEN j / 2 % 10000 / 100.0 + 1 ELSE 0 END"},
                {"lasihaber", "CASE WHEN j % 2 = 1 THEN j / 2 % 10000 / 100.0 + 1 ELSE 0 END"},
                {"lasiconcep", "CASE WHEN j % 4 = 0 THEN 'LINEA' ELSE '' END"},
                {"carptipo", "''"},
                {"carpnro", "0"}}));
    return f;
}

const char* kLines =
    " FROM linast l JOIN cabast c ON c.nro_asient = l.nro_asient WHERE l.cod_imputa = ? AND ";

const bool kDeclared = declare({
    .name = "accounts",
    .fill = entries,
    .cases =
        {
            {.name = "account ledger",
             .rows = 249,
             .open = opens("wmayorpa", {}, Value(Num::fromRaw(111101, 2))),
             .statements = {"accounts_lines"},
             .raw = {{std::string("SELECT coalesce(sum(l.lasidebe - l.lasihaber), 0)") + kLines +
                          "c.fecha_asie < ?",
                      {Bound::real("1111.01"), Bound::text("2026-03-01")},
                      {},
                      1},
                     {std::string("SELECT c.fecha_asie, l.nro_asient, c.tipo_diari, c.csucucod, "
                                  "coalesce(nullif(l.lasiconcep, ''), c.asieconcep), l.lasidebe, "
                                  "l.lasihaber") +
                          kLines +
                          "c.fecha_asie BETWEEN ? AND ? ORDER BY c.fecha_asie, l.nro_asient, "
                          "l.lasilin",
                      {Bound::real("1111.01"), Bound::text("2026-03-01"),
                       Bound::text("2026-03-31")},
                      {},
                      248}},
             .over = {{"the balance before the period summed line by line", "sqlite"}},
             .latency = true},
            {.name = "account balances by branch",
             .rows = 6,
             .open = opens("wsaldos", {}, Value(Num::fromRaw(111101, 2))),
             .statements = {"accounts_lines", "accounts_branch"},
             .raw = {{std::string("SELECT c.csucucod, s.sucunom, sum(l.lasidebe), "
                                  "sum(l.lasihaber), sum(l.lasidebe - l.lasihaber") +
                          ") FROM linast l JOIN cabast c ON c.nro_asient = l.nro_asient LEFT "
                          "JOIN sucu s ON s.sucucod = c.csucucod WHERE l.cod_imputa = ? AND "
                          "c.fecha_asie BETWEEN ? AND ? GROUP BY c.csucucod, s.sucunom ORDER BY "
                          "c.csucucod",
                      {Bound::real("1111.01"), Bound::text("2026-03-01"),
                       Bound::text("2026-03-31")},
                      {},
                      5}}},
        },
    .today = QDate(2026, 3, 15),
});

}  // namespace
