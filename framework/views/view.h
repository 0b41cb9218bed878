#pragma once
// The generic Qt views of the screen frames: one widget draws any list
// screen from its engine's state and forwards keys, typing and clicks to it.

#include <QAbstractTableModel>
#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/frames/list.h"
#include "framework/frames/screen.h"
#include "framework/views/screenview.h"

class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QWidget;
class QComboBox;
class QHBoxLayout;
class QKeyEvent;
class QCheckBox;

namespace vuk::ui {

// The screen key of a key press, when it is one the screens handle.
std::optional<Key> screenKey(const QKeyEvent* k);

// A picture name of a button ("Agregar", "reportes", "Cerrar") as an icon:
// the desktop theme's where it has one, else one of our own.
QIcon pictureIcon(const QString& picture);
// Our own drawing of a picture, at a size (the theme's fallback).
QPixmap drawnPicture(const QString& picture, int size);

class GridModel : public QAbstractTableModel {
  public:
    explicit GridModel(ListScreen& s, QObject* parent = nullptr)
        : QAbstractTableModel(parent), s_(s) {}
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void reset() {
        beginResetModel();
        endResetModel();
    }
    void changed();

  private:
    ListScreen& s_;
};

class ListView : public ScreenView {
  public:
    explicit ListView(std::shared_ptr<ListScreen> s, QWidget* parent = nullptr);
    ~ListView() override;
    ListScreen& screen() const { return *s_; }
    // Draws the engine's state.
    void sync() override;

  protected:
    bool keepsKey(QObject* o, Key k) const override;
    bool otherKey(QObject* o, QKeyEvent* k) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void focusedByPerson(QObject* o) override;
    QWidget* focusTarget() const override;
    void changed(unsigned what) override;
    int screenColour() const override;

  private:
    void build();
    QWidget* buildHeader();
    QWidget* buildBanner();
    QHBoxLayout* buildLinks();
    QWidget* buildFilters(bool below);  // the fields above the grid, or those under it
    bool inGrid(QObject* o) const;

    std::shared_ptr<ListScreen> s_;
    QLabel* company_ = nullptr;
    QTableView* grid_ = nullptr;
    GridModel* model_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<QLabel*> links_;
    QElapsedTimer typedAt_;  // the last key typed into the grid, for type-ahead
};

// How the screens of another frame are shown: its view registers a maker of
// the window (a dialog) for a screen of that frame.
using ViewMaker = std::function<QDialog*(std::shared_ptr<Screen>, QWidget* parent)>;
void registerView(const QString& frame, ViewMaker make);
// The window the Qt host opens for a screen (not yet shown); null for a
// frame without a view.
QDialog* makeView(std::shared_ptr<Screen> s, QWidget* parent = nullptr);

// The program's host: a modal screen runs in a nested event loop until it
// closes; a second launch raises its window.
class QtHost : public Host {
  public:
    void show(Screen& s) override;
    void raise(Screen& s) override;
};
// Makes screens open as windows (the program calls this at start).
void installQtHost();

}  // namespace vuk::ui
