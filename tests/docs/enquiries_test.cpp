// The customer's account statement, documents and available amount.

#include "framework/frames/driver.h"
#include "tests/docs/fixture.h"

namespace vuk::docs::test {

using namespace vuk::ui;

class EnquiriesTest : public DocsTest {
  protected:
    void fill() override {
        fc = invoice({line("1", "100", "0")});       // owes 100
        dc = invoice({line("1", "20", "0")}, "DC");  // and 20 more
        Header pay;
        ASSERT_NO_FATAL_FAILURE(payment(fc, "30", &pay));
        // A credit note not yet applied, and an unconfirmed invoice that
        // counts for nothing.
        invoice({line("1", "5", "0")}, "NC");
        Header draft = docHeader("FC", 10);
        QString error;
        ASSERT_TRUE(sales::docs::saveNew(*db, draft, {line("1", "999", "0")}, &error));
    }
    void TearDown() override {
        closeAllScreens();
        DocsTest::TearDown();
    }
    ScriptedHost host;
    int fc = 0, dc = 0;
};

TEST_F(EnquiriesTest, TheStatementRunsTheBalanceOverConfirmedDocuments) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wctacli", Value(10));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.columnValues("DocuTip"), QStringList({"DC", "FC", "NC", "PAGO"}));
    EXPECT_EQ(d.columnValues("Debe"), QStringList({"20.00", "100.00", "0.00", "0.00"}));
    EXPECT_EQ(d.columnValues("Haber"), QStringList({"0.00", "0.00", "5.00", "30.00"}));
    EXPECT_EQ(d.columnValues("Saldo"), QStringList({"20.00", "120.00", "115.00", "85.00"}));
    EXPECT_EQ(d.columnValues("DocuPend"), QStringList({"20.00", "70.00", "5.00", "0.00"}));
}

TEST_F(EnquiriesTest, TheDocumentsAndThePendingOnes) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver all = Driver::launch("wdocume", Value(10));
    EXPECT_EQ(all.rows(), 5);
    closeAllScreens();
    Driver pending = Driver::launch("wverdoc3", Value(10));
    EXPECT_EQ(pending.columnValues("DocuTip"), QStringList({"DC", "FC", "NC"}));
}

TEST_F(EnquiriesTest, TheAvailableAmountIsTheCreditLessWhatIsOwed) {
    VUK_SKIP_WITHOUT_ENGINE();
    // 1000 - (20 + 70) + 5.
    Value amount = Value(Num::fromRaw(0, 2));
    call("pgetdisp", {1, Value(10), amount});
    EXPECT_EQ(amount.num().toString(), "915.00");
    call("pgetdisp", {1, Value(999), amount});
    EXPECT_EQ(amount.num().toString(), "0.00");
}

}  // namespace vuk::docs::test

namespace vuk::docs::test {

TEST_F(EnquiriesTest, TheViewersOfADocument) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().call("wvervenc", {Value(Text(7, u"FC")), Value(fc)});
    Driver dues = Driver::of("wvervenc");
    ASSERT_TRUE(dues.open());
    // 50 at 30 days paid off by the 30, 50 at 60 days untouched.
    EXPECT_EQ(dues.columnValues("VencPend"), QStringList({"20.00", "50.00"}));
    closeAllScreens();
    Registry::instance().call("wvervafc", {Value(Text(7, u"PAGO")), Value(1)});
    Driver applied = Driver::of("wvervafc");
    EXPECT_EQ(applied.columnValues("AfcNro"), QStringList({QString::number(fc)}));
    EXPECT_EQ(applied.columnValues("DocuMonto"), QStringList({"-30.00"}));
    closeAllScreens();
    Registry::instance().call("wvvercab", {Value(Text(7, u"FC")), Value(fc)});
    Driver head = Driver::of("wvvercab");
    ASSERT_TRUE(head.open());
    EXPECT_EQ(head.screen().mode(), "DSP");
    EXPECT_EQ(head.text("DocuTotal"), "100.00");
    EXPECT_EQ(head.text("Nom_deudor"), "DIEZ");
}

}  // namespace vuk::docs::test
