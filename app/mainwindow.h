#pragma once
// The main window: the menu tree of the user's options, the session and the
// status line.

#include <QMainWindow>

#include "framework/core/context.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace vuk::app {

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Item data of an option row.
    enum Role { ProgramRole = Qt::UserRole + 1, MenuRole, OptionRole };

    MainWindow(data::Database& db, const Session& session, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return tree_; }
    QLabel* statusLabel() const { return statusLabel_; }
    QLabel* sessionLabel() const { return sessionLabel_; }

    // Rebuilds the tree from the tables (after the rights changed).
    void reload();
    // Starts the option's program; a menu row opens or closes instead.
    void activate(QTreeWidgetItem* item);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Keeps the window's size and place for the next start on this workstation.
    void closeEvent(QCloseEvent* e) override;

  private:
    // Where and how large it was last on this workstation, or the first time
    // large enough for its menu tree, within the screen.
    void place();
    QString placeKey() const;

    data::Database& db_;
    Session session_;
    QTreeWidget* tree_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* sessionLabel_ = nullptr;
};

}  // namespace vuk::app
