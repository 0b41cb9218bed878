// The sales console drawn by the generic list view, offscreen: every cell in
// the system colours whatever the document, and a picture to look at.

#include "framework/views/view.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

#include "tests/sales/fixture.h"
#include "tests/support/list_view.h"
#include "tests/support/qtapp.h"

namespace vuk::sales::test {
namespace {

QApplication& app() {
    return vuk::test::offscreenApp("sales_tests");
}

TEST_F(ConsoleTest, NoCellColourDependsOnTheRowAndTheConsoleDraws) {
    app();
    Driver d = openLoaded();
    // A typed option code does not colour its cell either.
    d.option(rowOf(d, "FC", 100), '1').option(rowOf(d, "PAGOE", 31), '<');
    d.row(rowOf(d, "NC", 50));
    auto view = vuk::test::shownList(d);

    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    const QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->rowCount(), int(dayDocs().size()));
    ASSERT_EQ(m->columnCount(), 9);
    EXPECT_FALSE(grid->alternatingRowColors());
    for (int c = 0; c < m->columnCount(); ++c) {
        for (int role : {int(Qt::ForegroundRole), int(Qt::BackgroundRole), int(Qt::FontRole)}) {
            for (int r = 0; r < m->rowCount(); ++r) {
                SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
                EXPECT_FALSE(m->data(m->index(r, c), role).isValid());
            }
        }
    }
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Número");
    // The row hint: customer, delivery name, affected type and number.
    const QString hint = m->data(m->index(rowOf(d, "FCAEX", 102), 4), Qt::ToolTipRole).toString();
    EXPECT_EQ(hint, QString("CLIENTE CUARENTA Y DOS").leftJustified(30) + " " + QString(30, ' ') +
                        " TICKET       77");
    EXPECT_EQ(m->data(m->index(rowOf(d, "PEDI", 60), 1), Qt::ToolTipRole).toString(),
              QString("CLIENTE CUARENTA Y DOS").leftJustified(30) + " " +
                  QString("FAMILIA GOMEZ").leftJustified(30) + "               0");
    EXPECT_EQ(view->windowTitle(), "Consola de Ventas");
    int shown = 0;
    for (auto* b : view->findChildren<QToolButton*>()) shown += b->isVisible();
    EXPECT_EQ(shown, 18);
    // Beside the buttons, what the options "R" and "D" do.
    auto* note = view->findChild<QLabel*>(QStringLiteral("buttonsNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "R/D=Afectar");
    EXPECT_TRUE(note->isVisible());

    const QString png = QDir::current().absoluteFilePath("sales_console.png");
    ASSERT_TRUE(view->grab().save(png));
}

}  // namespace
}  // namespace vuk::sales::test
