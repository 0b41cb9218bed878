// The product enquiry's load against the raw SQLite C API running the same
// statements: 1,000,000 saleable products, each with three dated list-1
// prices (one of them later than the day), of which the grid loads 10,000,
// each priced with its VAT, and stops at the row limit. Once with blank
// filters, once with a description prefix that half the products carry.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "bench/engines.h"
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

constexpr int kProducts = 1'000'000;
constexpr const char* kDay = "2026-12-27";  // the scripted services' today
constexpr const char* kPrefix = "PRODUCTO";

void exec(sqlite3* raw, const char* sql) {
    sqlite3_exec(raw, sql, nullptr, nullptr, nullptr);
}

// Products 1..N: the even ones "PRODUCTO …", the odd ones "ARTICULO …".
void fill(sqlite3* raw) {
    exec(raw, "BEGIN");
    exec(raw,
         "INSERT INTO SUBFAM (Cod_famili, SFamCod, VenActua, SFamTipo, SFamDes) VALUES "
         "(1, 1, 'S', '', 'GENERAL')");
    exec(raw, "INSERT INTO IVAPOR (Cod_iva, IvaFchDes, IvaPorc) VALUES (1, '2020-01-01', 22)");
    sqlite3_stmt* prod = nullptr;
    sqlite3_stmt* inList = nullptr;
    sqlite3_stmt* price = nullptr;
    sqlite3_prepare_v2(raw,
                       "INSERT INTO PRODUC (Cod_prod, Des_prod, ProdCodAlt, ProdStkMed, "
                       "Cod_famili, SFamCod) VALUES (?1, ?2, ?3, 5.5, 1, 1)",
                       -1, &prod, nullptr);
    sqlite3_prepare_v2(raw, "INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva) VALUES (1, ?1, 1)",
                       -1, &inList, nullptr);
    sqlite3_prepare_v2(raw,
                       "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES "
                       "(1, ?1, ?2, ?3)",
                       -1, &price, nullptr);
    vuk::bench::withoutIndexes(raw, {"PRODUC", "PRODPR", "FECHAP"}, [&] {
        const char* dates[] = {"2026-01-01", "2026-06-01", "2027-01-01"};
        for (int64_t code = 1; code <= kProducts; ++code) {
            char name[41], alt[16];
            std::snprintf(name, sizeof name, "%s %07lld DE LA LISTA DE PRECIOS",
                          code % 2 ? "ARTICULO" : kPrefix, static_cast<long long>(code));
            std::snprintf(alt, sizeof alt, "779%07lld", static_cast<long long>(code));
            sqlite3_bind_int64(prod, 1, code);
            sqlite3_bind_text(prod, 2, name, -1, SQLITE_STATIC);
            sqlite3_bind_text(prod, 3, alt, -1, SQLITE_STATIC);
            sqlite3_step(prod);
            sqlite3_reset(prod);
            sqlite3_bind_int64(inList, 1, code);
            sqlite3_step(inList);
            sqlite3_reset(inList);
            for (int k = 0; k < 3; ++k) {
                sqlite3_bind_int64(price, 1, code);
                sqlite3_bind_text(price, 2, dates[k], -1, SQLITE_STATIC);
                sqlite3_bind_double(price, 3, double(code % 1000) + 0.25 * (k + 1));
                sqlite3_step(price);
                sqlite3_reset(price);
            }
        }
    });
    sqlite3_finalize(prod);
    sqlite3_finalize(inList);
    sqlite3_finalize(price);
    exec(raw, "COMMIT");
}

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    sqlite3* raw = nullptr;
    QString error;
    ScriptedServices svc;
    ScriptedHost host;
    // The three statements as the data layer ran them on SQLite, the grid's
    // for each description filter.
    std::string gridBlank, gridPrefix, price, vat;
    std::vector<int> gridParams;

    Bench() {
        app::registerAll();
        const QString file = dir.filePath("catalogue.sqlite");
        db = Database::open("sqlite:" + file, &error);
        if (!db) return;
        error = ensureSchema(*db);
        if (!error.isEmpty()) return;
        if (!(raw = vuk::bench::sqliteHandle(*db))) {
            error = "no native handle";
            return;
        }
        fill(raw);
        exec(raw, "ANALYZE");
        setServices(&svc);
        Context::instance().setDb(db.get());
        // The program keeps no call log.
        Registry::instance().setLogging(false);
        Registry::instance().intercept("ptienepermiso", [](Args& a) { a[2] = 1; });
        // A load with each filter prepares the statements the raw side then
        // runs, in the form the data layer ran them.
        Driver d = Driver::launch("wwprod7");
        d.key(Key::F5);
        for (auto [name, out] : {std::pair{"wwprod7", &gridBlank},
                                 {"pgetprecio_read", &price},
                                 {"pgetiva_read", &vat}}) {
            Statement* st = db->find(QString::fromLatin1(name));
            if (!st) {
                error = QStringLiteral("not prepared: %1").arg(QString::fromLatin1(name));
                return;
            }
            *out = st->ranText().toStdString();
            if (out == &gridBlank) gridParams = st->rewritten().paramMap;
        }
        d.type("Desprod", QString::fromLatin1(kPrefix));
        d.key(Key::F5);
        gridPrefix = db->find("wwprod7")->ranText().toStdString();
        d.close();
        svc.clear();
    }
    ~Bench() {
        closeAllScreens();
        Context::instance().setDb(nullptr);
        setServices(nullptr);
        db.reset();
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// F5 on the open enquiry, the description filter as given.
// The second row's price with VAT: product 2 at 2.50, or 4 at 4.50, with 22 %.
const char* secondPrice(const char* description) {
    return *description ? "5.49" : "3.05";
}

void loadEnquiry(benchmark::State& state, const char* description) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    Driver d = Driver::launch("wwprod7");
    d.type("Desprod", QString::fromLatin1(description));
    for (auto _ : state) {
        d.key(Key::F5);
        if (d.rows() != kRowLimit || d.cell(0, "Precio").isEmpty())
            state.SkipWithError("short load");
    }
    if (d.cell(1, "Precio") != QLatin1String(secondPrice(description))) {
        std::fprintf(stderr, "price %s\n", d.cell(1, "Precio").toUtf8().constData());
        state.SkipWithError("wrong price");
    }
    b.svc.clear();
    d.close();
    state.SetItemsProcessed(state.iterations() * kRowLimit);
}

struct Row {
    int64_t code;
    QString onSale, description, alt;
    double critical;
    int family, sub;
    int64_t cents;
};

// The same statements: the grid's, and for each of its rows the price in
// force and, when there is one, its VAT percentage; the price with VAT in
// exact cents, rounded once.
void rawEnquiry(benchmark::State& state, const char* description) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    sqlite3_stmt *grid = nullptr, *price = nullptr, *vat = nullptr;
    sqlite3_prepare_v2(b.raw, (*description ? b.gridPrefix : b.gridBlank).c_str(), -1, &grid,
                       nullptr);
    sqlite3_prepare_v2(b.raw, b.price.c_str(), -1, &price, nullptr);
    sqlite3_prepare_v2(b.raw, b.vat.c_str(), -1, &vat, nullptr);
    std::string descPattern = description;
    descPattern.resize(40, '%');
    const std::string altPattern(15, '%');
    std::vector<Row> rows;
    rows.reserve(kRowLimit);
    for (auto _ : state) {
        rows.clear();
        // code >= 0, description pattern, alternative-code pattern, as numbered.
        for (int k = 0; k < int(b.gridParams.size()); ++k) {
            const int p = b.gridParams[size_t(k)];
            if (p == 0)
                sqlite3_bind_int64(grid, k + 1, 0);
            else if (p == 1)
                sqlite3_bind_text(grid, k + 1, descPattern.data(), 40, SQLITE_STATIC);
            else
                sqlite3_bind_text(grid, k + 1, altPattern.data(), 15, SQLITE_STATIC);
        }
        int n = 0;
        while (n <= kRowLimit && sqlite3_step(grid) == SQLITE_ROW) {
            ++n;
            if (n > kRowLimit) break;
            Row r;
            r.code = sqlite3_column_int64(grid, 0);
            // The sub-family's flag, which the enquiry keeps with each row.
            r.onSale =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(grid, 1)),
                                  sqlite3_column_bytes(grid, 1));
            r.sub = sqlite3_column_int(grid, 2);
            r.family = sqlite3_column_int(grid, 3);
            r.critical = sqlite3_column_double(grid, 4);
            r.description =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(grid, 5)),
                                  sqlite3_column_bytes(grid, 5));
            r.alt = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(grid, 6)),
                                      sqlite3_column_bytes(grid, 6));
            r.cents = 0;
            sqlite3_bind_int64(price, 1, 1);
            sqlite3_bind_int64(price, 2, r.code);
            sqlite3_bind_text(price, 3, kDay, -1, SQLITE_STATIC);
            if (sqlite3_step(price) == SQLITE_ROW) {
                const int64_t list = std::llround(sqlite3_column_double(price, 0) * 10000);
                const int code = sqlite3_column_int(price, 1);
                sqlite3_bind_int(vat, 1, code);
                sqlite3_bind_text(vat, 2, kDay, -1, SQLITE_STATIC);
                int64_t pct = 0;
                if (sqlite3_step(vat) == SQLITE_ROW)
                    pct = std::llround(sqlite3_column_double(vat, 0) * 100);
                sqlite3_reset(vat);
                const __int128 x = __int128(list) * (10000 + pct);  // 8 decimals
                r.cents = int64_t((x + (x >= 0 ? 500000 : -500000)) / 1000000);
            }
            sqlite3_reset(price);
            rows.push_back(std::move(r));
        }
        sqlite3_reset(grid);
        if (rows.size() != size_t(kRowLimit) ||
            rows[1].cents != std::llround(std::atof(secondPrice(description)) * 100))
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(rows.data());
    }
    sqlite3_finalize(grid);
    sqlite3_finalize(price);
    sqlite3_finalize(vat);
    state.SetItemsProcessed(state.iterations() * kRowLimit);
}

void enquiryBlank(benchmark::State& s) {
    loadEnquiry(s, "");
}
void rawBlank(benchmark::State& s) {
    rawEnquiry(s, "");
}
void enquiryPrefix(benchmark::State& s) {
    loadEnquiry(s, kPrefix);
}
void rawPrefix(benchmark::State& s) {
    rawEnquiry(s, kPrefix);
}

}  // namespace

int main(int argc, char** argv) {
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> benches[] = {{"enquiryBlank", enquiryBlank},
                                                  {"rawBlank", rawBlank},
                                                  {"enquiryPrefix", enquiryPrefix},
                                                  {"rawPrefix", rawPrefix}};
    for (const auto& [name, fn] : benches)
        vuk::bench::ratioBenchmark(name, 12, fn)->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatios(
        argc, argv,
        {{"enquiry/raw blank filters", "enquiryBlank", "rawBlank"},
         {"enquiry/raw description prefix", "enquiryPrefix", "rawPrefix"}});
}
