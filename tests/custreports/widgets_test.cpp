// The customer report dialogs where the clerk's hands are: their real
// views, typed into with QTest, from the keyboard alone.

#include "tests/support/widgets.h"

#include <QLabel>

#include "tests/params/widgets.h"

namespace vuk::paramtest {
namespace {

using test::View;
using namespace ui;

// Records the report programs the dialogs call, so that a test can compare the values a dialog
// hands over, as texts and in parameter order, through callsOf.
class CustomerDialogViews : public DialogWidgets {
  public:
    void SetUp() override {
        DialogWidgets::SetUp();
        for (const char* p : {"rcorcli", "prcltcua", "precocli", "prepaltas", "rficli"}) record(p);
    }
};

TEST_F(CustomerDialogViews, BirthdaysOfASpanTypedDayByMonth) {
    // A leap year: the last day proposed from 31/01/2024 is 29, the length of February 2024, not
    // January's 31.
    svc.fixedToday = QDate(2024, 1, 31);
    Driver d = Driver::launch("wrcltcuan");
    View view = View::of(d.ptr());
    EXPECT_EQ(view.text("hdia"), "29");
    view.fill("DeCli", "20");
    ASSERT_EQ(view.focused(), view.editor("HaCli"));
    view.keys("300");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("ddia"));
    view.keys("15");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("dmes"));
    view.keys("12");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("hdia"));
    view.keys("15");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("hmes"));
    // A month no year has reaches the report as typed.
    view.keys("13");
    EXPECT_EQ(view.text("hmes"), "13");
    // Typing alone issues nothing; the call comes only when the last field is left.
    EXPECT_TRUE(callsOf("prcltcua").isEmpty());
    // Tab out of the last month issues the report to the screen.
    view.key(Qt::Key_Tab);
    ASSERT_EQ(callsOf("prcltcua").size(), 1);
    // The customers, then day and month of each end, then a blank file name and format. Month 13
    // is passed on because the report itself refuses it with a message.
    EXPECT_EQ(callsOf("prcltcua")[0],
              (QStringList{"20", "300", "15", "12", "15", "13", "", "", "SCR"}));
    EXPECT_EQ(d.value("ddia").toInt(), 15);
}

TEST_F(CustomerDialogViews, ABrokersCustomersWithAZoneTypedInSmallLetters) {
    Driver d = Driver::launch("wcorcl2", Value(7));
    View view = View::of(d.ptr());
    EXPECT_EQ(view.text("Corr"), "7");
    // The notes beside the filters are texts, never editors.
    for (const char* note : {"DepaNota", "LocaNota", "ZonaNota"})
        EXPECT_NE(qobject_cast<QLabel*>(view.editor(QString::fromLatin1(note))), nullptr) << note;
    view.click("Corr");
    view.retype("12");
    EXPECT_EQ(view.text("Corr"), "12");
    // Walks the Tab order without typing, so these keep their proposed values, except Loca, where
    // the 5 below is entered.
    for (const char* f : {"DesdeC", "HastaC", "Depa", "Loca"}) {
        view.key(Qt::Key_Tab);
        ASSERT_EQ(view.focused(), view.editor(QString::fromLatin1(f))) << f;
    }
    view.keys("5");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("Zona"));
    view.keys("no");
    // The field shows capitals as soon as they are typed, and the report receives them so.
    EXPECT_EQ(view.text("Zona"), "NO");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("Op"));
    view.key(Qt::Key_Space);
    EXPECT_EQ(view.text("Op"), "S");
    // Enter out of the box issues the directory to the screen.
    view.key(Qt::Key_Return);
    ASSERT_EQ(callsOf("rcorcli").size(), 1);
    EXPECT_EQ(callsOf("rcorcli")[0],
              (QStringList{"12", "1", "999999", "0", "5", "NO", "S", "SCR"}));
    // The broker handed over at launch stays 7; only the field on the dialog became 12.
    EXPECT_EQ(d.text("vcodco"), "7");
}

TEST_F(CustomerDialogViews, CommentsOfATypedPeriod) {
    svc.fixedToday = QDate(2026, 12, 28);
    Driver d = Driver::launch("wrecocli");
    View view = View::of(d.ptr());
    // From 28/12/2026 the dialog proposes the whole month before, 01/11 to 30/11. Only the start
    // is typed over, so the call below still carries the proposed end.
    EXPECT_EQ(view.text("DFch"), "01/11/2026");
    view.fill("DFch", "01/10/2026");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("DCli"));
    view.keys("40");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("HCli"));
    view.keys("40");
    view.key(Qt::Key_Return);
    ASSERT_EQ(callsOf("precocli").size(), 1);
    EXPECT_EQ(callsOf("precocli")[0],
              (QStringList{"01/10/2026", "30/11/2026", "40", "40", "", "", "SCR"}));
}

// The period proposed is the month up to today, 28/11 to 28/12, and the three boxes start checked.
TEST_F(CustomerDialogViews, RecordsCreatedWithTwoBoxesCleared) {
    svc.fixedToday = QDate(2026, 12, 28);
    Driver d = Driver::launch("wrepaltas");
    View view = View::of(d.ptr());
    view.click("HFch");
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("incclie"));
    // Space clears the box, which then passes N; the third is left alone and passes S.
    view.key(Qt::Key_Space);
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("incprod"));
    view.key(Qt::Key_Space);
    view.key(Qt::Key_Tab);
    ASSERT_EQ(view.focused(), view.editor("incprov"));
    // Tab out of the last box issues the report.
    view.key(Qt::Key_Tab);
    ASSERT_EQ(callsOf("prepaltas").size(), 1);
    EXPECT_EQ(callsOf("prepaltas")[0],
              (QStringList{"28/11/2026", "28/12/2026", "N", "N", "S", "", "", "SCR"}));
}

}  // namespace
}  // namespace vuk::paramtest
