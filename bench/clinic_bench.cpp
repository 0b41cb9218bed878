// The piece-work day list (today's 1,000 records with the workers' names)
// and a patient's 1,000 annotations with their doctors' and the patient's
// names; the reservation list of a doctor's day (60 places).
//
// Piece-work record i is worker 1 + i % 1000's of day i / 1000 back from
// today. Annotation i is patient 1000999's when i % (n / 1000) = 0 (the
// k-th of them of day k from 2020-01-01), else one of 499 others'.
// Reservation i is place 1 + i % 60 of doctor 1 + i / 60 % 200 on day
// i / 12000 back from 2026-02-10.

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

Fill clinic(long n) {
    const std::string every = num(n / 1000), mine = "i % " + every + " = 0";
    Fill f;
    f.add(rows("person", "p", 1, 1000,
               {{"cod_per", "p"},
                {"cedula_per", "p + 1000000"},
                {"priape_per", "'APELLIDO'"},
                {"segape_per", "'SEGUNDO'"},
                {"prinom_per", "'NOMBRE'"},
                {"segnom_per", "'OTRO'"},
                {"perfching", "'2020-01-01'"},
                {"persueldo", "30000"}}));
    f.add(rows("fason", "i", 0, n - 1,
               {{"cod_per", "1 + i % 1000"},
                {"fasonfch", daysAfter("2026-12-27", "-(i / 1000)")},
                {"fasoncant", "10"},
                {"fasonpre", "1.5"},
                {"fasonimp", "15"},
                {"fasonobs", "''"}}));
    f.sql("DELETE FROM medico", "medico");
    f.sql("INSERT INTO medico (medicod, medinom) VALUES (1, 'HOUSE'), (2, 'QUINN')");
    f.add(rows("subcli", "i", 0, 499,
               {{"nro_deudor", "1 + i"},
                {"sclinro", "1"},
                {"sclinom", "'PACIENTE ' || i"},
                {"scliced", "CASE WHEN i = 499 THEN 1000999 ELSE 1000000 + i END"},
                {"sclichdnro", "0"},
                {"sclistatus", "2"},
                {"sclisconta", "''"}}));
    f.add(rows("hclini", "i", 0, n - 1,
               {{"hclipaci", "CASE WHEN " + mine + " THEN 1000999 ELSE 1000000 + i % 499 END"},
                {"hclifech", daysAfter("2020-01-01", "CASE WHEN " + mine + " THEN i / " + every +
                                                         " ELSE i / 499 / 2 END")},
                {"medicod", "CASE WHEN " + mine + " THEN 1 ELSE 1 + i / 499 % 2 END"},
                {"hcliautori", "7"},
                {"hclitexto", "''"}}));
    f.add(rows("rehome", "i", 0, n - 1,
               {{"rehmfecres", daysAfter("2026-02-10", "-(i / 12000)")},
                {"rehmhrsres", "(800 + i % 60) / 100.0"},
                {"medicod", "1 + i / 60 % 200"},
                {"rehmcedula", "1000000 + i"},
                {"rehmnumero", "i"},
                {"rehmtiknum", "0"},
                {"rehmestado", "2"},
                {"rehmlugar", "1 + i % 60"},
                {"rehmapell", "'APELLIDO ' || i"}}));
    return f;
}

// prehmcarga: the day, the status, the doctors from and to, the list, its count.
int doctorsDay() {
    Value day(Date(QDate(2026, 2, 10))), status(2), from(100), to(100), items{Array()}, n(0);
    call("prehmcarga", {day, status, from, to, items, n});
    return int(n.toInt());
}

const bool kDeclared = declare({
    .name = "clinic",
    .fill = clinic,
    .cases =
        {
            {.name = "piece-work day",
             .rows = 1000,
             .open = leaving("wtrbfason"),
             .statements = {"W14201"},
             .raw = {{"SELECT f.cod_per, p.priape_per || ' ' || p.segape_per || ' ' || "
                      "p.prinom_per || ' ' || p.segnom_per, p.cedula_per, f.fasonfch FROM fason f "
                      "JOIN person p ON p.cod_per = f.cod_per WHERE f.fasonfch = ? ORDER BY "
                      "f.fasonfch, f.cod_per",
                      {Bound::text("2026-12-27")}}}},
            {.name = "patient's annotations",
             .rows = 1000,
             .open = opens("wtrbhclin", {{"Paciente", "1000999"}}),
             .statements = {"W15101", "pgetnopa"},
             .raw = {{"SELECT h.hclifech, h.medicod, m.medinom, h.hcliautori, h.hclipaci, "
                      "s.sclinom FROM hclini h JOIN medico m ON m.medicod = h.medicod LEFT JOIN "
                      "subcli s ON s.scliced = h.hclipaci WHERE h.hclipaci = ? AND h.hclifech >= "
                      "? ORDER BY h.hclipaci, h.hclifech",
                      {Bound::integer(1000999), Bound::text("1753-01-01")}}},
             .over = {{"every row's LOAD run in the program; the patient's name comes from the "
                       "page's one read"}}},
            {.name = "doctor's day",
             .kind = Kind::Report,
             .rows = 60,
             .run = doctorsDay,
             .statements = {"prehmcarga"},
             .raw = {{"SELECT rehmfecres, rehmhrsres, rehmlugar, rehmcedula, rehmapell, "
                      "rehmnumero, medicod FROM rehome WHERE rehmfecres = ? AND medicod = ? AND "
                      "rehmestado = ? ORDER BY rehmfecres, medicod, rehmlugar",
                      {Bound::text("2026-02-10"), Bound::integer(100), Bound::integer(2)}}},
             .target = 1.5},
        },
});

}  // namespace
