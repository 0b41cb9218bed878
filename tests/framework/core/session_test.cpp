#include "framework/core/session.h"

#include <gtest/gtest.h>

#include "admin/admin.h"
#include "data/schema.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "settings/settings.h"
#include "tests/support/testdb.h"
#include "tools/tools.h"

namespace vuk {
namespace {

// A new database with the foundation tables and their starter rows, made the
// database and services of the session.
class SessionDb : public ::testing::Test {
  protected:
    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        register_tools();
        register_settings();
        register_admin();
        registerFramework();
        db_ = test::freshDatabase(&url_);
        ASSERT_TRUE(db_);
        ASSERT_EQ(data::ensureSchema(*db_), "");
        Context::instance().setDb(db_.get());
        Context::instance().setSession(Session{});
        setServices(&svc_);
        Registry::instance().clearIntercepts();
        Registry::instance().clearLog();
    }
    void TearDown() override {
        setServices(nullptr);
        Context::instance().setDb(nullptr);
        Context::instance().setSession(Session{});
    }

    // Statements of the tests are named by their own text.
    int exec(const QString& sql, const std::vector<Value>& values = {}) {
        return db_->prepare(sql, sql).bindAll(values).execute();
    }
    void addUser(int code, const QString& name, Date deactivated = Date::empty()) {
        ASSERT_EQ(exec("INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaFecBaj, UsuaPwdFec, UsuaNoLogi) "
                       "VALUES (?, ?, ?, ?, ?)",
                       {code, Text(10, name), deactivated, Date::empty(), Text(1)}),
                  0);
    }
    void addWorkstation(const QString& ws, int branch) {
        ASSERT_EQ(
            exec("INSERT INTO PUESUC (LogiWkSt, SucuCod) VALUES (?, ?)", {Text(10, ws), branch}),
            0);
    }
    void logIn(int user, const QString& ws) {
        Context::instance().setSession(sessionFor(*db_, user, ws));
    }

    std::unique_ptr<data::Database> db_;
    QString url_;
    ScriptedServices svc_;
};

// The starter rows hold no workstation of their own: the one the supervisor
// adds with its branch is ready.
TEST_F(SessionDb, StarterRowsMakeThisWorkstationReady) {
    EXPECT_FALSE(hasPassword(*db_, 1));
    Session s = sessionFor(*db_, 1, localWorkstationName());
    EXPECT_EQ(s.branch, 0);
    auto& st = db_->prepare("t_login_rows", "SELECT count(*) FROM LOGIN");
    ASSERT_EQ(st.fetchFirst(), 0);
    EXPECT_EQ(st.integer(0), 0);
    st.close();

    addWorkstation(localWorkstationName(), 1);
    s = sessionFor(*db_, 1, localWorkstationName());
    EXPECT_EQ(s.user, 1);
    EXPECT_EQ(s.userName, "SUPERVISOR");
    EXPECT_EQ(s.workstation, localWorkstationName());
    EXPECT_EQ(s.branch, 1);
    EXPECT_EQ(s.branchName, "CASA CENTRAL");
    EXPECT_EQ(s.company, "EMPRESA");
    EXPECT_FALSE(s.appDir.isEmpty());
    EXPECT_LE(s.appDir.size(), 40);

    auto& d = db_->prepare("t_depot", "SELECT Des_deposi FROM DEPOSI WHERE Cod_deposi = 1");
    ASSERT_EQ(d.fetchFirst(), 0);
    EXPECT_EQ(d.str(0), "DEPOSITO CENTRAL");
    d.close();

    auto& i =
        db_->prepare("t_implim", "SELECT ImpComLimp, Sisdiaspwd FROM IMPLIM WHERE [Global] = 0");
    ASSERT_EQ(i.fetchFirst(), 0);
    EXPECT_EQ(i.str(0), "");
    EXPECT_EQ(i.integer(1), 0);
    i.close();
}

TEST_F(SessionDb, RegisteringTwiceDeclaresAndSeedsOnce) {
    const size_t tables = data::Catalogue::instance().tables().size();
    const size_t seeds = data::Catalogue::instance().seeds().size();
    register_tools();
    register_settings();
    register_admin();
    EXPECT_EQ(data::Catalogue::instance().tables().size(), tables);
    EXPECT_EQ(data::Catalogue::instance().seeds().size(), seeds);
    EXPECT_EQ(data::ensureSchema(*db_), "");
    for (const char* t :
         {"AUDITO", "USUARI", "LOGIN", "VUKMEN", "OPCION", "RIGHTS", "USUPWD", "PUESUC", "IMPLIM",
          "SISIMP", "SISUC", "IMPRES", "SUCU", "DEPOSI", "VTSUC", "RASISU", "CDSUC", "VUKINS"}) {
        EXPECT_NE(data::Catalogue::instance().table(t), nullptr) << t;
    }
    for (const char* c : {"UsuaNom", "MenuNom", "WkStDesc"}) {
        EXPECT_TRUE(data::Catalogue::instance().isPrefixColumn(c)) << c;
    }
}

TEST_F(SessionDb, PuspusuGivesTheSessionInItsSixArguments) {
    addUser(4, "ANA");
    addWorkstation("CAJA2", 1);
    logIn(4, "CAJA2");

    Value user = Num(0), name = Text(10), ws = Text(10), branch = Num(0), branchName = Text(15);
    Value company = Text(30);  // one caller keeps the company in 30
    ASSERT_TRUE(call("puspusu", {user, name, ws, branch, branchName, company}));
    EXPECT_EQ(user.toInt(), 4);
    EXPECT_EQ(name.str(), "ANA");
    EXPECT_EQ(ws.str(), "CAJA2");
    EXPECT_EQ(branch.toInt(), 1);
    EXPECT_EQ(branchName.str(), "CASA CENTRAL");
    EXPECT_EQ(company.str(), "EMPRESA");
    EXPECT_EQ(company.text().width(), 30);

    // Two wizards pass literals in places 4 and 5: they take no branch.
    Value u2 = Num(0), n2 = Text(10), w2 = Text(10), c2 = Text(40);
    ASSERT_TRUE(call("puspusu", {u2, n2, w2, 0, "", c2}));
    EXPECT_EQ(u2.toInt(), 4);
    EXPECT_EQ(c2.str(), "EMPRESA");

    Value code = Num(0), uname = Text(10);
    ASSERT_TRUE(call("pgetusua", {code, uname}));
    EXPECT_EQ(code.toInt(), 4);
    EXPECT_EQ(uname.str(), "ANA");
    Value code2 = Num(0);
    ASSERT_TRUE(call("pgetusua", {code2, " "}));
    EXPECT_EQ(code2.toInt(), 4);
    EXPECT_TRUE(svc_.errors.empty());
}

TEST_F(SessionDb, CompanyTitleAndReceiptProfile) {
    addUser(4, "ANA");
    addWorkstation("CAJA2", 1);
    logIn(4, "CAJA2");

    Value title = Text(40);
    ASSERT_TRUE(call("pgetnemp", {title}));
    EXPECT_EQ(title.str(), "EMPRESA");

    Value profile = Text(20, u"x");
    ASSERT_TRUE(call("pgetprofi", {profile, 0}));
    EXPECT_EQ(profile.str(), "");  // a new installation prints receipts in their own format
    ASSERT_TRUE(db_->execRaw("UPDATE VUKINS SET InsEmpRe = 'RECIBO' WHERE Global = 0"));
    ASSERT_TRUE(call("pgetprofi", {profile, 0}));
    EXPECT_EQ(profile.str(), "RECIBO");
    EXPECT_TRUE(svc_.errors.empty());
}

TEST_F(SessionDb, AWorkstationWithoutBranchHasLostIt) {
    logIn(1, "SINSUCU");
    Value user = Num(0), name = Text(10), ws = Text(10), branch = Num(9), branchName = Text(15),
          company = Text(40);
    ASSERT_TRUE(call("puspusu", {user, name, ws, branch, branchName, company}));
    EXPECT_EQ(branch.toInt(), 0);
    EXPECT_TRUE(branchName.text().isBlank());
    EXPECT_EQ(ws.str(), "SINSUCU");
    EXPECT_EQ(company.str(), "EMPRESA");
}

TEST_F(SessionDb, PtienepermisoAnswersTheRightsOfTheSessionUser) {
    addUser(5, "BETO");
    ASSERT_EQ(exec("INSERT INTO RIGHTS (MenuCod, MenuOpt, UsuaCod, MenuTag) VALUES (?, ?, ?, ?)",
                   {2410, 3, 5, 0}),
              0);
    struct Case {
        int user, menu, option, held;
    };
    const std::vector<Case> cases = {
        {5, 2410, 3, 1},  // a row
        {5, 2410, 1, 0},  // another option of the menu
        {5, 965, 1, 0},   // no row at all
        {6, 2410, 3, 0},  // the row is another user's
        {1, 2410, 1, 1},  // the supervisor holds every right
        {1, 11, 13, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " " << c.menu << "/" << c.option);
        logIn(c.user, localWorkstationName());
        Value result = Num(0);
        ASSERT_TRUE(call("ptienepermiso", {c.menu, c.option, result}));
        EXPECT_EQ(result.toInt(), c.held);
        EXPECT_EQ(holdsRight(*db_, c.user, c.menu, c.option), c.held == 1);
    }
    // A refusal's message is the caller's to show.
    EXPECT_TRUE(svc_.errors.empty());
}

TEST_F(SessionDb, MayStartNeedsAnOptionTheUserHolds) {
    addUser(5, "BETO");
    for (auto [opt, prg] : {std::pair{1, "wpaises"}, std::pair{2, "wdeptos"}}) {
        ASSERT_EQ(exec("INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptNom, MenuOptPrg, MenuOptHlp, "
                       "MenuOptIco) VALUES (?, ?, ?, ?, ?, ?)",
                       {10, opt, Text(30, u"Opcion"), Text(10, QString(prg)), Text(70), Text(40)}),
                  0);
    }
    ASSERT_EQ(exec("INSERT INTO RIGHTS (MenuCod, MenuOpt, UsuaCod, MenuTag) VALUES (?, ?, ?, ?)",
                   {10, 1, 5, 0}),
              0);
    EXPECT_TRUE(mayStart(*db_, 5, "WPaises "));
    EXPECT_FALSE(mayStart(*db_, 5, "wdeptos"));
    EXPECT_TRUE(mayStart(*db_, 1, "wdeptos"));
    EXPECT_FALSE(mayStart(*db_, 1, "wnadie"));
    EXPECT_FALSE(mayStart(*db_, 5, ""));
}

struct AuditRow {
    int user;
    QString text, ws, time;
    Date date;
};

std::vector<AuditRow> auditRows(data::Database& db) {
    auto& st = db.prepare("t_audit_rows",
                          "SELECT UsuaCod, AudiTexto, LogiWkSt, AudiFecha, AudiHora FROM AUDITO "
                          "ORDER BY AudiFecha, AudiHora");
    std::vector<AuditRow> out;
    for (int s = st.fetchFirst(); s == 0; s = st.fetchNext()) {
        out.push_back({int(st.integer(0)), st.str(1), st.str(2), st.str(4), st.date(3)});
    }
    st.close();
    return out;
}

TEST_F(SessionDb, PauditWritesOneLineCommittedAtOnce) {
    logIn(1, "PUESTO7");
    svc_.fixedNow = QDateTime(QDate(2026, 12, 27), QTime(9, 5, 7, 42));
    Value user = Num(3);
    Value text = Text(40, u"Elimina: TRASL      12 no Confirmado");
    ASSERT_TRUE(call("paudit", {user, text}));

    auto other = test::openAgain(url_);
    ASSERT_TRUE(other);
    const auto rows = auditRows(*other);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].user, 3);
    EXPECT_EQ(rows[0].text, "Elimina: TRASL      12 no Confirmado");
    EXPECT_EQ(rows[0].ws, "PUESTO7");
    EXPECT_EQ(rows[0].date, Date(2026, 12, 27));
    EXPECT_EQ(rows[0].time, "09:05:07.042");
    EXPECT_EQ(rows[0].time.size(), 12);
    // The caller's arguments come back as they went.
    EXPECT_EQ(user.toInt(), 3);
    EXPECT_EQ(text.str(), "Elimina: TRASL      12 no Confirmado");

    // A line longer than the column keeps its first 80 characters.
    ASSERT_TRUE(call("paudit", {1, QString(100, QChar('x'))}));
    const auto more = auditRows(*other);
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more[1].text, QString(80, QChar('x')));
    EXPECT_TRUE(svc_.errors.empty());
}

TEST_F(SessionDb, PauditInsideAnOpenTransactionWaitsForItsCommit) {
    logIn(1, "PUESTO7");
    auto other = test::openAgain(url_);
    ASSERT_TRUE(other);
    ASSERT_TRUE(db_->begin());
    ASSERT_TRUE(call("paudit", {1, "SQL->delete from X"}));
    EXPECT_TRUE(auditRows(*other).empty());
    ASSERT_TRUE(db_->commit());
    ASSERT_EQ(auditRows(*other).size(), 1u);

    ASSERT_TRUE(db_->begin());
    ASSERT_TRUE(call("paudit", {1, "rechazada"}));
    db_->rollback();
    EXPECT_EQ(auditRows(*other).size(), 1u);
}

TEST_F(SessionDb, PifsistAnswersForTheInstallationsSystems) {
    ASSERT_EQ(exec("INSERT INTO SISIMP ([Global], SisCod, SisActStoc) VALUES (?, ?, ?)",
                   {0, Text(3, u"POS"), Text(1, u"N")}),
              0);
    // A row of another installation does not count.
    ASSERT_EQ(exec("INSERT INTO SISIMP ([Global], SisCod, SisActStoc) VALUES (?, ?, ?)",
                   {1, Text(3, u"CYF"), Text(1, u"N")}),
              0);
    for (auto [code, expected] : {std::pair{"POS", 1}, std::pair{"CYF", 0}, std::pair{"VEN", 0}}) {
        Value result = Num(0);
        ASSERT_TRUE(call("pifsist", {code, result}));
        EXPECT_EQ(result.toInt(), expected) << code;
    }
}

TEST_F(SessionDb, PfecbloqAndPconprefGiveTheLockDate) {
    addWorkstation("CAJA3", 3);
    logIn(1, "CAJA3");
    Value lock = Date(2026, 1, 1);
    ASSERT_TRUE(call("pfecbloq", {lock}));
    EXPECT_TRUE(lock.date().isEmpty());

    ASSERT_EQ(exec("UPDATE VUKINS SET InsFecBlq = ? WHERE [Global] = 0", {Date(2026, 6, 30)}), 0);
    ASSERT_TRUE(call("pfecbloq", {lock}));
    EXPECT_EQ(lock.date(), Date(2026, 6, 30));

    Value date = Date(svc_.today());
    Value branch = Num(0);
    ASSERT_TRUE(call("pconpref", {date, branch, " "}));
    EXPECT_EQ(date.date(), Date(2026, 6, 30));
    EXPECT_EQ(branch.toInt(), 3);

    Value date2 = Date(svc_.today());
    Value branch2 = Num(5);  // a branch already chosen stays
    ASSERT_TRUE(call("pconpref", {date2, branch2, " "}));
    EXPECT_EQ(branch2.toInt(), 5);
    Value date3 = Date(svc_.today());
    ASSERT_TRUE(call("pconpref", {date3, 0, " "}));
    EXPECT_EQ(date3.date(), Date(2026, 6, 30));
}

TEST(Passwords, AreSaltedArgon2idHashes) {
    const QString a = auth::hashPassword("clave-secreta");
    const QString b = auth::hashPassword("clave-secreta");
    EXPECT_TRUE(a.startsWith("$argon2id$")) << a.toStdString();
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains("clave-secreta"));
    EXPECT_LE(a.size(), 128);
    EXPECT_TRUE(auth::verifyPassword(a, "clave-secreta"));
    EXPECT_TRUE(auth::verifyPassword(b, "clave-secreta"));
    EXPECT_FALSE(auth::verifyPassword(a, "clave-secretA"));
    EXPECT_FALSE(auth::verifyPassword(a, ""));
    EXPECT_FALSE(auth::verifyPassword("", "clave-secreta"));
    EXPECT_FALSE(auth::verifyPassword("basura", "clave-secreta"));
    // Spanish letters are hashed as UTF-8, the same on every workstation.
    const QString n = auth::hashPassword("señal");
    EXPECT_TRUE(auth::verifyPassword(n, "señal"));
    EXPECT_FALSE(auth::verifyPassword(n, "senal"));
}

TEST_F(SessionDb, LoginRefusesWithAClearLineAndNeverShowsThePassword) {
    addUser(2, "ANA");
    addUser(3, "BETO", Date(2025, 3, 1));
    addUser(4, "CARLA");
    addWorkstation("CAJA2", 1);
    ASSERT_TRUE(setPassword(*db_, 2, "pw-ana-77"));
    ASSERT_TRUE(setPassword(*db_, 3, "pw-beto-77"));

    struct Case {
        const char* user;
        const char* password;
        LoginResult expected;
    };
    const std::vector<Case> cases = {
        {"nadie", "pw-ana-77", LoginResult::UnknownUser},
        {"99", "pw-ana-77", LoginResult::UnknownUser},
        {"", "pw-ana-77", LoginResult::UnknownUser},
        {"ana", "pw-ana-78", LoginResult::WrongPassword},
        {"ANA", "", LoginResult::WrongPassword},
        {"beto", "pw-beto-77", LoginResult::Deactivated},
        {"CARLA", "pw-carla-77", LoginResult::NoPassword},
        {"supervisor", "pw-sup-77", LoginResult::NoPassword},
        {"Ana", "pw-ana-77", LoginResult::Ok},
        {" 2 ", "pw-ana-77", LoginResult::Ok},
    };
    std::vector<QString> messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        Session s;
        s.user = -1;
        EXPECT_EQ(login(*db_, c.user, c.password, "CAJA2", &s), c.expected);
        const QString msg = loginMessage(c.expected);
        if (c.expected == LoginResult::Ok) {
            EXPECT_EQ(s.user, 2);
            EXPECT_EQ(s.userName, "ANA");
            EXPECT_EQ(s.workstation, "CAJA2");
            EXPECT_EQ(s.branch, 1);
            EXPECT_EQ(s.company, "EMPRESA");
        } else {
            EXPECT_EQ(s.user, -1);  // untouched
            EXPECT_FALSE(msg.isEmpty());
            if (*c.password) {
                EXPECT_FALSE(msg.contains(c.password));
            }
            messages.push_back(msg);
        }
    }
    // A stranger learns nothing of who exists: one line for an unknown user,
    // a wrong password and a user without one; "dado de baja" only after
    // the right password.
    for (LoginResult r :
         {LoginResult::UnknownUser, LoginResult::WrongPassword, LoginResult::NoPassword})
        EXPECT_EQ(loginMessage(r), "Usuario o contraseña incorrectos");
    EXPECT_EQ(loginMessage(LoginResult::Deactivated), "El usuario está dado de baja");
    EXPECT_EQ(login(*db_, "beto", "pw-wrong", "CAJA2", nullptr), LoginResult::WrongPassword);
    // Nothing was shown or written that carries a password.
    std::vector<QString> shown = svc_.errors;
    shown.insert(shown.end(), svc_.statuses.begin(), svc_.statuses.end());
    for (const auto& box : svc_.boxes) shown.push_back(box.text);
    for (const QString& line : shown) EXPECT_FALSE(line.contains("pw-")) << line.toStdString();
}

// Every failure is audited with the workstation and the time, never with the
// password; after five for one user (or one unknown name) each next try
// waits first, doubling from 1 s up to 30 s; the right password starts
// the count again.
TEST_F(SessionDb, FailedLoginsAreAuditedAndSlowedDown) {
    addUser(2, "ANA");
    ASSERT_TRUE(setPassword(*db_, 2, "pw-ana-77"));
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ(login(*db_, "ana", "pw-mala", "CAJA2", nullptr), LoginResult::WrongPassword);
    EXPECT_EQ(svc_.pauses, (std::vector<int>{1000, 2000, 4000, 8000, 16000, 30000}));

    auto& st = db_->prepare("t_audit",
                            "SELECT UsuaCod, AudiTexto, LogiWkSt, AudiFecha, AudiHora FROM AUDITO "
                            "ORDER BY AudiHora");
    int lines = 0;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext(), ++lines) {
        EXPECT_EQ(st.integer(0), 2);
        EXPECT_EQ(st.str(1), "Ingreso fallido del usuario ana");
        EXPECT_EQ(st.str(2), "CAJA2");
        EXPECT_EQ(st.date(3), Date(2026, 12, 27));
        EXPECT_EQ(st.str(4), "10:30:00.000");
        EXPECT_FALSE(st.str(1).contains("pw-"));
    }
    EXPECT_EQ(lines, 11);

    // The right password still waits its turn, then counts from nothing.
    svc_.pauses.clear();
    Session s;
    EXPECT_EQ(login(*db_, "ANA", "pw-ana-77", "CAJA2", &s), LoginResult::Ok);
    EXPECT_EQ(svc_.pauses, std::vector<int>{30000});
    svc_.pauses.clear();
    for (int k = 0; k < 6; ++k) login(*db_, "ana", "pw-mala", "CAJA2", nullptr);
    EXPECT_EQ(svc_.pauses, std::vector<int>{1000});

    // Time gone by since the last failure counts against the wait.
    svc_.pauses.clear();
    svc_.fixedNow = svc_.fixedNow.addMSecs(1500);
    login(*db_, "ana", "pw-mala", "CAJA2", nullptr);
    EXPECT_EQ(svc_.pauses, std::vector<int>{500});

    // A name nobody has is slowed alike, and audited under user 0.
    svc_.pauses.clear();
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(login(*db_, "ignoto", "x", "CAJA2", nullptr), LoginResult::UnknownUser);
    EXPECT_EQ(svc_.pauses, (std::vector<int>{1000, 2000}));
    auto& unknown =
        db_->prepare("t_audit0", "SELECT count(*) FROM AUDITO WHERE UsuaCod = 0 AND AudiTexto = ?");
    ASSERT_EQ(unknown.bind(0, Text(80, u"Ingreso fallido del usuario ignoto")).fetchFirst(),
              data::kRow);
    EXPECT_EQ(unknown.integer(0), 7);
    unknown.close();
}

TEST_F(SessionDb, SetPasswordStoresOnlyTheHashAndStampsTheDate) {
    addUser(2, "ANA");
    EXPECT_FALSE(hasPassword(*db_, 2));
    EXPECT_FALSE(setPassword(*db_, 2, ""));
    ASSERT_TRUE(setPassword(*db_, 2, "primera-1"));
    EXPECT_TRUE(hasPassword(*db_, 2));

    auto& st = db_->prepare("t_pwd", "SELECT PwdHash, PwdCambia FROM USUPWD WHERE UsuaCod = ?");
    st.bind(0, Value(2));
    ASSERT_EQ(st.fetchFirst(), 0);
    const QString stored = st.str(0);
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_FALSE(stored.contains("primera-1"));
    EXPECT_EQ(st.str(1), "N");
    st.close();

    auto& d = db_->prepare("t_pwd_date", "SELECT UsuaPwdFec FROM USUARI WHERE UsuaCod = ?");
    d.bind(0, Value(2));
    ASSERT_EQ(d.fetchFirst(), 0);
    EXPECT_EQ(d.date(0), Date(svc_.today()));
    d.close();

    ASSERT_TRUE(setMustChangePassword(*db_, 2, true));
    EXPECT_TRUE(mustChangePassword(*db_, 2));
    // A new password replaces the old one and clears the mark.
    ASSERT_TRUE(setPassword(*db_, 2, "segunda-2"));
    EXPECT_FALSE(mustChangePassword(*db_, 2));
    Session s;
    EXPECT_EQ(login(*db_, "ana", "primera-1", "CAJA2", &s), LoginResult::WrongPassword);
    EXPECT_EQ(login(*db_, "ana", "segunda-2", "CAJA2", &s), LoginResult::Ok);
}

TEST(Workstation, NameIsAtMostTenCharacters) {
    const QString ws = localWorkstationName();
    EXPECT_FALSE(ws.isEmpty());
    EXPECT_LE(ws.size(), 10);
}

}  // namespace
}  // namespace vuk
