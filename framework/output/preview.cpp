#include "framework/output/preview.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>

namespace vuk {

void previewWindow(QPrinter& printer, const QString& title,
                   const std::function<void(QPrinter*)>& paint, const QString& exportTip,
                   const std::function<void()>& exportIt) {
    QPrintPreviewDialog dlg(&printer, QApplication::activeWindow());
    dlg.setWindowTitle(title);
    // A window manager maximises it; without one it still covers most of
    // the screen rather than its own small default.
    if (const QScreen* sc = dlg.screen()) {
        const QRect room = sc->availableGeometry();
        dlg.resize(room.width() * 9 / 10, room.height() * 9 / 10);
        dlg.move(room.center() - dlg.rect().center());
    }
    dlg.setWindowState(dlg.windowState() | Qt::WindowMaximized);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, paint);
    // The page as wide as the window: a line of a report reads at once.
    for (QAction* a : dlg.findChildren<QAction*>())
        if (a->objectName() == QLatin1String("fitWidthAction")) a->setChecked(true);
    if (auto* pv = dlg.findChild<QPrintPreviewWidget*>()) pv->fitToWidth();
    if (auto* bar = dlg.findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* exp = bar->addAction(QStringLiteral("Exportar"));
        exp->setToolTip(exportTip);
        QObject::connect(exp, &QAction::triggered, &dlg, exportIt);
    }
    dlg.exec();
}

}  // namespace vuk
