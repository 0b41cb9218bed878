// The wizards of the subsystem: rights propagation, a new user with his
// first password, and the change of one's own password.

#include "admin/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/wizard.h"

namespace vuk::admin {

using namespace ui;

namespace {

// Both texts are UTF-8 bytes shared by the two password wizards, so they go through
// QString::fromUtf8 at each use; fromLatin1 would garble the ñ.
const char* kEmptyPassword = "La contraseña no puede quedar en blanco";
const char* kPasswordsDiffer = "Las contraseñas no coinciden";

// Collects four menu and option pairs over three pages and hands them to ppropaga. Pair 1 is the
// right a user must already hold, pairs 2 to 4 are the rights to be granted.
void declareWpropaga() {
    WizardDef d(QStringLiteral("wpropaga"), QStringLiteral("WPropaga"),
                QStringLiteral("Propagador de Permisos"), 263668);
    const Mask menu(QStringLiteral("9999")), option(QStringLiteral("99"));
    d.page(QStringLiteral("1.  Para los Usuarios que tengan permiso en la Opción"));
    // F4: the menu picker on a menu field, the option picker on an option
    // field (handed the pair's menu); what comes back is stored, 0 too.
    const auto pair = [&](int k) {
        const QString men = QStringLiteral("Men%1").arg(k);
        d.field(men, num(), menu).line(k).picker(QStringLiteral("wselmenu"));
        d.field(QStringLiteral("Opt%1").arg(k), num(), option)
            .line(k)
            .picker(QStringLiteral("wselmopt"), {PickArg::of(men), PickArg::self()});
    };
    pair(1);
    d.page(QStringLiteral("2.  Otorgar Permisos en las Siguientes Opciones"));
    for (int k = 2; k <= 4; ++k) pair(k);
    d.page(QStringLiteral("3.  Finalizar Asistente"));
    d.choice(QStringLiteral("Ok"), {{QStringLiteral("S"), QStringLiteral("Si")},
                                    {QStringLiteral("N"), QStringLiteral("No")}});

    // One handler serves both moving on and finishing: steps 1 and 2 advance without checking
    // anything, and on step 3 nothing runs unless the answer is S.
    d.on(QStringLiteral("SIGUIENTE"), [](WizardScreen& w) {
        if (w.step() < 3) {
            w.next();
            return;
        }
        if (w.ok() != QLatin1String("S")) return;
        // Returns a reference to the field's own Value, not a copy.
        auto v = [&](const char* name) -> Value& { return w[QString::fromLatin1(name)]; };
        w.call(QStringLiteral("ppropaga"), {v("Men1"), v("Men2"), v("Men3"), v("Men4"), v("Opt1"),
                                            v("Opt2"), v("Opt3"), v("Opt4"), v("Ok")});
        // The answer was already S before the call, so this second test tells success from failure
        // only by what ppropaga leaves in it.
        if (w.ok() == QLatin1String("S")) {
            w.error(QStringLiteral("Propagación Exitosa"));
            w.setOk(false);
            // After a success the wizard stays open and goes back to its first page for another
            // run; the Men and Opt fields are not cleared here.
            w.setStep(1);
        } else {
            w.error(QStringLiteral("Se Encontraron Problemas"));
        }
    });
    d.on(QStringLiteral("ANTERIOR"), [](WizardScreen& w) {
        w.setOk(true);
        w.back();
    });
    registerWizard(d);
}

// Anything other than a row, a failed query included, counts as not found. NOLOCK also reads
// uncommitted rows, so the answer is a hint for the user; the INSERT in wnewusua has the last word
// on duplicates.
bool userExists(int code) {
    auto& st = db().prepare(
        QStringLiteral("wnewusua_code"),
        QStringLiteral("SELECT [UsuaCod] FROM [USUARI] WITH (NOLOCK) WHERE [UsuaCod] = ?"));
    st.bind(0, Value(code));
    const bool found = st.fetchFirst() == data::kRow;
    st.close();
    return found;
}

// Names log in as codes do, so two users never share one.
bool nameTaken(const QString& name) {
    // Reads the names one by one and compares them in Qt, so the result does not depend on the
    // column's collation: "ana" clashes with a stored "ANA". The scan ends once a match is found.
    auto& st = db().prepare(QStringLiteral("wnewusua_names"),
                            QStringLiteral("SELECT [UsuaNom] FROM [USUARI] WITH (NOLOCK)"));
    bool taken = false;
    for (int r = st.fetchFirst(); r == data::kRow && !taken; r = st.fetchNext())
        taken = QString::compare(st.str(0), name, Qt::CaseInsensitive) == 0;
    st.close();
    return taken;
}

// Overwrites each named field with an empty text of 64, the width the secret fields are declared
// with. The names must be fields of the wizard at hand, since the result of field() is
// dereferenced unchecked.
void clearSecrets(WizardScreen& w, const QStringList& names) {
    for (const QString& n : names) w.field(n)->value = Value(Text(64));
}

// wnewusua: the supervisor gives the new user's code and name and a first
// password typed twice, which the user must change at his first login.
void declareWnewusua() {
    // START proposes a code, step 1 checks code and name, and step 2 checks the password and
    // writes everything. Nothing reaches the database before step 2.
    WizardDef d(QStringLiteral("wnewusua"), QStringLiteral("WNewUsua"),
                QStringLiteral("Nuevo Usuario"), 0);
    d.page(QStringLiteral("1.  Datos del Usuario"));
    d.field(QStringLiteral("Codigo"), num(), Mask(QStringLiteral("999")), QStringLiteral("Código"));
    d.field(QStringLiteral("Nombre"), txt(10), chars(10), QStringLiteral("Nombre")).upper();
    d.page(QStringLiteral("2.  Contraseña Inicial"));
    d.label(QStringLiteral("El usuario deberá cambiarla en su primer ingreso"));
    d.secret(QStringLiteral("Clave1"), 64, QStringLiteral("Contraseña"));
    d.secret(QStringLiteral("Clave2"), 64, QStringLiteral("Repetir Contraseña"));

    d.on(QStringLiteral("START"), [](WizardScreen& w) {
        if (!isSupervisor()) {
            w.error(QStringLiteral("No está Autorizado a Ingresar Usuarios"));
            w.finish();
            return;
        }
        auto& st =
            db().prepare(QStringLiteral("wnewusua_last"),
                         QStringLiteral("SELECT max([UsuaCod]) FROM [USUARI] WITH (NOLOCK)"));
        const int last = st.fetchFirst() == data::kRow ? int(st.integer(0)) : 0;
        st.close();
        // Only a proposal, which step 1 checks like a typed code: a highest code of 41 offers 42.
        // At 999 the three-digit mask has no room for a next one, so the field is left for the
        // supervisor to fill with a free code.
        if (last < 999) w.field(QStringLiteral("Codigo"))->value = Value(last + 1);
    });
    d.on(QStringLiteral("SIGUIENTE"), [](WizardScreen& w) {
        const int code = int(w[QStringLiteral("Codigo")].toInt());
        const QString name = w[QStringLiteral("Nombre")].str();
        // The chain reports the first problem only. The test for an empty name stands before
        // nameTaken, which spares reading the whole table for nothing.
        if (w.step() == 1) {
            if (code < 1)
                w.error(QStringLiteral("Debe Indicarse el Código del Usuario"));
            else if (userExists(code))
                w.error(QStringLiteral("Ya existe el usuario %1").arg(code));
            else if (name.isEmpty())
                w.error(QStringLiteral("Debe Indicarse el Nombre del Usuario"));
            else if (nameTaken(name))
                w.error(QStringLiteral("Ya existe un usuario con el nombre %1").arg(name));
            else
                w.next();
            return;
        }
        // Surrounding blanks do not count: " abc " is stored as "abc", and a password of blanks
        // alone is refused as empty. pchgpwd trims the same way, so both wizards agree on what was
        // typed.
        const QString first = w[QStringLiteral("Clave1")].text().trimmed();
        const QString again = w[QStringLiteral("Clave2")].text().trimmed();
        if (first.isEmpty()) {
            w.error(QString::fromUtf8(kEmptyPassword));
            return;
        }
        if (first != again) {
            w.error(QString::fromUtf8(kPasswordsDiffer));
            clearSecrets(w, {QStringLiteral("Clave1"), QStringLiteral("Clave2")});
            return;
        }
        // START checked this when the wizard opened; the check is repeated here because this is
        // the handler that writes.
        if (!isSupervisor()) {
            w.error(QStringLiteral("No está Autorizado a Ingresar Usuarios"));
            return;
        }
        // The user row, the password and the must-change mark belong together: commit is reached
        // only when all three have succeeded, and each earlier return leaves without committing.
        data::Transaction tx(db());
        auto& ins =
            db().prepare(QStringLiteral("wnewusua_insert"),
                         QStringLiteral("INSERT INTO [USUARI] ([UsuaCod], [UsuaNom], [UsuaFecBaj], "
                                        "[UsuaPwdFec], [UsuaNoLogi]) VALUES (?, ?, ?, ?, ?)"));
        // Positions count from 0 and follow the column list, from UsuaCod at 0 to UsuaNoLogi at 4.
        // The password is not among them; setPassword stores it once the row exists.
        ins.bind(0, Value(code))
            .bind(1, Value(Text(10, name)))
            .bind(2, Value(Date::empty()))
            .bind(3, Value(Date::empty()))
            .bind(4, Value(Text(1)));
        const int r = ins.execute();
        if (r != data::kRow) {
            // Two supervisors can be offered the same code and both pass step 1. The second INSERT
            // then comes back as kDuplicate and gets the same message as userExists would give.
            w.error(r == data::kDuplicate ? QStringLiteral("Ya existe el usuario %1").arg(code)
                                          : ins.lastError());
            return;
        }
        if (!setPassword(db(), code, first) || !setMustChangePassword(db(), code, true)) {
            w.error(QStringLiteral("No se pudo guardar la contraseña"));
            return;
        }
        // The name is filled in last, so a percent sequence typed in it is not taken for a
        // placeholder.
        audit(QStringLiteral("Alta del usuario %1 %2").arg(code).arg(name));
        if (!tx.commit()) {
            w.error(db().lastError());
            return;
        }
        // Done only after the commit; when a write fails the passwords stay in place and the
        // supervisor can press again.
        clearSecrets(w, {QStringLiteral("Clave1"), QStringLiteral("Clave2")});
        w.finish();
    });
    d.on(QStringLiteral("ANTERIOR"), [](WizardScreen& w) {
        w.back();
        // The first page has nothing before it, so the button is turned off on arriving there.
        if (w.step() == 1) w.setButton(QStringLiteral("Anterior"), false);
    });
    registerWizard(d);
}

// pchgpwd: the current password and the new one twice; only one's own.
void declarePchgpwd() {
    // The argument names the user whose password is to change, but it is only compared with the
    // session's user in START. From there on the handlers work with currentUser(), never with the
    // argument.
    WizardDef d(QStringLiteral("pchgpwd"), QStringLiteral("PChgPwd"),
                QStringLiteral("Cambiar Contraseña"), 0);
    d.argument();
    d.page(QStringLiteral("1.  Contraseña Actual"));
    d.secret(QStringLiteral("Actual"), 64, QStringLiteral("Contraseña actual"));
    d.page(QStringLiteral("2.  Nueva Contraseña"));
    d.secret(QStringLiteral("Nueva"), 64, QStringLiteral("Nueva contraseña"));
    d.secret(QStringLiteral("Repite"), 64, QStringLiteral("Repetir nueva contraseña"));

    d.on(QStringLiteral("START"), [](WizardScreen& w) {
        // Without the test for 0, an argument of 0 would pass whenever currentUser() is 0 as well.
        if (int(w.argument().toInt()) != currentUser() || currentUser() == 0) {
            w.error(QStringLiteral("Sólo se Puede Modificar la Propia Contraseña"));
            w.finish();
        }
    });
    d.on(QStringLiteral("SIGUIENTE"), [](WizardScreen& w) {
        const int user = currentUser();
        // Read on both steps, because step 2 compares the new password with it. That is why Actual
        // keeps its value after step 1 and is cleared only on a wrong entry or at the end.
        const QString current = w[QStringLiteral("Actual")].text().trimmed();
        if (w.step() == 1) {
            // The current password is proved by a login under the user's own code. Such a login
            // can fail for reasons other than the password, and those take their text from
            // loginMessage.
            const LoginResult r =
                login(db(), QString::number(user), current, session().workstation, nullptr);
            if (r != LoginResult::Ok) {
                // Who is asking is known here: the line can be exact.
                w.error(r == LoginResult::WrongPassword ? QStringLiteral("Contraseña incorrecta")
                                                        : loginMessage(r));
                clearSecrets(w, {QStringLiteral("Actual")});
                return;
            }
            w.next();
            return;
        }
        const QString first = w[QStringLiteral("Nueva")].text().trimmed();
        const QString again = w[QStringLiteral("Repite")].text().trimmed();
        if (first.isEmpty()) {
            w.error(QString::fromUtf8(kEmptyPassword));
            return;
        }
        if (first != again) {
            w.error(QString::fromUtf8(kPasswordsDiffer));
            clearSecrets(w, {QStringLiteral("Nueva"), QStringLiteral("Repite")});
            return;
        }
        // An exact comparison after trimming, so a change of case alone, "Clave" to "clave",
        // counts as a different password.
        if (first == current) {
            w.error(QStringLiteral("La nueva contraseña debe ser distinta de la actual"));
            return;
        }
        if (!setPassword(db(), user, first)) {
            w.error(QStringLiteral("No se pudo guardar la contraseña"));
            return;
        }
        // Reached only once the new password is stored, so a refused or failed attempt leaves no
        // line of a change.
        audit(QStringLiteral("Cambio de contraseña del usuario %1").arg(user));
        clearSecrets(w,
                     {QStringLiteral("Actual"), QStringLiteral("Nueva"), QStringLiteral("Repite")});
        w.finish();
    });
    d.on(QStringLiteral("ANTERIOR"), [](WizardScreen& w) {
        w.back();
        if (w.step() == 1) w.setButton(QStringLiteral("Anterior"), false);
    });
    registerWizard(d);
}

}  // namespace

// The declare functions are local to this file, so this is how the rest of the program reaches
// them; a new wizard needs its call here.
void registerWizards() {
    declareWpropaga();
    declareWnewusua();
    declarePchgpwd();
}

}  // namespace vuk::admin
