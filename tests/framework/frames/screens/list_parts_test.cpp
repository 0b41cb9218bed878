// Declaration parts of the list frame: links above the grid, a click event
// on a column's cells, captioned buttons in a row under the grid, a banner;
// in the engine and in the Qt view, where a person clicks them.

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>

#include "framework/views/view.h"
#include "tests/framework/frames/screens/fixture.h"
#include "tests/support/list_view.h"
#include "tests/support/qtinput.h"

namespace vuk::ui::test {
namespace {

// The fixture's list with two links, a click on the MTSS cells and a
// captioned button in the row under the grid.
ListDef withParts() {
    ListDef d = fixtureDef();
    d.bannerPicture("banner");
    d.link("Ver código", "Muestra el código", "VERCOD");
    d.link("Sin tip", QString(), "OTRO");
    d.onQuiet("VERCOD", [](ListScreen& s) { s.call("tlink", {s["TstCod"]}); });
    d.onQuiet("OTRO", [](ListScreen& s) { s.call("tlink", {0}); });
    d.columns.back().clickEvent = QStringLiteral("MTSS");
    d.columns.back().colour = 0x8b0000;
    d.columns.back().tooltip = QStringLiteral("Click para ver");
    d.onQuiet("MTSS", [](ListScreen& s) { s.call("tcell", {s["TstCod"], s["TstMtss"]}); });
    d.captionButton("Texto", "Con texto", "Un botón con texto", "TEXTO");
    d.on("TEXTO", [](ListScreen& s) { s.call("tlink", {-1}); });
    d.row({"Salir", "Texto", "Renovar"});
    return d;
}

class ListParts : public ListTest {
  protected:
    void SetUp() override {
        ListTest::SetUp();
        if (!db) return;
        for (const char* p : {"tlink", "tcell"}) Registry::instance().intercept(p, [](Args&) {});
    }
    QStringList calls() const {
        QStringList out;
        for (const auto& c : Registry::instance().log()) {
            if (c.name != "tlink" && c.name != "tcell") continue;
            QStringList args;
            for (const Value& v : c.in) args << v.str();
            out << c.name + "(" + args.join(", ") + ")";
        }
        return out;
    }
};

TEST_F(ListParts, LinksRunTheirEventOnTheCurrentRow) {
    Driver d = open(withParts());
    ASSERT_EQ(d.list().links().size(), 2u);
    // START gives them their tooltips and the pointer.
    EXPECT_EQ(d.list().links()[0].tooltip, QString::fromUtf8("Muestra el código"));
    EXPECT_EQ(d.list().links()[1].tooltip, "");
    EXPECT_EQ(d.list().linkPointer(), "cursor.ico");
    d.row(3);
    EXPECT_TRUE(d.clickLink(QString::fromUtf8("Ver código")));
    EXPECT_TRUE(d.clickLink("Sin tip"));
    EXPECT_FALSE(d.clickLink("Ninguno"));
    EXPECT_EQ(calls(), QStringList({"tlink(5)", "tlink(0)"}));
    // No menu entry and no key reaches them; in "DSP" they do nothing.
    EXPECT_FALSE(d.screen().menuEntries().contains("Vercod"));
    EXPECT_FALSE(d.menu("Vercod"));
    d.screen().setMode("DSP");
    d.clickLink(QString::fromUtf8("Ver código"));
    EXPECT_EQ(calls().size(), 2);
}

TEST_F(ListParts, AClickOnACellOfTheColumnRunsItsEventOnThatRow) {
    Driver d = open(withParts());
    d.row(1);
    d.clickCell(4, "TstNom");  // another column: the row becomes current, nothing runs
    EXPECT_EQ(d.cursor(), 4);
    EXPECT_TRUE(calls().isEmpty());
    d.clickCell(2, "TstMtss");
    EXPECT_EQ(d.cursor(), 2);
    EXPECT_EQ(calls(), QStringList{"tcell(3, 300)"});
    EXPECT_EQ(d.list().columns().back().colour, 0x8b0000);
}

TEST_F(ListParts, CaptionedButtonsStandInTheRowInTheirOrder) {
    Driver d = open(withParts());
    QStringList order;
    for (const Button& b : d.screen().buttons()) order << b.name + (b.below ? "_" : "");
    EXPECT_EQ(order.mid(0, 3), QStringList({"Salir_", "Texto_", "Renovar_"}));
    EXPECT_EQ(order.size(), 11);
    EXPECT_FALSE(order.mid(3).join("").contains("_"));
    EXPECT_EQ(d.button("Texto").caption, "Con texto");
    EXPECT_TRUE(d.button("Texto").picture.isEmpty());
    d.click("Texto");
    EXPECT_EQ(calls(), QStringList{"tlink(-1)"});
}

TEST_F(ListParts, APersonClicksTheLinksTheCellsAndTheCaptionedButton) {
    vuk::test::qtApp();
    Driver d = open(withParts());
    auto view = vuk::test::shownList(d);
    QLabel* link = nullptr;
    bool banner = false;
    for (auto* l : view->findChildren<QLabel*>()) {
        if (l->text() == QString::fromUtf8("Ver código")) link = l;
        banner |= l->objectName() == "bannerPicture" && l->isVisible();
    }
    EXPECT_TRUE(banner);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(link->toolTip(), QString::fromUtf8("Muestra el código"));
    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    // A click on a cell of the click column: that row, then its event.
    const QModelIndex cell = grid->model()->index(5, 3);
    EXPECT_EQ(grid->model()->data(cell, Qt::ToolTipRole).toString(), "Click para ver");
    EXPECT_EQ(grid->model()->data(cell, Qt::ForegroundRole).value<QColor>(), QColor(0x8b0000));
    vuk::test::clickAt(grid->viewport(), grid->visualRect(cell).center());
    EXPECT_EQ(d.cursor(), 5);
    vuk::test::clickAt(link);
    QToolButton* text = nullptr;
    for (auto* b : view->findChildren<QToolButton*>())
        if (b->text() == "Con texto") text = b;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toolButtonStyle(), Qt::ToolButtonTextOnly);
    vuk::test::clickAt(text);
    EXPECT_EQ(calls(), QStringList({"tcell(13, 130)", "tlink(13)", "tlink(-1)"}));
    d.close();
    QCoreApplication::processEvents();
}

// An event that marks the current row edited: leaving it asks, as after
// typing; the answer No keeps the row, Yes brings back what it held.
TEST_F(ListParts, ARowMarkedEditedAsksBeforeItIsLeft) {
    ListDef def = withParts();
    def.on("MARCAR", [](ListScreen& s) {
        s["TstMtss"] = Value(Num(999));
        s.saveTemp();
        s.markEdited();
    });
    Driver d = open(def);
    d.row(1);
    ASSERT_TRUE(d.menu("Marcar"));
    EXPECT_TRUE(d.list().rowModified());
    EXPECT_EQ(d.cell(1, "TstMtss"), "999");
    svc.boxAnswers = {kAnswerNo, kAnswerYes};
    d.row(2);
    EXPECT_EQ(d.cursor(), 1);
    d.row(2);
    EXPECT_EQ(d.cursor(), 2);
    EXPECT_EQ(svc.boxes.size(), 2u);
    EXPECT_EQ(d.cell(1, "TstMtss"), "200");
    EXPECT_FALSE(d.list().rowModified());
}

}  // namespace
}  // namespace vuk::ui::test
