// The payroll run's sheet (one line per employee, earnings and deductions
// summed) of a run of 1,000 employees with five items each, to CSV: the
// raw side sums in the engine.
//
// Movement i is of run i / 5000 (the first dated 2026-06-30, each other a
// day before), employee 1 + i % 5000 / 5, item 1 + i % 5; items 1, 3 and 5
// are earnings, 2 and 4 deductions.

#include <QFile>

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

Fill movements(long n) {
    Fill f;
    f.add(rows("person", "p", 1, 1000,
               {{"cod_per", "p"},
                {"cedula_per", "p"},
                {"priape_per", "'APELLIDO ' || p"},
                {"segape_per", "'SEGUNDO'"},
                {"prinom_per", "'NOMBRE'"},
                {"segnom_per", "'OTRO'"}}));
    f.add(rows("habyde", "h", 1, 5,
               {{"cod_hade", "h"},
                {"des_hade", "'ITEM ' || h"},
                {"tmo_hade", "CASE WHEN h % 2 = 1 THEN 'HAB' ELSE 'DES' END"},
                {"tli_hade", "'ME'"},
                {"fiovar_had", "'V'"},
                {"form_hade", "0"},
                {"pcal_hade", "0"},
                {"cod_imputa", "0"}}));
    f.add(rows("liqmov", "i", 0, n - 1,
               {{"liq_tipo", "'ME'"},
                {"fech_liq", daysAfter("2026-06-30", "-(i / 5000)")},
                {"cod_per", "1 + i % 5000 / 5"},
                {"cod_hade", "1 + i % 5"},
                {"liqmovcan", "1"},
                {"liqmovimp", "i % 97 * 10 + i % 5 + 0.25"}}));
    return f;
}

int sheet() {
    return writes(QStringLiteral("planilla.csv"), [](const QString& file) {
        call("rpplaliq", {Value(Text(3, u"ME ")), Value(Date(QDate(2026, 6, 30))), Value(file),
                          Value(QStringLiteral("CSV")), Value(QStringLiteral("FIL"))});
    });
}

const bool kDeclared = declare({
    .name = "payroll",
    .fill = movements,
    .cases = {{.name = "payroll sheet to CSV",
               .kind = Kind::Report,
               .rows = 1000,
               .run = sheet,
               .statements = {"payroll_run_movements"},
               .raw = {{"SELECT m.cod_per, p.priape_per, p.segape_per, p.prinom_per, "
                        "p.segnom_per, sum(CASE WHEN h.tmo_hade = 'HAB' THEN m.liqmovimp ELSE 0 "
                        "END), sum(CASE WHEN h.tmo_hade = 'DES' THEN m.liqmovimp ELSE 0 END) FROM "
                        "liqmov m LEFT JOIN person p ON p.cod_per = m.cod_per LEFT JOIN habyde h "
                        "ON h.cod_hade = m.cod_hade WHERE m.liq_tipo = 'ME' AND m.fech_liq = ? "
                        "GROUP BY m.cod_per, p.priape_per, p.segape_per, p.prinom_per, "
                        "p.segnom_per ORDER BY m.cod_per",
                        {Bound::text("2026-06-30")}}},
               .target = 2.0,
               .over = {{"the movements summed in the program", "postgresql"}}}},
});

}  // namespace
