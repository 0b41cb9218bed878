// The start-up dialogs as a person meets them, offscreen: the login and the
// new password typed twice, typed into with QTest and read back, each
// saved as a picture under the build directory to look at.

#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "app/dialogs.h"
#include "tests/support/widgets.h"

namespace vuk::apptest {
namespace {

// While the dialog runs: the person's keys, a picture, then Enter.
void whileOpen(const QString& picture, const std::function<void(QDialog&)>& type) {
    QTimer::singleShot(0, [picture, type] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        type(*d);
        QDir().mkpath(QStringLiteral("pictures"));
        d->grab().save(QDir::current().absoluteFilePath(QStringLiteral("pictures/") + picture));
        // Nothing drawn but the fields, their labels and the buttons: no
        // frame of its own, no line across the window.
        for (auto* f : d->findChildren<QFrame*>()) {
            if (qobject_cast<QLineEdit*>(f) || !f->isVisible()) continue;
            EXPECT_EQ(f->frameShape(), QFrame::NoFrame) << f->metaObject()->className();
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d,
                        Qt::Key_Return);
    });
}

void typeInto(QDialog& d, int field, const QString& text) {
    const auto lines = d.findChildren<QLineEdit*>();
    ASSERT_GT(lines.size(), field);
    lines[field]->setFocus();
    QTest::keyClicks(lines[field], text);
}

TEST(LoginDialogs, TheLoginTakesTheUserAndPasswordTyped) {
    test::widgetApp();
    whileOpen(QStringLiteral("login.png"), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("VUK — Ingreso"));
        // The cursor starts in the user's name.
        EXPECT_EQ(QApplication::focusWidget(), d.findChildren<QLineEdit*>().value(0));
        typeInto(d, 0, QStringLiteral("SUPERVISOR"));
        typeInto(d, 1, QStringLiteral("clave segura"));
        EXPECT_TRUE(
            test::showsWhole(d.findChildren<QLineEdit*>()[0], QStringLiteral("SUPERVISOR")));
    });
    const auto got = app::askLogin(2);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->user, "SUPERVISOR");
    EXPECT_EQ(got->password, "clave segura");
}

TEST(LoginDialogs, TheNewPasswordIsTypedTwice) {
    test::widgetApp();
    whileOpen(QStringLiteral("new_password.png"), [](QDialog& d) {
        typeInto(d, 0, QStringLiteral("nueva clave"));
        typeInto(d, 1, QStringLiteral("nueva clave"));
    });
    const auto got = app::askNewPassword(QStringLiteral("SUPERVISOR"));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->first, "nueva clave");
    EXPECT_EQ(got->second, "nueva clave");
}

}  // namespace
}  // namespace vuk::apptest
