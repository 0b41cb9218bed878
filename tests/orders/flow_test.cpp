// A branch's day from the orders menu, with the keyboard: an order for
// tomorrow added, confirmed and moved to the point of sale, the delivery
// round and the elaboration opened; a quote added, confirmed, given a
// status and its delivery note; a return under the day's cash entry. Only
// the cash entry, which the cash subsystem gives, is stood in for.

#include "app/launch.h"
#include "app/menutree.h"
#include "framework/frames/record.h"
#include "tests/orders/fixture.h"

namespace vuk::orders::test {
namespace {

class FlowTest : public vuk::test::Arranged<OrdersTest> {
  protected:
    void arrange() override {
        Session s = session();
        s.user = 1;  // the supervisor holds every option of the menus
        Context::instance().setSession(s);
        Registry::instance().intercept("pcassis", [](Args& a) { a[4] = Value(Num(31)); });
        addCustomer(42, "CLIENTE CUARENTA Y DOS");
    }
    static void enterLine(Driver& r) {
        r.type("DocuNroLin", "1").tab();
        r.type("Cod_prod", "7").tab();
        r.type("DocuCantid", "2").tab();
        r.type("Precio", "10").tab();
        r.record().confirm();
        r.record().back();
    }
};

TEST_F(FlowTest, TheOrdersMenuOffersItsThreeScreens) {
    VUK_SKIP_WITHOUT_ENGINE();
    QStringList offered;
    for (const app::Menu& m : app::menuTree(*db, 1))
        if (m.code == 800 && m.name == "Pedidos")
            for (const app::MenuOption& o : m.options) offered << o.name + " " + o.program;
    EXPECT_EQ(offered, QStringList({"Pedidos por Sucursal y Fecha wfrontp", "Presupuestos wpresup",
                                    "Devoluciones wjdevolu"}));
}

TEST_F(FlowTest, AnOrderForTomorrowFromEntryToThePointOfSale) {
    VUK_SKIP_WITHOUT_ENGINE();
    ASSERT_EQ(app::startProgram(*db, 1, "wfrontp"), app::StartResult::Started);
    Driver d = Driver::of("wfrontp");
    ASSERT_TRUE(d.open());
    d.focus("Sucu1").tab();
    EXPECT_EQ(d.rows(), 0);

    // F6: the order entry on tomorrow's first number, left unconfirmed.
    host.script("tpedabr", [](Driver& r) {
        EXPECT_EQ(r.text("PediNro"), "1");
        r.type("Nro_deudor", "42").tab();
        r.type("EntrFamiNo", "FAMILIA PEREZ").tab();
        r.record().confirm();
        enterLine(r);
        r.close();
    });
    d.key(Key::F6);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    ASSERT_EQ(d.rows(), 1);
    EXPECT_EQ(d.cell(0, "Stat"), "NC");
    EXPECT_EQ(d.cell(0, "EntrFamiNo"), "FAMILIA PEREZ");

    // "1": confirmed in its entry; the walk reads it again.
    host.script("tpedabr", [](Driver& r) {
        EXPECT_EQ(r.text("DocuNro"), "1");
        r.click("Confirmar Comprobante");
        r.close();
    });
    d.option(0, '1').enter();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(d.cell(0, "Stat"), "OK");

    // "C": the queue holds its header and line at this workstation.
    d.option(0, 'C').enter();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT [KPuesto] FROM [KCOLA] WHERE [KTip] = 'PEDI' AND [KNro] = 1"),
              "CAJA-NORTE");
    EXPECT_EQ(amount("SELECT [KTotal] FROM [KCOLA] WHERE [KTip] = 'PEDI' AND [KNro] = 1"), "20.00");
    EXPECT_EQ(count("SELECT count(*) FROM [KCOLALI] WHERE [KTip] = 'PEDI' AND [KNro] = 1"), 1);

    // F7 and F3: the delivery round and the elaboration open.
    QStringList opened;
    for (const char* p : {"wreparto", "welabwks"})
        host.script(p, [&opened, p](Driver& r) {
            opened << QString::fromLatin1(p);
            r.close();
        });
    d.key(Key::F7).key(Key::F3);
    EXPECT_EQ(opened, QStringList({"wreparto", "welabwks"}));
}

TEST_F(FlowTest, AQuoteAddedConfirmedGivenAStatusAndADeliveryNote) {
    VUK_SKIP_WITHOUT_ENGINE();
    ASSERT_EQ(app::startProgram(*db, 1, "wpresup"), app::StartResult::Started);
    Driver d = Driver::of("wpresup");
    ASSERT_TRUE(d.open());
    host.script("tcarpre", [](Driver& r) {
        r.type("Nro_deudor", "42").tab();
        r.type("CarpDes1", "MESAS DE ROBLE").tab();
        r.record().confirm();
        enterLine(r);
        r.click("Confirmar Comprobante");
        r.close();
    });
    d.key(Key::F6);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    ASSERT_EQ(d.rows(), 1);
    EXPECT_EQ(d.cell(0, "CarpDes1"), "MESAS DE ROBLE");
    EXPECT_EQ(d.cell(0, "Nom_deudor"), "CLIENTE CUARENTA Y DOS");
    EXPECT_EQ(d.list().shownCell(0, 3), "Sin Datos");

    // "S": the status chosen in the dialog.
    host.script("pchgstat", [](Driver& r) {
        r.value("CarpStat") = Value(1);
        r.enter();
    });
    d.option(0, 'S').enter();
    EXPECT_EQ(d.list().shownCell(0, 3), "Activo");

    // "R": its delivery note, with the quote's line; "V" lists it.
    host.script("tremito", [](Driver& r) {
        r.record().confirm();
        r.close();
    });
    d.option(0, 'R').enter();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    QStringList notes;
    host.script("wverremi", [&](Driver& r) {
        notes = r.columnValues("DocuTip");
        r.close();
    });
    d.option(0, 'V').enter();
    EXPECT_EQ(notes, QStringList({"REMI"}));
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuTip] = 'REMI'"), 1);
}

TEST_F(FlowTest, AReturnForTheCustomerOnTheCurrentRow) {
    VUK_SKIP_WITHOUT_ENGINE();
    addCustomer(43, "OTRO CLIENTE");
    ASSERT_EQ(app::startProgram(*db, 1, "wjdevolu"), app::StartResult::Started);
    Driver d = Driver::of("wjdevolu");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.argument().toInt(), 31);
    d.row(1);
    host.script("wdevolux", [](Driver& r) {
        EXPECT_EQ(r.text("Nom_deudor"), "OTRO CLIENTE");
        r.record().confirm();
        enterLine(r);
        r.close();
    });
    d.click("Devoluciones");
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT [Nro_deudor] FROM [DOCUME] WHERE [DocuTip] = 'DEVO'"), "43");
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuTip] = 'DEVO'"), 1);
}

}  // namespace
}  // namespace vuk::orders::test
