// The report engine's fixed cost: a report of five customers, read by its
// statement, to XLSX, CSV and PDF. What a run costs beside its rows (the
// engine's start, the writer's file, its parts and its styles) must stay
// under 5 ms, however many rows the table holds.

#include <QFile>

#include "bench/harness.h"
#include "framework/output/report.h"
#include "values/utf8.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

Fill customers(long n) {
    Fill f;
    f.add(
        rows("deudor", "c", 1, n,
             {{"nro_deudor", "c"}, {"nom_deudor", "'CLIENTE ' || c"}, {"cod_dep", "1 + c % 19"}}));
    return f;
}

// The five customers from the middle of the table to `format`.
Run fewRows(OutputFormat format) {
    return [format] {
        Report r(u("Clientes"));
        r.query(QStringLiteral("bench.few"),
                QStringLiteral("SELECT [Nro_deudor], [Nom_deudor], [Cod_dep] FROM [DEUDOR] WHERE "
                               "[Nro_deudor] BETWEEN ? AND ? ORDER BY [Nro_deudor]"),
                {Value(5001), Value(5005)})
            .param(u("Clientes"), QStringLiteral("5001 a 5005"))
            .column(u("Número"), 6, "999999", 0)
            .column(u("Nombre"), 30, "", 1)
            .column(u("Departamento"), 4, "9999", 2)
            .count();
        const QString path = exportFile(QStringLiteral("clientes.") + formatExtension(format));
        QFile::remove(path);
        const report::Outcome o = r.run(Output::toFile(path, format));
        return o.ok ? (format == OutputFormat::Pdf ? kRan : int(o.rows)) : -1;
    };
}

Query fewRaw() {
    return {
        "SELECT nro_deudor, nom_deudor, cod_dep FROM deudor WHERE nro_deudor BETWEEN ? AND ? "
        "ORDER BY nro_deudor",
        {Bound::integer(5001), Bound::integer(5005)}};
}

Case few(const char* name, OutputFormat format) {
    return {.name = name,
            .kind = Kind::Report,
            .rows = 5,
            .run = fewRows(format),
            .statements = {"bench.few"},
            .raw = {fewRaw()},
            .target = 2.0,
            // Five rows: what is measured is the run's fixed cost, not a
            // ratio to reading them, which takes a few hundredths of a ms.
            .over = {{"a run's fixed cost beside five rows read", "", "reload"},
                     {"a run's fixed cost beside five rows read", "", "first open"}},
            .boundAt = 10'000,
            .underMs = 5};
}

const bool kDeclared = declare({
    .name = "output",
    .fill = customers,
    .cases =
        {
            few("a report of five rows to XLSX", OutputFormat::Xlsx),
            few("a report of five rows to CSV", OutputFormat::Csv),
            few("a report of five rows to PDF", OutputFormat::Pdf),
        },
});

}  // namespace
