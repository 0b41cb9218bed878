// The generic list view, offscreen: it draws the engine's state and hands
// keys to it. It saves a picture under the build directory to look at.

#include "framework/views/view.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "tests/framework/frames/screens/fixture.h"
#include "tests/support/list_view.h"

namespace vuk::ui::test {
namespace {

QApplication& app() {
    static int argc = 1;
    static char name[] = "screen_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own exit routines run after static destructors.
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

void press(QWidget* w, int key, const QString& text = {},
           Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &e);
}

TEST_F(ListTest, TheViewDrawsTheScreenAndTakesItsKeys) {
    app();
    ListDef def = fixtureDef();
    def.addButton("Anterior", "anterior", "Ir al Día Anterior", "ANTERIOR", true);
    def.on("ANTERIOR", [](ListScreen&) {});
    Driver d = open(def);
    d.type("Nomtst", "").option(1, '1').option(3, '2').row(2);
    auto view = vuk::test::shownList(d);

    // Drawn from the state: the rows, the header, the buttons START left.
    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 10);
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 0)).toString(), "1");
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), "Descripción");
    EXPECT_EQ(grid->currentIndex().row(), 2);
    for (int c = 0; c < 4; ++c)
        EXPECT_NE(grid->horizontalHeader()->sectionResizeMode(c), QHeaderView::ResizeToContents);
    EXPECT_EQ(view->windowTitle(), "Trabajar con Pruebas");
    bool company = false;
    for (auto* l : view->findChildren<QLabel*>()) company |= l->text() == "EMPRESA DE PRUEBA";
    EXPECT_TRUE(company);
    int shownButtons = 0;
    for (auto* b : view->findChildren<QToolButton*>()) {
        shownButtons += b->isVisible();
        EXPECT_FALSE(b->icon().isNull());
        if (b->toolTip() == "Eliminar Información (6)") {
            EXPECT_FALSE(b->isVisible());
        }
    }
    EXPECT_EQ(shownButtons, 8);  // seven of the column and the row's one

    const QString png = QDir::current().absoluteFilePath("list_view.png");
    ASSERT_TRUE(view->grab().save(png));

    // Keys go to the screen: F2 shows the program name, an option typed in
    // the grid and Enter run the walk.
    press(grid, Qt::Key_F2);
    EXPECT_TRUE(d.screen().programNameShown());
    bool pgm = false;
    for (auto* e : view->findChildren<QLineEdit*>())
        pgm |= e->isVisible() && e->text() == "WTstLst";
    EXPECT_TRUE(pgm);
    grid->setFocus();
    press(grid, Qt::Key_Down);
    EXPECT_EQ(d.cursor(), 3);
    press(grid, Qt::Key_1, "1");
    EXPECT_EQ(d.cell(3, "Op"), "1");
    press(grid, Qt::Key_Return);
    EXPECT_EQ(d.calls("tedit").size(), 2u);
    // Esc closes the screen, and the view with it.
    press(grid, Qt::Key_Escape);
    EXPECT_FALSE(d.open());
    QCoreApplication::processEvents();
    EXPECT_FALSE(view->isVisible());
}

// An enquiry declares the common menu pads; the entries run what they name
// on the screen. A list screen that declares none has no menu bar.
TEST_F(ListTest, AnEnquiryHasTheCommonMenuPadsAndOtherListsNone) {
    app();
    {
        Driver plain = open(fixtureDef());
        ListView view(std::dynamic_pointer_cast<ListScreen>(plain.ptr()));
        EXPECT_EQ(view.findChild<QMenuBar*>(), nullptr);
        plain.close();
    }
    ListDef def = fixtureDef(QStringLiteral("wtstpad"));
    def.menuPads({"Elegir"});
    Driver d = open(def);
    auto view = vuk::test::shownList(d);
    auto* bar = view->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList pads;
    std::map<QString, QMenu*> menus;
    for (QAction* a : bar->actions()) {
        pads << a->text();
        menus[a->text().remove('&')] = a->menu();
    }
    EXPECT_EQ(pads, QStringList({"&Acciones", "&Ver", "A&yuda"}));
    const auto entries = [&](const QString& pad) {
        QStringList out;
        for (QAction* a : menus[pad]->actions()) out << a->text();
        return out;
    };
    EXPECT_EQ(entries("Acciones"),
              QStringList({"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off", "Elegir"}));
    EXPECT_EQ(entries("Ver"), QStringList({"Primero", "Anterior", "Siguiente", "Ultimo"}));
    EXPECT_EQ(entries("Ayuda"), QStringList({"Contenido"}));
    const auto run = [&](const QString& pad, const QString& entry) {
        for (QAction* a : menus[pad]->actions())
            if (a->text() == entry) a->trigger();
    };

    run("Ver", "Ultimo");
    EXPECT_EQ(d.cursor(), 9);
    run("Ver", "Primero");
    EXPECT_EQ(d.cursor(), 0);
    run("Acciones", "Panel Id On/Off");
    EXPECT_TRUE(d.screen().programNameShown());
    // Renovar reloads: a row added meanwhile shows.
    insert(99, "NUEVO", 990);
    run("Acciones", "Renovar");
    EXPECT_EQ(d.rows(), 11);
    // Confirmar runs the option walk.
    d.option(2, '1');
    run("Acciones", "Confirmar");
    EXPECT_EQ(d.calls("tedit").size(), 1u);
    run("Ayuda", "Contenido");
    EXPECT_EQ(svc.helps.size(), 1u);
    run("Acciones", "Cerrar");
    EXPECT_FALSE(d.open());
}

// A filter's text stands as the clerk types it, a keystroke at a time: a
// number is not laid out under its mask between two digits, and a date is
// taken once its text reads as one.
TEST_F(ListTest, FiltersAreTypedAKeystrokeAtATime) {
    app();
    ListDef def = fixtureDef(QStringLiteral("wtsttyp"));
    def.filter("Fectst", date(), Mask(QStringLiteral("99/99/99")), QStringLiteral("Desde"));
    Driver d = open(def);
    auto view = vuk::test::shownList(d, true);
    const auto editor = [&](const QString& label) -> QLineEdit* {
        for (auto* l : view->findChildren<QLabel*>())
            if (l->text() == label) return qobject_cast<QLineEdit*>(l->buddy());
        return nullptr;
    };
    // Focused as a click does, which selects the field's text.
    const auto typeInto = [&](QLineEdit* e, const QString& text) {
        e->setFocus();
        QCoreApplication::processEvents();
        for (QChar c : text) press(e, c.unicode(), QString(c));
        QCoreApplication::processEvents();
    };
    QLineEdit* code = editor(QStringLiteral("Código >="));
    ASSERT_NE(code, nullptr);
    typeInto(code, QStringLiteral("12"));
    EXPECT_EQ(code->text(), "12");
    EXPECT_EQ(d.value("Codtst").toInt(), 12);
    QLineEdit* from = editor(QStringLiteral("Desde"));
    ASSERT_NE(from, nullptr);
    typeInto(from, QStringLiteral("01/0"));
    EXPECT_EQ(from->text(), "01/0");
    EXPECT_TRUE(d.value("Fectst").date().isEmpty());
    for (QChar c : QStringLiteral("2/24")) press(from, c.unicode(), QString(c));
    EXPECT_EQ(from->text(), "01/02/24");
    EXPECT_EQ(d.value("Fectst").date(), Date(2024, 2, 1));
    // A letter is still refused where a digit goes.
    typeInto(code, QStringLiteral("7x"));
    EXPECT_EQ(code->text(), "7");
    d.close();
}

TEST_F(ListTest, AnAmountTypedIntoTheGridAndARightClickReachTheEngine) {
    app();
    std::vector<int> activations;
    std::vector<int> seen;
    Registry::instance().intercept("wtstver",
                                   [&seen](Args& a) { seen.push_back(int(a[0].toInt())); });
    Driver d = open(cellsDef(&activations));
    d.focusGrid(2);
    auto view = vuk::test::shownList(d);
    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    // The clerk types an amount, mends a key and leaves with Enter.
    QTest::keyClicks(grid, "1507");
    QTest::keyClick(grid, Qt::Key_Backspace);
    QTest::keyClicks(grid, ".5");
    EXPECT_EQ(d.cell(0, "Imp"), "150.50");
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 2)).toString().trimmed(), "150.50");
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(d.cursor(), 1);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // The total under the grid shows the activation's sum.
    auto* totals = view->findChild<QFrame*>("belowGrid");
    ASSERT_NE(totals, nullptr);
    bool shown = false;
    for (auto* e : totals->findChildren<QLineEdit*>()) shown |= e->text().trimmed() == "150.50";
    EXPECT_TRUE(shown);
    // A right click on a cell of the last row.
    const QRect cell = grid->visualRect(grid->model()->index(2, 2));
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell.center());
    emit grid->customContextMenuRequested(cell.center());
    EXPECT_EQ(d.cursor(), 2);
    EXPECT_EQ(seen, std::vector<int>({30}));
}

TEST(PictureIcons, EveryStandardPictureHasOne) {
    app();
    for (const Button& b : standardButtons()) {
        const QImage img = drawnPicture(b.picture, 32).toImage();
        int painted = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) painted += qAlpha(img.pixel(x, y)) > 0;
        EXPECT_GT(painted, 60) << b.picture.toStdString();
        EXPECT_FALSE(pictureIcon(b.picture).isNull());
    }
}

}  // namespace
}  // namespace vuk::ui::test
