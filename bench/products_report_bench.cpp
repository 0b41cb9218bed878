// pvxpxcui, the sales by customer and product with detail "S", to an XLSX
// file over a period of 1,000,000 document lines (and over one of 100,000,
// for the memory a run takes), beside the raw engine stepping the same
// statement (pvxpxcui.md) with the same values and writing the same cells
// with libxlsxwriter. SQLite by default; on PostgreSQL when VUK_BENCH_PG
// names a server, e.g. postgresql://postgres@/postgres?host=SOCKETDIR
//
// Invoice i is issued on day i / 2500 from 2025-01-01 to customer
// 1 + i % 1000; it has four lines of products of twenty families and five
// sub-families. Ten days hold 100,000 lines, a hundred days 1,000,000.

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <string>

#include "bench/ratio.h"
#include "bench/report_db.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;
using vuk::bench::Bound;
using vuk::bench::isoDay;

constexpr int kLines = 1'000'000;
constexpr int kSmallLines = 100'000;
const char* kFrom = "2025-01-01";
const char* kTo = "2025-04-10";       // a hundred days
const char* kSmallTo = "2025-01-10";  // ten days

struct Bench : vuk::bench::ReportDb {
    Bench() {
        using namespace vuk::bench;
        fill("products",
             {customerRows(1000, {{"cod_dep", "1 + c % 19"}}),
              productRows(500, {{"cod_famili", "1 + p % 20"}, {"sfamcod", "1 + p % 5"}}),
              documentRows(299999, "'FCCR'", daysAfter("2025-01-01", "i / 2500"), "1 + i % 1000",
                           {{"documoneda", "1"},
                            {"docutotal", "122"},
                            {"docupend", "0"},
                            {"docustatus", "0"},
                            {"sucucod", "1"},
                            {"docuneto", "100"}}),
              lineRows(1199999, 4, "'FCCR'",
                       {{"cod_prod", "1 + j % 500"},
                        {"docucantid", "1 + j % 3"},
                        {"precio", "12.5"},
                        {"por_iva", "22"},
                        {"docuboniLi", "0"},
                        {"docuorden", "0"},
                        {"docunetli", "25"}})});
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// pvxpxcui.md: from, to, customers, families, sub-families, currency and
// departments (the first bound twice).
vuk::bench::Ran& ran() {
    static vuk::bench::Ran r{
        "pvxpxcui.md",
        {Bound::text(kFrom), Bound::text(kTo), Bound::integer(1), Bound::integer(999999),
         Bound::integer(1), Bound::integer(999), Bound::integer(1), Bound::integer(999),
         Bound::integer(1), Bound::integer(1), Bound::integer(999), Bound::integer(1)}};
    return r;
}

// The period to ventas.xlsx.
void systemReport(const char* to) {
    call("pvxpxcui", {Value(isoDay(kFrom)), Value(isoDay(to)), 1, 999, 1, 999999, 1, 1, 999, 1, 999,
                      Value(Text(1, QStringLiteral("S"))), "ventas", "XLS", "FIL"});
}

void systemRun(benchmark::State& state, const char* to, int rows) {
    if (!vuk::bench::fileRuns(state, bench(), "ventas.xlsx", [to] { systemReport(to); })) return;
    state.counters["lines"] = rows;
    state.SetItemsProcessed(state.iterations() * rows);
}

void systemExportsAMillionLines(benchmark::State& state) {
    systemRun(state, kTo, kLines);
}

void systemExportsAHundredThousandLines(benchmark::State& state) {
    systemRun(state, kSmallTo, kSmallLines);
}

// The cells of one detail row: date, type, number, quantity, price, net.
struct RawSheet {
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    lxw_row_t row = 0;
    explicit RawSheet(const std::string& path) {
        lxw_workbook_options opt{};
        opt.constant_memory = LXW_TRUE;
        wb = workbook_new_opt(path.c_str(), &opt);
        ws = workbook_add_worksheet(wb, nullptr);
    }
    void put(const char* date, const char* tip, double nro, double qty, double price, double net) {
        worksheet_write_string(ws, row, 0, date, nullptr);
        worksheet_write_string(ws, row, 1, tip, nullptr);
        worksheet_write_number(ws, row, 2, nro, nullptr);
        worksheet_write_number(ws, row, 3, qty, nullptr);
        worksheet_write_number(ws, row, 4, price, nullptr);
        worksheet_write_number(ws, row, 5, net, nullptr);
        ++row;
    }
    ~RawSheet() { workbook_close(wb); }
};

// The statement stepped on SQLite, its rows written: the rows, -1 on failure.
int rawSqlite(sqlite3_stmt* st, const std::string& path) {
    vuk::bench::bindSqlite(st, ran());
    RawSheet sheet(path);
    int n = 0, rc = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        sheet.put(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                  reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                  sqlite3_column_double(st, 3), sqlite3_column_double(st, 10),
                  sqlite3_column_double(st, 11), sqlite3_column_double(st, 12));
        ++n;
    }
    sqlite3_reset(st);
    return rc == SQLITE_DONE ? n : -1;
}

// The same on PostgreSQL, row by row.
int rawPg(Bench& b, const std::string& path, std::string* error) {
    if (!vuk::bench::preparePg(b.rawPg, ran(), error)) return -1;
    const std::vector<const char*> ptrs = vuk::bench::pgValues(ran());
    if (!PQsendQueryPrepared(b.rawPg, ran().pgName().c_str(), int(ptrs.size()), ptrs.data(),
                             nullptr, nullptr, 0) ||
        !PQsetSingleRowMode(b.rawPg)) {
        *error = PQerrorMessage(b.rawPg);
        return -1;
    }
    RawSheet sheet(path);
    int n = 0;
    while (PGresult* r = PQgetResult(b.rawPg)) {
        if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
            sheet.put(PQgetvalue(r, 0, 1), PQgetvalue(r, 0, 2), std::atof(PQgetvalue(r, 0, 3)),
                      std::atof(PQgetvalue(r, 0, 10)), std::atof(PQgetvalue(r, 0, 11)),
                      std::atof(PQgetvalue(r, 0, 12)));
            ++n;
        } else if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            *error = PQresultErrorMessage(r);
            n = -1;
        }
        PQclear(r);
    }
    return n;
}

void rawEngineWritesAMillionLines(benchmark::State& state) {
    Bench& b = bench();
    if (vuk::bench::skipped(state, b)) return;
    // The statement is learnt from a run of the system's.
    if (!ran().known()) systemReport(kTo);
    if (!ran().learn(*b.db)) {
        state.SkipWithError("the system's statement is not prepared");
        return;
    }
    const std::string path = b.file("raw.xlsx").toStdString();
    sqlite3_stmt* st = nullptr;
    if (!b.pg && sqlite3_prepare_v2(b.raw, ran().sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(b.raw));
        return;
    }
    std::string error;
    for (auto _ : state) {
        const int n = b.pg ? rawPg(b, path, &error) : rawSqlite(st, path);
        if (n != kLines) {
            std::fprintf(stderr, "rows %d %s\n", n, error.c_str());
            state.SkipWithError("short read");
            break;
        }
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kLines);
}

}  // namespace

int main(int argc, char** argv) {
    // One run a repetition: a million lines is long enough to time alone.
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> all[] = {
        {"systemExportsAMillionLines", systemExportsAMillionLines},
        {"rawEngineWritesAMillionLines", rawEngineWritesAMillionLines},
        {"systemExportsAHundredThousandLines", systemExportsAHundredThousandLines}};
    for (const auto& [name, fn] : all)
        benchmark::RegisterBenchmark(name, fn)->Iterations(1)->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatio(argc, argv, "customer/product lines to XLSX/raw",
                                    "systemExportsAMillionLines", "rawEngineWritesAMillionLines");
}
