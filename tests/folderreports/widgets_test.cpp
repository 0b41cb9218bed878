// The folder report dialogs where the clerk's hands are: their real views,
// typed into with QTest, from the keyboard alone.

#include "tests/support/widgets.h"

#include "tests/params/fixture.h"

namespace vuk::paramtest {
namespace {

using test::View;
using namespace ui;

class FolderDialogViews : public ParamTest {
  public:
    void SetUp() override {
        test::widgetApp();
        VUK_SKIP_WITHOUT_ENGINE();
        ParamTest::SetUp();
        withDatabase();
        for (const char* p : {"rcarpend", "rcarpenh", "pcaexeb", "pcarcum"}) record(p);
    }
};

TEST_F(FolderDialogViews, PendingFoldersFromTheKeyboard) {
    Driver d = Driver::launch("wcarpend");
    View view = View::of(d.ptr());
    EXPECT_FALSE(view.editor("HFch")->isVisible());
    view.click("Tip");
    view.keys("ci01");
    EXPECT_EQ(view.text("Tip"), "CI01");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("Op"));
    // Space ticks Histórico: the date and the inclusion box show.
    view.key(Qt::Key_Space);
    EXPECT_EQ(view.text("Op"), "S");
    EXPECT_TRUE(view.editor("HFch")->isVisible());
    EXPECT_TRUE(view.editor("IncSFC")->isVisible());
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("HFch"));
    view.retype("31/03/2026");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("IncSFC"));
    view.key(Qt::Key_Space);
    EXPECT_EQ(view.text("IncSFC"), "N");
    // Enter out of the inclusion box issues the report to the screen.
    view.key(Qt::Key_Return);
    ASSERT_EQ(callsOf("rcarpenh").size(), 1);
    EXPECT_EQ(callsOf("rcarpenh")[0], (QStringList{"CI01", "31/03/2026", "N", "", "", "SCR"}));
    EXPECT_TRUE(callsOf("rcarpend").isEmpty());
}

TEST_F(FolderDialogViews, ShippedFoldersChooseTheReportAndItsSwitches) {
    Driver d = Driver::launch("wcarcum");
    View view = View::of(d.ptr());
    EXPECT_FALSE(view.editor("IncVta")->isEnabled());
    view.click("CarpT");
    for (int i = 0; i < 3; ++i) view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("Opcion"));
    // The second entry, "Comprobantes asociados", chosen from the keyboard.
    view.key(Qt::Key_Down);
    EXPECT_EQ(d.text("Opcion"), "A");
    EXPECT_TRUE(view.editor("IncVta")->isEnabled());
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("IncVta"));
    view.key(Qt::Key_Space);
    view.key(Qt::Key_Tab);
    view.key(Qt::Key_Tab);
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("IncLin"));
    view.key(Qt::Key_Tab);
    ASSERT_EQ(callsOf("pcaexeb").size(), 1);
    EXPECT_EQ(callsOf("pcaexeb")[0],
              (QStringList{"", "", "CEXP", "S", "N", "N", "N", "", "", "SCR"}));
}

}  // namespace
}  // namespace vuk::paramtest
