// The sales journal and the VAT reports over 1,000,000 documents with
// 3,000,000 lines, on SQLite by default and on PostgreSQL when VUK_BENCH_PG
// names a server, e.g. postgresql://postgres@/postgres?host=SOCKETDIR
//
//   - pdiavecl, the journal of a customer range with detail, to XLSX over
//     three days (about 100,000 lines), beside the raw engine stepping the
//     same statement and writing the same cells with libxlsxwriter; and its
//     memory over the three days against ten days (about 330,000 lines;
//     January, about 1,000,000, with VUK_BENCH_FULL set): the peak resident
//     size a run adds (rss_growth_MB) must stay flat;
//   - rresume3, the VAT summary by branch, January (about 1,000,000 lines)
//     to CSV, beside the raw engine stepping the same statement;
//   - peai0201, the sales lines extraction, to XLSX over the same two
//     periods: its memory flat the same way.
//
// Document i is issued on day i / 11112 from 2026-01-01 (90 days) to
// customer 1 + i % 1000 at branch 1 + i % 3, a credit note every tenth, an
// invoice otherwise; each has three lines of products 1 to 500.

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
using vuk::bench::Ran;
using vuk::bench::skipped;

constexpr int kPerDay = 11112;
constexpr int kLinesPerDocument = 3;
const char* kFrom = "2026-01-01";
const char* kMonthTo = "2026-01-31";
const char* kDaysTo = "2026-01-03";
const char* kTenDaysTo = "2026-01-10";

// The larger period of a memory run: ten days (about 330,000 lines), January
// (about 1,000,000) when VUK_BENCH_FULL is set; a run of January to XLSX
// takes half a minute, past what CI gives a benchmark.
const char* largerTo() {
    return vuk::bench::largerTo(kTenDaysTo, kMonthTo);
}

int linesTo(const char* to) {
    const int days = vuk::bench::daysIn(kFrom, to);
    return days * kPerDay * kLinesPerDocument;
}

// The type of document `i`.
std::string type(const std::string& i) {
    return "CASE WHEN (" + i + ") % 10 = 0 THEN 'NCRE' ELSE 'FCRE' END";
}

struct Bench : vuk::bench::ReportDb {
    Bench() {
        using namespace vuk::bench;
        fill("salesreports",
             {customerRows(1000), productRows(500),
              documentRows(999999, type("i"), daysAfter("2026-01-01", "i / 11112"), "1 + i % 1000",
                           {{"documoneda", "1"},
                            {"docutotal", "366"},
                            {"docupend", "0"},
                            {"docustatus", "0"},
                            {"docudto1", "0"},
                            {"docudto2", "0"},
                            {"docucoment", "''"},
                            {"carptipo", "''"},
                            {"sucucod", "1 + i % 3"},
                            {"docuneto", "300"}}),
              lineRows(2999999, kLinesPerDocument, type("j / 3"),
                       {{"cod_prod", "1 + j % 500"},
                        {"docucantid", "2"},
                        {"precio", "50"},
                        {"por_iva", "22"},
                        {"docuboniLi", "0"},
                        {"docuorden", "0"},
                        {"docunetli", "100"}})});
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// A memory run of `program` at the period given by the argument (0: three
// days, 1: the larger period).
template <class Program>
void memoryRuns(benchmark::State& state, const char* file, Program program) {
    const char* to = state.range(0) ? largerTo() : kDaysTo;
    if (vuk::bench::fileRuns(state, bench(), file, [&] { program(to); }))
        state.counters["lines"] = linesTo(to);
}

// ---------------------------------------------------------------- pdiavecl

// The journal with detail, every branch, pesos, customers 1 to 999999, to
// diario.xlsx.
void journal(const char* to) {
    call("pdiavecl",
         {Value(isoDay(kFrom)), Value(isoDay(to)), 0, 999, 1, Value(Text(1, QStringLiteral("S"))),
          1, 999999, Value(Text(40, QStringLiteral("diario"))),
          Value(Text(3, QStringLiteral("XLS"))), Value(Text(3, QStringLiteral("FIL")))});
}

// journal.111: from, to, first and last branch, currency, first and last
// customer.
Ran& journalRan() {
    static Ran r{"journal.111",
                 {Bound::text(kFrom), Bound::text(kDaysTo), Bound::integer(0), Bound::integer(999),
                  Bound::integer(1), Bound::integer(1), Bound::integer(999999)}};
    return r;
}

void journalToXlsx(benchmark::State& state) {
    memoryRuns(state, "diario.xlsx", journal);
}

// The ratio's side: the three days.
void journalOfDaysToXlsx(benchmark::State& state) {
    if (vuk::bench::fileWrites(state, bench(), "diario.xlsx", [] { journal(kDaysTo); }))
        state.counters["lines"] = linesTo(kDaysTo);
}

// The raw side of the journal: the statement's rows as the journal's cells,
// a document's row and then each of its lines' rows, written through
// libxlsxwriter in constant memory with the same number formats.
class RawJournal {
  public:
    explicit RawJournal(const char* path) {
        lxw_workbook_options opt{};
        opt.constant_memory = LXW_TRUE;
        wb_ = workbook_new_opt(path, &opt);
        ws_ = workbook_add_worksheet(wb_, "Diario de Ventas");
        date_ = workbook_add_format(wb_);
        format_set_num_format(date_, "dd/mm/yyyy");
        amount_ = workbook_add_format(wb_);
        format_set_num_format(amount_, "#,##0.00");
        whole_ = workbook_add_format(wb_);
        format_set_num_format(whole_, "0");
    }
    ~RawJournal() {
        if (wb_) workbook_close(wb_);
    }

    // A row of the statement: date, type, number, customer, name, net,
    // total, sign, and the line's number, product, description, quantity,
    // price and net.
    void row(const char* iso, const char* tip, long long nro, long long cli, const char* name,
             double net, double total, int sign, bool line, const char* prod, const char* des,
             double qty, double price, double lineNet) {
        if (tip_ != tip || nro_ != nro) {
            tip_ = tip;
            nro_ = nro;
            lxw_datetime dt{std::atoi(iso), std::atoi(iso + 5), std::atoi(iso + 8), 0, 0, 0};
            worksheet_write_datetime(ws_, r_, 0, &dt, date_);
            worksheet_write_string(ws_, r_, 1, tip, nullptr);
            worksheet_write_number(ws_, r_, 2, double(nro), whole_);
            worksheet_write_number(ws_, r_, 3, double(cli), whole_);
            worksheet_write_string(ws_, r_, 4, name, nullptr);
            worksheet_write_number(ws_, r_, 8, net * sign, amount_);
            worksheet_write_number(ws_, r_, 9, (total - net) * sign, amount_);
            worksheet_write_number(ws_, r_, 10, total * sign, amount_);
            ++r_;
        }
        if (!line) return;
        worksheet_write_string(ws_, r_, 3, prod, nullptr);
        worksheet_write_string(ws_, r_, 4, (std::string("  ") + des).c_str(), nullptr);
        worksheet_write_number(ws_, r_, 5, qty * sign, amount_);
        worksheet_write_number(ws_, r_, 6, price, amount_);
        worksheet_write_number(ws_, r_, 7, lineNet * sign, amount_);
        ++r_;
    }

  private:
    lxw_workbook* wb_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    lxw_format *date_ = nullptr, *amount_ = nullptr, *whole_ = nullptr;
    lxw_row_t r_ = 0;
    std::string tip_;
    long long nro_ = -1;
};

// The statement's columns: 0 currency, 1 date, 2 type, 3 number, 4 customer,
// 5 name, 6 net, 7 total, 8 sign, 9 line, 10 product, 11 description,
// 12 quantity, 13 price, 14 line net.
int rawJournalSqlite(Bench& b, const char* path, std::string* error) {
    Ran& r = journalRan();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(b.raw, r.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        *error = sqlite3_errmsg(b.raw);
        return -1;
    }
    vuk::bench::bindSqlite(st, r);
    RawJournal x(path);
    int n = 0;
    const auto text = [&](int c) {
        return reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    };
    while (sqlite3_step(st) == SQLITE_ROW) {
        x.row(text(1), text(2), sqlite3_column_int64(st, 3), sqlite3_column_int64(st, 4), text(5),
              sqlite3_column_double(st, 6), sqlite3_column_double(st, 7), sqlite3_column_int(st, 8),
              sqlite3_column_type(st, 9) != SQLITE_NULL, text(10), text(11),
              sqlite3_column_double(st, 12), sqlite3_column_double(st, 13),
              sqlite3_column_double(st, 14));
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

int rawJournalPg(Bench& b, const char* path, std::string* error) {
    Ran& r = journalRan();
    if (!vuk::bench::preparePg(b.rawPg, r, error)) return -1;
    const std::vector<const char*> ptrs = vuk::bench::pgValues(r);
    PGresult* res = PQexecPrepared(b.rawPg, r.pgName().c_str(), int(ptrs.size()), ptrs.data(),
                                   nullptr, nullptr, 0);
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        *error = PQresultErrorMessage(res);
        PQclear(res);
        return -1;
    }
    RawJournal x(path);
    const int rows = PQntuples(res);
    const auto num = [&](int i, int c) { return std::strtod(PQgetvalue(res, i, c), nullptr); };
    for (int i = 0; i < rows; ++i)
        x.row(PQgetvalue(res, i, 1), PQgetvalue(res, i, 2), std::atoll(PQgetvalue(res, i, 3)),
              std::atoll(PQgetvalue(res, i, 4)), PQgetvalue(res, i, 5), num(i, 6), num(i, 7),
              std::atoi(PQgetvalue(res, i, 8)), !PQgetisnull(res, i, 9), PQgetvalue(res, i, 10),
              PQgetvalue(res, i, 11), num(i, 12), num(i, 13), num(i, 14));
    PQclear(res);
    return rows;
}

void rawEngineWritesTheJournal(benchmark::State& state) {
    Bench& b = bench();
    if (skipped(state, b)) return;
    if (!journalRan().learn(*b.db)) {
        journal(kDaysTo);
        if (!journalRan().learn(*b.db)) {
            state.SkipWithError("the journal's statement is not prepared");
            return;
        }
    }
    const QByteArray path = QFile::encodeName(b.file("crudo.xlsx"));
    std::string error;
    for (auto _ : state) {
        const int n = b.pg ? rawJournalPg(b, path.constData(), &error)
                           : rawJournalSqlite(b, path.constData(), &error);
        if (n != linesTo(kDaysTo)) {
            std::fprintf(stderr, "rows %d %s\n", n, error.c_str());
            state.SkipWithError("short read");
            return;
        }
    }
    state.counters["file_MB"] = QFile(b.file("crudo.xlsx")).size() / 1048576.0;
}

// ---------------------------------------------------------------- rresume3

void summary() {
    // The export file dialog answers the file's name.
    Registry::instance().intercept(QStringLiteral("wexpxls"), [](Args& a) {
        if (!a.empty()) a[0] = Value(Text(40, QStringLiteral("resumen")));
    });
    call("rresume3", {Value(isoDay(kFrom)), Value(isoDay(kMonthTo)), 0, 999,
                      Value(Text(3, QStringLiteral("CSV")))});
}

// rresume3.T: from, to, first and last branch.
Ran& summaryRan() {
    static Ran r{
        "rresume3.T",
        {Bound::text(kFrom), Bound::text(kMonthTo), Bound::integer(0), Bound::integer(999)}};
    return r;
}

void summaryToCsv(benchmark::State& state) {
    if (vuk::bench::fileWrites(state, bench(), "resumen.csv", summary))
        state.counters["lines"] = linesTo(kMonthTo);
}

void rawEngineReadsTheSummary(benchmark::State& state) {
    Bench& b = bench();
    if (b.error.isEmpty() && !summaryRan().known()) summary();
    vuk::bench::rawReads(state, b, summaryRan(), linesTo(kMonthTo));
}

// ---------------------------------------------------------------- peai0201

void extraction(const char* to) {
    call("peai0201",
         {Value(isoDay(kFrom)), Value(isoDay(to)), Value(Text(40, QStringLiteral("ventas"))),
          Value(Text(3, QStringLiteral("XLS"))), Value(Text(3, QStringLiteral("FIL")))});
}

void extractionToXlsx(benchmark::State& state) {
    memoryRuns(state, "ventas.xlsx", extraction);
}

using Fn = void (*)(benchmark::State&);
using Named = std::pair<const char*, Fn>;

}  // namespace

int main(int argc, char** argv) {
    for (auto [name, fn] :
         {Named{"journalToXlsx", journalToXlsx}, Named{"extractionToXlsx", extractionToXlsx}})
        benchmark::RegisterBenchmark(name, fn)
            ->ArgName("month")
            ->Arg(0)
            ->Arg(1)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (auto [name, fn] : {Named{"journalOfDaysToXlsx", journalOfDaysToXlsx},
                            Named{"rawEngineWritesTheJournal", rawEngineWritesTheJournal},
                            Named{"summaryToCsv", summaryToCsv},
                            Named{"rawEngineReadsTheSummary", rawEngineReadsTheSummary}})
        benchmark::RegisterBenchmark(name, fn)->Iterations(1)->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatios(
        argc, argv,
        {{"sales journal with detail to XLSX/raw", "journalOfDaysToXlsx",
          "rawEngineWritesTheJournal"},
         {"VAT summary to CSV/raw", "summaryToCsv", "rawEngineReadsTheSummary"}});
}
