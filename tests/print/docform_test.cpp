// The positioned form layer: a table that runs over its area goes on to the
// next page with its headings again, blocks by page, what follows the table,
// the ticket's length, the QR symbol's squares and the PDF and printer
// destinations.

#include "framework/output/docform.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

#include "framework/core/services.h"
#include "framework/output/report.h"
#include "tests/print/app.h"

namespace vuk::docform {
namespace {

// Builds the form most tests here share: blocks before the table, a table of the given length and
// a total after it. The positions are millimetres, and the tests' numbers follow from them.
Form invoiceLike(int rows) {
    Form f;
    f.title("Factura");
    f.text(10, 10, 100, 8, "EMPRESA", {14, true});
    // Limited to the first page, unlike the company name above it, which is repeated on each page.
    f.text(10, 20, 100, 5, "Sólo la primera").first();
    // The placeholders are filled in for each placed page; the page count depends on how many
    // pages the table needs.
    f.text(150, 287, 50, 5, "Página {page} de {pages}", {8, false, Align::Right});
    // The area runs from 60 to 160 mm. At 5 mm a row that is 20 slots, one taken by the headings,
    // which leaves 19 for rows.
    auto& t = f.table(10, 60, 190, 100)
                  .column("Cantidad", 20, Align::Right)
                  .column("Descripción", 130)
                  .column("Importe", 40, Align::Right)
                  .rowHeight(5);
    // The first cell holds the row's number, so a test can tell if a row was lost, repeated or
    // moved at a page break.
    for (int i = 1; i <= rows; ++i)
        t.row({QString::number(i), QStringLiteral("Artículo %1").arg(i), QStringLiteral("1,00")});
    // For a block placed after the table, the 2 is a distance below the last row and not a
    // position on the page.
    f.text(150, 2, 50, 6, "Total").after();
    return f;
}

// The pointers refer to the page's own items, so the page must outlive the result.
std::vector<const Placed*> ofKind(const Page& p, Placed::Kind k) {
    std::vector<const Placed*> out;
    for (const Placed& it : p.items)
        if (it.kind == k) out.push_back(&it);
    return out;
}

TEST(DocForm, TableRunsOnToTheNextPageWithItsHeadings) {
    // 100 mm at 5 mm a row: the headings and 19 rows a page.
    struct Case {
        int rows;
        size_t pages;
        std::vector<size_t> perPage;
    };
    // The cases sit on the edges: no rows still gives a page with headings, 19 fill a page, 20
    // push one row over, and 38 fill two pages without opening an empty third.
    const Case cases[] = {
        {0, 1, {0}}, {19, 1, {19}}, {20, 2, {19, 1}}, {38, 2, {19, 19}}, {45, 3, {19, 19, 7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const auto pages = layout(invoiceLike(c.rows));
        ASSERT_EQ(pages.size(), c.pages);
        // Counts on across the pages, so the first row of a page must continue from the last row
        // of the one before.
        int next = 1;
        for (size_t i = 0; i < pages.size(); ++i) {
            const auto heads = ofKind(pages[i], Placed::Kind::Heading);
            ASSERT_EQ(heads.size(), 3u);
            EXPECT_EQ(heads[0]->text, "Cantidad");
            EXPECT_DOUBLE_EQ(heads[0]->rect.y(), 60);
            const auto cells = ofKind(pages[i], Placed::Kind::Cell);
            // Cells come row by row with three to a row, so index r * 3 is the number cell of row
            // r. Stopping on a wrong count protects the indexing below.
            ASSERT_EQ(cells.size(), c.perPage[i] * 3);
            for (size_t r = 0; r < c.perPage[i]; ++r) {
                EXPECT_EQ(cells[r * 3]->text, QString::number(next++));
                EXPECT_DOUBLE_EQ(cells[r * 3]->rect.y(), 65 + 5.0 * double(r));
                // The small allowance keeps floating-point error from failing a row that ends
                // exactly at the area's foot.
                EXPECT_LE(cells[r * 3]->rect.bottom(), 160 + 1e-9);
            }
            const QStringList texts = pages[i].texts();
            EXPECT_TRUE(texts.contains("EMPRESA"));
            EXPECT_EQ(texts.contains("Sólo la primera"), i == 0);
            EXPECT_TRUE(texts.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(c.pages)));
            EXPECT_EQ(texts.contains("Total"), i + 1 == pages.size());
        }
        EXPECT_EQ(next, c.rows + 1);
    }
}

TEST(DocForm, WhatFollowsTheTableSitsBelowItsLastRowOrOnAPageOfItsOwn) {
    // Answers -1 when the page has no total, which is how the last check of this test shows that
    // the first page lacks it.
    auto total = [](const Page& p) {
        for (const Placed& it : p.items)
            if (it.text == "Total") return it.rect.y();
        return -1.0;
    };
    // 3 rows: headings at 60, rows to 80, the block 2 mm below.
    auto pages = layout(invoiceLike(3));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_DOUBLE_EQ(total(pages[0]), 82);

    // A table area reaching the page's foot: the block cannot follow there.
    Form f;
    // The area from 40 to 290 mm holds 50 slots, and the headings with 49 rows fill it exactly,
    // leaving no room below for a block 30 mm high.
    auto& t = f.table(10, 40, 190, 250).rowHeight(5).column("A", 50);
    for (int i = 0; i < 49; ++i) t.row({"x"});
    f.text(10, 0, 50, 30, "Total").after();
    pages = layout(f);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(ofKind(pages[1], Placed::Kind::Cell).empty());
    // On a page without rows the block starts at the top of the table's area, 40 mm, plus its own
    // distance of 0.
    EXPECT_DOUBLE_EQ(total(pages[1]), 40);
    EXPECT_LT(total(pages[0]), 0);
}

TEST(DocForm, ContinuationAreaOnLaterPages) {
    Form f;
    // The first page has 50 mm, so headings and 9 rows. Later pages use an area from 20 mm down,
    // 250 mm high, where the other 21 rows fit; the first of them sits at 25, under the repeated
    // headings.
    auto& t = f.table(10, 100, 190, 50).rowHeight(5).continuation(20, 250).column("A", 50);
    for (int i = 0; i < 30; ++i) t.row({QString::number(i)});
    const auto pages = layout(f);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(ofKind(pages[0], Placed::Kind::Cell).size(), 9u);
    const auto second = ofKind(pages[1], Placed::Kind::Cell);
    ASSERT_EQ(second.size(), 21u);
    EXPECT_DOUBLE_EQ(second[0]->rect.y(), 25);
}

TEST(DocForm, TicketIsAsLongAsItsContent) {
    Form f = Form::ticket(80);
    f.text(2, 2, 76, 6, "TICKET");
    // A height of 0 sets no limit on a ticket: the table grows with its rows and does not break to
    // a second page.
    auto& t = f.table(2, 10, 76, 0).rowHeight(4).column("Art", 50).column("Imp", 26);
    for (int i = 0; i < 100; ++i) t.row({"a", "1"});
    f.text(2, 1, 76, 5, "Total").after();
    const auto pages = layout(f);
    ASSERT_EQ(pages.size(), 1u);
    // Headings at 10, 101 rows of 4 mm, the total 1 mm below and 5 mm long.
    EXPECT_DOUBLE_EQ(pages[0].size.width(), 80);
    // This comes to 425 mm; the last 5 is the margin left under the total.
    EXPECT_DOUBLE_EQ(pages[0].size.height(), 10 + 101 * 4 + 1 + 5 + 5);
    EXPECT_EQ(ofKind(pages[0], Placed::Kind::Cell).size(), 200u);
}

TEST(DocForm, QrMatrixFollowsTheVersionOfTheText) {
    struct Case {
        QString text;
        QrLevel level;
        int version;
    };
    // Lower-case letters are outside the QR alphanumeric set, so these texts are counted in bytes.
    // One character more, 85 after 84, is enough to move to the next version. The address has 98
    // characters, too many for version 5 at M but within version 6.
    const Case cases[] = {
        {"HOLA", QrLevel::M, 1},
        // Byte capacities: version 5 holds 84 at M and 106 at L, version 6 106 at M.
        {QString(84, 'a'), QrLevel::M, 5},
        {QString(85, 'a'), QrLevel::M, 6},
        {QString(100, 'a'), QrLevel::L, 5},
        {QStringLiteral("https://www.efactura.dgi.gub.uy/consultaQR/cfe?219999990019,101,A,1,"
                        "100.00,27/12/2026,abcdEFGH1234"),
         QrLevel::M, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QrMatrix m = qrMatrix(c.text, c.level);
        EXPECT_EQ(m.version, c.version);
        // A symbol grows by 4 modules a side with each version: 21 for version 1, 37 for version
        // 5, 41 for version 6.
        EXPECT_EQ(m.width, 17 + 4 * c.version);
        ASSERT_EQ(m.dark.size(), size_t(m.width * m.width));
        // The three finder patterns: a dark 7x7 ring round a light ring.
        for (auto [ox, oy] : {std::pair{0, 0}, {m.width - 7, 0}, {0, m.width - 7}}) {
            // Offsets are from each pattern's top left corner: 0 and 6 lie on the dark ring, 1 on
            // the light ring and 3 in the dark centre. The fourth corner has no such pattern and
            // is not checked.
            EXPECT_TRUE(m.at(ox, oy));
            EXPECT_TRUE(m.at(ox + 6, oy + 6));
            EXPECT_FALSE(m.at(ox + 1, oy + 1));
            EXPECT_TRUE(m.at(ox + 3, oy + 3));
        }
    }
}

TEST(DocForm, QrIsPaintedWhereTheMatrixIsDark) {
    vuk::test::printApp();
    const QString text = QStringLiteral("Comprobante A 1234");
    Form f = Form::ticket(60);
    f.qr(10, 10, 40, text);
    const QImage img = renderPage(f, 0, 300);
    const QrMatrix m = qrMatrix(text);
    ASSERT_GT(m.width, 0);
    // k is pixels per millimetre, about 11.8 at 300 dpi, and side is the width of one module in
    // millimetres.
    const double k = 300 / 25.4, side = 40.0 / m.width;
    int wrong = 0;
    for (int y = 0; y < m.width; ++y) {
        for (int x = 0; x < m.width; ++x) {
            // Samples the middle of each module, away from edges where smoothing could give a
            // grey. With 21 modules, for example, the first centre is at 10.95 mm, pixel 129.
            const QPoint c(int((10 + (x + 0.5) * side) * k), int((10 + (y + 0.5) * side) * k));
            const bool dark = qGray(img.pixel(c)) < 128;
            // Mismatches are counted, so a shifted symbol gives one failure and not one for each
            // module.
            if (dark != m.at(x, y)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    // Nothing outside the symbol.
    EXPECT_EQ(qGray(img.pixel(int(5 * k), int(5 * k))), 255);
    EXPECT_EQ(qGray(img.pixel(int(55 * k), int(30 * k))), 255);
}

TEST(DocForm, ImagesKeepTheirProportionAndTextsWrapInsideTheirBlock) {
    vuk::test::printApp();
    QImage logo(200, 100, QImage::Format_ARGB32);
    logo.fill(Qt::black);
    Form f = Form::ticket(80);
    f.image(10, 10, 40, 40, logo);  // 40 x 20 mm drawn, from the top left
    f.text(10, 60, 30, 20, "palabras que no caben en una sola línea de treinta milímetros",
           {10, false, Align::Left, true});
    const int dpi = 254;  // 10 pixels a millimetre
    const QImage img = renderPage(f, 0, dpi);
    // At 10 pixels a millimetre the logo covers x 100 to 500 and y 100 to 300. The three samples
    // lie inside it, just below it and just to its right.
    EXPECT_LT(qGray(img.pixel(300, 150)), 64);   // inside 40 x 20
    EXPECT_EQ(qGray(img.pixel(300, 320)), 255);  // below 20 mm: not stretched
    EXPECT_EQ(qGray(img.pixel(520, 150)), 255);  // right of it
    int inked = 0, outside = 0;
    // Starts below the logo, so its black pixels are not taken for text. The block spans x 100 to
    // 400 and ends at y 800; ink beyond that counts as outside.
    for (int y = 590; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) ++(x >= 100 && x < 400 && y < 800 ? inked : outside);
    EXPECT_GT(inked, 0);
    EXPECT_EQ(outside, 0);
    // More than one line of it: ink below the first line's height.
    int lower = 0;
    for (int y = 660; y < 800; ++y)
        for (int x = 100; x < 400; ++x)
            if (qGray(img.pixel(x, y)) < 128) ++lower;
    EXPECT_GT(lower, 0);
}

// The fixture owns the scripted services and installs only a pointer to them, so they must be
// uninstalled in TearDown, before the member is destroyed. The hooks are global too and capture
// locals of the test, so they are cleared there as well.
struct Destinations : ::testing::Test {
    void SetUp() override {
        vuk::test::printApp();
        scripted = std::make_unique<ScriptedServices>();
        setServices(scripted.get());
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        setPrinterSetup({});
        setPreviewHook({});
        setServices(nullptr);
    }
    std::unique_ptr<ScriptedServices> scripted;
    QTemporaryDir dir;
};

TEST_F(Destinations, PdfFilePrinterAndPreview) {
    const Form f = invoiceLike(45);
    const QString path = dir.filePath("f.pdf");
    Outcome o = issue(f, Output::toFile(path, OutputFormat::Pdf));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.pages, 3);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with this signature, which shows that the content is a PDF and not just
    // that the name says so.
    EXPECT_TRUE(file.readAll().startsWith("%PDF"));

    // A printer not installed gives way to the first known one, saying so.
    scripted->printerList = {"OTRA"};
    QString used;
    // Records which printer was chosen and turns the job into a PDF file, so nothing reaches a
    // real printer.
    setPrinterSetup([&](QPrinter& p, const QString& name) {
        used = name;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("p.pdf"));
    });
    Output prn = Output::toPrinter("CAJA1");
    o = issue(f, prn);
    EXPECT_TRUE(o.ok) << o.error.toStdString();
    // The system's default printer comes first if there is one, otherwise the scripted list's.
    // Working it out here lets the test pass on machines with or without printers.
    const QString fallback = QPrinterInfo::defaultPrinterName().isEmpty()
                                 ? QStringLiteral("OTRA")
                                 : QPrinterInfo::defaultPrinterName();
    EXPECT_EQ(used, fallback);
    // The list must not be empty before its last entry is read.
    ASSERT_FALSE(scripted->boxes.empty());
    EXPECT_EQ(scripted->boxes.back().text,
              "No se encuentra la impresora CAJA1. Se imprime en " + fallback);
    EXPECT_TRUE(QFile::exists(dir.filePath("p.pdf")));

    int previews = 0;
    setPreviewHook([&](const Form& shown) {
        ++previews;
        EXPECT_EQ(shown.docTitle(), "Factura");
    });
    EXPECT_TRUE(issue(f, "SCR").ok);
    EXPECT_EQ(previews, 1);

    // For a person to look at.
    EXPECT_TRUE(renderPage(f, 0, 100).save("docform.png"));

    // An empty recipient must come back as a failed outcome with a message for the user.
    o = issue(f, Output::mail({}));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, "El destinatario no tiene dirección de correo");
}

}  // namespace
}  // namespace vuk::docform
