// Signing in again: the login's own check, tried again after a wrong
// password, given up with Esc; the password is never shown, kept, logged
// or handed to any program. And the date prompt.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "framework/frames/dialog.h"
#include "framework/views/dialog_view.h"
#include "tests/cash/fixture.h"
#include "tests/support/qtapp.h"
#include "tests/support/qtinput.h"

namespace vuk::cashtest {
namespace {

QApplication& widgetApp() {
    return vuk::test::offscreenApp("cash_tests");
}

// The editor a label names.
using vuk::test::editorOf;

struct Attempt {
    const char* user;
    const char* password;
};

class ReloginTest : public CashTest {
  protected:
    // wrelogin handed CECI, answered with the attempts in order and then Esc
    // (when the dialog is still open): result, code, name.
    QStringList relogin(std::vector<Attempt> attempts) {
        host.script("wrelogin", [attempts](Driver& d) {
            for (const Attempt& a : attempts) {
                if (!d.open()) return;
                d.type("Usuario", QString::fromUtf8(a.user));
                d.type("Clave", QString::fromUtf8(a.password)).enter();
            }
            if (d.open()) d.close();
        });
        Value code(kCeci.code), name(Text(10, u"CECI")), result(0);
        call("wrelogin", {code, name, result});
        return {result.str(), code.str(), name.str()};
    }
    // Whether any text the program showed, logged or handed around holds s.
    bool anywhere(const QString& s) {
        for (const auto& list : {svc.errors, svc.statuses})
            for (const QString& e : list)
                if (e.contains(s)) return true;
        for (const auto& b : svc.boxes)
            if (b.text.contains(s) || b.title.contains(s)) return true;
        for (const CallRecord& c : Registry::instance().log())
            for (const Args* args : {&c.in, &c.out})
                for (const Value& v : *args)
                    if (v.str().contains(s)) return true;
        for (const QString& t : column("SELECT AudiTexto FROM AUDITO"))
            if (t.contains(s)) return true;
        return false;
    }
};

TEST_F(ReloginTest, TheLoginsCheckDecidesWhoSignsIn) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QString wrong = loginMessage(LoginResult::WrongPassword);
    struct Case {
        std::vector<Attempt> attempts;
        QStringList result;  // result, code, name
        std::vector<QString> errors;
    };
    const Case cases[] = {
        {{{"ANA", "ana-clave"}}, {"1", "5", "ANA"}, {}},
        {{{"beto", "beto-clave"}}, {"1", "6", "BETO"}, {}},  // the name in any case
        {{{"6", "beto-clave"}}, {"1", "6", "BETO"}, {}},     // or the code
        // A wrong password lets the user try again.
        {{{"ANA", "adivino-1"}, {"ANA", "ana-clave"}}, {"1", "5", "ANA"}, {wrong}},
        // Given up: the user handed in stays.
        {{{"ANA", "adivino-2"}}, {"0", "9", "CECI"}, {wrong}},
        {{}, {"0", "9", "CECI"}, {}},
        {{{"CARLA", "carla-clave"}}, {"0", "9", "CECI"}, {loginMessage(LoginResult::Deactivated)}},
        {{{"DANI", ""}}, {"0", "9", "CECI"}, {loginMessage(LoginResult::NoPassword)}},
        {{{"ZOE", "adivino-3"}}, {"0", "9", "CECI"}, {loginMessage(LoginResult::UnknownUser)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attempts.empty() ? "Esc" : c.attempts.front().user);
        svc.errors.clear();
        cash::setLastCashier(0);
        EXPECT_EQ(relogin(c.attempts), c.result);
        EXPECT_EQ(svc.errors, c.errors);
        EXPECT_EQ(cash::lastCashier(), c.result[0] == "1" ? c.result[1].toInt() : 0);
    }
    // No password typed, right or wrong, shows up anywhere.
    for (const char* p : {"adivino", "ana-clave", "beto-clave", "carla-clave"})
        EXPECT_FALSE(anywhere(QString::fromLatin1(p))) << p;
    // The signed-in user is the screen's: the program's session is the same.
    EXPECT_EQ(session().user, kAna.code);
}

TEST_F(ReloginTest, ThePasswordIsTypedIntoAMaskedEditorAndNotKept) {
    VUK_SKIP_WITHOUT_ENGINE();
    widgetApp();
    QString afterWrong;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    host.script("wrelogin", [&](Driver& d) {
        ui::DialogView view(std::dynamic_pointer_cast<ui::DialogScreen>(d.ptr()));
        view.show();
        QCoreApplication::processEvents();
        auto* user = editorOf(view, "Usuario");
        auto* pwd = editorOf(view, "Contraseña");
        ASSERT_NE(user, nullptr);
        ASSERT_NE(pwd, nullptr);
        echo = pwd->echoMode();
        // The dialog opens on the password, the user handed in shown.
        EXPECT_EQ(user->text().trimmed(), "CECI");
        EXPECT_TRUE(pwd->hasFocus() || d.screen().focus().index == d.screen().fieldIndex("Clave"));
        pwd->setFocus();
        QTest::keyClicks(pwd, "adivino");
        QTest::keyClick(pwd, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Refused, the dialog stays and the field is empty again.
        ASSERT_TRUE(d.open());
        afterWrong = d.text("Clave");
        user->setFocus();
        user->selectAll();
        QTest::keyClicks(user, "beto");
        pwd->setFocus();
        pwd->selectAll();
        QTest::keyClicks(pwd, "beto-clave");
        QTest::keyClick(pwd, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_FALSE(d.open());
    });
    Value code(kCeci.code), name(Text(10, u"CECI")), result(0);
    call("wrelogin", {code, name, result});
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(afterWrong, QString());
    EXPECT_EQ(result.toInt(), 1);
    EXPECT_EQ(code.toInt(), kBeto.code);
    EXPECT_EQ(name.str(), "BETO");
    EXPECT_EQ(svc.errors, std::vector<QString>{loginMessage(LoginResult::WrongPassword)});
    EXPECT_FALSE(anywhere(QStringLiteral("adivino")));
    EXPECT_FALSE(anywhere(QStringLiteral("beto-clave")));
}

TEST_F(ReloginTest, TheDatePromptGivesTheDateOnScreenOrNone) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* typed;  // nullptr: left as it opened
        bool confirm;
        Date answer;
    };
    const Case cases[] = {
        {nullptr, true, kToday},
        {"24/12/2026", true, Date(2026, 12, 24)},
        {"", true, Date()},  // cleared
        {"24/12/2026", false, Date()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "default");
        QString caption;
        host.script("wpidefch", [&](Driver& d) {
            caption = d.screen().caption();
            if (c.typed) d.type("Fecha", QString::fromLatin1(c.typed));
            if (c.confirm)
                d.act("AltC");
            else
                d.close();
        });
        Value answer{Date(2026, 1, 1)};
        call("wpidefch", {Value(kToday), "del Asiento", answer});
        EXPECT_EQ(caption, "Fecha del Asiento");
        EXPECT_EQ(answer.date(), c.answer);
    }
}

}  // namespace
}  // namespace vuk::cashtest
