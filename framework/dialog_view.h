#pragma once
// The generic Qt view of dialogs: a caption banner, the labelled fields and
// the row of picture buttons, drawn from the engine's state; keys, typing
// and clicks go to the engine.

#include <QDialog>
#include <memory>
#include <vector>

#include "framework/dialog.h"

class QLabel;
class QToolButton;

namespace vuk::ui {

class DialogView : public QDialog {
  public:
    explicit DialogView(std::shared_ptr<DialogScreen> s, QWidget* parent = nullptr);
    ~DialogView() override;
    DialogScreen& screen() const { return *s_; }
    void sync();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void showEvent(QShowEvent* e) override;

  private:
    void build();
    QWidget* editorFor(size_t field);
    void changed(unsigned what);
    void focusFromEngine();
    int editorField(QObject* o) const;

    std::shared_ptr<DialogScreen> s_;
    QLabel* caption_ = nullptr;
    QLabel* program_ = nullptr;
    QLabel* status_ = nullptr;
    std::vector<QWidget*> editors_;  // by field index; null where none
    std::vector<QLabel*> labels_;
    std::vector<Value> drawn_;
    std::vector<QToolButton*> buttons_;  // by button index
    bool syncing_ = false;
};

// The maker the Qt host uses for screens of the dialog frame.
QDialog* makeDialogView(std::shared_ptr<Screen> s, QWidget* parent);

}  // namespace vuk::ui
