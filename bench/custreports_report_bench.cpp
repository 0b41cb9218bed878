// The customer comments report (precocli) over 1,000,000 comments of 50,000
// customers, for a month holding 100,000 of them, to an XLSX file as the
// dialog's Archivo issues it; beside the raw engine stepping the same
// statement with the same values and writing the same cells with
// libxlsxwriter (a header per customer, date, user and comment per row, the
// customer's count). Also the report for three days (10,000 rows), whose
// peak resident size must match the month's. SQLite by default; on
// PostgreSQL when VUK_BENCH_PG names a server.
//
// Comment i belongs to customer 1 + i % 50000 and is dated day i % 300 of
// 2026; the month is days 59 to 88 (1 to 30 March), the three days 59 to 61.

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
using vuk::bench::skipped;

// The row counts expected later are computed from these sizes, so the fill and the checks change
// together. The customer cycle and the day cycle share the factor 100, so a customer's 20 comments
// fall on just three different days.
constexpr int kComments = 1'000'000;
constexpr int kCustomers = 50'000;
constexpr int kDays = 300;
// These dates must agree with the day numbers given to commentsOfDays: day 59 is 1 March 2026, as
// January and February take 31 + 28 days. Changing a date alone makes the raw side's row check
// fail.
const char* kFrom = "2026-03-01";
const char* kMonthTo = "2026-03-30";
const char* kDaysTo = "2026-03-03";

// Both ends are included. 1,000,000 over 300 days is 3,333 a day with 100 left over, so days 0 to
// 99 hold 3,334. Days 59 to 88 therefore give 30 * 3,334 = 100,020 rows, and days 59 to 61 give
// 10,002.
int commentsOfDays(int firstDay, int lastDay) {
    int n = 0;
    for (int d = firstDay; d <= lastDay; ++d) n += kComments / kDays + (d < kComments % kDays);
    return n;
}

// This goes into the INSERT between single quotes, so it must hold no single quote itself. The
// fill appends the comment's number, which makes the texts differ.
const std::string kText =
    "El cliente pide que se lo llame antes de las diez para coordinar la entrega semanal en el "
    "deposito nuevo, y que la factura salga a nombre de la sociedad y no del titular, con copia";

struct Bench : vuk::bench::ReportDb {
    Bench() {
        using namespace vuk::bench;
        const std::string customers = std::to_string(kCustomers);
        // The integer divisions and remainders spread the comments: i = 50,059 becomes comment 2
        // of customer 60 on day 259, while i = 59 is that customer's comment 1 on day 59, inside
        // the month.
        fill("custreports",
             {customerRows(kCustomers, {{"ruc_deudor", "''"},
                                        {"dir_deudor", "'CALLE ' || c"},
                                        {"tel_fax_de", "''"},
                                        {"deudmail", "''"},
                                        {"zonacod", "''"},
                                        {"deudsusp", "''"}}),
              Rows("deucom", "i", 0, kComments - 1,
                   {{"nro_deudor", "1 + i % " + customers},
                    {"dcomnro", "1 + i / " + customers},
                    {"dcomfch", daysAfter("2026-01-01", "i % " + std::to_string(kDays))},
                    {"dcomtxt", "'" + kText + " ' || i"},
                    {"usuanom", "'USUARIO'"}})});
    }
};

// Built on first use, so the fill runs once and the benchmarks share the same rows.
Bench& bench() {
    static Bench b;
    return b;
}

// precocli to comentarios.xlsx.
void commentsToXlsx(const char* to) {
    // The dates, 1 and 999999 must stay equal to the values monthRan binds, or the two sides would
    // read different rows. The name given here, with its extension, is the file the benchmarks
    // wait for.
    call("precocli", {Value(isoDay(kFrom)), Value(isoDay(to)), 1, 999999,
                      Value(Text(40, QStringLiteral("comentarios"))),
                      Value(Text(3, QStringLiteral("XLS"))), "FIL"});
}

void reportToXlsx(benchmark::State& state) {
    const bool month = state.range(0) == 1;
    // The counter is the computed number of rows, not one read back from the file, and it is set
    // only when fileRuns reports success.
    if (vuk::bench::fileRuns(state, bench(), "comentarios.xlsx",
                             [month] { commentsToXlsx(month ? kMonthTo : kDaysTo); }))
        state.counters["rows"] = month ? commentsOfDays(59, 88) : commentsOfDays(59, 61);
}

// The month to XLSX, as the ratio's side of the system.
void monthToXlsx(benchmark::State& state) {
    if (vuk::bench::fileWrites(state, bench(), "comentarios.xlsx",
                               [] { commentsToXlsx(kMonthTo); }))
        state.SetItemsProcessed(state.iterations() * commentsOfDays(59, 88));
}

// Static, so the statement learned on one call is still known when the library enters the
// benchmark again. The values stand in the order of the statement's parameters.
vuk::bench::Ran& monthRan() {
    static vuk::bench::Ran r{
        "precocli.rows",
        {Bound::text(kFrom), Bound::text(kMonthTo), Bound::integer(1), Bound::integer(999999)}};
    return r;
}

// The raw side's workbook: the same cells the report writes, a customer's
// header, a row's date, user and comment, and the customer's count.
class RawSheet {
  public:
    explicit RawSheet(const std::string& path) {
        lxw_workbook_options o{};
        // In this mode libxlsxwriter keeps only the current row in memory and writes out the
        // earlier ones, so rows must be written from top to bottom. Cells within the current row
        // may come in any order.
        o.constant_memory = LXW_TRUE;
        book_ = workbook_new_opt(path.c_str(), &o);
        sheet_ = workbook_add_worksheet(book_, "Comentarios");
        date_ = workbook_add_format(book_);
        format_set_num_format(date_, "dd/mm/yyyy");
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        for (int c = 0; c < 3; ++c)
            worksheet_write_string(sheet_, row_, lxw_col_t(c), kHead[c], bold_);
        ++row_;
    }
    // Rows must arrive grouped by customer, since a change of code is what ends a group; a
    // customer that came back later would get a second header and count. Customer 60 has seven
    // comments in the month and so takes nine sheet rows: header, seven comments, count.
    void comment(int64_t customer, const char* name, int y, int m, int d, const char* user,
                 const char* text) {
        if (customer != current_) {
            footer();
            current_ = customer;
            const std::string h = "Cliente: " + std::to_string(customer) + " " + name;
            worksheet_write_string(sheet_, row_++, 0, h.c_str(), bold_);
        }
        // Excel stores a date as a serial number; without the date format the cell would show that
        // number.
        lxw_datetime dt{y, m, d, 0, 0, 0};
        worksheet_write_datetime(sheet_, row_, 0, &dt, date_);
        worksheet_write_string(sheet_, row_, 1, user, nullptr);
        worksheet_write_string(sheet_, row_, 2, text, nullptr);
        ++row_;
        ++count_;
    }
    // Must be called once, after the last comment. No further customer arrives to end the last
    // group, so its count is written here, and workbook_close then writes the file and frees the
    // workbook.
    bool close() {
        footer();
        return workbook_close(book_) == LXW_NO_ERROR;
    }

  private:
    void footer() {
        // No customer has been seen yet, so there is no group to end. An empty result thus leaves
        // only the headings.
        if (current_ < 0) return;
        const std::string f = "Comentarios del Cliente " + std::to_string(current_);
        worksheet_write_string(sheet_, row_, 2, f.c_str(), bold_);
        // The row moves on only with this second write, so that text and count share a row.
        worksheet_write_number(sheet_, row_++, 0, double(count_), bold_);
        count_ = 0;
    }
    static constexpr const char* kHead[3] = {"Fecha", "Usuario", "Comentario"};
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* bold_ = nullptr;
    // The next free row. The month needs 1 heading, 100,020 comments and two rows for each of its
    // 15,000 customers, 130,021 in all, well under the 1,048,576 a sheet can hold.
    lxw_row_t row_ = 0;
    // -1 stands for no customer yet, so real codes must not be negative.
    int64_t current_ = -1;
    int count_ = 0;
};

// "2026-03-01" as three numbers.
void ymd(const char* s, int* y, int* m, int* d) {
    *y = std::atoi(s);
    *m = std::atoi(s + 5);
    *d = std::atoi(s + 8);
}

void rawEngineToXlsx(benchmark::State& state) {
    Bench& b = bench();
    if (skipped(state, b)) return;
    vuk::bench::Ran& r = monthRan();
    // The statement's text comes from the report itself, so the report is run once, outside the
    // timing, if nothing has been learned yet.
    if (!r.known()) commentsToXlsx(kMonthTo);
    if (!r.learn(*b.db)) {
        state.SkipWithError("the report's statement is not prepared");
        return;
    }
    const std::string path = b.file("raw.xlsx").toStdString();
    const int rows = commentsOfDays(59, 88);
    std::string error;
    sqlite3_stmt* st = nullptr;
    // Prepared before the loop, so the timing covers running and reading but not planning here. On
    // PostgreSQL st stays null, which sqlite3_finalize accepts.
    if (!b.pg && sqlite3_prepare_v2(b.raw, r.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(b.raw));
        return;
    }
    if (b.pg && !vuk::bench::preparePg(b.rawPg, r, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // Creating and closing the workbook are both inside the timed loop, because the report's
        // side also produces a whole file.
        RawSheet sheet(path);
        int n = 0, y = 0, m = 0, d = 0;
        if (b.pg) {
            const std::vector<const char*> ptrs = vuk::bench::pgValues(r);
            PGresult* res = PQexecPrepared(b.rawPg, r.pgName().c_str(), int(ptrs.size()),
                                           ptrs.data(), nullptr, nullptr, 0);
            // A failed execution gives no rows here, and the count check after the loop then
            // reports it. Columns are customer, name, date, user and text, in that order.
            for (int i = 0; PQresultStatus(res) == PGRES_TUPLES_OK && i < PQntuples(res); ++i) {
                ymd(PQgetvalue(res, i, 2), &y, &m, &d);
                sheet.comment(std::atoll(PQgetvalue(res, i, 0)), PQgetvalue(res, i, 1), y, m, d,
                              PQgetvalue(res, i, 3), PQgetvalue(res, i, 4));
                ++n;
            }
            PQclear(res);
        } else {
            vuk::bench::bindSqlite(st, r);
            // The text pointers last only until the next step, so the row is written to the sheet
            // before stepping on.
            while (sqlite3_step(st) == SQLITE_ROW) {
                ymd(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), &y, &m, &d);
                sheet.comment(sqlite3_column_int64(st, 0),
                              reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), y, m, d,
                              reinterpret_cast<const char*>(sqlite3_column_text(st, 3)),
                              reinterpret_cast<const char*>(sqlite3_column_text(st, 4)));
                ++n;
            }
            sqlite3_reset(st);
        }
        // close comes first in the condition, so the workbook is finished and freed even when the
        // row count is wrong.
        if (!sheet.close() || n != rows) {
            std::fprintf(stderr, "rows %d of %d %s\n", n, rows, error.c_str());
            state.SkipWithError("short read or no file");
            sqlite3_finalize(st);
            return;
        }
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * rows);
}

}  // namespace

int main(int argc, char** argv) {
    // Argument 0 is the three days and 1 the month. The small run comes first, as a process's peak
    // memory does not fall by itself, and one iteration is enough for a size.
    benchmark::RegisterBenchmark("commentsToXlsx", reportToXlsx)
        ->ArgName("month")
        ->Arg(0)
        ->Arg(1)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    vuk::bench::ratioBenchmark("monthToXlsx", 0, monthToXlsx)->Unit(benchmark::kMillisecond);
    vuk::bench::ratioBenchmark("rawEngineMonthToXlsx", 0, rawEngineToXlsx)
        ->Unit(benchmark::kMillisecond);
    // The two names must match the registered ones exactly, since the ratio is found through them.
    return vuk::bench::runWithRatio(argc, argv, "comments of a month to XLSX/raw", "monthToXlsx",
                                    "rawEngineMonthToXlsx");
}
