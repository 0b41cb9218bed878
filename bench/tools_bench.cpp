// The audit tools over an audit log of n lines: the audit list's first load
// (the workstation CAJA1's 1,000 lines), the SQL console's first block of a
// query over the whole log (100 rows painted), and the console's export of
// the whole log to CSV and to XLSX (the report's time against reading the
// rows, and the memory a run takes, flat however many rows).
//
// Line i is of day i / 10000 of 2026, at a time rising with i, of user
// 1 + i % 3; at CAJA1 when i % (n / 1000) = 0, at OTRO1 to OTRO9 else.

#include <QAbstractItemModel>
#include <QFile>

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

Fill lines(long n) {
    Fill f;
    f.add(rows("audito", "i", 0, n - 1,
               {{"usuacod", "1 + i % 3"},
                {"auditexto", "'Linea ' || i || ' de la auditoria'"},
                {"logiwkst", "CASE WHEN i % " + num(n / 1000) +
                                 " = 0 THEN 'CAJA1' ELSE 'OTRO' || (1 + i % 9) END"},
                {"audifecha", daysAfter("2026-01-01", "i / 10000")},
                {"audihora",
                 "(10 + i % 10000 / 1000) || ':' || (10 + i % 1000 / 20) || ':00.' || "
                 "(100 + i % 900)"}}));
    return f;
}

const char* kQuery = "SELECT AudiFecha, AudiHora, LogiWkSt, AudiTexto, UsuaCod FROM AUDITO";
constexpr int kFirstBlock = 100;
constexpr int kPainted = 25;  // the rows the console's window shows

// The console: the query typed and run to the screen, whose window paints
// the cells of the rows it has room for; the rows of its first block. The
// console stays open for the next run (a new session's opens it again).
int consoleFirstRows() {
    static ui::Driver d(nullptr);
    int shown = 0;
    scripted().rowsScript = [&shown](QAbstractItemModel& m) {
        shown = m.rowCount();
        qsizetype chars = 0;
        for (int r = 0; r < std::min(shown, kPainted); ++r)
            for (int c = 0; c < m.columnCount(); ++c) {
                const QModelIndex cell = m.index(r, c);
                chars += m.data(cell, Qt::DisplayRole).toString().size();
                chars += m.data(cell, Qt::TextAlignmentRole).isValid() ? 1 : 0;
            }
        volatile qsizetype keep = chars;
        (void)keep;
    };
    if (!d.open()) {
        d = ui::Driver::launch("wsql");
        d.type("Senten", QString::fromLatin1(kQuery));
    }
    d.click("Confirmar");
    scripted().rowsScript = {};
    return shown;
}

// Archivo: the query's rows written to a file of the format.
int consoleExport(const char* format) {
    const QString code = QString::fromLatin1(format);
    const QString name =
        code == QLatin1String("XLS") ? QStringLiteral("salida.xlsx") : QStringLiteral("salida.csv");
    return writes(name, [&code](const QString& file) {
        Registry::instance().intercept("wexpxls", [&](Args& a) {
            a[0] = Value(Text(250, file));
            a[1] = Value(Text(3, code));
        });
        ui::Driver d = ui::Driver::launch("wsql");
        d.type("Senten", QString::fromLatin1(kQuery)).click("Archivo");
        d.close();
        Registry::instance().clearIntercepts();
    });
}

const char* kAuditLines =
    "SELECT a.audifecha, a.audihora, a.logiwkst, u.usuanom, a.auditexto, a.usuacod FROM audito a "
    "LEFT JOIN usuari u ON u.usuacod = a.usuacod WHERE ";

const std::string kWholeLog =
    "SELECT audifecha, audihora, logiwkst, auditexto, usuacod FROM audito";

const bool kDeclared = declare({
    .name = "audit",
    .fill = lines,
    .cases =
        {
            {.name = "audit list first load",
             .rows = 1000,
             .open =
                 [] {
                     ui::Driver d = ui::Driver::launch("waudgral");
                     d.focus("Fecha").tab();
                     return d;
                 },
             .statements = {"waudgral"},
             // Through the workstation's index: VUKCI's order on SQLite, the
             // upper case's on PostgreSQL.
             .raw = {{std::string(kAuditLines) +
                          "a.logiwkst COLLATE VUKCI = 'CAJA1' ORDER BY a.audifecha, a.audihora",
                      {},
                      dollarsOf(std::string(kAuditLines) +
                                "upper(a.logiwkst) LIKE 'CAJA1%' ORDER BY a.audifecha, "
                                "a.audihora")}},
             .over = {{"the list's cost for each of its rows, its plan the raw side's", "",
                       "reload"}}},
            {.name = "SQL console first rows",
             .kind = Kind::Report,
             .rows = kFirstBlock,
             .run = consoleFirstRows,
             .raw = {{kWholeLog + " LIMIT 100"}},
             .over =
                 {{"a run's connection of its own, opened for it and closed when it ends, so that "
                   "no lock or setting a clerk's statement takes outlives it"}}},
            {.name = "SQL console to CSV",
             .kind = Kind::Report,
             .rowsAt = [](long n) { return int(n); },
             .run = [] { return consoleExport("CSV"); },
             .raw = {{kWholeLog}},
             .target = 2.0,
             .sizes = {10'000, 100'000, 1'000'000},
             .over = {{"the console's rows read as its grid's, with a connection of its own for "
                       "each run"}},
             .boundAt = 100'000,
             .flatMb = 16,
             .reloadOnly = true},
            {.name = "SQL console to XLSX",
             .kind = Kind::Report,
             .rowsAt = [](long n) { return int(n); },
             .run = [] { return consoleExport("XLS"); },
             .raw = {{kWholeLog}},
             .target = 2.0,
             .sizes = {10'000, 100'000},
             .over = {{"the console's rows read as its grid's, with a connection of its own for "
                       "each run, and a sheet's row deflated for each"}},
             .boundAt = 100'000,
             .flatMb = 16,
             .reloadOnly = true},
        },
});

}  // namespace
