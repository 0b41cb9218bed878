#include "framework/core/registry.h"

#include <gtest/gtest.h>

#include "framework/core/services.h"

namespace vuk {
namespace {

using namespace Qt::Literals::StringLiterals;

class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setServices(&svc_);
        reg().clearIntercepts();
        reg().clearLog();
    }
    void TearDown() override {
        reg().clearIntercepts();
        reg().clearLog();
        setServices(nullptr);
    }
    static Registry& reg() { return Registry::instance(); }

    ScriptedServices svc_;
};

// What a caller's variable holds after the callee left `given` in it.
struct CopyBack {
    const char* what;
    Value var;    // the caller's variable before the call
    Value given;  // what the callee leaves in its temporary
    Value expected;
    int width;  // of a text variable afterwards; decimals of a number
};

TEST_F(RegistryTest, ATableGoesInWholeAndComesBackAsTheCalleeLeftIt) {
    // The callee reads the caller's table, changes a cell, grows it and fills
    // a list of its own; the caller sees both afterwards, and a table passed
    // as a literal stays as it was.
    reg().add("ptesttab", [](Args& a) {
        Array& vat = a[0].array();
        a[2] = vat.at(21, 10);
        vat.set(21, 10, Value(*Num::parse(u"22.004")));  // the cell keeps its two decimals
        Array& list = a[1].array();
        for (int r = 1; r <= 3; ++r) {
            list.set(r, 1, Value(Text(7, r == 2 ? u"DCDOT" : u"FC")));
            list.set(r, 2, Value(Num::fromRaw(r * 1000, 2)));
        }
    });
    Value vat = Value(Array(23, 10, Value(Num::fromRaw(0, 2))));
    vat.array().set(21, 10, Value(Num::fromRaw(1000, 2)));
    Value list = Value(Array());
    Value before = Value(Num::fromRaw(0, 2));
    ASSERT_TRUE(call("ptesttab", {vat, list, before}));
    EXPECT_EQ(before.str(), "10.00");
    EXPECT_EQ(vat.array().rows(), 23);
    EXPECT_EQ(vat.array().at(21, 10).str(), "22.00");
    EXPECT_EQ(vat.array().at(1, 1).str(), "0.00");
    ASSERT_EQ(list.array().rows(), 3);
    ASSERT_EQ(list.array().columns(), 2);
    EXPECT_EQ(list.array().at(2, 1).str(), "DCDOT");
    EXPECT_EQ(list.array().at(2, 1).text().width(), 7);
    EXPECT_EQ(list.array().at(3, 2).str(), "30.00");
    // Outside the table: a blank 0.
    EXPECT_EQ(list.array().at(4, 1).str(), "0");
    EXPECT_EQ(reg().calls("ptesttab").back().out[1].array().rows(), 3);

    Value kept = Value(Array(2, 2, Value(Num::fromRaw(0, 2))));
    ASSERT_TRUE(call("ptesttab", {Arg::byValue(kept), list, before}));
    EXPECT_EQ(kept.array().rows(), 2);
    EXPECT_EQ(kept.array().at(1, 1).str(), "0.00");
    // A table into a variable of another kind, and the other way round.
    Value number = Value(7);
    reg().add("ptestgive", [](Args& a) { a[0] = Value(Array(1, 1)); });
    ASSERT_TRUE(call("ptestgive", {number}));
    EXPECT_TRUE(number.isNum());
    EXPECT_EQ(number.str(), "0");
}

TEST_F(RegistryTest, VariablesReceiveConvertedToTheirOwnKindAndShape) {
    const std::vector<CopyBack> cases = {
        {"longer text is cut", Text(5), Text::of(u"ABCDEFGH"), Text(5, u"ABCDE"), 5},
        {"shorter text is padded", Text(6, u"XXXXXX"), Text::of(u"AB"), Text(6, u"AB"), 6},
        {"number into text", Text(10), Num::fromRaw(1250, 2), Text(10, u"12.50"), 10},
        {"date into text", Text(10), Date(2026, 12, 27), Text(10, u"27/12/2026"), 10},
        {"more decimals round half away", Num::fromRaw(0, 2), Num::fromRaw(10050, 4),
         Num::fromRaw(101, 2), 2},
        {"negative half rounds away", Num(0), Num::fromRaw(-25, 1), Num(-3), 0},
        {"numeric text into number", Num(0), Text::of(u"42"), Num(42), 0},
        {"other text into number is 0", Num::fromRaw(700, 2), Text::of(u"abc"), Num::fromRaw(0, 2),
         2},
        {"text date into date", Date(), Text::of(u"27/12/2026"), Date(2026, 12, 27), 0},
        {"blank text into date is the empty date", Date(2020, 1, 1), Text(10), Date::empty(), 0},
    };
    reg().add("ptestset", [](Args& a) { a[0] = a[1]; });
    for (const CopyBack& c : cases) {
        SCOPED_TRACE(c.what);
        Value var = c.var;
        ASSERT_TRUE(call("ptestset", {var, Arg::byValue(c.given)}));
        EXPECT_EQ(var.kind(), c.expected.kind());
        EXPECT_TRUE(var == c.expected) << var.str().toStdString();
        if (var.isText()) {
            EXPECT_EQ(var.text().width(), c.width);
        }
        if (var.isNum()) {
            EXPECT_EQ(var.num().decimals(), c.width);
        }
    }
    EXPECT_TRUE(svc_.errors.empty());
}

TEST_F(RegistryTest, LiteralsReceiveNothingAndTheCalleeSeesTemporaries) {
    reg().add("ptestall", [](Args& a) {
        for (Value& v : a) v = Text::of(u"CAMBIADO");
    });
    Value var = Text(10, u"ANTES");
    const Value kept = Text(10, u"LITERAL");
    Value literalSource = kept;
    ASSERT_TRUE(call("ptestall", {Arg::byValue(literalSource), var, 7, "texto", QString("q")}));
    EXPECT_EQ(var.str(), "CAMBIADO");
    EXPECT_TRUE(literalSource == kept);

    // The callee's temporaries are its own: the variable changes only after it.
    Value seen;
    Value watched = Num(1);
    reg().add("ptestpeek", [&](Args& a) {
        a[0] = Num(2);
        seen = watched;
    });
    ASSERT_TRUE(call("ptestpeek", {watched}));
    EXPECT_EQ(seen.toInt(), 1);
    EXPECT_EQ(watched.toInt(), 2);
}

TEST_F(RegistryTest, UnknownProgramShowsOneLineAndChangesNothing) {
    Value var = Text(10, u"IGUAL");
    Value num = Num(5);
    EXPECT_FALSE(call("wnoexiste", {var, num}));
    ASSERT_EQ(svc_.errors.size(), 1u);
    EXPECT_EQ(svc_.errors[0], "Programa no disponible todavía: wnoexiste");
    EXPECT_EQ(var.str(), "IGUAL");
    EXPECT_EQ(num.toInt(), 5);
    EXPECT_TRUE(svc_.boxes.empty());
    EXPECT_TRUE(svc_.statuses.empty());
    EXPECT_FALSE(reg().has("wnoexiste"));
}

TEST_F(RegistryTest, NamesAreFoundWhateverTheirCaseAndBlanks) {
    reg().add("ptestfold", [](Args& a) { a[0] = Num(1); });
    reg().add(u"PTestÑandú"_s, [](Args& a) { a[0] = Num(2); });
    struct Asked {
        QString name;
        int expected;  // 0: not found
    };
    const std::vector<Asked> cases = {
        {"ptestfold", 1},      {"PTESTFOLD", 1},          {"  PTestFold\t", 1},
        {"\nptestfold \r", 1}, {"ptest fold", 0},         {"ptestfol", 0},
        {"ptestfoldx", 0},     {u"ptestñandú"_s, 2},      {u" PTESTÑANDÚ "_s, 2},
        {u"ptestnandu"_s, 0},  {u"\u00A0ptestfold"_s, 1},
    };
    for (const Asked& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(reg().has(c.name), c.expected != 0);
        Value v = Num(0);
        EXPECT_EQ(call(c.name, {v}), c.expected != 0);
        EXPECT_EQ(v.toInt(), c.expected);
        const Program kept(c.name);
        Value w = Num(0);
        EXPECT_EQ(call(kept, {w}), c.expected != 0);
        EXPECT_EQ(w.toInt(), c.expected);
    }
    EXPECT_EQ(reg().displayName(" PTESTFOLD "), "ptestfold");
}

TEST_F(RegistryTest, AKeptProgramRunsWhateverWasRegisteredOrInterceptedLast) {
    reg().add("ptestkept", [](Args& a) { a[0] = Num(1); });
    const Program kept(" PTestKept ");
    Value v = Num(0);
    auto ran = [&] {
        v = Num(0);
        EXPECT_TRUE(call(kept, {v}));
        return v.toInt();
    };
    EXPECT_EQ(ran(), 1);
    reg().add("ptestkept", [](Args& a) { a[0] = Num(2); });
    EXPECT_EQ(ran(), 2);
    reg().intercept("PTESTKEPT", [](Args& a) { a[0] = Num(3); });
    EXPECT_EQ(ran(), 3);
    reg().intercept("ptestkept", [](Args& a) { a[0] = Num(4); });
    EXPECT_EQ(ran(), 4);
    // An intercept of another name leaves it alone.
    reg().intercept("ptestother", [](Args& a) { a[0] = Num(9); });
    EXPECT_EQ(ran(), 4);
    reg().clearIntercepts();
    EXPECT_EQ(ran(), 2);
    // Called by name and kept, the log reads the same.
    reg().clearLog();
    ASSERT_TRUE(call("PTESTKEPT", {v}));
    ASSERT_TRUE(call(kept, {v}));
    ASSERT_EQ(reg().calls("ptestkept").size(), 2u);
    EXPECT_EQ(reg().log()[1].name, "ptestkept");
}

TEST_F(RegistryTest, AKeptUnknownProgramFailsAsByNameUntilItIsRegistered) {
    const Program kept("PNoExisteAun");
    Value var = Text(10, u"IGUAL");
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(call(kept, {var, 5}));
    ASSERT_EQ(svc_.errors.size(), 2u);
    EXPECT_EQ(svc_.errors[1], "Programa no disponible todavía: PNoExisteAun");
    EXPECT_EQ(var.str(), "IGUAL");
    ASSERT_EQ(reg().calls("pnoexisteaun").size(), 2u);
    EXPECT_EQ(reg().calls("pnoexisteaun")[0].in[1].toInt(), 5);

    reg().intercept("pnoexisteaun", [](Args& a) { a[0] = Text::of(u"PUESTO"); });
    EXPECT_TRUE(call(kept, {var, 5}));
    EXPECT_EQ(var.str(), "PUESTO");
    reg().clearIntercepts();
    EXPECT_FALSE(call(kept, {var}));
    EXPECT_EQ(svc_.errors.size(), 3u);
    EXPECT_EQ(var.str(), "PUESTO");
}

TEST_F(RegistryTest, AProgramReplacedWhileItRunsFinishesAsItWas) {
    // Each program keeps what it captured to the end of its run, though it
    // replaced itself (or was replaced by what it called) meanwhile; the
    // replacement runs at the next call. The test build's address sanitizer
    // catches a capture freed under its program.
    const Program self("ptestself");
    reg().add("ptestself", [tag = Value(Text::of(u"PRIMERO"))](Args& a) {
        Registry::instance().add("ptestself", [](Args& b) { b[0] = Value(Text::of(u"SEGUNDO")); });
        a[0] = tag;
    });
    Value v = Text(10);
    ASSERT_TRUE(call(self, {v}));
    EXPECT_EQ(v.str(), "PRIMERO");
    ASSERT_TRUE(call("ptestself", {v}));
    EXPECT_EQ(v.str(), "SEGUNDO");

    // An intercepted program whose callee drops every intercept and stands
    // in for its caller, which then calls itself again: the new one runs.
    reg().add("ptestinner", [](Args&) {
        Registry::instance().clearIntercepts();
        Registry::instance().intercept("ptestouter2",
                                       [tag = Value(Text::of(u"NUEVO"))](Args& b) { b[0] = tag; });
    });
    reg().intercept("ptestouter2", [tag = Value(Text::of(u"VIEJO"))](Args& a) {
        call("ptestinner");
        Value again = Text(10);
        call("ptestouter2", {again});
        a[0] = Value(Text::of(tag.str() + again.str()));
    });
    ASSERT_TRUE(call(Program("ptestouter2"), {v}));
    EXPECT_EQ(v.str(), "VIEJONUEVO");
    ASSERT_TRUE(call("ptestouter2", {v}));
    EXPECT_EQ(v.str(), "NUEVO");
    EXPECT_TRUE(svc_.errors.empty());
}

TEST_F(RegistryTest, OnlyVariablesComeBackAndEachToItsOwnPlace) {
    // The same arguments by name, kept, and from a vector made beforehand.
    reg().add("ptestswap", [](Args& a) {
        ASSERT_EQ(a.size(), 4u);
        std::swap(a[0], a[3]);
        a[1] = Num(a[1].toInt() + 1);
        a[2] = Text::of(u"TOCADO");
    });
    const Program kept("ptestswap");
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        Value first = Text(6, u"UNO");
        Value count = Num::fromRaw(100, 2);
        const Value literal = Text(6, u"LIT");
        Value last = Text(3, u"DOSTRES");
        bool ok = false;
        if (way == 0) ok = call("ptestswap", {first, count, literal, last});
        if (way == 1) ok = call(kept, {first, count, literal, last});
        if (way == 2) {
            std::vector<Arg> args = {first, count, Arg::byValue(literal), last};
            ok = call(kept, args);
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(first.text().padded(), "DOS   ");  // cut to three by `last`, padded to six
        EXPECT_EQ(last.text().padded(), "UNO");
        EXPECT_EQ(count.str(), "2.00");
        EXPECT_EQ(literal.str(), "LIT");
    }
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirDisplayForm) {
    reg().add(
        "WTestPais", [](Args& a) { a[0] = Num(9); }, "WTestPais");
    EXPECT_TRUE(reg().has("wtestpais"));
    EXPECT_EQ(reg().displayName("wtestpais"), "WTestPais");
    EXPECT_TRUE(reg().names().contains("wtestpais"));
    Value v = Num(0);
    ASSERT_TRUE(call(" WTESTPAIS ", {v}));
    EXPECT_EQ(v.toInt(), 9);
}

TEST_F(RegistryTest, WithoutLoggingCallsRunAndNothingIsKept) {
    reg().add("ptestreal", [](Args& a) { a[0] = Num(1); });
    reg().setLogging(false);
    Value v = Num(0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(call("ptestreal", {v}));
    reg().setLogging(true);
    EXPECT_EQ(v.toInt(), 1);
    EXPECT_TRUE(reg().log().empty());
    ASSERT_TRUE(call("ptestreal", {v}));
    EXPECT_EQ(reg().log().size(), 1u);
}

TEST_F(RegistryTest, InterceptReplacesAProgramAndTheLogRecordsEveryCall) {
    reg().add("ptestreal", [](Args& a) { a[0] = Num(1); });
    reg().add("ptestouter", [](Args& a) {
        Value inner = Num(0);
        call("ptestreal", {inner});
        a[0] = inner;
    });

    reg().intercept("ptestreal", [](Args& a) { a[0] = Num(2); });
    // An unregistered program can be stood in for too.
    reg().intercept("pnewocob", [](Args& a) { a.back() = Num(77); });

    Value v = Num(0);
    ASSERT_TRUE(call("ptestouter", {v}));
    EXPECT_EQ(v.toInt(), 2);

    Value order = Num(0);
    ASSERT_TRUE(call("PNEWOCOB", {"FC", 12, order}));
    EXPECT_EQ(order.toInt(), 77);

    reg().clearIntercepts();
    ASSERT_TRUE(call("ptestreal", {v}));
    EXPECT_EQ(v.toInt(), 1);
    EXPECT_FALSE(call("pnewocob", {order}));

    const auto& log = reg().log();
    ASSERT_EQ(log.size(), 5u);
    // A caller is logged before the programs it calls.
    EXPECT_EQ(log[0].name, "ptestouter");
    EXPECT_EQ(log[1].name, "ptestreal");
    EXPECT_EQ(log[1].in[0].toInt(), 0);
    EXPECT_EQ(log[1].out[0].toInt(), 2);
    EXPECT_EQ(log[0].out[0].toInt(), 2);

    const auto ocob = reg().calls("pnewocob");
    ASSERT_EQ(ocob.size(), 2u);
    ASSERT_EQ(ocob[0].in.size(), 3u);
    EXPECT_EQ(ocob[0].in[0].str(), "FC");
    EXPECT_EQ(ocob[0].in[1].toInt(), 12);
    EXPECT_EQ(ocob[0].in[2].toInt(), 0);
    EXPECT_EQ(ocob[0].out[2].toInt(), 77);
    // The failed call is logged as it was asked, with nothing given back.
    EXPECT_EQ(ocob[1].out[0].toInt(), 77);

    reg().clearLog();
    EXPECT_TRUE(reg().log().empty());
}

}  // namespace
}  // namespace vuk
