// One grouped report rendered to each file format, read back from the file.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include "framework/core/registry.h"
#include "report_fixture.h"

namespace vuk {
namespace {

using test::ReportTest;

class ReportFiles : public ReportTest {};

TEST_F(ReportFiles, XlsxHoldsNumbersDatesGroupsAndTotals) {
    if (test::pythonWithOpenpyxl().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const auto o = test::localities().run(Output::toFile("loc", OutputFormat::Xlsx));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.path, path("loc.xlsx"));
    EXPECT_EQ(o.rows, 7);
    EXPECT_EQ(files(), QStringList{"loc.xlsx"}) << "no temporary file is left";

    const QJsonObject doc = test::readXlsx(o.path).object();
    const QJsonArray rows = doc["rows"].toArray();
    const auto cell = [&](int r, int c) { return rows[r - 1].toArray()[c].toObject(); };
    const auto text = [&](int r, int c) { return cell(r, c)["v"].toString(); };
    const auto number = [&](int r, int c) {
        return QString::number(cell(r, c)["v"].toDouble(), 'f', 2);
    };

    EXPECT_EQ(doc["sheet"].toString(), "Localidades por Departamento");
    EXPECT_EQ(text(1, 0), "Localidades por Departamento");
    EXPECT_TRUE(cell(1, 0)["b"].toBool());
    EXPECT_EQ(text(2, 0), "EMPRESA DE PRUEBA S.A.");
    EXPECT_EQ(text(3, 0), "Departamentos: 1 a 3");
    // Headings of the printed columns only, bold, frozen above the rows.
    EXPECT_EQ(text(5, 0), "Código");
    EXPECT_EQ(text(5, 1), "Localidad");
    EXPECT_EQ(text(5, 2), "Alta");
    EXPECT_EQ(text(5, 3), "Importe");
    EXPECT_TRUE(cell(5, 3)["b"].toBool());
    EXPECT_EQ(doc["freeze"].toString(), "A6");

    EXPECT_EQ(text(6, 0), "Departamento 1 Montevideo");
    EXPECT_EQ(cell(7, 0)["v"].toDouble(), 1.0) << "a code is a number";
    EXPECT_EQ(text(7, 1), "Centro");
    EXPECT_EQ(text(7, 2), "2024-03-15");
    EXPECT_EQ(cell(7, 2)["f"].toString(), "dd/mm/yyyy");
    EXPECT_EQ(number(7, 3), "1234.50");
    EXPECT_EQ(cell(7, 3)["f"].toString(), "#,##0.00");
    EXPECT_EQ(text(8, 1), "Cordón");
    EXPECT_TRUE(cell(9, 2)["v"].isNull()) << "an empty date is a blank cell";
    EXPECT_EQ(number(9, 3), "-3.10");

    EXPECT_EQ(text(10, 0), "Total Departamento 1 Montevideo");
    EXPECT_EQ(number(10, 3), "1241.65");
    EXPECT_TRUE(cell(10, 3)["b"].toBool());
    EXPECT_EQ(text(11, 0), "Departamento 2 Canelones");
    EXPECT_EQ(number(14, 3), "100.05");
    EXPECT_EQ(text(16, 1), "Punta \"del\" Este, Sur");
    EXPECT_EQ(number(18, 3), "5000.01");
    EXPECT_EQ(text(19, 0), "Total General");
    EXPECT_EQ(number(19, 3), "6341.71");
    EXPECT_EQ(rows.size(), 19);
}

TEST_F(ReportFiles, CsvHoldsRowsSubtotalsAndTotals) {
    const auto o = test::localities().run(Output::toFile("loc.csv", OutputFormat::Csv));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(test::readBytes(o.path).startsWith("\xEF\xBB\xBF"));
    const QStringList lines = test::csvLines(o.path);
    // The users' locale: ";" between fields, "," before decimals.
    const QStringList want{
        "Código;Localidad;Alta;Importe",
        "Departamento 1 Montevideo;;;",
        "1;Centro;15/03/2024;1234,50",
        "2;Cordón;16/03/2024;10,25",
        "3;Pocitos;;-3,10",
        "Total Departamento 1 Montevideo;;;1241,65",
        "Departamento 2 Canelones;;;",
        "10;Las Piedras;31/12/2023;100,00",
        "11;Pando;01/01/2024;0,05",
        "Total Departamento 2 Canelones;;;100,05",
        "Departamento 3 Maldonado;;;",
        "20;\"Punta \"\"del\"\" Este, Sur\";29/02/2024;5000,00",
        "21;San Carlos;09/07/2024;0,01",
        "Total Departamento 3 Maldonado;;;5000,01",
        "Total General;;;6341,71",
    };
    EXPECT_EQ(lines, want);
}

TEST_F(ReportFiles, TxtKeepsThePrintedColumns) {
    const auto o = test::localities().run(Output::toFile("loc", OutputFormat::Txt));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const QStringList lines = test::readAll(o.path).split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 10);
    EXPECT_TRUE(lines[0].startsWith("EMPRESA DE PRUEBA S.A."));
    EXPECT_TRUE(lines[0].endsWith("27/12/2026 10:30"));
    EXPECT_EQ(lines[1].trimmed(), "Localidades por Departamento");
    EXPECT_EQ(lines[2], "Departamentos: 1 a 3");

    // Every amount, subtotal and total ends where the heading "Importe" ends;
    // dates start where "Alta" starts.
    const int headingAt = int(lines.indexOf(QRegularExpression("^Código.*Importe$")));
    ASSERT_GE(headingAt, 0);
    const qsizetype end = lines[headingAt].size();
    const qsizetype dateAt = lines[headingAt].indexOf("Alta");
    int amounts = 0;
    for (const QString& l : lines) {
        if (!QRegularExpression("\\d\\.\\d\\d$").match(l).hasMatch()) continue;
        ++amounts;
        EXPECT_EQ(l.size(), end) << l.toStdString();
    }
    EXPECT_EQ(amounts, 7 + 3 + 1);
    const QString centro = lines[int(lines.indexOf(QRegularExpression(".*Centro.*")))];
    EXPECT_EQ(centro.mid(dateAt, 10), "15/03/2024");
    EXPECT_TRUE(centro.startsWith("     1 Centro"));
    EXPECT_TRUE(
        lines.contains(QRegularExpression("^Total Departamento 1 Montevideo +1,241\\.65$")));
    EXPECT_TRUE(lines.contains(QRegularExpression("^Total General +6,341\\.71$")));
}

TEST_F(ReportFiles, RtfIsATableOfTheCells) {
    const auto o = test::localities().run(Output::toFile("loc", OutputFormat::Rtf));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const QString rtf = test::readAll(o.path);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.trimmed().endsWith("}"));
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
    for (const char* s : {"Las Piedras", "1,234.50", "15/03/2024", "Total General", "6,341.71",
                          "Cord\\u243?n", "\\trhdr", "\\cell", "\\row"}) {
        EXPECT_TRUE(rtf.contains(QString::fromUtf8(s))) << s;
    }
    // A row per heading, detail, group header and total line.
    EXPECT_EQ(rtf.count("\\row"), 1 + 7 + 3 + 3 + 1);
}

TEST_F(ReportFiles, PdfHasThePagesAndTheirText) {
    if (!test::havePdftotext()) GTEST_SKIP() << "poppler-utils is not installed";
    {
        const auto o = test::localities().run(Output::toFile("loc", OutputFormat::Pdf));
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(o.pages, 1);
        const QString text = test::pdfText(o.path);
        EXPECT_EQ(text.count('\f'), 1);
        for (const char* s :
             {"EMPRESA DE PRUEBA S.A.", "Localidades por Departamento", "Departamentos: 1 a 3",
              "Departamento 2 Canelones", "Las Piedras", "Total Departamento 3 Maldonado",
              "5,000.01", "6,341.71", "Página 1 de 1"}) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
        }
    }
    // Long enough for several pages: each says which of how many it is, and
    // the totals so far are carried from one page to the next.
    const auto o = test::numbered(300, 50).run(Output::toFile("num.pdf", OutputFormat::Pdf));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    ASSERT_GT(o.pages, 2);
    const QStringList pages = test::pdfText(o.path).split('\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), o.pages);
    for (int p = 0; p < o.pages; ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(o.pages)));
    }
    EXPECT_TRUE(pages[0].contains("Transporte"));
    EXPECT_FALSE(pages[0].contains("Viene de"));
    EXPECT_TRUE(pages[1].contains("Viene de"));
    EXPECT_FALSE(pages.last().contains("Transporte"));
    EXPECT_TRUE(pages.last().contains(QRegularExpression("Total General +45,150\\.00")));
}

// A report whose one printed column totals: each file puts the total's
// label on a row of its own above the figure, as the page puts it on a line
// of its own, and a signed mask groups its thousands.
TEST_F(ReportFiles, AOneColumnReportLabelsItsTotals) {
    const auto report = [] {
        Report r("Importes");
        r.rows(std::vector<report::Row>{{Value(Num(1)), Value(test::num("1234.50"))},
                                        {Value(Num(1)), Value(test::num("-10.25"))},
                                        {Value(Num(2)), Value(test::num("100000.00"))}})
            .column("Grupo", 3, "999", 0)
            .hidden()
            .column("Importe", 15, "-99,999,999.99", 1)
            .sum()
            .group({0}, [](const report::Row& v) { return "Grupo " + v[0].str(); });
        return r;
    };
    // 1,234.50 - 10.25 = 1,224.25; and 100,000.00: 101,224.25 in all.
    ASSERT_TRUE(report().run(Output::toFile("uno", OutputFormat::Csv)).ok);
    EXPECT_EQ(test::csvLines(path("uno.csv")),
              QStringList({"Importe", "Grupo 1", "1234,50", "-10,25", "Total Grupo 1", "1224,25",
                           "Grupo 2", "100000,00", "Total Grupo 2", "100000,00", "Total General",
                           "101224,25"}));
    ASSERT_TRUE(report().run(Output::toFile("uno", OutputFormat::Txt)).ok);
    const QString txt = test::readAll(path("uno.txt"));
    EXPECT_TRUE(txt.contains("       1,234.50\n")) << txt.toStdString();
    EXPECT_TRUE(txt.contains("Total General\n")) << txt.toStdString();
    EXPECT_TRUE(txt.contains("101,224.25\n")) << txt.toStdString();
    ASSERT_TRUE(report().run(Output::toFile("uno", OutputFormat::Rtf)).ok);
    EXPECT_TRUE(test::readAll(path("uno.rtf")).contains("{\\b Total General}"));
    if (test::pythonWithOpenpyxl().isEmpty()) return;
    ASSERT_TRUE(report().run(Output::toFile("uno", OutputFormat::Xlsx)).ok);
    const QStringList rows = test::xlsxRows(path("uno.xlsx"));
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows.mid(rows.size() - 4),
              QStringList({"Total Grupo 2", "#100000.00", "Total General", "#101224.25"}));
}

// A cancel in the middle of an export leaves no file, not even a temporary
// one, and an older file of the same name as it was.
class ReportCancel : public ReportTest, public ::testing::WithParamInterface<OutputFormat> {};

TEST_P(ReportCancel, LeavesNoFile) {
    const OutputFormat f = GetParam();
    const QString name = "big." + formatExtension(f);
    keepOlder(name);
    int seen = 0;
    Report r("Grande");
    r.rows(
         [&](report::Row& row) {
             if (++seen == 500) svc.interrupt = true;  // Esc pressed half-way
             row = {Value(Num(seen))};
             return seen <= 1000;
         },
         [&] { seen = 0; })
        .column("N", 6, "999999", 0)
        .sum();
    svc.cancelAnswers = {true};
    const auto o = r.run(Output::toFile(name, f));
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.cancelled);
    EXPECT_LT(seen, 1000);
    EXPECT_EQ(files(), QStringList{name});
    EXPECT_EQ(test::readAll(path(name)), "old");
    EXPECT_EQ(svc.errors, std::vector<QString>{QString::fromUtf8(kCancelled)});
    EXPECT_EQ(svc.statusLine(), "") << "the progress line is cleared";
}

TEST_P(ReportCancel, GoesOnWhenTheUserSaysNo) {
    const OutputFormat f = GetParam();
    int seen = 0;
    Report r("Grande");
    r.rows(
         [&](report::Row& row) {
             row = {Value(Num(++seen))};
             return seen <= 2500;
         },
         [&] { seen = 0; })
        .column("N", 6, "999999", 0);
    svc.interrupt = true;  // asked at every look; the default answer goes on
    const auto o = r.run(Output::toFile("big", f));
    EXPECT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(QFile::exists(o.path));
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_TRUE(std::find(svc.statuses.begin(), svc.statuses.end(),
                          "Procesando...Por Favor Espere  2000") != svc.statuses.end());
}

INSTANTIATE_TEST_SUITE_P(Formats, ReportCancel,
                         ::testing::Values(OutputFormat::Xlsx, OutputFormat::Csv, OutputFormat::Txt,
                                           OutputFormat::Rtf, OutputFormat::Pdf),
                         [](const auto& info) { return formatCode(info.param).toStdString(); });

TEST_F(ReportFiles, ExcelOpensTheWrittenWorkbook) {
    const auto o = test::localities().run(Output::fromTail("", "MSE", "FIL"));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    ASSERT_EQ(svc.opened.size(), 1u);
    EXPECT_EQ(svc.opened[0], o.path);
    EXPECT_TRUE(o.path.endsWith(".xlsx"));
    EXPECT_TRUE(test::readBytes(o.path).startsWith("PK"));
    EXPECT_TRUE(files().isEmpty()) << "a temporary file, not the export directory";
    if (!test::pythonWithOpenpyxl().isEmpty()) {
        const QJsonArray rows = test::readXlsx(o.path).object()["rows"].toArray();
        EXPECT_EQ(rows.last().toArray()[0].toObject()["v"].toString(), "Total General");
    }
    QFile::remove(o.path);
}

// The file destination asks the export file dialog; the next export of the
// same report is offered the name and format chosen the first time, and a
// blank name exports nothing and says nothing.
TEST_F(ReportFiles, FileDestinationAsksTheExportFileDialog) {
    std::vector<std::pair<QString, QString>> offered;
    std::deque<std::pair<QString, QString>> answers{{"primero", "CSV"}, {"", ""}};
    Registry::instance().intercept("wexpxls", [&](Args& a) {
        offered.emplace_back(a[0].str(), a[1].str());
        a[0] = Value(Text(40, answers.front().first));
        a[1] = Value(Text(3, answers.front().second));
        answers.pop_front();
    });
    const Report r = test::localities();
    const auto first = r.run(Output::fromCode("XLS"));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.path, path("primero.csv"));
    // The status line says where it went.
    EXPECT_EQ(svc.statusLine(), exportedLine(path("primero.csv")));
    EXPECT_TRUE(svc.statusLine().startsWith("Archivo generado: "));
    const auto second = r.run(Output::fromCode("XLS"));
    EXPECT_FALSE(second.ok);
    EXPECT_TRUE(svc.errors.empty());
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], std::make_pair(QString(), QString()));
    EXPECT_EQ(offered[1], std::make_pair(QString("primero"), QString("CSV")));
    EXPECT_EQ(files(), QStringList{"primero.csv"});
}

TEST_F(ReportFiles, ExportNamesStayInTheExportDirectory) {
    QString err;
    EXPECT_EQ(resolveExportPath("ventas", OutputFormat::Xlsx, &err), path("ventas.xlsx"));
    EXPECT_EQ(resolveExportPath("ventas.xls", OutputFormat::Xlsx, &err), path("ventas.xlsx"));
    EXPECT_EQ(resolveExportPath("sub/v.txt", OutputFormat::Txt, &err), path("sub/v.txt"));
    EXPECT_EQ(resolveExportPath(" informe ", OutputFormat::Pdf, &err), path("informe.pdf"));
    EXPECT_TRUE(resolveExportPath("../fuera", OutputFormat::Csv, &err).isEmpty());
    EXPECT_FALSE(err.isEmpty());
    const auto o = test::localities().run(Output::toFile("../fuera", OutputFormat::Csv));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(svc.errors.size(), 1u);
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("../fuera.csv")));
}

}  // namespace
}  // namespace vuk
