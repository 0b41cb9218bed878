// The transfers still waiting for confirmation, wtrbtrsc, loading 2,000
// unconfirmed transfers among 1,000,000 with the origin depot's branch
// looked up for every row, beside the raw engine stepping the same
// statements (wtrbtrsc and pgetsude_read per row) with the same values.
// SQLite by default; on PostgreSQL when VUK_BENCH_PG names a server, e.g.
// postgresql://postgres@/postgres?host=SOCKETDIR
//
// Transfer i is dated day i / 1000 of 1,000; every 500th is unconfirmed and
// of one of the three types listed, the one after it unconfirmed and of a
// type never listed; the others are confirmed, of five types.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/program_db.h"
#include "bench/ran.h"
#include "bench/ratio.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;

constexpr int kListed = 2'000;
constexpr int kOriginColumn = 5;  // RasiDepoOr in the list's statement

// The transfers, in the SQL both engines speak, from `numbers` (i) and
// the engine's date of day i / 1000.
std::string transfers(const std::string& numbers, const std::string& day) {
    return "INSERT INTO trasie (rasitip, rasinro, rasifch, rasihora, rasimoneda, rasidepoor, "
           "rasidepode, rasistatus, rasiafctip, rasiafcnro, rasinasie, carptipo, rasicoment, "
           "carpnro) SELECT CASE WHEN i % 500 = 0 THEN substr('TINGTEGRTMOV', 1 + 4 * (i / 500 "
           "% 3), 4) WHEN i % 500 = 1 THEN 'ADMI' ELSE substr('TINGTEGRTMOVTCONADMI', 1 + 4 * (i "
           "% 5), 4) END, i, " +
           day +
           ", '10:00', 1 + i % 2, 1 + i % 20, 1 + (i + 1) % 20, CASE WHEN i % 500 < 2 THEN -1 "
           "ELSE 0 END, '', 0, 0, '', 'TRASIEGO ' || i, 0 FROM " +
           numbers;
}

// Twenty depots of three branches, beside those the schema seeds.
std::string depots(const std::string& numbers) {
    return "INSERT INTO deposi (cod_deposi, des_deposi, sucucod) SELECT d, 'DEPOSITO ' || d, 1 + "
           "d % 3 FROM " +
           numbers + " ON CONFLICT DO NOTHING";
}

struct Bench : vuk::bench::ProgramDb {
    Bench() {
        vuk::bench::openFilled(
            *this, "unconfirmed",
            {depots("generate_series(1, 20) d"),
             transfers("generate_series(0, 999999) i", "DATE '2024-01-01' + i / 1000")},
            {"deposi", "trasie"},
            {vuk::bench::sqliteSeries("d", 1, 20) + depots("n WHERE 1"),
             vuk::bench::sqliteSeries("i", 0, 999999) +
                 transfers("n", "date('2024-01-01', '+' || (i / 1000) || ' days')")});
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

vuk::bench::Ran& listRan() {
    static vuk::bench::Ran r{"wtrbtrsc", {}};
    return r;
}

// pgetsude_read: the depot, a whole number.
vuk::bench::Ran& depotRan() {
    static vuk::bench::Ran r{"pgetsude_read", {vuk::bench::Bound::integer(0)}};
    return r;
}

ui::Driver openList() {
    return ui::Driver::launch("wtrbtrsc");
}

void listLoads(benchmark::State& state) {
    vuk::bench::screenLoads(state, bench(), openList, kListed);
}

void rawEngineReadsTheList(benchmark::State& state) {
    Bench& b = bench();
    // The statements are learnt from a load before either side runs: the
    // two sides' runs are interleaved.
    if (b.error.isEmpty() && !listRan().known()) openList().close();
    vuk::bench::rawReads(state, b, listRan(), kListed, &depotRan(), kOriginColumn);
}

}  // namespace

int main(int argc, char** argv) {
    vuk::bench::ratioBenchmark("listLoads", 12, listLoads)->Unit(benchmark::kMillisecond);
    vuk::bench::ratioBenchmark("rawEngineReadsTheList", 12, rawEngineReadsTheList)
        ->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatio(argc, argv, "unconfirmed transfers/raw", "listLoads",
                                    "rawEngineReadsTheList");
}
