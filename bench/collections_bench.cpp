// The collection console reloading a customer's 2,000 open due dates among
// 1,000,000 due-date rows of 300,000 documents, beside the raw engine
// running pvcarga's statement on the same data and reading every column of
// every row: on SQLite always, on PostgreSQL when VUK_TEST_PG names a server.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "app/register_all.h"
#include "bench/engines.h"
#include "bench/fill.h"
#include "bench/ratio.h"
#include "bench/session.h"
#include "collections/dues.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"

namespace {

using namespace vuk;
using namespace vuk::data;

constexpr int kDocuments = 300'000;
constexpr int kOpenDues = 2'000;
constexpr int kCustomers = 3'001;
const QDate kBenchDay(2026, 12, 27);
const char* kUntil = "2027-01-27";  // the console's second date

// The rows of the data, as text columns: the same for both engines.
// Customer 1 has 1,000 invoices in pesos of two open due dates each, 100
// paid in full and 200 in dollars; 3,000 other customers hold the rest,
// three due dates a document and a third of them partly paid.
struct Rows {
    std::function<void(const std::vector<std::string>&)> document, dueDate;

    void make() const {
        char buf[32];
        const auto day = [&buf](int offset) {
            std::snprintf(buf, sizeof buf, "%s",
                          QDate(2026, 6, 1).addDays(offset).toString(Qt::ISODate).toUtf8().data());
            return std::string(buf);
        };
        for (int nro = 1; nro <= kDocuments; ++nro) {
            const bool mine = nro <= 1300;
            const int customer = mine ? 1 : 2 + nro % (kCustomers - 1);
            const int currency = (mine && nro > 1100) || (!mine && nro % 7 == 0) ? 2 : 1;
            const int emi = nro % 150;
            const int dues = mine ? 2 : 3;
            const std::string n = std::to_string(nro);
            document({"FC", n, day(emi), std::to_string(customer), std::to_string(currency),
                      std::to_string(100 * dues), std::to_string(100 * dues), "0", "PEDI", "7",
                      "ENTREGA EN EL LOCAL", "1"});
            for (int k = 1; k <= dues; ++k)
                dueDate({"FC", n, day(emi + 30 * k), "", "0", "  N", "100"});
            const bool paidInFull = mine && nro > 1000 && nro <= 1100;
            if (paidInFull)
                for (int k = 1; k <= dues; ++k)
                    dueDate({"FC", n, day(emi + 30 * k), "PAGO", n, "APL", "-100"});
            if (!mine && nro % 1000 < 339)
                dueDate({"FC", n, day(emi + 30), "PAGO", n, "APL", "-40"});
        }
    }
};

const char* kDocColumns =
    "DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuTotal, DocuPend, DocuStatus, "
    "DocuAfcTip, DocuAfcNro, DocuComent, SucuCod";
const char* kDueColumns =
    "DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, VencTipo, DocuMonto";

void fillSqlite(sqlite3* raw) {
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    auto insert = [raw](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, sql.c_str(), -1, &st, nullptr);
        return st;
    };
    sqlite3_stmt* doc = insert(std::string("INSERT INTO DOCUME (") + kDocColumns +
                               ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    sqlite3_stmt* due =
        insert(std::string("INSERT INTO VENCIM (") + kDueColumns + ") VALUES (?,?,?,?,?,?,?)");
    auto put = [](sqlite3_stmt* st, const std::vector<std::string>& v) {
        for (size_t i = 0; i < v.size(); ++i)
            sqlite3_bind_text(st, int(i + 1), v[i].c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    Rows rows{[&](const auto& v) { put(doc, v); }, [&](const auto& v) { put(due, v); }};
    rows.make();
    sqlite3_finalize(doc);
    sqlite3_finalize(due);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
}

bool pgCommand(PGconn* c, const std::string& sql) {
    PGresult* r = PQexec(c, sql.c_str());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_COPY_IN;
    PQclear(r);
    return ok;
}

void fillPg(PGconn* c) {
    std::string docs, dues;
    auto line = [](std::string& out, const std::vector<std::string>& v) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out += '\t';
            out += v[i];
        }
        out += '\n';
    };
    Rows rows{[&](const auto& v) { line(docs, v); }, [&](const auto& v) { line(dues, v); }};
    rows.make();
    for (const auto& [table, columns, data] :
         {std::tuple{"DOCUME", kDocColumns, &docs}, std::tuple{"VENCIM", kDueColumns, &dues}}) {
        pgCommand(c, std::string("COPY ") + table + " (" + columns + ") FROM STDIN");
        PQputCopyData(c, data->data(), int(data->size()));
        PQputCopyEnd(c, nullptr);
        PQclear(PQgetResult(c));
    }
    pgCommand(c, "ANALYZE");
}

// One engine's database, filled once, with the console's statement.
struct Engine {
    std::unique_ptr<Database> db;
    QString error;
    std::string rawSql;
    sqlite3* lite = nullptr;
    PGconn* pg = nullptr;
    bool rawPrepared = false;
    PGconn* admin = nullptr;
    QString pgName;
    QTemporaryDir dir;

    ~Engine() {
        db.reset();
        if (lite) sqlite3_close(lite);
        if (pg) PQfinish(pg);
        if (admin) {
            pgCommand(admin, "DROP DATABASE IF EXISTS " + pgName.toStdString() + " WITH (FORCE)");
            PQfinish(admin);
        }
    }

    void open(bool postgres) {
        QString url;
        if (!postgres) {
            url = "sqlite:" + dir.filePath("collections.sqlite");
        } else {
            const QByteArray server = qgetenv("VUK_TEST_PG");
            if (server.isEmpty()) {
                error = "VUK_TEST_PG is not set";
                return;
            }
            admin = PQconnectdb(server.constData());
            pgName = QStringLiteral("vuk_bench_collections_%1").arg(getpid());
            if (PQstatus(admin) != CONNECTION_OK ||
                !pgCommand(admin, "CREATE DATABASE " + pgName.toStdString() +
                                      " TEMPLATE template0 ENCODING 'UTF8'")) {
                error = "PostgreSQL: " + QString::fromUtf8(PQerrorMessage(admin));
                return;
            }
            QUrl u(QString::fromUtf8(server));
            u.setPath("/" + pgName);
            url = u.toString();
        }
        db = Database::open(url, &error);
        if (!db) return;
        error = ensureSchema(*db);
        if (!error.isEmpty()) return;
        // The customers go in through the system's connection: a customer's
        // name sorts in the system's own collation, which a raw SQLite
        // connection does not have.
        {
            Transaction tx(*db);
            Statement& ins =
                db->prepare(QStringLiteral("bench_customer"),
                            QStringLiteral("INSERT INTO [DEUDOR] ([Nro_deudor], "
                                           "[Nom_deudor], [PlazCod]) VALUES (?, ?, 1)"));
            for (int c = 1; c <= kCustomers; ++c) {
                ins.bindAll({Value(c), Value(QStringLiteral("CLIENTE %1").arg(c))});
                if (ins.execute() == kFailed) {
                    error = ins.lastError();
                    return;
                }
            }
            if (!tx.commit()) {
                error = db->lastError();
                return;
            }
        }
        if (!postgres) {
            const QString file = dir.filePath("collections.sqlite");
            sqlite3_open_v2(file.toUtf8().constData(), &lite, SQLITE_OPEN_READWRITE, nullptr);
            vuk::bench::withoutIndexes(lite, {"DOCUME", "VENCIM"}, [&] { fillSqlite(lite); });
            // On the data layer's connection: it knows the indexes' collation.
            vuk::bench::execOrFail(vuk::bench::sqliteHandle(*db), "ANALYZE");
        } else {
            pg = PQconnectdb(QUrl(url).toString().toUtf8().constData());
            if (PQstatus(pg) != CONNECTION_OK) {
                error = "PostgreSQL: " + QString::fromUtf8(PQerrorMessage(pg));
                return;
            }
            vuk::bench::withoutIndexes(pg, {"DOCUME", "VENCIM"}, [&] { fillPg(pg); });
            vuk::bench::execOrFail(pg, "ANALYZE");
        }
        Statement& st = db->prepare(QString::fromLatin1(collections::kOpenDuesName),
                                    collections::openDuesSql());
        if (!st.ok()) error = st.lastError();
        rawSql = st.rewritten().sql.toStdString();
    }
};

struct Bench {
    ScriptedServices svc;
    std::unique_ptr<ui::ScriptedHost> host;
    Engine sqlite, pg;

    Bench() {
        setServices(&svc);
        svc.fixedToday = kBenchDay;
        app::registerAll();
        Registry::instance().setLogging(false);  // as the program runs
        vuk::bench::startSession();
        host = std::make_unique<ui::ScriptedHost>();
        sqlite.open(false);
        pg.open(true);
    }
    ~Bench() {
        host.reset();
        Context::instance().setDb(nullptr);
        setServices(nullptr);
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// The console loaded on customer 1 in pesos; each iteration reloads it (F5).
void consoleReloads(benchmark::State& state, Engine& e) {
    if (!e.error.isEmpty()) {
        state.SkipWithError(e.error.toStdString().c_str());
        return;
    }
    Context::instance().setDb(e.db.get());
    ui::closeAllScreens();
    ui::Driver d = ui::Driver::launch("wcobran2");
    d.type("Cli", "1").tab().type("Mon", "1").tab();
    if (d.rows() != kOpenDues) {
        state.SkipWithError(("rows: " + std::to_string(d.rows())).c_str());
        return;
    }
    for (auto _ : state) {
        d.key(ui::Key::F5);
        if (d.rows() != kOpenDues) state.SkipWithError("short list");
    }
    d.close();
    state.SetItemsProcessed(state.iterations() * kOpenDues);
}

void rawSqlite(benchmark::State& state) {
    Engine& e = bench().sqlite;
    if (!e.error.isEmpty() || e.rawSql.empty()) {
        state.SkipWithError("no statement");
        return;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(e.lite, e.rawSql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(e.lite));
        return;
    }
    const int columns = sqlite3_column_count(st);
    for (auto _ : state) {
        sqlite3_bind_int(st, 1, 1);
        sqlite3_bind_int(st, 2, 1);
        sqlite3_bind_text(st, 3, kUntil, -1, SQLITE_STATIC);
        int n = 0;
        qsizetype chars = 0;
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    chars += QString::fromUtf8(p, sqlite3_column_bytes(st, c)).size();
                } else {
                    sum += sqlite3_column_double(st, c);
                }
            }
            ++n;
        }
        sqlite3_reset(st);
        if (n != kOpenDues) state.SkipWithError("short list");
        benchmark::DoNotOptimize(chars);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kOpenDues);
}

void rawPg(benchmark::State& state) {
    Engine& e = bench().pg;
    if (!e.error.isEmpty() || e.rawSql.empty()) {
        state.SkipWithError(e.error.isEmpty() ? "no statement" : e.error.toStdString().c_str());
        return;
    }
    // Prepared once: every repetition runs this function again.
    if (!e.rawPrepared) {
        PGresult* prep = PQprepare(e.pg, "bench_dues", e.rawSql.c_str(), 3, nullptr);
        e.rawPrepared = PQresultStatus(prep) == PGRES_COMMAND_OK;
        if (!e.rawPrepared) state.SkipWithError(PQresultErrorMessage(prep));
        PQclear(prep);
        if (!e.rawPrepared) return;
    }
    const char* values[] = {"1", "1", kUntil};
    for (auto _ : state) {
        PGresult* r = PQexecPrepared(e.pg, "bench_dues", 3, values, nullptr, nullptr, 0);
        const int rows = PQntuples(r), columns = PQnfields(r);
        qsizetype chars = 0;
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < columns; ++c)
                chars += QString::fromUtf8(PQgetvalue(r, i, c), PQgetlength(r, i, c)).size();
        PQclear(r);
        if (rows != kOpenDues) state.SkipWithError("short list");
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * kOpenDues);
}

void consoleSqlite(benchmark::State& state) {
    consoleReloads(state, bench().sqlite);
}
void consolePg(benchmark::State& state) {
    consoleReloads(state, bench().pg);
}

}  // namespace

int main(int argc, char** argv) {
    // A fixed count of reloads a repetition: the two sides' repetitions
    // interleave and each is paired with the other side's nearest in time.
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> sides[] = {{"consoleSqlite", consoleSqlite},
                                                {"rawSqlite", rawSqlite},
                                                {"consolePg", consolePg},
                                                {"rawPg", rawPg}};
    for (const auto& [name, fn] : sides)
        vuk::bench::ratioBenchmark(name, 12, fn)->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatios(
        argc, argv,
        {{"collections console/raw sqlite", "consoleSqlite", "rawSqlite"},
         {"collections console/raw postgresql", "consolePg", "rawPg"}});
}
