// The sales console's day typed into the real view: select-all and a new
// date loads that day; a date that does not exist is refused there.

#include "framework/frames/driver.h"
#include "tests/docs/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::docs::test {
namespace {

using namespace vuk::ui;
using vuk::test::View;

class ConsoleViewTest : public DocsTest {
  protected:
    void TearDown() override {
        closeAllScreens();
        DocsTest::TearDown();
    }
    ScriptedHost host;
};

TEST_F(ConsoleViewTest, TheDayIsTypedOverAndLoads) {
    VUK_SKIP_WITHOUT_ENGINE();
    session().branch = 1;
    invoice({line("1", "10", "22")});
    Registry::instance().intercept("ptienepermiso", [](Args& a) { a.back() = 1; });
    Driver d = Driver::launch("wvconsol");
    ASSERT_TRUE(d.open());
    View view = View::of(d.ptr());
    ASSERT_EQ(view.focused(), view.editor("Fecha"));
    view.retype("26/12/2026");
    view.key(Qt::Key_Tab);
    EXPECT_EQ(d.value("Fecha").date(), Date(2026, 12, 26));
    EXPECT_EQ(d.rows(), 0);
    view.click("Fecha");
    view.retype("27/12/2026");
    EXPECT_EQ(view.text("Fecha"), "27/12/2026");
    view.key(Qt::Key_Tab);
    EXPECT_EQ(d.value("Fecha").date(), kDay);
    EXPECT_EQ(d.rows(), 1);
    svc.errors.clear();
    view.click("Fecha");
    view.retype("32/12/2026");
    view.key(Qt::Key_Tab);
    EXPECT_EQ(svc.errors, std::vector<QString>{"Fecha inválida: 32/12/2026"});
    EXPECT_EQ(view.focused(), view.editor("Fecha"));
    EXPECT_EQ(d.rows(), 1);
}

}  // namespace
}  // namespace vuk::docs::test
