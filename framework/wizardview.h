#pragma once
// The generic Qt view of wizards: the session header, the page frame (tabs
// hidden or shown), the page fields and the four picture buttons, drawn from
// the engine's state; keys, typing and clicks go to the engine.

#include <QDialog>
#include <memory>
#include <vector>

#include "framework/wizard.h"

class QLabel;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace vuk::ui {

class WizardView : public QDialog {
  public:
    explicit WizardView(std::shared_ptr<WizardScreen> s, QWidget* parent = nullptr);
    ~WizardView() override;
    WizardScreen& screen() const { return *s_; }
    void sync();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void showEvent(QShowEvent* e) override;

  private:
    void build();
    QWidget* buildPage(int n);
    QWidget* editorFor(size_t field);
    void changed(unsigned what);
    void focusFromEngine();
    int editorField(QObject* o) const;

    std::shared_ptr<WizardScreen> s_;
    QLabel* company_ = nullptr;
    QLabel* user_ = nullptr;
    QLabel* workstation_ = nullptr;
    QLabel* program_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    std::vector<QWidget*> editors_;  // by field index; null where none
    std::vector<Value> drawn_;
    std::vector<QToolButton*> buttons_;  // by button index
    bool syncing_ = false;
};

// The maker the Qt host uses for screens of the wizard frame.
QDialog* makeWizardView(std::shared_ptr<Screen> s, QWidget* parent);

}  // namespace vuk::ui
