// Every registered screen opened through its real view, offscreen, as a
// clerk meets it: the cursor stands where the work starts, so the first key
// he types goes there, and every field and label shows its text whole.
// Screens added later are walked too.

#include <QLabel>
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
        if (kLoadOnDemand.contains(program)) {
            EXPECT_TRUE(d.list().def().onDemand) << "loads when a filter is left";
        }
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

// The widest text a field's mask shows: every digit a nine, with the sign
// where the mask keeps its place, or a date; nothing for a text, whose line
// may be narrower than its width and scroll.
QString widestOf(const Field& f) {
    if (f.mask.isDate()) return f.mask.format(Value(Date(2026, 12, 29)));
    if (!f.value.isNum() || !f.mask.isNumeric()) return {};
    QString nines = f.mask.pattern();
    nines.remove(u',').remove(u'-');
    std::optional<Num> n = Num::parse(nines);
    if (!n) return {};
    return f.mask.format(Value(f.mask.pattern().startsWith(u'-') ? -*n : *n)).trimmed();
}

// What a window shows cut short: a line whose text, or whose field's widest
// text, is wider than the line, a label narrower than its text.
QStringList cutShort(const View& view, const Driver& d) {
    QStringList out;
    QWidget* w = view.window();
    for (auto* e : w->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(w) || e->echoMode() != QLineEdit::Normal) continue;
        const QString name = e->objectName().isEmpty() ? e->accessibleName() : e->objectName();
        if (!test::showsWhole(e, e->text()))
            out << QStringLiteral("%1 shows \"%2\" cut").arg(name, e->text());
        const Field* f = d.screen().field(e->objectName());
        const QString widest = f ? widestOf(*f) : QString();
        if (!widest.isEmpty() && !test::showsWhole(e, widest))
            out << QStringLiteral("%1 has no room for \"%2\"").arg(name, widest);
    }
    for (auto* l : w->findChildren<QLabel*>()) {
        if (!l->isVisibleTo(w) || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        if (l->width() < l->sizeHint().width() || l->height() < l->sizeHint().height())
            out << QStringLiteral("label \"%1\" cut").arg(l->text());
    }
    // The title bar has room for the caption beside its icon and buttons.
    QFont bold = w->font();
    bold.setBold(true);
    if (w->width() < QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 100)
        out << QStringLiteral("caption \"%1\" cut").arg(w->windowTitle());
    return out;
}

TEST_F(AppTest, EveryScreenShowsItsFieldsAndLabelsWhole) {
    test::widgetApp();
    ScriptedHost host;
    prepareWalk(*db);
    ASSERT_FALSE(HasFatalFailure());
    for (const QString& program : declaredScreens()) {
        SCOPED_TRACE(program.toStdString());
        closeAllScreens();
        svc.clear();
        Driver d = launchForWalk(program);
        if (!d.open()) continue;
        View view = View::of(d.ptr());
        const QStringList cut = cutShort(view, d);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
    }
    closeAllScreens();
}

}  // namespace
}  // namespace vuk::apptest
