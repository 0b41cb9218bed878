#pragma once
// The generic Qt view of record screens: the banner with the session
// header and the mode, the sections' fields with their masks and prompt
// buttons, and the command buttons. It draws any record screen from its
// engine's state and hands keys, typing and clicks to it.

#include <memory>
#include <vector>

#include "framework/frames/record.h"
#include "framework/views/screenview.h"

class QLabel;
class QToolButton;

namespace vuk::ui {

class RecordView : public ScreenView {
  public:
    explicit RecordView(std::shared_ptr<RecordScreen> s, QWidget* parent = nullptr);
    ~RecordView() override;
    RecordScreen& screen() const { return *s_; }
    void sync() override;

  protected:
    bool keepsKey(QObject* o, Key k) const override;
    void focusedByPerson(QObject* o) override;
    QWidget* focusTarget() const override;
    void askClose() override;

  private:
    void build();

    std::shared_ptr<RecordScreen> s_;
    std::vector<std::pair<QString, QToolButton*>> prompts_;
    QLabel* company_ = nullptr;
    QLabel* mode_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* program_ = nullptr;
};

// The view of a record screen, as the Qt host makes it.
QDialog* makeRecordView(std::shared_ptr<Screen> s, QWidget* parent);

}  // namespace vuk::ui
