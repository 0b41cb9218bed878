// The customer screens are on the starter menu and open and close from the
// keyboard.

#include "app/menutree.h"
#include "tests/customers/fixture.h"

namespace vuk::custtest {
namespace {

TEST_F(CustomersTest, ScreensOpenFromTheMenuAndCloseWithEsc) {
    Registry::instance().clearIntercepts();
    Registry::instance().intercept("puspusu", [](Args&) {});
    QString error;
    QStringList programs;
    for (const auto& m : app::menuTree(*db, 1, &error))
        for (const auto& o : m.options) programs << o.program;
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (const char* p : {"wdeudores", "wsocios", "wtrascli", "wupdwind", "tkvukdef"}) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(programs.contains(QString::fromLatin1(p)));
        EXPECT_TRUE(mayStart(*db, 1, QString::fromLatin1(p)));
        Driver d = Driver::launch(QString::fromLatin1(p));
        ASSERT_TRUE(d.open());
        EXPECT_EQ(d.text("Pgmname").toLower(), QString::fromLatin1(p));
        svc.boxAnswers = {kAnswerYes};  // the wizard asks whether to cancel
        d.key(Key::Esc);
        EXPECT_FALSE(d.open());
    }
}

}  // namespace
}  // namespace vuk::custtest
