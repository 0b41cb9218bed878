// The console and a folder's payment in their Qt views, offscreen: the clerk
// types into the number filter, the option column and the payment's amount,
// and the engine holds what the widgets show.

#include "framework/views/view.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "framework/views/recordview.h"
#include "tests/agency/fixture.h"
#include "tests/support/qtinput.h"

namespace vuk::agency::test {
namespace {

// Finds an editor through the label that has it as its buddy, as the clerk would find it on the
// screen. The result is null when no label has that text, when the label has no buddy or when the
// buddy is another kind of widget, so callers check it.
template <class W>
W* editorOf(QWidget& view, const QString& label) {
    for (auto* l : view.findChildren<QLabel*>())
        if (l->text() == label) return qobject_cast<W*>(l->buddy());
    return nullptr;
}

// Qt gives keyboard focus only within the active window, so the view is made active and the
// pending events are handled before keys are sent.
void shown(QWidget& view) {
    view.show();
    view.activateWindow();
    QApplication::setActiveWindow(&view);
    QCoreApplication::processEvents();
}

TEST_F(AgencyTest, TheConsoleTakesWhatTheClerkTypes) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Qt needs its application object before the first widget is made.
    vuk::test::qtApp();
    addCustomer(40, "Juan Perez");
    // 500 is the edge that >= must keep, and 499 the one just below it that must go.
    for (int n : {10, 499, 500, 501}) addFolder({"GESA", n, 40});
    Driver d = Driver::launch("wgconsol");
    // The view and the driver share one screen, so what is typed into the widgets can be read back
    // through d.
    ListView view(std::dynamic_pointer_cast<ListScreen>(d.ptr()));
    shown(view);
    auto* grid = view.findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0) << "loaded on demand";
    auto* number = editorOf<QLineEdit>(view, QString::fromUtf8("Número >="));
    ASSERT_NE(number, nullptr);
    number->setFocus();
    QTest::keyClicks(number, "500");
    // Each keystroke is the filter at once.
    EXPECT_EQ(d.value("Nro").toInt(), 500);
    QTest::keyClick(number, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(listed(d), QStringList({"GESA 500", "GESA 501"}));
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 2)).toString().trimmed(), "40");

    grid->setFocus();
    // Places the engine's cursor on GESA 500, so that the 2 typed into the grid lands in that
    // row's option column.
    d.focusGrid(0);
    QTest::keyClicks(grid, "2");
    EXPECT_EQ(d.cell(0, "Op"), "2");
    clearLog();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(calls(), QStringList({"pgvifurc(GESA|500|VER)"}));
}

TEST_F(AgencyTest, APaymentIsTypedIntoItsRecordScreen) {
    VUK_SKIP_WITHOUT_ENGINE();
    vuk::test::qtApp();
    // tgespag has to run for real here, not be answered by an intercept.
    Registry::instance().clearIntercepts();
    addFolder({"GESA", 1, 40});
    QString typed;
    // The view lives only inside the script, while the program and its record screen are open.
    host.script("tgespag", [&](Driver& r) {
        RecordView view(std::dynamic_pointer_cast<RecordScreen>(r.ptr()));
        shown(view);
        // The engine's cursor moves the view's focus: the clerk types there.
        auto typeInto = [&](const char* field, const char* text) {
            r.focus(field);
            QCoreApplication::processEvents();
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            EXPECT_NE(editor, nullptr) << field;
            if (!editor) return QString();
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Tab);
            QCoreApplication::processEvents();
            return editor->text().trimmed();
        };
        typed = typeInto("GPagImpo", "75.25");
        typeInto("GPagCom", "sellado");
        r.click("Confirmar");
    });
    Value t(Text(4, u"GESA")), n(1), line(0);
    call("tgespag", {t, n, line, "INS"});
    EXPECT_EQ(typed, "75.25");
    auto& st = db->prepare("paid", "SELECT GPagLin, GPagImpo, GPagCom, GPagStat FROM GESPAG");
    ASSERT_EQ(st.fetchFirst(), data::kRow);
    EXPECT_EQ(st.integer(0), 1);
    EXPECT_EQ(st.num(1, 2).toString(), "75.25");
    EXPECT_EQ(st.str(2), "sellado");
    EXPECT_EQ(st.integer(3), 0);
    st.close();
}

}  // namespace
}  // namespace vuk::agency::test
