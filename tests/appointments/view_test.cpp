// The appointment book in its Qt view, offscreen, as the clerk types the
// doctor: the check passes on leaving the field and the day's list loads.

#include "framework/views/view.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "appointments/parts.h"
#include "framework/frames/list.h"
#include "tests/appointments/fixture.h"
#include "tests/support/qtinput.h"
#include "tests/support/widgets.h"

namespace vuk::appointments::test {
namespace {

using vuk::test::editorOf;

class ViewTest : public DeskTest {};

TEST_F(ViewTest, TheDoctorTypedIsCheckedAndHisDayListed) {
    if (!db) GTEST_SKIP();
    vuk::test::qtApp();
    // The reservations are stored with surnames in small letters, and the grid is expected to show
    // them in capitals.
    addDoctor(12, "GOMEZ ANA", "PEDIATRIA");
    addConsultation(12, 1, "9.00", 15, 10);
    addReservation(kMonday, "9.00", 12, 111, 1, 2, "acosta");
    addReservation(kMonday, "9.15", 12, 222, 2, 2, "silva");
    Driver d = Driver::launch("wtrbrehme");
    // Set through the driver before the view exists, so the doctor is the one field typed by
    // keyboard here.
    d.type("Fecha", "28/12/2026");
    auto view = std::make_unique<ListView>(std::dynamic_pointer_cast<ListScreen>(d.ptr()));
    view->show();
    view->activateWindow();
    // Keyboard focus needs an active window, and offscreen there is no window manager to make it
    // one. Without this the Tab might not count as leaving the field, and the check would not run.
    QApplication::setActiveWindow(view.get());
    QCoreApplication::processEvents();
    auto* doctor = editorOf<QLineEdit>(*view, QString::fromUtf8("Médico"));
    ASSERT_NE(doctor, nullptr);
    doctor->setFocus();
    // Selects what the field shows, so that 12 replaces it instead of joining it.
    doctor->selectAll();
    QTest::keyClicks(doctor, "12");
    QTest::keyClick(doctor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(d.text("Medinom"), "GOMEZ ANA");
    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // The model counts from 0 where the program's array counts from 1: the hour is column 1 here
    // and column 2 there, the surnames 4 and 5.
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 1)).toString().trimmed(), "9.15");
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 4)).toString().trimmed(), "ACOSTA");
}

TEST_F(ViewTest, TheHealthCardDayTypedIntoTheWindowListsThatDaysCards) {
    if (!db) GTEST_SKIP();
    vuk::test::widgetApp();
    addConsultation(kCardDoctor, 1, "8.00", 10, 10);
    // Stored with the second place first, so the grid's order must come from the places. The last
    // two rows below fall outside the list, one by its doctor and one by its day.
    addReservation(kMonday, "8.10", kCardDoctor, 222, 2, 1, "silva");
    addReservation(kMonday, "8.00", kCardDoctor, 111, 1, 1, "acosta");
    addReservation(kMonday, "9.00", 12, 333, 1, 2, "otro medico");
    addReservation(kToday, "8.00", kCardDoctor, 444, 1, 1, "hoy");
    Driver d = Driver::launch("wtrbcsalud");
    vuk::test::View v = vuk::test::View::of(d.ptr());
    auto* grid = v.window()->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    v.click("Fecha");
    // The digits alone are typed, without the slashes, and must still be read as 28/12/2026.
    v.retype("28122026");
    v.key(Qt::Key_Tab);
    EXPECT_EQ(errors(), QStringList());
    // Only the card doctor's numbers of that day, in their places' order.
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // This grid sits one column to the right of the doctor's: hour in 2, cédula in 4, surnames in
    // 5.
    const auto shown = [&](int row, int col) {
        return grid->model()->data(grid->model()->index(row, col)).toString().trimmed();
    };
    EXPECT_EQ(shown(0, 4), "111");
    EXPECT_EQ(shown(1, 5), "SILVA");
    EXPECT_EQ(shown(1, 2), "8.10");
}

}  // namespace
}  // namespace vuk::appointments::test
