// The customer report programs on a small fixture: what each lists, in
// which order, and one report of each at every destination.

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPrinter>
#include <QRegularExpression>

#include "reports/customers/reports_customers.h"
#include "tests/custreports/fixture.h"
#include "tests/framework/output/report/report_fixture.h"

namespace vuk::custtest {
namespace {

// A lookup set only: named() goes through the text line by line, so its result follows the
// report's order and not the order written here.
const QStringList kNames{"ACME SA", "BETA SRL", "ZETA", "ALFA"};

// The last three values of the programs that take a file name, a format and a destination; on
// screen the first two stay blank.
std::vector<Value> screenTail() {
    return {t(40, ""), t(3, ""), t(3, "SCR")};
}

// The first list is taken by value, so a caller's list can be used again: the destination test
// appends five different tails to the same program values.
std::vector<Value> with(std::vector<Value> a, const std::vector<Value>& tail) {
    a.insert(a.end(), tail.begin(), tail.end());
    return a;
}

// The rows come by creation date within each kind: ALFA of 30/11 precedes ACME SA of 10/12, though
// its number is higher and its name sorts later.
TEST_F(CustomerReports, TheRecordsCreatedInAPeriod) {
    struct Case {
        const char* name;
        Value from, to;
        const char *clie, *prod, *prov;
        QStringList listed;
    };
    // Holds the records with an empty date too (ZETA, PAN, PROVEEDOR VIEJO), so that one listed by
    // mistake shows up in the comparison.
    const QStringList all{"ACME SA", "BETA SRL",        "ZETA",           "ALFA", "YERBA", "ARROZ",
                          "PAN",     "PROVEEDOR NUEVO", "PROVEEDOR VIEJO"};
    // The third case leaves the start blank: everything dated up to 28/12 is listed, from ARROZ of
    // 1/6 on, but an empty date does not count as an early one.
    const std::vector<Case> cases{
        {"the three kinds of the last month",
         d(2026, 11, 28),
         d(2026, 12, 28),
         "S",
         "S",
         "S",
         {"ALFA", "ACME SA", "YERBA", "PROVEEDOR NUEVO"}},
        {"customers alone", d(2026, 11, 28), d(2026, 12, 28), "S", "N", "N", {"ALFA", "ACME SA"}},
        {"a blank start never lists the empty date",
         Value(Date()),
         d(2026, 12, 28),
         "S",
         "S",
         "S",
         {"BETA SRL", "ALFA", "ACME SA", "ARROZ", "YERBA", "PROVEEDOR NUEVO"}},
        {"nothing created", d(2025, 1, 1), d(2025, 1, 31), "S", "S", "S", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString text =
            issue("prepaltas",
                  with({c.from, c.to, t(1, c.clie), t(1, c.prod), t(1, c.prov)}, screenTail()));
        EXPECT_EQ(named(text, all), c.listed) << text.toStdString();
        // YERBA stands for the products, as it is in each case that lists some. The last case asks
        // for products and finds none, and then their total line is left out as well.
        EXPECT_EQ(text.contains("Total Productos"), c.listed.contains("YERBA"))
            << text.toStdString();
    }
    const QString text = issue(
        "prepaltas",
        with({d(2026, 11, 28), d(2026, 12, 28), t(1, "S"), t(1, "S"), t(1, "S")}, screenTail()));
    // Kinds in their order, each counted.
    EXPECT_LT(text.indexOf("Clientes"), text.indexOf("Productos"));
    EXPECT_LT(text.indexOf("Productos"), text.indexOf("Proveedores"));
    // The + repeats the space before it, so the count may stand any number of columns after the
    // label.
    EXPECT_TRUE(text.contains(QRegularExpression("Total Clientes +2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Total Proveedores +1"))) << text.toStdString();
    EXPECT_TRUE(text.contains("10/12/2026"));
}

// Birthdays are compared by month and day without the year, so a span may run over the year's end;
// an impossible month or day is refused with a message.
TEST_F(CustomerReports, BirthdaysOfASpanOfDays) {
    struct Case {
        const char* name;
        int fd, fm, td, tm;
        QStringList listed;
        const char* message;
    };
    // Each span is written day, month, day, month. 15/12 to 15/1 takes in 20/12 and 10/1, yet ZETA
    // comes first: the rows go by month and day from January, not from the start of the span.
    const std::vector<Case> cases{
        {"February of a common year lists the 29th", 1, 2, 28, 2, {"ACME SA"}, ""},
        {"over the year's end, by month and day", 15, 12, 15, 1, {"ZETA", "BETA SRL"}, ""},
        {"31/2 lies between 28/2 and 1/3", 31, 2, 1, 3, {"ALFA"}, ""},
        {"the whole year", 1, 1, 31, 12, {"ZETA", "ACME SA", "ALFA", "BETA SRL"}, ""},
        {"month 13", 1, 1, 1, 13, {}, "Verificar Día y Mes"},
        {"day 0", 0, 1, 1, 2, {}, "Verificar Día y Mes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the message of an earlier case would still be the last error when a valid
        // span is checked.
        svc.errors.clear();
        const QString text =
            issue("prcltcua", with({1, 999999, c.fd, c.fm, c.td, c.tm}, screenTail()));
        EXPECT_EQ(named(text, kNames), c.listed) << text.toStdString();
        EXPECT_EQ(svc.lastError(), u(c.message));
        // An empty message marks a valid span, which opens one preview; a refused one opens none.
        // The count is that of a single run, as each valid case expects 1.
        EXPECT_EQ(previews, *c.message ? 0 : 1);
    }
    // The customer range holds.
    EXPECT_EQ(named(issue("prcltcua", with({2, 3, 1, 1, 31, 12}, screenTail())), kNames),
              (QStringList{"ZETA", "BETA SRL"}));
}

// inSpan takes the month before the day in its three pairs: the birthday, the start and the end.
// The report's own values come day first, so the two orders are easily mixed up.
TEST_F(CustomerReports, BirthdaySpansCompareMonthAndDay) {
    using reports::customers::inSpan;
    // An end of 28/2 takes in the 29th, even when the span is that single day, but goes no
    // further: 1/3 stays out.
    EXPECT_TRUE(inSpan(2, 29, 2, 1, 2, 28));
    EXPECT_TRUE(inSpan(2, 29, 2, 28, 2, 28));
    EXPECT_FALSE(inSpan(3, 1, 2, 1, 2, 28));
    // With the start later in the year than the end, a day belongs when it is on or after 15/12 or
    // on or before 15/1. Both ends count; 16/1 and 1/6 fall between them and are out.
    EXPECT_TRUE(inSpan(12, 31, 12, 15, 1, 15));
    EXPECT_TRUE(inSpan(1, 15, 12, 15, 1, 15));
    EXPECT_FALSE(inSpan(1, 16, 12, 15, 1, 15));
    EXPECT_FALSE(inSpan(6, 1, 12, 15, 1, 15));
    // 31/2 is not turned into a real date: as a plain month and day it comes after 29/2 and before
    // 1/3.
    EXPECT_TRUE(inSpan(3, 1, 2, 31, 3, 1));
    EXPECT_FALSE(inSpan(2, 29, 2, 31, 3, 1));
}

TEST_F(CustomerReports, ABrokersCustomersInNameOrder) {
    // Broker 7 and the whole customer range stay fixed. A department or locality of 0 and a blank
    // zone mean no filter: the first run lists customers with and without them.
    const auto run = [&](int dep, int loc, const char* zone, const char* last) {
        return issue("rcorcli", {7, 1, 999999, dep, loc, t(4, zone), t(1, last), t(3, "SCR")});
    };
    // Another broker's customer is left out; name order.
    QString text = run(0, 0, "", "N");
    EXPECT_EQ(named(text, kNames), (QStringList{"ACME SA", "ALFA", "BETA SRL"}))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Total Clientes +3"))) << text.toStdString();
    EXPECT_TRUE(text.contains("PUEBLO"));
    EXPECT_FALSE(text.contains("Ultima Compra"));
    // The zone keeps only its own.
    EXPECT_EQ(named(run(0, 0, "NO", "N"), kNames), QStringList{"ACME SA"});
    // Department and locality share the code 901, but BETA SRL has only the department, so two
    // filters taken one for the other would change both lists.
    EXPECT_EQ(named(run(901, 0, "", "N"), kNames), (QStringList{"ACME SA", "BETA SRL"}));
    EXPECT_EQ(named(run(0, 901, "", "N"), kNames), QStringList{"ACME SA"});
    // The last purchase: the counted sale, not the later payment nor the
    // unconfirmed invoice; a return alone gives none.
    text = run(0, 0, "", "S");
    EXPECT_TRUE(text.contains("Ultima Compra"));
    for (const QString& line : text.split('\n')) {
        if (line.contains("ACME SA")) {
            EXPECT_TRUE(line.trimmed().endsWith("05/10/2026")) << line.toStdString();
        }
        if (line.contains("BETA SRL")) {
            // With no purchase to show, the zone is the last thing printed in the line.
            EXPECT_TRUE(line.trimmed().endsWith("SU")) << line.toStdString();
        }
    }
    // A customer range.
    EXPECT_EQ(named(issue("rcorcli", {7, 2, 4, 0, 0, t(4, ""), t(1, "N"), t(3, "SCR")}), kNames),
              (QStringList{"ALFA", "BETA SRL"}));
}

// The period takes in both its ends' month only: the comment of 30/10 is out, which leaves two for
// customer 1 and one for customer 3, three in all.
TEST_F(CustomerReports, CommentsOfAPeriodByCustomer) {
    const QString text =
        issue("precocli", with({d(2026, 11, 1), d(2026, 11, 30), 1, 999999}, screenTail()));
    EXPECT_FALSE(text.contains("De octubre"));
    EXPECT_TRUE(text.contains("Pago al dia"));
    EXPECT_TRUE(text.contains("Cliente: 1 ACME SA"));
    EXPECT_TRUE(text.contains("Cliente: 3 ZETA"));
    EXPECT_LT(text.indexOf("ACME SA"), text.indexOf("ZETA"));
    EXPECT_TRUE(text.contains(QRegularExpression("Comentarios del Cliente 1 +2")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Total Comentarios +3"))) << text.toStdString();
    // The long comment runs on over the lines of its row, whole.
    const QStringList lines = text.split('\n');
    // A QStringList search by expression must match the whole line, hence the .* at both ends.
    const int at = int(lines.indexOf(QRegularExpression(".*03/11/2026 +ANA +Pide que.*")));
    // Stops here when the line is not found, because the next statement would index the list with
    // -1.
    ASSERT_GE(at, 0) << text.toStdString();
    // The column where the comment's text begins. A following line belongs to the same comment
    // while it is blank to the left of that column and not blank altogether.
    const qsizetype col = lines[at].indexOf("Pide");
    QStringList words;
    for (int i = at; i < lines.size() && (i == at || lines[i].left(col).trimmed().isEmpty()) &&
                     !lines[i].trimmed().isEmpty();
         ++i)
        words << lines[i].mid(col).split(' ', Qt::SkipEmptyParts);
    // The words are joined by single spaces, as in the original text, so a word cut in two by the
    // line break would fail as surely as a missing one.
    EXPECT_EQ(words.join(QLatin1Char(' ')), u(kLongComment)) << text.toStdString();
    // The customer range.
    const QString one =
        issue("precocli", with({d(2026, 11, 1), d(2026, 11, 30), 3, 3}, screenTail()));
    EXPECT_FALSE(one.contains("ACME"));
    EXPECT_TRUE(one.contains("Otro cliente"));
}

TEST_F(CustomerReports, LabelsOfARange) {
    const QString text = issue("rclienv", {1, 4, t(3, "SCR")});
    // Labels follow the customer number, so ALFA, number 4, comes last.
    EXPECT_EQ(named(text, kNames), (QStringList{"ACME SA", "BETA SRL", "ZETA", "ALFA"}));
    for (const QString& line : text.split('\n')) {
        if (line.contains("ACME SA")) {
            EXPECT_TRUE(line.contains("Calle 1"));
            EXPECT_TRUE(line.contains("PUEBLO"));
            EXPECT_TRUE(line.trimmed().endsWith("DEPTO")) << line.toStdString();
        }
        if (line.contains("ALFA")) {
            // Without locality or department the label ends at the address.
            EXPECT_TRUE(line.trimmed().endsWith("Calle 4")) << line.toStdString();
        }
    }
    EXPECT_EQ(named(issue("rclienv", {2, 3, t(3, "SCR")}), kNames),
              (QStringList{"BETA SRL", "ZETA"}));
}

// Every report program of the customer reports to every destination: the
// preview, the printer into a PDF, XLSX and CSV files, and Excel.
TEST_F(CustomerReports, EveryProgramToEveryDestination) {
    // How a program takes its destination: Tail after a file name and format, Dest as the only
    // value, Broker as a destination that a name and format may follow.
    enum class Form { Tail, Dest, Broker };
    struct Program {
        const char* name;
        std::vector<Value> values;
        Form form;
        const char* expect;  // a text every destination holds
    };
    const std::vector<Program> programs{
        {"rclienv", {1, 4}, Form::Dest, "ACME SA"},
        {"rcorcli", {7, 1, 999999, 0, 0, t(4, ""), t(1, "S")}, Form::Broker, "ACME SA"},
        {"precocli", {d(2026, 11, 1), d(2026, 11, 30), 1, 999999}, Form::Tail, "Pago al dia"},
        {"prcltcua", {1, 999999, 1, 1, 31, 12}, Form::Tail, "BETA SRL"},
        {"prepaltas",
         {d(2026, 11, 1), d(2026, 12, 31), t(1, "S"), t(1, "S"), t(1, "S")},
         Form::Tail,
         "PROVEEDOR NUEVO"},
    };
    // The position of each destination goes into the file name below: precocli to CSV is
    // precocli_3.
    enum class To { Screen, Printer, Xlsx, Csv, Excel };
    const auto tail = [](Form f, To to, const QString& file) -> std::vector<Value> {
        const Value name(Text(40, file));
        switch (to) {
            case To::Screen:
                return f == Form::Tail ? screenTail() : std::vector<Value>{t(3, "SCR")};
            case To::Printer:
                return f == Form::Tail ? std::vector<Value>{t(40, ""), t(3, ""), t(3, "PRN")}
                                       : std::vector<Value>{t(3, "PRN")};
            // Excel is named in the format's place, with FIL as destination, by the Tail programs,
            // and as the destination itself by the others.
            case To::Excel:
                return f == Form::Tail ? std::vector<Value>{t(40, ""), t(3, "MSE"), t(3, "FIL")}
                                       : std::vector<Value>{t(3, "MSE")};
            case To::Xlsx:
            case To::Csv: {
                const Value fmt(Text(3, to == To::Xlsx ? u"XLS" : u"CSV"));
                if (f == Form::Tail) return {name, fmt, t(3, "FIL")};
                // The destination is XLS for both kinds of file here; the format after the name
                // tells CSV from XLSX.
                if (f == Form::Broker) return {t(3, "XLS"), name, fmt};
                // The destination alone asks the export file dialog itself.
                return {t(3, "XLS")};
            }
        }
        return {};
    };
    const QString pdf = dir.filePath("impreso.pdf");
    // Sends what would be printed to a PDF file, which can then be looked for and read.
    setPrinterSetup([&](QPrinter& p, const QString&) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    for (const Program& p : programs) {
        for (To to : {To::Screen, To::Printer, To::Xlsx, To::Csv, To::Excel}) {
            const QString file = QStringLiteral("%1_%2").arg(p.name).arg(int(to));
            SCOPED_TRACE(file.toStdString());
            svc.errors.clear();
            svc.opened.clear();
            // All programs print to this one path, so a PDF left by the one before would pass for
            // the next one's.
            QFile::remove(pdf);
            const QString ext = to == To::Csv ? u("csv") : u("xlsx");
            // Answers in place of the export file dialog, with the name and format of this pass.
            // It is set anew each time because it refers to variables of the loop's body.
            Registry::instance().intercept("wexpxls", [&](Args& a) {
                a[0] = Value(Text(40, file));
                a[1] = Value(Text(3, to == To::Csv ? u"CSV" : u"XLS"));
            });
            const QString text = issue(p.name, with(p.values, tail(p.form, to, file)));
            EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
            switch (to) {
                case To::Screen:
                    EXPECT_EQ(previews, 1);
                    EXPECT_TRUE(text.contains(u(p.expect))) << text.toStdString();
                    break;
                case To::Printer:
                    EXPECT_TRUE(QFile::exists(pdf));
                    if (test::havePdftotext()) {
                        EXPECT_TRUE(test::pdfText(pdf).contains(u(p.expect)));
                    }
                    break;
                case To::Xlsx:
                case To::Csv: {
                    // The program is given the bare name; the folder and the extension are added
                    // by the export.
                    const QString path = dir.filePath(file + '.' + ext);
                    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
                    if (to == To::Csv) {
                        EXPECT_TRUE(test::readAll(path).contains(u(p.expect)));
                    } else if (!test::pythonWithOpenpyxl().isEmpty()) {
                        // The workbook's cells are searched as JSON text, and only where Python
                        // with openpyxl is at hand; the file's existence is checked in any case.
                        EXPECT_TRUE(QJsonDocument(test::readXlsx(path))
                                        .toJson()
                                        .contains(QByteArray(p.expect)));
                    }
                    break;
                }
                case To::Excel:
                    ASSERT_EQ(svc.opened.size(), 1u);
                    EXPECT_TRUE(svc.opened[0].endsWith(".xlsx"));
                    break;
            }
            EXPECT_EQ(previews, to == To::Screen ? 1 : 0);
        }
    }
    // The setup refers to the local pdf path, so it must not stay in place after the test.
    setPrinterSetup({});
}

}  // namespace
}  // namespace vuk::custtest
