#pragma once
// The generic Qt view of wizards: the session header, the page frame (tabs
// hidden or shown), the page fields and the four picture buttons, drawn from
// the engine's state; keys, typing and clicks go to the engine.

#include <memory>
#include <vector>

#include "framework/frames/wizard.h"
#include "framework/views/screenview.h"

class QLabel;
class QStackedWidget;
class QTabWidget;

namespace vuk::ui {

class WizardView : public ScreenView {
  public:
    explicit WizardView(std::shared_ptr<WizardScreen> s, QWidget* parent = nullptr);
    ~WizardView() override;
    WizardScreen& screen() const { return *s_; }
    void sync() override;

  protected:
    bool keepsKey(QObject* o, Key k) const override;
    bool takeChoice(const QString& field, const QString& value) override;
    bool secret(const QString& field) const override;

  private:
    void build();
    QWidget* buildPage(int n);

    std::shared_ptr<WizardScreen> s_;
    QLabel* company_ = nullptr;
    QLabel* user_ = nullptr;
    QLabel* workstation_ = nullptr;
    QLabel* program_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
};

// The maker the Qt host uses for screens of the wizard frame.
QDialog* makeWizardView(std::shared_ptr<Screen> s, QWidget* parent);

}  // namespace vuk::ui
