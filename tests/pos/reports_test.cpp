// The point-of-sale report programs on one fixture: tickets of two branches
// on three days in two currencies, with lines of two families, one ticket
// unconfirmed and one whose total differs from its lines; payments, a
// deposit and other documents of the days; orders at three statuses.

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "framework/output/output.h"
#include "framework/output/report.h"
#include "tests/pos/fixture.h"
#include "tests/support/qtapp.h"

namespace vuk::postest {
namespace {

// Printing to a PDF needs the application object.
QApplication& app() {
    // One application object is made for the whole test program and handed out again on later
    // calls, which is why callers may ask for it freely.
    return test::offscreenApp("pos_tests");
}

// The parse result is dereferenced unchecked, so the text must be a valid number; it is read at
// two decimals, the scale of the document totals.
Num money(const char* s) {
    return *Num::parse(QString::fromLatin1(s), 2);
}

// The tests below share this data and reach the programs through previewed() or call(). The
// expected figures are worked out by hand from arrange(), so changing a row there means changing
// each case that counts it.
class Reports : public vuk::test::Arranged<PosTest> {
  protected:
    // The application object is asked for in the constructor so that it exists before a test body
    // previews or prints.
    Reports() { app(); }
    void arrange() override {
        exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'ALMACEN'), (2, 'BEBIDAS')");
        exec(
            "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili) VALUES (10, 'ACEITE', 1), (20, "
            "'AGUA', 2)");
        exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (1, 'PEREZ'), (2, 'GOMEZ')");
        // The total agrees with the lines here: 2 x 10 + 1 x 5 = 25.00. With ticket 2 it makes the
        // day's two tickets and 35.00 that several reports are expected to show.
        ticket(1, Date(2026, 12, 1), 1, 1, "25.00", 0, {{10, "2", "10"}, {20, "1", "5"}});
        ticket(2, Date(2026, 12, 1), 1, 1, "10.00", 0, {{10, "1", "10"}});
        ticket(3, Date(2026, 12, 2), 1, 2, "4.50", 0, {{20, "3", "1.5"}});
        // The header says 11.00 while its one line comes to 10.00; paudpos must list the ticket
        // with a difference of 1.00.
        ticket(4, Date(2026, 12, 3), 2, 1, "11.00", 0, {{10, "1", "10"}});  // differs
        // Status -1 keeps this ticket out of the ordinary counts: pcantick expects 3 tickets for
        // branch 2, namely 4, 6 and 7. The total matches the line, so paudpos has only the missing
        // confirmation to report.
        ticket(5, Date(2026, 12, 3), 2, 1, "5.00", -1, {{20, "1", "5"}});   // unconfirmed
        // Tickets 6 and 7 add up to 0.25, so their average falls exactly on half a cent and tests
        // the rounding.
        ticket(6, Date(2026, 12, 2), 2, 1, "0.10", 0, {{20, "1", "0.10"}});
        ticket(7, Date(2026, 12, 2), 2, 1, "0.15", 0, {{20, "1", "0.15"}});
        doc("PAGO", 1, Date(2026, 12, 1), 1, 1, "100.00", 0);
        doc(u("SEÑA"), 1, Date(2026, 12, 1), 1, 2, "50.00", 0);
        doc("CCDO", 1, Date(2026, 12, 2), 1, 1, "30.00", 0);
        doc("PAGO", 2, Date(2026, 12, 2), 1, 1, "70.00", -1);  // unconfirmed
        // These documents give pkresext its net for the day: tickets 35.00 + 40.00 + 60.00 + 8.00
        // - 15.00 = 128.00. Invoice 10 stays out because ticket 1 already carries its 25.00.
        doc("FCDO", 9, Date(2026, 12, 1), 1, 1, "40.00", 0);
        doc("FCDO", 10, Date(2026, 12, 1), 1, 1, "25.00", 0, "TICK");  // made from ticket 1
        doc("FCRE", 11, Date(2026, 12, 1), 1, 1, "60.00", 0);
        doc("DC", 12, Date(2026, 12, 1), 1, 1, "8.00", 0);
        doc("NC", 13, Date(2026, 12, 1), 1, 1, "15.00", 0);
        // The three statuses are the ones pkprefac has to tell apart: -1 is shown as NC, 0 as OK
        // and 2 as TF.
        order(1, -1);
        order(2, 0);
        order(3, 2);
        // Written directly because doc() sets neither PediFch nor PediNro. Both match order 3, so
        // pkprefac can show this invoice next to that order.
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, "
            "DocuTotal, DocuStatus, SucuCod, PediFch, PediNro) VALUES ('FCRE', 20, "
            "'2026-12-05', 2, 1, 33.00, 0, 1, '2026-12-05', 3)");
    }
    // Quantity and price stay as text so that they are parsed as exact decimals, at four and five
    // places, without passing through floating point.
    struct Line {
        int product;
        const char* qty;
        const char* price;
    };
    // The total is taken as given and never computed from the lines; that is what lets ticket 4
    // disagree with its own. The header goes in before the lines.
    void ticket(int nro, const Date& day, int branch, int currency, const char* total, int status,
                std::vector<Line> lines) {
        doc("TICK", nro, day, branch, currency, total, status);
        // Line numbers start at 1, since the counter is raised before it is used.
        int n = 0;
        for (const Line& l : lines)
            exec(
                "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, "
                "DocuBoniLi) VALUES ('TICK', ?, ?, ?, ?, ?, 0)",
                {nro, ++n, l.product, Value(*Num::parse(QString::fromLatin1(l.qty), 4)),
                 Value(*Num::parse(QString::fromLatin1(l.price), 5))});
    }
    // The customer is fixed at 1, PEREZ, so the expected lines show that name for these documents.
    // An empty afc means the document was not made from another one.
    void doc(const QString& tip, int nro, const Date& day, int branch, int currency,
             const char* total, int status, const QString& afc = {}) {
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, "
            "DocuTotal, DocuStatus, SucuCod, DocuAfcTip) VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?)",
            {Text(7, tip), nro, Value(day), currency, Value(money(total)), status, branch,
             Text(7, afc)});
    }
    // Orders belong to customer 2 in branch 1, with one issue day, one delivery day and one total.
    // Only number and status vary, so a difference between their report lines comes from the
    // status.
    void order(int nro, int status) {
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, "
            "DocuTotal, DocuStatus, SucuCod, PediFch, PediNro) VALUES ('PEDI', ?, "
            "'2026-12-04', 2, 1, ?, ?, 1, '2026-12-05', ?)",
            {nro, Value(money("12.00")), status, nro});
    }
    // The report's lines in the preview, blanks squeezed.
    QStringList previewed(const QString& program, std::vector<Arg> args) {
        // Filled by the hook below while the report runs. Pages are joined into one list, so a
        // match does not depend on where a page ends.
        QStringList lines;
        // The hook holds a reference to the local list, so it must be removed before this method
        // returns; a later preview would otherwise write to a list that is gone.
        setPreviewHook([&](Preview& p) {
            for (const QStringList& page : p.report().pageTexts(200))
                for (const QString& l : page) lines << l.simplified();
        });
        EXPECT_TRUE(call(program, std::move(args)));
        setPreviewHook({});
        return lines;
    }
    // Gives the four arguments the reports have in common, December 2026 and branches 1 to 99,
    // then the tails. A null tail is left out, while an empty string is added as an argument, so
    // period("", "SCR") yields six arguments and period(nullptr, nullptr) four.
    static std::vector<Arg> period(const char* tail1, const char* tail2,
                                   const char* tail3 = nullptr) {
        std::vector<Arg> a{Value(Date(2026, 12, 1)), Value(Date(2026, 12, 31)), 1, 99};
        if (tail1) a.emplace_back(tail1);
        if (tail2) a.emplace_back(tail2);
        if (tail3) a.emplace_back(tail3);
        return a;
    }
    static bool has(const QStringList& lines, const QString& line) { return lines.contains(line); }
};

// Each report's lines and totals, in order, and lines it must not show.
TEST_F(Reports, EachReportShowsItsLinesAndTotals) {
    // The wanted lines must appear in the order given, with other lines allowed between them; the
    // absent ones may not appear anywhere. Both are compared as whole lines after squeezing
    // blanks.
    struct Case {
        const char* program;
        std::vector<Arg> args;
        QStringList lines;
        QStringList absent;
    };
    // Takes the base list by value, so extending it for one case leaves the shared arguments as
    // they were for the next.
    const auto with = [](std::vector<Arg> a, std::initializer_list<Arg> more) {
        for (const Arg& m : more) a.push_back(m);
        return a;
    };
    const std::vector<Arg> p = period(nullptr, nullptr);
    // Some figures come from ticket headers and some from lines, and ticket 4 shows which: for
    // branch 2 pkresdix expects 11.25 (11.00 + 0.10 + 0.15), while pkpelvaro expects 10.25 because
    // it adds the 10.00 of the line. In the pkprefac cases only the first two extra arguments
    // vary: S with A gives all three orders and the invoice, N with S only order 3, S with N the
    // orders 1 and 2.
    const Case cases[] = {
        {"pkpap",
         with(p, {"", "SCR"}),
         {"Sucursal 001", u("Día 01/12/2026"), "Moneda 1", "1 PAGO 1 1 PEREZ 100.00",
          "Total Moneda 1 100.00", "Moneda 2", u("2 SEÑA 1 1 PEREZ 50.00"), "Total Moneda 2 50.00",
          u("Día 02/12/2026"), "1 CCDO 1 1 PEREZ 30.00"},
         {"1 PAGO 2 1 PEREZ 70.00", "Total General"}},
        {"pkresdix",
         with(p, {"", "SCR"}),
         {"Sucursal 001", "Moneda 1", "1 01/12/2026 2 35.00", "Total Moneda 1 2 35.00", "Moneda 2",
          "2 02/12/2026 1 4.50", "Sucursal 002", "1 02/12/2026 2 0.25", "1 03/12/2026 1 11.00",
          "Total Moneda 1 3 11.25"},
         {"Total General"}},
        {"pkresext",
         with(p, {"", "SCR"}),
         {u("Día 01/12/2026"), "1 Tickets 2 35.00", "1 Facturas Contado 1 40.00",
          u("1 Facturas Crédito 1 60.00"), u("1 Notas de Débito 1 8.00"),
          u("1 Notas de Crédito 1 15.00"), u("1 Neto del día 128.00"), u("Día 02/12/2026"),
          "2 Tickets 1 4.50", u("2 Neto del día 4.50")},
         {"1 Facturas Contado 2 65.00"}},
        {"pkresex2",
         with(p, {"", "SCR"}),
         {"Sucursal 001", u("Día 01/12/2026"), "Moneda 1", "1 1 ALMACEN 3.0000 30.00",
          "1 2 BEBIDAS 1.0000 5.00", "Total Moneda 1 4.0000 35.00", "Sucursal 002",
          u("Día 03/12/2026"), "1 1 ALMACEN 1.0000 10.00"},
         {"1 2 BEBIDAS 1.0000 5.00 x"}},
        {"paudpos",
         p,
         {"TICK 4 03/12/2026 2 11.00 10.00 1.00",
          "TICK 5 03/12/2026 2 5.00 5.00 0.00 Sin confirmar", "Tickets observados 2"},
         {"TICK 1 01/12/2026 1 25.00 25.00 0.00"}},
        {"pkprefac",
         with(p, {"S", "A", "", "", "SCR"}),
         {"1 05/12/2026 1 PEDI 1 2 GOMEZ 1 12.00 NC", "1 05/12/2026 2 PEDI 2 2 GOMEZ 1 12.00 OK",
          "1 05/12/2026 3 PEDI 3 2 GOMEZ 1 12.00 TF", "1 05/12/2026 3 FCRE 20 2 GOMEZ 1 33.00"},
         {}},
        {"pkprefac",
         with(p, {"N", "S", "", "", "SCR"}),
         {"1 05/12/2026 3 PEDI 3 2 GOMEZ 1 12.00 TF"},
         {"1 05/12/2026 1 PEDI 1 2 GOMEZ 1 12.00 NC", "1 05/12/2026 3 FCRE 20 2 GOMEZ 1 33.00"}},
        {"pkprefac",
         with(p, {"S", "N", "", "", "SCR"}),
         {"1 05/12/2026 1 PEDI 1 2 GOMEZ 1 12.00 NC", "1 05/12/2026 2 PEDI 2 2 GOMEZ 1 12.00 OK"},
         {"1 05/12/2026 3 PEDI 3 2 GOMEZ 1 12.00 TF"}},
        {"pkpelvaro",
         with(p, {"", "", "SCR"}),
         {"Sucursal 001", "Moneda 1", "1 10 ACEITE 3.0000 30.00", "1 20 AGUA 1.0000 5.00",
          "Total Moneda 1 4.0000 35.00", "Moneda 2", "2 20 AGUA 3.0000 4.50", "Sucursal 002",
          "Total Moneda 1 3.0000 10.25"},
         {}},
        // 0.25 over two tickets is 0.125: rounded half away from zero.
        {"pktickets",
         with(p, {"", "", "SCR"}),
         {"1 01/12/2026 2 35.00 17.50", "2 02/12/2026 1 4.50 4.50", "Sucursal 002",
          "1 02/12/2026 2 0.25 0.13", "1 03/12/2026 1 11.00 11.00"},
         {}},
        {"pkftickets",
         with(p, {2, 2, "", "", "SCR"}),
         {"Familias 2 - 2", "1 2 BEBIDAS 1 1.0000 5.00 5.00", "2 2 BEBIDAS 1 3.0000 4.50 4.50",
          "1 2 BEBIDAS 2 2.0000 0.25 0.13"},
         {"1 1 ALMACEN 2 3.0000 30.00 15.00"}},
        {"pcantick",
         with(p, {"", "", "SCR"}),
         {"1 01/12/2026 2", "1 02/12/2026 1", "Total Sucursal 001 3", "2 02/12/2026 2",
          "Total Sucursal 002 3", "Total General 6"},
         {}},
        // A period open on both sides and one branch.
        {"pcantick",
         {Value(Date()), Value(Date()), 2, 2, "", "", "SCR"},
         {"Total Sucursal 002 3", "Total General 3"},
         {"Total Sucursal 001 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        clear();
        const QStringList lines = previewed(u(c.program), c.args);
        // Starting at -1 makes the first search begin at index 0.
        int at = -1;
        for (const QString& l : c.lines) {
            // Searching after the previous match ties repeated headings to their place: "Moneda 1"
            // occurs under both branches, and a total has to follow the heading it belongs to.
            const int found = lines.indexOf(l, at + 1);
            // A missing line gives -1, which is never greater than the current position, so one
            // comparison covers both absent and out of order. The whole report is printed with the
            // failure.
            EXPECT_GT(found, at) << l.toStdString() << "\n" << lines.join("\n").toStdString();
            // After a miss the position stays where it was, so one missing line does not make the
            // following ones fail as well.
            if (found > at) at = found;
        }
        for (const QString& l : c.absent) EXPECT_FALSE(lines.contains(l)) << l.toStdString();
        EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
    }
}

// pkpap's format argument: a destination code or a file format.
TEST_F(Reports, TheFormatArgumentTellsTheDestination) {
    QTemporaryDir dir;
    // The export directory outlives this test, so the old value is kept and put back as the last
    // step.
    const QString before = exportDirectory();
    setExportDirectory(dir.path());
    int previews = 0;
    setPreviewHook([&](Preview&) { ++previews; });
    const QString pdf = dir.filePath("impreso.pdf");
    // Print jobs go to a PDF file in the temporary directory. No real printer is needed, and the
    // file's existence shows that the program printed.
    setPrinterSetup([&](QPrinter& p, const QString&) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    // Each case states the full outcome: how many previews, which export file, whether it printed
    // and whether a file was opened. A destination that also triggers another one therefore fails.
    struct Case {
        const char* file;
        const char* format;
        int previews;
        const char* written;  // a file in the export directory
        bool printed;
        bool excel;
    };
    // ZZZ is neither a destination nor a known format, and must leave no trace in any of the four
    // outcomes.
    const Case cases[] = {
        {"", "SCR", 1, nullptr, false, false},
        {"papeles", "SCR", 1, nullptr, false, false},  // the name is ignored
        {"", "PRN", 0, nullptr, true, false},
        {"", "MSE", 0, nullptr, false, true},
        {"papeles", "XLS", 0, "papeles.xlsx", false, false},
        {"papeles", "CSV", 0, "papeles.csv", false, false},
        {"papeles", "ZZZ", 0, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.format);
        // Counter, opened list and files are reset for each case; a file left by an earlier one
        // would count as written by this one.
        previews = 0;
        svc.opened.clear();
        QFile::remove(pdf);
        QFile::remove(dir.filePath("papeles.xlsx"));
        QFile::remove(dir.filePath("papeles.csv"));
        std::vector<Arg> a = period(c.file, c.format);
        // The result of the call is not looked at, because the cases are judged by their effects
        // alone.
        call("pkpap", a);
        EXPECT_EQ(previews, c.previews);
        EXPECT_EQ(QFile::exists(pdf), c.printed);
        EXPECT_EQ(!svc.opened.empty(), c.excel);
        // Both names are checked in every case, so XLS must not leave a CSV file either. Testing
        // the pointer first keeps a null name out of the string comparison.
        for (const char* f : {"papeles.xlsx", "papeles.csv"})
            EXPECT_EQ(QFile::exists(dir.filePath(f)), c.written && QString(f) == c.written) << f;
    }
    QFile csv(dir.filePath("papeles.csv"));
    // The file has to be written again: the ZZZ case, which ran last, began by removing the one
    // from the CSV case.
    call("pkpap", period("papeles", "CSV"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(text.contains("PEREZ"));
    EXPECT_TRUE(text.contains("PAGO"));
    setPrinterSetup({});
    setExportDirectory(before);
}

// Each report reads the documents through the index its filter needs, on
// both engines: the tickets by type and day, the other documents of the days
// by day, the orders by branch and delivery day, each document's lines by its
// key; never the whole table.
TEST_F(Reports, EachStatementReadsThroughTheIndexItsFilterNeeds) {
    // A year of tickets and orders before the period, as a till has, so that
    // PostgreSQL's planner weighs the indexes as on a real database.
    for (int i = 0; i < 400; ++i) {
        // The days run from 1 January to 27 October 2025, the first hundred of them used twice.
        // All lie before December 2026, so the period filter has many rows to leave out.
        const Date day = Date(2025, 1, 1).addDays(i % 300);
        ticket(100 + i, day, 1 + i % 2, 1, "10.00", 0, {{10, "1", "10"}});
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, "
            "DocuTotal, DocuStatus, SucuCod, PediFch, PediNro) VALUES ('PEDI', ?, ?, 2, 1, 12, "
            "2, 1, ?, ?)",
            {100 + i, Value(day), Value(day), 100 + i});
    }
    // The statistics are refreshed after the bulk insert, since PostgreSQL plans from them and
    // could otherwise work from figures that predate these rows.
    if (test::usingPg()) {
        ASSERT_TRUE(db->execRaw("ANALYZE docume"));
        ASSERT_TRUE(db->execRaw("ANALYZE doculi"));
    }
    const std::vector<Arg> p = period(nullptr, nullptr);
    const auto with = [&p](std::initializer_list<Arg> more) {
        std::vector<Arg> a = p;
        for (const Arg& m : more) a.push_back(m);
        return a;
    };
    // The reports run first because the plans checked below are those of each statement's last
    // run. The lines they return do not matter here.
    previewed("pkpap", with({"", "SCR"}));
    previewed("pkresdix", with({"", "SCR"}));
    previewed("pkresext", with({"", "SCR"}));
    previewed("pkresex2", with({"", "SCR"}));
    previewed("paudpos", p);
    previewed("pkprefac", with({"S", "A", "", "", "SCR"}));
    previewed("pkpelvaro", with({"", "", "SCR"}));
    previewed("pktickets", with({"", "", "SCR"}));
    previewed("pkftickets", with({1, 2, "", "", "SCR"}));
    previewed("pcantick", with({"", "", "SCR"}));
    // Stops here if a report failed, as the plan checks would then say nothing useful.
    ASSERT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
    struct Plan {
        const char* statement;
        QStringList indexes;
    };
    // The index behind the primary key is named by the engine itself, and each has its own naming;
    // the docume indexes have the same name on both.
    const QString lines = test::usingPg() ? u("doculi_pkey") : u("sqlite_autoindex_doculi_1");
    // Statements that join tickets to their lines need two indexes, one to find the tickets of the
    // period and one to reach each ticket's lines.
    const Plan plans[] = {
        {"pkpap.docs", {"docume_dia"}},
        {"pkresdix.tickets", {"docume_tipfch"}},
        {"pkresext.tickets", {"docume_tipfch"}},
        {"pkresext.docs", {"docume_dia"}},
        {"pkresex2.lines", {"docume_tipfch", lines}},
        {"paudpos.tickets", {"docume_tipfch"}},
        {"paudpos.lines", {"docume_tipfch", lines}},
        {"pkprefac.docs", {"docume_pedi"}},
        {"pkpelvaro.lines", {"docume_tipfch", lines}},
        {"pktickets.tickets", {"docume_tipfch"}},
        {"pkftickets.lines", {"docume_tipfch", lines}},
        {"pcantick.tickets", {"docume_tipfch"}},
    };
    for (const Plan& c : plans) {
        const QString plan = test::planOfLastRun(*db, u(c.statement));
        // Each listed index must be present, so a joined statement cannot pass on the first one
        // alone.
        for (const QString& index : c.indexes)
            EXPECT_TRUE(plan.contains(index)) << c.statement << " " << index.toStdString() << "\n"
                                              << plan.toStdString();
        // Finding the index names is not enough: the same plan could use an index for one table
        // and still read another in full.
        EXPECT_FALSE(test::scansWhole(plan, {"d", "l", "docume", "doculi"})) << c.statement << "\n"
                                                                             << plan.toStdString();
    }
}

}  // namespace
}  // namespace vuk::postest
