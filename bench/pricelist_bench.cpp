// The price increase pcincrem on a cost list of 20,000 products that the
// sales list also holds, in a FECHAP of 1,000,000 prices (25 dates of each
// product in both lists), beside the raw engine running the same statements
// (the shared products, each product's cost in force, the update of its
// sales price) with the same values in one transaction. The increase day
// is the last of the 25, so every sales price of the day is there to
// update. SQLite by default; on PostgreSQL when VUK_BENCH_PG names a
// server, e.g. postgresql://postgres@/postgres?host=SOCKET_DIR

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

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

namespace {

using namespace vuk;
using namespace vuk::data;

constexpr int kProducts = 20'000;
constexpr int kDates = 25;
constexpr int kCostList = 10;
const char* kDay = "2026-12-01";  // the last of the dates

// The statements of an increase, as the data layer ran them.
const char* kStatements[] = {"pcincrem_productos", "pgetprecio_read", "pcincrem_update"};

struct Bench {
    vuk::bench::ScratchDb scratch;
    std::unique_ptr<Database> db;
    bool pg = false;
    sqlite3* raw = nullptr;
    PGconn* rawPg = nullptr;
    QString error;
    ScriptedServices svc;
    std::vector<std::string> sql;  // kStatements rewritten, once known
    bool pgPrepared = false;

    Bench() {
        setServices(&svc);
        app::registerAll();
        const QString url = scratch.url("pricelist", &error);
        if (url.isEmpty()) return;
        pg = scratch.pg();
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
            // Planned for its values at every run, as the data layer's
            // connection plans its statements.
            PQclear(PQexec(rawPg, "SET plan_cache_mode = force_custom_plan"));
            vuk::bench::withoutIndexes(rawPg, {"PRODUC", "PRODPR", "FECHAP"}, [&] { fillPg(); });
            vuk::bench::execOrFail(rawPg, "ANALYZE");
        } else {
            raw = vuk::bench::sqliteHandle(*db);
            if (!raw) {
                error = "no native handle";
                return;
            }
            vuk::bench::withoutIndexes(raw, {"PRODUC", "PRODPR", "FECHAP"}, [&] { fillSqlite(); });
            vuk::bench::execOrFail(raw, "ANALYZE");
        }
        Context::instance().setDb(db.get());
        vuk::bench::startSession();
    }
    ~Bench() {
        Context::instance().setDb(nullptr);
        db.reset();
        if (rawPg) PQfinish(rawPg);
        setServices(nullptr);
    }

    static std::string dateOf(int k) {
        return QDate(2024, 12, 1).addMonths(k).toString(Qt::ISODate).toStdString();
    }

    void fillSqlite() {
        auto exec = [&](const char* s) { sqlite3_exec(raw, s, nullptr, nullptr, nullptr); };
        exec("BEGIN");
        exec(
            "INSERT OR REPLACE INTO LISTA (Cod_lista, Cod_moneda, Des_lista) VALUES (1, 1, "
            "'VENTAS'), (10, 1, 'COSTO')");
        sqlite3_stmt *prod = nullptr, *list = nullptr, *price = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?1, 'PRODUCTO')",
                           -1, &prod, nullptr);
        sqlite3_prepare_v2(raw,
                           "INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva) VALUES (?1, ?2, 1)",
                           -1, &list, nullptr);
        sqlite3_prepare_v2(raw,
                           "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) "
                           "VALUES (?1, ?2, ?3, ?4)",
                           -1, &price, nullptr);
        std::vector<std::string> dates;
        for (int k = 0; k < kDates; ++k) dates.push_back(dateOf(k));
        for (int p = 1; p <= kProducts; ++p) {
            sqlite3_bind_int(prod, 1, p);
            sqlite3_step(prod);
            sqlite3_reset(prod);
            for (int l : {1, kCostList}) {
                sqlite3_bind_int(list, 1, l);
                sqlite3_bind_int(list, 2, p);
                sqlite3_step(list);
                sqlite3_reset(list);
                for (int k = 0; k < kDates; ++k) {
                    sqlite3_bind_int(price, 1, l);
                    sqlite3_bind_int(price, 2, p);
                    sqlite3_bind_text(price, 3, dates[size_t(k)].c_str(), -1, SQLITE_STATIC);
                    sqlite3_bind_double(price, 4, 10 + p % 1000 + k * 0.25);
                    sqlite3_step(price);
                    sqlite3_reset(price);
                }
            }
        }
        sqlite3_finalize(prod);
        sqlite3_finalize(list);
        sqlite3_finalize(price);
        exec("COMMIT");
        exec("ANALYZE");
    }

    void fillPg() {
        for (const char* s :
             {"INSERT INTO lista (cod_lista, cod_moneda, des_lista) VALUES (1, 1, 'VENTAS'), (10, "
              "1, 'COSTO') ON CONFLICT DO NOTHING",
              "INSERT INTO produc (cod_prod, des_prod) SELECT p, 'PRODUCTO' FROM "
              "generate_series(1, 20000) p",
              "INSERT INTO prodpr (cod_lista, cod_prod, pcod_iva) SELECT l, p, 1 FROM "
              "generate_series(1, 20000) p, (VALUES (1), (10)) v(l)",
              "INSERT INTO fechap (cod_lista, cod_prod, fecha_prec, precio_lis) SELECT l, p, "
              "(DATE '2024-12-01' + make_interval(months => k))::date, 10 + p % 1000 + k * 0.25 "
              "FROM generate_series(1, 20000) p, (VALUES (1), (10)) v(l), generate_series(0, 24) "
              "k",
              "ANALYZE"}) {
            PGresult* r = PQexec(rawPg, s);
            if (PQresultStatus(r) != PGRES_COMMAND_OK && error.isEmpty())
                error = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
        }
    }

    // The statements' engine texts, after the system ran them; their
    // placeholders must stand in the order of the values written here.
    bool learn() {
        if (!sql.empty()) return true;
        for (const char* name : kStatements) {
            Statement* st = db->find(QString::fromLatin1(name));
            if (!st) return false;
            const auto& rw = st->rewritten();
            for (size_t i = 0; i < rw.paramMap.size(); ++i)
                if (rw.paramMap[i] != int(i)) return false;
            sql.push_back(rw.sql.toStdString());
        }
        return true;
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// The rounding the system does: half away from zero at the fourth decimal.
double raised(double cost) {
    return std::round(cost * 1.1 * 10000) / 10000;
}

void systemRaisesTheSalesPrices(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    const Date day = *Date::fromIso(QString::fromLatin1(kDay));
    for (auto _ : state) {
        b.svc.clear();
        call("pcincrem", {Value(kCostList), Value(day), Value(Num(10))});
        if (!b.svc.errors.empty()) {
            state.SkipWithError(b.svc.errors.back().toStdString().c_str());
            return;
        }
    }
    if (!b.learn()) state.SkipWithError("the increase's statements are not as expected");
    state.SetItemsProcessed(state.iterations() * kProducts);
}

void rawSqliteIncrease(benchmark::State& state, Bench& b) {
    sqlite3_stmt* st[3] = {};
    for (int i = 0; i < 3; ++i)
        if (sqlite3_prepare_v2(b.raw, b.sql[size_t(i)].c_str(), -1, &st[i], nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(b.raw));
            return;
        }
    for (auto _ : state) {
        std::vector<int64_t> codes;
        sqlite3_bind_int(st[0], 1, kCostList);
        while (sqlite3_step(st[0]) == SQLITE_ROW) codes.push_back(sqlite3_column_int64(st[0], 0));
        sqlite3_reset(st[0]);
        sqlite3_exec(b.raw, "BEGIN", nullptr, nullptr, nullptr);
        int written = 0;
        for (int64_t code : codes) {
            sqlite3_bind_int(st[1], 1, kCostList);
            sqlite3_bind_int64(st[1], 2, code);
            sqlite3_bind_text(st[1], 3, kDay, -1, SQLITE_STATIC);
            const bool found = sqlite3_step(st[1]) == SQLITE_ROW;
            const double cost = found ? sqlite3_column_double(st[1], 0) : 0;
            sqlite3_reset(st[1]);
            if (!found) continue;
            sqlite3_bind_double(st[2], 1, raised(cost));
            sqlite3_bind_int64(st[2], 2, code);
            sqlite3_bind_text(st[2], 3, kDay, -1, SQLITE_STATIC);
            sqlite3_step(st[2]);
            written += sqlite3_changes(b.raw);
            sqlite3_reset(st[2]);
        }
        sqlite3_exec(b.raw, "COMMIT", nullptr, nullptr, nullptr);
        if (written != kProducts) state.SkipWithError("short write");
    }
    for (sqlite3_stmt* s : st) sqlite3_finalize(s);
}

void rawPgIncrease(benchmark::State& state, Bench& b) {
    const char* names[] = {"raw_productos", "raw_precio", "raw_update"};
    if (!b.pgPrepared) {
        for (int i = 0; i < 3; ++i) {
            PGresult* r = PQprepare(b.rawPg, names[i], b.sql[size_t(i)].c_str(), 0, nullptr);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            if (!ok) state.SkipWithError(PQresultErrorMessage(r));
            PQclear(r);
            if (!ok) return;
        }
        b.pgPrepared = true;
    }
    const std::string list = std::to_string(kCostList);
    for (auto _ : state) {
        const char* listArg[] = {list.c_str()};
        PGresult* products = PQexecPrepared(b.rawPg, names[0], 1, listArg, nullptr, nullptr, 0);
        std::vector<std::string> codes;
        for (int i = 0; i < PQntuples(products); ++i)
            codes.emplace_back(PQgetvalue(products, i, 0));
        PQclear(products);
        PQclear(PQexec(b.rawPg, "BEGIN"));
        int written = 0;
        for (const std::string& code : codes) {
            const char* priceArgs[] = {list.c_str(), code.c_str(), kDay};
            PGresult* p = PQexecPrepared(b.rawPg, names[1], 3, priceArgs, nullptr, nullptr, 0);
            const bool found = PQntuples(p) > 0;
            const double cost = found ? std::stod(PQgetvalue(p, 0, 0)) : 0;
            PQclear(p);
            if (!found) continue;
            char price[32];
            std::snprintf(price, sizeof price, "%.4f", raised(cost));
            const char* updateArgs[] = {price, code.c_str(), kDay};
            PGresult* u = PQexecPrepared(b.rawPg, names[2], 3, updateArgs, nullptr, nullptr, 0);
            written += std::atoi(PQcmdTuples(u));
            PQclear(u);
        }
        PQclear(PQexec(b.rawPg, "COMMIT"));
        if (written != kProducts) state.SkipWithError("short write");
    }
}

void rawEngineRaisesTheSalesPrices(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty() || b.sql.empty()) {
        state.SkipWithError("the increase's statements are not known yet");
        return;
    }
    if (b.pg)
        rawPgIncrease(state, b);
    else
        rawSqliteIncrease(state, b);
    state.SetItemsProcessed(state.iterations() * kProducts);
}

BENCHMARK(systemRaisesTheSalesPrices)->Unit(benchmark::kMillisecond);
BENCHMARK(rawEngineRaisesTheSalesPrices)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return vuk::bench::runWithRatio(argc, argv, "price increase/raw", "systemRaisesTheSalesPrices",
                                    "rawEngineRaisesTheSalesPrices");
}
