// A buying desk's day through the real programs, nothing intercepted but
// the session and the lock date: from the menu's console a purchase order
// entered with F6, an invoice against it with "D", confirmed and posted
// with "*" (once), a payment against the invoice dissociated with "Z", an
// unconfirmed document deleted with "6"; the viewer lists the peso
// documents oldest first.

#include "app/menutree.h"
#include "framework/frames/record.h"
#include "tests/purchases/console_fixture.h"

namespace vuk::purchases::test {
namespace {

class FlowTest : public vuk::test::Arranged<PurchasesTest> {
  protected:
    void arrange() override {
        auto& reg = Registry::instance();
        reg.intercept("puspusu", [](Args& a) {
            a[0] = 7;
            a[1] = "MARIA";
            a[2] = "CAJA1";
            a[3] = 1;
            a[4] = "CENTRO";
            a[5] = "Empresa de Prueba";
        });
        reg.intercept("ptienepermiso", [](Args& a) { a[2] = 1; });
    }
    // A document entered at tcfactu: its type (blank keeps the proposed
    // one), the supplier when none was handed, one line of product 0.
    void script(const char* tip, const char* price) {
        host.script("tcfactu", [this, tip, price](Driver& d) {
            if (*tip) d.type("CDocuTip", tip);
            d.focus("Nro_acreed");
            if (d.value("Nro_acreed").toInt() == 0) d.type("Nro_acreed", "7");
            d.tab();
            d.record().confirm();
            d.type("CLinNro", "1").tab().type("Cod_prod", "0").tab();
            d.type("CLinCant", "1").tab().type("CLinPrec", price).tab().type("CLinIva", "22").tab();
            d.record().confirm();
            d.record().back();
            d.click("Confirmar Comprobante");
        });
    }
    static int rowOf(const Driver& d, const QString& tip) {
        for (int r = 0; r < d.rows(); ++r)
            if (d.cell(r, "CDocuTip") == tip) return r;
        return -1;
    }
};

TEST_F(FlowTest, ADayAtTheBuyingDesk) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The console and the viewer are on the purchases menu.
    QString error;
    QStringList programs;
    for (const auto& m : app::menuTree(*db, 1, &error))
        if (m.code == 1000)
            for (const auto& o : m.options) programs << o.program;
    EXPECT_TRUE(programs.contains("wcconsol"));
    EXPECT_TRUE(programs.contains("wccmprbt"));

    Driver c = Driver::launch("wcconsol");
    ASSERT_TRUE(c.open());
    c.tab();
    script("ORDC", "100");
    c.key(ui::Key::F6);
    ASSERT_EQ(rowOf(c, "ORDC"), 0) << svc.lastError().toStdString();

    // An invoice against the order, confirmed in its screen.
    script("", "50");
    c.option(rowOf(c, "ORDC"), 'D').enter();
    const int fc = rowOf(c, "FCRE");
    ASSERT_GE(fc, 0) << svc.lastError().toStdString();
    EXPECT_EQ(c.cell(fc, "CDocuAfcTi"), "ORDC");
    EXPECT_EQ(c.cell(fc, "CDocuStatu"), "0");
    EXPECT_EQ(c.cell(fc, "CDocuTotal"), "61.00");

    // Posted with "*": the entry's number in " Asiento "; again, refused.
    c.option(fc, '*').enter();
    const QString entry = c.cell(rowOf(c, "FCRE"), "C_NCRF_Nro");
    EXPECT_EQ(entry, "1") << svc.lastError().toStdString();
    EXPECT_EQ(count("SELECT Tipo_diari FROM CABAST WHERE Nro_asient = 1"), 5);
    EXPECT_EQ(amount("SELECT sum(LAsiDebe) - sum(LAsiHaber) FROM LINAST WHERE Nro_asient = 1"),
              "0.00");
    svc.errors.clear();
    c.option(rowOf(c, "FCRE"), '*').enter();
    EXPECT_EQ(svc.errors, std::vector<QString>{"La generación de asiento ya fue realizada"});

    // A payment against the invoice, then dissociated holding right 958/1.
    const Key invoice{"FCRE", c.cell(rowOf(c, "FCRE"), "CDocuNro").toInt(), 7};
    script("", "20");
    c.option(rowOf(c, "FCRE"), 'D').enter();
    ASSERT_GE(rowOf(c, "PAGO"), 0) << svc.lastError().toStdString();
    EXPECT_EQ(pending(invoice), "36.60");  // 61.00 - 24.40
    svc.boxAnswers = {6};
    c.option(rowOf(c, "PAGO"), 'Z').enter();
    EXPECT_EQ(pending(invoice), "61.00");

    // An unconfirmed document deleted with "6".
    addDoc({.tip = "NC", .nro = 9, .status = -1});
    c.click("Renovar");
    ASSERT_GE(rowOf(c, "NC"), 0);
    svc.boxAnswers = {6};
    c.option(rowOf(c, "NC"), '6').enter();
    EXPECT_EQ(rowOf(c, "NC"), -1);
    EXPECT_EQ(audits.last(), "7 Eliminó NC 9 prov. 7");
    c.close();

    // The viewer lists the peso documents oldest first.
    addDoc({.tip = "FC", .nro = 1, .emi = Date(2026, 1, 5)});
    Driver v = Driver::launch("wccmprbt", Value(Text(1)));
    v.tab();
    ASSERT_GE(v.rows(), 4);
    EXPECT_EQ(v.cell(0, "CDocuTip") + " " + v.cell(0, "CDocuNro"), "FC 1");
}

}  // namespace
}  // namespace vuk::purchases::test
