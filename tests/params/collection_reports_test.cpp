// The collection reports over one small fixture: the collection sheet's
// selection by every range, the collection orders with the due dates they
// paid, the scheduled and negotiable collections by class, the instalment
// sales export written to CSV and XLSX, and the statements' plans.

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "tests/framework/output/report/report_fixture.h"
#include "tests/params/reports_fixture.h"
#include "tests/support/widgets.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

// A CSV file's text after its byte-order mark.
QString csvText(const QString& path) {
    QFile f(path);
    // An EXPECT, because gtest's ASSERT cannot be used in a function that returns a value. A file
    // that fails to open then yields empty text, and the caller's comparison fails as well.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QByteArray bytes = f.readAll();
    // The mark takes three bytes, hence the mid(3) below. It is checked before being cut off, so
    // that a file without it is reported instead of losing its first characters unnoticed.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    return QString::fromUtf8(bytes.mid(3));
}

Value money(const char* s) {
    // The parsed result is dereferenced at once, so the text must be a valid number with a decimal
    // point, such as "300.00".
    return Value(*Num::parse(u(s), 2));
}

// Fills the database with a few customers, invoices and payments and runs the report programs
// themselves over them. The helpers customer, doc and due wrap the ReportsTest ones with short
// argument lists; own and applied are the two kinds of due row built on due; previewed and sheet
// return a report's text to be searched. The expected figures in the tests are worked out from the
// rows of SetUp, so a change to one row can move totals in several of them.
class CollectionReports : public ReportsTest {
  protected:
    CollectionReports() : ReportsTest(60) {}
    void SetUp() override {
        test::widgetApp();
        ReportsTest::SetUp();
        // The inserts below need the database; without one the fixture stays empty.
        if (!db) return;
        // Number, name, broker, collector, department, locality, zone.
        customer(1, "ACME SA", 3, 5, 2, 7, "NORT");
        // Zero in every code and a blank zone make this the customer with nothing assigned, who
        // shows how the lower bounds of the ranges treat 0.
        customer(2, "PEREZ JUAN", 0, 0, 0, 0, "");
        customer(3, "GOMEZ ANA", 0, 5, 4, 0, "SUR");
        // Collector 5 has a name to print beside the number. There is no row for collector 0,
        // whose heading is the number alone.
        exec("INSERT INTO COBRAD (CodCobrad, NomCobrad) VALUES (5, 'COBRADOR CINCO')", {});
        // Credit invoices of November: three instalments (the first partly
        // paid), two (the first paid), one, and two with a folder.
        doc("FC", 10, Date(2026, 11, 5), 1, 1, "300.00", 0);
        // The last character of the type gives the class: P is listed as Pautado and N as
        // Negociable in the scheduled and negotiable collections.
        own("FC", 10, Date(2026, 12, 5), "  P", "100.00");
        own("FC", 10, Date(2027, 1, 5), "  P", "100.00");
        own("FC", 10, Date(2027, 2, 5), "  P", "100.00");
        doc("FC", 11, Date(2026, 11, 10), 2, 1, "200.00", 0);
        own("FC", 11, Date(2026, 12, 10), "  N", "100.00");
        own("FC", 11, Date(2027, 1, 10), "  N", "100.00");
        // With one instalment this invoice is left out of the instalment sales export, but its
        // 25.00 is still open on the collection sheet.
        doc("FC", 16, Date(2026, 11, 25), 2, 1, "25.00", 0);
        own("FC", 16, Date(2026, 12, 25), "  P", "25.00");
        // The only invoice with a folder; it tells nofold 0 from nofold 1 in the export.
        doc("FC", 14, Date(2026, 11, 20), 2, 1, "60.00", 0, "GEPR");
        own("FC", 14, Date(2026, 12, 20), "  P", "30.00");
        own("FC", 14, Date(2027, 1, 20), "  P", "30.00");
        // Dollars; a cash invoice with two due dates; an unconfirmed one.
        doc("FC", 12, Date(2026, 11, 12), 3, 2, "50.00", 0);
        own("FC", 12, Date(2026, 12, 12), "  N", "50.00");
        // Two due dates in the right month and currency, so that its document type alone keeps it
        // out of the instalment sales export. On the collection sheet its December instalment does
        // count.
        doc("FCDO", 13, Date(2026, 11, 15), 1, 1, "80.00", 0);
        own("FCDO", 13, Date(2026, 12, 15), "  P", "40.00");
        own("FCDO", 13, Date(2027, 1, 15), "  P", "40.00");
        // Status -1 marks it unconfirmed. In everything else it would qualify, so a report that
        // ignored the status would show it.
        doc("FC", 15, Date(2026, 11, 21), 1, 1, "90.00", -1);
        own("FC", 15, Date(2026, 12, 21), "  P", "45.00");
        own("FC", 15, Date(2027, 1, 21), "  P", "45.00");
        // Collection orders of December 1st and 2nd, and a payment of January.
        doc("OCOB 01", 1, Date(2026, 12, 1), 1, 1, "40.00", 0);
        // Payments carry a negative amount and name the due date they pay. Here 100.00 less 40.00
        // leaves 60.00 open. Order 2 settles its instalment in full, order 3 leaves 30.00 of the
        // 50.00 in dollars, and the January payment leaves 20.00 of 30.00.
        applied("FC", 10, Date(2026, 12, 5), "OCOB 01", 1, "-40.00");
        doc("OCOB 01", 2, Date(2026, 12, 2), 2, 1, "100.00", 0);
        applied("FC", 11, Date(2026, 12, 10), "OCOB 01", 2, "-100.00");
        doc("OCOB 01", 3, Date(2026, 12, 2), 3, 2, "20.00", 0);
        applied("FC", 12, Date(2026, 12, 12), "OCOB 01", 3, "-20.00");
        doc("PAGO", 21, Date(2027, 1, 15), 2, 1, "10.00", 0);
        applied("FC", 14, Date(2026, 12, 20), "PAGO", 21, "-10.00");
    }
    void customer(int n, const char* name, int broker, int collector, int dep, int loc,
                  const char* zone) {
        // The class name in front is needed: the customer declared here hides the inherited one,
        // and an unqualified call would not find it. The same goes for due below.
        ReportsTest::customer(n, name,
                              {{"DeudCorr", broker},
                               {"DeudCobr", collector},
                               {"Cod_dep", dep},
                               {"Cod_loc", loc},
                               {"ZonaCod", t(4, zone)},
                               {"Dir_deudor", t(40, "Rambla 1")},
                               {"Tel_fax_de", t(30, "2900 0000")}});
    }
    void doc(const char* tip, int nro, const Date& emi, int cli, int mon, const char* total,
             int status, const char* folder = "") {
        // Total and pending are written with the same amount. What has been paid is entered
        // afterwards, as applied rows against the individual due dates.
        sale(tip, nro, emi, cli,
             {{"DocuMoneda", mon},
              {"DocuTotal", money(total)},
              {"DocuPend", money(total)},
              {"DocuStatus", status},
              {"CarpTipo", t(4, folder)}});
    }
    void due(const char* tip, int nro, const Date& vto, const char* aso, int asoNro,
             const char* type, const char* amount) {
        ReportsTest::due(tip, nro, vto, aso, asoNro, type, money(amount).num());
    }
    void own(const char* tip, int nro, const Date& vto, const char* type, const char* amount) {
        // A blank associated document with number 0 marks the row as the invoice's own instalment
        // and not a payment.
        due(tip, nro, vto, "", 0, type, amount);
    }
    void applied(const char* tip, int nro, const Date& vto, const char* by, int byNro,
                 const char* amount) {
        // The row stands under the invoice and the due date being paid, and by with byNro names
        // the paying document. Its type is APL, so the class P or N has to be looked up on the
        // invoice's own row.
        due(tip, nro, vto, by, byNro, "APL", amount);
    }
    QString previewed(const char* program, const std::vector<Value>& a) {
        return issue(QString::fromLatin1(program), a, QStringLiteral("\n\f\n"));
    }
    // The collection sheet with named ranges over the dialog's defaults.
    QString sheet(std::map<QString, QString> set = {}) {
        // The values are those the dialog opens with, except the box, which is S here so that the
        // sheet lists the separate documents, and the date, fixed at the end of December.
        std::map<QString, QString> v{{"HFch", "31/12/2026"}, {"DCli", "1"},    {"HCli", "999999"},
                                     {"DCorr", "1"},         {"HCorr", "999"}, {"DDepa", "1"},
                                     {"HDepa", "999"},       {"DLoca", "1"},   {"HLoca", "999"},
                                     {"IDDocs", "S"},        {"DCobr", "1"},   {"HCobr", "999"},
                                     {"DZona", ""},          {"HZona", "ZZZZ"}};
        // The names must match the keys above exactly. A misspelt one would merely add an entry
        // that nothing reads, and the sheet would run with the defaults.
        for (const auto& [k, x] : set) v[k] = x;
        const auto n = [&v](const char* k) { return Value(int(v[u(k)].toInt())); };
        // The order is the one wplacobr passes, with the collectors and the zones after the output
        // code. The arguments go by position, so a swapped pair would select by the wrong range
        // without any error.
        return previewed("rplacob2",
                         {Value(Date(QDate::fromString(v["HFch"], "dd/MM/yyyy"))), n("DCli"),
                          n("HCli"), n("DCorr"), n("HCorr"), n("DDepa"), n("HDepa"), n("DLoca"),
                          n("HLoca"), Value(Text(1, v["IDDocs"])), t(3, "SCR"), n("DCobr"),
                          n("HCobr"), Value(Text(4, v["DZona"])), Value(Text(4, v["HZona"]))});
    }
    std::vector<Value> period(const Date& from, const Date& to, const char* file = "",
                              const char* fmt = "", const char* dest = "SCR") {
        // The collection orders and the scheduled collections take the same five arguments; by
        // default there is no file and the output is the screen.
        return {Value(from), Value(to), t(40, file), t(3, fmt), t(3, dest)};
    }
};

TEST_F(CollectionReports, TheCollectionSheetSelectsByEveryRange) {
    struct Case {
        const char* name;
        std::map<QString, QString> set;
        QStringList present, absent;
    };
    // Open at 31/12: ACME FC 10 60.00 (26 days) and FCDO 13 40.00; PEREZ
    // FC 14 20.00 and FC 16 25.00; GOMEZ FC 12 30.00 in dollars. Never the
    // paid due dates, those after the date, or the unconfirmed invoice.
    const QStringList everyone{"ACME SA", "PEREZ JUAN", "GOMEZ ANA"};
    // In currency 1 ACME owes 60.00 + 40.00 = 100.00 and PEREZ 20.00 + 25.00 = 45.00, together
    // 145.00. The 30.00 in dollars is never added, so 175.00 must not appear. A lower bound of 1
    // also takes in customers whose code is 0, which is why PEREZ is in the defaults but gone from
    // brokers 2 or collectors 5. Zones compare as text: N to NZZZ finds NORT, and an upper zone
    // left blank finds the blank zone alone. By 10/12 the instalment of the 5th is 5 days overdue.
    const Case cases[] = {
        {"defaults",
         {},
         {"ACME SA", "PEREZ JUAN", "GOMEZ ANA", "60.00", "26", "40.00", "20.00", "25.00", "30.00",
          "Cobrador 5 COBRADOR CINCO", "Cobrador 0", "Total Moneda 1", "Total Moneda 2",
          "Total Cliente 1", "145.00", "100.00"},
         {"FC          15", "100.00  ", "Total General", "175.00"}},
        {"collectors from 5", {{"DCobr", "5"}}, {"ACME SA", "GOMEZ ANA"}, {"PEREZ JUAN"}},
        {"collectors from 0", {{"DCobr", "0"}, {"HCobr", "0"}}, {"PEREZ JUAN"}, {"ACME", "GOMEZ"}},
        {"brokers 3", {{"DCorr", "3"}, {"HCorr", "3"}}, {"ACME SA"}, {"PEREZ", "GOMEZ"}},
        {"brokers from 2", {{"DCorr", "2"}}, {"ACME SA"}, {"PEREZ", "GOMEZ"}},
        {"brokers from 0", {{"DCorr", "0"}}, everyone, {}},
        {"departments 4", {{"DDepa", "4"}, {"HDepa", "4"}}, {"GOMEZ ANA"}, {"ACME", "PEREZ"}},
        {"localities from 2", {{"DLoca", "2"}}, {"ACME SA"}, {"PEREZ", "GOMEZ"}},
        {"zones N", {{"DZona", "N"}, {"HZona", "NZZZ"}}, {"ACME SA"}, {"PEREZ", "GOMEZ"}},
        {"zones reversed", {{"DZona", "T"}, {"HZona", "A"}}, {}, everyone},
        {"zone to blank", {{"HZona", ""}}, {"PEREZ JUAN"}, {"ACME", "GOMEZ"}},
        {"customers 2 to 3", {{"DCli", "2"}, {"HCli", "3"}}, {"PEREZ JUAN", "GOMEZ"}, {"ACME"}},
        {"due by the 10th",
         {{"HFch", "10/12/2026"}},
         {"ACME SA", "60.00", " 5"},
         {"PEREZ", "GOMEZ", "40.00"}},
        // One line per customer and currency: open, then overdue.
        {"no detail",
         {{"IDDocs", "N"}},
         {"ACME SA", "100.00", "45.00", "30.00"},
         {"FCDO", u("Días")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectIn(sheet(c.set), c.present, c.absent);
    }
    // Each collector of each currency starts a page.
    sheet();
    // Collector 5 and collector 0 in currency 1, and collector 5 in currency 2, make three pages.
    // The sheet is issued again just before, since the last case of the table ran with other
    // values.
    EXPECT_EQ(pages.size(), 3u);
}

TEST_F(CollectionReports, TheCollectionOrdersShowWhatEachPaidByDayAndCurrency) {
    const QString text = previewed("procobc", period(Date(2026, 12, 1), Date(2026, 12, 2)));
    // The orders of currency 1 add up to 40.00 + 100.00 = 140.00 and the one in dollars is 20.00.
    // A figure of 160.00 would mean that the two currencies had been added together.
    expectIn(text,
             {"OCOB 01", "ACME SA", "FC 10", "05/12/2026", "FC 11", "10/12/2026", "FC 12",
              u("Total Día 01/12/2026"), u("Total Día 02/12/2026"), "Total Moneda 1",
              "Total Moneda 2", "140.00", "20.00"},
             {"PAGO", "160.00", "Total General"});
    // Only the second day.
    expectIn(previewed("procobc", period(Date(2026, 12, 2), Date(2026, 12, 2))),
             {"FC 11", "100.00"}, {"FC 10", "40.00"});
    // An empty period start runs from the first; the header says so.
    expectIn(previewed("procobc", period(Date(), Date(2026, 12, 1))),
             {"el inicio a 01/12/2026", "FC 10"}, {"FC 11"});
}

TEST_F(CollectionReports, TheScheduledAndNegotiableCollectionsGoByClass) {
    // The class belongs to the due date that was paid, not to the paying document: order 1 paid a
    // P instalment, 40.00 scheduled, while orders 2 and 3 paid N instalments, 100.00 and 20.00
    // negotiable.
    const QString text = previewed("pcobrpn", period(Date(2026, 12, 1), Date(2026, 12, 31)));
    expectIn(text,
             {"Pautado", "Negociable", "Total Pautado", "Total Negociable", "FC", "40.00", "100.00",
              "20.00", "Total Moneda 1", "Total Moneda 2"},
             {"PAGO", "10.00  ", "Total General", "160.00"});
    // Both words were just found in the text, so neither position is -1 and the comparison really
    // is about their order.
    EXPECT_LT(text.indexOf("Pautado"), text.indexOf("Negociable"));
    // January: the payment of a scheduled due date.
    expectIn(previewed("pcobrpn", period(Date(2027, 1, 1), Date(2027, 1, 31))),
             {"PAGO", "10.00", "Pautado"}, {"Total Negociable", "OCOB"});
}

TEST_F(CollectionReports, TheInstalmentSalesFileHasOneRowPerInstalment) {
    const auto run = [&](const char* nofold, const char* file, const char* fmt) {
        std::vector<Value> a{Value(Date(2026, 11, 1)),
                             Value(Date(2026, 11, 30)),
                             Value(1),
                             t(1, nofold),
                             t(40, file),
                             t(3, fmt)};
        std::vector<Arg> args(a.begin(), a.end());
        call("pvtscuot", args);
        // The program is given a bare file name, and the file is then expected in the fixture's
        // own directory.
        return csvText(dir.filePath(u(file)));
    };
    // By issue date, type and number, then due date; the cash invoice, the
    // dollars, the unconfirmed and the single instalment left out.
    // The engine's CSV: ";" between fields, CRLF.
    const QString head =
        u("Tipo;Número;Fecha;Cliente;Nombre;Moneda;Total;Cuotas;Cuota;Vencimiento;Importe;"
          "Pendiente;Carpeta\r\n");
    // Total and number of instalments repeat on every row of an invoice, followed by the
    // instalment's own number, date, amount and pending. FC 10 has 60,00 pending on the first
    // after the order of 40,00. The first instalment of FC 11 is fully paid and still listed, with
    // 0,00.
    const QString acme =
        u("FC;10;05/11/2026;1;ACME SA;1;300,00;3;1;05/12/2026;100,00;60,00;\r\n"
          "FC;10;05/11/2026;1;ACME SA;1;300,00;3;2;05/01/2027;100,00;100,00;\r\n"
          "FC;10;05/11/2026;1;ACME SA;1;300,00;3;3;05/02/2027;100,00;100,00;\r\n"
          "FC;11;10/11/2026;2;PEREZ JUAN;1;200,00;2;1;10/12/2026;100,00;0,00;\r\n"
          "FC;11;10/11/2026;2;PEREZ JUAN;1;200,00;2;2;10/01/2027;100,00;100,00;\r\n");
    // The pending 20,00 is 30,00 less the January payment of 10,00, though that payment is dated
    // after the period asked for. The folder fills the last column, which is blank in the rows
    // above.
    const QString folder =
        u("FC;14;20/11/2026;2;PEREZ JUAN;1;60,00;2;1;20/12/2026;30,00;20,00;GEPR\r\n"
          "FC;14;20/11/2026;2;PEREZ JUAN;1;60,00;2;2;20/01/2027;30,00;30,00;GEPR\r\n");
    EXPECT_EQ(run("0", "cuotas.csv", "CSV"), head + acme + folder);
    // With nofold at 1 the invoice that has a folder disappears with both its rows, and the others
    // stay as they were.
    EXPECT_EQ(run("1", "sincarpeta.csv", "CSV"), head + acme);
    // A reversed period or currency 0: the headings alone.
    std::vector<Value> none{Value(Date(2026, 11, 30)),
                            Value(Date(2026, 11, 1)),
                            Value(1),
                            t(1, "0"),
                            t(40, "vacio.csv"),
                            t(3, "CSV")};
    call("pvtscuot", std::vector<Arg>(none.begin(), none.end()));
    // An empty selection still writes a file. The comparison is exact, so not even a blank line
    // may follow the headings.
    EXPECT_EQ(csvText(dir.filePath("vacio.csv")), head);

    // The XLSX holds numbers as numbers and dates as dates.
    std::vector<Value> a{Value(Date(2026, 11, 1)),
                         Value(Date(2026, 11, 30)),
                         Value(1),
                         t(1, "0"),
                         t(40, "cuotas.xlsx"),
                         t(3, "XLS")};
    call("pvtscuot", std::vector<Arg>(a.begin(), a.end()));
    const QJsonArray rows = test::readXlsx(dir.filePath("cuotas.xlsx")).object()["rows"].toArray();
    // The headings are searched for because they need not be the first row of the sheet. A result
    // of -1 means they were not found, and the ASSERT below stops the test before it is used as an
    // index.
    int first = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].toArray().at(0).toObject()["v"].toString() == "Tipo") first = i;
    ASSERT_GE(first, 0);
    // Three instalments of FC 10, two of FC 11 and two of FC 14 make seven rows, with nothing
    // after the last of them.
    ASSERT_EQ(rows.size() - first - 1, 7);
    const QJsonArray row = rows[first + 1].toArray();
    EXPECT_EQ(row[0].toObject()["v"].toString(), "FC");
    EXPECT_TRUE(row[1].toObject()["v"].isDouble());
    EXPECT_EQ(row[1].toObject()["v"].toDouble(), 10.0);
    EXPECT_EQ(row[2].toObject()["v"].toString(), "2026-11-05") << "a date";
    EXPECT_EQ(row[6].toObject()["v"].toDouble(), 300.0);
    EXPECT_EQ(row[9].toObject()["v"].toString(), "2026-12-05");
    EXPECT_EQ(row[11].toObject()["v"].toDouble(), 60.0);
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
}

TEST_F(CollectionReports, EachStatementReadsThroughItsIndex) {
    // Each report once, so its statements are prepared.
    sheet();
    previewed("procobc", period(Date(2026, 12, 1), Date(2026, 12, 2)));
    previewed("pcobrpn", period(Date(2026, 12, 1), Date(2026, 12, 31)));
    std::vector<Value> a{Value(Date(2026, 11, 1)),
                         Value(Date(2026, 11, 30)),
                         Value(1),
                         t(1, "0"),
                         t(40, "plan.csv"),
                         t(3, "CSV")};
    call("pvtscuot", std::vector<Arg>(a.begin(), a.end()));
    const bool pg = vuk::test::usingPg();
    // SQLite names the index behind a primary key itself, with autoindex and the table in the
    // name, so a part of the name is compared instead of the whole.
    const QString vencimKey = pg ? "vencim_pkey" : "autoindex_vencim";
    // The values are written as SQL literals, so texts and dates carry their own quotes. The name
    // in statement must be one that the reports run above have prepared.
    struct Case {
        const char* statement;
        QStringList values;
        QString index;
    };
    const QString from = "'2026-12-01'", to = "'2026-12-31'";
    // The collection sheet's own statement gets 0 where the dialog passes 1 as the lower
    // collector, broker, department or locality. That matches the selection test, where a range
    // from 1 also finds the customers with code 0.
    const Case cases[] = {
        {"rplacob2",
         {"0", "999", "1", "999999", "0", "999", "0", "999", "0", "999", "''", "'ZZZZ'"},
         "deudor_cobr"},
        {"rplacob2.docume", {"1", "1"}, "docume_climon"},
        {"credit.vencim", {"'FC'", "10"}, vencimKey},
        {"procobc", {from, to, "'OCOB'", "'OCOC'", "1"}, "docume_dia"},
        {"pcobrpn", {from, to}, "docume_dia"},
        {"pvtscuot",
         {"'2026-11-01'", "'2026-11-30'", "1", "'FC'", "'FD'", "'FCDO'", "'FCDP'"},
         "docume_dia"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        // With so few rows PostgreSQL would favour reading a whole table even where an index fits,
        // so the plan is asked for with the scan kinds that would hide the index named.
        const QString text =
            vuk::test::planOf(*db, u(c.statement), c.values, {"seqscan", "bitmapscan"});
        bool found = false;
        // The expected index may be a list of names separated by a bar, and one of them in the
        // plan is enough.
        for (const QString& index : c.index.split('|'))
            found = found || text.contains(index, Qt::CaseInsensitive);
        EXPECT_TRUE(found) << text.toStdString();
    }
    // What the orders and the paying documents applied, and the class of
    // each due date paid, are read for a page at once (on SQLite each key
    // by its own statement).
    const std::pair<QString, QString> served[] = {{u("procobc.aplic"), u("vencim_aso")},
                                                  {u("pcobrpn.aplic"), u("vencim_aso")},
                                                  {u("pcobrpn.clase"), vencimKey}};
    for (const auto& [base, index] : served) {
        SCOPED_TRACE(base.toStdString());
        int pages = 0;
        for (const QString& name : db->statementNames()) {
            // The statements that read for a page have a name that begins with the base and a dot.
            // The bare base name counts on SQLite only; on PostgreSQL it is passed over.
            if (!name.startsWith(base + u(".")) && (pg || name != base)) continue;
            SCOPED_TRACE(name.toStdString());
            ++pages;
            EXPECT_TRUE(vuk::test::planOfLastRun(*db, name).contains(index.toLower()));
        }
        // Without this the loop would also succeed when no statement matched, for instance after a
        // statement was renamed.
        EXPECT_GT(pages, 0);
    }
}

}  // namespace
}  // namespace vuk::paramtest
