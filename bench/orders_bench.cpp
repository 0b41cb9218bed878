// The order book (the 1,000 orders of branch 1 for a delivery date, each
// with its delivery) and the quotes list (1,000 quotes, each with its
// document's customer).
//
// Document i is an order when i % (n / 1000) = 0, of branch 1 for
// 2026-12-28, else an invoice of another branch and day; folder i is a
// quote when i % (n / 1000) = 0, with its document and customer.

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

// Builds the rows both cases read. The picked documents and folders are spread evenly through
// tables of n rows, so each list's 1,000 rows lie among many that its filter must leave out. n has
// to be a multiple of 1000 and at least 1000: below that the step is 0 and the SQL takes a
// remainder by zero, and with a remainder left over more than 1,000 rows are picked.
Fill orders(long n) {
    // SQL text, pasted into the column expressions below, so it works only in rows counted by i.
    // With n = 100,000 the step is 100: i = 300 is picked, and q numbers it 300 / 100 + 1 = 4.
    const std::string every = num(n / 1000), order = "i % " + every + " = 0",
                      q = "(i / " + every + " + 1)";
    Fill f;
    f.add(customers(1000, "CLIENTE DE PRUEBA "));
    // An order's number is i + 1, which its delivery must repeat: k = 3 gives 3 * 100 + 1 = 301,
    // the order at i = 300. The other documents miss on both keys, with branches 2 to 21 and dates
    // 1 to 300 days earlier.
    f.add(rows("docume", "i", 0, n - 1,
               {{"docutip", "CASE WHEN " + order + " THEN 'PEDI' ELSE 'FC' END"},
                {"docunro", "i + 1"},
                {"docufchemi", "'2026-12-27'"},
                {"nro_deudor", "1 + i % 1000"},
                {"documoneda", "1"},
                {"docutotal", "100"},
                {"docupend", "100"},
                {"docustatus", "i % 3 - 1"},
                {"sucucod", "CASE WHEN " + order + " THEN 1 ELSE 2 + i % 20 END"},
                {"pedifch",
                 daysAfter("2026-12-28", "CASE WHEN " + order + " THEN 0 ELSE -(i % 300) - 1 END")},
                {"pedinro", "i + 1"},
                {"carptipo", "''"}}));
    // The orders' deliveries.
    f.add(rows("sped", "k", 0, 999,
               {{"sucucod", "1"},
                {"pedifch", "'2026-12-28'"},
                {"pedinro", "k * " + every + " + 1"},
                {"pediasotip", "'PEDI'"},
                {"pediasonro", "k * " + every + " + 1"},
                {"entrfamino", "'FAMILIA DE ENTREGA'"},
                {"entrdir", "'AVENIDA RIVERA 1234'"},
                {"entrentre", "'Y SORIANO'"},
                {"camicod", "k % 9"},
                {"horacod", "k % 7"}}));
    // Quotes are numbered 1 to 1000 without gaps through q, to meet the documents added next.
    f.add(rows("folder", "i", 0, n - 1,
               {{"carptipo", "CASE WHEN " + order + " THEN 'PRES' ELSE 'GE01' END"},
                {"carpnro", "CASE WHEN " + order + " THEN " + q + " ELSE i + 1 END"},
                {"carpdes1", "'PRESUPUESTO DE PRUEBA'"},
                {"carpstat", "i % 2"}}));
    // One document per quote, joined on number and carptipo. Quote 1000 wraps round to customer 1.
    f.add(rows("docume", "i", 1, 1000,
               {{"docutip", "'PRESUP'"},
                {"docunro", "i"},
                {"docufchemi", "'2026-12-27'"},
                {"nro_deudor", "1 + i % 1000"},
                {"documoneda", "1"},
                {"docutotal", "50"},
                {"docupend", "50"},
                {"docustatus", "0"},
                {"carptipo", "'PRES'"}}));
    return f;
}

// Declared while statics are initialised, before main runs. The delivery day stands in the fill,
// in the screen's FEnt and in the raw statement's bound value, so all three must change together.
// Each left join finds at most one match per row, which keeps both raw results at 1,000 rows.
const bool kDeclared = declare({
    .name = "orders",
    .fill = orders,
    .cases =
        {
            {.name = "order book",
             .rows = 1000,
             .open = opens("wfrontp", {{"Sucu1", "1"}, {"FEnt", "28/12/2026"}}),
             .statements = {"W26101"},
             .raw = {{"SELECT d.pedinro, s.pediasotip, s.pediasonro, s.entrfamino, CASE "
                      "d.docustatus WHEN -1 THEN 'NC' WHEN 2 THEN 'TF' ELSE 'OK' END AS stat, "
                      "s.horacod, s.camicod, d.documoneda, d.nro_deudor, d.docutotal, s.entrdir, "
                      "s.entrentre, d.docustatus, d.docutip, d.docunro, d.sucucod, d.pedifch "
                      "FROM docume d LEFT JOIN sped s ON s.sucucod = d.sucucod AND s.pedifch = "
                      "d.pedifch AND s.pedinro = d.pedinro WHERE d.sucucod = 1 AND d.pedifch = ? "
                      "AND d.docutip LIKE 'PEDI%' ORDER BY d.sucucod, d.pedifch, d.pedinro",
                      {Bound::text("2026-12-28")}}},
             .over = {{"the book's load as it opens, before the branch and the day are typed", "",
                       "first open"}},
             .latency = true},
            {.name = "quotes list",
             .rows = 1000,
             .open = opens("wpresup"),
             .statements = {"W26301", "W26302"},
             .raw = {{"SELECT f.carpnro, f.carpdes1, f.carpstat, c.nom_deudor, f.carptipo FROM "
                      "folder f LEFT JOIN docume d ON d.docutip = 'PRESUP' AND d.docunro = "
                      "f.carpnro AND d.carptipo = f.carptipo LEFT JOIN deudor c ON c.nro_deudor = "
                      "d.nro_deudor WHERE f.carptipo = 'PRES' ORDER BY f.carptipo, f.carpnro"}},
             .over = {{"every row's LOAD run in the program; its document comes from the page's "
                       "one read"}}},
        },
});

}  // namespace
