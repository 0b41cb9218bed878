// Where the accountant's hands are: the dialogs' real views, offscreen,
// typed into and chosen in with QTest, the engine holding what they show.

#include "tests/support/widgets.h"

#include "fixture.h"

namespace vuk::acctest {
namespace {

using namespace ui;

class Widgets : public AccountingTest {};

TEST_F(Widgets, TheControlDialogTakesTypedBranchesAndRunsFromTheLastField) {
    svc.fixedToday = QDate(2027, 3, 10);
    record("rdiavenc");
    Driver d = Driver::launch("wdiavenc");
    auto view = test::View::of(d.ptr());
    view.fill("DesdeF", "15022027");
    EXPECT_EQ(d.value("DesdeF").date(), Date(2027, 2, 15));
    view.key(Qt::Key_Tab);
    view.retype("3");
    view.key(Qt::Key_Tab);
    view.retype("120");
    EXPECT_TRUE(callsOf("rdiavenc").isEmpty());
    view.key(Qt::Key_Tab);
    ASSERT_EQ(callsOf("rdiavenc").size(), 1);
    EXPECT_EQ(callsOf("rdiavenc")[0],
              (QStringList{"15/02/2027", "28/02/2027", "3", "120", "", "", "SCR"}));
}

TEST_F(Widgets, TheCurrencySummaryFollowsItsCheckBox) {
    svc.fixedToday = QDate(2027, 3, 10);
    record("rresuvmo");
    record("rresuvmt");
    Driver d = Driver::launch("wresuvmo");
    auto view = test::View::of(d.ptr());
    view.fill("Mon", "2");
    EXPECT_EQ(d.value("Mon").toInt(), 2);
    EXPECT_EQ(view.text("Op"), "S");
    view.click("Op");
    EXPECT_EQ(view.text("Op"), "N");
    view.press("Impresora");
    EXPECT_TRUE(callsOf("rresuvmo").isEmpty());
    ASSERT_EQ(callsOf("rresuvmt").size(), 1);
    EXPECT_EQ(callsOf("rresuvmt")[0],
              (QStringList{"01/02/2027", "28/02/2027", "0", "99", "2", "", "", "PRN"}));
}

TEST_F(Widgets, TheAuditDialogIsLaidOutByTheChosenCode) {
    svc.fixedToday = QDate(2027, 3, 10);
    Driver d = Driver::launch("weai");
    auto view = test::View::of(d.ptr());
    EXPECT_TRUE(view.editor("HFch")->isVisible());
    EXPECT_FALSE(view.editor("CMon")->isVisible());
    auto* box = qobject_cast<QComboBox*>(view.editor("extrae"));
    ASSERT_NE(box, nullptr);
    // The box keeps the focus as the clerk steps through its values.
    box->setFocus();
    test::View::settle();
    // "Stock - Inventario" is the eleventh.
    for (int i = 0; i < 10; ++i) view.key(Qt::Key_Down);
    EXPECT_EQ(box->currentText(), "Stock - Inventario");
    EXPECT_EQ(d.value("extrae").str(), "0402");
    EXPECT_FALSE(view.editor("HFch")->isVisible());
    EXPECT_TRUE(view.editor("CMon")->isVisible());
    EXPECT_TRUE(view.editor("Crit")->isVisible());
    view.key(Qt::Key_Up);
    EXPECT_EQ(d.value("extrae").str(), "0401");
    EXPECT_TRUE(view.editor("HFch")->isVisible());
    EXPECT_FALSE(view.editor("Crit")->isVisible());
}

}  // namespace
}  // namespace vuk::acctest
