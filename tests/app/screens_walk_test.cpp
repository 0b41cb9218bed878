// Every registered screen opened through its real view, offscreen, as a
// clerk meets it: the cursor stands where the work starts, so the first key
// he types goes there. Screens added later are walked too.

#include <QTableView>
#include <QToolButton>

#include "framework/frames/list.h"
#include "tests/app/screen_walk.h"
#include "tests/support/widgets.h"

namespace vuk::apptest {
namespace {

using namespace ui;
using vuk::test::View;

// The list screens that wait for a filter to be left before they load,
// and so open on their first field, not on the grid (the returns and the
// clinical annotations load at once, as their own screens say).
const QStringList kLoadOnDemand{
    "waudgral",   "wcarpet",  "wccmprbt",  "wcconsol", "wcexp",    "wcimp",    "wcobran2",
    "wcrepmed",   "wcuentas", "wdeudores", "wfrontp",  "wgconsol", "wjtrabas", "wmodelos",
    "wplan",      "wpresup",  "wsocios",   "wtconsol", "wtrainfi", "wtraliq",  "wtrascli",
    "wtrbcsalud", "wvcmprbt", "wvconsol",  "wvertipa", "wwcarp",   "wwprod7"};

// Screens that open past their first field: the cashier handed in by name
// only types his password.
const std::map<QString, QString> kOpensOn{{QStringLiteral("wrelogin"), QStringLiteral("Clave")}};

// Where a screen opens: the grid of a list that loads at once, else the
// first field in tab order (the first button where it has none).
Focus startOf(const Driver& d) {
    if (auto at = kOpensOn.find(d.screen().program()); at != kOpensOn.end())
        return {Focus::Field, d.screen().fieldIndex(at->second)};
    if (auto* list = dynamic_cast<ListScreen*>(&d.screen()); list && !list->def().onDemand)
        return {Focus::Grid,
                d.screen().focus().kind == Focus::Grid ? d.screen().focus().index : -1};
    const std::vector<Focus> chain = d.tabChain();
    for (const Focus& f : chain)
        if (f.kind == Focus::Field) return f;
    return chain.empty() ? Focus{} : chain.front();
}

QString named(const Driver& d, const Focus& f) {
    switch (f.kind) {
        case Focus::Field:
            return d.screen().fields()[size_t(f.index)].name;
        case Focus::Button:
            return QStringLiteral("button ") + d.screen().buttons()[size_t(f.index)].name;
        case Focus::Grid:
            return QStringLiteral("the grid");
        default:
            return QStringLiteral("nothing");
    }
}

// The widget that stands for the engine's focus in the view.
QWidget* widgetOf(const View& view, const Driver& d, const Focus& f) {
    switch (f.kind) {
        case Focus::Field:
            return view.editor(d.screen().fields()[size_t(f.index)].name);
        case Focus::Grid:
            return view.window()->findChild<QTableView*>();
        case Focus::Button:
            for (auto* b : view.window()->findChildren<QToolButton*>())
                if (b->accessibleName() == d.screen().buttons()[size_t(f.index)].name &&
                    b->isVisible())
                    return b;
            return nullptr;
        default:
            return nullptr;
    }
}

TEST_F(AppTest, EveryScreenOpensWithTheCursorWhereItsWorkStarts) {
    test::widgetApp();
    ScriptedHost host;
    prepareWalk(*db);
    ASSERT_FALSE(HasFatalFailure());
    // Among them those a clerk found without a cursor.
    for (const char* program : {"wcobran2", "wpaises", "winfagde", "tdeudor", "wpropaga"})
        EXPECT_TRUE(declaredScreens().contains(QString::fromLatin1(program))) << program;
    int walked = 0;
    for (const QString& program : declaredScreens()) {
        SCOPED_TRACE(program.toStdString());
        closeAllScreens();
        svc.clear();
        Driver d = launchForWalk(program);
        if (!d.open()) continue;  // a screen that needs its caller's row
        ++walked;
        View view = View::of(d.ptr());
        if (kLoadOnDemand.contains(program))
            EXPECT_TRUE(d.list().def().onDemand) << "loads when a filter is left";
        const Focus want = startOf(d);
        const Focus& at = d.screen().focus();
        EXPECT_TRUE(at.kind == want.kind && (want.kind == Focus::Grid || at.index == want.index))
            << "opens on " << named(d, at).toStdString() << ", not on "
            << named(d, want).toStdString();
        QWidget* target = widgetOf(view, d, at);
        QWidget* focused = view.focused();
        EXPECT_TRUE(target && focused && (focused == target || target->isAncestorOf(focused)))
            << "the engine stands on " << named(d, at).toStdString() << ", the window on "
            << (focused ? focused->objectName().toStdString() : std::string("nothing"));
    }
    closeAllScreens();
    // Nearly every screen opens without its caller.
    EXPECT_GT(walked, declaredScreens().size() * 8 / 10);
}

}  // namespace
}  // namespace vuk::apptest
