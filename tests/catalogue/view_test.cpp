// The product enquiry drawn offscreen by the list view and typed into as a
// clerk does: the filters take capitals as they are typed, leaving a field
// loads, a link and a cell answer the mouse; each screen of the catalogue
// saves a picture under the build directory to look at.

#include "framework/views/view.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>

#include "tests/catalogue/fixture.h"
#include "tests/support/list_view.h"
#include "tests/support/qtinput.h"

namespace vuk::cattest {
namespace {

class Views : public vuk::test::Arranged<CatalogueTest> {
  protected:
    QStringList intercepted() const override {
        return {"ptienepermiso", "wwprod2", "wprodobs", "wvconsol"};
    }
    void arrange() override {
        answers["ptienepermiso"] = [](Args& a) { a[2] = 1; };
        family(1, "ALMACEN");
        subfamily(1, 1, "S", "ACEITES");
        product(10, "ACEITE GIRASOL", 1, 1, "7790010", *Num::parse(u"12.50", 2));
        product(20, "ARROZ BLANCO", 1, 1, "7790020");
        product(30, "AZUCAR", 1, 1, "7790030");
        vat(1, Date(2020, 1, 1), "22");
        inList(1, 10, 1);
        inList(1, 20, 1);
        price(1, 10, Date(2026, 1, 1), "100.00");
        price(1, 20, Date(2026, 1, 1), "10.55");
    }
};

TEST_F(Views, AClerkTypesFiltersClicksALinkAndACell) {
    test::qtApp();
    Driver d = Driver::launch("wwprod7");
    auto view = vuk::test::shownList(d);
    // The menu bar with its three pads.
    auto* bar = view->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList pads;
    for (QAction* a : bar->actions()) pads << a->text();
    EXPECT_EQ(pads, QStringList({"&Acciones", "&Ver", "A&yuda"}));
    // The description filter takes what is typed, in capitals.
    QLineEdit* description = nullptr;
    for (auto* e : view->findChildren<QLineEdit*>())
        if (e->maxLength() == 40) description = e;
    ASSERT_NE(description, nullptr);
    description->setFocus();
    QCoreApplication::processEvents();
    test::typeKeys(description, "ar");
    EXPECT_EQ(description->text(), "AR");
    EXPECT_EQ(d.text("Desprod"), "AR");
    test::pressKey(description, Qt::Key_Tab);
    QCoreApplication::processEvents();
    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 2)).toString().trimmed(), "ARROZ BLANCO");
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 6)).toString().trimmed(), "12.87");
    // All of them again, then a click on the second row's critical stock.
    description->setFocus();
    QCoreApplication::processEvents();
    description->selectAll();
    test::pressKey(description, Qt::Key_Backspace);
    test::pressKey(description, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 6)).toString().trimmed(), "122.00");
    test::clickAt(grid->viewport(), grid->visualRect(grid->model()->index(1, 3)).center());
    EXPECT_EQ(d.cursor(), 1);
    EXPECT_EQ(called({"wwprod2"}), QStringList{"wwprod2(20, ARROZ BLANCO, 0)"});
    // The "Observaciones" link, on the current product.
    QLabel* notes = nullptr;
    for (auto* l : view->findChildren<QLabel*>())
        if (l->text() == "Observaciones") notes = l;
    ASSERT_NE(notes, nullptr);
    test::clickAt(notes);
    EXPECT_EQ(called({"wprodobs"}), QStringList{"wprodobs(20)"});
    // The captioned button.
    for (auto* b : view->findChildren<QToolButton*>())
        if (b->text() == "Consola de ventas") test::clickAt(b);
    EXPECT_EQ(argsOf("wvconsol").size(), 1u);
    EXPECT_TRUE(view->grab().save(QDir::current().absoluteFilePath("wwprod7.png")));
    view.reset();
    closeAllScreens();
}

TEST_F(Views, TheCataloguesListsDrawTheirGrids) {
    test::qtApp();
    exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (1, 'OFERTAS')");
    exec("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'KILO')");
    exec("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (1, 'CAJA')");
    exec("INSERT INTO ELABOR (ElabCod) VALUES (1)");
    exec("INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (1, 'HORNEADO')");
    struct Case {
        const char* program;
        int rows;
    };
    const Case cases[] = {{"wfamilia", 1}, {"wgrupos", 1},  {"wtramedi", 1}, {"wtraelab", 1},
                          {"wtraempa", 1}, {"wprodalt", 3}, {"wverprec", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Driver d = Driver::launch(QString::fromLatin1(c.program), Value(0));
        ASSERT_TRUE(d.open());
        auto view = vuk::test::shownList(d);
        auto* grid = view->findChild<QTableView*>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), c.rows);
        EXPECT_EQ(view->findChild<QMenuBar*>(), nullptr);  // no menu pads
        EXPECT_TRUE(view->grab().save(
            QDir::current().absoluteFilePath(QString::fromLatin1(c.program) + ".png")));
        view.reset();
        closeAllScreens();
    }
}

}  // namespace
}  // namespace vuk::cattest
