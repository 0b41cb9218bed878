// The purchase console (a day of 1,000 documents with their suppliers'
// names) and the purchase viewer's first load (the 500 documents in pesos,
// oldest first).
//
// Document i is of day i / 1000 back from today, place k = i % 1000 in it:
// of one of eight types, supplier 1 + i % 5000; in pesos every second one
// of today's, in dollars the others.

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

Fill documents(long n) {
    Fill f;
    f.add(currencies());
    f.add(suppliers(5000, "PROVEEDOR NUMERO "));
    f.add(rows("cdocum", "i", 0, n - 1,
               {{"cdocutip", "substr('ORDCFCRENC  DC  PAGOOPAGPA  CC  ', 1 + 4 * (i % 8), 4)"},
                {"cdocunro", "i + 1"},
                {"nro_acreed", "1 + i % 5000"},
                {"cdocufchem", daysAfter("2026-12-27", "-(i / 1000)")},
                {"cdocumoned", "CASE WHEN i < 1000 AND i % 2 = 0 THEN 1 ELSE 2 END"},
                {"cdocutotal", "1000.5 + i % 1000"},
                {"cdocustatu", "CASE WHEN i % 5 = 0 THEN -1 ELSE 0 END"},
                {"cdocucomen", "CASE WHEN i % 3 = 0 THEN 'FACTURA DEL PROVEEDOR' ELSE '' END"},
                {"cdocuafcti", "CASE WHEN i % 4 = 0 THEN 'ORDC' ELSE '' END"},
                {"cdocuafcnr", "CASE WHEN i % 4 = 0 THEN i ELSE 0 END"},
                {"c_ncrf_nro", "CASE WHEN i % 7 = 0 THEN i ELSE 0 END"}}));
    return f;
}

const bool kDeclared = declare({
    .name = "purchases",
    .fill = documents,
    .cases =
        {
            {.name = "purchase console",
             .rows = 1000,
             .open = leaving("wcconsol"),
             .statements = {"wcconsol"},
             .raw = {{"SELECT c.cdocutip, c.cdocunro, c.nro_acreed, m.simbolo_mo, c.cdocutotal, "
                      "c.cdocustatu, c.cdocuafcti, c.cdocuafcnr, c.c_ncrf_nro, c.cdocucomen, "
                      "a.nom_acreed, c.carptipo, c.carpnro, c.cdocumoned, c.cdocufchem FROM "
                      "cdocum c LEFT JOIN moneda m ON m.cod_moneda = c.cdocumoned JOIN acreed a ON "
                      "a.nro_acreed = c.nro_acreed WHERE c.cdocufchem = ? ORDER BY c.cdocufchem, "
                      "c.cdocutip, c.cdocunro",
                      {Bound::text("2026-12-27")}}},
             .busy = true,
             .latency = true},
            {.name = "purchase viewer",
             .rows = 500,
             .open = leaving("wccmprbt", Value(Text(10))),
             .statements = {"wccmprbt"},
             .raw = {{"SELECT c.cdocutip, c.cdocunro, c.cdocufchem, m.simbolo_mo, c.nro_acreed, "
                      "c.cdocustatu, c.cdocuafcti, c.cdocuafcnr, c.cdocumoned FROM cdocum c LEFT "
                      "JOIN moneda m ON m.cod_moneda = c.cdocumoned WHERE c.cdocumoned = 1 AND "
                      "c.cdocufchem >= ? ORDER BY c.cdocufchem",
                      {Bound::text("1753-01-01")}}},
             .over = {{"a small load's fixed cost on PostgreSQL", "postgresql", "reload"}}},
        },
    .session =
        [] {
            stubMissing({"pgetnemp", "pfecbloq", "ptienepermiso"});
        },
});

}  // namespace
