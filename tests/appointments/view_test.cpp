// The appointment book in its Qt view, offscreen, as the clerk types the
// doctor: the check passes on leaving the field and the day's list loads.

#include "framework/views/view.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "framework/frames/list.h"
#include "tests/appointments/fixture.h"
#include "tests/support/qtinput.h"

namespace vuk::appointments::test {
namespace {

template <class W>
W* editorOf(QWidget& view, const QString& label) {
    for (auto* l : view.findChildren<QLabel*>())
        if (l->text() == label) return qobject_cast<W*>(l->buddy());
    return nullptr;
}

class ViewTest : public DeskTest {};

TEST_F(ViewTest, TheDoctorTypedIsCheckedAndHisDayListed) {
    if (!db) GTEST_SKIP();
    vuk::test::qtApp();
    addDoctor(12, "GOMEZ ANA", "PEDIATRIA");
    addConsultation(12, 1, "9.00", 15, 10);
    addReservation(kMonday, "9.00", 12, 111, 1, 2, "acosta");
    addReservation(kMonday, "9.15", 12, 222, 2, 2, "silva");
    Driver d = Driver::launch("wtrbrehme");
    d.type("Fecha", "28/12/2026");
    auto view = std::make_unique<ListView>(std::dynamic_pointer_cast<ListScreen>(d.ptr()));
    view->show();
    view->activateWindow();
    QApplication::setActiveWindow(view.get());
    QCoreApplication::processEvents();
    auto* doctor = editorOf<QLineEdit>(*view, QString::fromUtf8("Médico"));
    ASSERT_NE(doctor, nullptr);
    doctor->setFocus();
    doctor->selectAll();
    QTest::keyClicks(doctor, "12");
    QTest::keyClick(doctor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(d.text("Medinom"), "GOMEZ ANA");
    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 1)).toString().trimmed(), "9.15");
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 4)).toString().trimmed(), "ACOSTA");
}

}  // namespace
}  // namespace vuk::appointments::test
