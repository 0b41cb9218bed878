// The IMESI and professionals' fund codes: one table of cases over both
// list screens, their record screens and reports.

#include <gtest/gtest.h>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "framework/frames/record.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "tests/support/program.h"
#include "tests/support/session_context.h"
#include "tests/support/testdb.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace vuk::taxcodes::test {

using namespace vuk::ui;

struct Member {
    const char* program;
    const char* table;
    const char* code;
    const char* description;
    int width;
    const char* record;
    const char* report;
    const char* title;
    const char* display;
    bool unit;
};

const Member kMembers[] = {
    {"wtraimes", "IMESI", "Cod_imesi", "Des_imesi", 30, "timesi", "rimesi", "IMESI", "WTraImes",
     true},
    {"wtracajp", "CAPROF", "CodCaPro", "DesCaPro", 10, "tcajpro", "rcajprof",
     "Caja de Profecionales", "WTraCajP", false},
};

class TaxCodesTest : public vuk::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (!db) return;
        ASSERT_EQ(vuk::test::openProgram(db, url, svc, Session{}), QString());
        vuk::test::interceptSessionContext();
        Registry::instance().intercept("wmedio", [this](Args& a) { a[2] = medium; });
        exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (11, 'DISPONIBLE')");
        exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 11)", {n("1101.01")});
        exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (?, 99)", {n("1102.01")});
    }
    void TearDown() override { vuk::test::closeProgram(); }
    static Num n(const char* s) { return Num::parse(QString::fromLatin1(s))->rounded(2); }
    int exec(const QString& sql, const std::vector<Value>& params = {}) {
        return vuk::test::execSql(*db, sql, params);
    }
    // Codes 1 to 4: a whole-width description, one whose account is
    // missing, one whose group is missing, one with a percent sign.
    void fill(const Member& m) {
        const QString full = QString("ALCOHOLES").leftJustified(m.width, 'X');
        const QStringList names{full, "BEBIDAS", "AZUCAR", "A%B"};
        const std::vector<Num> accounts{n("1101.01"), n("9999.99"), n("1102.01"), n("1101.01")};
        for (int i = 0; i < 4; ++i) {
            if (m.unit)
                exec(QString("INSERT INTO IMESI (Cod_imesi, Des_imesi, Uni_imesi, Cod_imputa) "
                             "VALUES (?, ?, ?, ?)"),
                     {i + 1, Text(m.width, names[i]), i == 0 ? 5 : 1234, accounts[size_t(i)]});
            else
                exec(QString("INSERT INTO CAPROF (CodCaPro, DesCaPro, Cod_imputa) VALUES (?, ?, "
                             "?)"),
                     {i + 1, Text(m.width, names[i]), accounts[size_t(i)]});
        }
    }
    QStringList codes(const Driver& d, const Member& m) { return d.columnValues(m.code); }
    QString shown(const Driver& d, int row, const QString& var) {
        const auto& cols = d.list().columns();
        for (size_t c = 0; c < cols.size(); ++c)
            if (cols[c].var == var) return d.list().shownCell(row, int(c)).trimmed();
        return "?";
    }

    ScriptedServices svc;
    ScriptedHost host;
    QString medium = "SCR";
};

TEST_F(TaxCodesTest, BothListsFilterShowAndActAlike) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.program);
        closeAllScreens();
        fill(m);
        for (const char* p : {m.record, m.report}) Registry::instance().intercept(p, [](Args&) {});
        Driver d = Driver::launch(m.program);
        ASSERT_TRUE(d.open());
        EXPECT_EQ(codes(d, m), QStringList({"1", "2", "3", "4"}));
        // A missing account or group lists the code without a group name.
        EXPECT_EQ(d.columnValues("Nom_rubro"), QStringList({"DISPONIBLE", "", "", "DISPONIBLE"}));
        EXPECT_EQ(shown(d, 1, "Cod_imputa"), "9999.99");
        if (m.unit) {
            EXPECT_EQ(shown(d, 0, "Uni_imesi"), "5.00");
            EXPECT_EQ(shown(d, 1, "Uni_imesi"), "1234.00");
        }

        struct Filter {
            const char* code;
            QString name;
            QStringList listed;
        };
        const QString full = QString("ALCOHOLES").leftJustified(m.width, 'X');
        const std::vector<Filter> filters = {
            {"2", "", {"2", "3", "4"}},      {"0", "b", {"2"}},   {"0", full, {"1"}},
            {"0", "A%", {"1", "3", "4"}},    {"0", "A_U", {"3"}}, {"0", " AZ", {}},
            {"0", "", {"1", "2", "3", "4"}},
        };
        for (const Filter& f : filters) {
            SCOPED_TRACE(f.name.toStdString());
            d.type("Codigo", f.code).tab();
            d.type("Nombre", f.name).tab();
            EXPECT_EQ(codes(d, m), f.listed);
        }
        // Leaving a filter unchanged reloads nothing.
        d.row(2);
        d.focus("Codigo").tab();
        EXPECT_EQ(d.cursor(), 2);

        // "1" on three rows: three calls with nothing of the row, one
        // reload keeping the row.
        Registry::instance().clearLog();
        d.option(0, '1').option(1, '1').option(3, '1').row(2).enter();
        const auto opened = d.calls(m.record);
        ASSERT_EQ(opened.size(), 3u);
        for (const CallRecord& c : opened) EXPECT_TRUE(c.in.empty());
        EXPECT_EQ(d.cursor(), 2);
        EXPECT_EQ(d.columnValues("Op"), QStringList({"", "", "", ""}));

        // "2", "6" and any other code: cleared without a word.
        svc.errors.clear();
        d.option(0, '2').option(1, '6').option(2, 'X').enter();
        EXPECT_TRUE(svc.errors.empty());
        EXPECT_EQ(d.columnValues("Op"), QStringList({"", "", "", ""}));

        // Printing hands the report the destination alone.
        Registry::instance().clearLog();
        medium = "SCR";
        d.key(Key::F3);
        const auto printed = d.calls(m.report);
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0].in.size(), 1u);
        EXPECT_EQ(printed[0].in[0].str(), "SCR");
        EXPECT_EQ(d.calls("wmedio")[0].in[0].str(), QString::fromUtf8(m.title));
        medium = "";
        d.key(Key::F3);
        EXPECT_EQ(d.calls(m.report).size(), 1u);
        EXPECT_EQ(svc.lastError(), QString::fromUtf8(kNoDestination));

        // F2 shows the program name and hides it again.
        EXPECT_FALSE(d.screen().programNameShown());
        d.key(Key::F2);
        EXPECT_TRUE(d.screen().programNameShown());
        EXPECT_EQ(d.text("Pgmname"), QString::fromUtf8(m.display));
        d.key(Key::F2);
        EXPECT_FALSE(d.screen().programNameShown());
        Registry::instance().clearIntercepts();
        vuk::test::interceptSessionContext();
        Registry::instance().intercept("wmedio", [this](Args& a) { a[2] = medium; });
    }
}

TEST_F(TaxCodesTest, TheRecordScreensRefuseAnAccountTheChartLacks) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.record);
        svc.errors.clear();
        Driver d = Driver::launch(m.record);
        ASSERT_TRUE(d.open());
        d.type(m.code, "7").tab();
        d.type(m.description, "NUEVO").tab();
        if (m.unit) d.type("Uni_imesi", "3").tab();
        d.type("Cod_imputa", "9999.99").tab();
        EXPECT_EQ(svc.lastError(), QString::fromUtf8("No existe \"Imputación\".."));
        EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("Cod_imputa")}));
        // A postable account: the code is written and the screen is ready
        // for the next one.
        d.type("Cod_imputa", "1101.01").tab();
        d.close();
        auto& st =
            db->prepare(QString("count_") + m.table,
                        QString("SELECT count(*) FROM %1 WHERE %2 = 7").arg(m.table, m.code));
        ASSERT_EQ(st.fetchFirst(), 0);
        EXPECT_EQ(st.integer(0), 1);
        st.close();
    }
}

TEST_F(TaxCodesTest, AnAccountACodeNamesIsNotDeleted) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto& st = db->prepare("imputa_left", "SELECT count(*) FROM IMPUTA");
    ASSERT_EQ(st.fetchFirst(), 0);
    const int accounts = st.integer(0);  // the starter chart's and the fixture's
    st.close();
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.table);
        closeAllScreens();
        exec(QString("DELETE FROM IMESI"));
        exec(QString("DELETE FROM CAPROF"));
        fill(m);
        svc.errors.clear();
        svc.boxAnswers = {kAnswerYes, kAnswerYes};
        call("timputa", {Value(n("1101.01"))});
        Driver d = Driver::of("timputa");
        ASSERT_TRUE(d.open());
        d.record().remove();
        ASSERT_FALSE(svc.errors.empty());
        EXPECT_TRUE(svc.lastError().contains(m.unit ? "IMESI" : "Caja de Profesionales"))
            << svc.lastError().toStdString();
        d.close();
    }
    ASSERT_EQ(st.fetchFirst(), 0);
    EXPECT_EQ(st.integer(0), accounts);
    st.close();
}

TEST_F(TaxCodesTest, TheReportsListEveryCodeWithItsGroup) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.report);
        fill(m);
        QString text;
        setPreviewHook([&](Preview& p) {
            for (const QStringList& page : p.report().pageTexts(60)) text += page.join('\n');
        });
        EXPECT_TRUE(call(m.report, {"SCR"}));
        setPreviewHook({});
        EXPECT_TRUE(text.contains("BEBIDAS")) << text.toStdString();
        EXPECT_TRUE(text.contains("DISPONIBLE"));
        EXPECT_TRUE(text.contains("9999.99"));
        EXPECT_LT(text.indexOf("BEBIDAS"), text.indexOf("AZUCAR"));
    }
}

}  // namespace vuk::taxcodes::test
