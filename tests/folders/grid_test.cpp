// The import folder console's grid: what W11582 lists for its four filters,
// the default type W11583 finds, and loading on demand.

#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

class GridTest : public FoldersTest {
  protected:
    void fill() override {
        interceptConsole();
        for (const char* t : {"CE01", "CI02", "CI05", "CIZZ"}) addType(t);
        const F folders[] = {
            {"CI", 50, "ABC UNO", 0},
            {"CI", 150, "XYZ", 0},
            {"CI02", 60, "ABC DOS", 0},
            {"CI02", 160, "AXC", -2},
            {"CI02", 170, "ABCD", 2},
            {"CI02", 180, "ESTADO UNO", 1},
            {"CI05", 99, "ABC NOVENTA", 0},
            {"CI05", 100, "ABC CIEN", 0},
            {"CI05", 200, "DOSCIENTOS", 2},
            {"CI05", 210, "BORRADOR", -2},
            // A type CARPTI lacks is listed all the same.
            {"CI07", 100, "SIN TIPO", 0},
            {"CIZZ", 10, "A_C", 0},
            {"CIZZ", 300, "ULTIMA", 0},
            // Never an import folder, whatever the filters.
            {"CE01", 100, "ABC EXPORTA", 0},
            {"CJ01", 100, "ABC CJ", 0},
            {"PRES", 100, "ABC PRESUPUESTO", 0},
            {"GESA", 100, "ABC GESTION", 0},
            {"ORDP", 100, "ABC ORDEN", 0},
            {"ORDP", 101, "ABC ORDEN", -2},
        };
        for (const F& f : folders) addFolder(f);
    }
};

TEST_F(GridTest, TheFourFiltersAndTheImportRange) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QStringList pending = {"CI 50",    "CI 150",   "CI02 60", "CI05 99",
                                 "CI05 100", "CI07 100", "CIZZ 10", "CIZZ 300"};
    const std::vector<FilterRow> cases{
        {"a type and a number: that type and every later one, from the number",
         {"CI05", "100", "", "Pendiente"},
         {"CI05 100", "CI07 100", "CIZZ 300"}},
        {"a blank type", {"", "0", "", "Pendiente"}, pending},
        {"a type after the range", {"CJ", "0", "", "Pendiente"}, {}},
        {"a type before the range", {"CE01", "0", "", "Pendiente"}, pending},
        {"a description prefix",
         {"", "0", "abc", "Pendiente"},
         {"CI 50", "CI02 60", "CI05 99", "CI05 100"}},
        {"a wildcard typed into the description",
         {"", "0", "A%C", "Pendiente"},
         {"CI 50", "CI02 60", "CI05 99", "CI05 100", "CIZZ 10"}},
        {"the drafts", {"", "0", "", "Borrador"}, {"CI02 160", "CI05 210"}},
        {"a wildcard among the drafts", {"", "0", "A%C", "Borrador"}, {"CI02 160"}},
        {"the closed ones", {"", "0", "", "Cerrada"}, {"CI02 170", "CI05 200"}},
        {"a number past them all", {"", "301", "", "Pendiente"}, {}},
    };
    Driver d = Driver::launch("wcimp");
    ASSERT_TRUE(d.open());
    // The status as the choice box shows it; a folder of status 1 is never
    // listed: the choice box has no 1.
    expectFiltered(d, {"CarpT", "C675", "C677", "Stat"}, Reload::F5, cases, listed,
                   [&](const FilterRow&) { EXPECT_EQ(rowOf(d, "CI02", 180), -1); });
    // The rows carry what the calls and the operations need.
    d.type("CarpT", "").type("C675", "0").type("C677", "").type("Stat", "Cerrada").key(Key::F5);
    ASSERT_EQ(d.rows(), 2);
    EXPECT_EQ(d.list().shownCell(0, 3) + "|" + d.list().shownCell(0, 2),
              " 2|ABCD                          ");
    d.type("Stat", "Borrador").key(Key::F5);
    EXPECT_EQ(d.list().shownCell(0, 3), "-2");
}

TEST_F(GridTest, TheDefaultTypeIsTheFirstImportTypeOfTheTypes) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* what;
        QStringList types;
        bool cancel;
        const char* first;
    };
    const Case cases[] = {
        {"export, then two import types", {"CE01", "CI02", "CI05"}, false, "CI02"},
        {"no import type", {"CE01", "GESA", "PRES"}, false, ""},
        {"cancelled before the first import type", {"CE01", "CI02", "CI05"}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM CARPTI");
        for (const QString& t : c.types) addType(t);
        svc.interrupt = c.cancel;
        svc.cancelAnswers = {true};
        Driver d = Driver::launch("wcimp");
        ASSERT_TRUE(d.open());
        EXPECT_EQ(d.text("CarpT"), c.first);
        EXPECT_EQ(d.text("Stat"), "0");
        // Nothing is read until a filter is left or F5.
        EXPECT_EQ(d.rows(), 0);
        EXPECT_EQ(d.statusLine(), QString());
        d.tab();
        const int expected = QString(c.first) == "CI02" ? 6 : 8;
        EXPECT_EQ(d.rows(), expected);
        d.close();
        svc.interrupt = false;
        setUserCancel(false);
    }
    // F5 loads as well, and the statement of the default type is closed.
    Driver d = Driver::launch("wcimp");
    d.key(Key::F5);
    EXPECT_EQ(d.rows(), 6);
}

TEST_F(GridTest, TheGridReadsThroughTheStatusIndex) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wcimp");
    d.key(Key::F5);
    const QString text = planOf("W11582", {"0", "'CI'", "'%'", "0"}, {"seqscan", "bitmapscan"});
    EXPECT_TRUE(text.contains("folder_stat", Qt::CaseInsensitive)) << text.toStdString();
}

}  // namespace
}  // namespace vuk::folders::test
