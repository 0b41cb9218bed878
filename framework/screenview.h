#pragma once
// What the generic Qt views of the screen frames share: the window that
// hands keys to its engine, maps focus between the editors and buttons it
// drew and the engine's focus, and asks the engine before it closes. Each
// frame draws its own widgets and says where it differs through the hooks.

#include <QDialog>
#include <memory>
#include <vector>

#include "framework/screen.h"

class QKeyEvent;
class QToolButton;

namespace vuk::ui {

class ScreenView : public QDialog {
  public:
    ~ScreenView() override;
    // Draws the engine's state.
    virtual void sync() = 0;

  protected:
    ScreenView(std::shared_ptr<Screen> s, QWidget* parent);
    // Listens to the engine, filters keys and draws; the frame calls it
    // once its widgets are built.
    void attach();

    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void showEvent(QShowEvent* e) override;

    // Whether the widget keeps a screen key for itself (moving its cursor,
    // choosing in its list).
    virtual bool keepsKey(QObject* o, Key k) const = 0;
    // A key press that is no screen key; true when used.
    virtual bool otherKey(QObject*, QKeyEvent*) { return false; }
    // A person put the focus on a widget: the engine hears of it.
    virtual void focusedByPerson(QObject* o);
    // The widget the engine's focus stands on, if any.
    virtual QWidget* focusTarget() const;
    // Asks the engine to close (Salir, Esc, the close box).
    virtual void askClose();
    virtual void changed(unsigned what);

    void focusFromEngine();
    int editorField(QObject* o) const;
    // The editor or button of a field or button focus.
    QWidget* fieldOrButton(const Focus& f) const;

    std::vector<QWidget*> editors_;      // by field index; null where none
    std::vector<Value> drawn_;           // each editor's value when last drawn
    std::vector<QToolButton*> buttons_;  // by button index
    bool syncing_ = false;
    bool centred_ = false;  // moved to the middle of the screen whenever shown

  private:
    std::shared_ptr<Screen> engine_;
};

}  // namespace vuk::ui
