// The menu-procedure frame and the document-entry launchers: each opens its
// record screen with its own arguments and calls preservar after it; the
// payment launchers stop at wnopuede where cash and funds are implemented.

#include "sales/launchers.h"

#include "fixture.h"
#include "framework/frames/procedure.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

// Screens the launchers open, each replaced by a recorder in SetUp; a case that expects another
// screen needs its name added here.
const QStringList kScreens{"tfactur", "tpagos2", "tndebit", "tremito", "tresgua", "tfactrl"};

class Launchers : public ParamTest {
  protected:
    // The base set-up comes first, then the launchers are registered and the programs they call
    // are recorded. The closing cyf(0) lets the payment launchers open unless a test answers
    // otherwise.
    void SetUp() override {
        ParamTest::SetUp();
        sales::registerLaunchers();
        for (const QString& s : kScreens) record(s);
        record("preservar");
        record("wnopuede");
        cyf(0);
    }
    // Answers the pifsist query through its second argument; the first one carries the code CYF.
    // The answer is captured by value because the interceptor runs after this function has
    // returned.
    void cyf(int answer) {
        Registry::instance().intercept("pifsist", [answer](Args& a) { a[1] = Value(answer); });
    }
    // The programs called, in order, each with its arguments; texts keep
    // their widths (in brackets) so blanks of each width show.
    static QStringList trace() {
        // Numbers print bare and texts in brackets: a text of six blanks followed by a zero gives
        // "([      ],0)", while an empty text gives "[]".
        QStringList out;
        for (const CallRecord& c : Registry::instance().log()) {
            QStringList args;
            for (const Value& v : c.in)
                args << (v.isText() ? QString("[%1]").arg(v.text().padded()) : v.str());
            out << c.name + "(" + args.join(",") + ")";
        }
        return out;
    }
};

TEST_F(Launchers, EachOpensItsScreenWithItsArgumentsThenPreservar) {
    const QString reserve = "preservar([      ],0)";
    struct Case {
        const char* launcher;
        QStringList calls;  // after the launcher's own entry
    };
    // The launchers before pfactrl come in pairs that differ in the screen's third argument, 0 for
    // pfactur and 1 for pfactpa. Two rows stand apart: ppagopa ends at its screen with no
    // preservar, and pfactrl passes just two arguments. The payment rows start with the pifsist
    // query, which SetUp answers with 0.
    const Case cases[] = {
        {"pfactur", {"tfactur([      ],0,0,[    ],0,[],0)", reserve}},
        {"pfactpa", {"tfactur([      ],0,1,[    ],0,[],0)", reserve}},
        {"ppagos", {"pifsist([CYF],0)", "tpagos2([      ],0,0,0,[    ],0)", reserve}},
        {"ppagopa", {"pifsist([CYF],0)", "tpagos2([      ],0,1,0,[    ],0)"}},
        {"pndebit", {"tndebit([      ],0,0,[    ],0)", reserve}},
        {"pndebpa", {"tndebit([      ],0,1,[    ],0)", reserve}},
        {"premito", {"tremito([      ],0,0,[    ],0)", reserve}},
        {"premipa", {"tremito([      ],0,1,[    ],0)", reserve}},
        {"presgua", {"tresgua([      ],0,0,[    ],0,[],0)", reserve}},
        {"presgpa", {"tresgua([      ],0,1,[    ],0,[],0)", reserve}},
        {"pfactrl", {"tfactrl([      ],0,1)", reserve}},
    };
    for (const Case& c : cases) {
        Registry::instance().clearLog();
        ASSERT_TRUE(call(c.launcher));
        QStringList got = trace();
        // takeFirst needs a list that is not empty. The entry it removes is the launcher's own
        // call, so the rest can be compared whole, order included.
        ASSERT_FALSE(got.isEmpty());
        EXPECT_EQ(got.takeFirst(), QString(c.launcher) + "()");
        EXPECT_EQ(got, c.calls) << c.launcher;
        EXPECT_TRUE(lastEpilogue().released) << c.launcher;
    }
}

TEST_F(Launchers, CashAndFundsImplementedStopsThePaymentLaunchers) {
    struct Case {
        int answer;
        bool opens;
    };
    // Of the three answers 1 alone refuses: 2 opens the screen just as 0 does, so a launcher that
    // stopped on any non-zero answer would fail here.
    for (const Case c : {Case{1, false}, Case{0, true}, Case{2, true}}) {
        for (const char* launcher : {"ppagos", "ppagopa"}) {
            cyf(c.answer);
            Registry::instance().clearLog();
            // Bound again before each launch; otherwise the false read at the end could be left
            // over from the previous round.
            setEnterBound(true);
            call(launcher);
            const bool opened = !Registry::instance().calls("tpagos2").empty();
            EXPECT_EQ(opened, c.opens) << launcher << " " << c.answer;
            const auto refused = callsOf("wnopuede");
            EXPECT_EQ(refused.size(), c.opens ? 0 : 1) << launcher;
            if (!c.opens) {
                EXPECT_EQ(refused[0], QStringList({"", "0"}));
                EXPECT_TRUE(callsOf("preservar").isEmpty());
            }
            EXPECT_TRUE(lastEpilogue().released) << "EP0 runs on the refusal too";
            EXPECT_FALSE(enterBound()) << "Enter is unbound also when the launcher refuses";
        }
    }
}

TEST_F(Launchers, PreservarFollowsTheRecordScreenWhateverItDid) {
    // The record screen is modal: preservar runs once it has returned, and
    // the procedure context is what the screen sees meanwhile.
    QString seenOut;
    bool preservarInside = false;
    // The interceptor notes the state while the screen is open and then throws. The error must end
    // up in lastError without escaping the launcher, and preservar must still run once.
    Registry::instance().intercept("tfactur", [&](Args&) {
        seenOut = currentProcedure() ? currentProcedure()->out : QString();
        preservarInside = !Registry::instance().calls("preservar").empty();
        throw std::runtime_error("falla en la pantalla");
    });
    call("pfactur");
    EXPECT_EQ(seenOut, "SCR");
    EXPECT_FALSE(preservarInside);
    EXPECT_EQ(callsOf("preservar").size(), 1);
    EXPECT_EQ(svc.lastError(), "falla en la pantalla");
    EXPECT_EQ(currentProcedure(), nullptr) << "the context is discarded on return";
}

TEST_F(Launchers, ScreenSettingsOnlyBelowTheFirstProgram) {
    // The first program of the run leaves the settings as they are.
    runSettings() = RunSettings{};
    // No program above has created the marker, so the launcher is itself the first program and the
    // settings keep their defaults.
    call("pfactur");
    EXPECT_EQ(runSettings().dateFormat, "AMERICAN");
    EXPECT_EQ(runSettings().hours, 12);
    EXPECT_TRUE(eventLoopRequest().value_or(false));
    {
        // The marker lasts for this block, so the launcher called inside finds it and applies the
        // screen settings. The exists check has to come after the block, once outer is destroyed.
        FirstProgram outer;  // a program above that created the marker
        ASSERT_TRUE(outer.first());
        call("pfactur");
    }
    EXPECT_EQ(runSettings().dateFormat, "BRITISH");
    EXPECT_EQ(runSettings().hours, 24);
    EXPECT_EQ(runSettings().point, QChar('.'));
    EXPECT_EQ(runSettings().separator, QChar(','));
    EXPECT_EQ(runSettings().centuryBase, 19);
    EXPECT_EQ(runSettings().centuryRollover, 40);
    EXPECT_FALSE(FirstProgram::exists()) << "the marker lives as long as its creator";

    // A point already "." keeps its separator.
    RunSettings s;
    s.point = '.';
    // A blank here would turn into a comma if applyScreenSettings wrote the separator regardless
    // of the point.
    s.separator = ' ';
    applyScreenSettings(s);
    EXPECT_EQ(s.separator, QChar(' '));
}

TEST_F(Launchers, HelpHandlerAnswersKeys7And8WithTheTopic) {
    ProcedureDef def("pfactrl", "PFaCtrl", "PFaCtrl");
    struct Case {
        int key;
        bool helps;
    };
    for (const Case c : {Case{7, true}, Case{8, true}, Case{1, false}, Case{9, false}}) {
        svc.helps.clear();
        Procedure p(def);
        // Set before each key, because hl2 must drop it for 1 and 9 as well, which show no help.
        p.pendingAction = "x";
        p.hl2(c.key, 3);
        EXPECT_TRUE(p.pendingAction.isEmpty());
        EXPECT_EQ(svc.helps.size(), c.helps ? 1u : 0u) << c.key;
        if (c.helps) {
            EXPECT_TRUE(svc.helps[0].contains("PFaCtrl")) << svc.helps[0].toStdString();
        }
    }
}

TEST_F(Launchers, EpilogueReleasesThePlaceholderAndReactivatesTheLastWindow) {
    ProcedureDef def("pprueba", "PPrueba", "PPrueba");
    {
        Procedure p(def);
        p.context().placeholder = false;
        p.ep0();
        EXPECT_FALSE(lastEpilogue().released);
    }
    // With no window name the placeholder is still released, but reactivated stays empty.
    lastWindow() = "";
    {
        Procedure p(def);
        p.ep0();
        EXPECT_TRUE(lastEpilogue().released);
        EXPECT_TRUE(lastEpilogue().reactivated.isEmpty());
    }
    lastWindow() = "wvconsol";
    {
        Procedure p(def);
        p.ep0();
        EXPECT_EQ(lastEpilogue().reactivated, "wvconsol");
    }
    // lastWindow outlives the test, so it is emptied again for whatever runs next.
    lastWindow() = "";
}

}  // namespace
}  // namespace vuk::paramtest
