// The folder screens: the import and the export folder consoles at their
// pending status and the folder query's closed recent folders (500 each),
// and the customs agency's lists of a customer's and a broker's 1,000
// folders, each row with its customer's, supplier's and broker's names.
//
// Of the folders, one in n / 2000 is picked and of the family (i / that)
// % 4 (CI, CE, GE, XX): pending, or for XX closed and started this month;
// the others are of the family i % 4, closed (XX: confirmed, of a year
// before). Of the agency's folders, one in n / 1000 is customer 7's and
// the next one broker 7's, both of type GE01.

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

Fill folders(long n) {
    const std::string every = num(n / 2000), picked = "i % " + every + " = 0";
    const std::string family = "CASE WHEN " + picked + " THEN i / " + every + " % 4 ELSE i % 4 END";
    Fill f;
    f.add(rows(
        "folder", "i", 0, n - 1,
        {{"carptipo", "substr('CI01CE01GE01XX01', 1 + 4 * (" + family + "), 4)"},
         {"carpnro", "i + 1"},
         {"carpdes1", "'CARPETA ' || i || ' DE PRUEBA'"},
         {"carpstat", "CASE WHEN " + picked + " THEN CASE WHEN " + family +
                          " = 3 THEN 2 ELSE 0 END ELSE CASE WHEN " + family +
                          " = 3 THEN 1 ELSE 2 END END"},
         {"carpdepo", "1"},
         {"carpdtipo", "'FCEX'"},
         {"carpdnro", "i + 1"},
         {"carpdcuent", "0"},
         {"carpfch1", daysAfter("2026-12-01", "CASE WHEN " + picked + " THEN 0 ELSE -365 END")},
         {"carpfch2", "'2026-12-01'"}}));
    return f;
}

// A family's pending folders, in the order of the status's index.
std::string pending(const char* family, const char* more) {
    return std::string(
               "SELECT carpnro, carpdes1, carpstat, carptipo, carpdtipo, carpdnro, "
               "carpdcuent, ") +
           more + " FROM folder WHERE carpstat = 0 AND carptipo >= '" + family +
           "  ' AND carptipo <= '" + family + "ZZ' ORDER BY carptipo, carpnro";
}

const bool kFolders = declare({
    .name = "folders",
    .fill = folders,
    .cases =
        {
            {.name = "import folder console",
             .rows = 500,
             .open = opens("wcimp", {{"CarpT", "CI"}}),
             .statements = {"W11582"},
             .raw = {{pending("CI", "carpdepo")}},
             .over = {{"a small load's fixed cost on PostgreSQL", "postgresql", "reload"}}},
            {.name = "export folder console",
             .rows = 500,
             .open = opens("wcexp", {{"CarpT", "CE"}}),
             .statements = {"W11523"},
             .raw = {{pending("CE", "carpfch2")}},
             .over = {{"a small load's fixed cost on PostgreSQL", "postgresql", "reload"}}},
            {.name = "folder query",
             .rows = 500,
             .open = opens("wwcarp", {{"Carpt", "XX"}, {"Carps", "Cerradas"}}),
             .statements = {"W19202"},
             .raw = {{"SELECT carptipo, carpnro, carpdes1, carpfch1, carpstat FROM folder WHERE "
                      "carpstat = 2 AND carptipo >= 'XX' AND carpfch1 >= ? ORDER BY carptipo, "
                      "carpnro",
                      {Bound::text("2026-06-30")}}},
             .over = {{"read in key order, the status not an index's range"}}},
        },
});

Fill agency(long n) {
    const std::string every = num(n / 1000);
    const std::string customers = "i % " + every + " = 0", brokers = "i % " + every + " = 1";
    Fill f;
    f.add(rows("folder", "i", 0, n - 1,
               {{"carptipo", "CASE WHEN " + customers + " OR " + brokers +
                                 " THEN 'GE01' WHEN i % 2 = 0 THEN 'GE02' ELSE 'CI01' END"},
                {"carpnro", "i + 1"},
                {"carpdes1", "'CARPETA ' || i"},
                {"carpstat", "1"},
                {"carpcli", "CASE WHEN " + customers + " THEN 7 ELSE 8 + i % 50 END"},
                {"carpacr", "1 + i % 997"},
                {"carpcor", "CASE WHEN " + brokers + " THEN 7 ELSE 8 + i % 50 END"},
                {"carpfchini", "'2026-01-01'"},
                {"carpfch1", "'2026-12-31'"}}));
    f.add(bench::customers(1000));
    f.add(suppliers(1000));
    f.add(rows("corred", "c", 1, 100, {{"corrcod", "c"}, {"corrnom", "'CORREDOR ' || c"}}));
    return f;
}

// An agency list's folders with the three names, by its key.
std::string agencyList(const char* key) {
    return std::string(
               "SELECT f.carpcli, c.nom_deudor, f.carptipo, f.carpnro, f.carpacr, "
               "a.nom_acreed, f.carpfchini, f.carpfch1, f.carpcor, r.corrnom FROM folder f "
               "LEFT JOIN deudor c ON c.nro_deudor = f.carpcli LEFT JOIN acreed a ON "
               "a.nro_acreed = f.carpacr LEFT JOIN corred r ON r.corrcod = f.carpcor "
               "WHERE f.") +
           key + " = 7 AND f.carptipo >= 'GE  ' AND f.carptipo <= 'GEZZ' ORDER BY f." + key +
           ", f.carptipo, f.carpnro";
}

const bool kAgency = declare({
    .name = "agency",
    .fill = agency,
    .cases =
        {
            {.name = "customer's agency folders",
             .rows = 1000,
             .open = opens("wtragecl", {{"Cliente", "7"}}),
             .statements = {"wtragecl", "pgetclin_read", "pgetacrnom_read", "pgetcorn_read"},
             .raw = {{agencyList("carpcli")}},
             .over = {{"every row's three names asked in the program, each name from the "
                       "page's one read"}}},
            {.name = "broker's agency folders",
             .rows = 1000,
             .open = opens("wtrageco", {{"CarpCor", "7"}}),
             .statements = {"wtrageco", "pgetclin_read", "pgetacrnom_read", "pgetcorn_read"},
             .raw = {{agencyList("carpcor")}},
             .over = {{"every row's three names asked in the program, each name from the "
                       "page's one read"}}},
        },
});

}  // namespace
