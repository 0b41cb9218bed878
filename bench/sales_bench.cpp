// The sales console: a day of 1,000 documents, each with its currency's
// symbol, its order's delivery and its customer's name.
//
// Document i is of day i / 1000 back from today, place k = i % 1000 in it:
// of one of eight types (k % 8), customer 1 + i % 5000, currency 1 + k % 2,
// pending unless k % 4 = 0, unconfirmed when k % 5 = 0, a comment on every
// third.

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

Fill documents(long n) {
    Fill f;
    f.add(currencies());
    f.add(customers(5000, "CLIENTE NUMERO "));
    f.add(rows("docume", "i", 0, n - 1,
               {{"docutip",
                 "substr('FC     FCCFE  NC     NCCFE  PAGO   PEDI   DCDOT  OCOB A1', 1 + 7 * (i % "
                 "8), 7)"},
                {"docunro", "i + 1"},
                {"docufchemi", daysAfter("2026-12-27", "-(i / 1000)")},
                {"nro_deudor", "1 + i % 5000"},
                {"documoneda", "1 + i % 1000 % 2"},
                {"docutotal", "1000.5 + i % 1000"},
                {"docupend", "CASE WHEN i % 4 <> 0 THEN 1000.5 + i % 1000 ELSE 0 END"},
                {"docustatus", "CASE WHEN i % 5 <> 0 THEN 0 ELSE -1 END"},
                {"docucoment", "CASE WHEN i % 3 <> 0 THEN '' ELSE 'ENTREGAR POR LA TARDE' END"},
                {"sucucod", "1 + i % 3"}}));
    return f;
}

const bool kDeclared = declare({
    .name = "sales",
    .fill = documents,
    .cases = {{.name = "sales console",
               .rows = 1000,
               // The day is today's: leaving it loads it.
               .open = leaving("wvconsol"),
               .statements = {"wvconsol"},
               .raw = {{"SELECT d.docutip, d.docunro, d.nro_deudor, coalesce(nullif(s.entrfamino, "
                        "''), nullif(d.docucoment, ''), c.nom_deudor) AS refe, m.simbolo_mo, "
                        "d.docutotal, CASE WHEN d.docustatus = 0 AND d.docupend < d.docutotal THEN "
                        "1 ELSE d.docustatus END AS stat, d.docunasie, d.sucucod, d.pedifch, "
                        "d.pedinro, d.docupend, d.docustatus, d.docudto1, d.docudto2, "
                        "d.docuafctip, d.docuafcnro, c.nom_deudor, s.entrfamino, d.carptipo, "
                        "d.docustatdg, d.documoneda, s.pediasotip, s.pediasonro, d.docucoment, "
                        "d.docufchemi FROM docume d LEFT JOIN moneda m ON m.cod_moneda = "
                        "d.documoneda LEFT JOIN sped s ON s.sucucod = d.sucucod AND s.pedifch = "
                        "d.pedifch AND s.pedinro = d.pedinro LEFT JOIN deudor c ON c.nro_deudor = "
                        "d.nro_deudor WHERE d.docufchemi = ? ORDER BY d.docufchemi, d.docutip, "
                        "d.docunro",
                        {Bound::text("2026-12-27")}}},
               .busy = true,
               .latency = true}},
    .session =
        [] {
            stubMissing({"pgetnemp", "pgetprofi"});
        },
});

}  // namespace
