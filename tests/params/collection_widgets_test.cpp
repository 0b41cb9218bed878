// The collection dialogs where the clerk's hands are: the real views,
// offscreen, typed into with QTest.

#include "widgets.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

// Checks that keys and clicks in an offscreen view reach the dialog behind it. Each test pairs a
// Driver, which reads the dialog's own values, with a View made from the same pointer, which reads
// what is displayed.
class CollectionWidgets : public DialogWidgets {
  public:
    void SetUp() override {
        DialogWidgets::SetUp();
        for (const char* p : {"rplacob2", "pcobrpn", "pvtscuot", "wexpxls"}) record(p);
    }
};

TEST_F(CollectionWidgets, TheZoneTakesCapitalsAndTheDateTwoDigitYears) {
    Driver d = Driver::launch("wplacobr");
    auto view = test::View::of(d.ptr());
    view.fill("HZona", "sur");
    EXPECT_EQ(view.text("HZona").trimmed(), "SUR");
    EXPECT_EQ(d.text("HZona"), "SUR");
    d.close();

    Driver p = Driver::launch("wpautne");
    auto pv = test::View::of(p.ptr());
    pv.click("dfch");
    // Six digits without separators are read as day, month and two-digit year, so 050121 becomes 5
    // January 2021. The Tab leaves the field before its value is read.
    pv.keys("050121");
    pv.key(Qt::Key_Tab);
    EXPECT_EQ(p.value("dfch").date(), Date(2021, 1, 5));
    EXPECT_EQ(pv.text("dfch"), "05/01/21");
}

TEST_F(CollectionWidgets, TheFolderBoxStoresZeroWhenTickedAndOneWhenNot) {
    Driver d = Driver::launch("wvtscuot");
    auto view = test::View::of(d.ptr());
    EXPECT_EQ(view.text("nofold"), "S") << "opens ticked";
    view.click("nofold");
    EXPECT_EQ(view.text("nofold"), "N");
    // View and dialog hold opposite-looking values: "S" on screen is a stored 0, "N" a stored 1.
    EXPECT_EQ(d.text("nofold"), "1");
    view.click("nofold");
    EXPECT_EQ(d.text("nofold"), "0");
    EXPECT_EQ(view.text("nofold"), "S");
}

}  // namespace
}  // namespace vuk::paramtest
