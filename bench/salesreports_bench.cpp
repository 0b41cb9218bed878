// The sales reports over n document lines (three a document): the sales
// journal with detail of one day (1,000 documents, 3,000 lines) to XLSX
// and to PDF, and of the whole table to XLSX and to PDF (100,000 lines
// within their bounds of time, the memory a run takes flat); the VAT
// summary by branch of the day to CSV against the engine's GROUP BY; the
// sales by customer and product of the day and the sales lines extraction
// of the whole table to XLSX.
//
// Document i is issued on day i / 1000 from 2026-01-01 to customer
// 1 + i % 1000 at branch 1 + i % 3, a credit note every tenth, an invoice
// otherwise; its lines are of products 1 to 500.

#include <QFile>

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

const std::string kType = "CASE WHEN i % 10 = 0 THEN 'NCRE' ELSE 'FCRE' END";

Fill sales(long n) {
    Fill f;
    f.add(customers(1000, "CLIENTE ", {{"cod_dep", "1 + c % 19"}}));
    f.add(rows("produc", "p", 1, 500,
               {{"cod_prod", "p"},
                {"des_prod", "'PRODUCTO ' || p"},
                {"cod_famili", "1 + p % 20"},
                {"sfamcod", "1 + p % 5"}}));
    f.add(rows("docume", "i", 0, n / 3 - 1,
               {{"docutip", kType},
                {"docunro", "i"},
                {"docufchemi", daysAfter("2026-01-01", "i / 1000")},
                {"nro_deudor", "1 + i % 1000"},
                {"documoneda", "1"},
                {"docutotal", "366"},
                {"docupend", "0"},
                {"docustatus", "0"},
                {"docudto1", "0"},
                {"docudto2", "0"},
                {"docucoment", "''"},
                {"carptipo", "''"},
                {"sucucod", "1 + i % 3"},
                {"docuneto", "300"}}));
    f.add(rows("doculi", "j", 0, n / 3 * 3 - 1,
               {{"docutip", "CASE WHEN j / 3 % 10 = 0 THEN 'NCRE' ELSE 'FCRE' END"},
                {"docunro", "j / 3"},
                {"docunrolin", "1 + j % 3"},
                {"cod_prod", "1 + j % 500"},
                {"docucantid", "2"},
                {"precio", "50"},
                {"por_iva", "CASE WHEN j % 3 = 2 THEN 10 ELSE 22 END"},
                {"docuboniLi", "0"},
                {"docuorden", "0"},
                {"docunetli", "100"}}));
    return f;
}

// The journal with detail, every branch, pesos, every customer, to
// "diario" in the format.
int journal(const char* to, const char* format, const char* file) {
    return writes(QString::fromLatin1(file), [&] {
        call("pdiavecl",
             {Value(Date(QDate(2026, 1, 1))), Value(Date(QDate::fromString(to, Qt::ISODate))), 0,
              999, 1, Value(Text(1, QStringLiteral("S"))), 1, 999999,
              Value(Text(40, QStringLiteral("diario"))),
              Value(Text(3, QString::fromLatin1(format))), Value(Text(3, QStringLiteral("FIL")))});
    });
}

// The journal's rows: each document's line with its customer and product.
Query journalRows(const char* to) {
    return {
        "SELECT d.documoneda, d.docufchemi, d.docutip, d.docunro, d.nro_deudor, c.nom_deudor, "
        "d.docuneto, d.docutotal, CASE WHEN d.docutip LIKE 'NC%' THEN -1 ELSE 1 END, "
        "l.docunrolin, l.cod_prod, p.des_prod, l.docucantid, l.precio, l.docunetli FROM docume "
        "d LEFT JOIN deudor c ON c.nro_deudor = d.nro_deudor LEFT JOIN doculi l ON l.docutip = "
        "d.docutip AND l.docunro = d.docunro LEFT JOIN produc p ON p.cod_prod = l.cod_prod "
        "WHERE d.docufchemi BETWEEN ? AND ? AND d.sucucod BETWEEN 0 AND 999 AND d.documoneda = "
        "1 AND d.nro_deudor BETWEEN 1 AND 999999 AND d.docustatus >= 0 ORDER BY d.docufchemi, "
        "d.docutip, d.docunro, l.docunrolin",
        {Bound::text("2026-01-01"), Bound::text(to)}};
}

int summary() {
    return writes(QStringLiteral("resumen.csv"), [&] {
        Registry::instance().intercept(QStringLiteral("wexpxls"), [](Args& a) {
            if (!a.empty()) a[0] = Value(Text(40, QStringLiteral("resumen")));
        });
        call("rresume3", {Value(Date(QDate(2026, 1, 1))), Value(Date(QDate(2026, 1, 1))), 0, 999,
                          Value(Text(3, QStringLiteral("CSV")))});
        Registry::instance().clearIntercepts();
    });
}

int extraction() {
    return writes(QStringLiteral("ventas.xlsx"), [&] {
        call("peai0201",
             {Value(Date(QDate(2026, 1, 1))), Value(Date(QDate(2026, 12, 31))),
              Value(Text(40, QStringLiteral("ventas"))), Value(Text(3, QStringLiteral("XLS"))),
              Value(Text(3, QStringLiteral("FIL")))});
    });
}

// The sales by customer and product with detail of the day, to XLSX.
int byCustomerAndProduct() {
    return writes(QStringLiteral("ventas.xlsx"), [&] {
        call("pvxpxcui",
             {Value(Date(QDate(2026, 1, 1))), Value(Date(QDate(2026, 1, 1))), 1, 999, 1, 999999, 1,
              1, 999, 1, 999, Value(Text(1, QStringLiteral("S"))), "ventas", "XLS", "FIL"});
    });
}

// Where an XLSX report stays over its ratio: the library prints each cell's
// XML and compresses the sheet, several times what reading the rows costs.
const char* const kXlsxLibrary = "libxlsxwriter's cell XML and its zip compression";

// Where a PDF stays over its ratio: each page's text written and compressed
// costs about what reading its rows does.
const char* const kPdfPages = "each page's text written and compressed";

int whole(long n) {
    return int(n / 3 * 3);
}

const bool kDeclared = declare({
    .name = "salesreports",
    .fill = sales,
    .cases =
        {
            {.name = "sales journal of a day to XLSX",
             .kind = Kind::Report,
             .rows = 3000,
             .run = [] { return journal("2026-01-01", "XLS", "diario.xlsx"); },
             .statements = {"journal.111"},
             .raw = {journalRows("2026-01-01")},
             .target = 2.0,
             .over = {{kXlsxLibrary}},
             .latency = true},
            {.name = "sales journal of a day to PDF",
             .kind = Kind::Report,
             .rows = 3000,
             .run = [] { return journal("2026-01-01", "PDF", "diario.pdf"); },
             .statements = {"journal.111"},
             .raw = {journalRows("2026-01-01")},
             .target = 2.0,
             .over = {{kPdfPages}}},
            {.name = "sales journal to XLSX",
             .kind = Kind::Report,
             .rowsAt = whole,
             .run = [] { return journal("2026-12-31", "XLS", "diario.xlsx"); },
             .statements = {"journal.111"},
             .raw = {journalRows("2026-12-31")},
             .target = 2.0,
             .sizes = {10'000, 100'000, 1'000'000},
             .over = {{kXlsxLibrary}},
             .boundAt = 100'000,
             .underMs = 1000,
             .flatMb = 16,
             .reloadOnly = true},
            {.name = "sales journal to PDF",
             .kind = Kind::Report,
             .rowsAt = whole,
             .run = [] { return journal("2026-12-31", "PDF", "diario.pdf"); },
             .statements = {"journal.111"},
             .raw = {journalRows("2026-12-31")},
             .target = 2.0,
             .sizes = {10'000, 100'000},
             // Within its time and memory; its ratio not always.
             .over = {{kPdfPages, "", "reload"}},
             .boundAt = 100'000,
             .underMs = 3000,
             .flatMb = 16,
             .reloadOnly = true},
            {.name = "VAT summary to CSV",
             .kind = Kind::Report,
             .rows = 3,
             .run = summary,
             .statements = {"rresume3"},
             .raw = {{"SELECT d.sucucod, count(DISTINCT d.docunro), sum((CASE WHEN d.docutip LIKE "
                      "'NC%' THEN -1 ELSE 1 END) * CASE WHEN "
                      "l.por_iva = 0 THEN l.docunetli ELSE 0 END), sum((CASE WHEN d.docutip LIKE "
                      "'NC%' THEN -1 ELSE 1 END) * CASE WHEN "
                      "l.por_iva = 10 THEN l.docunetli ELSE 0 END), sum((CASE WHEN d.docutip LIKE "
                      "'NC%' THEN -1 ELSE 1 END) * CASE WHEN "
                      "l.por_iva = 10 THEN l.docunetli * 0.10 ELSE 0 END), sum((CASE WHEN "
                      "d.docutip LIKE 'NC%' THEN -1 ELSE 1 END) * CASE WHEN "
                      "l.por_iva = 22 THEN l.docunetli ELSE 0 END), sum((CASE WHEN d.docutip LIKE "
                      "'NC%' THEN -1 ELSE 1 END) * CASE WHEN "
                      "l.por_iva = 22 THEN l.docunetli * 0.22 ELSE 0 END), sum((CASE WHEN "
                      "d.docutip LIKE 'NC%' THEN -1 ELSE 1 END) * "
                      "l.docunetli * (100 + l.por_iva) / 100) FROM docume d JOIN doculi l ON "
                      "l.docutip = d.docutip AND l.docunro = "
                      "d.docunro WHERE d.docufchemi BETWEEN ? AND ? AND d.docustatus >= 0 AND "
                      "substr(d.docutip, 1, 2) IN ('FC', 'NC', 'DC') GROUP BY d.sucucod ORDER BY "
                      "d.sucucod",
                      {Bound::text("2026-01-01"), Bound::text("2026-01-01")}}},
             .target = 2.0,
             .over = {{"every document's figures folded in the program"}}},
            {.name = "sales by customer and product to XLSX",
             .kind = Kind::Report,
             .rows = 3000,
             .run = byCustomerAndProduct,
             .statements = {"pvxpxcui"},
             .raw = {{"SELECT d.documoneda, d.nro_deudor, c.nom_deudor, l.cod_prod, p.des_prod, "
                      "d.docufchemi, d.docutip, d.docunro, l.docucantid, l.docunetli FROM docume d "
                      "JOIN doculi l ON l.docutip = d.docutip AND l.docunro = d.docunro JOIN "
                      "produc p ON p.cod_prod = l.cod_prod LEFT JOIN deudor c ON c.nro_deudor = "
                      "d.nro_deudor WHERE d.docufchemi BETWEEN ? AND ? AND d.documoneda = 1 AND "
                      "p.cod_famili BETWEEN 1 AND 999 AND p.sfamcod BETWEEN 1 AND 999 AND "
                      "c.cod_dep BETWEEN 1 AND 999 ORDER BY d.nro_deudor, l.cod_prod, "
                      "d.docufchemi, d.docutip, d.docunro, l.docunrolin",
                      {Bound::text("2026-01-01"), Bound::text("2026-01-01")}}},
             .target = 2.0,
             .over = {{"the XLSX writer's cost"}}},
            {.name = "sales lines extraction to XLSX",
             .kind = Kind::Report,
             .rowsAt = whole,
             .run = extraction,
             .statements = {"peai0201"},
             .raw = {{"SELECT d.*, l.* FROM docume d JOIN doculi l ON l.docutip = d.docutip AND "
                      "l.docunro = d.docunro WHERE d.docufchemi BETWEEN ? AND ? ORDER BY "
                      "d.docufchemi, d.docutip, d.docunro, l.docunrolin",
                      {Bound::text("2026-01-01"), Bound::text("2026-12-31")}}},
             .target = 2.0,
             .sizes = {10'000, 100'000},
             .over = {{"the XLSX writer's cost"},
                      {"the memory grows on PostgreSQL, not looked into yet", "postgresql",
                       "memory"}},
             .boundAt = 100'000,
             .flatMb = 16,
             .reloadOnly = true},
        },
});

}  // namespace
