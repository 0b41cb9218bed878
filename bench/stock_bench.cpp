// The transfer console (a day of 1,000 transfers) and the transfers waiting
// for confirmation (1,000 spread over the table), each row with its origin
// depot's branch.
//
// Transfer i is of day i / 1000 back from the first day (today), place
// k = i % 1000 in it: of type TEGR, TING or TMOV (k % 3), in currency
// 1 + k % 2, from depot 1 + k % 20 to 1 + (k + 7) % 20; one in n / 1000
// of the table is not confirmed.

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

const QDate kToday(2026, 6, 30);

Fill transfers(long n) {
    const std::string every = num(n / 1000);
    Fill f;
    f.sql("DELETE FROM deposi", "deposi");
    f.add(
        rows("deposi", "d", 1, 20,
             {{"cod_deposi", "d"}, {"des_deposi", "'DEPOSITO ' || d"}, {"sucucod", "1 + d % 4"}}));
    f.add(currencies());
    f.add(rows("trasie", "i", 0, n - 1,
               {{"rasitip", "substr('TEGRTINGTMOV', 1 + 4 * (i % 1000 % 3), 4)"},
                {"rasinro", "i + 1"},
                {"rasifch", daysAfter("2026-06-30", "-(i / 1000)")},
                {"rasihora", "'10:30'"},
                {"rasimoneda", "1 + i % 2"},
                {"rasidepoor", "1 + i % 20"},
                {"rasidepode", "1 + (i + 7) % 20"},
                {"rasistatus", "CASE WHEN i % " + every + " = 0 THEN -1 ELSE 0 END"},
                {"rasiafctip", "''"},
                {"rasiafcnro", "0"},
                {"rasinasie", "0"},
                {"carptipo", "''"},
                {"rasicoment", "'TRASIEGO ' || i"},
                {"carpnro", "0"}}));
    return f;
}

// What each grid shows, its look-up a join.
const char* kColumns =
    "SELECT t.rasitip, t.rasinro, m.simbolo_mo, t.rasifch, t.rasihora, t.rasidepoor, "
    "t.rasidepode, t.rasistatus, t.rasiafctip, t.rasiafcnro, d.sucucod, t.rasinasie, "
    "t.carptipo, t.rasimoneda FROM trasie t LEFT JOIN moneda m ON m.cod_moneda = t.rasimoneda "
    "LEFT JOIN deposi d ON d.cod_deposi = t.rasidepoor ";

const bool kDeclared = declare({
    .name = "transfers",
    .fill = transfers,
    .cases =
        {
            {.name = "transfer console",
             .rows = 1000,
             // The day is today's: leaving it loads it.
             .open = leaving("wtconsol"),
             .statements = {"wtconsol", "pgetsude_read"},
             .raw = {{std::string(kColumns) +
                          "WHERE t.rasifch = ? AND t.rasitip >= 'T' AND t.rasitip < 'U' ORDER BY "
                          "t.rasifch, t.rasitip, t.rasinro",
                      {Bound::text("2026-06-30")}}},
             .busy = true,
             .over = {{"every row's LOAD run in the program; its depot's branch comes from the "
                       "page's one read",
                       "postgresql"}},
             .latency = true},
            {.name = "unconfirmed transfers",
             .rows = 1000,
             .open = [] { return ui::Driver::launch("wtrbtrsc"); },
             .statements = {"wtrbtrsc", "pgetsude_read"},
             .raw = {{std::string(kColumns) +
                      "WHERE t.rasistatus = -1 AND t.rasitip IN ('TING', 'TEGR', 'TMOV') ORDER BY "
                      "t.rasifch"}},
             .latency = true},
        },
    .today = kToday,
});

}  // namespace
