#include "app/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <QTreeWidget>

#include "framework/core/qtservices.h"
#include "framework/frames/driver.h"
#include "tests/app/app_fixture.h"

namespace vuk::apptest {
namespace {

void press(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

QString currentText(const app::MainWindow& w) {
    QTreeWidgetItem* it = w.tree()->currentItem();
    return it ? it->text(0) : QString();
}

class MainWindowTest : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addSampleMenu(*db);
        ASSERT_EQ(exec(*db, QStringLiteral("UPDATE VUKINS SET InsEmpNom = ? WHERE [Global] = 0"),
                       {Text(40, u"Comercial del Sur S.A.")}),
                  data::kRow);
        // This workstation works for the first branch.
        ASSERT_EQ(exec(*db, QStringLiteral("INSERT INTO PUESUC (LogiWkSt, SucuCod) VALUES (?, 1)"),
                       {Text(10, localWorkstationName())}),
                  data::kRow);
    }

    Session as(int user) {
        Session s = sessionFor(*db, user, localWorkstationName());
        Context::instance().setSession(s);
        return s;
    }
};

TEST_F(MainWindowTest, OpensLargeEnoughForItsMenuAndWhereItWasLast) {
    QStandardPaths::setTestModeEnabled(true);
    QSettings().remove(QStringLiteral("ventanas"));
    QRect closedAt;
    {
        app::MainWindow w(*db, as(5));
        w.show();
        QApplication::processEvents();
        // Every option's line shows without scrolling.
        const QRect last = w.tree()->visualItemRect(w.tree()->topLevelItem(1)->child(0));
        EXPECT_TRUE(w.tree()->viewport()->rect().contains(last));
        EXPECT_GE(w.width(), 640);
        w.resize(w.width() + 37, w.height() + 23);
        w.move(w.pos() + QPoint(11, 7));
        QApplication::processEvents();
        closedAt = w.geometry();
        w.close();
    }
    app::MainWindow again(*db, as(5));
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.size(), closedAt.size());
    QSettings().remove(QStringLiteral("ventanas"));
}

TEST_F(MainWindowTest, ShowsTheCompanyTheSessionAndTheUsersMenu) {
    app::MainWindow w(*db, as(5));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("VUK — Comercial del Sur S.A."));
    const QString ses = w.sessionLabel()->text();
    for (const QString& part :
         {QStringLiteral("ANA"), localWorkstationName().left(10), QStringLiteral("CASA CENTRAL")}) {
        EXPECT_TRUE(ses.contains(part)) << ses.toStdString() << " lacks " << part.toStdString();
    }

    QTreeWidget* t = w.tree();
    ASSERT_EQ(t->topLevelItemCount(), 2);
    EXPECT_EQ(t->topLevelItem(0)->text(0), QStringLiteral("Referencias"));
    EXPECT_EQ(t->topLevelItem(1)->text(0), QStringLiteral("Ventas"));
    ASSERT_EQ(t->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(t->topLevelItem(0)->child(0)->text(0), QStringLiteral("Paises"));
    EXPECT_EQ(t->topLevelItem(0)->child(0)->toolTip(0), QStringLiteral("Trabajar con Paises"));
}

TEST_F(MainWindowTest, StatusLineIsTheWindows) {
    QtServices qt;
    setServices(&qt);
    app::MainWindow w(*db, as(5));
    services().status(QStringLiteral("Procesando"));
    EXPECT_EQ(w.statusLabel()->text(), QStringLiteral("Procesando"));
    setServices(&svc);
}

// The "status bar" command of a screen hides the main window's bar under
// the screens when shown and shows it when hidden.
TEST_F(MainWindowTest, TheStatusBarCommandShowsAndHidesTheSharedBar) {
    QtServices qt;
    setServices(&qt);
    app::MainWindow w(*db, as(1));
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.statusLabel()->isVisible());
    ui::Driver d = ui::Driver::launch(QStringLiteral("wpaises"), 0);
    ASSERT_TRUE(d.open());
    EXPECT_TRUE(d.menu("status bar"));
    EXPECT_FALSE(w.statusLabel()->isVisible());
    EXPECT_TRUE(d.menu("Status Bar"));
    EXPECT_TRUE(w.statusLabel()->isVisible());
    d.screen().release();
    setServices(&svc);
}

TEST_F(MainWindowTest, KeyboardMovesAndStarts) {
    int paises = 0;
    Registry::instance().intercept(QStringLiteral("wpaises"), [&](Args&) { ++paises; });
    app::MainWindow w(*db, as(5));
    QTreeWidget* t = w.tree();

    EXPECT_EQ(currentText(w), QStringLiteral("Paises"));
    press(t, Qt::Key_Return);
    EXPECT_EQ(paises, 1);
    EXPECT_TRUE(svc.errors.empty());

    press(t, Qt::Key_Down);
    EXPECT_EQ(currentText(w), QStringLiteral("Ventas"));
    press(t, Qt::Key_Return);  // a menu opens and closes
    EXPECT_FALSE(t->topLevelItem(1)->isExpanded());
    press(t, Qt::Key_Return);
    EXPECT_TRUE(t->topLevelItem(1)->isExpanded());

    press(t, Qt::Key_C, QStringLiteral("c"));  // type-ahead
    EXPECT_EQ(currentText(w), QStringLiteral("Consola de ventas"));
    press(t, Qt::Key_Enter);
    EXPECT_EQ(svc.errors,
              std::vector<QString>{QStringLiteral("Programa no disponible todavía: wconven")});
    EXPECT_EQ(paises, 1);
}

TEST_F(MainWindowTest, DoubleClickStartsAndRightsAreCheckedAgain) {
    int paises = 0;
    Registry::instance().intercept(QStringLiteral("wpaises"), [&](Args&) { ++paises; });
    app::MainWindow w(*db, as(5));
    QTreeWidgetItem* item = w.tree()->topLevelItem(0)->child(0);
    emit w.tree()->itemDoubleClicked(item, 0);
    EXPECT_EQ(paises, 1);

    // Withdrawn while the menu is open: the program refuses to start.
    ASSERT_EQ(exec(*db, QStringLiteral("DELETE FROM RIGHTS WHERE UsuaCod = 5 AND MenuCod = 10")),
              data::kRow);
    emit w.tree()->itemDoubleClicked(item, 0);
    EXPECT_EQ(paises, 1);
    EXPECT_EQ(svc.errors, std::vector<QString>{QStringLiteral(
                              "El usuario no tiene permiso para el programa wpaises")});

    w.reload();
    EXPECT_EQ(w.tree()->topLevelItemCount(), 1);
}

TEST_F(MainWindowTest, UserWithoutOptionsSeesAnEmptyMenu) {
    app::MainWindow w(*db, as(6));
    ASSERT_EQ(w.tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* none = w.tree()->topLevelItem(0);
    EXPECT_EQ(none->childCount(), 0);
    w.activate(none);
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_TRUE(Registry::instance().log().empty());
}

// Saved beside the test binary, for a person to look at.
TEST_F(MainWindowTest, RendersOffscreen) {
    addMenu(*db, 60, QStringLiteral("Clientes y Cobranzas"));
    addOption(*db, 60, 1, QStringLiteral("Trabajar con Clientes"), QStringLiteral("wclientes"));
    addOption(*db, 60, 2, QStringLiteral("Consola de Cobranzas"), QStringLiteral("wconcob"));
    addOption(*db, 60, 3, QStringLiteral("Estado de Cuenta"), QStringLiteral("westcta"));
    addMenu(*db, 70, QStringLiteral("Administración"));
    addOption(*db, 70, 1, QStringLiteral("Usuarios"), QStringLiteral("wusuari"));
    addOption(*db, 70, 2, QStringLiteral("Puestos de trabajo"), QStringLiteral("wlogin"));
    addOption(*db, 70, 3, QStringLiteral("Auditoría"), QStringLiteral("waudito"));

    QtServices qt;
    setServices(&qt);
    app::MainWindow w(*db, as(1));
    services().status(QStringLiteral("Listo"));
    w.show();
    QApplication::processEvents();
    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_GE(shot.width(), 600);
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("snapshots")));
    const QString file =
        QDir::current().absoluteFilePath(QStringLiteral("snapshots/mainwindow.png"));
    EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
    setServices(&svc);
}

}  // namespace
}  // namespace vuk::apptest
