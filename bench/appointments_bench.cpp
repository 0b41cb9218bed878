// The reservation list prehmcarga reading one doctor's day of 60
// reservations among 1,000,000 (200 doctors, 60 a day each, 84 days),
// beside the raw engine running the same statement with the same values
// and reading every column of every row. SQLite by default; on PostgreSQL
// when VUK_BENCH_PG names a server, e.g.
// postgresql://postgres@/postgres?host=SOCKETDIR

#include <benchmark/benchmark.h>

#include <string>

#include "bench/program_db.h"
#include "bench/ran.h"
#include "bench/ratio.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;

constexpr int kPerDay = 60;
constexpr int kDoctor = 100;
constexpr int kStatus = 2;        // a doctor's reservations
const char* kDay = "2026-02-10";  // day 40 of the 84

// Reservation i: day i / 12000, doctor 1 + i / 60 % 200, place 1 + i % 60,
// a place every minute from 8.00.
std::string reservations(const std::string& numbers, const std::string& day) {
    return "INSERT INTO rehome (rehmfecres, rehmhrsres, medicod, rehmcedula, rehmnumero, "
           "rehmtiknum, rehmestado, rehmlugar, rehmapell) SELECT " +
           day +
           ", (800 + i % 60) / 100.0, 1 + i / 60 % 200, 1000000 + i, i, 0, 2, 1 + i % 60, "
           "'APELLIDO ' || i FROM " +
           numbers;
}

struct Bench : vuk::bench::ProgramDb {
    Bench() {
        vuk::bench::openFilled(
            *this, "appointments",
            {reservations("generate_series(0, 999999) i", "DATE '2026-01-01' + i / 12000")},
            {"rehome"},
            {vuk::bench::sqliteSeries("i", 0, 999999) +
             reservations("n", "date('2026-01-01', '+' || (i / 12000) || ' days')")});
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

using vuk::bench::Bound;

// prehmcarga's statement: day, first and last doctor, status.
vuk::bench::Ran& listRan() {
    static vuk::bench::Ran r{"prehmcarga",
                             {Bound::text(kDay), Bound::integer(kDoctor), Bound::integer(kDoctor),
                              Bound::integer(kStatus)}};
    return r;
}

// The list the booking screens ask for: the day, the status, one doctor.
int systemList() {
    Value day(*Date::fromIso(QString::fromLatin1(kDay))), status(kStatus), from(kDoctor),
        to(kDoctor), items{Array()}, n(0);
    call("prehmcarga", {day, status, from, to, items, n});
    return int(n.toInt());
}

void systemListsTheDay(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (systemList() != kPerDay) {
            state.SkipWithError("short list");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPerDay);
}

void rawEngineReadsTheDay(benchmark::State& state) {
    Bench& b = bench();
    // The statement is learnt from a list run before either side runs:
    // the two sides' runs are interleaved.
    if (b.error.isEmpty() && !listRan().known()) systemList();
    vuk::bench::rawReads(state, b, listRan(), kPerDay);
}

}  // namespace

int main(int argc, char** argv) {
    vuk::bench::ratioBenchmark("systemListsTheDay", 2000, systemListsTheDay)
        ->Unit(benchmark::kMicrosecond);
    vuk::bench::ratioBenchmark("rawEngineReadsTheDay", 2000, rawEngineReadsTheDay)
        ->Unit(benchmark::kMicrosecond);
    return vuk::bench::runWithRatio(argc, argv, "doctor's day/raw", "systemListsTheDay",
                                    "rawEngineReadsTheDay");
}
