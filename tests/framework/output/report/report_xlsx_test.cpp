// The workbook a report writes itself: its numbers from their own digits,
// its texts whole in any script and with XML's own characters, an empty
// report's sheet, a package whose every part reads back to its checksum and
// that a spreadsheet program opens with the same cells.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include "framework/output/safe_file.h"
#include "framework/output/writer.h"
#include "report_fixture.h"

namespace vuk {
namespace {

using report::Row;
using test::ReportTest;

class ReportXlsx : public ReportTest {
  protected:
    // A part of the package as it is stored; python's zip reader checks
    // each part's checksum as it reads it.
    static QString part(const QString& path, const char* name = "xl/worksheets/sheet1.xml") {
        const test::Run r = test::runProgram(
            test::pythonWithOpenpyxl(),
            {"-c",
             "import sys, zipfile\n"
             "sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))",
             path, QString::fromLatin1(name)});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return r.out;
    }
};

TEST_F(ReportXlsx, NumbersAreWrittenFromTheirDigits) {
    if (test::pythonWithOpenpyxl().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    std::vector<Row> rows{
        {Value(Num::fromRaw(1234567890123456, 2)), Value(Num::fromRaw(12345, 4))},
        {Value(Num::fromRaw(-5, 2)), Value(Num(7))},
        // 1.005 has no double of its own (it is 1.00499...): rounded from
        // its digits it is 1.01.
        {Value(Num::fromRaw(1005, 3)), Value(Num::fromRaw(-250, 2))},
    };
    Report r("Cifras");
    r.rows(std::move(rows))
        .company("EMPRESA S.A.")
        .column("Importe", 22, "-9,999,999,999,999.99", 0)
        .sum()
        .column("Tasa", 10, "", 1);
    const auto o = r.run(Output::toFile("cifras.xlsx", OutputFormat::Xlsx));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const QString xml = part(o.path);
    for (const char* v : {"<v>12345678901234.56</v>", "<v>-0.05</v>", "<v>1.01</v>",
                          "<v>1.2345</v>", "<v>7</v>", "<v>-2.50</v>",
                          // 12345678901234.56 - 0.05 + 1.01
                          "<v>12345678901235.52</v>"})
        EXPECT_TRUE(xml.contains(QLatin1String(v))) << v << "\n" << xml.toStdString();

    const QJsonArray got = test::readXlsx(o.path).object()["rows"].toArray();
    const auto cell = [&](int r, int c) { return got[r - 1].toArray()[c].toObject(); };
    EXPECT_EQ(cell(5, 0)["f"].toString(), "#,##0.00");
    EXPECT_EQ(cell(5, 1)["f"].toString(), "0.0000") << "a number's own decimals";
    EXPECT_EQ(cell(6, 1)["f"].toString(), "0");
    EXPECT_EQ(cell(7, 1)["f"].toString(), "0.00");
    // The label in the first column that does not total.
    EXPECT_EQ(cell(8, 1)["v"].toString(), "Total General");
    EXPECT_DOUBLE_EQ(cell(8, 0)["v"].toDouble(), 12345678901235.52);
    EXPECT_TRUE(cell(8, 0)["b"].toBool());
}

TEST_F(ReportXlsx, TextsKeepXmlsOwnCharactersAndEveryScript) {
    if (test::pythonWithOpenpyxl().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const QString markup = QStringLiteral("A & B <c> \"d\" 'e' ]]>");
    const QString scripts = QString::fromUtf8("Ñandú € Ελληνικά Кириллица 日本語 😀");
    const QString indented = QStringLiteral("   sangría ");
    std::vector<Row> rows{{Value(markup)},
                          {Value(scripts)},
                          {Value(indented)},
                          {Value(QStringLiteral("antes") + QChar(1) + QStringLiteral("después"))}};
    Report r(QStringLiteral("Textos & <señas>"));
    r.rows(std::move(rows)).company("EMPRESA S.A.").column("Texto", 40, "", 0);
    const auto o = r.run(Output::toFile("textos.xlsx", OutputFormat::Xlsx));
    ASSERT_TRUE(o.ok) << o.error.toStdString();

    const QJsonObject doc = test::readXlsx(o.path).object();
    const QJsonArray got = doc["rows"].toArray();
    const auto text = [&](int r) { return got[r - 1].toArray()[0].toObject()["v"].toString(); };
    EXPECT_EQ(doc["sheet"].toString(), "Textos & <señas>");
    EXPECT_EQ(text(1), "Textos & <señas>");
    EXPECT_EQ(text(5), markup);
    EXPECT_EQ(text(6), scripts);
    EXPECT_EQ(text(7), indented.trimmed().prepend("   ")) << "leading blanks kept, trailing not";
    // A control character XML cannot hold, as spreadsheets write it.
    EXPECT_TRUE(part(o.path).contains(QString::fromUtf8("antes_x0001_después")));
    EXPECT_TRUE(part(o.path, "docProps/core.xml").contains("<dc:title>Textos &amp; &lt;señas&gt;"));
}

TEST_F(ReportXlsx, AnEmptyReportIsItsHeadings) {
    if (test::pythonWithOpenpyxl().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    Report r("Sin filas");
    r.rows(std::vector<Row>{})
        .company("EMPRESA S.A.")
        .param("Período", "01/01/2026 a 31/01/2026")
        .column("Código", 6, "999999", 0)
        .column("Nombre", 20, "", 1);
    const auto o = r.run(Output::toFile("vacio.xlsx", OutputFormat::Xlsx));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.rows, 0);
    EXPECT_EQ(files(), QStringList{"vacio.xlsx"});
    EXPECT_TRUE(report::workbookWhole(o.path));
    const QJsonObject doc = test::readXlsx(o.path).object();
    const QJsonArray got = doc["rows"].toArray();
    ASSERT_EQ(got.size(), 5);
    EXPECT_EQ(got[0].toArray()[0].toObject()["v"].toString(), "Sin filas");
    EXPECT_EQ(got[1].toArray()[0].toObject()["v"].toString(), "EMPRESA S.A.");
    EXPECT_EQ(got[2].toArray()[0].toObject()["v"].toString(),
              QString::fromUtf8("Período: 01/01/2026 a 31/01/2026"));
    EXPECT_EQ(got[4].toArray()[0].toObject()["v"].toString(), QString::fromUtf8("Código"));
    EXPECT_EQ(got[4].toArray()[1].toObject()["v"].toString(), "Nombre");
    EXPECT_EQ(doc["freeze"].toString(), "A6");
}

// Every part inflates to the size and checksum its directory gives; a
// workbook cut short or with a byte changed does not.
TEST_F(ReportXlsx, EveryPartReadsBackToItsChecksum) {
    const auto o = test::numbered(3000, 100).run(Output::toFile("num.xlsx", OutputFormat::Xlsx));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(report::workbookWhole(o.path));
    const QByteArray whole = test::readBytes(o.path);
    ASSERT_GT(whole.size(), 4096);
    const auto written = [&](const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    EXPECT_FALSE(report::workbookWhole(written("corto.xlsx", whole.left(whole.size() - 100))));
    QByteArray changed = whole;
    changed[1000] = char(changed[1000] ^ 0x5A);
    EXPECT_FALSE(report::workbookWhole(written("cambiado.xlsx", changed)));
}

// The read back before a file is put in place: it sees every byte written,
// and a file it finds wanting is not put in place.
TEST_F(ReportXlsx, AFileThatDoesNotReadBackIsNotPutInPlace) {
    keepOlder("libro.xlsx");
    for (const bool whole : {false, true}) {
        SafeFile f(path("libro.xlsx"));
        QString error;
        ASSERT_TRUE(f.open(&error)) << error.toStdString();
        f.writeText(u"nuevo contenido");
        QByteArray seen;
        const bool ok = f.commit(&error, [&](const QString& written) {
            seen = test::readBytes(written);
            return whole;
        });
        EXPECT_EQ(seen, "nuevo contenido");
        EXPECT_EQ(ok, whole);
        EXPECT_EQ(files(), QStringList{"libro.xlsx"}) << "no temporary file is left";
        if (!whole) {
            EXPECT_EQ(error,
                      QStringLiteral("No se pudo grabar el archivo %1: el archivo quedó incompleto")
                          .arg(path("libro.xlsx")));
            EXPECT_EQ(test::readAll(path("libro.xlsx")), "old");
        }
    }
    EXPECT_EQ(test::readAll(path("libro.xlsx")), "nuevo contenido");
}

// A report written over a file the office keeps private stays private.
TEST_F(ReportXlsx, AFileWrittenOverKeepsItsPermissions) {
    keepOlder("libro.xlsx");
    const auto own = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(path("libro.xlsx"), own));
    SafeFile f(path("libro.xlsx"));
    QString error;
    ASSERT_TRUE(f.open(&error)) << error.toStdString();
    f.writeText(u"nuevo");
    ASSERT_TRUE(f.commit(&error, {})) << error.toStdString();
    EXPECT_EQ(test::readAll(path("libro.xlsx")), "nuevo");
    const QFile::Permissions now = QFile::permissions(path("libro.xlsx"));
    EXPECT_TRUE(now.testFlags(own));
    EXPECT_FALSE(now &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}

// LibreOffice opens the workbook and, saving it as its own, keeps the cells.
TEST_F(ReportXlsx, LibreOfficeOpensItWithTheSameCells) {
    if (test::soffice().isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    if (test::pythonWithOpenpyxl().isEmpty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    const auto o = test::localities().run(Output::toFile("loc.xlsx", OutputFormat::Xlsx));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    const QString out = path("leido");
    const test::Run run = test::libreOffice({"--convert-to", "xlsx", "--outdir", out, o.path});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject doc = test::readXlsx(QDir(out).filePath("loc.xlsx")).object();
    const QJsonArray rows = doc["rows"].toArray();
    ASSERT_EQ(rows.size(), 19);
    const auto cell = [&](int r, int c) { return rows[r - 1].toArray()[c].toObject(); };
    EXPECT_EQ(doc["sheet"].toString(), "Localidades por Departamento");
    EXPECT_EQ(cell(5, 0)["v"].toString(), QString::fromUtf8("Código"));
    EXPECT_TRUE(cell(5, 3)["b"].toBool());
    EXPECT_EQ(cell(7, 1)["v"].toString(), "Centro");
    EXPECT_EQ(cell(7, 2)["v"].toString(), "2024-03-15");
    EXPECT_DOUBLE_EQ(cell(7, 3)["v"].toDouble(), 1234.5);
    EXPECT_EQ(cell(7, 3)["f"].toString(), "#,##0.00");
    EXPECT_EQ(cell(8, 1)["v"].toString(), QString::fromUtf8("Cordón"));
    EXPECT_EQ(cell(19, 0)["v"].toString(), "Total General");
    EXPECT_DOUBLE_EQ(cell(19, 3)["v"].toDouble(), 6341.71);
}

}  // namespace
}  // namespace vuk
