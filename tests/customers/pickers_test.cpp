// The pickers over the customer tables.

#include "framework/frames/picker.h"
#include "tests/customers/fixture.h"

namespace vuk::custtest {
namespace {

TEST_F(CustomersTest, CustomerPickerHandsBackTheChosenNumber) {
    // Drops the stubs set in SetUp, then puts back puspusu alone so that it does not run for real.
    Registry::instance().clearIntercepts();
    Registry::instance().intercept("puspusu", [](Args&) {});
    host.script("wseldeud", [](Driver& d) {
        EXPECT_EQ(d.rows(), 36);
        // Rows count from 0, so row 4 is the fifth customer, number 10 * 5 = 50.
        d.row(4).enter();
    });
    Value number(Num(0));
    call("wseldeud", {number});
    EXPECT_EQ(number, Value(50));
    // Closed without a choice: what it was handed.
    host.script("wseldeud", [](Driver& d) { d.close(); });
    Value none(Num(0));
    call("wseldeud", {none});
    EXPECT_EQ(none, Value(0));
}

TEST_F(CustomersTest, QualificationPickerListsHabili) {
    Registry::instance().clearIntercepts();
    Registry::instance().intercept("puspusu", [](Args&) {});
    QStringList shown;
    host.script("wselhabi", [&](Driver& d) {
        shown = d.columnValues("HabiDes");
        // Row 2 is the third qualification, whose code in fill() is 3.
        d.row(2).enter();
    });
    Value code(Num(0));
    call("wselhabi", {code});
    EXPECT_EQ(shown, (QStringList{"Calificacion 1", "Calificacion 2", "Calificacion 3"}));
    EXPECT_EQ(code, Value(3));
}

TEST_F(CustomersTest, CustomerAddedThroughTheRecordAppearsInThePicker) {
    // The fixture stubs tdeudor, so without this the call below would add nothing and the picker
    // would still have 36 rows.
    Registry::instance().clearIntercepts();
    Registry::instance().intercept("puspusu", [](Args&) {});
    host.script("tdeudor", [](Driver& r) {
        r.type("Nro_deudor", "370").tab().type("Nom_deudor", "nuevo").tab();
        r.click("Confirmar");
    });
    Value zero(0);
    call("tdeudor", {zero});
    host.script("wseldeud", [](Driver& p) {
        EXPECT_EQ(p.rows(), 37);
        // 370 follows 360, the highest number filled in, so the new customer is the last row,
        // index 36.
        p.row(36).enter();
    });
    Value number(Num(0));
    call("wseldeud", {number});
    EXPECT_EQ(number, Value(370));
}

}  // namespace
}  // namespace vuk::custtest
