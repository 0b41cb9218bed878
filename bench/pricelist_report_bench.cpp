// The suppliers' price-list reports to XLSX over a large list, with the
// memory a run takes at two sizes, which must stay flat (rss_growth_MB):
//   - rprelfa5, a list's products with the price in force: a list of
//     10,000 products and one of 100,000;
//   - pcprocom, the products two suppliers' lists share: 20,000 rows while
//     the second supplier does not work with price lists, 200,000 once he
//     does.
// SQLite by default; on PostgreSQL when VUK_BENCH_PG names a server, e.g.
// postgresql://postgres@/postgres?host=SOCKETDIR
//
// Supplier 1 names lists 20 (products 1 to 10,000) and 21 (every product);
// supplier 2 names list 22 (the products list 20 lacks). Each product of a
// list has three prices, the last dated 2025-01-01.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/report_db.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;
using vuk::bench::isoDay;

constexpr int kProducts = 100'000;
constexpr int kSmallList = 10'000;

std::string n(int v) {
    return std::to_string(v);
}

std::string products(const std::string& numbers) {
    return "INSERT INTO produc (cod_prod, des_prod) SELECT p, 'PRODUCTO ' || p FROM " + numbers;
}

// The products of `list` from `numbers`.
std::string listed(int list, const std::string& numbers) {
    return "INSERT INTO prodpr (cod_lista, cod_prod, pcod_iva) SELECT " + n(list) + ", p, 1 FROM " +
           numbers;
}

// Three prices of every listed product, `days` the dates as a table v(d, k).
std::string prices(const std::string& days) {
    return "INSERT INTO fechap (cod_lista, cod_prod, fecha_prec, precio_lis) SELECT cod_lista, "
           "cod_prod, v.d, 10 + cod_prod % 1000 + v.k FROM prodpr, " +
           days;
}

const char* kLists =
    "INSERT INTO lista (cod_lista, cod_moneda, des_lista) VALUES (20, 1, 'CHICA'), (21, 1, "
    "'GRANDE'), (22, 1, 'RESTO')";
const char* kSuppliers =
    "INSERT INTO acreed (nro_acreed, nom_acreed, provaplst, provlst1, provlst2) VALUES (1, "
    "'PROVEEDOR UNO', 'S', 20, 21), (2, 'PROVEEDOR DOS', 'N', 22, 0)";

struct Bench : vuk::bench::ReportDb {
    Bench() {
        using vuk::bench::sqliteSeries;
        const std::string all = n(kProducts), small = n(kSmallList), rest = n(kSmallList + 1);
        fill("pricelistreport",
             {kLists, kSuppliers, products("generate_series(1, " + all + ") p"),
              listed(20, "generate_series(1, " + small + ") p"),
              listed(21, "generate_series(1, " + all + ") p"),
              listed(22, "generate_series(" + rest + ", " + all + ") p"),
              prices("(VALUES (DATE '2024-01-01', 0), (DATE '2024-07-01', 1), (DATE "
                     "'2025-01-01', 2)) v(d, k)")},
             {"lista", "acreed", "produc", "prodpr", "fechap"},
             {kLists, kSuppliers, sqliteSeries("p", 1, kProducts) + products("n"),
              sqliteSeries("p", 1, kSmallList) + listed(20, "n"),
              sqliteSeries("p", 1, kProducts) + listed(21, "n"),
              sqliteSeries("p", kSmallList + 1, kProducts) + listed(22, "n"),
              prices("(SELECT '2024-01-01' AS d, 0 AS k UNION ALL SELECT '2024-07-01', 1 UNION "
                     "ALL SELECT '2025-01-01', 2) v")});
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// rprelfa5 of the list of 10,000 products or of the one of 100,000.
void listToXlsx(benchmark::State& state) {
    const int list = state.range(0) ? 21 : 20;
    if (vuk::bench::fileRuns(state, bench(), "precios.xlsx", [list] {
            call("rprelfa5",
                 {Value(list), Value(isoDay("2025-06-01")),
                  Value(Text(40, QStringLiteral("precios"))), Value(Text(3, QStringLiteral("XLS"))),
                  Value(Text(3, QStringLiteral("FIL")))});
        }))
        state.counters["rows"] = state.range(0) ? kProducts : kSmallList;
}

// pcprocom with the second supplier off price lists or on them.
void sharedToXlsx(benchmark::State& state) {
    Bench& b = bench();
    const bool larger = state.range(0) != 0;
    if (b.error.isEmpty())
        vuk::bench::execAll(b, {std::string("UPDATE acreed SET provaplst = '") +
                                (larger ? "S" : "N") + "' WHERE nro_acreed = 2"});
    if (vuk::bench::fileRuns(state, b, "compartidos.xlsx", [] {
            call("pcprocom",
                 {Value(Text(40, QStringLiteral("compartidos"))),
                  Value(Text(3, QStringLiteral("XLS"))), Value(Text(3, QStringLiteral("FIL")))});
        }))
        state.counters["rows"] = 2 * (larger ? kProducts : kSmallList);
}

}  // namespace

int main(int argc, char** argv) {
    using Run = void (*)(benchmark::State&);
    const std::pair<const char*, Run> runs[] = {{"listToXlsx", listToXlsx},
                                                {"sharedToXlsx", sharedToXlsx}};
    for (const auto& [name, fn] : runs)
        benchmark::RegisterBenchmark(name, fn)
            ->ArgName("larger")
            ->Arg(0)
            ->Arg(1)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
