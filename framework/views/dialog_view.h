#pragma once
// The generic Qt view of dialogs: a caption banner, the labelled fields and
// the row of picture buttons, drawn from the engine's state; keys, typing
// and clicks go to the engine.

#include <memory>
#include <vector>

#include "framework/frames/dialog.h"
#include "framework/views/screenview.h"

class QLabel;

namespace vuk::ui {

// The dialogs' window colour, 0xRRGGBB: their labels stand on it in white.
constexpr int kDialogColour = 0x706068;

class DialogView : public ScreenView {
  public:
    explicit DialogView(std::shared_ptr<DialogScreen> s, QWidget* parent = nullptr);
    ~DialogView() override;
    DialogScreen& screen() const { return *s_; }
    void sync() override;

  protected:
    bool keepsKey(QObject* o, Key k) const override;
    int screenColour() const override { return kDialogColour; }

  private:
    void build();

    std::shared_ptr<DialogScreen> s_;
    QLabel* caption_ = nullptr;
    QLabel* program_ = nullptr;
    QLabel* status_ = nullptr;
};

// The maker the Qt host uses for screens of the dialog frame.
QDialog* makeDialogView(std::shared_ptr<Screen> s, QWidget* parent);

}  // namespace vuk::ui
