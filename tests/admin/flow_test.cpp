// From a new database: the supervisor adds a user and grants him two
// options; the user logs in, changes his first password, sees those two
// options and can start nothing else, nor grant himself rights.

#include <deque>
#include <set>

#include "app/menutree.h"
#include "app/startup.h"
#include "tests/admin/admin_fixture.h"

namespace vuk::admintest {
namespace {

using ui::Driver;

// Plays the one who sits at the prompts: answers are taken from the front of each queue, and an
// empty queue answers with nothing. The functions from prompts() hold a pointer to this object, so
// it must outlive the Startup that uses them.
struct Person {
    std::deque<app::Credentials> logins;
    std::deque<app::NewPassword> newPasswords;
    std::vector<QString> askedNewPasswordFor;
    std::vector<QString> shown;
    app::Prompts prompts() {
        app::Prompts p;
        p.login = [this](int) -> std::optional<app::Credentials> {
            if (logins.empty()) return std::nullopt;
            auto c = logins.front();
            logins.pop_front();
            return c;
        };
        p.newPassword = [this](const QString& user) -> std::optional<app::NewPassword> {
            // Noted before the queue is looked at, so a question that gets no answer is recorded
            // too.
            askedNewPasswordFor.push_back(user);
            if (newPasswords.empty()) return std::nullopt;
            auto n = newPasswords.front();
            newPasswords.pop_front();
            return n;
        };
        p.show = [this](const QString& line) { shown.push_back(line); };
        return p;
    }
};

// Stands apart from AdminTest because the program is opened here by app::Startup itself, with its
// own login, and not by the fixture. The fixture makes the database and hands over just its url.
class FlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        setServices(&svc);
        holder = test::freshDatabase(&url);
        ASSERT_TRUE(holder);
        host = std::make_unique<ui::ScriptedHost>();
    }
    // Intercepts, log, session and services are shared by the whole process and would reach the
    // next test. The services pointer is cleared because svc ends with this object.
    void TearDown() override {
        host.reset();
        Registry::instance().clearIntercepts();
        Registry::instance().clearLog();
        Context::instance().setSession(Session{});
        setServices(nullptr);
    }
    std::unique_ptr<app::Startup> start(app::Unattended u = {}) {
        // Starts from an empty session, so the user found after run() comes from the login and not
        // from the start before.
        Context::instance().setSession(Session{});
        return std::make_unique<app::Startup>(url, kStation, std::move(u), person.prompts());
    }
    // Finds the row by its menu and option numbers, types into the last column, where the mark is,
    // and confirms with Enter. An option that is not listed fails the test instead of marking some
    // other row.
    static void mark(Driver& d, int menu, int option, const char* value) {
        ui::ListScreen& l = d.list();
        for (int r = 0; r < d.rows(); ++r) {
            if (d.cell(r, "MenuCod").toInt() != menu || d.cell(r, "MenuOpt").toInt() != option)
                continue;
            l.focusGrid(int(l.columns().size()) - 1);
            l.moveTo(r);
            l.typeCell(QString::fromLatin1(value));
            d.enter();
            return;
        }
        ADD_FAILURE() << "no option " << menu << "/" << option;
    }

    ScriptedServices svc;
    QString url;
    std::unique_ptr<data::Database> holder;
    std::unique_ptr<ui::ScriptedHost> host;
    Person person;
};

TEST_F(FlowTest, ANewUserSeesAndStartsOnlyWhatHeWasGranted) {
    // The supervisor's first start on a new database.
    app::Unattended sup;
    sup.supervisorPassword = QStringLiteral("super");
    sup.user = QStringLiteral("1");
    sup.password = QStringLiteral("super");
    auto first = start(sup);
    ASSERT_TRUE(first->run());
    data::Database& db = *first->database();
    QString error;
    // The supervisor sees every menu that has a program to start.
    std::set<int> started;
    auto& opts = db.prepare(QStringLiteral("flow_menus_with_programs"),
                            QStringLiteral("SELECT MenuCod FROM OPCION WHERE MenuOptPrg <> ''"));
    for (int s = opts.fetchFirst(); s == data::kRow; s = opts.fetchNext())
        if (!app::isOptionMenu(int(opts.integer(0)))) started.insert(int(opts.integer(0)));
    opts.close();
    // Guards the comparison below, which would also hold if both sides were empty.
    ASSERT_GE(started.size(), 6u);
    EXPECT_EQ(app::menuTree(db, 1, &error).size(), started.size()) << error.toStdString();

    // A new user through wnewusua, and two rights through wrights.
    Driver add = Driver::launch(QStringLiteral("wnewusua"), Value(0));
    ASSERT_TRUE(add.open());
    // The first Siguiente takes the code and the name, the second the password, and with that the
    // screen closes. If it stays open, the last message says why.
    add.type("Codigo", "9").type("Nombre", "marta").click("Siguiente");
    add.type("Clave1", "primera").type("Clave2", "primera").click("Siguiente");
    ASSERT_FALSE(add.open()) << svc.lastError().toStdString();
    // Runs in the supervisor's session, opened by the first start; 9 is the user whose rights are
    // changed.
    Driver grant = Driver::launch(QStringLiteral("wrights"), Value(9));
    mark(grant, 100, 1, "S");  // wusuarios
    mark(grant, 200, 1, "S");  // wpaises
    grant.close();
    // Ends the supervisor's start before the next one. The reference db was taken from it, so what
    // follows works on db2.
    first.reset();

    // MARTA logs in and must choose a new password before anything else.
    person.logins = {{QStringLiteral("marta"), QStringLiteral("primera")}};
    person.newPasswords = {{QStringLiteral("segunda"), QStringLiteral("segunda")}};
    auto second = start();
    ASSERT_TRUE(second->run());
    EXPECT_EQ(person.askedNewPasswordFor, std::vector<QString>{QStringLiteral("MARTA")});
    EXPECT_EQ(Context::instance().session().user, 9);
    data::Database& db2 = *second->database();
    // The change must be stored: it is not asked for again, and the new password opens a login by
    // code 9 instead of by name.
    EXPECT_FALSE(mustChangePassword(db2, 9));
    EXPECT_EQ(login(db2, QStringLiteral("9"), QStringLiteral("segunda"), kStation, nullptr),
              LoginResult::Ok);

    // Her menu: the two options granted.
    const auto tree = app::menuTree(db2, 9, &error);
    QStringList shown;
    for (const auto& m : tree)
        for (const auto& o : m.options) shown << o.program;
    EXPECT_EQ(shown, (QStringList{"wusuarios", "wpaises"}));

    // Nothing else starts, neither from the menu nor with --program.
    for (const char* program : {"wmenus", "wpropaga", "wrights", "wnewusua", "pcargamenu"}) {
        EXPECT_EQ(second->startProgram(QString::fromLatin1(program)), app::StartResult::Refused)
            << program;
        EXPECT_EQ(app::startProgram(db2, 9, QString::fromLatin1(program)),
                  app::StartResult::Refused)
            << program;
    }
    // Besides proving the right, this leaves the users list open; Driver::of picks up that same
    // list below.
    EXPECT_EQ(app::startProgram(db2, 9, QStringLiteral("wusuarios")), app::StartResult::Started);

    // From the users list she reaches her rights, which she cannot change.
    Driver users = Driver::of(QStringLiteral("wusuarios"));
    ASSERT_TRUE(users.open());
    // Looks the row up by code, so the test does not depend on the order of the list; -1 would
    // mean she is not in it.
    const int own = int(users.columnValues("UsuaCod").indexOf(QStringLiteral("9")));
    ASSERT_GE(own, 0);
    // The script has to be in place before the click on Permisos, as it acts inside wrights while
    // that call is running. It tries both ways to a right: a mark typed into the grid, and confirm
    // from the menu although the button does not exist.
    host->script(QStringLiteral("wrights"), [&](Driver& d) {
        EXPECT_EQ(d.button("Confirmar").name, QString());
        mark(d, 100, 3, "S");
        d.menu("confirm");
    });
    // Empties the log, so the single call counted below is the one made by Permisos.
    Registry::instance().clearLog();
    users.row(own).click("Permisos");
    EXPECT_EQ(Registry::instance().calls(QStringLiteral("wrights")).size(), 1u);
    auto& st = db2.prepare(QStringLiteral("t_rights"),
                           QStringLiteral("SELECT MenuCod FROM RIGHTS WHERE UsuaCod = 9"));
    int n = 0;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) ++n;
    st.close();
    // Still the two rights the supervisor gave; 100/3 was not added.
    EXPECT_EQ(n, 2);
    // Nor may she add users or copy rights.
    users.click("Agregar");
    EXPECT_EQ(svc.lastError(), QStringLiteral("No está Autorizado a Ingresar Usuarios"));
    EXPECT_FALSE(Driver::launch(QStringLiteral("wcopperm"), Value(9)).open());
}

}  // namespace
}  // namespace vuk::admintest
