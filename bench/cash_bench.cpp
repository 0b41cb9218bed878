// The cash entries over 300,000 headers and 1,000,000 lines: the list
// loading its entries from today minus 3 days, and the two-column daily
// cash sheet of one day, each beside the raw engine running the same
// statement with the same values and reading every column of every row.
// The sheet is measured twice: laid out in its pages, and its statement
// alone read through the data layer, which tells the reading from the
// report's layout.
// SQLite by default; on PostgreSQL when VUK_BENCH_PG names a server, e.g.
// postgresql://postgres@/postgres?host=SOCKET_DIR
//
// 300 entries a day over 1,000 days, nine in ten of the cash journal, each
// with three lines and every third with a fourth, by ten cashiers at four
// branches.

#include <benchmark/benchmark.h>

#include <QDate>
#include <cstdio>
#include <string>

#include "bench/program_db.h"
#include "bench/ratio.h"
#include "framework/core/registry.h"
#include "framework/output/report.h"

namespace {

using namespace vuk;
using namespace vuk::data;

constexpr int kEntries = 300'000;
constexpr int kPerDay = 300;
constexpr int kDays = kEntries / kPerDay;
const QDate kToday(2026, 12, 27);  // the scripted services' today

// Entry n (from 0): its day back from today, journal, branch, cashier and
// lines; the same in the SQLite fill and the PostgreSQL one.
int daysBack(int n) {
    return n / kPerDay;
}
int journalOf(int n) {
    return n % 10 == 0 ? 3 : 2;
}
int linesOf(int n) {
    return n % 3 == 0 ? 4 : 3;
}
const char* const kAccounts[] = {"1111.01", "4111.00", "1111.02", "5111.00"};

// How many rows each side reads: the list's entries of the last four days,
// the sheet's lines of today.
int listed() {
    int n = 0;
    for (int e = 0; e < 4 * kPerDay; ++e) n += journalOf(e) == 2;
    return n;
}
int sheetLines() {
    int n = 0;
    for (int e = 0; e < kPerDay; ++e)
        if (journalOf(e) == 2) n += linesOf(e);
    return n;
}

struct Bench : vuk::bench::ProgramDb {
    Bench() {
        if (!open("cash")) return;
        addAccounts();
        if (pg)
            fillPg();
        else
            fillSqlite();
        start();
    }

    // The four accounts the lines post to, each under a group of its own.
    void addAccounts() {
        struct Account {
            int group;
            const char* name;
            int currency;
            const char* account;
        };
        auto& group = db->prepare(
            QStringLiteral("bench_rubros"),
            QStringLiteral(
                "INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Cod_moneda) VALUES (?, ?, ?)"));
        auto& account =
            db->prepare(QStringLiteral("bench_imputa"),
                        QStringLiteral("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, ?)"));
        for (const Account& a : {Account{110101001, "CAJA MONEDA NACIONAL", 1, "1111.01"},
                                 Account{110101002, "CAJA DOLARES", 2, "1111.02"},
                                 Account{410101001, "VENTAS", 1, "4111.00"},
                                 Account{510101001, "GASTOS GENERALES", 1, "5111.00"}}) {
            group.bindAll(
                {Value(a.group), Value(Text(30, QString::fromLatin1(a.name))), Value(a.currency)});
            account.bindAll(
                {Value(*Num::parse(QString::fromLatin1(a.account), 2)), Value(a.group)});
            if ((group.execute() != 0 || account.execute() != 0) && error.isEmpty())
                error = db->lastError();
        }
    }

    void fillSqlite() {
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* user = nullptr;
        sqlite3_prepare_v2(raw, "INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?1, ?2)", -1, &user,
                           nullptr);
        for (int u = 10; u < 20; ++u) {
            const std::string name = "CAJERO" + std::to_string(u);
            sqlite3_bind_int(user, 1, u);
            sqlite3_bind_text(user, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(user);
            sqlite3_reset(user);
        }
        sqlite3_finalize(user);
        sqlite3_stmt* head = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO CABAST (Nro_asient, Tipo_diari, Fecha_asie, CSucuCod, "
                           "Tmn_debe, Tmn_haber, UsuaCod, AsieConcep) VALUES (?1, ?2, ?3, ?4, "
                           "?5, ?5, ?6, '')",
                           -1, &head, nullptr);
        sqlite3_stmt* line = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO LINAST (Nro_asient, LAsiLin, Cod_imputa, LAsiDebe, "
                           "LAsiHaber, LAsiConcep, CarpTipo, CarpNro) VALUES (?1, ?2, ?3, ?4, "
                           "?5, '', '', 0)",
                           -1, &line, nullptr);
        for (int n = 0; n < kEntries; ++n) {
            const std::string day =
                kToday.addDays(-daysBack(n)).toString(Qt::ISODate).toStdString();
            sqlite3_bind_int(head, 1, n + 1);
            sqlite3_bind_int(head, 2, journalOf(n));
            sqlite3_bind_text(head, 3, day.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(head, 4, 1 + n % 4);
            sqlite3_bind_text(head, 5, "100.00", -1, SQLITE_STATIC);
            sqlite3_bind_int(head, 6, 10 + n % 10);
            sqlite3_step(head);
            sqlite3_reset(head);
            for (int l = 1; l <= linesOf(n); ++l) {
                sqlite3_bind_int(line, 1, n + 1);
                sqlite3_bind_int(line, 2, l);
                sqlite3_bind_text(line, 3, kAccounts[l - 1], -1, SQLITE_STATIC);
                sqlite3_bind_text(line, 4, l % 2 ? "25.00" : "0.00", -1, SQLITE_STATIC);
                sqlite3_bind_text(line, 5, l % 2 ? "0.00" : "25.00", -1, SQLITE_STATIC);
                sqlite3_step(line);
                sqlite3_reset(line);
            }
        }
        sqlite3_finalize(head);
        sqlite3_finalize(line);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "ANALYZE", nullptr, nullptr, nullptr);
    }

    void fillPg() {
        const std::string today = kToday.toString(Qt::ISODate).toStdString();
        const std::string sqls[] = {
            "INSERT INTO usuari (usuacod, usuanom) SELECT u, 'CAJERO' || u FROM "
            "generate_series(10, 19) u",
            "INSERT INTO cabast (nro_asient, tipo_diari, fecha_asie, csucucod, tmn_debe, "
            "tmn_haber, usuacod, asieconcep) SELECT n + 1, CASE WHEN n % 10 = 0 THEN 3 ELSE 2 END, "
            "DATE '" +
                today + "' - (n / " + std::to_string(kPerDay) +
                "), 1 + n % 4, 100, 100, 10 + n % 10, '' FROM generate_series(0, " +
                std::to_string(kEntries - 1) + ") n",
            "INSERT INTO linast (nro_asient, lasilin, cod_imputa, lasidebe, lasihaber, "
            "lasiconcep, carptipo, carpnro) SELECT n + 1, l, (ARRAY[1111.01, 4111.00, 1111.02, "
            "5111.00])[l], CASE WHEN l % 2 = 1 THEN 25 ELSE 0 END, CASE WHEN l % 2 = 1 THEN 0 ELSE "
            "25 END, '', '', 0 FROM generate_series(0, " +
                std::to_string(kEntries - 1) +
                ") n, generate_series(1, 4) l WHERE l <= CASE WHEN n % 3 = 0 THEN 4 ELSE 3 END",
            "ANALYZE",
        };
        for (const std::string& sql : sqls) {
            PGresult* r = PQexec(rawPg, sql.c_str());
            if (PQresultStatus(r) != PGRES_COMMAND_OK && error.isEmpty())
                error = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
        }
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// A statement the screens prepared, run by the raw engine with text values,
// every column of every row read; the rows it gave.
int rawRows(Bench& b, const QString& name, const std::vector<std::string>& values,
            benchmark::State& state) {
    Statement* prepared = b.db->find(name);
    if (!prepared) {
        state.SkipWithError("the statement is not prepared yet");
        return 0;
    }
    const std::string sql = prepared->rewritten().sql.toStdString();
    const std::vector<int>& map = prepared->rewritten().paramMap;
    int rows = 0;
    if (b.pg) {
        std::vector<const char*> ptrs;
        for (int p : map) ptrs.push_back(values[size_t(p)].c_str());
        PGresult* r = PQexecParams(b.rawPg, sql.c_str(), int(ptrs.size()), nullptr, ptrs.data(),
                                   nullptr, nullptr, 0);
        rows = PQntuples(r);
        const int columns = PQnfields(r);
        qsizetype chars = 0;
        for (int i = 0; i < rows; ++i)
            for (int c = 0; c < columns; ++c)
                chars += QString::fromUtf8(PQgetvalue(r, i, c), PQgetlength(r, i, c)).size();
        PQclear(r);
        benchmark::DoNotOptimize(chars);
        return rows;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(b.raw, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(b.raw));
        return 0;
    }
    for (size_t k = 0; k < map.size(); ++k)
        sqlite3_bind_text(st, int(k) + 1, values[size_t(map[k])].c_str(), -1, SQLITE_STATIC);
    const int columns = sqlite3_column_count(st);
    qsizetype chars = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            chars += QString::fromUtf8(p, sqlite3_column_bytes(st, c)).size();
        }
        ++rows;
    }
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(chars);
    return rows;
}

std::string iso(const QDate& d) {
    return d.toString(Qt::ISODate).toStdString();
}

// F5 on the open list: its entries from today minus 3 days.
void listLoadsTheEntries(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    ui::Driver d = ui::Driver::launch("wjtrabas");
    for (auto _ : state) {
        d.key(ui::Key::F5);
        if (d.rows() != listed()) {
            std::fprintf(stderr, "rows %d of %d\n", d.rows(), listed());
            state.SkipWithError("short load");
            return;
        }
    }
    d.close();
    state.SetItemsProcessed(state.iterations() * listed());
}

// The system's runs that prepare the statements the raw side reads, for a
// raw repetition that happens to run first.
void loadTheListOnce() {
    ui::Driver d = ui::Driver::launch("wjtrabas");
    d.key(ui::Key::F5);
    d.close();
}
void sheetOnce() {
    setPreviewHook([](Preview& p) { p.report().pageTexts(60); });
    const Value day{Date(kToday)};
    call("riplacaj", {day, day, 1, 999, 1, 99, 1, 999, "S", "SCR"});
    setPreviewHook({});
}

void rawEngineReadsTheList(benchmark::State& state) {
    Bench& b = bench();
    if (b.error.isEmpty() && !b.db->find("wjtrabas")) loadTheListOnce();
    for (auto _ : state)
        if (rawRows(b, "wjtrabas", {iso(kToday.addDays(-3))}, state) != listed())
            state.SkipWithError("short read");
    state.SetItemsProcessed(state.iterations() * listed());
}

// riplacaj for today on the screen: the preview's pages laid out.
void sheetOfOneDay(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    int pages = 0;
    setPreviewHook([&](Preview& p) { pages = int(p.report().pageTexts(60).size()); });
    const Value day{Date(kToday)};
    for (auto _ : state) {
        pages = 0;
        call("riplacaj", {day, day, 1, 999, 1, 99, 1, 999, "S", "SCR"});
        if (pages == 0) state.SkipWithError("no sheet");
    }
    setPreviewHook({});
    state.SetItemsProcessed(state.iterations() * sheetLines());
}

void rawEngineReadsTheSheet(benchmark::State& state) {
    Bench& b = bench();
    if (b.error.isEmpty() && !b.db->find("riplacaj.S")) sheetOnce();
    const std::string day = iso(kToday);
    for (auto _ : state)
        if (rawRows(b, "riplacaj.S", {day, day, "1", "999", "1", "999", "1", "99"}, state) !=
            sheetLines())
            state.SkipWithError("short read");
    state.SetItemsProcessed(state.iterations() * sheetLines());
}

// The sheet's statement as the report reads it, every value of every row,
// with no layout.
void sheetStatementThroughTheDataLayer(benchmark::State& state) {
    Bench& b = bench();
    if (b.error.isEmpty() && !b.db->find("riplacaj.S")) sheetOnce();
    Statement* st = b.db ? b.db->find("riplacaj.S") : nullptr;
    if (!st) {
        state.SkipWithError("the statement is not prepared yet");
        return;
    }
    const Value day{Date(kToday)};
    for (auto _ : state) {
        st->bindAll({day, day, Value(Num(1)), Value(Num(999)), Value(Num(1)), Value(Num(999)),
                     Value(Num(1)), Value(Num(99))})
            .setFetchSize(500);
        int rows = 0;
        for (int r = st->fetchFirst(); r == kRow; r = st->fetchNext(), ++rows)
            for (int c = 0; c < st->columnCount(); ++c) benchmark::DoNotOptimize(st->value(c));
        st->close();
        if (rows != sheetLines()) state.SkipWithError("short read");
    }
    state.SetItemsProcessed(state.iterations() * sheetLines());
}

}  // namespace

// A fixed count a repetition, so the repetitions of each pair interleave.
int main(int argc, char** argv) {
    using vuk::bench::ratioBenchmark;
    ratioBenchmark("listLoadsTheEntries", 100, listLoadsTheEntries)->Unit(benchmark::kMillisecond);
    ratioBenchmark("rawEngineReadsTheList", 100, rawEngineReadsTheList)
        ->Unit(benchmark::kMillisecond);
    ratioBenchmark("sheetOfOneDay", 50, sheetOfOneDay)->Unit(benchmark::kMillisecond);
    ratioBenchmark("rawEngineReadsTheSheet", 50, rawEngineReadsTheSheet)
        ->Unit(benchmark::kMillisecond);
    ratioBenchmark("sheetStatementThroughTheDataLayer", 50, sheetStatementThroughTheDataLayer)
        ->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatios(
        argc, argv,
        {{"cash list/raw", "listLoadsTheEntries", "rawEngineReadsTheList"},
         {"daily cash sheet/raw", "sheetOfOneDay", "rawEngineReadsTheSheet"},
         {"daily cash sheet's statement/raw", "sheetStatementThroughTheDataLayer",
          "rawEngineReadsTheSheet"}});
}
