// A gestoria folder's way from the main menu, with the keyboard: the console
// lists "GESA", F6 adds a folder, "4" records a payment, F3 option 10
// invoices it and opens the invoice for confirmation, "C" shows the payment
// and the invoice with the balance, and both lists show the folder with its
// three names. Only the sales document entry, which its own screens test, is
// stood in for.

#include "app/launch.h"
#include "app/menutree.h"
#include "tests/agency/fixture.h"
#include "tests/support/menu_flow.h"

namespace vuk::agency::test {
namespace {

class FlowTest : public vuk::test::Arranged<AgencyTest> {
  protected:
    void arrange() override {
        Registry::instance().clearIntercepts();
        Session s = session();
        s.user = 1;  // the supervisor holds every option of menu 2310
        Context::instance().setSession(s);
        addCustomer(40, "Juan Perez");
        addSupplier(8, "Seguros SA");
        addBroker(3, "Corredor Uno");
        exec(
            "INSERT INTO GESTIP (CarpTipo, GTipFact, GTipNC, Cod_prod) VALUES ('GESA', 'FCGE', "
            "'NCGE', 900)");
    }
    void choose(int wanted) {
        host.script("wgmenu", [wanted](Driver& d) {
            for (int r = 0; r < d.rows(); ++r)
                if (d.cell(r, "MenuOpt") == QString::number(wanted)) d.row(r).enter();
        });
    }
};

TEST_F(FlowTest, AFolderFromTheMenuToItsInvoiceAndAccount) {
    VUK_SKIP_WITHOUT_ENGINE();
    EXPECT_EQ(vuk::test::offeredOn(*db, 2300),
              QStringList({"wgconsol", "wtragecl", "wtragepr", "tcorred", "wtrageco"}));

    ASSERT_EQ(app::startProgram(*db, 1, "wgconsol"), app::StartResult::Started);
    Driver d = Driver::of("wgconsol");
    EXPECT_EQ(d.text("Tip").trimmed(), "GESA");
    d.focus("Tip").tab();
    EXPECT_EQ(d.rows(), 0);

    // F6: a new folder of the type, with its customer, supplier and broker.
    host.script("tgesfol", [](Driver& r) {
        r.focus("CarpDes1").type("CarpDes1", "poliza auto").tab();
        r.focus("CarpCli").type("CarpCli", "40").tab();
        r.focus("CarpAcr").type("CarpAcr", "8").tab();
        r.focus("CarpCor").type("CarpCor", "3").tab();
        r.click("Confirmar");
        r.close();
    });
    d.key(Key::F6);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    ASSERT_EQ(listed(d), QStringList({"GESA 1"}));
    EXPECT_EQ(d.cell(0, "Nom"), "Juan Perez");

    // "4": a payment.
    host.script("wtragesp", [this](Driver& p) {
        host.script("tgespag", [](Driver& r) {
            r.focus("GPagImpo").type("GPagImpo", "1250.40").tab();
            r.click("Confirmar");
        });
        p.key(Key::F6);
        EXPECT_EQ(p.columnValues("GPagLin"), QStringList({"1"}));
    });
    d.option(0, '4').enter();

    // F3, option 10: the invoice, opened for confirmation.
    choose(10);
    QStringList openedOn;
    host.script("tfactur", [&](Driver& r) {
        openedOn << r.text("DocuTip").trimmed() + " " + r.text("DocuNro").trimmed() + " " +
                        r.text("Nro_deudor").trimmed();
    });
    d.key(Key::F3);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    ASSERT_EQ(openedOn.size(), 1);
    EXPECT_TRUE(openedOn[0].startsWith("FCGE ")) << openedOn[0].toStdString();
    auto& st = db->prepare("invoice",
                           "SELECT DocuTotal, DocuStatus, CarpTipo, SucuCod FROM "
                           "DOCUME WHERE DocuTip = 'FCGE'");
    ASSERT_EQ(st.fetchFirst(), data::kRow);
    EXPECT_EQ(st.num(0, 2).toString(), "1250.40");
    EXPECT_EQ(st.integer(1), -1);
    EXPECT_EQ(st.str(2), "GESA");
    EXPECT_EQ(st.integer(3), branch);
    st.close();

    // The sales console of the day shows it.
    ASSERT_EQ(app::startProgram(*db, 1, "wvconsol"), app::StartResult::Started);
    Driver sales = Driver::of("wvconsol");
    sales.tab();
    EXPECT_TRUE(sales.columnValues("DocuTip").contains("FCGE"))
        << sales.columnValues("DocuTip").join(',').toStdString();
    sales.close();

    // "C": the payment and the invoice with the balance.
    QStringList account;
    host.script("wctagest", [&](Driver& c) {
        for (int r = 0; r < c.rows(); ++r)
            account << c.cell(r, "MovCon") + " " + c.cell(r, "MovSaldo");
    });
    d.option(0, 'C').enter();
    EXPECT_EQ(account, QStringList({"Pago 1250.40", "Factura 0.00"}));
    d.close();

    // Both lists show it with its three names.
    for (const char* list : {"wtragecl", "wtragepr"}) {
        ASSERT_EQ(app::startProgram(*db, 1, list), app::StartResult::Started) << list;
        Driver l = Driver::of(list);
        l.focus(QString(list) == "wtragecl" ? "Cliente" : "Proveedor")
            .type(QString(list) == "wtragecl" ? "Cliente" : "Proveedor",
                  QString(list) == "wtragecl" ? "40" : "8")
            .key(Key::F5);
        ASSERT_EQ(l.rows(), 1) << list;
        EXPECT_EQ(l.cell(0, "NomCli"), "Juan Perez");
        EXPECT_EQ(l.cell(0, "NomAcr"), "Seguros SA");
        EXPECT_EQ(l.cell(0, "NomCor"), "Corredor Uno");
        l.close();
    }
}

}  // namespace
}  // namespace vuk::agency::test
