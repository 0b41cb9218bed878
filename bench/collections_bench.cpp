// The collection console on a customer's 1,000 open due dates in pesos,
// with his account's state (the oldest overdue due date).
//
// Due date i is number 1 + i % 2 of document i / 2, which is issued on day
// j % 150 from 2026-06-01 and falls due 30 and 60 days later. Customer 1
// holds one document in n / 1000 open and one more in n / 1000 paid in
// full; 3,000 other customers hold the rest, one in seven in dollars.

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

Fill dues(long n) {
    const std::string every = num(n / 1000);
    const std::string mine = "(j % " + every + " < 2)";
    Fill f;
    f.add(currencies());
    f.add(customers(3001, "CLIENTE ", {{"plazcod", "1"}}));
    f.add(rows("docume", "j", 0, n / 2 - 1,
               {{"docutip", "'FC'"},
                {"docunro", "j + 1"},
                {"docufchemi", daysAfter("2026-06-01", "j % 150")},
                {"nro_deudor", "CASE WHEN " + mine + " THEN 1 ELSE 2 + j % 3000 END"},
                {"documoneda", "CASE WHEN NOT " + mine + " AND j % 7 = 0 THEN 2 ELSE 1 END"},
                {"docutotal", "200"},
                {"docupend", "200"},
                {"docustatus", "0"},
                {"docuafctip", "'PEDI'"},
                {"docuafcnro", "7"},
                {"docucoment", "'ENTREGA EN EL LOCAL'"},
                {"sucucod", "1"}}));
    f.add(rows("vencim", "i", 0, n - 1,
               {{"docutip", "'FC'"},
                {"docunro", "i / 2 + 1"},
                {"docufchvto", daysAfter("2026-06-01", "i / 2 % 150 + 30 * (1 + i % 2)")},
                {"docuasotip", "''"},
                {"docuasonro", "0"},
                {"venctipo", "'  N'"},
                {"documonto", "100"}}));
    // Customer 1's paid documents: each due date's payment.
    f.add(rows("vencim", "t", 0, 999,
               {{"docutip", "'FC'"},
                {"docunro", "j + 1"},
                {"docufchvto", daysAfter("2026-06-01", "j % 150 + 30 * (1 + t % 2)")},
                {"docuasotip", "'PAGO'"},
                {"docuasonro", "j + 1"},
                {"venctipo", "'APL'"},
                {"documonto", "-100"}},
               {{"j", "t / 2 * " + every + " + 1"}}));
    return f;
}

// A due date's own row, and what the others applied to it.
const char* kOwn = "(v.docuasotip = '' OR (v.docuasotip = v.docutip AND v.docuasonro = v.docunro))";

std::string owned() {
    return std::string("sum(CASE WHEN ") + kOwn + " THEN v.documonto ELSE 0 END)";
}
std::string applied() {
    return std::string("sum(CASE WHEN ") + kOwn + " THEN 0 ELSE abs(v.documonto) END)";
}

const bool kDeclared = declare({
    .name = "collections",
    .fill = dues,
    .cases =
        {{.name = "collection console",
          .rows = 1000,
          .open =
              [] {
                  ui::Driver d = ui::Driver::launch("wcobran2");
                  d.type("Cli", "1").tab().type("Mon", "1").tab();
                  return d;
              },
          .statements = {"W10862", "pvcarga_dues", "collections_oldest_open",
                         "collections_oldest_open_other"},
          .raw = {{"SELECT c.nro_deudor, c.nom_deudor, c.habicod, h.habides, c.deudwindow FROM "
                   "deudor c LEFT JOIN habili h ON h.habicod = c.habicod WHERE c.nro_deudor = ?",
                   {Bound::integer(1)},
                   {},
                   1},
                  {"SELECT d.docutip, d.docunro, d.docufchemi, d.documoneda, m.simbolo_mo, "
                   "d.docuafctip, d.docuafcnro, d.docucoment, v.docufchvto, max(CASE WHEN " +
                       std::string(kOwn) + " THEN v.venctipo ELSE '' END), " + owned() + ", " +
                       applied() +
                       " FROM docume d JOIN vencim v ON v.docutip = d.docutip AND v.docunro = "
                       "d.docunro LEFT JOIN moneda m ON m.cod_moneda = d.documoneda WHERE "
                       "d.nro_deudor = ? AND d.documoneda = ? AND d.docustatus >= 0 AND "
                       "v.docufchvto <= ? GROUP BY d.docutip, d.docunro, d.docufchemi, "
                       "d.documoneda, m.simbolo_mo, d.docuafctip, d.docuafcnro, d.docucoment, "
                       "v.docufchvto HAVING " +
                       owned() + " - " + applied() +
                       " > 0 ORDER BY v.docufchvto, d.docutip, d.docunro",
                   {Bound::integer(1), Bound::integer(1), Bound::text("2027-01-27")},
                   {},
                   1000},
                  // The account's state: its oldest overdue due date, the pesos' read
                  // above.
                  {"SELECT min(x.f) FROM (SELECT v.docufchvto AS f FROM docume d JOIN vencim v "
                   "ON v.docutip = d.docutip AND v.docunro = d.docunro WHERE d.nro_deudor = ? "
                   "AND (d.documoneda < 1 OR d.documoneda > 1) AND d.docustatus >= 0 AND "
                   "v.docufchvto < ? GROUP BY v.docutip, v.docunro, "
                   "v.docufchvto HAVING " +
                       owned() + " - " + applied() + " > 0) x",
                   {Bound::integer(1), Bound::text("2026-12-27")},
                   {},
                   1}},
          .busy = true,
          .over = {{"the console's own reads as the customer is typed (his documents to pay, "
                    "his oldest due date in other currencies, his terms), and on PostgreSQL the "
                    "grid read to its end on the second connection a new session opens",
                    "", "first open"}},
          .latency = true}},
});

}  // namespace
