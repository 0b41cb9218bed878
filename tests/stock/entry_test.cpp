// A clerk's day at the transfer console: transfers entered in real time and
// deferred through the real entry screen, confirmed, posted and deleted;
// the assignment's branch rule; the programs that show a transfer.

#include <QPrinter>
#include <QTemporaryDir>

#include "framework/frames/record.h"
#include "framework/output/docform.h"
#include "framework/output/report.h"
#include "tests/stock/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::stock::test {

// Runs the entry screens from scripts that start when a program opens them, and collects what they
// show in members the test reads afterwards. Its intercept and hooks must be set after the base
// SetUp, because interceptSession there clears all intercepts.
class EntryTest : public vuk::test::Arranged<StockTest> {
  protected:
    void arrange() override {
        // Answering "SCR" sends output to the screen, where the two hooks below catch it: document
        // forms by title, reports by their text.
        Registry::instance().intercept("wmedio", [](Args& a) { a[2] = "SCR"; });
        docform::setPreviewHook([this](const docform::Form& f) { forms << f.docTitle(); });
        // Text is appended from report to report, so a test that looks at a second report has to
        // clear it first.
        setPreviewHook([this](Preview& p) {
            for (const QStringList& page : p.report().pageTexts(60)) previewed += page.join('\n');
        });
    }
    void TearDown() override {
        // The hooks hold a pointer to this test object and are kept outside it, so they must be
        // gone before the object is.
        docform::setPreviewHook({});
        setPreviewHook({});
        StockTest::TearDown();
    }
    // The header and two lines typed as the clerk types them, then Esc.
    void enter(Driver& d, const char* tip, const char* from, const char* to) {
        d.type("RasiTip", tip).tab();
        d.type("RasiDepoOr", from).tab();
        d.type("RasiDepoDe", to).tab();
        d.type("RasiComent", "PARA LA VENTA");
        d.record().confirm();
        // Once the header is confirmed the current section is that of the lines. "INS 1" therefore
        // means that lines can be inserted and that the transfer has received number 1.
        seen << d.record().sectionMode(d.record().currentSection()) + " " + d.text("RasiNro");
        // The second quantity, 0.0001, is the smallest that 4 decimals can hold, so rounding to
        // fewer on the way to the stock would lose it.
        for (const auto& [lin, prod, qty, price] :
             {std::tuple{"1", "100", "2.5", "10"}, std::tuple{"2", "200", "0.0001", "3"}}) {
            d.type("TraLin", lin).tab();
            d.type("Cod_prod", prod).tab();
            // The name is read after Tab, because leaving the product code is what fills it in.
            seen << d.text("Des_prod");
            d.type("TraCantid", qty).tab();
            d.type("TraPrecio", price);
            d.record().confirm();
        }
        d.record().back();
        d.close();
    }
    // Returns the driver even when the console did not open, so callers check open() before using
    // it.
    Driver openLoaded() {
        Driver d = Driver::launch("wtconsol");
        if (d.open()) d.tab();
        return d;
    }
    QStringList seen;
    QStringList forms;
    QString previewed;
};

TEST_F(EntryTest, TheConsoleEntersConfirmsPostsAndDeletesTransfers) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The script runs inside the key press that opens the screen, so when c.key returns the
    // transfer is already entered. Each later step sets a new script before its key.
    host.script("trasieg", [this](Driver& d) { enter(d, "TING", "1", "2"); });
    Driver c = openLoaded();
    ASSERT_TRUE(c.open());
    // In real time: listed confirmed, the stock moved.
    c.key(Key::F6);
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_EQ(seen, QStringList({"INS 1", "TORNILLO", "TUERCA"}));
    ASSERT_EQ(c.rows(), 1);
    EXPECT_EQ(c.cell(0, "RasiStatus"), "0");
    EXPECT_EQ(c.cell(0, "RasiHora"), "10:30");
    // There was no stock to start with, so the origin goes to -2.5: a transfer may leave a depot
    // negative.
    EXPECT_EQ(stockOf(1, 100), "-2.5000");
    EXPECT_EQ(stockOf(2, 100), "2.5000");
    EXPECT_EQ(stockOf(2, 200), "0.0001");
    // Entry and confirmation must leave no transaction open on the connection.
    EXPECT_FALSE(db->inTransaction());

    // Deferred: unconfirmed, the stock as it was.
    host.script("trasieg", [this](Driver& d) { enter(d, "TEGR", "2", "1"); });
    c.key(Key::F7);
    ASSERT_EQ(c.rows(), 2);
    // The newer transfer is listed first, which moves the TING one to row 1; the posting further
    // down addresses it there.
    EXPECT_EQ(c.cell(0, "RasiTip"), "TEGR");
    EXPECT_EQ(c.cell(0, "RasiStatus"), "-1");
    EXPECT_EQ(stockOf(2, 100), "2.5000");

    // "1" on it, and its confirmation there, move the stock.
    host.script("trasieg", [](Driver& d) {
        EXPECT_EQ(d.text("RasiComent"), "PARA LA VENTA");
        d.key(Key::F9);
        d.close();
    });
    c.option(0, '1').enter();
    EXPECT_EQ(c.cell(0, "RasiStatus"), "0");
    // The way back cancels the first transfer: 2.5 - 2.5 at depot 2 and -2.5 + 2.5 at depot 1. The
    // rows stay with a zero, as a missing row would read as "".
    EXPECT_EQ(stockOf(2, 100), "0.0000");
    EXPECT_EQ(stockOf(1, 100), "0.0000");

    // "*" posts it; a second "*" after the reload is refused.
    c.option(1, '*').enter();
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    // The first line is worth 2.5 x 10 = 25.00; the second, 0.0001 x 3 = 0.0003, disappears at 2
    // decimals. Debit and credit must agree.
    EXPECT_EQ(value("SELECT sum(LAsiDebe) FROM LINAST", {}, 2), "25.00");
    EXPECT_EQ(value("SELECT sum(LAsiHaber) FROM LINAST", {}, 2), "25.00");
    EXPECT_EQ(c.cell(1, "RasiNAsie"), "1");
    c.option(1, '*').enter();
    EXPECT_EQ(svc.lastError(), "La generación de asiento ya fue realizada");

    // "6" on an unconfirmed one asks, deletes it and audits it.
    add({.tip = "TMOV", .nro = 7});
    // Depot 3 belongs to branch 2 and the session sits at branch 1, which is why deleting this one
    // is refused.
    add({.tip = "TMOV", .nro = 8, .depoOr = 3});
    // The two rows were written behind the console's back, so it has to reload before they can be
    // chosen.
    c.key(Key::F5);
    ASSERT_EQ(c.rows(), 4);
    // The refusal of the second posting is still in the list and would spoil the exact comparison
    // below.
    svc.errors.clear();
    svc.boxAnswers = {kAnswerYes};
    // Both rows are marked and handled by one Enter. A single answer is enough, and the refusal of
    // one does not stop the deletion of the other: 4 rows become 3.
    c.option(2, '6').option(3, '6').enter();
    EXPECT_EQ(svc.errors, std::vector<QString>{
                              "No se Puede Eliminar un Trasiego de Movimiento de otra Sucursal"});
    EXPECT_EQ(c.rows(), 3);
    EXPECT_EQ(value("SELECT AudiTexto FROM AUDITO"), "Elimina: TMOV        7 no Confirmado");
}

// The clerk's path through the real window: the header, a line confirmed
// with Alt+C, Tab through the next, empty line to Confirmar and Space; the
// transfer holds the one line typed.
TEST_F(EntryTest, OnlyTheLinesTypedAreStored) {
    VUK_SKIP_WITHOUT_ENGINE();
    vuk::test::widgetApp();
    // A failed ASSERT inside the script leaves just the script, not the test. This flag then stays
    // false and is checked outside.
    bool reached = false;
    host.script("trasieg", [&](Driver& d) {
        // Works on the window's real widgets, which need the application object created above.
        vuk::test::View view = vuk::test::View::of(d.ptr());
        view.fill("RasiTip", "TEGR");
        view.fill("RasiDepoOr", "2");
        view.fill("RasiDepoDe", "1");
        view.fill("RasiComent", "PARA LA VENTA");
        ASSERT_TRUE(view.tabToField("TraLin"));
        view.tabThrough({"1", "100", "2.5", "10"});
        reached = view.confirmThenPress("Confirmar");
        d.record().back();
        d.close();
    });
    Driver c = openLoaded();
    ASSERT_TRUE(c.open());
    c.key(Key::F7);
    EXPECT_TRUE(reached);
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    // The line passed through empty must not be stored: one row, with line number 1.
    EXPECT_EQ(value("SELECT count(*) FROM TRALIN WHERE RasiTip = 'TEGR'"), "1");
    EXPECT_EQ(value("SELECT TraLin FROM TRALIN WHERE RasiTip = 'TEGR'"), "1");
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(EntryTest, AnAssignmentLeavesADepotOfTheSessionsBranch) {
    VUK_SKIP_WITHOUT_ENGINE();
    host.script("tasigna", [this](Driver& d) {
        EXPECT_EQ(d.text("RasiTip"), "TMOV");
        // Depot 3 is of branch 2, so the first confirmation is refused and the header stays open
        // for correction; depot 2, of branch 1, is then accepted.
        d.type("RasiDepoOr", "3").tab();
        d.type("RasiDepoDe", "1").tab();
        d.record().confirm();
        seen << svc.lastError();
        d.type("RasiDepoOr", "2").tab();
        d.record().confirm();
        seen << d.text("RasiNro") << d.text("RasiStatus");
        d.record().back();
        d.close();
    });
    ASSERT_TRUE(call("tasigna", {"TMOV", 0}));
    EXPECT_EQ(seen, QStringList({"El Depósito de Origen no pertenece a esta Sucursal", "1", "-1"}));
    // An assignment is stored unconfirmed, in the table as on the screen.
    EXPECT_EQ(statusOf("TMOV", 1), -1);
}

TEST_F(EntryTest, AnAffectingTransferProposesTheDepotsAndLinesOfItsDocument) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 4, .status = 0, .depoOr = 2, .depoDe = 3});
    addLine("TING", 4, 1, 100, "1.5", "2");
    addLine("TING", 4, 2, 200, "3", "1");
    host.script("trasieg", [this](Driver& d) {
        // Read before anything is typed, so "2>3" and "TING" can only be proposals taken from
        // transfer TING 4.
        seen << d.text("RasiDepoOr") + ">" + d.text("RasiDepoDe") << d.text("RasiAfcTip");
        d.type("RasiTip", "TEGR").tab();
        d.record().confirm();
        d.record().back();
        d.close();
    });
    ASSERT_TRUE(call("ptafecta", {Value(Text(7, u"TING")), 4, "D", 7, "MARIA", " "}));
    EXPECT_EQ(seen, QStringList({"2>3", "TING"}));
    EXPECT_EQ(statusOf("TEGR", 1), -1);
    // The script types no lines; both were carried over from the document when the header was
    // confirmed.
    EXPECT_EQ(count("SELECT count(*) FROM TRALIN WHERE RasiTip = 'TEGR' AND RasiNro = 1"), 2);
    EXPECT_EQ(value("SELECT RasiAfcNro FROM TRASIE WHERE RasiTip = 'TEGR'"), "4");
    EXPECT_EQ(Registry::instance().calls("preservar").size(), 1u);
}

TEST_F(EntryTest, TheShowingProgramsSayOneLineForAKeyThatNamesNoTransfer) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const char* p : {"wrvercab", "wverlitr", "psprint", "rtrasrep", "prexplorar"}) {
        SCOPED_TRACE(p);
        svc.errors.clear();
        // Made anew for each program, since arguments can be written back and the next program
        // must start with the blank key too.
        Value tip = Value(Text(7)), nro = Value(0);
        call(QString::fromLatin1(p), {tip, nro, 5, 0});
        // One message and no more. With a blank type it has two spaces before the number.
        EXPECT_EQ(svc.errors, std::vector<QString>{"No existe el trasiego  0"});
        EXPECT_TRUE(Screen::openScreens().empty());
    }
    EXPECT_TRUE(forms.isEmpty());
}

TEST_F(EntryTest, ACopyGoesToTheTypesPrinterAndTheReportsShowTheLines) {
    VUK_SKIP_WITHOUT_ENGINE();
    vuk::test::widgetApp();
    svc.printerList = {"PDF", "REMITOS"};
    QTemporaryDir dir;
    QStringList printedOn;
    // Notes which printer was chosen and sends the output to a file in the temporary directory.
    // The name is appended first, so the files are numbered from copia1.pdf.
    setPrinterSetup([&](QPrinter& p, const QString& name) {
        printedOn << name;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath(QStringLiteral("copia%1.pdf").arg(printedOn.size())));
    });
    exec("INSERT INTO IMPRES (ImprCod, ImprNombre, ImprComCap) VALUES (4, 'REMITOS', 'REMITOS')");
    exec("INSERT INTO RASISU (RasiTip, SucuCod, RasiImprDi, RasiImprRe) VALUES ('TEGR', 1, 4, 0)");
    // The two transfers are linked both ways: TING 4 points to TEGR 2, and TEGR 9 points to TING
    // 4. Exploring TING 4 has to show both, even though TEGR 2 has no row of its own.
    add({.tip = "TING", .nro = 4, .status = 0, .afcTip = "TEGR", .afcNro = 2});
    add({.tip = "TEGR", .nro = 9, .afcTip = "TING", .afcNro = 4});
    addLine("TING", 4, 1, 100, "1.5", "2");
    // No printer for the type at the branch: the default, said once.
    Value status = Value(0);
    call("psprint", {Value(Text(7, u"TING")), 4, 5, status});
    EXPECT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(status.toInt(), 0);
    // An unconfirmed one of a type with a printer at the branch goes there.
    Value unconfirmed = Value(-1);
    call("psprint", {Value(Text(7, u"TEGR")), 9, 5, unconfirmed});
    // Still one box, the one from the first copy: a type with its own printer gives no notice.
    EXPECT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(unconfirmed.toInt(), -1);
    EXPECT_EQ(printedOn, QStringList({"PDF", "REMITOS"}));
    // The setup function refers to local variables of this test, so it is removed before they go.
    setPrinterSetup({});
    call("rtrasrep", {Value(Text(7, u"TING")), 4});
    EXPECT_TRUE(previewed.contains("TORNILLO"));
    // The line's amount, 1.5 x 2.
    EXPECT_TRUE(previewed.contains("3.00"));
    previewed.clear();
    call("prexplorar", {Value(Text(7, u"TING")), 4});
    EXPECT_TRUE(previewed.contains("TEGR 9")) << previewed.toStdString();
    EXPECT_TRUE(previewed.contains("TEGR 2"));
}

TEST_F(EntryTest, TheProductsStockPerDepotAndItsMovements) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1});
    addLine("TING", 1, 1, 100, "2", "1");
    // Dated a day after the first, so that the last movement's date can be told from the first
    // one's.
    add({.tip = "TING", .nro = 2, .depoOr = 2, .depoDe = 3, .fch = Date(2026, 12, 28)});
    addLine("TING", 2, 1, 100, "0.5", "1");
    QString error;
    ASSERT_TRUE(confirm(*db, "TING", 1, &error));
    ASSERT_TRUE(confirm(*db, "TING", 2, &error));
    Value code = Value(Num(100)), name = Value(Text(40, u"TORNILLO"));
    call("wwprod1", {code, name, 0});
    Driver s = Driver::of("wwprod1");
    ASSERT_TRUE(s.open());
    EXPECT_EQ(s.columnValues("ExisNro"), QStringList({"1", "2", "3"}));
    EXPECT_EQ(s.columnValues("Des_deposi"), QStringList({"CENTRAL", "NORTE", "SALTO"}));
    // After moving 2 from depot 1 to 2 and 0.5 from 2 to 3, the stock is -2, 2 - 0.5 = 1.5 and
    // 0.5.
    EXPECT_EQ(s.columnValues("ExisCant"), QStringList({"-2.0000", "1.5000", "0.5000"}));
    s.close();
    call("wwprod2", {code, name, 0});
    Driver m = Driver::of("wwprod2");
    ASSERT_TRUE(m.open());
    EXPECT_EQ(m.columnValues("MovTip"), QStringList({"TING"}));
    // The movements are grouped by type: two transfers make one TING row, whose entries add up to
    // 2 + 0.5 = 2.5 and whose date is the later one.
    EXPECT_EQ(m.columnValues("MovCuenta"), QStringList({"2"}));
    EXPECT_EQ(m.columnValues("MovEntra"), QStringList({"2.5000"}));
    EXPECT_EQ(m.columnValues("MovUltima"), QStringList({"28/12/2026"}));
    m.close();
    // The code and name were passed as variables that a program could write to; showing the
    // screens must leave them unchanged.
    EXPECT_EQ(code.toInt(), 100);
    EXPECT_EQ(name.str(), "TORNILLO");
}

}  // namespace vuk::stock::test
