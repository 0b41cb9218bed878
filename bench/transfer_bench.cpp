// The transfer console opening a day of 5,000 transfers in a table of
// 1,000,000, beside the raw engine running the same statement with the same
// values, reading every column of every row and looking up each row's
// origin depot as the console does (pgetsude_read). SQLite by default; on
// PostgreSQL when VUK_BENCH_PG names a server, e.g.
// postgresql://postgres@/postgres?host=SOCKETDIR
//
// Transfer i is number i + 1 of day i / 5000 from 1 January 2026; by its
// place k = i % 5000 in the day it is of type TEGR, TING or TMOV (k % 3), in
// currency 1 + k % 2, from depot 1 + k % 20 to 1 + (k + 7) % 20, and one in
// five is not confirmed.

#include <benchmark/benchmark.h>

#include <QDate>
#include <string>

#include "bench/program_db.h"
#include "bench/ran.h"
#include "bench/ratio.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;
using vuk::bench::Bound;
using vuk::bench::Ran;

constexpr int kPerDay = 5'000;
const QDate kFirstDay(2026, 1, 1);
const QDate kBenchDay = kFirstDay.addDays(100);

// The transfers, in the SQL both engines speak, from `numbers` (i) and the
// engine's date of day i / 5000.
std::string transfers(const std::string& numbers, const std::string& day) {
    return "INSERT INTO trasie (rasitip, rasinro, rasifch, rasihora, rasimoneda, rasidepoor, "
           "rasidepode, rasistatus, rasiafctip, rasiafcnro, rasinasie, carptipo, rasicoment, "
           "carpnro) SELECT substr('TEGRTINGTMOV', 1 + 4 * (i % 5000 % 3), 4), i + 1, " +
           day +
           ", '10:30', 1 + i % 5000 % 2, 1 + i % 5000 % 20, 1 + (i % 5000 + 7) % 20, CASE WHEN i "
           "% 5000 % 5 = 0 THEN -1 ELSE 0 END, '', 0, 0, '', '', 0 FROM " +
           numbers;
}

// Twenty depots of four branches, in place of those the schema seeds.
std::string depots(const std::string& numbers) {
    return "INSERT INTO deposi (cod_deposi, des_deposi, sucucod) SELECT d, 'DEPOSITO ' || d, 1 + "
           "d % 4 FROM " +
           numbers;
}

struct Bench : vuk::bench::ProgramDb {
    Bench() {
        svc.fixedToday = kBenchDay;
        vuk::bench::openFilled(
            *this, "transfers",
            {"DELETE FROM deposi", depots("generate_series(1, 20) d"),
             transfers("generate_series(0, 999999) i", "DATE '2026-01-01' + i / 5000")},
            {"deposi", "trasie"},
            {"DELETE FROM deposi", vuk::bench::sqliteSeries("d", 1, 20) + depots("n"),
             vuk::bench::sqliteSeries("i", 0, 999999) +
                 transfers("n", "date('2026-01-01', '+' || (i / 5000) || ' days')")});
        Registry::instance().setLogging(false);  // as the program runs
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// wtconsol: the day, the type's beginning (none typed) and the status (all).
Ran& consoleRan() {
    static Ran r{"wtconsol",
                 {Bound::text(kBenchDay.toString(Qt::ISODate).toStdString()), Bound::text(""),
                  Bound::integer(0)}};
    return r;
}

// pgetsude_read: the depot, a whole number.
Ran& depotRan() {
    static Ran r{"pgetsude_read", {Bound::integer(0)}};
    return r;
}

// Where the origin depot stands among the console's columns, once known.
int g_origin = -1;

// The console opened and its day loaded, as a clerk opens it.
bool opensTheDay() {
    ui::Driver d = ui::Driver::launch("wtconsol");
    if (!d.open()) return false;
    d.tab();  // leaving the day loads it
    const bool full = d.rows() == kPerDay;
    d.close();
    return full;
}

void consoleOpensTheDay(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        if (!opensTheDay()) {
            state.SkipWithError("short day");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPerDay);
}

void rawEngineReadsTheDay(benchmark::State& state) {
    Bench& b = bench();
    // The statements are learnt from a load before either side runs: the
    // two sides' runs are interleaved.
    if (b.error.isEmpty() && g_origin < 0) {
        opensTheDay();
        if (data::Statement* st = b.db->find("wtconsol")) {
            const Ran& r = consoleRan();
            std::vector<Value> values;
            for (const Bound& v : r.values)
                values.push_back(v.kind == Bound::Text ? Value(QString::fromStdString(v.value))
                                                       : Value(std::stoi(v.value)));
            if (st->bindAll(values).fetchFirst() == data::kRow)
                for (int c = 0; c < st->columnCount(); ++c)
                    if (st->columnName(c).compare("RasiDepoOr", Qt::CaseInsensitive) == 0)
                        g_origin = c;
            st->close();
        }
        if (g_origin < 0) {
            state.SkipWithError("the console's statement has no origin depot");
            return;
        }
    }
    vuk::bench::rawReads(state, b, consoleRan(), kPerDay, &depotRan(), g_origin);
}

}  // namespace

int main(int argc, char** argv) {
    vuk::bench::ratioBenchmark("consoleOpensTheDay", 12, consoleOpensTheDay)
        ->Unit(benchmark::kMillisecond);
    vuk::bench::ratioBenchmark("rawEngineReadsTheDay", 12, rawEngineReadsTheDay)
        ->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatio(argc, argv, "transfer console/raw", "consoleOpensTheDay",
                                    "rawEngineReadsTheDay");
}
