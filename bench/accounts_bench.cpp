// The account enquiries against the raw SQLite C API running the same
// statement: a LINAST of 1,000,000 lines in 500,000 entries over two years,
// of which a busy account holds 100,000 and a quiet one 1,000. The busy
// account's ledger for one month (its opening balance read from every line
// before it), the quiet account's for a year, and the busy account's
// balances by branch for the month. SQLite by default; on PostgreSQL when
// VUK_BENCH_PG names a server, e.g. postgresql://postgres@/postgres?host=SOCKET_DIR

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QSqlDriver>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "app/register_all.h"
#include "bench/fill.h"
#include "bench/ratio.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"

namespace {

using namespace vuk;
using namespace vuk::data;
using namespace vuk::ui;

constexpr int kEntries = 500'000;
constexpr double kBusy = 1111.01, kQuiet = 4111.00;

void exec(sqlite3* raw, const char* sql) {
    sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
}

// Entry e: dated day e % 730 from 2025-01-01, branch 1 + (e / 5) % 5, journal
// 2 + e % 4; line 1 on the busy account every fifth entry, on the quiet one
// every 500th, else on one of a hundred others; line 2 its counterpart.
void fill(sqlite3* raw) {
    exec(raw, "BEGIN");
    exec(raw, "INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda) VALUES (1, 'CAJA', 1)");
    exec(raw, "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1111.01, 1)");
    exec(raw, "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (4111.00, 1)");
    sqlite3_stmt *head = nullptr, *line = nullptr;
    sqlite3_prepare_v2(raw,
                       "INSERT INTO CABAST (Nro_asient, Tipo_diari, Fecha_asie, CSucuCod, "
                       "AsieConcep) VALUES (?1, ?2, ?3, ?4, 'ASIENTO')",
                       -1, &head, nullptr);
    sqlite3_prepare_v2(raw,
                       "INSERT INTO LINAST (Nro_asient, LAsiLin, Cod_imputa, LAsiDebe, LAsiHaber, "
                       "LAsiConcep, CarpTipo, CarpNro) VALUES (?1, ?2, ?3, ?4, ?5, 'LINEA', '', 0)",
                       -1, &line, nullptr);
    const QDate start(2025, 1, 1);
    for (int e = 1; e <= kEntries; ++e) {
        const QByteArray day = start.addDays(e % 730).toString(Qt::ISODate).toLatin1();
        sqlite3_bind_int(head, 1, e);
        sqlite3_bind_int(head, 2, 2 + e % 4);
        sqlite3_bind_text(head, 3, day.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(head, 4, 1 + (e / 5) % 5);
        sqlite3_step(head);
        sqlite3_reset(head);
        const double account = e % 5 == 0 ? kBusy : e % 500 == 1 ? kQuiet : 2000.0 + e % 100;
        const double amount = double(e % 10000) / 100.0 + 1.0;
        for (int k = 1; k <= 2; ++k) {
            sqlite3_bind_int(line, 1, e);
            sqlite3_bind_int(line, 2, k);
            sqlite3_bind_double(line, 3, k == 1 ? account : 9000.0);
            sqlite3_bind_double(line, 4, k == 1 ? amount : 0.0);
            sqlite3_bind_double(line, 5, k == 1 ? 0.0 : amount);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(head);
    sqlite3_finalize(line);
    exec(raw, "COMMIT");
}

// The same rows on PostgreSQL, written by the server itself.
QString fillPg(PGconn* c) {
    for (const char* sql :
         {"DELETE FROM imputa", "DELETE FROM rubros",
          "INSERT INTO rubros (cod_rubro, nom_rubro, cod_moneda) VALUES (1, 'CAJA', 1)",
          "INSERT INTO imputa (cod_imputa, cod_rubro) VALUES (1111.01, 1), (4111.00, 1)",
          "INSERT INTO cabast (nro_asient, tipo_diari, fecha_asie, csucucod, asieconcep) "
          "SELECT e, 2 + e % 4, date '2025-01-01' + (e % 730), 1 + (e / 5) % 5, 'ASIENTO' "
          "FROM generate_series(1, 500000) e",
          "INSERT INTO linast (nro_asient, lasilin, cod_imputa, lasidebe, lasihaber, "
          "lasiconcep, carptipo, carpnro) SELECT e, 1, CASE WHEN e % 5 = 0 THEN 1111.01 "
          "WHEN e % 500 = 1 THEN 4111.00 ELSE 2000 + e % 100 END, (e % 10000) / 100.0 + 1, "
          "0, 'LINEA', '', 0 FROM generate_series(1, 500000) e",
          "INSERT INTO linast (nro_asient, lasilin, cod_imputa, lasidebe, lasihaber, "
          "lasiconcep, carptipo, carpnro) SELECT e, 2, 9000, 0, (e % 10000) / 100.0 + 1, "
          "'LINEA', '', 0 FROM generate_series(1, 500000) e",
          "ANALYZE"}) {
        PGresult* r = PQexec(c, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const QString e = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        if (!ok) return e;
    }
    return {};
}

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    bool pg = false;
    sqlite3* raw = nullptr;
    PGconn* rawPg = nullptr;
    PGconn* admin = nullptr;
    QString pgName;
    QString error;
    ScriptedServices svc;
    ScriptedHost host;
    std::string lines;  // the enquiries' statement as rewritten for the engine
    std::vector<int> params;

    Bench() {
        app::registerAll();
        const QString server = QString::fromLocal8Bit(qgetenv("VUK_BENCH_PG"));
        pg = !server.isEmpty();
        QString url = "sqlite:" + dir.filePath("accounts.sqlite");
        if (pg) {
            admin = PQconnectdb(server.toUtf8().constData());
            if (PQstatus(admin) != CONNECTION_OK) {
                error = QString::fromUtf8(PQerrorMessage(admin));
                return;
            }
            pgName = QStringLiteral("vuk_bench_accounts_%1").arg(getpid());
            PQclear(PQexec(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING "
                                                 "'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'")
                                      .arg(pgName)
                                      .toUtf8()
                                      .constData()));
            QUrl u(server);
            u.setPath("/" + pgName);
            url = u.toString();
        }
        db = Database::open(url, &error);
        if (!db) return;
        error = ensureSchema(*db);
        if (!error.isEmpty()) return;
        if (pg) {
            rawPg = PQconnectdb(url.toUtf8().constData());
            if (PQstatus(rawPg) != CONNECTION_OK) {
                error = QString::fromUtf8(PQerrorMessage(rawPg));
                return;
            }
            vuk::bench::withoutIndexes(rawPg, {"cabast", "linast"}, [&] {
                error = fillPg(rawPg);
                return error.isEmpty();
            });
            if (error.isEmpty()) vuk::bench::execOrFail(rawPg, "ANALYZE");
            if (!error.isEmpty()) return;
        } else {
            const QVariant h = db->qt().driver()->handle();
            if (qstrcmp(h.typeName(), "sqlite3*") != 0 ||
                !(raw = *static_cast<sqlite3* const*>(h.constData()))) {
                error = "no native handle";
                return;
            }
            exec(raw, "DELETE FROM IMPUTA");
            exec(raw, "DELETE FROM RUBROS");
            vuk::bench::withoutIndexes(raw, {"CABAST", "LINAST"}, [&] { fill(raw); });
            exec(raw, "ANALYZE");
        }
        setServices(&svc);
        svc.fixedToday = QDate(2026, 3, 15);
        Context::instance().setDb(db.get());
        Registry::instance().setLogging(false);
        Driver d = Driver::launch("wmayorpa", Value(Num::fromRaw(111101, 2)));
        d.close();
        Statement* st = db->find(QStringLiteral("accounts_lines"));
        if (!st) {
            error = QStringLiteral("not prepared");
            return;
        }
        lines = st->rewritten().sql.toStdString();
        params = st->rewritten().paramMap;
    }
    ~Bench() {
        closeAllScreens();
        Context::instance().setDb(nullptr);
        setServices(nullptr);
        db.reset();
        if (rawPg) PQfinish(rawPg);
        if (admin) {
            PQclear(PQexec(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                      .arg(pgName)
                                      .toUtf8()
                                      .constData()));
            PQfinish(admin);
        }
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// The screen's F5 with the period as typed; `rows` the grid it must show.
void screen(benchmark::State& state, const char* program, const Num& account, const char* from,
            const char* to) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    Driver d = Driver::launch(QString::fromLatin1(program), Value(account));
    d.type("Desde", QString::fromLatin1(from)).type("Hasta", QString::fromLatin1(to)).tab();
    int shown = 0;
    for (auto _ : state) {
        d.key(Key::F5);
        shown = d.rows();
    }
    if (shown < 2) state.SkipWithError("short load");
    state.counters["rows"] = shown;
    b.svc.clear();
    d.close();
}

struct Sums {
    int64_t debit = 0, credit = 0;
};

// The same statement, stepped: the opening balance and the period's rows
// (ledger), or the period's sums by branch (balances), in exact cents.
void raw(benchmark::State& state, double account, const char* from, const char* to, bool byBranch) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    struct Row {
        std::string day, about;
        int entry, journal, branch;
        int64_t debit, credit, balance;
    };
    std::vector<Row> rows;
    std::map<int, Sums> branches;
    int64_t balance = 0;
    const char* start = byBranch ? from : "1753-01-01";
    // One fetched line: day, entry, journal, branch, line's and entry's
    // concept, debit, credit.
    auto take = [&](const char* day, int entry, int journal, int branch, const char* about,
                    const char* head, double debitAmount, double creditAmount) {
        const int64_t debit = std::llround(debitAmount * 100);
        const int64_t credit = std::llround(creditAmount * 100);
        if (byBranch) {
            Sums& s = branches[branch];
            s.debit += debit;
            s.credit += credit;
            return;
        }
        balance += debit - credit;
        if (std::strcmp(day, from) < 0) return;
        rows.push_back(
            {day, *about ? about : head, entry, journal, branch, debit, credit, balance});
    };
    sqlite3_stmt* st = nullptr;
    if (b.pg) {
        PGresult* prep = PQprepare(b.rawPg, "raw_lines", b.lines.c_str(), 0, nullptr);
        const bool ok = PQresultStatus(prep) == PGRES_COMMAND_OK;
        PQclear(prep);
        if (!ok) {
            state.SkipWithError(PQerrorMessage(b.rawPg));
            return;
        }
    } else {
        sqlite3_prepare_v2(b.raw, b.lines.c_str(), -1, &st, nullptr);
    }
    char accountText[16];
    std::snprintf(accountText, sizeof accountText, "%.2f", account);
    const char* values[] = {accountText, start, to};
    std::vector<const char*> bound;
    for (int p : b.params) bound.push_back(values[p]);
    size_t shown = 0;
    for (auto _ : state) {
        rows.clear();
        branches.clear();
        balance = 0;
        if (b.pg) {
            PGresult* r = PQexecPrepared(b.rawPg, "raw_lines", int(bound.size()), bound.data(),
                                         nullptr, nullptr, 0);
            for (int i = 0, n = PQntuples(r); i < n; ++i)
                take(PQgetvalue(r, i, 0), std::atoi(PQgetvalue(r, i, 1)),
                     std::atoi(PQgetvalue(r, i, 2)), std::atoi(PQgetvalue(r, i, 3)),
                     PQgetvalue(r, i, 4), PQgetvalue(r, i, 5),
                     std::strtod(PQgetvalue(r, i, 6), nullptr),
                     std::strtod(PQgetvalue(r, i, 7), nullptr));
            PQclear(r);
        } else {
            sqlite3_bind_double(st, 1, account);
            sqlite3_bind_text(st, 2, start, -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 3, to, -1, SQLITE_STATIC);
            auto text = [&](int c) {
                return reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            };
            while (sqlite3_step(st) == SQLITE_ROW)
                take(text(0), sqlite3_column_int(st, 1), sqlite3_column_int(st, 2),
                     sqlite3_column_int(st, 3), text(4), text(5), sqlite3_column_double(st, 6),
                     sqlite3_column_double(st, 7));
            sqlite3_reset(st);
        }
        shown = byBranch ? branches.size() + 1 : rows.size() + 1;
        benchmark::DoNotOptimize(rows.data());
    }
    if (st) sqlite3_finalize(st);
    if (b.pg) PQclear(PQexec(b.rawPg, "DEALLOCATE raw_lines"));
    if (shown < 2) state.SkipWithError("short read");
    state.counters["rows"] = double(shown);
}

void busyMonth(benchmark::State& s) {
    screen(s, "wmayorpa", Num::fromRaw(111101, 2), "01/03/2026", "31/03/2026");
}
void rawBusyMonth(benchmark::State& s) {
    raw(s, kBusy, "2026-03-01", "2026-03-31", false);
}
void quietYear(benchmark::State& s) {
    screen(s, "wmayorpa", Num::fromRaw(411100, 2), "01/01/2026", "31/12/2026");
}
void rawQuietYear(benchmark::State& s) {
    raw(s, kQuiet, "2026-01-01", "2026-12-31", false);
}
void busyBranches(benchmark::State& s) {
    screen(s, "wsaldos", Num::fromRaw(111101, 2), "01/03/2026", "31/03/2026");
}
void rawBusyBranches(benchmark::State& s) {
    raw(s, kBusy, "2026-03-01", "2026-03-31", true);
}

BENCHMARK(busyMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(rawBusyMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(quietYear)->Unit(benchmark::kMillisecond);
BENCHMARK(rawQuietYear)->Unit(benchmark::kMillisecond);
BENCHMARK(busyBranches)->Unit(benchmark::kMillisecond);
BENCHMARK(rawBusyBranches)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vuk::bench::runWithRatios(
        argc, argv,
        {{"busy account's ledger for a month", "busyMonth", "rawBusyMonth"},
         {"quiet account's ledger for a year", "quietYear", "rawQuietYear"},
         {"busy account's balances by branch", "busyBranches", "rawBusyBranches"}});
}
