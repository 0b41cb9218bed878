// F4 from the real view on every field of every registered screen that
// declares a picker: the clerk reaches the field as he would, by Tab from
// where the screen opens, presses F4, and the field shows what the picker
// chose. Screens added later are walked too.

#include <QDir>
#include <QImage>
#include <QPainter>

#include "framework/frames/driver.h"
#include "tests/app/screen_walk.h"
#include "tests/support/widgets.h"

namespace vuk::apptest {
namespace {

using namespace ui;
using vuk::test::View;

bool at(const Driver& d, const QString& field) {
    return d.screen().focus() == Focus{Focus::Field, d.screen().fieldIndex(field)};
}

// Tab from field to field, a key typed where one is wanted, the next page
// of a wizard, until the field has the focus.
bool reach(Driver& d, View& view, const QString& field) {
    bool turned = false;
    for (int step = 0; step < 80 && d.open(); ++step) {
        if (at(d, field)) return true;
        const Focus before = d.screen().focus();
        if (before.kind == Focus::Button && !turned &&
            d.screen().buttons()[size_t(before.index)].name == QLatin1String("Siguiente")) {
            view.key(Qt::Key_Return);
            turned = true;
            continue;
        }
        turned = false;
        view.key(Qt::Key_Tab);
        // Refused as it stands (an empty key): a code that exists is typed,
        // else one that does not (a new record's).
        for (const char* code : {"1", "9"}) {
            if (!(d.screen().focus() == before) || before.kind != Focus::Field ||
                !qobject_cast<QLineEdit*>(view.focused()))
                break;
            view.retype(QString::fromLatin1(code));
            view.key(Qt::Key_Tab);
        }
    }
    return at(d, field);
}

// Screens whose picker a field offers only in a state the clerk sets first.
const std::map<QString, std::function<void(Driver&)>>& preparedFor() {
    static const std::map<QString, std::function<void(Driver&)>> m{
        // The sub-families of one family only.
        {QStringLiteral("wexvtsfa"), [](Driver& d) { d.value("HFam") = d.value("DFam"); }},
        {QStringLiteral("wvxpxcxu"), [](Driver& d) { d.value("HFam") = d.value("DFam"); }},
        {QStringLiteral("wvxpxcui"), [](Driver& d) { d.value("HFam") = d.value("DFam"); }},
        {QStringLiteral("wvtsxhyc"), [](Driver& d) { d.value("HFam") = d.value("DFam"); }},
        // The currency shows in the stock inventory's layout.
        {QStringLiteral("weai"),
         [](Driver& d) { d.screen().type(QStringLiteral("extrae"), QStringLiteral("0402")); }},
    };
    return m;
}

TEST_F(AppTest, F4OpensEveryDeclaredPickerFromTheRealView) {
    test::widgetApp();
    ScriptedHost host;
    prepareWalk(*db);
    // Among them those a new user missed.
    QStringList walked;
    for (const PickerUse& u : declaredPickers()) walked << u.screen + ' ' + u.field;
    for (const char* use : {"tfactur Nro_deudor", "tfactur Cod_prod", "tdeudor PoliCod",
                            "tdeudor PlazCod", "wpropaga Opt3", "wupdwind Coddeu"})
        EXPECT_TRUE(walked.contains(QString::fromLatin1(use))) << use;
    for (const PickerUse& u : declaredPickers()) {
        SCOPED_TRACE((u.screen + " " + u.field + " " + u.picker).toStdString());
        closeAllScreens();
        Registry::instance().clearLog();
        svc.errors.clear();
        Driver d = launchForWalk(u.screen);
        ASSERT_TRUE(d.open()) << Driver::scripted()->lastError().toStdString();
        if (auto p = preparedFor().find(u.screen); p != preparedFor().end()) p->second(d);
        const Field& f = d.field(u.field);
        const Value chosen =
            f.value.isNum() ? Value(7) : Value(Text(f.value.text().width(), u"ZZ"));
        size_t self = 0;
        for (size_t i = 0; i < f.picker.args.size(); ++i)
            if (f.picker.args[i].kind == PickArg::Self) self = i;
        Registry::instance().intercept(u.picker, [chosen, self](Args& a) {
            if (self < a.size()) a[self].receive(chosen);
        });
        View view = View::of(d.ptr());
        // It opens at its laid-out size, never at a sliver.
        const QSize laidOut = view.window()->minimumSizeHint();
        EXPECT_GE(view.window()->width(), std::max(laidOut.width(), 300));
        EXPECT_GE(view.window()->height(), std::max(laidOut.height(), 150));
        if (d.screen().displayOnly()) {
            // A screen that only shows: F4 picks nothing.
            view.key(Qt::Key_F4);
            EXPECT_EQ(d.calls(u.picker).size(), 0u);
            continue;
        }
        ASSERT_TRUE(reach(d, view, u.field));
        ASSERT_EQ(view.focused(), view.editor(u.field));
        view.key(Qt::Key_F4);
        EXPECT_EQ(d.calls(u.picker).size(), 1u);
        EXPECT_EQ(d.value(u.field).str(), chosen.str());
        EXPECT_EQ(view.text(u.field).trimmed(), d.shown(u.field).trimmed());
        Registry::instance().clearIntercepts();
    }
    closeAllScreens();
}

// The customer record with its credit policy's picker open over it, the real
// picker's window: the row chosen with Enter goes back into the field.
TEST_F(AppTest, TheCustomerRecordWithItsPolicyPickerOpen) {
    test::widgetApp();
    ScriptedHost host;
    for (const char* sql : {"INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, PoliCod) VALUES (1, "
                            "'UNO', 0)",
                            "INSERT INTO POLITI (PoliCod, PoliDes) VALUES (3, 'CONTADO')",
                            "INSERT INTO POLITI (PoliCod, PoliDes) VALUES (5, 'TREINTA DIAS')"})
        ASSERT_EQ(exec(*db, QString::fromLatin1(sql)), data::kRow) << sql;
    Driver d = Driver::launch("tdeudor", Value(1));
    ASSERT_TRUE(d.open());
    View record = View::of(d.ptr());
    ASSERT_TRUE(reach(d, record, QStringLiteral("PoliCod")));
    int shown = 0;
    host.script("wselpoli", [&](Driver& p) {
        View picker = View::of(p.ptr());
        shown = p.rows();
        picker.key(Qt::Key_Down);
        QDir().mkpath(QStringLiteral("pictures"));
        QImage all(record.window()->size().expandedTo(picker.window()->size()) + QSize(40, 40),
                   QImage::Format_RGB32);
        all.fill(Qt::darkGray);
        QPainter paint(&all);
        paint.drawPixmap(0, 0, record.window()->grab());
        paint.drawPixmap(40, 40, picker.window()->grab());
        paint.end();
        all.save(QDir::current().absoluteFilePath(QStringLiteral("pictures/tdeudor_wselpoli.png")));
        picker.key(Qt::Key_Return);
        EXPECT_FALSE(p.open());
    });
    record.activate();
    record.key(Qt::Key_F4);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(d.text("PoliCod"), "5");
    EXPECT_EQ(record.text("PoliCod"), "5");
    closeAllScreens();
}

}  // namespace
}  // namespace vuk::apptest
