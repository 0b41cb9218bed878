// Where the clerk's hands are: the chart's filters typed into the real
// views, the group code shown in its five segments, the tax item's
// indicator as its text, and an account typed into its record screen.

#include "tests/support/widgets.h"

#include "framework/frames/list.h"
#include "tests/accounts/fixture.h"

namespace vuk::acctest {
namespace {

// tpplan is the one program intercepted, so the lists and record screens under test run for real.
class Widgets : public AccountsTest {
  protected:
    QStringList intercepted() const override { return {"tpplan"}; }
    // The digits of 123456789 all differ, which makes a wrongly cut segment visible. Two accounts
    // share that group, so the account filter can be seen working together with the name filter.
    void fill() override {
        group(123456789, "CAJA");
        account("1111.01", 123456789);
        account("1234.56", 123456789);
        group(410101001, "VENTAS");
        account("4111.00", 410101001);
        taxCode(1, "IVA BASICO");
        item(1, "01", "1111.01", 3);
    }
};

TEST_F(Widgets, TheChartsFiltersAreTypedAsTheClerkTypes) {
    // Both programs must answer the same typing with the same rows, hence one script for the two.
    for (const char* program : {"wplan", "wcuentas"}) {
        SCOPED_TRACE(program);
        Driver d = Driver::launch(program);
        auto view = test::View::of(d.ptr());
        // The account is a lower bound: 1111.01 drops out, 4111.00 stays.
        view.fill("Imputa", "1234.56");
        EXPECT_EQ(view.text("Imputa").trimmed(), "1234.56");
        EXPECT_EQ(d.columnValues("Cod_imputa"), QStringList({"1234.56", "4111.00"}));
        view.fill("Rubro", "410101001");
        // Nine digits are cut into groups of 1, 1, 2, 2 and 3, so 410101001 reads 4,1,01,01,001.
        EXPECT_EQ(view.text("Rubro").trimmed(), "4,1,01,01,001");
        EXPECT_EQ(d.columnValues("Cod_imputa"), QStringList{"4111.00"});
        // Zero lifts the group filter, while 1234.56 remains in Imputa. That is why "caja" finds
        // one account below and not 1111.01 as well.
        view.fill("Rubro", "0");
        view.click("Nombre");
        view.retype("caja");
        EXPECT_EQ(view.text("Nombre").trimmed(), "CAJA");
        view.key(Qt::Key_Tab);
        EXPECT_EQ(d.columnValues("Cod_imputa"), QStringList{"1234.56"});
        EXPECT_EQ(d.list().shownCell(0, 2), "1,2,34,56,789");
        d.close();
    }
}

// No confirming step comes before the query at the end: the account must already be in the table
// once the group field is left.
TEST_F(Widgets, AnAccountTypedIntoItsRecordScreen) {
    Driver d = Driver::launch("timputa", Value(0));
    auto view = test::View::of(d.ptr());
    view.fill("Cod_imputa", "2001.5");
    EXPECT_EQ(view.text("Cod_imputa").trimmed(), "2001.50");
    // Group 7 does not exist. The right group is then retyped without a click, so the cursor has
    // to remain in the refused field.
    view.fill("Cod_rubro", "7");
    EXPECT_EQ(svc.lastError(), QString::fromUtf8("No existe \"Rubro\".."));
    view.retype("123456789");
    view.key(Qt::Key_Tab);
    EXPECT_EQ(rows("SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = 2001.50"),
              QStringList{"123456789"});
}

}  // namespace
}  // namespace vuk::acctest

namespace vuk::acctest {
namespace {

TEST_F(Widgets, AnItemsIndicatorShowsAsItsText) {
    Driver d = Driver::launch("tivas", Value(Num(1)));
    auto view = test::View::of(d.ptr());
    // Two Tabs pass the code and the description, the same two fields that the new record below
    // fills in.
    d.tab().tab();
    d.type("ItemIVA", "01").tab();
    // Lets the widgets catch up with the driver before their text is read.
    test::View::settle();
    EXPECT_EQ(view.text("IvaEqDGI"), QString::fromUtf8("Gravado a Tasa Básica"));
    d.close();
    d.close();
    // A new item has none until the clerk chooses one.
    Driver n = Driver::launch("tivas", Value(0));
    auto fresh = test::View::of(n.ptr());
    n.type("Cod_iva", "4").tab().type("Des_res_iv", "NUEVO").tab();
    n.type("ItemIVA", "01").tab();
    test::View::settle();
    // The driver gives the stored value, 0; the view gives the text shown for it.
    EXPECT_EQ(n.text("IvaEqDGI"), "0");
    EXPECT_EQ(fresh.text("IvaEqDGI"), "sin definir");
}

}  // namespace
}  // namespace vuk::acctest
