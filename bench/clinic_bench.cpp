// The piece-work day list over 1,000,000 records, a day of 1,000 of them,
// and a patient's 2,000 annotations among 1,000,000 with the patient's name
// looked up for every row, each beside the raw engine running the same
// statements (W14201; W15101 and pgetnopa per row) with the same values.
// SQLite by default; on PostgreSQL when VUK_BENCH_PG names a server.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/engines.h"
#include "bench/fill.h"
#include "bench/program_db.h"
#include "bench/ratio.h"
#include "framework/core/registry.h"

namespace {

using namespace vuk;
using namespace vuk::data;

constexpr int kEmployees = 1'000;
constexpr int kDays = 1'000;
constexpr int kPatients = 500;
constexpr int kPerPatient = 2'000;
const char* kDay = "2026-06-15";  // day 500 from 2025-02-01
const char* kDayShown = "15/06/2026";
constexpr int kPatient = 1'000'250;

struct Bench : vuk::bench::ProgramDb {
    Bench() {
        if (!open("clinic")) return;
        // The large tables' indexes are made once their rows are in.
        const auto tables = {"PERSON", "FASON", "SUBCLI", "HCLINI"};
        if (pg) {
            vuk::bench::withoutIndexes(rawPg, tables, [&] { fillPg(); });
            vuk::bench::execOrFail(rawPg, "ANALYZE");
        } else {
            vuk::bench::withoutIndexes(raw, tables, [&] { fillSqlite(); });
            vuk::bench::execOrFail(raw, "ANALYZE");
        }
        start();
        Registry::instance().setLogging(false);  // as the program runs
    }

    void fillSqlite() {
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO PERSON (Cod_per, Cedula_per, Priape_per, Segape_per, "
                           "Prinom_per, Segnom_per, PerFchIng, PerFchEgr, PerSueldo) VALUES (?1, "
                           "?1 + 1000000, 'APELLIDO', 'SEGUNDO', 'NOMBRE', 'OTRO', '2020-01-01', "
                           "'1753-01-01', 30000)",
                           -1, &st, nullptr);
        for (int p = 1; p <= kEmployees; ++p) {
            sqlite3_bind_int(st, 1, p);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(raw,
                     "WITH RECURSIVE d(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM d WHERE n < "
                     "999) INSERT INTO FASON (Cod_per, FasonFch, FasonCant, FasonPre, FasonImp, "
                     "FasonObs) SELECT p.Cod_per, date('2025-02-01', '+' || d.n || ' days'), 10, "
                     "1.5, 15, '' FROM d, PERSON p",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "INSERT INTO MEDICO (MediCod, MediNom) VALUES (1, 'HOUSE'), (2, 'QUINN')",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(raw,
                     "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "499) INSERT INTO SUBCLI (Nro_deudor, SCliNro, SCliNom, SCliCed, "
                     "SCliChDNro, SCliStatus, SCliSConta) SELECT 1 + i, 1, 'PACIENTE ' || i, "
                     "1000000 + i, 0, 2, '' FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(raw,
                     "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "999999) INSERT INTO HCLINI (HCliPaci, HCliFech, MediCod, HCliAutori, "
                     "HCliTexto) SELECT 1000000 + i % 500, date('2020-01-01', '+' || (i / 500) "
                     "|| ' days'), 1 + i % 2, 7, '' FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "ANALYZE", nullptr, nullptr, nullptr);
    }

    void exec(const char* sql) {
        PGresult* r = PQexec(rawPg, sql);
        if (PQresultStatus(r) != PGRES_COMMAND_OK && error.isEmpty())
            error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    }

    void fillPg() {
        exec(
            "INSERT INTO person (cod_per, cedula_per, priape_per, segape_per, prinom_per, "
            "segnom_per, perfching, perfchegr, persueldo) SELECT p, p + 1000000, 'APELLIDO', "
            "'SEGUNDO', 'NOMBRE', 'OTRO', DATE '2020-01-01', DATE '1753-01-01', 30000 FROM "
            "generate_series(1, 1000) p");
        exec(
            "INSERT INTO fason (cod_per, fasonfch, fasoncant, fasonpre, fasonimp, fasonobs) "
            "SELECT p, DATE '2025-02-01' + d, 10, 1.5, 15, '' FROM generate_series(1, 1000) p, "
            "generate_series(0, 999) d");
        exec("INSERT INTO medico (medicod, medinom) VALUES (1, 'HOUSE'), (2, 'QUINN')");
        exec(
            "INSERT INTO subcli (nro_deudor, sclinro, sclinom, scliced, sclichdnro, sclistatus, "
            "sclisconta) SELECT 1 + i, 1, 'PACIENTE ' || i, 1000000 + i, 0, 2, '' FROM "
            "generate_series(0, 499) i");
        exec(
            "INSERT INTO hclini (hclipaci, hclifech, medicod, hcliautori, hclitexto) SELECT "
            "1000000 + i % 500, DATE '2020-01-01' + i / 500, 1 + i % 2, 7, '' FROM "
            "generate_series(0, 999999) i");
        exec("ANALYZE");
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// A statement as the data layer ran it for the screen, and its values.
struct Raw {
    const char* name;
    std::vector<std::string> values;
    std::vector<bool> text;
    std::string sql;
    std::vector<int> paramMap;
    bool prepared = false;
};

struct Case {
    const char* program;
    const char* field;
    std::string typed;
    int rows;
    Raw list;
    bool lookup;  // pgetnopa per row, by the first column
    Raw name;
};

Case& dayCase() {
    static Case c{
        "wtrbfason", "Fecha", kDayShown, kEmployees, {"W14201", {kDay}, {true}, {}, {}, false},
        false,       {}};
    return c;
}

Case& notesCase() {
    static Case c{
        "wtrbhclin",
        "Paciente",
        std::to_string(kPatient),
        kPerPatient,
        {"W15101", {std::to_string(kPatient), "1753-01-01"}, {false, true}, {}, {}, false},
        true,
        {"pgetnopa", {std::to_string(kPatient)}, {false}, {}, {}, false}};
    return c;
}

void learnOne(Bench& b, Raw& r) {
    if (Statement* st = b.db->find(QString::fromLatin1(r.name))) {
        r.sql = st->ranText().toStdString();
        r.paramMap = st->rewritten().paramMap;
    }
}

ui::Driver openScreen(const Case& c) {
    ui::Driver d = ui::Driver::launch(QString::fromLatin1(c.program));
    d.type(QString::fromLatin1(c.field), QString::fromStdString(c.typed)).tab();
    return d;
}

void learn(Bench& b, Case& c) {
    if (!c.list.sql.empty()) return;
    ui::Driver d = openScreen(c);
    d.key(ui::Key::F5);
    d.close();
    learnOne(b, c.list);
    if (c.lookup) learnOne(b, c.name);
}

void screenLoads(benchmark::State& state, Case& c) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    learn(b, c);
    ui::Driver d = openScreen(c);
    for (auto _ : state) {
        d.key(ui::Key::F5);
        if (d.rows() != c.rows) {
            std::fprintf(stderr, "rows %d\n", d.rows());
            state.SkipWithError("short load");
            return;
        }
    }
    d.close();
    state.SetItemsProcessed(state.iterations() * c.rows);
}

void bindSqlite(sqlite3_stmt* st, const Raw& r) {
    for (size_t k = 0; k < r.paramMap.size(); ++k) {
        const size_t p = size_t(r.paramMap[k]);
        if (r.text[p])
            sqlite3_bind_text(st, int(k) + 1, r.values[p].c_str(), -1, SQLITE_STATIC);
        else
            sqlite3_bind_int(st, int(k) + 1, std::stoi(r.values[p]));
    }
}

qsizetype readRow(sqlite3_stmt* st, int64_t* sum) {
    qsizetype chars = 0;
    vuk::bench::readSqliteRow(st, sqlite3_column_count(st), sum, &chars);
    return chars;
}

void rawSqlite(benchmark::State& state, Bench& b, Case& c) {
    sqlite3_stmt* st = nullptr;
    sqlite3_stmt* name = nullptr;
    if (sqlite3_prepare_v2(b.raw, c.list.sql.c_str(), -1, &st, nullptr) != SQLITE_OK ||
        (c.lookup &&
         sqlite3_prepare_v2(b.raw, c.name.sql.c_str(), -1, &name, nullptr) != SQLITE_OK)) {
        state.SkipWithError(sqlite3_errmsg(b.raw));
        return;
    }
    for (auto _ : state) {
        bindSqlite(st, c.list);
        int n = 0;
        int64_t sum = 0;
        qsizetype chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            chars += readRow(st, &sum);
            if (name) {
                sqlite3_bind_int64(name, 1, sqlite3_column_int64(st, 0));
                if (sqlite3_step(name) == SQLITE_ROW) chars += readRow(name, &sum);
                sqlite3_reset(name);
            }
            ++n;
        }
        sqlite3_reset(st);
        if (n != c.rows) state.SkipWithError("short read");
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_finalize(st);
    if (name) sqlite3_finalize(name);
}

bool preparePg(benchmark::State& state, Bench& b, Raw& r) {
    if (r.prepared) return true;
    const std::string n = std::string("raw_") + r.name;
    PGresult* prep = PQprepare(b.rawPg, n.c_str(), r.sql.c_str(), int(r.paramMap.size()), nullptr);
    r.prepared = PQresultStatus(prep) == PGRES_COMMAND_OK;
    if (!r.prepared) state.SkipWithError(PQresultErrorMessage(prep));
    PQclear(prep);
    return r.prepared;
}

void rawPostgres(benchmark::State& state, Bench& b, Case& c) {
    if (!preparePg(state, b, c.list) || (c.lookup && !preparePg(state, b, c.name))) return;
    std::vector<const char*> ptrs;
    for (int p : c.list.paramMap) ptrs.push_back(c.list.values[size_t(p)].c_str());
    const std::string list = std::string("raw_") + c.list.name;
    // The day's list has no name lookup, and so no statement name either.
    const std::string name = c.lookup ? std::string("raw_") + c.name.name : std::string();
    for (auto _ : state) {
        PGresult* r = PQexecPrepared(b.rawPg, list.c_str(), int(ptrs.size()), ptrs.data(), nullptr,
                                     nullptr, 0);
        const int rows = PQntuples(r), columns = PQnfields(r);
        qsizetype chars = 0;
        for (int i = 0; i < rows; ++i) {
            for (int k = 0; k < columns; ++k)
                chars += QString::fromUtf8(PQgetvalue(r, i, k), PQgetlength(r, i, k)).size();
            if (c.lookup) {
                const char* v[] = {PQgetvalue(r, i, 0)};
                PGresult* n = PQexecPrepared(b.rawPg, name.c_str(), 1, v, nullptr, nullptr, 0);
                if (PQntuples(n) > 0)
                    chars += QString::fromUtf8(PQgetvalue(n, 0, 0), PQgetlength(n, 0, 0)).size();
                PQclear(n);
            }
        }
        PQclear(r);
        if (rows != c.rows) state.SkipWithError("short read");
        benchmark::DoNotOptimize(chars);
    }
}

void rawEngineReads(benchmark::State& state, Case& c) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    learn(b, c);
    if (c.list.sql.empty() || (c.lookup && c.name.sql.empty())) {
        state.SkipWithError("the screen's statements are not prepared");
        return;
    }
    if (b.pg)
        rawPostgres(state, b, c);
    else
        rawSqlite(state, b, c);
    state.SetItemsProcessed(state.iterations() * c.rows);
}

void dayListLoads(benchmark::State& s) {
    screenLoads(s, dayCase());
}
void rawEngineReadsTheDay(benchmark::State& s) {
    rawEngineReads(s, dayCase());
}
void annotationsLoad(benchmark::State& s) {
    screenLoads(s, notesCase());
}
void rawEngineReadsTheAnnotations(benchmark::State& s) {
    rawEngineReads(s, notesCase());
}

}  // namespace

int main(int argc, char** argv) {
    using Fn = void (*)(benchmark::State&);
    // A day's load takes a millisecond or two: a hundred of them a
    // repetition keep a busy machine's pauses from swinging the median.
    struct Side {
        const char* name;
        Fn fn;
        int runs;
    };
    const Side benches[] = {{"dayListLoads", dayListLoads, 100},
                            {"rawEngineReadsTheDay", rawEngineReadsTheDay, 100},
                            {"annotationsLoad", annotationsLoad, 20},
                            {"rawEngineReadsTheAnnotations", rawEngineReadsTheAnnotations, 20}};
    for (const Side& b : benches)
        vuk::bench::ratioBenchmark(b.name, b.runs, b.fn)->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatios(
        argc, argv,
        {{"piece-work day/raw", "dayListLoads", "rawEngineReadsTheDay"},
         {"annotations/raw", "annotationsLoad", "rawEngineReadsTheAnnotations"}});
}
