// The grid's own handlers: line activation, a right click on a column, the
// validation of a changed cell that may move the cursor, a column where Enter
// stores the typed value, and values of several characters typed into a cell.

#include "tests/framework/frames/screens/fixture.h"

namespace vuk::ui::test {
namespace {

class CellsTest : public ListTest {
  protected:
    void SetUp() override {
        ListTest::SetUp();
        Registry::instance().intercept("wtstver", [this](Args& a) {
            seen.push_back(int(a[0].toInt()));
            a[0] = Value(a[0].toInt() + 1);  // what comes back goes into the row
        });
    }
    Driver openCells() {
        Driver d = open(cellsDef(&activations));
        d.focusGrid(2);
        return d;
    }
    std::vector<int> activations;
    std::vector<int> seen;
};

TEST_F(CellsTest, LineActivationRunsWhenARowBecomesCurrentAndWalksTheRows) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = openCells();
    ASSERT_EQ(d.rows(), 3);
    // The load put the cursor on the first row.
    EXPECT_EQ(activations, std::vector<int>({0}));
    d.list().typeCell("12.5");
    d.key(Key::Down);  // the validation moved it; the arrow adds no second move
    EXPECT_EQ(d.cursor(), 1);
    EXPECT_EQ(d.text("Total"), "12.50");
    EXPECT_EQ(activations, std::vector<int>({0, 1}));
    // A walk inside the handler makes no activation of its own and comes
    // back to the row; a click and Ctrl+End make one each.
    d.row(2);
    d.key(Key::CtrlHome);
    EXPECT_EQ(activations, std::vector<int>({0, 1, 2, 0}));
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_EQ(d.cell(0, "Imp"), "12.50");
    // A reload starts from the first row again.
    d.key(Key::F5);
    EXPECT_EQ(d.cell(0, "Imp"), "0.00");
    EXPECT_EQ(d.text("Total"), "0.00");
    EXPECT_EQ(activations.back(), 0);
}

TEST_F(CellsTest, ACellTakesAValueOfSeveralKeysAndEnterStoresItWithoutEnter) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = openCells();
    ListScreen& l = d.list();
    // One key at a time, as the view hands them; Backspace takes one back.
    for (const char* k : {"1", "5", "0", "7", "\b", ".", "2", "5"}) l.typeCell(k);
    EXPECT_EQ(d.cell(0, "Imp"), "150.25");
    // Letters never enter an amount.
    l.typeCell("x");
    EXPECT_EQ(d.cell(0, "Imp"), "150.25");
    d.enter();
    // Stored and validated: the validation moved on, no ENTER ran, no
    // discard question came.
    EXPECT_EQ(d.cursor(), 1);
    EXPECT_TRUE(svc.boxes.empty());
    EXPECT_EQ(d.cell(0, "Imp"), "150.25");
    // Unchanged, Enter moves to the next row and stays on the last.
    d.enter();
    EXPECT_EQ(d.cursor(), 2);
    d.enter();
    EXPECT_EQ(d.cursor(), 2);
    // A new cell starts from what is typed into it.
    l.typeCell("3");
    EXPECT_EQ(d.cell(2, "Imp"), "3.00");
}

TEST_F(CellsTest, AChangedCellIsValidatedWhenLeftAndTheHandlerMovesTheCursor) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* name;
        int row;
        Key leave;
        int after;
    };
    for (const Case& c :
         {Case{"another row, Enter", 0, Key::Enter, 1}, Case{"another row, Up", 1, Key::Up, 2},
          Case{"the last row, Enter", 2, Key::Enter, 1},
          Case{"the last row, Tab", 2, Key::Tab, 1}}) {
        SCOPED_TRACE(c.name);
        Driver d = openCells();
        d.row(c.row);
        d.list().typeCell("7");
        d.key(c.leave);
        EXPECT_EQ(d.cursor(), c.after);
        EXPECT_EQ(d.cell(c.row, "Imp"), "7.00");
        EXPECT_EQ(d.text("Total"), "7.00");
        d.close();
    }
    // An unchanged cell is no validation: the arrows move as ever.
    Driver d = openCells();
    d.key(Key::Down).key(Key::Down).key(Key::Up);
    EXPECT_EQ(d.cursor(), 1);
    // A click on another row validates the changed cell before it moves.
    d.list().typeCell("4");
    d.row(0);
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_EQ(d.cell(1, "Imp"), "4.00");
    EXPECT_TRUE(svc.boxes.empty());
    // A column without a handler still asks before a changed row is left.
    d.focusGrid(1);
    d.list().typeCell("05/12/2026");
    EXPECT_EQ(d.cell(0, "Fch"), "05/12/2026");
    svc.boxAnswers.push_back(kAnswerNo);
    d.key(Key::Down);
    EXPECT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(d.cursor(), 0);
}

TEST_F(CellsTest, ARightClickMakesTheRowCurrentAndRunsTheColumnsHandler) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = openCells();
    d.list().rightClick(2, 2);
    EXPECT_EQ(d.cursor(), 2);
    EXPECT_EQ(seen, std::vector<int>({30}));
    EXPECT_EQ(d.cell(2, "Cod"), "31");
    // Another column has no handler; in "DSP" it is refused.
    d.list().rightClick(1, 0);
    EXPECT_EQ(d.cursor(), 1);
    EXPECT_EQ(seen.size(), 1u);
    d.screen().setMode("DSP");
    d.list().rightClick(0, 2);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(CellsTest, AFunctionKeyTakesTheTypedValueWithoutLeavingTheCell) {
    VUK_SKIP_WITHOUT_ENGINE();
    ListDef def = cellsDef(&activations);
    Value taken;
    def.on("TOMAR", [&taken](ListScreen& s) { taken = s.cell(0, "Imp"); });
    def.key(Key::F9, "TOMAR");
    registerList(def);
    Driver d = Driver::launch(def.program);
    d.focusGrid(2);
    d.list().typeCell("99.99");
    d.key(Key::F9);
    EXPECT_EQ(taken.str(), "99.99");
    EXPECT_EQ(d.cursor(), 0);
}

}  // namespace
}  // namespace vuk::ui::test
