// The two small dialogs of the cash screens: signing in again at the
// workstation (wrelogin) and asking a date (wpidefch).

#include "cash/entries.h"
#include "cash/parts.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/dialog.h"

namespace vuk::cash {

using namespace ui;

namespace {

const QString kCode = QStringLiteral("UCod");
const QString kName = QStringLiteral("UNom");
const QString kResult = QStringLiteral("Result");
const QString kUser = QStringLiteral("Usuario");
const QString kPassword = QStringLiteral("Clave");

// The password is checked by the login itself, so its rules (what it
// refuses, what it audits, how long it makes a wrong guess wait) hold here
// too. The clear text leaves the field only for that check.
void signIn(DialogScreen& s) {
    if (!Context::instance().hasDb()) return;
    Field* pwd = s.field(kPassword);
    const QString given = pwd ? pwd->value.text().trimmed() : QString();
    if (pwd) pwd->value = blankOf(pwd->value);
    Session signedIn;
    const LoginResult r = login(db(), s.str(kUser), given, session().workstation, &signedIn);
    if (r != LoginResult::Ok) {
        s.notify(Repaint);
        s.error(loginMessage(r));
        s.focusOn(kPassword);
        return;
    }
    s[kCode] = Value(Num(signedIn.user));
    s[kName] = Value(Text(10, signedIn.userName));
    s[kResult] = Value(1);
    setLastCashier(signedIn.user);
    s.close();
}

void relogin() {
    DialogDef d("wrelogin", "WReLogin", u("Identificación del Cajero"), 0);
    d.arguments({kCode, kName, kResult});
    d.declareVar(kCode, num()).declareVar(kName, txt(10)).declareVar(kResult, num());
    d.field(kUser, txt(10), chars(10), u("Usuario")).tooltip(u("Código o nombre del usuario"));
    d.field(kPassword, txt(64), chars(64), u("Contraseña")).secret();
    d.on("START", [](DialogScreen& s) {
        // Given up, the caller keeps the user it handed in.
        s[kResult] = Value(0);
        s[kUser] = Value(Text(10, s.str(kName)));
        s.focusOn(s.str(kUser).isEmpty() ? kUser : kPassword);
    });
    d.on("ENTER", signIn);
    registerDialog(d);
}

const QString kDefault = QStringLiteral("Defecto");
const QString kTitle = QStringLiteral("Titulo");
const QString kAnswer = QStringLiteral("Respuesta");
const QString kDay = QStringLiteral("Fecha");

void datePrompt() {
    DialogDef d("wpidefch", "WPiDefCh", u("Fecha"), 0);
    d.arguments({kDefault, kTitle, kAnswer});
    d.declareVar(kDefault, date()).declareVar(kTitle, txt(40)).declareVar(kAnswer, date());
    d.field(kDay, date(), Mask(u("99/99/9999")), u("Fecha"));
    d.on("START", [](DialogScreen& s) {
        s.setCaption(u("Fecha ") + s.str(kTitle));
        s[kDay] = Value(s[kDefault].date());
        s[kAnswer] = Value(Date());  // Esc: no date
    });
    d.on("ENTER", [](DialogScreen& s) {
        s[kAnswer] = Value(s[kDay].date());
        s.close();
    });
    registerDialog(d);
}

}  // namespace

void registerPrompts() {
    relogin();
    datePrompt();
}

}  // namespace vuk::cash
