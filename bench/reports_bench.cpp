// The credit, customer, folder, point-of-sale and price-list reports, each
// over a fixed count of rows in a table of n, against the raw engine
// reading the same rows (or summing them, where the report shows sums):
//   - documents by type (rrexti3) of a month, 1,000 documents, to XLSX;
//   - a month's 1,000 customer comments (precocli) to XLSX;
//   - the closed folders of a period (pcarcerr), 1,000, to CSV;
//   - the point-of-sale summary (pkresex2) of a month's 1,000 tickets, by
//     branch, day, currency and family, to XLSX;
//   - a supplier's price list (rprelfa5) of 1,000 products with the price
//     in force, and the products two suppliers' lists share (pcprocom),
//     to XLSX.

#include <QFile>

#include "bench/harness.h"

namespace {

using namespace vuk;
using namespace vuk::bench;

// Latin-1 decoding is enough for the ASCII codes and file names passed here. The width goes to
// Text separately from the characters, so text(40, "cuotas") states a width of 40 for a six-letter
// name.
Value text(int width, const char* s) {
    return Value(Text(width, QString::fromLatin1(s)));
}

// The string must be a full ISO date such as "2026-03-01". QDate::fromString gives an invalid date
// for anything else and raises no error, so a mistyped period would go unnoticed here.
Value day(const char* iso) {
    return Value(Date(QDate::fromString(QString::fromLatin1(iso), Qt::ISODate)));
}

// ---------------------------------------------------------------- credit

// Document i: of type FCRE, PAGO, NCRE or FCON (by i / 7), of customer
// 1 + i % 10000, unconfirmed one in 19; one in n / 1000 is of March 2026,
// the others of 2025.
Fill credit(long n) {
    // SQL condition that picks the month's rows. With n = 1,000,000 it reads "i % 1000 = 0" and
    // holds for exactly 1,000 values of i. The division is an integer one, so n has to be a
    // multiple of 1000 for that count to hold, and below 1000 the modulus would become zero.
    const std::string picked = "i % " + num(n / 1000) + " = 0";
    Fill f;
    // The 10,000 customers match the "1 + i % 10000" used below for documents and comments. The
    // raw query of documents by type joins deudor with an inner join, so a smaller count here
    // would drop rows from it.
    f.add(customers(10000, "CLIENTE ", {{"deudcobr", "1 + c % 10"}, {"deudarea", "1 + c % 50"}}));
    // Day 424 after 2025-01-01 is 2026-03-01 (365 days of 2025, 31 of January, 28 of February),
    // and i % 31 spreads the picked rows over March. The others stay within days 0 to 364, so none
    // of them enters the month. With n = 1,000,000, document 1000 is picked: 1000 / 7 % 4 = 2
    // gives NCRE, 1000 % 31 = 8 gives 2026-03-09, and its customer is 1001.
    f.add(rows("docume", "i", 0, n - 1,
               {{"docutip", "substr('FCREPAGONCREFCON', 1 + 4 * (i / 7 % 4), 4)"},
                {"docunro", "i"},
                {"docufchemi", daysAfter("2025-01-01", "CASE WHEN " + picked +
                                                           " THEN 424 + i % 31 ELSE i % 365 END")},
                {"nro_deudor", "1 + i % 10000"},
                {"documoneda", "1 + i / 13 % 2"},
                {"docutotal", "100 + i % 50"},
                {"docupend", "i % 3 * 10"},
                {"docustatus", "CASE WHEN i % 19 = 0 THEN -1 ELSE 0 END"},
                {"docucoment", "''"},
                {"carptipo", "''"},
                {"sucucod", "1"}}));
    // Customer and comment number together stay unique: i = 0 is comment 1 of customer 1, and i =
    // 10000 is comment 2 of the same customer. Picked comments use i % 30, so they end on 30
    // March, which is also the last day the comments report asks for.
    f.add(rows("deucom", "i", 0, n - 1,
               {{"nro_deudor", "1 + i % 10000"},
                {"dcomnro", "1 + i / 10000"},
                {"dcomfch", daysAfter("2025-01-01", "CASE WHEN " + picked +
                                                        " THEN 424 + i % 30 ELSE i % 365 END")},
                {"dcomtxt",
                 "'El cliente pide que se lo llame antes de las diez para coordinar la "
                 "entrega ' || i"},
                {"usuanom", "'USUARIO'"}}));
    return f;
}

// The report is given the bare name "tipos" and the format XLS, while writes is given
// "tipos.xlsx". The two names have to be changed together.
int documentsByType() {
    return writes("tipos.xlsx", [] {
        // The type range A to ZZZZZZZ takes in FCRE, PAGO, NCRE and FCON. The raw query has no
        // condition on the type, so a narrower range would make the two sides read different
        // documents.
        call("rrexti3", {text(7, "A"), text(7, "ZZZZZZZ"), day("2026-03-01"), day("2026-03-31"), 0,
                         "FIL", "tipos", "XLS"});
    });
}

// Currency 1, March 2026, customers 1 to 999999, the documents alone, to
// estado.txt.
int accountStatement() {
    return writes("estado.txt", [] {
        const Value no = text(1, "N");
        // Currency and period repeat the conditions of the raw statements, documoneda = 1 and
        // March 2026. Customers 1 to 999999 take in the whole 10,000 that the fill creates, which
        // is the row count this case declares.
        call("pctactex", {1, day("2026-03-01"), day("2026-03-31"), 1, 999999, text(1, "S"), no, no,
                          no, Value(Text(40)), no, no, text(3, "TXT"), text(40, "estado.txt"),
                          Value(Text(1)), Value(Num::fromRaw(0, 2))});
    });
}

// Debits and credits as the account statement tells them apart.
const char* kSides =
    "(substr(d.docutip, 1, 2) IN ('FC', 'ND', 'DC') OR substr(d.docutip, 1, 2) IN ('PA', 'NC', "
    "'SE', 'CC', 'OC'))";

// The period closes on 30 March, not 31, in step with the fill's i % 30 and with the dates bound
// in the raw query.
int comments() {
    return writes("comentarios.xlsx", [] {
        call("precocli", {day("2026-03-01"), day("2026-03-30"), 1, 999999, text(40, "comentarios"),
                          text(3, "XLS"), "FIL"});
    });
}

// The initialiser calls declare while the program's static objects are being set up, before main,
// so the constant exists for that call and not for its value. The row counts follow from the fill:
// 1,000 picked documents, 1,000 picked comments and 10,000 customers. The account statement's
// other two raw queries use kAnyRows because their counts depend on the data. With n = 1,000,000,
// for example, documents of customer 1 have i = 0, 10000, 20000 and so on, all picked for March,
// so that customer has no earlier balance and yields no row in the sum.
const bool kCredit = declare({
    .name = "creditreports",
    .fill = credit,
    .cases =
        {
            {.name = "documents by type to XLSX",
             .kind = Kind::Report,
             .rows = 1000,
             .run = documentsByType,
             .statements = {"rrexti3"},
             .raw = {{"SELECT d.docutip, CASE WHEN d.docustatus >= 0 THEN 0 ELSE 1 END AS estado, "
                      "d.documoneda, d.docufchemi, d.docunro, d.nro_deudor, c.nom_deudor, "
                      "d.docutotal, d.docupend FROM docume d JOIN deudor c ON c.nro_deudor = "
                      "d.nro_deudor WHERE d.docufchemi BETWEEN ? AND ? ORDER BY d.docutip, estado, "
                      "d.documoneda, d.docufchemi, "
                      "d.docunro",
                      {Bound::text("2026-03-01"), Bound::text("2026-03-31")}}},
             .target = 2.0,
             .over = {{"the XLSX writer's cost"}}},
            {.name = "account statement to text",
             .kind = Kind::Report,
             .rows = 10000,
             .run = accountStatement,
             .statements = {"rctacte.customers.0", "rctacte.previous", "rctacte.documents"},
             .raw = {{"SELECT nro_deudor, nom_deudor, dir_deudor, ruc_deudor, deudmail FROM deudor "
                      "WHERE nro_deudor BETWEEN 1 AND 999999 ORDER BY nro_deudor",
                      {},
                      {},
                      10000},
                     // The balances before the month, summed by the engine.
                     {std::string("SELECT d.nro_deudor, sum(CASE WHEN substr(d.docutip, 1, 2) IN "
                                  "('FC', 'ND', 'DC') THEN d.docutotal ELSE -d.docutotal END) FROM "
                                  "docume d WHERE d.nro_deudor BETWEEN 1 AND 999999 AND "
                                  "d.documoneda = 1 AND d.docufchemi < ? AND d.docustatus >= 0 "
                                  "AND ") +
                          kSides + " GROUP BY d.nro_deudor ORDER BY d.nro_deudor",
                      {Bound::text("2026-03-01")},
                      {},
                      kAnyRows},
                     {std::string("SELECT d.nro_deudor, d.docufchemi, d.docutip, d.docunro, "
                                  "d.docutotal, d.docupend, d.docucoment, d.carptipo FROM docume d "
                                  "WHERE d.documoneda = 1 AND d.docufchemi BETWEEN ? AND ? AND "
                                  "d.docustatus >= 0 AND ") +
                          kSides +
                          " ORDER BY d.nro_deudor, d.documoneda, d.docufchemi, d.docutip, "
                          "d.docunro",
                      {Bound::text("2026-03-01"), Bound::text("2026-03-31")},
                      {},
                      kAnyRows}},
             .target = 2.0},
            {.name = "customer comments to XLSX",
             .kind = Kind::Report,
             .rows = 1000,
             .run = comments,
             .statements = {"precocli.rows"},
             .raw = {{"SELECT m.nro_deudor, c.nom_deudor, m.dcomfch, m.usuanom, m.dcomtxt FROM "
                      "deucom m LEFT JOIN deudor c ON c.nro_deudor = m.nro_deudor WHERE m.dcomfch "
                      "BETWEEN ? AND ? ORDER BY "
                      "m.nro_deudor, m.dcomfch, m.dcomnro",
                      {Bound::text("2026-03-01"), Bound::text("2026-03-30")}}},
             .target = 2.0,
             .over = {{"the XLSX writer's cost"}}},
        },
});

// ---------------------------------------------------------------- instalments

// Credit invoice i of n / 10 falls due 30, 60 and 90 days after its issue;
// one in n / 10000 (1,000) is of February 2025, the others of 2024.
Fill instalments(long n) {
    // The step is n / 10000 here because there are only n / 10 invoices. With n = 1,000,000 that
    // is 100,000 invoices and every hundredth is picked, which gives 1,000. A multiple of 10,000
    // keeps the count exact, and a smaller n than that would make the modulus zero.
    const std::string picked = "i % " + num(n / 10000) + " = 0";
    Fill f;
    f.add(customers(1000));
    // 2024 is a leap year, so day 397 is 366 + 31, or 2025-02-01, and i % 28 stays inside
    // February. Invoice 100, picked when n = 1,000,000, gets 397 + 16, or 2025-02-17. The total of
    // 366 equals the three instalments of 122 written below.
    f.add(rows("docume", "i", 0, n / 10 - 1,
               {{"docutip", "'FCRE'"},
                {"docunro", "i"},
                {"docufchemi", daysAfter("2024-01-01", "CASE WHEN " + picked +
                                                           " THEN 397 + i % 28 ELSE i % 365 END")},
                {"nro_deudor", "1 + i % 1000"},
                {"documoneda", "1"},
                {"docutotal", "366"},
                {"docupend", "366"},
                {"docustatus", "0"},
                {"docucoment", "''"},
                {"carptipo", "''"},
                {"sucucod", "1"}}));
    // The last argument derives i and k from the row number j, so rows 300, 301 and 302 are the
    // instalments of invoice 100. Using the same date expression on i repeats the invoice's issue
    // date, and 30 * (1 + k) is added to it: an invoice of 2025-02-17 falls due on 2025-03-19,
    // 2025-04-18 and 2025-05-18. The brackets in 3 * (n / 10) keep the rounding the same as for
    // the invoices, so no instalment is written without its invoice.
    f.add(rows("vencim", "j", 0, 3 * (n / 10) - 1,
               {{"docutip", "'FCRE'"},
                {"docunro", "i"},
                {"docufchvto",
                 daysAfter("2024-01-01", "CASE WHEN " + picked +
                                             " THEN 397 + i % 28 ELSE i % 365 END + 30 * (1 + k)")},
                {"docuasotip", "''"},
                {"docuasonro", "0"},
                {"venctipo", "'F R'"},
                {"documonto", "122"},
                {"plazcod", "0"}},
               {{"i", "j / 3"}, {"k", "j % 3"}}));
    return f;
}

// February 2025 and currency 1 have to agree with the fill's picked invoices and with the raw
// query. The period limits the issue date, not the due date, since the instalments themselves fall
// in later months.
int instalmentSales() {
    return writes("cuotas.xlsx", [] {
        call("pvtscuot", {day("2025-02-01"), day("2025-02-28"), 1, text(1, "0"), text(40, "cuotas"),
                          text(3, "XLS")});
    });
}

// The 3,000 rows are 1,000 picked invoices times three due dates. In the raw query, the range from
// 'FC' up to but not including 'FD' is a match on the prefix FC, and the second range takes out
// types beginning with FCDO. The fill's FCRE passes both, so the type conditions remove nothing
// from the count.
const bool kInstalments = declare({
    .name = "instalments",
    .fill = instalments,
    .cases =
        {{.name = "instalment sales to XLSX",
          .kind = Kind::Report,
          .rows = 3000,
          .run = instalmentSales,
          .statements = {"pvtscuot"},
          .raw = {{"SELECT d.docutip, d.docunro, d.docufchemi, d.nro_deudor, c.nom_deudor, "
                   "d.documoneda, d.docutotal, d.carptipo, v.docufchvto, v.venctipo, "
                   "v.documonto FROM docume d LEFT JOIN deudor c ON c.nro_deudor = "
                   "d.nro_deudor JOIN vencim v ON v.docutip = d.docutip AND v.docunro = "
                   "d.docunro AND (v.docuasotip = '' OR (v.docuasotip = v.docutip AND "
                   "v.docuasonro = v.docunro)) WHERE d.docufchemi BETWEEN ? AND ? AND "
                   "d.documoneda = 1 AND d.docutip >= 'FC' AND d.docutip < 'FD' AND NOT "
                   "(d.docutip >= 'FCDO' AND d.docutip < 'FCDP') AND d.docustatus >= 0 ORDER "
                   "BY d.docufchemi, d.docutip, d.docunro, v.docufchvto",
                   {Bound::text("2025-02-01"), Bound::text("2025-02-28")}}},
          .target = 2.0,
          .over = {{"an invoice's due dates read once an invoice, and the XLSX writer's cost"}}}},
});

// ---------------------------------------------------------------- folders

// Folder i: of five import and export types and ten others in turn; closed
// with its closing day in January 2026 when i % (n / 1000) = 0 (1,000
// import and export folders), else open or closed in 2024.
Fill folders(long n) {
    // As in the credit fill, the integer step picks exactly 1,000 rows when n is a multiple of
    // 1000, and n must be at least 1000.
    const std::string picked = "i % " + num(n / 1000) + " = 0";
    Fill f;
    // A picked folder takes its type from i / (n / 1000), its rank among the picked ones, so the
    // three types alternate whatever the step is. With n = 3,000,000, i % 3 would be 0 for each of
    // them and give a single type. With n = 1,000,000, folder i = 1000 has rank 1 and type CI01.
    // Day 731 is 2026-01-01 (366 + 365), and other closing days stay in 2024, so the period alone
    // separates the picked folders. Opening days end on 2025-11-30, before any picked folder
    // closes.
    f.add(
        rows("folder", "i", 0, n - 1,
             {{"carptipo", "CASE WHEN " + picked + " THEN substr('CE01CI01CI02', 1 + 4 * (i / " +
                               num(n / 1000) +
                               " % 3), 4) ELSE substr('CE01CI01CI02GE01GE02GE03', 1 + 4 * (i "
                               "% 6), 4) END"},
              {"carpnro", "i + 1"},
              {"carpdes1", "'CARPETA ' || i"},
              {"carpstat", "CASE WHEN " + picked + " OR i % 3 = 0 THEN 2 ELSE 0 END"},
              {"carpdtipo", "'ORDC'"},
              {"carpdnro", "i + 1"},
              {"carpdcuent", "1"},
              {"carpfch1", daysAfter("2024-01-01", "i % 700")},
              {"carpfchcie", daysAfter("2024-01-01", "CASE WHEN " + picked +
                                                         " THEN 731 + i % 31 ELSE i % 365 END")}}));
    // Folders all carry account 1 in carpdcuent, and the raw query looks that number up both in
    // acreed and in deudor. One row in each table therefore gives a name to both outer joins.
    f.add(rows("acreed", "c", 1, 1, {{"nro_acreed", "c"}, {"nom_acreed", "'PROVEEDOR'"}}));
    f.add(rows("deudor", "c", 1, 1, {{"nro_deudor", "c"}, {"nom_deudor", "'CLIENTE'"}}));
    return f;
}

// Unlike the other reports here, this one is handed the result of exportFile with the extension
// included, not a bare name. The file name appears twice and must be the same in both places.
int closedFolders() {
    return writes("cerradas.csv", [] {
        call("pcarcerr", {day("2026-01-01"), day("2026-01-31"), Value(Text(4)), text(1, "N"),
                          Value(exportFile(QStringLiteral("cerradas.csv"))),
                          Value(QStringLiteral("CSV")), Value(QStringLiteral("FIL"))});
    });
}

// The type list in the raw query has to hold the types that the fill gives to picked folders:
// CE01, CI01 and CI02. Adding a type to the fill without adding it here would leave the raw side
// short of the 1,000 rows.
const bool kFolders = declare({
    .name = "folderreports",
    .fill = folders,
    .cases = {{.name = "closed folders to CSV",
               .kind = Kind::Report,
               .rows = 1000,
               .run = closedFolders,
               .statements = {"pcarcerr_rows"},
               // The stored import and export types, each through its closing days'
               // index, as the report reads them.
               .raw = {{"SELECT f.carptipo, f.carpnro, f.carpdes1, f.carpstat, f.carpfch1, "
                        "f.carpfch2, f.carpfchcie, f.carpdtipo, f.carpdnro, f.carpdcuent, "
                        "f.carpdepo, a.nom_acreed, c.nom_deudor FROM folder f LEFT JOIN acreed a "
                        "ON a.nro_acreed = f.carpdcuent LEFT JOIN deudor c ON c.nro_deudor = "
                        "f.carpdcuent WHERE f.carptipo IN ('CE01', 'CI01', 'CI02') "
                        "AND f.carpfchcie BETWEEN "
                        "? AND ? AND f.carpstat = 2 ORDER BY f.carptipo, f.carpfchcie, f.carpnro",
                        {Bound::text("2026-01-01"), Bound::text("2026-01-31")}}},
               .target = 2.0,
               .over = {{"the report engine's fixed cost per run"}}}},
});

// ---------------------------------------------------------------- tickets

// Document i: one of November 2025's 1,000 tickets when i % 3 = 0 and
// i < 3000, else an invoice of another month; three lines each, of
// products of twenty families.
Fill tickets(long n) {
    // Multiples of 3 from 0 to 2997 make 1,000 tickets. The count does not grow with n, but n / 3
    // must reach 2,998 for the last ticket to exist. The condition is written on i alone so that
    // documents and lines can share it.
    const std::string ticket = "(i % 3 = 0 AND i < 3000)";
    Fill f;
    // Families 1 to 20 are the values that 1 + p % 20 gives to the products below, so each product
    // finds its family's description.
    f.add(rows("famili", "p", 1, 20, {{"cod_famili", "p"}, {"des_famili", "'FAMILIA ' || p"}}));
    f.add(
        rows("produc", "p", 1, 1000,
             {{"cod_prod", "p"}, {"des_prod", "'PRODUCTO ' || p"}, {"cod_famili", "1 + p % 20"}}));
    // Tickets fall on i % 30 days after 2025-11-01. As their i is a multiple of 3, they use ten
    // days, from 1 to 28 November in steps of three. Other documents count backwards from 31
    // October to 5 January 2025, so the period excludes them even before their type does.
    f.add(rows("docume", "i", 0, n / 3 - 1,
               {{"docutip", "CASE WHEN " + ticket + " THEN 'TICK' ELSE 'FCON' END"},
                {"docunro", "i"},
                {"docufchemi", daysAfter("2025-11-01", "CASE WHEN " + ticket +
                                                           " THEN i % 30 ELSE -1 - i % 300 END")},
                {"nro_deudor", "1 + i % 1000"},
                {"documoneda", "1 + i / 10 % 2"},
                {"docutotal", "100"},
                {"docupend", "0"},
                {"docustatus", "0"},
                {"sucucod", "1 + i % 7"}}));
    f.add(rows("doculi", "j", 0, n / 3 * 3 - 1,
               {{"docutip", "CASE WHEN " + ticket + " THEN 'TICK' ELSE 'FCON' END"},
                {"docunro", "i"},
                {"docunrolin", "1 + j % 3"},
                {"cod_prod", "1 + j % 1000"},
                {"docucantid", "1 + j % 3"},
                {"precio", "10.5"},
                {"por_iva", "22"},
                {"docuboniLi", "0"},
                {"docuorden", "0"}},
               {{"i", "j / 3"}}));
    return f;
}

// Branches 1 to 999 take in the seven that the fill uses, which matters because the raw query sets
// no limit on the branch.
int ticketSummary() {
    return writes("resumen.xlsx", [] {
        call("pkresex2", {day("2025-11-01"), day("2025-11-30"), 1, 999, "resumen", "XLS"});
    });
}

// The 3,000 rows are the lines read, three for each of 1,000 tickets. The raw query returns one
// row per branch, day, currency and family, so its own count is left open with kAnyRows.
const bool kTickets = declare({
    .name = "posreports",
    .fill = tickets,
    .cases = {{.name = "ticket summary to XLSX",
               .kind = Kind::Report,
               .rows = 3000,
               .run = ticketSummary,
               .statements = {"pkresex2.lines"},
               .raw = {{"SELECT d.sucucod, d.docufchemi, d.documoneda, p.cod_famili, f.des_famili, "
                        "sum(l.docucantid), sum(l.docucantid * l.precio * (100 - l.docuboniLi) / "
                        "100) FROM docume d JOIN doculi l ON l.docutip = d.docutip AND l.docunro = "
                        "d.docunro LEFT JOIN produc p ON p.cod_prod = l.cod_prod LEFT JOIN famili "
                        "f ON f.cod_famili = p.cod_famili WHERE d.docutip = 'TICK' AND "
                        "d.docufchemi BETWEEN ? AND ? AND "
                        "d.docustatus >= 0 GROUP BY d.sucucod, d.docufchemi, d.documoneda, "
                        "p.cod_famili, f.des_famili ORDER BY d.sucucod, d.docufchemi, "
                        "d.documoneda, p.cod_famili",
                        {Bound::text("2025-11-01"), Bound::text("2025-11-30")},
                        {},
                        kAnyRows}},
               .target = 2.0,
               .over = {{"the XLSX writer's cost"}}}},
});

// ---------------------------------------------------------------- prices

// Product p of n / 10: in list 20 when p % (n / 10000) = 0 (1,000), in
// list 21 else; three prices each, the last of 2025-01-01.
Fill prices(long n) {
    Fill f;
    // The table is emptied first because the next statement inserts fixed list codes, which could
    // otherwise meet rows that already hold them.
    f.sql("DELETE FROM lista", "lista");
    f.sql(
        "INSERT INTO lista (cod_lista, cod_moneda, des_lista) VALUES (20, 1, 'CHICA'), (21, 1, "
        "'GRANDE'), (22, 1, 'OTRA')");
    f.sql("DELETE FROM acreed", "acreed");
    // Lists 20 and 21 belong to supplier 1 and list 22 to supplier 2. No list has two suppliers,
    // so the raw query's join to acreed returns one row per product and list and does not multiply
    // them.
    f.sql(
        "INSERT INTO acreed (nro_acreed, nom_acreed, provaplst, provlst1, provlst2) VALUES (1, "
        "'PROVEEDOR UNO', 'S', 20, 21), (2, 'PROVEEDOR DOS', 'S', 22, 0)");
    // With n = 1,000,000, products 100, 200 and so on up to 100,000 go to list 20, which makes
    // 1,000, and the rest go to list 21. A product is in one of these two lists, never in both.
    // The same expression serves the products' lists and their prices below, so that the two
    // always agree.
    const std::string list = "CASE WHEN p % " + num(n / 10000) + " = 0 THEN 20 ELSE 21 END";
    f.add(rows("produc", "p", 1, n / 10, {{"cod_prod", "p"}, {"des_prod", "'PRODUCTO ' || p"}}));
    f.add(rows("prodpr", "p", 1, n / 10,
               {{"cod_lista", list}, {"cod_prod", "p"}, {"pcod_iva", "1"}}));
    // The picked products in list 22 too, with a price of 2025-01-01.
    f.add(rows("prodpr", "k", 1, 1000,
               {{"cod_lista", "22"}, {"cod_prod", "k * " + num(n / 10000)}, {"pcod_iva", "1"}}));
    // These prices need the same product numbers as the rows just above, or list 22 would show
    // products without a price. For n = 1,000,000, k = 5 prices product 500 at 25.
    f.add(rows("fechap", "k", 1, 1000,
               {{"cod_lista", "22"},
                {"cod_prod", "k * " + num(n / 10000)},
                {"fecha_prec", "'2025-01-01'"},
                {"precio_lis", "20 + k % 100"}}));
    // Offsets 0, 182 and 364 give prices of 2024-01-01, 2024-07-01 and 2024-12-30, each one higher
    // than the last. Product 100 comes from j = 297 to 299 and costs 110, 111 and then 112. A
    // report dated after the third must choose 112, so the search for the latest price has earlier
    // rows to pass over.
    f.add(rows("fechap", "j", 0, n / 10 * 3 - 1,
               {{"cod_lista", list},
                {"cod_prod", "p"},
                {"fecha_prec", daysAfter("2024-01-01", "182 * (j % 3)")},
                {"precio_lis", "10 + p % 1000 + j % 3"}},
               {{"p", "1 + j / 3"}}));
    return f;
}

// No date is passed to this report, while its raw query binds 2026-12-27. Any date from 2025-01-01
// on selects the same prices, because the fill writes none later than that.
int sharedProducts() {
    return writes("compartidos.xlsx", [] {
        call("pcprocom", {text(40, "compartidos"), text(3, "XLS"), text(3, "FIL")});
    });
}

// The date 2025-06-01 lies after the last price of list 20, so the third price of each product is
// the one in force. List and date must match the raw query's cod_lista = 20 and its bound value.
int priceList() {
    return writes("precios.xlsx", [] {
        call("rprelfa5",
             {Value(20), day("2025-06-01"), text(40, "precios"), text(3, "XLS"), text(3, "FIL")});
    });
}

// The price list has 1,000 rows, one per product of list 20. The shared products make 2,000:
// HAVING count(*) >= 2 keeps only the 1,000 products in two lists, and each gives a row for list
// 20 with supplier 1 and another for list 22 with supplier 2. In both raw queries the inner
// max(fecha_prec) limits a product to its latest price up to the bound date. Without it, a product
// of list 20 would return three rows.
const bool kPrices = declare({
    .name = "pricereports",
    .fill = prices,
    .cases = {{.name = "supplier's price list to XLSX",
               .kind = Kind::Report,
               .rows = 1000,
               .run = priceList,
               .raw = {{"SELECT pp.cod_prod, p.des_prod, pp.pcod_iva, f.precio_lis, f.fecha_prec "
                        "FROM prodpr pp LEFT JOIN produc p ON p.cod_prod = pp.cod_prod LEFT JOIN "
                        "fechap f ON f.cod_lista = pp.cod_lista AND f.cod_prod = pp.cod_prod AND "
                        "f.fecha_prec = (SELECT max(x.fecha_prec) FROM fechap x WHERE x.cod_lista "
                        "= pp.cod_lista AND x.cod_prod = pp.cod_prod AND x.fecha_prec <= ?) WHERE "
                        "pp.cod_lista = 20 ORDER BY pp.cod_prod",
                        {Bound::text("2025-06-01")}}},
               .target = 2.0,
               .over = {{"the XLSX writer's cost"}}},
              {.name = "shared products to XLSX",
               .kind = Kind::Report,
               .rows = 2000,
               .run = sharedProducts,
               .statements = {"pcprocom.rows"},
               .raw = {{"SELECT pp.cod_prod, p.des_prod, pp.cod_lista, a.nro_acreed, a.nom_acreed, "
                        "f.precio_lis FROM prodpr pp LEFT JOIN produc p ON p.cod_prod = "
                        "pp.cod_prod LEFT JOIN fechap f ON f.cod_lista = pp.cod_lista AND "
                        "f.cod_prod = pp.cod_prod AND f.fecha_prec = (SELECT max(x.fecha_prec) "
                        "FROM fechap x WHERE x.cod_lista = pp.cod_lista AND x.cod_prod = "
                        "pp.cod_prod AND x.fecha_prec <= ?) JOIN acreed a ON a.provaplst = 'S' AND "
                        "(a.provlst1 = pp.cod_lista OR a.provlst2 = pp.cod_lista) WHERE "
                        "pp.cod_lista IN (20, 21, 22) AND pp.cod_prod IN (SELECT cod_prod FROM "
                        "prodpr WHERE cod_lista IN (20, 21, 22) GROUP BY cod_prod HAVING count(*) "
                        ">= 2) ORDER BY pp.cod_prod, pp.cod_lista, a.nro_acreed",
                        {Bound::text("2026-12-27")}}},
               .target = 2.0,
               .over = {{"the XLSX writer's cost"}}}},
});

}  // namespace
