// The status line of the real views says what happened on that screen: the
// no-rows line after a load that found nothing, cleared by a load that finds
// rows, and none of another screen's.

#include <QLabel>

#include "tests/framework/views/fixture.h"

namespace vuk::ui::test {
namespace {

using vuk::test::View;

QString statusOf(const View& v) {
    auto* l = v.window()->findChild<QLabel*>(QStringLiteral("status"));
    return l ? l->text() : QStringLiteral("(no status line)");
}

TEST_F(WidgetTest, TheNoRowsLineIsTheLoadsAndTheScreensOwn) {
    Driver d = Driver::launch("wwidget");
    View list = View::of(d.ptr());
    EXPECT_EQ(statusOf(list), QString::fromUtf8(kNoRows));
    exec("INSERT INTO [TSTWID] ([WidCod]) VALUES (4)");
    list.key(Qt::Key_F5);
    EXPECT_EQ(statusOf(list), "");
    // A filter past every row: the line again, and a record screen opened
    // meanwhile starts with a line of its own.
    list.fill("FCod", "9");
    EXPECT_EQ(statusOf(list), QString::fromUtf8(kNoRows));
    {
        Driver r = Driver::launch("twidget", Value(4));
        View record = View::of(r.ptr());
        EXPECT_EQ(statusOf(record), "");
        r.close();
    }
    EXPECT_EQ(services().statusLine(), QString::fromUtf8(kNoRows));
    list.activate();
    list.fill("FCod", "0");
    EXPECT_EQ(statusOf(list), "");
}

}  // namespace
}  // namespace vuk::ui::test
