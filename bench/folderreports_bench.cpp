// The closed folders report (pcarcerr) for a four-month period over
// 1,000,000 folders, a third of them import and export folders, written to a
// CSV file as the dialog's Archivo issues it; beside the raw engine running
// the same statement (pcarcerr_rows) once for each import and export type
// with the same values, reading every column of every row. SQLite by
// default; on PostgreSQL when VUK_BENCH_PG names a server.
//
// Fifteen types, five of them import and export; every third folder closed,
// its closing days spread over 2024 to 2026.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <string>

#include "app/register_all.h"
#include "bench/engines.h"
#include "bench/fill.h"
#include "bench/ratio.h"
#include "bench/session.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"

namespace {

using namespace vuk;
using namespace vuk::data;

constexpr int kFolders = 1'000'000;
const char* kTypes[] = {"CE01", "CE02", "CI01", "CI02", "CI03", "GE01", "GE02", "GE03",
                        "GE04", "GE05", "OT01", "OT02", "OT03", "OT04", "PRES"};
constexpr int kTypeCount = 15;
const char* kFolderTypes[] = {"CE01", "CE02", "CI01", "CI02", "CI03"};
const char* kFrom = "2026-01-01";
const char* kTo = "2026-04-30";

struct Bench {
    vuk::bench::ScratchDb scratch;
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    bool pg = false;
    sqlite3* raw = nullptr;
    PGconn* rawPg = nullptr;
    QString error;
    ScriptedServices svc;
    std::unique_ptr<ui::ScriptedHost> host;
    std::string sql;
    std::vector<int> paramMap;
    bool prepared = false;
    int rows = 0;

    Bench() {
        setServices(&svc);
        app::registerAll();
        const QString url = scratch.url("folderreports", &error);
        if (url.isEmpty()) return;
        pg = scratch.pg();
        db = Database::open(url, &error);
        if (!db) return;
        error = ensureSchema(*db);
        if (!error.isEmpty()) return;
        if (pg) {
            rawPg = PQconnectdb(QString(url).toUtf8().constData());
            if (PQstatus(rawPg) != CONNECTION_OK) {
                error = QString::fromUtf8(PQerrorMessage(rawPg));
                return;
            }
            vuk::bench::withoutIndexes(rawPg, {"FOLDER"}, [&] { fillPg(); });
            vuk::bench::execOrFail(rawPg, "ANALYZE");
        } else {
            raw = vuk::bench::sqliteHandle(*db);
            if (!raw) {
                error = "no native handle";
                return;
            }
            vuk::bench::withoutIndexes(raw, {"FOLDER"}, [&] { fillSqlite(); });
            vuk::bench::execOrFail(raw, "ANALYZE");
        }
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
        setServices(nullptr);
    }

    void fillSqlite() {
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1, CarpStat, CarpDTipo, "
                           "CarpDNro, CarpDCuent, CarpFch1, CarpFchCie) VALUES (?1, ?2, ?3, ?4, "
                           "'ORDC', ?2, 1, ?5, ?6)",
                           -1, &ins, nullptr);
        for (int n = 0; n < kFolders; ++n) {
            const bool closed = n % 3 == 0;
            const std::string des = "CARPETA " + std::to_string(n);
            const std::string start =
                QDate(2024, 1, 1).addDays(n % 1000).toString(Qt::ISODate).toStdString();
            const std::string cie =
                closed
                    ? QDate(2024, 1, 1).addDays((n / 3) % 1095).toString(Qt::ISODate).toStdString()
                    : std::string("1753-01-01");
            sqlite3_bind_text(ins, 1, kTypes[n % kTypeCount], -1, SQLITE_STATIC);
            sqlite3_bind_int(ins, 2, n / kTypeCount + 1);
            sqlite3_bind_text(ins, 3, des.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 4, closed ? 2 : 0);
            sqlite3_bind_text(ins, 5, start.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 6, cie.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(raw, "INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (1, 'PROVEEDOR')",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "ANALYZE", nullptr, nullptr, nullptr);
    }

    void fillPg() {
        std::string types = "ARRAY[";
        for (int i = 0; i < kTypeCount; ++i)
            types += std::string(i ? "," : "") + "'" + kTypes[i] + "'";
        types += "]";
        const std::string sql =
            "INSERT INTO folder (carptipo, carpnro, carpdes1, carpstat, carpdtipo, carpdnro, "
            "carpdcuent, carpfch1, carpfchcie) SELECT (" +
            types +
            ")[n % 15 + 1], n / 15 + 1, 'CARPETA ' || n, CASE WHEN n % 3 = 0 THEN 2 ELSE 0 END, "
            "'ORDC', n / 15 + 1, 1, DATE '2024-01-01' + (n % 1000), CASE WHEN n % 3 = 0 THEN DATE "
            "'2024-01-01' + ((n / 3) % 1095) ELSE DATE '1753-01-01' END FROM generate_series(0, "
            "999999) n";
        PGresult* r = PQexec(rawPg, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        PQclear(
            PQexec(rawPg, "INSERT INTO acreed (nro_acreed, nom_acreed) VALUES (1, 'PROVEEDOR')"));
        PQclear(PQexec(rawPg, "ANALYZE"));
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// The statement's values for a type: the type, the period's two days.
std::string valueOf(int param, const char* type) {
    return param == 0 ? type : param == 1 ? kFrom : kTo;
}

void reportWritesTheClosedFolders(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    const QString file = b.dir.filePath("cerradas.csv");
    for (auto _ : state) {
        call("pcarcerr",
             {Value(*Date::fromIso(u"2026-01-01")), Value(*Date::fromIso(u"2026-04-30")),
              Value(Text(4)), Value(Text(1, u"N")), Value(file), Value(QStringLiteral("CSV")),
              Value(QStringLiteral("FIL"))});
    }
    if (Statement* st = b.db->find(QStringLiteral("pcarcerr_rows"))) {
        b.sql = st->rewritten().sql.toStdString();
        b.paramMap = st->rewritten().paramMap;
    }
    if (!b.svc.errors.empty()) state.SkipWithError(b.svc.errors.back().toStdString().c_str());
}

void rawEngineReadsTheClosedFolders(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty() || b.sql.empty()) {
        state.SkipWithError("the report's statement is not known yet");
        return;
    }
    if (b.pg) {
        if (!b.prepared) {
            PGresult* prep =
                PQprepare(b.rawPg, "raw_pcarcerr", b.sql.c_str(), int(b.paramMap.size()), nullptr);
            b.prepared = PQresultStatus(prep) == PGRES_COMMAND_OK;
            if (!b.prepared) state.SkipWithError(PQresultErrorMessage(prep));
            PQclear(prep);
            if (!b.prepared) return;
        }
        for (auto _ : state) {
            qsizetype chars = 0;
            for (const char* type : kFolderTypes) {
                std::vector<std::string> values;
                for (int p : b.paramMap) values.push_back(valueOf(p, type));
                std::vector<const char*> ptrs;
                for (const auto& v : values) ptrs.push_back(v.c_str());
                PGresult* r = PQexecPrepared(b.rawPg, "raw_pcarcerr", int(ptrs.size()), ptrs.data(),
                                             nullptr, nullptr, 0);
                const int rows = PQntuples(r), columns = PQnfields(r);
                for (int i = 0; i < rows; ++i)
                    for (int c = 0; c < columns; ++c)
                        chars +=
                            QString::fromUtf8(PQgetvalue(r, i, c), PQgetlength(r, i, c)).size();
                PQclear(r);
            }
            benchmark::DoNotOptimize(chars);
        }
        return;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(b.raw, b.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(b.raw));
        return;
    }
    const int columns = sqlite3_column_count(st);
    for (auto _ : state) {
        int64_t sum = 0;
        qsizetype chars = 0;
        for (const char* type : kFolderTypes) {
            std::vector<std::string> values;
            for (int p : b.paramMap) values.push_back(valueOf(p, type));
            for (size_t k = 0; k < values.size(); ++k)
                sqlite3_bind_text(st, int(k) + 1, values[k].c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                vuk::bench::readSqliteRow(st, columns, &sum, &chars);
            sqlite3_reset(st);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
}

BENCHMARK(reportWritesTheClosedFolders)->Unit(benchmark::kMillisecond);
BENCHMARK(rawEngineReadsTheClosedFolders)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vuk::bench::runWithRatio(argc, argv, "closed folders report/raw",
                                    "reportWritesTheClosedFolders",
                                    "rawEngineReadsTheClosedFolders");
}
