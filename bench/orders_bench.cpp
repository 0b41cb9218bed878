// The order book loading the 2,000 orders of one branch and delivery date
// from a DOCUME of 1,000,000 rows, each with its SPED row, and the quotes
// list loading 10,000 quotes with their documents and customers; each
// beside the raw engine running the same statements with the same values
// and reading every column of every row (the quotes' document look-up once
// a row, as the list does). SQLite by default; on PostgreSQL when
// VUK_BENCH_PG names a server, e.g.
// postgresql://postgres@/postgres?host=SOCKET_DIR

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QSqlDriver>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <cstdio>
#include <string>

#include "app/register_all.h"
#include "bench/fill.h"
#include "bench/ratio.h"
#include "bench/session.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"

namespace {

using namespace vuk;
using namespace vuk::data;

constexpr int kOrders = 2'000;  // of branch 1 for the delivery date
constexpr int kQuotes = 10'000;

// The fill, the same on both engines: 1,000,000 documents, of which 1 to
// 2,000 are the orders and the rest invoices of other branches and days;
// 10,000 quotes with their documents, of 1,000 customers.
const char* const kFill[] = {
    "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
    "DocuPend, DocuStatus, SucuCod, PediFch, PediNro, CarpTipo) SELECT CASE WHEN n <= 2000 THEN "
    "'PEDI' ELSE 'FC' END, n, '2026-12-27', n % 1000 + 1, 1, 100, 100, n % 3 - 1, CASE WHEN n "
    "<= 2000 THEN 1 ELSE n % 20 + 2 END, CASE WHEN n <= 2000 THEN '2026-12-28' ELSE "
    "'2026-11-01' END, n, '' FROM numbers WHERE n <= 1000000",
    "INSERT INTO SPED (SucuCod, PediFch, PediNro, PediAsoTip, PediAsoNro, EntrFamiNo, EntrDir, "
    "EntrEntre, CamiCod, HoraCod) SELECT 1, '2026-12-28', n, 'PEDI', n, 'FAMILIA DE ENTREGA', "
    "'AVENIDA RIVERA 1234', 'Y SORIANO', n % 9, n % 7 FROM numbers WHERE n <= 2000",
    "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1, CarpStat) SELECT 'PRES', n, 'PRESUPUESTO "
    "DE PRUEBA', n % 2 FROM numbers WHERE n <= 10000",
    "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, "
    "DocuPend, DocuStatus, CarpTipo) SELECT 'PRESUP', n, '2026-12-27', n % 1000 + 1, 1, 50, 50, "
    "0, 'PRES' FROM numbers WHERE n <= 10000",
    "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) SELECT n, 'CLIENTE DE PRUEBA' FROM numbers "
    "WHERE n <= 1000",
};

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
    std::unique_ptr<ui::ScriptedHost> host;

    Bench() {
        setServices(&svc);
        app::registerAll();
        const QString server = QString::fromLocal8Bit(qgetenv("VUK_BENCH_PG"));
        pg = !server.isEmpty();
        QString url;
        if (pg) {
            admin = PQconnectdb(server.toUtf8().constData());
            if (PQstatus(admin) != CONNECTION_OK) {
                error = QString::fromUtf8(PQerrorMessage(admin));
                return;
            }
            pgName = QStringLiteral("vuk_bench_orders_%1").arg(getpid());
            PQclear(PQexec(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING "
                                                 "'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'")
                                      .arg(pgName)
                                      .toUtf8()
                                      .constData()));
            QUrl u(server);
            u.setPath("/" + pgName);
            url = u.toString();
        } else {
            url = "sqlite:" + dir.filePath("orders.sqlite");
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
        } else {
            // The data layer's own connection: it knows the functions and the
            // collation the rewritten statements use.
            const QVariant h = db->qt().driver()->handle();
            if (qstrcmp(h.typeName(), "sqlite3*") != 0 ||
                !(raw = *static_cast<sqlite3* const*>(h.constData()))) {
                error = "no native handle";
                return;
            }
        }
        fill();
        Context::instance().setDb(db.get());
        vuk::bench::startSession();
        host = std::make_unique<ui::ScriptedHost>();
    }
    ~Bench() {
        ui::closeAllScreens();
        host.reset();
        Context::instance().setDb(nullptr);
        db.reset();
        if (rawPg) PQfinish(rawPg);
        if (admin) {
            PQclear(PQexec(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                      .arg(pgName)
                                      .toUtf8()
                                      .constData()));
            PQfinish(admin);
        }
        setServices(nullptr);
    }

    bool exec(const std::string& sql) {
        if (pg) {
            PGresult* r = PQexec(rawPg, sql.c_str());
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok) error = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
            return ok;
        }
        char* message = nullptr;
        if (sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
        error = QString::fromUtf8(message);
        sqlite3_free(message);
        return false;
    }

    void fill() {
        const std::string numbers =
            pg ? "CREATE TEMP TABLE numbers AS SELECT generate_series(1, 1000000) AS n"
               : "CREATE TEMP TABLE numbers AS WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL "
                 "SELECT n + 1 FROM s WHERE n < 1000000) SELECT n FROM s";
        if (!exec(numbers)) return;
        exec("BEGIN");
        const auto rows = [&] {
            for (const char* sql : kFill) {
                std::string s = sql;
                // PostgreSQL types a date literal inside CASE only when told.
                for (size_t at = 0; pg && (at = s.find("'2026-", at)) != std::string::npos;
                     at += 11)
                    s.insert(at, "DATE ");
                if (!exec(s)) return false;
            }
            return true;
        };
        const auto tables = {"DOCUME", "SPED", "FOLDER", "DEUDOR"};
        if (!(pg ? vuk::bench::withoutIndexes(rawPg, tables, rows)
                 : vuk::bench::withoutIndexes(raw, tables, rows)))
            return;
        exec("COMMIT");
        exec("ANALYZE");
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// A statement as the data layer rewrote it, with its values in its order.
struct Raw {
    std::string sql;
    std::vector<int> paramMap;
    sqlite3_stmt* st = nullptr;
    std::string pgName;
    bool prepared = false;
};
Raw g_book, g_quotes, g_quoteDoc;

void remember(Raw& r, const char* name) {
    if (Statement* st = bench().db->find(QString::fromLatin1(name))) {
        r.sql = st->rewritten().sql.toStdString();
        r.paramMap = st->rewritten().paramMap;
    }
}

// One run of a raw statement with the original "?"s' values; every column
// of every row is read. Returns the rows.
int runRaw(Raw& r, const std::vector<std::string>& values, const std::vector<bool>& text) {
    Bench& b = bench();
    int rows = 0;
    qsizetype chars = 0;
    if (b.pg) {
        if (!r.prepared) {
            r.pgName = "raw_" + std::to_string(reinterpret_cast<uintptr_t>(&r));
            PGresult* p = PQprepare(b.rawPg, r.pgName.c_str(), r.sql.c_str(),
                                    int(r.paramMap.size()), nullptr);
            r.prepared = PQresultStatus(p) == PGRES_COMMAND_OK;
            PQclear(p);
            if (!r.prepared) return -1;
        }
        std::vector<const char*> ptrs;
        for (int p : r.paramMap) ptrs.push_back(values[size_t(p)].c_str());
        PGresult* res = PQexecPrepared(b.rawPg, r.pgName.c_str(), int(ptrs.size()), ptrs.data(),
                                       nullptr, nullptr, 0);
        rows = PQntuples(res);
        const int columns = PQnfields(res);
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < columns; ++c)
                chars += QString::fromUtf8(PQgetvalue(res, i, c), PQgetlength(res, i, c)).size();
        PQclear(res);
    } else {
        if (!r.st && sqlite3_prepare_v2(b.raw, r.sql.c_str(), -1, &r.st, nullptr) != SQLITE_OK)
            return -1;
        for (size_t k = 0; k < r.paramMap.size(); ++k) {
            const size_t p = size_t(r.paramMap[k]);
            if (text[p])
                sqlite3_bind_text(r.st, int(k) + 1, values[p].c_str(), -1, SQLITE_STATIC);
            else
                sqlite3_bind_int64(r.st, int(k) + 1, std::stoll(values[p]));
        }
        const int columns = sqlite3_column_count(r.st);
        int64_t sum = 0;
        while (sqlite3_step(r.st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(r.st, c) == SQLITE_TEXT) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(r.st, c));
                    chars += QString::fromUtf8(t, sqlite3_column_bytes(r.st, c)).size();
                } else {
                    sum += sqlite3_column_int64(r.st, c);
                }
            }
            ++rows;
        }
        sqlite3_reset(r.st);
        benchmark::DoNotOptimize(sum);
    }
    benchmark::DoNotOptimize(chars);
    return rows;
}

// F5 on the open order book, branch 1 for the delivery date.
void bookLoadsTheOrders(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    ui::Driver d = ui::Driver::launch("wfrontp");
    d.type("Sucu1", "1").type("FEnt", "28/12/2026");
    for (auto _ : state) {
        d.key(ui::Key::F5);
        if (d.rows() != kOrders) {
            std::fprintf(stderr, "rows %d\n", d.rows());
            state.SkipWithError("short load");
            return;
        }
    }
    d.close();
    remember(g_book, "W26101");
    state.SetItemsProcessed(state.iterations() * kOrders);
}

void rawEngineReadsTheOrders(benchmark::State& state) {
    if (g_book.sql.empty()) {
        state.SkipWithError("the order book's statement is not known yet");
        return;
    }
    for (auto _ : state)
        if (runRaw(g_book, {"1", "2026-12-28", "0"}, {false, true, false}) != kOrders) {
            state.SkipWithError("short read");
            return;
        }
    state.SetItemsProcessed(state.iterations() * kOrders);
}

// F5 on the open quotes list, every quote.
void listLoadsTheQuotes(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    ui::Driver d = ui::Driver::launch("wpresup");
    for (auto _ : state) {
        d.key(ui::Key::F5);
        if (d.rows() != kQuotes) {
            std::fprintf(stderr, "rows %d\n", d.rows());
            state.SkipWithError("short load");
            return;
        }
    }
    d.close();
    remember(g_quotes, "W26301");
    remember(g_quoteDoc, "W26302");
    state.SetItemsProcessed(state.iterations() * kQuotes);
}

void rawEngineReadsTheQuotes(benchmark::State& state) {
    if (g_quotes.sql.empty() || g_quoteDoc.sql.empty()) {
        state.SkipWithError("the quotes list's statements are not known yet");
        return;
    }
    const std::string pattern(40, '%');
    for (auto _ : state) {
        if (runRaw(g_quotes, {"0", pattern}, {false, true}) != kQuotes) {
            state.SkipWithError("short read");
            return;
        }
        // The document of each quote, once a row.
        for (int n = 1; n <= kQuotes; ++n)
            if (runRaw(g_quoteDoc, {std::to_string(n), "PRES"}, {false, true}) != 1) {
                state.SkipWithError("a quote without its document");
                return;
            }
    }
    state.SetItemsProcessed(state.iterations() * kQuotes);
}

BENCHMARK(bookLoadsTheOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(rawEngineReadsTheOrders)->Unit(benchmark::kMillisecond);
BENCHMARK(listLoadsTheQuotes)->Unit(benchmark::kMillisecond);
BENCHMARK(rawEngineReadsTheQuotes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vuk::bench::runWithRatios(
        argc, argv,
        {{"order book/raw", "bookLoadsTheOrders", "rawEngineReadsTheOrders"},
         {"quotes list/raw", "listLoadsTheQuotes", "rawEngineReadsTheQuotes"}});
}
