// The order entry as the order book and an export folder hand it a key:
// a new order with its delivery row and lines, confirmed, then refused
// changes; written all or nothing; linked to its folder once.

#include "framework/frames/record.h"
#include "sales/entry_kinds.h"
#include "tests/orders/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::orders::test {
namespace {

// These tests drive the order entry with scripted sessions and then read the tables to see what
// was stored. A script is tied to a program name and runs while that program is being called, so
// it has to be set before the call. The helpers read the fixed key that callEntry() passes: branch
// 7, tomorrow, order 42. Messages gather in one log, which has to be cleared between the steps of
// a test.
class OrderEntryTest : public vuk::test::Arranged<OrdersTest> {
  protected:
    void arrange() override { addCustomer(42, "CLIENTE CUARENTA Y DOS"); }
    // The hook is set through a free function and outlives the fixture, so a fault left in place
    // would go on failing steps in the next test.
    void TearDown() override {
        sales::entry::setEntryFault({});
        OrdersTest::TearDown();
    }
    // The header of a new order: a customer and its delivery data.
    void enterHeader(Driver& d) {
        d.type("Nro_deudor", "42").tab();
        d.type("EntrFamiNo", "FAMILIA PEREZ").tab();
        d.type("EntrDir", "RIVERA 1234").tab();
        d.type("CamiCod", "3").tab();
        d.record().confirm();
    }
    // Belongs after enterHeader(). Once a line is confirmed the next can be typed at once, as two
    // calls in a row show.
    void enterLine(Driver& d, const char* lin, const char* prod, const char* qty,
                   const char* price) {
        d.type("DocuNroLin", lin).tab();
        d.type("Cod_prod", prod).tab();
        d.type("DocuCantid", qty).tab();
        d.type("Precio", price).tab();
        d.record().confirm();
    }
    // A column name cannot be bound, so it is joined into the text. The document type is not part
    // of the condition.
    QString order(const QString& column) {
        return scalar(
            "SELECT [" + column +
                "] FROM [DOCUME] WHERE [SucuCod] = 7 AND [PediFch] = ? AND [PediNro] = 42",
            {kTomorrow});
    }
    // SPED shares the order's key; PediAsoTip and PediAsoNro name the document it belongs to.
    QString delivery(const QString& column) {
        return scalar("SELECT [" + column +
                          "] FROM [SPED] WHERE [SucuCod] = 7 AND [PediFch] = ? AND [PediNro] = 42",
                      {kTomorrow});
    }
    // The last two values are the folder's type and number; blanks and 0 stand for an order
    // without a folder.
    bool callEntry(const char* program, const QString& ctip = "    ", int cnro = 0) {
        return call(program,
                    {Value(7), Value(kTomorrow), Value(42), Value(Text(4, ctip)), Value(cnro)});
    }
};

TEST_F(OrderEntryTest, ANewOrderIsSavedWithItsDeliveryRowAndLinesThenConfirmed) {
    // SetUp() returns early when there is no database, so this comes before any use of db.
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList seen;
    host.script("tpedabr", [&](Driver& d) {
        seen << d.record().sectionMode(d.record().currentSection()) << d.text("PediNro");
        enterHeader(d);
        seen << d.text("Nom_deudor") << d.text("DocuNro");
        enterLine(d, "1", "7", "2", "10");
        enterLine(d, "2", "8", "1", "5.5");
        d.record().back();
        d.click("Confirmar Comprobante");
        seen << d.text("DocuStatus");
    });
    ASSERT_TRUE(callEntry("tpedabr"));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    // In the order captured: mode and key number on opening, customer name and document number
    // after the header, status after the click.
    EXPECT_EQ(seen, QStringList({"INS", "42", "CLIENTE CUARENTA Y DOS", "1", "0"}));
    EXPECT_EQ(order("DocuTip"), "PEDI");
    EXPECT_EQ(order("DocuNro"), "1");
    EXPECT_EQ(order("DocuStatus"), "0");
    EXPECT_EQ(order("Nro_deudor"), "42");
    EXPECT_EQ(delivery("PediAsoTip"), "PEDI");
    EXPECT_EQ(delivery("PediAsoNro"), "1");
    EXPECT_EQ(delivery("EntrFamiNo"), "FAMILIA PEREZ");
    EXPECT_EQ(delivery("CamiCod"), "3");
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuTip] = 'PEDI' AND [DocuNro] = 1"), 2);
    EXPECT_FALSE(db->inTransaction());

    // The order book lists it as confirmed; opened again by its key, the
    // entry shows it and refuses changes.
    Driver book = Driver::launch("wfrontp");
    // The book starts with an empty grid; leaving the branch filter loads it.
    book.focus("Sucu1").tab();
    EXPECT_EQ(book.columnValues("Stat"), QStringList({"OK"}));
    book.close();
    clearLog();
    host.script("tfrontp", [&](Driver& d) {
        seen = {d.record().sectionMode(d.record().currentSection()), d.text("DocuNro"),
                d.text("EntrDir")};
        d.type("EntrDir", "OTRA CALLE").tab();
        d.record().confirm();
    });
    // The key now has a row, so the entry opens in UPD instead of INS.
    ASSERT_TRUE(callEntry("tfrontp", "   "));
    EXPECT_EQ(seen, QStringList({"UPD", "1", "RIVERA 1234"}));
    // value(0) yields an empty string on an empty log, so a missing message fails the check
    // without an index error.
    EXPECT_EQ(errors().value(0), "No se puede modificar un Comprobante Confirmado");
    EXPECT_EQ(delivery("EntrDir"), "RIVERA 1234");
}

// The clerk's path through the real window: the header, a line confirmed
// with Alt+C, Tab through the next, empty line to "Confirmar Comprobante"
// and Space; the order holds the one line typed.
TEST_F(OrderEntryTest, OnlyTheLinesTypedAreStored) {
    VUK_SKIP_WITHOUT_ENGINE();
    vuk::test::widgetApp();
    bool reached = false;
    host.script("tpedabr", [&](Driver& d) {
        vuk::test::View view = vuk::test::View::of(d.ptr());
        view.fill("Nro_deudor", "42");
        view.fill("EntrFamiNo", "FAMILIA PEREZ");
        view.fill("EntrDir", "RIVERA 1234");
        view.fill("CamiCod", "3");
        // A failed ASSERT leaves only the lambda. The test goes on, and reached, still false,
        // makes it fail below.
        ASSERT_TRUE(view.tabToField("DocuNroLin"));
        view.tabThrough({"1", "7", "2", "10"});
        reached = view.confirmThenPress("Confirmar Comprobante");
        view.key(Qt::Key_Escape);
        EXPECT_TRUE(d.screen().isClosed());
    });
    ASSERT_TRUE(callEntry("tpedabr"));
    EXPECT_TRUE(reached);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(order("DocuStatus"), "0");
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuTip] = 'PEDI' AND [DocuNro] = 1"), 1);
    // count() turns the first column of the first row into a number, so this reads the stored
    // line's own number.
    EXPECT_EQ(count("SELECT [DocuNroLin] FROM [DOCULI] WHERE [DocuTip] = 'PEDI' AND [DocuNro] = 1"),
              1);
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(OrderEntryTest, AnOrderWhoseDeliveryRowFailsLeavesNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The hook gets a step's name, and false makes that step fail; here only the delivery row
    // does.
    sales::entry::setEntryFault([](const QString& step) { return step != "sped"; });
    host.script("tpedabr", [&](Driver& d) {
        enterHeader(d);
        d.close();
    });
    callEntry("tpedabr");
    EXPECT_EQ(errors(), QStringList({"No se pudo grabar la entrega del pedido"}));
    // The document goes too, although its own step was allowed: header and delivery row are stored
    // together or not at all.
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME]"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [SPED]"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI]"), 0);
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(OrderEntryTest, AnOrderFromAnExportFolderIsLinkedToItOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec(
        "INSERT INTO [FOLDER] ([CarpTipo], [CarpNro], [CarpDes1], [CarpStat]) VALUES ('CE01', "
        "5, 'EXPORTACION', 0)");
    // The link fails: neither the order nor its delivery row stays.
    sales::entry::setEntryFault([](const QString& step) { return step != "folder"; });
    host.script("tpedabr", [&](Driver& d) {
        enterHeader(d);
        d.close();
    });
    callEntry("tpedabr", "CE01", 5);
    EXPECT_EQ(errors(), QStringList({"No se pudo asociar el pedido a la carpeta"}));
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME]"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [SPED]"), 0);
    EXPECT_EQ(scalar("SELECT [CarpDNro] FROM [FOLDER] WHERE [CarpNro] = 5"), "0");

    sales::entry::setEntryFault({});
    clearLog();
    // The script set before the failed call still applies and types the same header again.
    callEntry("tpedabr", "CE01", 5);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT [CarpDTipo] FROM [FOLDER] WHERE [CarpNro] = 5"), "PEDI");
    // Compared with the order's own number, so the check does not depend on which number it took.
    EXPECT_EQ(scalar("SELECT [CarpDNro] FROM [FOLDER] WHERE [CarpNro] = 5"), order("DocuNro"));
    EXPECT_EQ(order("CarpTipo"), "CE01");

    // A second order for the same folder is refused, and not written.
    clearLog();
    host.script("tpedabr", [&](Driver& d) {
        EXPECT_EQ(d.record().sectionMode(d.record().currentSection()), "INS");
        enterHeader(d);
        d.close();
    });
    // Key 43 keeps this apart from the stored order 42, which would otherwise open for update;
    // callEntry() can only pass 42.
    call("tpedabr", {Value(7), Value(kTomorrow), Value(43), Value(Text(4, u"CE01")), Value(5)});
    EXPECT_EQ(errors().value(0), "La carpeta seleccionada ya tiene un PEDI asociado");
    // The one row left in each table is the first order's.
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME]"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM [SPED]"), 1);
}

}  // namespace
}  // namespace vuk::orders::test
