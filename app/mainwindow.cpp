#include "app/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/launch.h"
#include "app/menutree.h"
#include "framework/core/qtservices.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"

namespace vuk::app {

namespace {

QString sessionText(const Session& s) {
    QString branch = s.branch == 0
                         ? QStringLiteral("sin sucursal")
                         : QStringLiteral("%1 %2").arg(s.branch).arg(s.branchName.trimmed());
    return QStringLiteral("Usuario %1 %2   ·   Puesto %3   ·   Sucursal %4")
        .arg(s.user)
        .arg(s.userName.trimmed(), s.workstation.trimmed(), branch.trimmed());
}

}  // namespace

MainWindow::MainWindow(data::Database& db, const Session& session, QWidget* parent)
    : QMainWindow(parent), db_(db), session_(session) {
    const QString company = session_.company.trimmed();
    setWindowTitle(company.isEmpty() ? QStringLiteral("VUK")
                                     : QStringLiteral("VUK — %1").arg(company));

    auto* file = menuBar()->addMenu(QStringLiteral("&Archivo"));
    auto* refresh = file->addAction(QStringLiteral("&Actualizar menú"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    connect(refresh, &QAction::triggered, this, &MainWindow::reload);
    file->addSeparator();
    auto* quit = file->addAction(QStringLiteral("&Salir"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    tree_ = new QTreeWidget(this);
    tree_->setColumnCount(2);
    tree_->setHeaderLabels({QStringLiteral("Menú"), QStringLiteral("Programa")});
    tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tree_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);
    tree_->setUniformRowHeights(true);
    tree_->setAlternatingRowColors(true);
    tree_->setAnimated(false);
    tree_->setIndentation(18);
    tree_->setStyleSheet(QStringLiteral("QTreeView::item { padding: 3px 2px; }"));
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->installEventFilter(this);
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        if (item && item->childCount() == 0) activate(item);
    });
    setCentralWidget(tree_);

    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("statusLine"));
    sessionLabel_ = new QLabel(sessionText(session_), this);
    sessionLabel_->setObjectName(QStringLiteral("session"));
    statusBar()->addWidget(statusLabel_, 1);
    statusBar()->addPermanentWidget(sessionLabel_);
    if (auto* qt = dynamic_cast<QtServices*>(&services())) {
        qt->setStatusLabel(statusLabel_);
        qt->setToolbar(statusBar());
    }

    reload();
    place();
    tree_->setFocus();
}

QString MainWindow::placeKey() const {
    const QString ws = session_.workstation.trimmed();
    return QStringLiteral("ventanas/%1/principal").arg(ws.isEmpty() ? QStringLiteral("-") : ws);
}

void MainWindow::place() {
    const QSettings settings;
    if (restoreGeometry(settings.value(placeKey()).toByteArray())) return;
    // Wide enough for the longest entry of each column, over every line:
    // the view's own hints measure only the lines it would show.
    int rows = 0, names = 0, programs = 0;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        ++rows;
        int depth = 1;
        for (const QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
        names = std::max(names, QFontMetrics((*it)->font(0)).horizontalAdvance((*it)->text(0)) +
                                    depth * tree_->indentation());
        programs =
            std::max(programs, QFontMetrics((*it)->font(1)).horizontalAdvance((*it)->text(1)));
    }
    const QAbstractItemView* view = tree_;
    const int rowHeight = std::max(view->sizeHintForRow(0), fontMetrics().height() + 6);
    // Each cell's padding and margins, the frame and a scroll bar.
    const int cell = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 8;
    const int width = names + programs + 2 * cell + tree_->verticalScrollBar()->sizeHint().width() +
                      2 * tree_->frameWidth() + 40;
    const int height = rows * rowHeight + tree_->header()->sizeHint().height() +
                       menuBar()->sizeHint().height() + statusBar()->sizeHint().height() + 40;
    QSize size(std::max(width, 640), std::max(height, 480));
    if (const QScreen* sc = screen()) {
        const QRect room = sc->availableGeometry();
        size = size.boundedTo(room.size() * 9 / 10);
        resize(size);
        move(room.center() - rect().center());
        return;
    }
    resize(size);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    QSettings().setValue(placeKey(), saveGeometry());
    QMainWindow::closeEvent(e);
}

void MainWindow::reload() {
    QString error;
    const std::vector<Menu> menus = menuTree(db_, session_.user, &error);
    if (!error.isEmpty())
        services().error(QStringLiteral("No se pudo leer el menú: %1").arg(error));

    tree_->clear();
    const QColor muted = palette().color(QPalette::PlaceholderText);
    for (const Menu& m : menus) {
        auto* node = new QTreeWidgetItem(tree_, {m.name});
        node->setData(0, MenuRole, m.code);
        QFont bold = node->font(0);
        bold.setBold(true);
        node->setFont(0, bold);
        for (const MenuOption& o : m.options) {
            auto* item =
                new QTreeWidgetItem(node, {o.name, Registry::instance().displayName(o.program)});
            item->setData(0, ProgramRole, o.program);
            item->setData(0, MenuRole, o.menu);
            item->setData(0, OptionRole, o.option);
            item->setForeground(1, muted);
            if (!o.help.isEmpty()) item->setToolTip(0, o.help);
        }
    }
    if (menus.empty()) {
        auto* none = new QTreeWidgetItem(
            tree_, {QStringLiteral("No hay opciones de menú para este usuario")});
        none->setFlags(Qt::ItemIsEnabled);
        none->setForeground(0, muted);
    }
    tree_->expandAll();
    if (!menus.empty()) {
        QTreeWidgetItem* first = tree_->topLevelItem(0);
        tree_->setCurrentItem(first->childCount() > 0 ? first->child(0) : first);
    }
}

void MainWindow::activate(QTreeWidgetItem* item) {
    if (!item) return;
    const QString program = item->data(0, ProgramRole).toString();
    if (program.isEmpty()) {
        if (item->childCount() > 0) item->setExpanded(!item->isExpanded());
        return;
    }
    startProgram(db_, session_.user, program);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tree_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            activate(tree_->currentItem());
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace vuk::app
