// The cash entries: the list of the last four days' 900 cash entries with
// their cashiers, and the two-column daily cash sheet of today's 675 lines
// laid out in its pages.
//
// Entry i is of day i / 250 back from today, at branch 1 + i % 4, by
// cashier 10 + i % 10, of the cash journal but one in ten; it has three
// lines on the accounts 1111.01, 4111.00 and 1111.02.

#include "bench/harness.h"
#include "framework/output/report.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

Fill entries(long n) {
    Fill f;
    f.sql("DELETE FROM imputa", "imputa");
    f.sql("DELETE FROM rubros", "rubros");
    f.sql(
        "INSERT INTO rubros (cod_rubro, nom_rubro, cod_moneda) VALUES (110101001, 'CAJA MONEDA "
        "NACIONAL', 1), (110101002, 'CAJA DOLARES', 2), (410101001, 'VENTAS', 1)");
    f.sql(
        "INSERT INTO imputa (cod_imputa, cod_rubro) VALUES (1111.01, 110101001), (1111.02, "
        "110101002), (4111.00, 410101001)");
    f.add(rows("usuari", "u", 10, 19, {{"usuacod", "u"}, {"usuanom", "'CAJERO' || u"}})
              .keepingExisting());
    f.add(rows("cabast", "i", 0, n - 1,
               {{"nro_asient", "i + 1"},
                {"tipo_diari", "CASE WHEN i % 10 = 0 THEN 3 ELSE 2 END"},
                {"fecha_asie", daysAfter("2026-12-27", "-(i / 250)")},
                {"csucucod", "1 + i % 4"},
                {"tmn_debe", "100"},
                {"tmn_haber", "100"},
                {"usuacod", "10 + i % 10"},
                {"asieconcep", "'ASIENTO DE CAJA'"}}));
    f.add(
        rows("linast", "j", 0, 3 * n - 1,
             {{"nro_asient", "j / 3 + 1"},
              {"lasilin", "1 + j % 3"},
              {"cod_imputa", "CASE j % 3 WHEN 0 THEN 1111.01 WHEN 1 THEN 4111.00 ELSE 1111.02 END"},
              {"lasidebe", "CASE WHEN j % 3 = 1 THEN 0 ELSE 25 END"},
              {"lasihaber", "CASE WHEN j % 3 = 1 THEN 50 ELSE 0 END"},
              {"lasiconcep", "'LINEA'"},
              {"carptipo", "''"},
              {"carpnro", "0"}}));
    return f;
}

int sheetOfToday() {
    int pages = 0;
    setPreviewHook([&](Preview& p) { pages = int(p.report().pageTexts(60).size()); });
    const Value day{Date(QDate(2026, 12, 27))};
    call("riplacaj", {day, day, 1, 999, 1, 99, 1, 999, "S", "SCR"});
    setPreviewHook({});
    return pages > 0 ? kRan : -1;
}

const bool kDeclared = declare({
    .name = "cash",
    .fill = entries,
    .cases =
        {
            {.name = "cash list",
             .rows = 900,
             .open = opens("wjtrabas"),
             .statements = {"wjtrabas"},
             .raw = {{"SELECT c.nro_asient, c.fecha_asie, c.csucucod, c.tmn_debe, c.tmn_haber, "
                      "u.usuanom, c.tipo_diari, c.usuacod FROM cabast c LEFT JOIN usuari u ON "
                      "u.usuacod = c.usuacod WHERE c.fecha_asie >= ? AND c.tipo_diari = 2 ORDER BY "
                      "c.fecha_asie",
                      {Bound::text("2026-12-24")}}},
             .latency = true},
            {.name = "daily cash sheet",
             .kind = Kind::Report,
             .rows = 675,
             .run = sheetOfToday,
             .statements = {"riplacaj.S"},
             .raw = {{"SELECT c.fecha_asie, c.csucucod, c.usuacod, s.usuanom, r.cod_moneda, "
                      "m.nom_moneda, c.nro_asient, c.asieconcep, l.lasilin, l.cod_imputa, "
                      "r.nom_rubro, l.lasiconcep, l.lasidebe, l.lasihaber FROM cabast c JOIN "
                      "linast l ON l.nro_asient = c.nro_asient JOIN imputa i ON i.cod_imputa = "
                      "l.cod_imputa JOIN rubros r ON r.cod_rubro = i.cod_rubro LEFT JOIN moneda m "
                      "ON m.cod_moneda = r.cod_moneda LEFT JOIN usuari s ON s.usuacod = c.usuacod "
                      "WHERE c.tipo_diari = 2 AND c.fecha_asie = ? ORDER BY c.fecha_asie, "
                      "c.csucucod, c.usuacod, r.cod_moneda, c.nro_asient, l.lasilin",
                      {Bound::text("2026-12-27")}}},
             .target = 2.0},
        },
});

}  // namespace
