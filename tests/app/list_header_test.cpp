// The session header of the list screens as the window draws it: the lists
// that show the company name in capitals, and one that shows it as stored.

#include <QApplication>
#include <QLabel>

#include "framework/frames/driver.h"
#include "framework/views/view.h"
#include "tests/app/app_fixture.h"

namespace vuk::apptest {
namespace {

class ListHeaderTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(exec(*db, QStringLiteral("UPDATE VUKINS SET InsEmpNom = ? WHERE [Global] = 0"),
                       {Text(40, u"Comercial del Sur S.A.")}),
                  data::kRow);
        Context::instance().setSession(sessionFor(*db, 1, QStringLiteral("CAJA1")));
    }
};

TEST_F(ListHeaderTest, TheCompanyNameShowsInCapitalsWhereTheListSaysSo) {
    const std::pair<const char*, const char*> cases[] = {
        {"wpaises", "COMERCIAL DEL SUR S.A."},   {"wdeparta", "COMERCIAL DEL SUR S.A."},
        {"wlocalid", "COMERCIAL DEL SUR S.A."},  {"wmenus", "COMERCIAL DEL SUR S.A."},
        {"wmonedas", "COMERCIAL DEL SUR S.A."},  {"wpuestos", "COMERCIAL DEL SUR S.A."},
        {"wusuarios", "COMERCIAL DEL SUR S.A."}, {"wdeudores", "Comercial del Sur S.A."},
    };
    for (const auto& [program, shown] : cases) {
        SCOPED_TRACE(program);
        ui::Driver d = ui::Driver::launch(QString::fromLatin1(program), 0);
        ASSERT_TRUE(d.open());
        ui::ListView view(std::dynamic_pointer_cast<ui::ListScreen>(d.ptr()));
        view.show();
        QApplication::processEvents();
        auto* company = view.findChild<QLabel*>(QStringLiteral("company"));
        ASSERT_NE(company, nullptr);
        EXPECT_EQ(company->text(), QString::fromLatin1(shown));
        // The stored name is left as it is.
        EXPECT_EQ(d.text("Tit"), "Comercial del Sur S.A.");
        d.screen().release();
    }
}

}  // namespace
}  // namespace vuk::apptest
