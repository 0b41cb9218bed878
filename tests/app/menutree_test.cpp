#include "app/menutree.h"

#include "tests/app/app_fixture.h"

namespace vuk::apptest {
namespace {

// "10:1,2 20:1": menu codes with their option numbers, as the tree shows them.
QString shape(const std::vector<app::Menu>& menus) {
    QStringList parts;
    for (const app::Menu& m : menus) {
        QStringList opts;
        for (const app::MenuOption& o : m.options) opts << QString::number(o.option);
        parts << QStringLiteral("%1:%2").arg(m.code).arg(opts.join(u','));
    }
    return parts.join(u' ');
}

class MenuTreeTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addSampleMenu(*db);
    }
};

TEST_F(MenuTreeTest, ShowsWhatEachUserHolds) {
    struct Case {
        int user;
        const char* expected;
    };
    // Option menus, blank programs and menus left empty never show; the
    // supervisor holds every right without RIGHTS rows.
    const Case cases[] = {
        {1, "10:1,2 20:1"},
        {5, "10:1 20:1"},
        {6, ""},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_EQ(shape(app::menuTree(*db, c.user, &error)), QString::fromLatin1(c.expected))
            << "user " << c.user;
        EXPECT_EQ(error, QString());
    }
}

TEST_F(MenuTreeTest, CarriesNamesProgramsAndHelp) {
    const auto menus = app::menuTree(*db, 5);
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].name, QStringLiteral("Referencias"));
    const app::MenuOption& o = menus[0].options.at(0);
    EXPECT_EQ(o.menu, 10);
    EXPECT_EQ(o.name, QStringLiteral("Paises"));
    EXPECT_EQ(o.program, QStringLiteral("wpaises"));
    EXPECT_EQ(o.help, QStringLiteral("Trabajar con Paises"));
}

TEST_F(MenuTreeTest, OptionWithoutMenuRowStillShows) {
    addOption(*db, 50, 2, QStringLiteral("Huerfana"), QStringLiteral("whuerf"));
    grant(*db, 5, 50, 2);
    const auto menus = app::menuTree(*db, 5);
    ASSERT_EQ(shape(menus), QStringLiteral("10:1 20:1 50:2"));
    EXPECT_EQ(menus[2].name, QStringLiteral("Menú 50"));
}

}  // namespace
}  // namespace vuk::apptest
