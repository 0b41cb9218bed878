// CSV for the users' spreadsheet: texts that a spreadsheet would take for a
// formula are written after an apostrophe (numbers never are), and the file
// opens under the users' locale (Spanish, Uruguay) with dates as dates and
// amounts as numbers, read back through LibreOffice where it is installed.

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include "report_fixture.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk {
namespace {

using test::ReportTest;

class ReportCsv : public ReportTest {};

// Customers whose names a spreadsheet would read as formulas, an amount
// each, grouped under a label that would read as one too.
Report customers(const std::vector<QString>& names) {
    std::vector<report::Row> rows;
    int n = 0;
    for (const QString& name : names)
        rows.push_back({Value(Num(1)), Value(Num(++n)), Value(name), Value(test::num("-3.10"))});
    Report r("Clientes");
    r.rows(std::move(rows))
        .column("Grupo", 1, "9", 0)
        .hidden()
        .column("Cliente", 6, "999999", 1)
        .column("Nombre", 30, "", 2)
        .column("Saldo", 12, "9,999,999.99", 3)
        .sum()
        .group({0}, [](const report::Row&) { return QStringLiteral("=HYPERLINK(\"x\")"); })
        .noGrandTotal();
    return r;
}

TEST_F(ReportCsv, FormulaLikeTextsGoAfterAnApostropheNumbersNever) {
    struct Case {
        QString name;
        QString field;
    };
    const std::vector<Case> cases{
        {"=1+2 fórmula", "'=1+2 fórmula"},
        {"+59899123456", "'+59899123456"},
        {"-5 kg", "'-5 kg"},
        {"@SUMA(A1)", "'@SUMA(A1)"},
        {"\tTabulador", "'\tTabulador"},
        {"\rRetorno", "\"'\rRetorno\""},
        {"=A1;B1", "\"'=A1;B1\""},
        {"Juan = Pedro", "Juan = Pedro"},
        {" =con blanco", " =con blanco"},
        {"Comercial del Sur", "Comercial del Sur"},
    };
    std::vector<QString> names;
    for (const Case& c : cases) names.push_back(c.name);
    const auto o = customers(names).run(Output::toFile("clientes.csv", OutputFormat::Csv));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const QStringList lines = test::csvLines(o.path);
    ASSERT_EQ(lines.size(), int(cases.size()) + 3);
    EXPECT_EQ(lines[0], "Cliente;Nombre;Saldo");
    EXPECT_EQ(lines[1], "\"'=HYPERLINK(\"\"x\"\")\";;") << "a group's label is a text too";
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(lines[int(i) + 2], QStringLiteral("%1;%2;-3,10").arg(i + 1).arg(cases[i].field))
            << cases[i].name.toStdString();
    }
    EXPECT_EQ(lines.last(), "\"Total =HYPERLINK(\"\"x\"\")\";;-31,00")
        << "a total's label begins with its word";
}

// Each kind of field as the file holds it: texts less the blanks that pad
// them, quoted around a ";", a quote or a line break wherever it stands
// (after accents too), after an apostrophe when they read as a formula;
// amounts with "," before their decimals, negative ones and those of no
// decimals; dates day first, the empty one as nothing.
TEST_F(ReportCsv, EachFieldAsTheFileHoldsIt) {
    struct Case {
        QString text;
        Num amount;
        Date day;
        QString line;
    };
    const std::vector<Case> cases{
        {"Centro", test::num("1234.50"), Date(2024, 3, 15), "Centro;1234,50;1234,50;15/03/2024"},
        {"café con leche", test::num("-0.5"), Date(), "café con leche;-0,50;-0,5;"},
        {"Ñandú; S.A.", Num::fromRaw(7, 0), Date(2026, 12, 31),
         "\"Ñandú; S.A.\";7,00;7;31/12/2026"},
        {"Peña \"La Vieja\"", test::num("0.004"), Date(9, 3, 5),
         "\"Peña \"\"La Vieja\"\"\";0,00;0,004;05/03/0009"},
        {"-Ñu", test::num("-1234567.891"), Date(2024, 2, 29),
         "'-Ñu;-1234567,89;-1234567,891;29/02/2024"},
        {"=Ñ;x", test::num("99"), Date(2000, 1, 1), "\"'=Ñ;x\";99,00;99;01/01/2000"},
        {"dos  blancos", test::num("0"), Date(2026, 1, 9), "dos  blancos;0,00;0;09/01/2026"},
        {"línea\npartida", test::num("1.10"), Date(), "\"línea\npartida\";1,10;1,10;"},
        {"", test::num("12.345"), Date(1999, 12, 31), ";12,35;12,345;31/12/1999"},
    };
    std::vector<report::Row> rows;
    for (const Case& c : cases)
        rows.push_back({Value(Text(20, c.text)), Value(c.amount), Value(c.amount), Value(c.day)});
    Report r("Campos");
    r.rows(std::move(rows))
        .column("Texto", 20, "", 0)
        .column("Importe", 12, "9,999,999.99", 1)
        .column("Cantidad", 12, "", 2)
        .column("Fecha", 10, "99/99/9999", 3)
        .noGrandTotal();
    const auto o = r.run(Output::toFile("campos.csv", OutputFormat::Csv));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const QByteArray bytes = test::readBytes(o.path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with its byte-order mark";
    const QString all = QString::fromUtf8(bytes.mid(3));
    ASSERT_TRUE(all.endsWith("\r\n"));
    QStringList expected{"Texto;Importe;Cantidad;Fecha"};
    for (const Case& c : cases) expected << c.line;
    EXPECT_EQ(all, expected.join("\r\n") + "\r\n");
}

// What LibreOffice makes of the file under Spanish (Uruguay): the CSV filter
// with ";" between fields, '"' around texts, UTF-8, from the first line,
// and the locale es-UY (language 14346) to read numbers and dates.
TEST_F(ReportCsv, LibreOfficeUnderSpanishUruguayReadsDatesAndAmounts) {
    if (test::soffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed: the CSV is not opened in a spreadsheet";
    if (test::pythonWithOpenpyxl().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    Report r = test::localities();
    const auto o = r.run(Output::toFile("loc.csv", OutputFormat::Csv));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const auto f = customers({"=1+2 fórmula"}).run(Output::toFile("f.csv", OutputFormat::Csv));
    ASSERT_TRUE(f.ok) << f.error.toStdString();

    const QString out = path("leido");
    const test::Run run = test::libreOffice({"--infilter=CSV:59,34,76,1,,14346", "--convert-to",
                                             "xlsx", "--outdir", out, o.path, f.path});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();

    const QJsonArray rows =
        test::readXlsx(QDir(out).filePath("loc.xlsx")).object()["rows"].toArray();
    ASSERT_EQ(rows.size(), 15);
    // A value, not a reference into the row's object, which is a temporary.
    const auto cell = [&](int r, int c) -> QJsonValue {
        return rows[r].toArray()[c].toObject().value("v");
    };
    EXPECT_EQ(cell(0, 0).toString(), "Código");
    EXPECT_EQ(cell(1, 0).toString(), "Departamento 1 Montevideo");
    // 1;Centro;15/03/2024;1234,50 — a code, a text, a date and an amount.
    EXPECT_TRUE(cell(2, 0).isDouble());
    EXPECT_EQ(cell(2, 0).toDouble(), 1.0);
    EXPECT_EQ(cell(2, 1).toString(), "Centro");
    EXPECT_EQ(cell(2, 2).toString(), "2024-03-15") << "a date, day first";
    EXPECT_TRUE(cell(2, 3).isDouble());
    EXPECT_EQ(cell(2, 3).toDouble(), 1234.5);
    EXPECT_EQ(cell(4, 3).toDouble(), -3.1);
    EXPECT_TRUE(cell(4, 2).isNull()) << "an empty date is an empty cell";
    EXPECT_EQ(cell(7, 2).toString(), "2023-12-31");
    EXPECT_EQ(cell(8, 2).toString(), "2024-01-01") << "01/01, not read month first";
    EXPECT_EQ(cell(12, 2).toString(), "2024-07-09") << "09/07 is the ninth of July";
    EXPECT_EQ(cell(11, 1).toString(), "Punta \"del\" Este, Sur");
    EXPECT_EQ(cell(14, 0).toString(), "Total General");
    EXPECT_TRUE(cell(14, 3).isDouble());
    EXPECT_DOUBLE_EQ(cell(14, 3).toDouble(), 6341.71);

    // The formula-like name is a text, not a formula.
    const QJsonArray frows =
        test::readXlsx(QDir(out).filePath("f.xlsx")).object()["rows"].toArray();
    ASSERT_GE(frows.size(), 3);
    EXPECT_TRUE(frows[2].toArray()[1].toObject()["v"].toString().endsWith("=1+2 fórmula"));
    EXPECT_FALSE(frows[2].toArray()[1].toObject()["v"].toString().startsWith("="));
    EXPECT_EQ(frows[2].toArray()[2].toObject()["v"].toDouble(), -3.1);
}

}  // namespace
}  // namespace vuk
