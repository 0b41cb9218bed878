// The entry screen from the menu launcher: an invoice with two lines at
// the price in force, confirmed, then posted and deleted from the programs
// the console calls; then the real windows typed into, the entry's and the
// console's.

#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>

#include "framework/frames/driver.h"
#include "framework/frames/record.h"
#include "tests/docs/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::docs::test {

using namespace vuk::ui;
using vuk::test::View;

class EntryScreenTest : public DocsTest {
  protected:
    void fill() override {
        session().branch = 1;
        // Product 7 at 12.3457 with VAT code 3 (22%), product 8 at 10 with
        // code 2 (10%); an older price of 7 is not the one in force.
        exec("INSERT INTO [PRODUC] ([Cod_prod], [Des_prod]) VALUES (7, 'SIETE')");
        exec("INSERT INTO [PRODUC] ([Cod_prod], [Des_prod]) VALUES (8, 'OCHO')");
        exec("INSERT INTO [PRODPR] ([Cod_lista], [Cod_prod], [Pcod_iva]) VALUES (1, 7, 3)");
        exec("INSERT INTO [PRODPR] ([Cod_lista], [Cod_prod], [Pcod_iva]) VALUES (1, 8, 2)");
        auto& st = db->prepare("price",
                               "INSERT INTO [FECHAP] ([Cod_lista], [Cod_prod], "
                               "[Fecha_prec], [Precio_lis]) VALUES (1, ?, ?, ?)");
        for (const auto& [prod, day, price] : {std::tuple{7, Date(2026, 1, 1), "9.5"},
                                               {7, Date(2026, 12, 1), "12.3457"},
                                               {8, Date(2026, 12, 1), "10"},
                                               {8, Date(2027, 1, 1), "11"}}) {
            st.bindAll({Value(prod), Value(day), Value(n(price, 5))});
            ASSERT_EQ(st.execute(), 0) << st.lastError().toStdString();
        }
    }
    void TearDown() override {
        closeAllScreens();
        DocsTest::TearDown();
    }
    void enterLine(Driver& d, const char* lin, const char* prod, const char* qty) {
        d.type("DocuNroLin", lin).tab();
        d.type("Cod_prod", prod).tab();
        d.type("DocuCantid", qty).tab();
        prices << d.text("Precio") + " " + d.text("Por_iva");
        d.record().confirm();
    }
    static Line L1() { return line("1", "10", "22"); }
    ScriptedHost host;
    QStringList prices;
};

TEST_F(EntryScreenTest, AnInvoiceWithTwoLinesFromTheLauncher) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList seen;
    host.script("tfactur", [&](Driver& d) {
        seen << d.record().sectionMode(d.record().currentSection());
        d.type("Nro_deudor", "10").tab();
        seen << d.text("Nom_deudor");
        d.record().confirm();
        seen << QString::number(d.record().currentSection());
        enterLine(d, "1", "7", "2");
        enterLine(d, "2", "8", "1.5");
        seen << d.text("DocuTotal");
        d.record().back();
        d.click("Confirmar Comprobante");
        seen << d.text("DocuStatus") << d.text("DocuNro");
    });
    ASSERT_TRUE(call("pfactur"));
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    // 2 x 12.3457 = 24.69 at 22%, 1.5 x 10 = 15 at 10%: 24.69 + 5.43 + 15 + 1.50.
    EXPECT_EQ(seen, QStringList({"INS", "DIEZ", "52012", "46.62", "0", "1"}));
    EXPECT_EQ(prices, QStringList({"12.34570 22.00", "10.00000 10.00"}));
    EXPECT_EQ(pending("FC", 1), "46.62");
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuTip] = 'FC' AND [DocuNro] = 1"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuTip] = 'FC' AND [DocuNro] = 1"), 2);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(amount("SELECT [Precio] FROM [DOCULI] WHERE [DocuNroLin] = 1", {}, 5), "12.34570");

    // Posted once from the console's "*".
    call("pasiven2", {Value(Text(7, u"FC")), Value(1)});
    call("pasiven2", {Value(Text(7, u"FC")), Value(1)});
    EXPECT_EQ(svc.errors, std::vector<QString>{"La generación de asiento ya fue realizada"});
    EXPECT_EQ(amount("SELECT sum([LAsiDebe]) FROM [LINAST]"), "46.62");
    EXPECT_EQ(amount("SELECT sum([LAsiHaber]) FROM [LINAST]"), "46.62");
}

TEST_F(EntryScreenTest, AnExportInvoiceBelongsToItsFolderAndCarriesNoVat) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("INSERT INTO [FOLDER] ([CarpTipo], [CarpNro], [CarpStat]) VALUES ('CE01', 5, 0)");
    exec("INSERT INTO [FOLDER] ([CarpTipo], [CarpNro], [CarpStat]) VALUES ('CE01', 6, 1)");
    QStringList seen;
    host.script("tfacexp", [&](Driver& d) {
        seen << d.text("DocuTip");
        d.type("Nro_deudor", "10").tab();
        d.record().confirm();
        if (d.record().currentSection() != 52212) return;
        enterLine(d, "1", "7", "2");
        seen << d.text("DocuTotal");
        d.close();
    });
    const auto invoice = [](int folder) {
        return call("tfacexp", {Value(Text(7)), Value(0), Value(0), Value(Text(7)), Value(0),
                                Value(Text(4, u"CE01")), Value(folder)});
    };
    ASSERT_TRUE(invoice(5));
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_FALSE(db->inTransaction());
    // 2 x 12.3457 = 24.69, no VAT whatever the product's code.
    EXPECT_EQ(seen, QStringList({"FCEX", "24.69"}));
    EXPECT_EQ(prices, QStringList({"12.34570 0.00"}));
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuTip] = 'FCEX' AND [Por_iva] = 0"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'FCEX' AND [CarpTipo] = "
                    "'CE01'"),
              1);
    EXPECT_EQ(count("SELECT [CarpNro] FROM [DOCCAR] WHERE [DocuTip] = 'FCEX' AND [DocuNro] = 1"),
              5);
    // A shipped folder takes no new invoice.
    seen.clear();
    svc.errors.clear();
    ASSERT_TRUE(invoice(6));
    EXPECT_EQ(svc.errors, std::vector<QString>{"No puede estar embarcada"});
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'FCEX'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM [DOCCAR]"), 1);
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(EntryScreenTest, APaymentAgainstTheRowsDocumentAndAnAbandonedEntry) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int fc = invoice({L1()});  // 12.20
    // The payment's amount is its one line's price.
    host.script("tpagos2", [&](Driver& d) {
        EXPECT_EQ(d.text("ArgAfcTip"), "FC");
        d.record().confirm();
        d.type("DocuNroLin", "1").tab();
        d.type("DocuCantid", "1").tab();
        d.type("Precio", "5").tab();
        d.record().confirm();
        d.record().back();
        d.click("Confirmar Comprobante");
    });
    call("peditar", {Value(Text(7, u"PAGO")), Value(0), 1, Value(Text(7, u"FC")), Value(fc)});
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_EQ(pending("FC", fc), "7.20");
    EXPECT_EQ(amount("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = 'PAGO'"), "5.00");

    // A new invoice abandoned before any commit point never half-exists:
    // no header, no lines, no number spent.
    host.script("tfactur", [&](Driver& d) {
        d.type("Nro_deudor", "20").tab();
        d.record().confirm();
        enterLine(d, "1", "7", "1");
    });
    call("pafectar", {Value(Text(6)), Value(0), Value("A"), Value(1), Value("SUPER")});
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'FC'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuTip] = 'FC' AND [DocuNro] = ?",
                    {Value(fc + 1)}),
              0);
    EXPECT_EQ(count("SELECT [NDocUlt] FROM [NUMDOC] WHERE [DocuTip] = 'FC'"), fc);
    EXPECT_FALSE(db->inTransaction());
}

// The same screens in their real windows, offscreen, typed into from the
// keyboard as a new clerk types.
class EntryViewTest : public EntryScreenTest {
  protected:
    void SetUp() override {
        EntryScreenTest::SetUp();
        vuk::test::widgetApp();
    }
    // The entry screen as the menu opens it, with its window.
    void open() {
        call("tfactur", {Value(Text(7)), Value(0), Value(0), Value(Text(7)), Value(0)});
        d = Driver::of("tfactur");
        ASSERT_TRUE(d.open());
        view = View::of(d.ptr());
    }
    // Types into the focused field and leaves it with Tab.
    void tab(const QString& keys) {
        if (!keys.isEmpty()) view.retype(keys);
        view.key(Qt::Key_Tab);
    }
    QString focusedField() const {
        return view.focused() ? view.focused()->objectName() : QString();
    }
    int headers() { return count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'FC'"); }
    // A new invoice's header, dated and of customer 10, typed and tabbed
    // through to its lines.
    void typeHeader() {
        view.tabThrough({"", "27/12/2026", "10"});
        while (focusedField() != "DocuNroLin" && svc.errors.empty()) tab("");
    }

    Driver d{nullptr};
    View view;
};

TEST_F(EntryViewTest, ARealisticInvoiceFromTheKeyboard) {
    VUK_SKIP_WITHOUT_ENGINE();
    open();
    ASSERT_EQ(focusedField(), "DocuNro");
    tab("");  // a new invoice
    ASSERT_EQ(focusedField(), "DocuFchEmi");
    tab("27/12/2026");
    tab("10");
    EXPECT_EQ(view.text("Nom_deudor"), "DIEZ");
    // Moneda, the discounts, the affected document and the comment as they stand.
    while (focusedField() != "DocuNroLin" && svc.errors.empty()) tab("");
    ASSERT_EQ(focusedField(), "DocuNroLin");
    tab("1");
    tab("7");
    tab("12");
    tab("150.50");
    tab("22");
    EXPECT_EQ(view.text("DocuCantid"), "12.0000");
    EXPECT_EQ(view.text("Precio"), "150.50000");
    EXPECT_EQ(view.text("Por_iva"), "22.00");
    QDir().mkpath("pictures");
    ASSERT_TRUE(
        view.window()->grab().save(QDir::current().absoluteFilePath("pictures/tfactur.png")));
    tab("");  // the line is written
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    const int nro = int(d.value("DocuNro").toInt());
    ASSERT_GT(nro, 0);
    EXPECT_EQ(scalar("SELECT [DocuFchEmi] FROM [DOCUME] WHERE [DocuTip] = 'FC' AND [DocuNro] = ?",
                     {Value(nro)})
                  .left(10),
              "2026-12-27");
    EXPECT_EQ(amount("SELECT [DocuCantid] FROM [DOCULI] WHERE [DocuNro] = ?", {Value(nro)}, 4),
              "12.0000");
    EXPECT_EQ(amount("SELECT [Precio] FROM [DOCULI] WHERE [DocuNro] = ?", {Value(nro)}, 5),
              "150.50000");
    EXPECT_EQ(amount("SELECT [Por_iva] FROM [DOCULI] WHERE [DocuNro] = ?", {Value(nro)}), "22.00");
    // 12 x 150.50 = 1,806.00 and 22 % VAT.
    EXPECT_EQ(amount("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuNro] = ?", {Value(nro)}),
              "2203.32");

    // Back into the header by a click and down again: the header is written
    // once, and nothing is said.
    view.click("DocuFchEmi");
    EXPECT_EQ(focusedField(), "DocuFchEmi");
    while (focusedField() != "DocuNroLin" && svc.errors.empty()) tab("");
    EXPECT_EQ(svc.errors, std::vector<QString>{});
    EXPECT_EQ(headers(), 1);

    view.press("Confirmar Comprobante");
    EXPECT_EQ(svc.errors, std::vector<QString>{});
    EXPECT_EQ(d.text("DocuStatus"), "0");
}

// The clerk's two paths to a confirmed invoice with one line: Alt+C on the
// line, then Tab through the next, empty line to "Confirmar Comprobante" and
// Space; or Alt+C on the lines' code as soon as the header is written, then
// the line, Tab to the button and Space. Either way the document holds the
// one line typed, never an empty one.
TEST_F(EntryViewTest, OnlyTheLinesTypedAreStored) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const bool confirmOnTheCode : {false, true}) {
        SCOPED_TRACE(confirmOnTheCode ? "Alt+C on the lines' code first" : "Alt+C on the line");
        open();
        typeHeader();
        ASSERT_EQ(focusedField(), "DocuNroLin");
        const int nro = int(d.value("DocuNro").toInt());
        ASSERT_GT(nro, 0);  // the header is written
        if (confirmOnTheCode) {
            view.key(Qt::Key_C, Qt::AltModifier);
            EXPECT_EQ(focusedField(), "DocuNroLin");
        }
        view.tabThrough({"1", "7", "12", "150.50"});
        if (!confirmOnTheCode) {
            view.key(Qt::Key_C, Qt::AltModifier);
            EXPECT_EQ(focusedField(), "DocuNroLin");
            EXPECT_EQ(view.text("DocuNroLin"), "0");
        }
        ASSERT_TRUE(view.tabTo("Confirmar Comprobante"));
        view.key(Qt::Key_Space);
        for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
        EXPECT_EQ(count("SELECT [DocuStatus] FROM [DOCUME] WHERE [DocuTip] = 'FC' AND "
                        "[DocuNro] = ?",
                        {Value(nro)}),
                  0);
        std::vector<QStringList> rows;
        ASSERT_TRUE(db->queryRaw(QStringLiteral("SELECT DocuNroLin, Cod_prod, DocuCantid FROM "
                                                "DOCULI WHERE DocuTip = 'FC' AND DocuNro = %1")
                                     .arg(nro),
                                 &rows));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].value(0).toInt(), 1);
        EXPECT_EQ(rows[0].value(1).toInt(), 7);
        EXPECT_EQ(amount("SELECT [DocuCantid] FROM [DOCULI] WHERE [DocuTip] = 'FC' AND [DocuNro] "
                         "= ?",
                         {Value(nro)}, 4),
                  "12.0000");
        // One Esc closes the confirmed document.
        view.key(Qt::Key_Escape);
        EXPECT_TRUE(d.screen().isClosed());
        view = View();
        closeAllScreens();
    }
}

TEST_F(EntryViewTest, TheEntryRefusesWhatNoInvoiceCanHold) {
    VUK_SKIP_WITHOUT_ENGINE();
    open();
    tab("");
    tab("27/12/2026");
    struct Refused {
        const char* field;
        const char* keys;
        const char* message;
    };
    const Refused customers[] = {
        {"Nro_deudor", "0", "Debe indicar el Cliente del Comprobante"},
        {"Nro_deudor", "99", "No existe \"Cliente\".."},
    };
    for (const Refused& c : customers) {
        SCOPED_TRACE(c.keys);
        svc.errors.clear();
        tab(QString::fromLatin1(c.keys));
        EXPECT_EQ(svc.errors, std::vector<QString>{QString::fromUtf8(c.message)});
        EXPECT_EQ(focusedField(), c.field);
    }
    EXPECT_EQ(headers(), 0);
    svc.errors.clear();
    tab("10");
    while (focusedField() != "DocuNroLin" && svc.errors.empty()) tab("");
    ASSERT_EQ(headers(), 1);
    // Confirmed without a line: refused, the document stays unconfirmed.
    svc.errors.clear();
    view.press("Confirmar Comprobante");
    EXPECT_EQ(svc.errors, std::vector<QString>{"El Comprobante no tiene líneas"});
    EXPECT_EQ(count("SELECT [DocuStatus] FROM [DOCUME] WHERE [DocuTip] = 'FC'"), -1);
    // A product the catalogue does not hold.
    view.click("DocuNroLin");
    tab("1");
    svc.errors.clear();
    tab("99");
    EXPECT_EQ(svc.errors, std::vector<QString>{"No existe \"Producto\".."});
    EXPECT_EQ(focusedField(), "Cod_prod");
    tab("7");
    EXPECT_EQ(focusedField(), "DocuCantid");
}

TEST_F(EntryViewTest, TheDayIsTypedOverAndLoads) {
    VUK_SKIP_WITHOUT_ENGINE();
    invoice({line("1", "10", "22")});
    Registry::instance().intercept("ptienepermiso", [](Args& a) { a.back() = 1; });
    Driver d = Driver::launch("wvconsol");
    ASSERT_TRUE(d.open());
    View view = View::of(d.ptr());
    ASSERT_EQ(view.focused(), view.editor("Fecha"));
    view.retype("26/12/2026");
    view.key(Qt::Key_Tab);
    EXPECT_EQ(d.value("Fecha").date(), Date(2026, 12, 26));
    EXPECT_EQ(d.rows(), 0);
    view.click("Fecha");
    view.retype("27/12/2026");
    EXPECT_EQ(view.text("Fecha"), "27/12/2026");
    view.key(Qt::Key_Tab);
    EXPECT_EQ(d.value("Fecha").date(), kDay);
    EXPECT_EQ(d.rows(), 1);
    svc.errors.clear();
    view.fill("Fecha", "32/12/2026");
    EXPECT_EQ(svc.errors, std::vector<QString>{"Fecha inválida: 32/12/2026"});
    EXPECT_EQ(view.focused(), view.editor("Fecha"));
    EXPECT_EQ(d.rows(), 1);
}

// A workstation without a printer prints a paper invoice from the console,
// option 7: the printer chooser offers the PDF-file printer, and the
// document is written to the file the clerk names.
TEST_F(EntryViewTest, APaperDocumentIsPrintedToAFileWithoutAPrinter) {
    VUK_SKIP_WITHOUT_ENGINE();
    if (!QPrinterInfo::defaultPrinterName().isEmpty())
        GTEST_SKIP() << "this workstation has a printer of its own";
    const int nro = invoice({L1()});
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("factura.pdf"));
    svc.printerList = {QString::fromUtf8(kPdfFilePrinter)};
    svc.printerAnswers = {QString::fromUtf8(kPdfFilePrinter)};
    svc.fileAnswers = {file};
    Registry::instance().intercept("ptienepermiso", [](Args& a) { a.back() = 1; });
    Driver d = Driver::launch("wvconsol");
    ASSERT_TRUE(d.open());
    View view = View::of(d.ptr());
    view.retype("27/12/2026");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(d.rows(), 1);
    auto* grid = view.window()->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(0, 0)).center());
    View::settle();
    view.keys("7");
    view.key(Qt::Key_Return);
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_TRUE(svc.printerAnswers.empty());  // the chooser was offered
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << file.toStdString();
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    EXPECT_EQ(d.cell(0, "DocuNro").toInt(), nro);
}

// "Confirmar Comprobante" from the keyboard at once: Alt+P, shown in its
// tooltip, writes the line being typed as Tab would and confirms; the menu
// bar keeps the common form's pads.
TEST_F(EntryViewTest, TheDocumentIsConfirmedWithItsAccessKey) {
    VUK_SKIP_WITHOUT_ENGINE();
    open();
    QToolButton* button = view.button("Confirmar Comprobante");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "Confirmar el Comprobante (Alt+P)");
    QStringList pads;
    for (QAction* a : view.window()->findChild<QMenuBar*>()->actions()) pads << a->text();
    EXPECT_EQ(pads, (QStringList{"&Acciones", "&Ver", "A&yuda"}));
    typeHeader();
    view.tabThrough({"1", "7"});
    view.retype("3");
    view.key(Qt::Key_P, Qt::AltModifier);
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    const int nro = int(d.value("DocuNro").toInt());
    EXPECT_EQ(d.text("DocuStatus"), "0");
    EXPECT_EQ(amount("SELECT [DocuCantid] FROM [DOCULI] WHERE [DocuTip] = 'FC' AND [DocuNro] = ?",
                     {Value(nro)}, 4),
              "3.0000");
    EXPECT_EQ(count("SELECT [DocuStatus] FROM [DOCUME] WHERE [DocuTip] = 'FC' AND [DocuNro] = ?",
                    {Value(nro)}),
              0);
}

// A line's product shows its description as soon as F4 brings it, and
// when a product is typed and left; the customer's name likewise.
TEST_F(EntryViewTest, TheLineShowsItsProductsDescription) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().intercept("wseldeud", [](Args& a) { a.back() = Value(20); });
    Registry::instance().intercept("wselprod", [](Args& a) { a.front() = Value(7); });
    open();
    tab("");
    tab("27/12/2026");
    ASSERT_EQ(focusedField(), "Nro_deudor");
    view.key(Qt::Key_F4);
    EXPECT_EQ(view.text("Nom_deudor"), "VEINTE");
    tab("");
    while (focusedField() != "DocuNroLin" && svc.errors.empty()) tab("");
    tab("1");
    ASSERT_EQ(focusedField(), "Cod_prod");
    view.key(Qt::Key_F4);
    EXPECT_EQ(view.text("Cod_prod"), "7");
    EXPECT_EQ(view.text("Des_prod"), "SIETE");
    tab("");
    EXPECT_EQ(view.text("Des_prod"), "SIETE");
    view.click("Cod_prod");
    tab("8");
    EXPECT_EQ(view.text("Des_prod"), "OCHO");
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
}

// Back in the header after a line, by a click and Tab, and closed: nothing
// typed, so nothing is asked, and the closed screen leaves the database to
// the other workstations at once.
TEST_F(EntryViewTest, ClosingAsksNothingAndKeepsNoLock) {
    VUK_SKIP_WITHOUT_ENGINE();
    open();
    typeHeader();
    view.tabThrough({"1", "7", "12", "150.50"});
    view.key(Qt::Key_C, Qt::AltModifier);
    view.click("DocuFchEmi");
    tab("");
    EXPECT_EQ(focusedField(), "Nro_deudor");
    view.key(Qt::Key_Escape);
    EXPECT_TRUE(d.screen().isClosed());
    EXPECT_TRUE(svc.boxes.empty()) << svc.boxes.front().text.toStdString();
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuTip] = 'FC'"), 1);
    // Another workstation writes at once.
    auto other = vuk::test::openAgain(url);
    auto& st = other->prepare("other_write",
                              "UPDATE DEUDOR SET Nom_deudor = 'VEINTE' WHERE Nro_deudor = 20");
    EXPECT_EQ(st.execute(), data::kRow) << st.lastError().toStdString();
}

// The ways a clerk closes the invoice entry after confirming with no Esc:
// the window's close box or Salir clicked, after Alt+C on a line or after
// "Confirmar Comprobante". The screen
// closes at once, asking nothing, its writes committed, and another
// workstation writes to the database at once.
TEST_F(EntryViewTest, ClosedAfterConfirmingAnyWayItLeavesNoLock) {
    VUK_SKIP_WITHOUT_ENGINE();
    enum class Close { Box, SalirClicked };
    struct Case {
        const char* name;
        bool confirmed;  // "Confirmar Comprobante" first
        Close how;
    };
    const Case cases[] = {{"Alt+C, close box", false, Close::Box},
                          {"Alt+C, Salir clicked", false, Close::SalirClicked},
                          {"Confirmar Comprobante, close box", true, Close::Box},
                          {"Confirmar Comprobante, Salir clicked", true, Close::SalirClicked}};
    int lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        typeHeader();
        view.tabThrough({"1", "7", "12", "150.50"});
        view.key(Qt::Key_C, Qt::AltModifier);
        if (c.confirmed) view.key(Qt::Key_P, Qt::AltModifier);
        ++lines;
        switch (c.how) {
            case Close::Box:
                view.window()->close();
                View::settle();
                break;
            case Close::SalirClicked:
                view.press("Salir");
                if (!d.screen().isClosed()) view.press("Salir");
                break;
        }
        EXPECT_TRUE(d.screen().isClosed());
        for (const auto& b : svc.boxes) ADD_FAILURE() << b.text.toStdString();
        for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
        svc.boxes.clear();
        svc.errors.clear();
        EXPECT_FALSE(db->inTransaction());
        auto other = vuk::test::openAgain(url);
        EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuTip] = 'FC'"), lines);
        auto& st = other->prepare("other_write",
                                  "UPDATE DEUDOR SET Nom_deudor = 'VEINTE' WHERE Nro_deudor = 20");
        EXPECT_EQ(st.execute(), data::kRow) << st.lastError().toStdString();
        view = View();
        closeAllScreens();
    }
}

}  // namespace vuk::docs::test
