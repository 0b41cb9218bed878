#include "app/startup.h"

#include <QApplication>
#include <QWidget>
#include <deque>

#include "tests/app/app_fixture.h"

namespace vuk::apptest {
namespace {

using app::Credentials;
using app::NewPassword;
using app::StartResult;

// The person at the start-up dialogs; an exhausted script cancels.
struct Person {
    std::deque<std::optional<NewPassword>> newPasswords;
    std::deque<std::optional<Credentials>> logins;
    std::vector<QString> shown;
    std::vector<QString> askedNewPasswordFor;
    int loginAsked = 0;

    app::Prompts prompts() {
        app::Prompts p;
        p.newPassword = [this](const QString& user) -> std::optional<NewPassword> {
            askedNewPasswordFor.push_back(user);
            if (newPasswords.empty()) return std::nullopt;
            auto v = newPasswords.front();
            newPasswords.pop_front();
            return v;
        };
        p.login = [this](int attempt) -> std::optional<Credentials> {
            EXPECT_EQ(attempt, loginAsked + 1);
            ++loginAsked;
            if (logins.empty()) return std::nullopt;
            auto v = logins.front();
            logins.pop_front();
            return v;
        };
        p.show = [this](const QString& line) { shown.push_back(line); };
        return p;
    }
};

// The unattended login of a user by name or code with a password.
app::Unattended unattended(const QString& user, const QString& password) {
    app::Unattended u;
    u.user = user;
    u.password = password;
    return u;
}

app::Unattended asSupervisor(const QString& password) {
    app::Unattended u = unattended(QStringLiteral("1"), password);
    u.supervisorPassword = password;
    return u;
}

bool anyWindowOpen() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible()) return true;
    }
    return false;
}

QString storedHash(data::Database& db, int user) {
    auto& st = db.prepare(QStringLiteral("t_hash"),
                          QStringLiteral("SELECT PwdHash FROM USUPWD WHERE UsuaCod = ?"));
    st.bind(0, Value(user));
    const QString h = st.fetchFirst() == data::kRow ? st.str(0) : QString();
    st.close();
    return h;
}

// A new, empty database of the engine under test: the start creates it.
class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        setServices(&svc);
        holder = test::freshDatabase(&url);
        ASSERT_TRUE(holder);
        workstation = localWorkstationName();
    }
    void TearDown() override {
        Registry::instance().clearIntercepts();
        Registry::instance().clearLog();
        Context::instance().setSession(Session{});
        setServices(nullptr);
    }

    std::unique_ptr<app::Startup> start(app::Unattended u = {}) {
        return std::make_unique<app::Startup>(url, workstation, std::move(u), person.prompts());
    }

    // The database with its starter rows, the supervisor's password
    // "super", and the sample menu and users: ANA (password "ana"), LUIS
    // (none), BETO (deactivated, password "beto").
    void prepareUsers() {
        auto s = start(asSupervisor(QStringLiteral("super")));
        ASSERT_TRUE(s->run());
        data::Database& db = *s->database();
        addSampleMenu(db);
        ASSERT_TRUE(setPassword(db, 5, QStringLiteral("ana")));
        ASSERT_TRUE(setPassword(db, 7, QStringLiteral("beto")));
        Context::instance().setSession(Session{});
        person = Person{};
    }

    ScriptedServices svc;
    QString url;
    QString workstation;
    std::unique_ptr<data::Database> holder;
    Person person;
};

TEST_F(StartupTest, NewDatabaseGetsStarterRows) {
    auto s = start(asSupervisor(QStringLiteral("clave-1")));
    ASSERT_TRUE(s->run())
        << (person.shown.empty() ? QString() : person.shown.front()).toStdString();
    EXPECT_TRUE(s->databaseCreated());
    EXPECT_EQ(person.loginAsked, 0);
    EXPECT_TRUE(person.askedNewPasswordFor.empty());

    const Session& ses = Context::instance().session();
    EXPECT_EQ(ses.user, 1);
    EXPECT_EQ(ses.userName.trimmed(), QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(ses.workstation, workstation.left(10));
    // No workstation is the company's until the supervisor adds it.
    EXPECT_EQ(ses.branch, 0);
    EXPECT_FALSE(ses.company.trimmed().isEmpty());

    data::Database& db = *s->database();
    struct Row {
        const char* sql;
        Value param;
    };
    const Row rows[] = {
        {"SELECT UsuaNom FROM USUARI WHERE UsuaCod = ? AND UsuaFecBaj = convert(DATETIME, "
         "'17530101', 112)",
         Value(1)},
        {"SELECT SucuNom FROM SUCU WHERE SucuCod = ?", Value(1)},
        {"SELECT Des_deposi FROM DEPOSI WHERE Cod_deposi = ?", Value(1)},
    };
    for (const Row& r : rows) {
        auto& st = db.prepare(QString::fromLatin1(r.sql), QString::fromLatin1(r.sql));
        st.bind(0, r.param);
        EXPECT_EQ(st.fetchFirst(), data::kRow) << r.sql << " " << st.lastError().toStdString();
        st.close();
    }
    for (const char* table : {"LOGIN", "PUESUC"}) {
        const QString sql = QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table));
        auto& st = db.prepare(sql, sql);
        ASSERT_EQ(st.fetchFirst(), data::kRow);
        EXPECT_EQ(st.integer(0), 0) << table;
        st.close();
    }

    // The next start finds the database made and the password set.
    Context::instance().setSession(Session{});
    auto again = start(asSupervisor(QStringLiteral("clave-1")));
    ASSERT_TRUE(again->run());
    EXPECT_FALSE(again->databaseCreated());
}

TEST_F(StartupTest, FirstStartAsksTheSupervisorPasswordTwice) {
    person.newPasswords = {NewPassword{"", ""}, NewPassword{"uno", "dos"},
                           NewPassword{"secreto", "secreto"}};
    person.logins = {Credentials{"supervisor", "secreto"}};
    auto s = start();
    ASSERT_TRUE(s->run());
    EXPECT_EQ(person.shown, (std::vector<QString>{QString::fromUtf8(app::kEmptyPassword),
                                                  QString::fromUtf8(app::kPasswordsDiffer)}));
    EXPECT_EQ(person.askedNewPasswordFor.size(), 3u);
    EXPECT_EQ(Context::instance().session().user, 1);

    const QString hash = storedHash(*s->database(), 1);
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    EXPECT_FALSE(hash.contains(QStringLiteral("secreto")));

    // Later starts ask only the login, by code as well as by name.
    s.reset();
    Context::instance().setSession(Session{});
    person = Person{};
    person.logins = {Credentials{"1", "secreto"}};
    auto again = start();
    ASSERT_TRUE(again->run());
    EXPECT_TRUE(person.askedNewPasswordFor.empty());
    EXPECT_TRUE(person.shown.empty());
    EXPECT_EQ(Context::instance().session().user, 1);
}

TEST_F(StartupTest, CancelledFirstPasswordEndsTheStart) {
    person.newPasswords = {std::nullopt};
    auto s = start();
    EXPECT_FALSE(s->run());
    EXPECT_EQ(s->exitCode(), app::kExitCancelled);
    EXPECT_EQ(person.loginAsked, 0);
    EXPECT_FALSE(hasPassword(*s->database(), 1));
    EXPECT_FALSE(anyWindowOpen());
}

TEST_F(StartupTest, ScriptedSupervisorPasswordMustNotBeBlank) {
    app::Unattended u;
    u.supervisorPassword = QString();
    auto s = start(u);
    EXPECT_FALSE(s->run());
    EXPECT_EQ(s->exitCode(), app::kExitLogin);
    EXPECT_EQ(person.shown, std::vector<QString>{QString::fromUtf8(app::kEmptyPassword)});
    EXPECT_FALSE(hasPassword(*s->database(), 1));
}

TEST_F(StartupTest, RefusedLoginsOpenNothing) {
    prepareUsers();
    struct Case {
        const char* user;
        const char* password;
        LoginResult refusal;
    };
    const Case cases[] = {
        {"ANA", "mala", LoginResult::WrongPassword},
        {"beto", "beto", LoginResult::Deactivated},
        {"NADIE", "x", LoginResult::UnknownUser},
        {"6", "x", LoginResult::NoPassword},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        person = Person{};
        for (int i = 0; i < app::kLoginTries; ++i) {
            person.logins.push_back(Credentials{c.user, c.password});
        }
        auto s = start();
        EXPECT_FALSE(s->run());
        EXPECT_EQ(s->exitCode(), app::kExitLogin);
        EXPECT_EQ(person.loginAsked, app::kLoginTries);
        EXPECT_EQ(person.shown, std::vector<QString>(app::kLoginTries, loginMessage(c.refusal)));
        for (const QString& line : person.shown) {
            EXPECT_FALSE(line.contains(QString::fromLatin1(c.password))) << line.toStdString();
        }
        EXPECT_EQ(Context::instance().session().user, 0);
        EXPECT_FALSE(anyWindowOpen());
    }
}

TEST_F(StartupTest, SecondTryLogsIn) {
    prepareUsers();
    person.logins = {Credentials{"ana", "mala"}, Credentials{"ANA", "ana"}};
    auto s = start();
    ASSERT_TRUE(s->run());
    EXPECT_EQ(person.shown, std::vector<QString>{loginMessage(LoginResult::WrongPassword)});
    EXPECT_EQ(Context::instance().session().user, 5);
    EXPECT_EQ(s->session().userName.trimmed(), QStringLiteral("ANA"));
}

TEST_F(StartupTest, UnattendedLoginNeverOpensADialog) {
    prepareUsers();
    auto s = start(unattended(QStringLiteral("ana"), QStringLiteral("mala")));
    EXPECT_FALSE(s->run());
    EXPECT_EQ(s->exitCode(), app::kExitLogin);
    EXPECT_EQ(person.loginAsked, 0);
    EXPECT_EQ(person.shown, std::vector<QString>{loginMessage(LoginResult::WrongPassword)});

    person = Person{};
    auto ok = start(unattended(QStringLiteral("ana"), QStringLiteral("ana")));
    ASSERT_TRUE(ok->run());
    EXPECT_EQ(person.loginAsked, 0);
    EXPECT_EQ(ok->session().user, 5);
}

TEST_F(StartupTest, MarkedPasswordIsReplacedAtLogin) {
    prepareUsers();
    {
        auto db = test::openAgain(url);
        ASSERT_TRUE(setMustChangePassword(*db, 5, true));
    }
    person.logins = {Credentials{"ana", "ana"}};
    person.newPasswords = {NewPassword{"nueva", "nueva"}};
    auto s = start();
    ASSERT_TRUE(s->run());
    EXPECT_EQ(person.askedNewPasswordFor, std::vector<QString>{QStringLiteral("ANA")});
    EXPECT_FALSE(mustChangePassword(*s->database(), 5));
    EXPECT_EQ(
        login(*s->database(), QStringLiteral("ana"), QStringLiteral("nueva"), workstation, nullptr),
        LoginResult::Ok);
}

// vuk --init-db: the schema made as its owner, no password asked, no login;
// the start that follows finds it made.
TEST_F(StartupTest, InitDbPreparesTheSchemaWithoutALogin) {
    if (test::usingPg()) {
        // The workstations' role must be there to be granted.
        auto refused = start();
        EXPECT_FALSE(refused->initDatabase());
        EXPECT_EQ(refused->exitCode(), app::kExitDatabase);
        ASSERT_EQ(person.shown.size(), 1u);
        EXPECT_TRUE(person.shown[0].contains("No existe el rol vuk_puesto"))
            << person.shown[0].toStdString();
        person = Person{};
    }
    auto init = start();
    init->setSchemaAccess({data::SchemaAccess::Mode::Automatic, QString()});
    ASSERT_TRUE(init->initDatabase())
        << (person.shown.empty() ? QString() : person.shown.front()).toStdString();
    EXPECT_TRUE(init->databaseCreated());
    EXPECT_EQ(person.loginAsked, 0);
    EXPECT_TRUE(person.askedNewPasswordFor.empty());
    EXPECT_EQ(Context::instance().session().user, 0);
    init.reset();
    auto s = start(asSupervisor(QStringLiteral("super")));
    ASSERT_TRUE(s->run());
    EXPECT_FALSE(s->databaseCreated());
}

// Nobody is there to choose the new password: the unattended login refuses
// and opens nothing.
TEST_F(StartupTest, UnattendedLoginWithAPasswordChangeDueIsRefused) {
    prepareUsers();
    {
        auto db = test::openAgain(url);
        ASSERT_TRUE(setMustChangePassword(*db, 5, true));
    }
    auto s = start(unattended(QStringLiteral("ana"), QStringLiteral("ana")));
    EXPECT_FALSE(s->run());
    EXPECT_EQ(s->exitCode(), app::kExitLogin);
    EXPECT_EQ(person.shown, std::vector<QString>{QString::fromUtf8(app::kChangeDue)});
    EXPECT_TRUE(person.askedNewPasswordFor.empty());
    EXPECT_EQ(person.loginAsked, 0);
    EXPECT_EQ(Context::instance().session().user, 0);
    EXPECT_EQ(s->session().user, 0);
    EXPECT_TRUE(mustChangePassword(*s->database(), 5));
}

// The passwords given in the environment are read once and taken out of it.
TEST_F(StartupTest, PasswordsLeaveTheEnvironmentOnceRead) {
    qputenv("VUK_USER", "ana");
    qputenv("VUK_PASSWORD", "secreta");
    qputenv("VUK_SUPERVISOR_PASSWORD", "otra");
    const app::Unattended u = app::Unattended::fromEnvironment();
    EXPECT_EQ(u.password.value_or(QString()), QStringLiteral("secreta"));
    EXPECT_EQ(u.supervisorPassword.value_or(QString()), QStringLiteral("otra"));
    EXPECT_EQ(u.user.value_or(QString()), QStringLiteral("ana"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("VUK_PASSWORD"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("VUK_SUPERVISOR_PASSWORD"));
    EXPECT_TRUE(qEnvironmentVariableIsSet("VUK_USER"));
    qunsetenv("VUK_USER");
}

// A rights check that meets a database error says that error, never that
// the user lacks the right.
TEST_F(StartupTest, ARightsCheckThatCannotReadTheDatabaseSaysSo) {
    prepareUsers();
    auto s = start(unattended(QStringLiteral("ana"), QStringLiteral("ana")));
    ASSERT_TRUE(s->run());
    ASSERT_TRUE(s->database()->execRaw(QStringLiteral("DROP TABLE RIGHTS")));
    EXPECT_EQ(s->startProgram(QStringLiteral("wpaises")), StartResult::Failed);
    ASSERT_EQ(person.shown.size(), 1u);
    EXPECT_TRUE(
        person.shown[0].startsWith("No se pudo comprobar el permiso para el programa wpaises"))
        << person.shown[0].toStdString();
    EXPECT_NE(person.shown[0], app::refusedLine(QStringLiteral("wpaises")));
    EXPECT_EQ(s->exitCode(), app::kExitProgram);
}

TEST_F(StartupTest, ProgramNeedsAnOptionTheUserHolds) {
    prepareUsers();
    int paises = 0, monedas = 0;
    Registry::instance().intercept(QStringLiteral("wpaises"), [&](Args&) { ++paises; });
    Registry::instance().intercept(QStringLiteral("wmonedas"), [&](Args&) { ++monedas; });

    struct Case {
        const char* user;
        const char* password;
        const char* program;
        StartResult result;
    };
    const Case cases[] = {
        {"ana", "ana", "wpaises", StartResult::Started},
        {"ana", "ana", "WMONEDAS", StartResult::Refused},     // the option is not hers
        {"ana", "ana", "wconven", StartResult::Unavailable},  // hers, not written yet
        {"ana", "ana", "wnada", StartResult::Refused},        // no option names it
        {"1", "super", "wmonedas", StartResult::Started},
        {"1", "super", "wnada", StartResult::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + c.program);
        person = Person{};
        auto s = start(unattended(QString::fromLatin1(c.user), QString::fromLatin1(c.password)));
        ASSERT_TRUE(s->run());
        const int before = paises + monedas;
        const QString program = QString::fromLatin1(c.program);
        EXPECT_EQ(s->startProgram(program), c.result);
        switch (c.result) {
            case StartResult::Started:
                EXPECT_EQ(paises + monedas, before + 1);
                EXPECT_TRUE(person.shown.empty());
                EXPECT_EQ(s->exitCode(), app::kExitOk);
                break;
            case StartResult::Refused:
                EXPECT_EQ(paises + monedas, before);
                EXPECT_EQ(person.shown, std::vector<QString>{app::refusedLine(program)});
                EXPECT_EQ(s->exitCode(), app::kExitProgram);
                break;
            case StartResult::Unavailable:
                EXPECT_EQ(person.shown, (std::vector<QString>{QStringLiteral(
                                            "Programa no disponible todavía: wconven")}));
                EXPECT_EQ(s->exitCode(), app::kExitProgram);
                break;
            case StartResult::Failed:
                ADD_FAILURE() << "the rights were read";
                break;
        }
    }
    EXPECT_EQ(paises, 1);
    EXPECT_EQ(monedas, 1);
}

TEST_F(StartupTest, DatabaseThatWillNotOpen) {
    struct Case {
        QString url;
        QString hidden;  // never shown
    };
    const Case cases[] = {
        {QStringLiteral("sqlite:/nonexistent-dir/sub/vuk.db"), {}},
        {QStringLiteral("postgresql://vuk:topsecreto@127.0.0.1:1/vuk"),
         QStringLiteral("topsecreto")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        person = Person{};
        app::Startup s(c.url, workstation, asSupervisor(QStringLiteral("x")), person.prompts());
        EXPECT_FALSE(s.run());
        EXPECT_EQ(s.exitCode(), app::kExitDatabase);
        ASSERT_EQ(person.shown.size(), 1u);
        EXPECT_TRUE(person.shown[0].startsWith(QStringLiteral("No se pudo abrir la base de datos")))
            << person.shown[0].toStdString();
        if (!c.hidden.isEmpty()) {
            EXPECT_FALSE(person.shown[0].contains(c.hidden));
        }
        EXPECT_EQ(person.loginAsked, 0);
    }
}

}  // namespace
}  // namespace vuk::apptest
