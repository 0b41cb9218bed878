// The preview and the printer, through their test seams, and rows read from
// a named statement of the database.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTimer>

#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "report_fixture.h"
#include "tests/support/testdb.h"

namespace vuk {
namespace {

using test::ReportTest;

class ReportPrint : public ReportTest {
  protected:
    // Printers print into PDF files of the export directory, one per job.
    void printToFiles() {
        setPrinterSetup([this](QPrinter& p, const QString& name) {
            printed.push_back(name);
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(path(QStringLiteral("job%1.pdf").arg(printed.size())));
        });
    }
    std::vector<QString> printed;
};

TEST_F(ReportPrint, UnknownPrinterFallsBackToTheDefaultWithAMessage) {
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "this machine has a default printer";
    printToFiles();
    svc.printerList = {"PDF", "Laser2"};
    const auto o = test::localities().run(Output::toPrinter("LASER9"));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(printed, std::vector<QString>{"PDF"});
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text, "No se encuentra la impresora LASER9. Se imprime en PDF");
    EXPECT_EQ(svc.boxes[0].style, kMsgInfo);
    EXPECT_EQ(o.pages, 1);
    EXPECT_TRUE(test::readBytes(path("job1.pdf")).startsWith("%PDF"));

    // A known name, in any case, prints there without a word.
    svc.boxes.clear();
    EXPECT_TRUE(test::localities().run(Output::toPrinter("laser2")).ok);
    EXPECT_EQ(printed.back(), "Laser2");
    EXPECT_TRUE(svc.boxes.empty());
}

TEST_F(ReportPrint, NoPrinterAtAllPrintsNothing) {
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "this machine has a default printer";
    printToFiles();
    svc.printerList = {};
    const auto o = test::localities().run(Output::fromCode("PRN"));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(svc.lastError(), "No hay impresoras instaladas en este equipo");
    EXPECT_TRUE(printed.empty());
}

// The preview: its page count, its Imprimir and its Exportar.
TEST_F(ReportPrint, PreviewPrintsAndExports) {
    printToFiles();
    int pages = 0;
    report::Outcome printedOut, exported;
    setPreviewHook([&](Preview& pv) {
        EXPECT_EQ(pv.report().title(), "Numerados");
        pages = pv.pageCount();
        printedOut = pv.print("PDF");
        exported = pv.exportTo(Output::toFile("desde-vista", OutputFormat::Pdf));
    });
    const auto o = test::numbered(300, 50).run(Output::fromTail("", "", "SCR"));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_GT(pages, 2);
    EXPECT_TRUE(printedOut.ok);
    EXPECT_EQ(printedOut.pages, pages);
    EXPECT_TRUE(exported.ok);
    EXPECT_EQ(exported.pages, pages);
    EXPECT_TRUE(QFile::exists(path("job1.pdf")));
    EXPECT_TRUE(QFile::exists(path("desde-vista.pdf")));
    if (test::havePdftotext()) {
        EXPECT_EQ(test::pdfText(path("job1.pdf")).count('\f'), pages);
    }
}

// The preview window itself, offscreen: it draws the pages and its Exportar
// goes through the export file dialog.
TEST_F(ReportPrint, PreviewWindowDrawsAndExports) {
    Registry::instance().intercept("wexpxls", [](Args& a) {
        a[0] = Value(Text(40, u"vista"));
        a[1] = Value(Text(3, u"XLS"));
    });
    int pages = -1;
    bool exported = false, fitsWidth = false, readable = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dlg = qobject_cast<QPrintPreviewDialog*>(w);
            if (!dlg || !dlg->isVisible()) continue;
            if (auto* pv = dlg->findChild<QPrintPreviewWidget*>()) {
                pages = pv->pageCount();
                // Readable without a window manager: most of the screen, the
                // pages as wide as the window.
                fitsWidth = pv->zoomMode() == QPrintPreviewWidget::FitToWidth;
            }
            const QRect room = dlg->screen()->availableGeometry();
            readable =
                dlg->width() >= room.width() * 3 / 4 && dlg->height() >= room.height() * 3 / 4;
            QDir().mkpath(QStringLiteral("pictures"));
            dlg->grab().save(
                QDir::current().absoluteFilePath(QStringLiteral("pictures/preview.png")));
            for (QAction* a : dlg->findChildren<QAction*>()) {
                if (a->text() == "Exportar") {
                    a->trigger();
                    exported = true;
                }
            }
            dlg->reject();
        }
    });
    const auto o = test::numbered(120, 40).run(Output::screen());
    EXPECT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_GT(pages, 1);
    EXPECT_TRUE(fitsWidth);
    EXPECT_TRUE(readable);
    EXPECT_TRUE(exported);
    EXPECT_TRUE(QFile::exists(path("vista.xlsx")));
}

TEST_F(ReportPrint, BlankDestinationRunsNothing) {
    bool previewed = false;
    setPreviewHook([&](Preview&) { previewed = true; });
    const auto o = test::localities().run(Output::fromTail("", "", "   "));
    EXPECT_FALSE(o.ok);
    EXPECT_FALSE(previewed);
    EXPECT_EQ(svc.errors, std::vector<QString>{"Debe Seleccionar Medio de Emisión"});
    EXPECT_TRUE(files().isEmpty());
}

// Rows from a named statement with its parameters, read in blocks, columns
// taken by name in any case.
class ReportQuery : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        VUK_SKIP_WITHOUT_ENGINE();
        db = test::freshDatabase();
        ASSERT_TRUE(db);
        ASSERT_TRUE(
            db->execRaw("CREATE TABLE rlocali (dptocod integer, loccod integer, locnom "
                        "varchar(30), lochab integer)"));
        for (int d = 1; d <= 4; ++d) {
            for (int l = 1; l <= 600; ++l) {
                db->prepare(
                      "t.ins",
                      "INSERT INTO rlocali (dptocod, loccod, locnom, lochab) VALUES (?, ?, ?, ?)")
                    .bindAll({Value(Num(d)), Value(Num(l)),
                              Value(QStringLiteral("Loc %1-%2").arg(d).arg(l)), Value(Num(l))})
                    .execute();
            }
        }
        db->commit();
        Context::instance().setDb(db.get());
    }
    void TearDown() override {
        Context::instance().setDb(nullptr);
        ReportTest::TearDown();
    }
    std::unique_ptr<data::Database> db;
};

TEST_F(ReportQuery, RowsOfANamedStatement) {
    Report r("Localidades");
    r.query("rlocali.rows",
            "SELECT DptoCod, LocCod, LocNom, LocHab FROM [rlocali] WITH (NOLOCK)"
            " WHERE DptoCod BETWEEN ? AND ? ORDER BY DptoCod, LocCod",
            {Value(Num(2)), Value(Num(3))})
        .column("Dpto", 3, "999", "DPTOCOD")
        .hidden()
        .column("Código", 6, "999", "loccod")
        .column("Localidad", 30, "", "LocNom")
        .column("Habitantes", 11, "999,999,999", "LocHab")
        .sum()
        .group({0});
    for (int run = 0; run < 2; ++run) {  // the statement is prepared once and runs again
        const auto o = r.run(Output::toFile("q.csv", OutputFormat::Csv));
        ASSERT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_EQ(o.rows, 1200);
        const QStringList lines = test::readAll(o.path).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1 + 2 * (1 + 600 + 1) + 1);
        EXPECT_EQ(lines[1], "Dpto: 2;;");
        EXPECT_EQ(lines[2], "1;Loc 2-1;1");
        EXPECT_EQ(lines[602], "Total Dpto: 2;;180300");
        EXPECT_EQ(lines.last(), "Total General;;360600");
    }
}

TEST_F(ReportQuery, UnknownColumnIsAnError) {
    Report r("Localidades");
    r.query("rlocali.bad", "SELECT DptoCod FROM rlocali WITH (NOLOCK)")
        .column("X", 3, "999", "NoHay");
    const auto o = r.run(Output::toFile("bad.csv", OutputFormat::Csv));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(svc.lastError(), "Columna desconocida en Localidades: NoHay");
    EXPECT_TRUE(files().isEmpty());
}

}  // namespace
}  // namespace vuk
