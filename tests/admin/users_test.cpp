// The users list: who may do what on which row, its filters and its
// workstation look-up; and the user programs it calls.

#include "tests/admin/admin_fixture.h"
#include "tests/support/widgets.h"

namespace vuk::admintest {
namespace {

using ui::Driver;
using ui::Key;

// The programs the list can start. Each is intercepted with a handler that does nothing, so a call
// leaves a trace in the log but opens no window and changes no data. A program missing from this
// array would not be seen by called().
const char* const kCalled[] = {"wrights",  "waudito", "pchgpwd",  "wdelusua", "tusuari",
                               "wcopperm", "wfavman", "wnewusua", "rusuario", "pchkpwd"};

// Users 5 to 8 join user 1, whom the fixture already provides. The list's own code runs for real;
// the programs it starts do not. What a test checks is therefore which program was called and with
// which arguments.
class WusuariosTest : public vuk::test::Arranged<AdminTest> {
  protected:
    void arrange() override {
        addUser(5, QStringLiteral("ANA"));
        addUser(6, QStringLiteral("JUAN"));
        // The third argument makes 7 the one deactivated user, who shows up under the filters "B"
        // and "T" but not in the list as it opens.
        addUser(7, QStringLiteral("BETO"), Date(2025, 3, 1));
        addUser(8, QStringLiteral("JULIA"));
        exec(
            QStringLiteral("INSERT INTO LOGIN (LogiWkSt, WkStDesc, WkstUsua) VALUES ('CAJA2', "
                           "'Caja de la planta baja', 5)"));
        for (const char* p : kCalled) Registry::instance().intercept(p, [](Args&) {});
    }
    // The list opens without its deactivated users, so for "A" no filter is typed. Other values
    // need F5 after them, because the rows are read again only then. "T" is the default so that
    // row 7 can be found too.
    Driver open(const QString& which = QStringLiteral("T")) {
        Driver d = Driver::launch(QStringLiteral("wusuarios"));
        if (which != QLatin1String("A")) {
            d.type("Cuales", which);
            d.key(Key::F5);
        }
        return d;
    }
    // Gives -1 when the user is not among the rows shown, so a caller that uses the result as a
    // row number depends on the filter in force. UsuaCod is compared as text.
    static int rowOf(Driver& d, int user) {
        return int(d.columnValues("UsuaCod").indexOf(QString::number(user)));
    }
    // The one program of the list's that was called, or "".
    QString called() const {
        // Names are joined without a separator. If one action called both wrights and waudito the
        // result would be "wrightswaudito", which equals no single name, so a surplus program
        // fails the comparison. Two calls of the same program still give its name once.
        QString out;
        for (const char* p : kCalled)
            if (!calls(QString::fromLatin1(p)).empty()) out += QString::fromLatin1(p);
        return out;
    }
};

TEST_F(WusuariosTest, FiltersAndRows) {
    Driver d = Driver::launch(QStringLiteral("wusuarios"));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.columnValues("UsuaCod"), (QStringList{"1", "5", "6", "8"}));
    d.type("Cuales", "B").key(Key::F5);
    EXPECT_EQ(d.columnValues("UsuaCod"), QStringList{"7"});
    d.type("Cuales", "T").key(Key::F5);
    EXPECT_EQ(d.columnValues("UsuaCod"), (QStringList{"1", "5", "6", "7", "8"}));
    // The filter "T" is still in force here. The name typed in small letters is turned into
    // capitals and then matches JUAN and JULIA, but not ANA or BETO.
    d.type("NomUsu", "ju").key(Key::F5);
    EXPECT_EQ(d.text("NomUsu"), QStringLiteral("JU"));
    EXPECT_EQ(d.columnValues("UsuaCod"), (QStringList{"6", "8"}));
    // CodUsu is a lower bound, not an exact match: 6 lists 6, 7 and 8. The name has to be blanked
    // first, or "JU" would go on hiding user 7.
    d.type("NomUsu", "").type("CodUsu", "6").key(Key::F5);
    EXPECT_EQ(d.columnValues("UsuaCod"), (QStringList{"6", "7", "8"}));
    // The workstation of each user, blank for one who has none.
    d.type("CodUsu", "0").key(Key::F5);
    // User 5 owns the CAJA2 row that arrange() put into LOGIN, and the list shows that row's
    // description, not its station name. User 6 has no LOGIN row, yet stays in the list with a
    // blank cell.
    EXPECT_EQ(d.cell(rowOf(d, 5), "PDesc"), QStringLiteral("Caja de la planta baja"));
    EXPECT_EQ(d.cell(rowOf(d, 6), "PDesc"), QString());
    EXPECT_EQ(d.cell(rowOf(d, 5), "UsuaPwdFec"), QStringLiteral("15/01/2026"));
    // START: tooltips, pictures and the hidden Elegir.
    EXPECT_EQ(d.button("Agregar").tooltip, QStringLiteral("Ingresar Usuario - F6"));
    EXPECT_EQ(d.button("Permisos").tooltip, QStringLiteral("1 = Otorgar o Quitar Permisos"));
    EXPECT_EQ(d.button("Visualizar").picture, QStringLiteral("audito"));
    EXPECT_FALSE(d.button("Elegir").shown);
}

// One line of the permission table. In each line exactly one of program and message is filled:
// either the action goes through or it is refused with that text.
struct Rule {
    int actor;
    int row;
    const char* action;   // an option code "1".."4", or a button's name
    const char* program;  // called, or ""
    const char* message;  // shown, or ""
};

TEST_F(WusuariosTest, WhoMayDoWhat) {
    // Option codes and buttons that do the same job are both listed, since a check made on one
    // path only would go unnoticed otherwise. Row 7 is there for the refusal to deactivate
    // somebody twice, and code "9" for an option that does not exist.
    const Rule rules[] = {
        // The supervisor on his own row and on others'.
        {1, 1, "1", "wrights", ""},
        {1, 5, "1", "wrights", ""},
        {1, 5, "2", "waudito", ""},
        {1, 1, "3", "pchgpwd", ""},
        {1, 5, "3", "", "Sólo se Puede Modificar la Propia Contraseña"},
        {1, 1, "4", "", "Ud. No puede Autoeliminarse"},
        {1, 5, "4", "wdelusua", ""},
        {1, 7, "4", "", "El Cliente ya fue dado de baja"},
        {1, 5, "9", "", "Opción Desconocida"},
        {1, 5, "Agregar", "wnewusua", ""},
        {1, 5, "Editar", "tusuari", ""},
        {1, 1, "Editar", "tusuari", ""},
        {1, 5, "Eliminar", "wdelusua", ""},
        {1, 1, "Eliminar", "", "Ud. No puede Autoeliminarse"},
        {1, 5, "Visualizar", "waudito", ""},
        {1, 5, "Contraseña", "", "Sólo se Puede Modificar la Propia Contraseña"},
        {1, 5, "Permisos", "wrights", ""},
        {1, 5, "Copiar", "wcopperm", ""},
        {1, 5, "Favoritos", "wfavman", ""},
        // Another user on his own row and on others'.
        {5, 6, "1", "wrights", ""},
        {5, 5, "2", "waudito", ""},
        {5, 6, "2", "", "No está Autorizado a ver la Auditoría de Otros Usuarios"},
        {5, 5, "3", "pchgpwd", ""},
        {5, 6, "3", "", "Sólo se Puede Modificar la Propia Contraseña"},
        {5, 5, "4", "", "No está Autorizado a Eliminar Usuarios"},
        {5, 6, "4", "", "No está Autorizado a Eliminar Usuarios"},
        {5, 5, "Agregar", "", "No está Autorizado a Ingresar Usuarios"},
        {5, 5, "Editar", "", "No está Autorizado a Modificar Usuarios"},
        {5, 5, "Eliminar", "", "No está Autorizado a Eliminar Usuarios"},
        {5, 6, "Visualizar", "", "No está Autorizado a ver la Auditoría de Otros Usuarios"},
        {5, 5, "Visualizar", "waudito", ""},
        {5, 5, "Contraseña", "pchgpwd", ""},
        {5, 6, "Permisos", "wrights", ""},
        {5, 5, "Copiar", "", "No está autorizado para modificar permisos de los usuarios"},
        {5, 6, "Favoritos", "", "No está Autorizado a ver los Favoritos de Otros Usuarios"},
        {5, 5, "Favoritos", "wfavman", ""},
    };
    for (const Rule& r : rules) {
        SCOPED_TRACE(testing::Message()
                     << "user " << r.actor << " on row " << r.row << ": " << r.action);
        // Every rule starts with no screen left from the one before, and the actor is set before
        // the list is launched, so the list is opened by the user whose rights are being tried.
        ui::closeAllScreens();
        actAs(r.actor);
        Driver d = open();
        const int row = rowOf(d, r.row);
        // A row of -1 must not reach option() or row(), so the test stops here if the user is not
        // listed.
        ASSERT_GE(row, 0);
        // Cleared after the list has opened and just before the action. The log would otherwise
        // still hold the previous rule's program, and called() would return both names joined.
        Registry::instance().clearLog();
        svc.errors.clear();
        // Button names such as "Contraseña" hold letters outside ASCII, so they are decoded as
        // UTF-8. The length is then counted in characters: one character is an option code typed
        // into the row, anything longer is a button clicked on that row.
        const QString action = QString::fromUtf8(r.action);
        if (action.size() == 1)
            d.option(row, action.at(0)).enter();
        else
            d.row(row).click(action);
        EXPECT_EQ(called(), QString::fromLatin1(r.program));
        // The whole list of errors is compared, not just the last one, so an action that is
        // allowed must stay silent and a refused one must give its message exactly once.
        EXPECT_EQ(svc.errors, r.message[0] ? std::vector<QString>{QString::fromUtf8(r.message)}
                                           : std::vector<QString>{});
        // The program must receive the user of the row, not the one acting: user 1 on row 5 hands
        // over 5. wnewusua is left out because it adds a user and has no row to name. wrights
        // takes a second argument, which must be 1 from both option "1" and the button Permisos.
        if (*r.program) {
            const CallRecord c = calls(QString::fromLatin1(r.program)).front();
            if (c.name != QLatin1String("wnewusua")) {
                EXPECT_EQ(c.in.front().toInt(), r.row);
            }
            if (c.name == QLatin1String("wrights")) {
                EXPECT_EQ(c.in.at(1).toInt(), 1);
            }
        }
    }
}

TEST_F(WusuariosTest, TheWalkActsOnEveryMarkedRowThenReloads) {
    Driver d = open();
    // Three rows are marked before a single Enter. The walk goes down the rows, so wrights is
    // called for 5 and then 6, and waudito for 8.
    d.option(rowOf(d, 5), '1').option(rowOf(d, 6), '1').option(rowOf(d, 8), '2').enter();
    // Stops the test unless there are two calls, because the next lines index both of them.
    ASSERT_EQ(calls(QStringLiteral("wrights")).size(), 2u);
    EXPECT_EQ(calls(QStringLiteral("wrights"))[0].in[0].toInt(), 5);
    EXPECT_EQ(calls(QStringLiteral("wrights"))[1].in[0].toInt(), 6);
    EXPECT_EQ(calls(QStringLiteral("waudito")).front().in[0].toInt(), 8);
    // The marks must be gone after the reload, or another Enter would repeat the actions. Joining
    // the column gives an empty text only if every cell is blank.
    EXPECT_EQ(d.columnValues("Op").join(QString()), QString());
    EXPECT_EQ(d.cursor(), 0);
}

TEST_F(WusuariosTest, PrintAsksTheSupervisorAboutPasswords) {
    struct Case {
        int actor;
        std::deque<int> answers;
        int boxes;
        bool checked;
    };
    // With no answer queued the box is still shown but does not count as a yes, so pchkpwd is not
    // called. User 5 is not asked at all, which is why his case expects no box.
    const Case cases[] = {{1, {}, 1, false}, {1, {kAnswerYes}, 1, true}, {5, {}, 0, false}};
    for (const Case& c : cases) {
        ui::closeAllScreens();
        Registry::instance().clearLog();
        svc.boxes.clear();
        actAs(c.actor);
        Driver d = open(QStringLiteral("A"));
        // Queued only once the list is open, so the answer is there for the question that F3
        // brings up.
        svc.boxAnswers = c.answers;
        d.key(Key::F3);
        // The report is called once in all three cases. The answer to the question decides only
        // whether pchkpwd is called as well.
        ASSERT_EQ(calls(QStringLiteral("rusuario")).size(), 1u);
        EXPECT_EQ(calls(QStringLiteral("rusuario")).front().in[0].str(), QStringLiteral("SCR"));
        ASSERT_EQ(int(svc.boxes.size()), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(svc.boxes[0].text, QStringLiteral("Controlar contraseñas no modificadas?"));
            EXPECT_EQ(svc.boxes[0].title, QStringLiteral("VUK 2000"));
            EXPECT_EQ(svc.boxes[0].style, kMsgYesNoDefNo);
        }
        EXPECT_EQ(calls(QStringLiteral("pchkpwd")).size(), c.checked ? 1u : 0u);
    }
}

TEST_F(WusuariosTest, CopyOnAnEmptyRowDoesNothing) {
    Driver d = open();
    // The code is a lower bound and the highest user is 8, so 99 leaves no row at all.
    d.type("CodUsu", "99").key(Key::F5);
    ASSERT_EQ(d.rows(), 0);
    d.click("Copiar");
    EXPECT_TRUE(called().isEmpty());
    EXPECT_TRUE(svc.errors.empty());
    // On the same empty list Editar does give a message, while Copiar neither calls a program nor
    // says anything. The two must not be assumed to share one check for an empty row.
    d.click("Editar");
    EXPECT_EQ(svc.lastError(), QStringLiteral("No está Autorizado a Modificar Usuarios"));
}

// ---------------------------------------------------------------- the programs

class UserProgramsTest : public vuk::test::Arranged<AdminTest> {
  protected:
    // Nothing is intercepted here, so the programs run for real against the fixture's database.
    // User 5 gets a password because the tests log in as him; user 6 has none, which the
    // deactivation test relies on.
    void arrange() override {
        addUser(5, QStringLiteral("ANA"));
        addUser(6, QStringLiteral("LUIS"));
        ASSERT_TRUE(setPassword(*db, 5, QStringLiteral("ana-1")));
    }
    Date dateOf(const QString& column, int user) {
        // A column name cannot be bound as a parameter, so it is put into the text of the
        // statement, while the user's code is bound. Callers pass only column names written in
        // this file.
        const QString sql = QStringLiteral("SELECT %1 FROM USUARI WHERE UsuaCod = ?").arg(column);
        auto& st = db->prepare(sql, sql);
        st.bind(0, Value(user));
        // A user without a row gives 1 January 1900 instead of an error. The date is taken before
        // close(), after which the statement no longer stands on the row.
        const Date d = st.fetchFirst() == data::kRow ? st.date(0) : Date(1900, 1, 1);
        st.close();
        return d;
    }
    Date deactivation(int user) { return dateOf(QStringLiteral("UsuaFecBaj"), user); }
};

TEST_F(UserProgramsTest, WdelusuaStampsTheDeactivationDate) {
    auto run = [&](int user) {
        Value v(user);
        call(QStringLiteral("wdelusua"), {v});
    };
    // The value of a user who is still active, kept to compare with later: user 6 must still have
    // it after the answer No and must have lost it after Yes.
    const Date active = deactivation(5);
    EXPECT_TRUE(active.isEmpty());
    actAs(5);
    run(6);
    EXPECT_EQ(svc.lastError(), QStringLiteral("No está Autorizado a Eliminar Usuarios"));
    actAs(1);
    run(1);
    EXPECT_EQ(svc.lastError(), QStringLiteral("Ud. No puede Autoeliminarse"));
    svc.boxAnswers = {kAnswerNo};
    run(6);
    EXPECT_EQ(deactivation(6), active);
    svc.boxAnswers = {kAnswerYes};
    run(6);
    EXPECT_NE(deactivation(6), active);
    EXPECT_EQ(deactivation(6), Date(svc.fixedToday));
    // The audit line is written under the user who acted, 1, not under the one deactivated. The
    // count of 1 also shows that the refusal on his own row and the answer No left no line under
    // him.
    EXPECT_EQ(count(QStringLiteral("AUDITO"), "UsuaCod = 1"), 1);
    run(6);
    EXPECT_EQ(svc.lastError(), QStringLiteral("El Cliente ya fue dado de baja"));
    // Told only to whoever gives the right password.
    EXPECT_EQ(login(*db, QStringLiteral("6"), QString(), kStation, nullptr),
              LoginResult::NoPassword);
    // User 6 is given a password only now, after the login without one. The three logins show the
    // order of the checks: a missing password comes first, then a wrong one, and the deactivation
    // is told last.
    ASSERT_TRUE(setPassword(*db, 6, QStringLiteral("seis")));
    EXPECT_EQ(login(*db, QStringLiteral("6"), QStringLiteral("nueve"), kStation, nullptr),
              LoginResult::WrongPassword);
    EXPECT_EQ(login(*db, QStringLiteral("6"), QStringLiteral("seis"), kStation, nullptr),
              LoginResult::Deactivated);
}

TEST_F(UserProgramsTest, PchgpwdChangesOnlyTheOwnPassword) {
    // Even the supervisor is refused another user's password. The wizard then does not open at
    // all, so the refusal comes before any page is shown.
    actAs(1);
    Driver refused = Driver::launch(QStringLiteral("pchgpwd"), Value(5));
    EXPECT_FALSE(refused.open());
    EXPECT_EQ(svc.lastError(), QStringLiteral("Sólo se Puede Modificar la Propia Contraseña"));

    actAs(5);
    // Set beforehand so that the check near the end means something: a successful change has to
    // clear the flag.
    ASSERT_TRUE(setMustChangePassword(*db, 5, true));
    Driver d = Driver::launch(QStringLiteral("pchgpwd"), Value(5));
    ASSERT_TRUE(d.open());
    auto& w = dynamic_cast<ui::WizardScreen&>(d.screen());
    EXPECT_TRUE(w.isSecret(QStringLiteral("Actual")));
    // The current password is checked when leaving page 1, so a wrong one keeps the wizard on step
    // 1 and the new password cannot be typed yet.
    d.type("Actual", "otra").click("Siguiente");
    EXPECT_EQ(svc.lastError(), QStringLiteral("Contraseña incorrecta"));
    EXPECT_EQ(w.step(), 1);
    d.type("Actual", "ana-1").click("Siguiente");
    EXPECT_EQ(w.step(), 2);
    // Three refusals on page 2, each with its own message: two entries that differ, two blanks,
    // which do match each other, and the current password typed again. The wizard stays open after
    // each, so the next pair can be typed straight away.
    d.type("Nueva", "ana-2").type("Repite", "ana-3").click("Siguiente");
    EXPECT_EQ(svc.lastError(), QStringLiteral("Las contraseñas no coinciden"));
    d.type("Nueva", "").type("Repite", "").click("Siguiente");
    EXPECT_EQ(svc.lastError(), QStringLiteral("La contraseña no puede quedar en blanco"));
    d.type("Nueva", "ana-1").type("Repite", "ana-1").click("Siguiente");
    EXPECT_EQ(svc.lastError(),
              QStringLiteral("La nueva contraseña debe ser distinta de la actual"));
    d.type("Nueva", "ana-2").type("Repite", "ana-2").click("Siguiente");
    EXPECT_FALSE(d.open());
    EXPECT_EQ(login(*db, QStringLiteral("ANA"), QStringLiteral("ana-2"), kStation, nullptr),
              LoginResult::Ok);
    EXPECT_EQ(login(*db, QStringLiteral("ANA"), QStringLiteral("ana-1"), kStation, nullptr),
              LoginResult::WrongPassword);
    EXPECT_FALSE(mustChangePassword(*db, 5));
    EXPECT_EQ(dateOf(QStringLiteral("UsuaPwdFec"), 5), Date(svc.fixedToday));
    // The audit lines (the change, and the failed tries of the current
    // password) name no password.
    const QStringList lines = column(QStringLiteral("SELECT AudiTexto FROM AUDITO"));
    // All lines but one are failed attempts; the one left over is the change itself.
    EXPECT_EQ(lines.filter(QStringLiteral("Ingreso fallido")).size(), lines.size() - 1);
    // The prefix "ana-" finds ana-1, ana-2 and ana-3 alike, so one search covers the old password,
    // the new one and the mistyped repeat.
    for (const QString& line : lines) EXPECT_FALSE(line.contains(QStringLiteral("ana-")));
}

TEST_F(UserProgramsTest, PchkpwdListsOldPasswordsAndAsksForNewOnes) {
    // The installation renews passwords every 30 days.
    exec(QStringLiteral("UPDATE IMPLIM SET Sisdiaspwd = 30 WHERE [Global] = 0"));
    // With a limit of 30 days, a password 31 days old is listed and one 3 days old is not. User 1
    // is set to today so that he stays out of the list as well, which leaves 5 as its only row.
    exec(QStringLiteral("UPDATE USUARI SET UsuaPwdFec = ? WHERE UsuaCod = 5"),
         {Date(svc.fixedToday).addDays(-31)});
    exec(QStringLiteral("UPDATE USUARI SET UsuaPwdFec = ? WHERE UsuaCod = 6"),
         {Date(svc.fixedToday).addDays(-3)});
    exec(QStringLiteral("UPDATE USUARI SET UsuaPwdFec = ? WHERE UsuaCod = 1"),
         {Date(svc.fixedToday)});
    actAs(1);
    Driver d = Driver::launch(QStringLiteral("pchkpwd"));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.columnValues("UsuaCod"), QStringList{"5"});
    // Option 1 does not change the password. It sets the flag that makes the user choose a new
    // one.
    d.option(0, '1').enter();
    EXPECT_TRUE(mustChangePassword(*db, 5));
    d.close();

    actAs(5);
    // For user 5 the screen does not open, although a password is still over the limit.
    EXPECT_FALSE(Driver::launch(QStringLiteral("pchkpwd")).open());
    actAs(1);
    // A limit of 0 days turns the check off: the screen stays shut for user 1 too, with the same
    // old password in the table.
    exec(QStringLiteral("UPDATE IMPLIM SET Sisdiaspwd = 0 WHERE [Global] = 0"));
    EXPECT_FALSE(Driver::launch(QStringLiteral("pchkpwd")).open());
}

TEST_F(UserProgramsTest, WcoppermAddsTheRightsOfAnotherUser) {
    // User 6 holds two rights and user 5 already holds one of them. Copying must add what is
    // missing without doubling the shared one, so 5 ends with two rows, not three.
    grant(6, 10, 1);
    grant(6, 20, 4);
    grant(5, 10, 1);
    actAs(5);
    Driver refused = Driver::launch(QStringLiteral("wcopperm"), Value(5));
    EXPECT_FALSE(refused.open());
    actAs(1);
    Driver d = Driver::launch(QStringLiteral("wcopperm"), Value(5));
    ASSERT_TRUE(d.open());
    // The user who receives the rights is not offered as a source for himself.
    EXPECT_FALSE(d.columnValues("UsuaCod").contains(QStringLiteral("5")));
    const int row = int(d.columnValues("UsuaCod").indexOf(QStringLiteral("6")));
    // The copy asks before it writes: after No, user 5 still lacks the right, and the same row can
    // be marked again.
    svc.boxAnswers = {kAnswerNo};
    d.option(row, '1').enter();
    EXPECT_FALSE(holds(5, 20, 4));
    svc.boxAnswers = {kAnswerYes};
    d.option(row, '1').enter();
    EXPECT_TRUE(holds(5, 20, 4));
    EXPECT_EQ(count(QStringLiteral("RIGHTS"), "UsuaCod = 5"), 2);
}

TEST_F(UserProgramsTest, WnewusuaAddsAUserWhoMustChangeHisPassword) {
    actAs(5);
    EXPECT_FALSE(Driver::launch(QStringLiteral("wnewusua"), Value(0)).open());
    EXPECT_EQ(svc.lastError(), QStringLiteral("No está Autorizado a Ingresar Usuarios"));

    actAs(1);
    Driver d = Driver::launch(QStringLiteral("wnewusua"), Value(0));
    ASSERT_TRUE(d.open());
    // One past the highest code in use, which is 6; gaps such as 2 are not filled. It is only a
    // proposal, and the user is added as 9 further down.
    EXPECT_EQ(d.value("Codigo").toInt(), 7);  // the next free code
    // Each line breaks one rule and must leave the wizard on step 1. The last types the name in
    // small letters and is still refused, because names are compared in capitals.
    const struct {
        const char* code;
        const char* name;
        const char* message;
    } refusals[] = {
        {"0", "PEDRO", "Debe Indicarse el Código del Usuario"},
        {"5", "PEDRO", "Ya existe el usuario 5"},
        {"9", "", "Debe Indicarse el Nombre del Usuario"},
        {"9", "ana", "Ya existe un usuario con el nombre ANA"},
    };
    auto& w = dynamic_cast<ui::WizardScreen&>(d.screen());
    for (const auto& r : refusals) {
        // Both fields are typed anew for each line, so nothing carries over from the line before.
        d.type("Codigo", r.code).type("Nombre", r.name).click("Siguiente");
        EXPECT_EQ(svc.lastError(), QString::fromUtf8(r.message));
        EXPECT_EQ(w.step(), 1);
    }
    d.type("Codigo", "9").type("Nombre", "pedro").click("Siguiente");
    ASSERT_EQ(w.step(), 2);
    d.type("Clave1", "primera").type("Clave2", "primero").click("Siguiente");
    EXPECT_EQ(svc.lastError(), QStringLiteral("Las contraseñas no coinciden"));
    // Page 1 was accepted, but no row exists until the passwords have been accepted too, so a
    // wizard abandoned on page 2 leaves no half-made user.
    EXPECT_EQ(count(QStringLiteral("USUARI"), "UsuaCod = 9"), 0);
    d.type("Clave1", "primera").type("Clave2", "primera").click("Siguiente");
    EXPECT_FALSE(d.open());
    EXPECT_EQ(column(QStringLiteral("SELECT UsuaNom FROM USUARI WHERE UsuaCod = 9")),
              QStringList{"PEDRO"});
    // The name is stored in capitals, yet the login takes it in small letters. The account can be
    // used at once, with the flag to change the password set and no rights granted.
    EXPECT_EQ(login(*db, QStringLiteral("pedro"), QStringLiteral("primera"), kStation, nullptr),
              LoginResult::Ok);
    EXPECT_TRUE(mustChangePassword(*db, 9));
    EXPECT_EQ(count(QStringLiteral("RIGHTS"), "UsuaCod = 9"), 0);
}

// The supervisor adds a user from the users list's window, F6, and types
// into the wizard's: Enter goes from field to field and, at a page's last
// field, stays there; it never reaches Cerrar, so nothing typed is lost.
TEST_F(AdminTest, AUserIsAddedFromTheKeyboard) {
    // Qt needs its application object before the first widget is made, so this comes ahead of the
    // views.
    vuk::test::widgetApp();
    addUser(5, QStringLiteral("ANA"));
    QStringList focus;
    bool openAfterEnters = false;
    // Registered before F6 is pressed, since the script runs when the list opens wnewusua. It
    // captures the test's variables by reference, and they are checked once it has finished.
    host->script(QStringLiteral("wnewusua"), [&](Driver& d) {
        vuk::test::View view = vuk::test::View::of(d.ptr());
        // Typed into the focused field, then Enter; where the focus went.
        const auto enter = [&](const char* keys) {
            view.keys(QString::fromLatin1(keys));
            view.key(Qt::Key_Return);
            // With no field in focus a "-" is noted, so a lost focus shows up in the comparison
            // instead of dereferencing a null pointer.
            focus << (view.focused() ? view.focused()->objectName() : "-");
        };
        view.click("Codigo");
        view.retype("9");
        // The first Enter leaves Codigo for Nombre. The second, after the name, and the third,
        // with nothing typed, must both stay there because Nombre is the page's last field.
        for (const char* keys : {"", "marta", ""}) enter(keys);
        openAfterEnters = !d.screen().isClosed();
        view.press("Siguiente");
        view.click("Clave1");
        for (const char* keys : {"primera", "primera"}) enter(keys);
        view.press("Siguiente");
    });
    Driver list = Driver::launch(QStringLiteral("wusuarios"));
    ASSERT_TRUE(list.open());
    vuk::test::View view = vuk::test::View::of(list.ptr());
    view.key(Qt::Key_F6);
    // Messages shown on the way are reported with their own text, which tells more than a user
    // missing from the table.
    for (const auto& e : svc.errors) ADD_FAILURE() << e.toStdString();
    EXPECT_TRUE(openAfterEnters);
    EXPECT_TRUE(svc.boxes.empty());  // never asked to cancel
    EXPECT_EQ(focus, (QStringList{"Nombre", "Nombre", "Nombre", "Clave2", "Clave2"}));
    EXPECT_EQ(column(QStringLiteral("SELECT UsuaNom FROM USUARI WHERE UsuaCod = 9")),
              QStringList{"MARTA"});
}

}  // namespace
}  // namespace vuk::admintest
