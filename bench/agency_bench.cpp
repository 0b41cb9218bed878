// The agency folder lists over 1,000,000 folders: a customer's 10,000
// gestoria folders (wtragecl) and a broker's 10,000 (wtrageco), each row
// with its customer's, supplier's and broker's names; beside the raw engine
// running the same statement with the same value and the same three key
// reads per row. SQLite by default; on PostgreSQL when VUK_BENCH_PG names a
// server, e.g. postgresql://postgres@/postgres?host=SOCKETDIR
//
// Folder i is number 1 + i % 10000 of type i / 10000: GE01 to GE60, then
// CI01 to CI40. Its customer is 1 + i % 60, its broker 1 + i / 10 % 60 (each
// has 10,000 of the 600,000 gestoria folders), its supplier 1 + i % 997.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "bench/program_db.h"
#include "bench/ran.h"
#include "bench/ratio.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;
using vuk::bench::Bound;
using vuk::bench::Ran;

constexpr int kListed = 10'000;
constexpr int kCustomer = 7;
constexpr int kBroker = 7;

// A type's two digits, in the SQL both engines speak.
std::string digits(const std::string& k) {
    return "((" + k + ") / 10) || ((" + k + ") % 10)";
}

std::string folders(const std::string& numbers) {
    const std::string t = "(i / 10000)";
    return "INSERT INTO folder (carptipo, carpnro, carpdes1, carpstat, carpcli, carpacr, carpcor, "
           "carpfchini, carpfch1) SELECT CASE WHEN " +
           t + " < 60 THEN 'GE' || " + digits(t + " + 1") + " ELSE 'CI' || " + digits(t + " - 59") +
           " END, 1 + i % 10000, 'CARPETA ' || i, 1, 1 + i % 60, 1 + i % 997, 1 + i / 10 % 60, " +
           "'2026-01-01', '2026-12-31' FROM " + numbers;
}

std::string customers(const std::string& numbers) {
    return "INSERT INTO deudor (nro_deudor, nom_deudor) SELECT c, 'CLIENTE ' || c FROM " + numbers;
}

std::string suppliers(const std::string& numbers) {
    return "INSERT INTO acreed (nro_acreed, nom_acreed) SELECT c, 'PROVEEDOR ' || c FROM " +
           numbers;
}

std::string brokers(const std::string& numbers) {
    return "INSERT INTO corred (corrcod, corrnom) SELECT c, 'CORREDOR ' || c FROM " + numbers;
}

struct Bench : vuk::bench::ProgramDb {
    Bench() {
        using vuk::bench::sqliteSeries;
        vuk::bench::openFilled(
            *this, "agency",
            {folders("generate_series(0, 999999) i"), customers("generate_series(1, 1000) c"),
             suppliers("generate_series(1, 1000) c"), brokers("generate_series(1, 100) c")},
            {"folder", "deudor", "acreed", "corred"},
            {sqliteSeries("i", 0, 999999) + folders("n"),
             sqliteSeries("c", 1, 1000) + customers("n"),
             sqliteSeries("c", 1, 1000) + suppliers("n"),
             sqliteSeries("c", 1, 100) + brokers("n")});
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// The three names' key reads, each handed a whole number.
Ran& customerName() {
    static Ran r{"pgetclin_read", {Bound::integer(0)}};
    return r;
}
Ran& supplierName() {
    static Ran r{"pgetacrnom_read", {Bound::integer(0)}};
    return r;
}
Ran& brokerName() {
    static Ran r{"pgetcorn_read", {Bound::integer(0)}};
    return r;
}

// A list with its key typed, loaded once so its statements are known.
ui::Driver openList(const char* program, const char* key, int value) {
    ui::Driver d = ui::Driver::launch(QString::fromLatin1(program));
    d.type(QString::fromLatin1(key), QString::number(value)).key(ui::Key::F5);
    return d;
}

// The raw side learns the statements from a load before either side runs:
// the two sides' runs are interleaved.
void learn(Ran& list, const char* program, const char* key, int value) {
    Bench& b = bench();
    if (b.error.isEmpty() && !list.known()) openList(program, key, value).close();
}

// wtragecl: CarpCor, CarpFch1, CarpFchIni, CarpAcr, CarpNro, CarpTipo, CarpCli.
Ran& customerList() {
    static Ran r{"wtragecl", {Bound::integer(kCustomer)}};
    return r;
}

void customerListLoads(benchmark::State& state) {
    vuk::bench::screenLoads(
        state, bench(), [] { return openList("wtragecl", "Cliente", kCustomer); }, kListed);
}

void rawEngineReadsTheCustomer(benchmark::State& state) {
    learn(customerList(), "wtragecl", "Cliente", kCustomer);
    vuk::bench::rawReads(state, bench(), customerList(), kListed,
                         {{&customerName(), 6}, {&supplierName(), 3}, {&brokerName(), 0}});
}

// wtrageco: CarpFch1, CarpFchIni, CarpAcr, CarpCli, CarpNro, CarpTipo,
// Corredor.
Ran& brokerList() {
    static Ran r{"wtrageco", {Bound::integer(kBroker)}};
    return r;
}

void brokerListLoads(benchmark::State& state) {
    vuk::bench::screenLoads(
        state, bench(), [] { return openList("wtrageco", "CarpCor", kBroker); }, kListed);
}

void rawEngineReadsTheBroker(benchmark::State& state) {
    learn(brokerList(), "wtrageco", "CarpCor", kBroker);
    vuk::bench::rawReads(state, bench(), brokerList(), kListed,
                         {{&brokerName(), 6}, {&customerName(), 3}, {&supplierName(), 2}});
}

// The runs of each side: on PostgreSQL a load is some 30,000 round trips
// on either side (its look-ups settle their plans within the first load), so
// one run a repetition keeps the benchmark short; three repetitions a side
// let each be paired with the other side's nearest. The two sides' runs are
// interleaved: a load's time moves by a fifth from second to second.
void sides(const char* ours, void (*system)(benchmark::State&), const char* raw,
           void (*engine)(benchmark::State&)) {
    const char* pg = std::getenv("VUK_BENCH_PG");
    const bool slow = pg && *pg;
    for (auto [name, fn] : {std::pair{ours, system}, std::pair{raw, engine}})
        vuk::bench::pairedBenchmark(name, slow ? 1 : 4, fn)
            ->Repetitions(slow ? 3 : 7)
            ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    sides("customerListLoads", customerListLoads, "rawEngineReadsTheCustomer",
          rawEngineReadsTheCustomer);
    sides("brokerListLoads", brokerListLoads, "rawEngineReadsTheBroker", rawEngineReadsTheBroker);
    return vuk::bench::runWithRatios(
        argc, argv,
        {{"customer's agency folders/raw", "customerListLoads", "rawEngineReadsTheCustomer"},
         {"broker's agency folders/raw", "brokerListLoads", "rawEngineReadsTheBroker"}});
}
