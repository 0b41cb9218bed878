// The wizard frame through the rights propagation wizard, and the
// propagation itself.

#include <QDir>
#include <QImage>

#include "framework/views/wizardview.h"
#include "tests/admin/admin_fixture.h"

namespace vuk::admintest {
namespace {

using ui::Driver;
using ui::Key;
using ui::WizardScreen;

// The wizard runs for real while ppropaga is replaced, so each test decides how the propagation
// ends and can inspect what the wizard passed on.
class WpropagaTest : public vuk::test::Arranged<AdminTest> {
  protected:
    void arrange() override {
        // ppropaga answers as the test says; it records what it was handed.
        Registry::instance().intercept(QStringLiteral("ppropaga"), [this](Args& a) {
            // The arguments are recorded before any are overwritten, so handed holds what the
            // wizard sent and not the reply. An answer shorter than the argument list leaves the
            // remaining arguments alone; an empty one changes nothing.
            handed = a;
            for (size_t i = 0; i < a.size() && i < answer.size(); ++i) a[i] = answer[i];
        });
    }
    Driver open() { return Driver::launch(QStringLiteral("wpropaga")); }
    // The cast is to a reference, so a screen of another type throws std::bad_cast instead of
    // giving a null pointer.
    static WizardScreen& wiz(Driver& d) { return dynamic_cast<WizardScreen&>(d.screen()); }
    static int step(Driver& d) { return wiz(d).step(); }

    Args handed;
    Args answer;
};

TEST_F(WpropagaTest, OpensOnTheFirstStep) {
    Driver d = open();
    ASSERT_TRUE(d.open());
    WizardScreen& w = wiz(d);
    EXPECT_EQ(w.caption(), QStringLiteral("Propagador de Permisos"));
    EXPECT_EQ(w.pageCount(), 3);
    EXPECT_EQ(step(d), 1);
    EXPECT_EQ(w.shownPage(), 1);
    // Ok starts as "N", so a user who only clicks through the pages propagates nothing.
    EXPECT_EQ(w.ok(), QStringLiteral("N"));
    EXPECT_EQ(d.value("Men1").toInt(), 0);
    EXPECT_EQ(d.value("Opt1").toInt(), 0);
    EXPECT_FALSE(d.button("Anterior").enabled);
    EXPECT_TRUE(d.button("Siguiente").enabled);
    // Opening runs LOAD exactly once. Later tests compare against a count taken on the spot,
    // because further events add to it.
    EXPECT_EQ(w.loads(), 1);
    // The header: the session without the branch; code and program name hidden.
    const auto puspusu = calls(QStringLiteral("puspusu"));
    ASSERT_EQ(puspusu.size(), 1u);
    EXPECT_EQ(puspusu.front().in[3].toInt(), 0);
    EXPECT_EQ(puspusu.front().in[4].str(), QString());
    EXPECT_FALSE(d.field("Ucod").visible);
    EXPECT_FALSE(d.field("Pgmname").visible);
    EXPECT_EQ(d.text("Usuanom"), QStringLiteral("SUPERVISOR"));
    // The four buttons after START.
    const std::pair<const char*, const char*> tips[] = {
        {"Cerrar", "Salir del asistente"},
        {"Ayuda", "Ayuda sobre este diálogo"},
        {"Anterior", "Página anterior"},
        {"Siguiente", "Página siguiente"},
    };
    for (auto [button, tip] : tips) EXPECT_EQ(d.button(button).tooltip, QString::fromUtf8(tip));
    // Labels with two blanks after the step's point.
    EXPECT_EQ(w.page(1).labels.front(),
              QStringLiteral("1.  Para los Usuarios que tengan permiso en la Opción"));
    // Page 2 goes by target, a menu followed by its option. ppropaga takes another order: all the
    // menus first, then all the options.
    EXPECT_EQ(w.page(2).fields, (QStringList{"Men2", "Opt2", "Men3", "Opt3", "Men4", "Opt4"}));
}

TEST_F(WpropagaTest, StepsForwardAndBack) {
    Driver d = open();
    d.click("Siguiente");
    EXPECT_EQ(step(d), 2);
    EXPECT_TRUE(d.button("Anterior").enabled);
    d.click("Siguiente");
    EXPECT_EQ(step(d), 3);
    // shown() gives the text of the choice on screen, ok() the value stored behind it: "No" stands
    // for "N" and "Si" for "S".
    EXPECT_EQ(d.shown("Ok"), QStringLiteral("No"));
    // "No" on the last step: nothing happens, nothing is shown.
    d.click("Siguiente");
    EXPECT_EQ(step(d), 3);
    EXPECT_TRUE(calls(QStringLiteral("ppropaga")).empty());
    EXPECT_TRUE(svc.errors.empty());
    // Anterior sets Ok "S": back on step 3 it shows "Si" and Siguiente propagates.
    d.click("Anterior");
    EXPECT_EQ(step(d), 2);
    EXPECT_EQ(wiz(d).ok(), QStringLiteral("S"));
    // The menu command does the same as the button and takes the wizard from step 2 back to 3.
    EXPECT_TRUE(d.menu("Siguiente"));
    EXPECT_EQ(d.shown("Ok"), QStringLiteral("Si"));
    // The menu command "Anterior" on step 1 leaves Paso at 1, and Anterior
    // stays enabled once Siguiente enabled it.
    d.click("Anterior").click("Anterior").click("Anterior");
    EXPECT_EQ(step(d), 1);
    EXPECT_TRUE(d.menu("anterior"));
    EXPECT_EQ(step(d), 1);
    EXPECT_TRUE(d.button("Anterior").enabled);
}

TEST_F(WpropagaTest, PropagatesWithTheNineValues) {
    Driver d = open();
    d.type("Men1", "10").type("Opt1", "1");
    d.click("Siguiente");
    d.type("Men2", "20").type("Opt2", "3");
    d.click("Siguiente");
    wiz(d).choose(QStringLiteral("Ok"), QStringLiteral("S"));
    // The order is four menus, four options, then Ok: source 10 with option 1, first target 20
    // with option 3, and two unused targets of 0. The reply repeats the values sent and ends in
    // "S", which the wizard takes as success.
    answer = {Value(10), Value(20), Value(0), Value(0),  Value(1),
              Value(3),  Value(0),  Value(0), Value("S")};
    d.click("Siguiente");
    ASSERT_EQ(handed.size(), 9u);
    const int expected[] = {10, 20, 0, 0, 1, 3, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(handed[size_t(i)].toInt(), expected[i]) << i;
    EXPECT_EQ(handed[8].str(), QStringLiteral("S"));
    EXPECT_EQ(svc.lastError(), QStringLiteral("Propagación Exitosa"));
    EXPECT_EQ(step(d), 1);
    // Ok falls back to "N" after a success, so the next propagation has to be confirmed afresh
    // even though the menus and options are kept.
    EXPECT_EQ(wiz(d).ok(), QStringLiteral("N"));
    EXPECT_EQ(d.value("Men2").toInt(), 20);  // the values stay
    EXPECT_TRUE(d.button("Anterior").enabled);

    // A failure keeps step 3 and shows what came back.
    d.click("Siguiente").click("Siguiente");
    wiz(d).choose(QStringLiteral("Ok"), QStringLiteral("S"));
    // Every value differs from what was sent, so a field that was not refreshed would show. Men3
    // is the third value, 31, and Opt4 the eighth, 6. The closing "N" marks the failure and is
    // stored in Ok, so a retry must choose "S" again.
    answer = {Value(11), Value(21), Value(31), Value(41), Value(2),
              Value(4),  Value(5),  Value(6),  Value("N")};
    d.click("Siguiente");
    EXPECT_EQ(svc.lastError(), QStringLiteral("Se Encontraron Problemas"));
    EXPECT_EQ(step(d), 3);
    EXPECT_EQ(d.value("Men3").toInt(), 31);
    EXPECT_EQ(d.value("Opt4").toInt(), 6);
    EXPECT_EQ(wiz(d).ok(), QStringLiteral("N"));
}

TEST_F(WpropagaTest, ClosingAsksWhileUnfinished) {
    // before brings the wizard to a state and close is one of the ways out. questions is the
    // number of boxes expected, and closed says whether the wizard is gone after the first
    // attempt.
    struct Case {
        const char* name;
        std::function<void(Driver&)> before;
        std::function<void(Driver&)> close;
        std::deque<int> answers;
        int questions;
        bool closed;
    };
    auto cerrar = [](Driver& d) { d.click("Cerrar"); };
    auto esc = [](Driver& d) { d.key(Key::Esc); };
    auto command = [](Driver& d) { d.menu("close"); };
    auto nothing = [](Driver&) {};
    // Goes forward and back to step 1. The wizard then shows the same page as when it opened, but
    // Anterior has set Ok to "S", and closing asks nothing. Moving forward with Siguiente alone
    // does not have that effect, as the last case shows.
    auto back = [](Driver& d) { d.click("Siguiente").click("Anterior"); };
    const Case cases[] = {
        {"Cerrar, No keeps it", nothing, cerrar, {kAnswerNo}, 1, false},
        {"Cerrar, Yes closes", nothing, cerrar, {kAnswerYes}, 1, true},
        {"Esc as Cerrar", nothing, esc, {kAnswerYes}, 1, true},
        {"the close command as Cerrar", nothing, command, {kAnswerNo}, 1, false},
        {"after Anterior nothing is asked", back, cerrar, {}, 0, true},
        {"on step 2 right after opening",
         [](Driver& d) { d.click("Siguiente"); },
         esc,
         {kAnswerYes},
         1,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc.boxes.clear();
        Driver d = open();
        c.before(d);
        // Set after the preparation, just before the attempt to close.
        svc.boxAnswers = c.answers;
        c.close(d);
        ASSERT_EQ(int(svc.boxes.size()), c.questions);
        if (c.questions) {
            EXPECT_EQ(svc.boxes.front().text, QString::fromUtf8(ui::kCancelWizard));
            EXPECT_EQ(svc.boxes.front().style, kMsgYesNo);
            EXPECT_EQ(svc.boxes.front().title, d.text("Tit"));
        }
        EXPECT_EQ(!d.open(), c.closed);
        if (d.open()) {
            // Kept as it was; a second close asks again.
            EXPECT_EQ(wiz(d).ok(), QStringLiteral("N"));
            // This holds for both cases that keep the wizard, since neither of them leaves step 1.
            EXPECT_EQ(step(d), 1);
            // The second close also means that no open wizard is left over for the next case,
            // where a launch would show it again instead of starting a new one.
            svc.boxAnswers = {kAnswerYes};
            d.click("Cerrar");
            EXPECT_EQ(svc.boxes.size(), 2u);
            EXPECT_FALSE(d.open());
        }
    }
}

TEST_F(WpropagaTest, KeysOfTheWizard) {
    Driver d = open();
    d.type("Men1", "12");
    // Only the difference from here on counts, so LOADs run while opening or typing do not matter.
    const int loads = wiz(d).loads();
    // F5 runs LOAD and changes no value.
    d.key(Key::F5);
    EXPECT_EQ(wiz(d).loads(), loads + 1);
    EXPECT_EQ(d.value("Men1").toInt(), 12);
    // Keys bound to nothing, and Enter in a field runs no event.
    for (Key k : {Key::F3, Key::F6, Key::F9, Key::F10, Key::F11, Key::F12, Key::AltC}) d.key(k);
    // Enter moves from Men1 to Opt1 within the page. It does not act as Siguiente, so the step
    // stays at 1.
    d.focus("Men1").enter();
    EXPECT_EQ(step(d), 1);
    EXPECT_EQ(d.screen().underCursor(), QStringLiteral("Opt1"));
    EXPECT_TRUE(svc.boxes.empty());
    // F2 shows and hides the program name.
    d.key(Key::F2);
    EXPECT_TRUE(d.field("Pgmname").visible);
    EXPECT_EQ(d.text("Pgmname"), QStringLiteral("WPropaga"));
    d.key(Key::F2);
    EXPECT_FALSE(d.field("Pgmname").visible);
    // F4 on the choice of page 3 picks nothing.
    d.click("Siguiente").click("Siguiente");
    d.focus("Ok").key(Key::F4);
    EXPECT_TRUE(calls(QStringLiteral("wselmenu")).empty());
    EXPECT_TRUE(calls(QStringLiteral("wselmopt")).empty());
}

TEST_F(WpropagaTest, ThePickersOfTheFields) {
    // The pickers answer with fixed values. A menu of 0 tests that the result is stored even then,
    // and 976 with 7 differs from anything typed in the test.
    Registry::instance().intercept(QStringLiteral("wselmenu"), [](Args& a) { a[0] = Value(0); });
    Registry::instance().intercept(QStringLiteral("wselmopt"), [](Args& a) {
        a[0] = Value(976);
        a[1] = Value(7);
    });
    Driver d = open();
    d.click("Siguiente");
    d.type("Men2", "50").key(Key::F4);
    ASSERT_EQ(calls(QStringLiteral("wselmenu")).size(), 1u);
    // The 50 in the field is not passed on: the picker starts from 0, and its result replaces the
    // 50.
    EXPECT_EQ(calls(QStringLiteral("wselmenu")).front().in[0].toInt(), 0);
    EXPECT_EQ(d.value("Men2").toInt(), 0);  // stored, 0 too
    d.type("Men3", "30").type("Opt3", "9").key(Key::F4);
    const auto opt = calls(QStringLiteral("wselmopt"));
    ASSERT_EQ(opt.size(), 1u);
    // From an option field the picker gets the menu of the same pair, 30, but 0 in place of the 9
    // typed there. Its answer replaces both fields, so picking an option can change the menu
    // beside it.
    EXPECT_EQ(opt.front().in[0].toInt(), 30);
    EXPECT_EQ(opt.front().in[1].toInt(), 0);
    EXPECT_EQ(d.value("Men3").toInt(), 976);
    EXPECT_EQ(d.value("Opt3").toInt(), 7);
    // The command Elegir does what F4 does for the field in focus, still Opt3, hence a second call
    // of the same picker.
    EXPECT_TRUE(d.menu("Elegir"));
    EXPECT_EQ(calls(QStringLiteral("wselmopt")).size(), 2u);
}

TEST_F(WpropagaTest, TheLastFieldOfTheLastPageRunsLoad) {
    Driver d = open();
    d.click("Siguiente").click("Siguiente");
    const int loads = wiz(d).loads();
    // The size of the log is kept so that any program called by the choice shows up, whatever its
    // name.
    const size_t logged = Registry::instance().log().size();
    wiz(d).choose(QStringLiteral("Ok"), QStringLiteral("S"));
    EXPECT_EQ(wiz(d).loads(), loads + 1);
    EXPECT_EQ(Registry::instance().log().size(), logged);  // nothing else
    EXPECT_EQ(step(d), 3);
    // A value that the choice does not offer is turned down with false.
    EXPECT_FALSE(wiz(d).choose(QStringLiteral("Ok"), QStringLiteral("X")));
}

TEST_F(WpropagaTest, ASecondLaunchShowsTheOpenWizard) {
    Driver d = open();
    d.click("Siguiente");
    Driver again = open();
    // Both drivers hold the same screen, so the second finds step 2, where the first left it, and
    // the host is asked to raise the window instead of making another.
    EXPECT_EQ(again.ptr(), d.ptr());
    EXPECT_EQ(step(again), 2);
    EXPECT_EQ(host->raised, std::vector<QString>{QStringLiteral("wpropaga")});
    EXPECT_EQ(calls(QStringLiteral("puspusu")).size(), 1u);  // START ran once
}

TEST_F(WpropagaTest, TheViewDrawsThePages) {
    Driver d = open();
    d.type("Men1", "10").type("Opt1", "1");
    // The view shares ownership of the screen with the driver, and both work on the same wizard.
    ui::WizardView view(std::dynamic_pointer_cast<WizardScreen>(d.ptr()));
    view.show();
    const QImage first = view.grab().toImage();
    d.click("Siguiente").click("Siguiente");
    // The clicks went through the driver and not through the view, so the view is brought up to
    // date before the second picture is taken.
    view.sync();
    const QImage last = view.grab().toImage();
    EXPECT_FALSE(first.isNull());
    EXPECT_NE(first, last);
    // The picture of page 1 goes to the temporary folder under a fixed name, so each run replaces
    // the one before.
    const QString out = QDir::temp().filePath(QStringLiteral("vuk_wpropaga.png"));
    EXPECT_TRUE(first.save(out));
}

// ---------------------------------------------------------------- ppropaga

class PpropagaTest : public AdminTest {
  protected:
    // Runs ppropaga with a source and up to three targets; returns Ok.
    QString propagate(std::pair<int, int> from, std::vector<std::pair<int, int>> to) {
        // Brings the list to exactly three targets. Missing ones become {0, 0}, which ppropaga
        // passes over; more than three would be cut off.
        to.resize(3, {0, 0});
        Args a{Value(from.first),   Value(to[0].first),  Value(to[1].first),
               Value(to[2].first),  Value(from.second),  Value(to[0].second),
               Value(to[1].second), Value(to[2].second), Value("S")};
        std::vector<Arg> args(a.begin(), a.end());
        call(QStringLiteral("ppropaga"), args);
        // Ok goes in as "S" and is read back from the argument list, not from the local copy it
        // was built from, since the program replies through its arguments.
        return args.back().value().str();
    }
};

TEST_F(PpropagaTest, GivesTheHoldersOfTheSourceTheTargets) {
    addUser(5, QStringLiteral("ANA"));
    addUser(6, QStringLiteral("LUIS"));
    addUser(7, QStringLiteral("BETO"));
    grant(5, 100, 1);
    grant(6, 100, 1);
    grant(6, 200, 1);  // already held: skipped
    // The empty target in the middle does not end the list: 500 after it is still given. User 7
    // lacks the source right and gets nothing.
    EXPECT_EQ(propagate({100, 1}, {{200, 1}, {0, 0}, {500, 1}}), QStringLiteral("S"));
    for (int user : {5, 6}) {
        EXPECT_TRUE(holds(user, 200, 1)) << user;
        EXPECT_TRUE(holds(user, 500, 1)) << user;
    }
    EXPECT_FALSE(holds(7, 200, 1));
    // User 6 ends with 100, 200 and 500. The right to 200 that he held before is not doubled.
    EXPECT_EQ(count(QStringLiteral("RIGHTS"), "UsuaCod = 6"), 3);

    // A target that names no option: problems, and nothing is written.
    EXPECT_EQ(propagate({100, 1}, {{400, 1}, {77, 9}}), QStringLiteral("N"));
    // Target 400 was sound and came first, yet it was not given either. One bad target stops the
    // whole propagation.
    EXPECT_FALSE(holds(5, 400, 1));
    // A source that names no option: problems.
    EXPECT_EQ(propagate({77, 9}, {{400, 1}}), QStringLiteral("N"));
    // Nothing to propagate but a sound source: success.
    EXPECT_EQ(propagate({100, 1}, {}), QStringLiteral("S"));
}

}  // namespace
}  // namespace vuk::admintest
