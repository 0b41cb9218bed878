#include "framework/screenview.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include "framework/view.h"

namespace vuk::ui {

ScreenView::ScreenView(std::shared_ptr<Screen> s, QWidget* parent)
    : QDialog(parent), engine_(std::move(s)) {}

ScreenView::~ScreenView() {
    qApp->removeEventFilter(this);
    engine_->setListener({});
}

void ScreenView::attach() {
    engine_->setListener([this](unsigned what) { changed(what); });
    qApp->installEventFilter(this);
    sync();
}

void ScreenView::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (centred_)
        if (const QScreen* sc = QDialog::screen())
            move(sc->availableGeometry().center() - rect().center());
    focusFromEngine();
}

void ScreenView::changed(unsigned what) {
    if (what & Closed) {
        QTimer::singleShot(0, this, [this] { done(0); });
        return;
    }
    if (!syncing_) sync();
}

QWidget* ScreenView::fieldOrButton(const Focus& f) const {
    if (f.kind == Focus::Field && f.index >= 0) return editors_[size_t(f.index)];
    if (f.kind == Focus::Button && f.index >= 0) return buttons_[size_t(f.index)];
    return nullptr;
}

QWidget* ScreenView::focusTarget() const {
    QWidget* target = fieldOrButton(engine_->focus());
    return target && target->isVisible() ? target : nullptr;
}

void ScreenView::focusFromEngine() {
    if (!isVisible() || engine_->isClosed()) return;
    QWidget* target = focusTarget();
    if (target && !target->hasFocus()) {
        syncing_ = true;
        target->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(target)) e->selectAll();
        syncing_ = false;
    }
}

int ScreenView::editorField(QObject* o) const {
    for (size_t i = 0; i < editors_.size(); ++i)
        if (editors_[i] && editors_[i] == o) return int(i);
    return -1;
}

void ScreenView::focusedByPerson(QObject* o) {
    if (syncing_) return;
    const int i = editorField(o);
    if (i >= 0) {
        if (!engine_->focusField(engine_->fields()[size_t(i)].name))
            QTimer::singleShot(0, this, [this] { focusFromEngine(); });
        return;
    }
    for (size_t b = 0; b < buttons_.size(); ++b)
        if (buttons_[b] == o) engine_->focusButton(engine_->buttons()[b].name);
}

bool ScreenView::eventFilter(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || (w != this && !isAncestorOf(w))) return false;
    switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            const auto key = screenKey(k);
            if (!key) return otherKey(o, k);
            if (keepsKey(o, *key)) return false;
            engine_->key(*key);
            if (!engine_->isClosed()) sync();
            return true;
        }
        case QEvent::ShortcutOverride:
            // Function keys and Enter belong to the screen, not to shortcuts.
            if (screenKey(static_cast<QKeyEvent*>(e))) e->accept();
            return false;
        case QEvent::FocusIn:
            focusedByPerson(o);
            return false;
        default:
            return false;
    }
}

void ScreenView::askClose() {
    engine_->requestClose();
}

void ScreenView::closeEvent(QCloseEvent* e) {
    if (!engine_->isClosed()) askClose();
    if (engine_->isClosed())
        e->accept();
    else
        e->ignore();
}

void ScreenView::reject() {
    // Esc reaches the screen through the key filter; the close box through
    // closeEvent. A reject from elsewhere asks the screen to close.
    if (!engine_->isClosed()) askClose();
    if (engine_->isClosed()) QDialog::reject();
}

}  // namespace vuk::ui
