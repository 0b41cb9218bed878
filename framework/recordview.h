#pragma once
// The generic Qt view of record screens: the banner with the session
// header and the mode, the sections' fields with their masks and prompt
// buttons, and the command buttons. It draws any record screen from its
// engine's state and hands keys, typing and clicks to it.

#include <QDialog>
#include <memory>
#include <vector>

#include "framework/record.h"

class QLabel;
class QToolButton;

namespace vuk::ui {

class RecordView : public QDialog {
  public:
    explicit RecordView(std::shared_ptr<RecordScreen> s, QWidget* parent = nullptr);
    ~RecordView() override;
    RecordScreen& screen() const { return *s_; }
    void sync();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void showEvent(QShowEvent* e) override;

  private:
    void build();
    void changed(unsigned what);
    void focusFromEngine();
    int editorField(QObject* o) const;

    std::shared_ptr<RecordScreen> s_;
    std::vector<QWidget*> editors_;  // by field index
    std::vector<QLabel*> labels_;
    std::vector<Value> drawn_;
    std::vector<QToolButton*> buttons_;
    std::vector<std::pair<QString, QToolButton*>> prompts_;
    QLabel* company_ = nullptr;
    QLabel* mode_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* program_ = nullptr;
    bool syncing_ = false;
};

// Registers the view as the way the program shows record screens.
void ensureRecordView();

}  // namespace vuk::ui
