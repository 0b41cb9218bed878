#include <QDir>
#include <algorithm>
#include <exception>

#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "framework/frames/screen.h"

namespace vuk::ui {

// ---------------------------------------------------------------- keys, buttons, menu

void Screen::navigate(Key k) {
    switch (focus_.kind) {
        case Focus::Button:
            if (k == Key::Enter) {
                click(buttons_[size_t(focus_.index)].name);
                return;
            }
            break;
        case Focus::Field:
            if (k == Key::Left || k == Key::Right || k == Key::PageUp || k == Key::PageDown) return;
            break;
        default:
            break;
    }
    switch (k) {
        case Key::Enter:
        case Key::Tab:
        case Key::Down:
        case Key::Right:
            moveFocus(+1);
            break;
        case Key::BackTab:
        case Key::Up:
        case Key::Left:
            moveFocus(-1);
            break;
        default:
            break;
    }
}

void Screen::key(Key k) {
    if (closed_ || closing_) return;
    lastKey_ = k;
    if (busy() || !keysRunning_.empty()) return;
    // Esc and F1 leave nothing; the arrows that move inside a field stay in it.
    const bool inField =
        k == Key::Left || k == Key::Right || k == Key::PageUp || k == Key::PageDown;
    if (k != Key::Esc && k != Key::F1 && !(inField && focus_.kind == Focus::Field) &&
        !settleTyping())
        return;
    switch (k) {
        case Key::CtrlHome:
            doFirst();
            notify(Cursor);
            return;
        case Key::CtrlPgUp:
            doPrevious();
            notify(Cursor);
            return;
        case Key::CtrlPgDn:
            doNext();
            notify(Cursor);
            return;
        case Key::CtrlEnd:
            doLast();
            notify(Cursor);
            return;
        case Key::Esc:
            requestClose();
            return;
        case Key::F1:
            helpUnderCursor();
            return;
        case Key::Enter:
        case Key::Tab:
        case Key::BackTab:
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
        case Key::PageUp:
        case Key::PageDown:
            navigate(k);
            return;
        default:
            break;
    }
    auto it = keys_.find(k);
    if (it == keys_.end() || it->second.kind == KeyAction::None) return;  // swallowed
    if (k == Key::AltC) {
        // Alt+C clicks Confirmar, hidden or not.
        if (Button* b = button(QStringLiteral("Confirmar"))) press(*b);
        return;
    }
    const KeyAction action = it->second;
    keysRunning_.insert(k);
    beforeKeyEvent();
    switch (action.kind) {
        case KeyAction::Events:
            for (const QString& e : action.events) {
                if (closed_) break;
                wrapper(e);
            }
            break;
        case KeyAction::Refresh:
            firstLoad_ = false;
            doRefresh();
            break;
        case KeyAction::Previous:
            doPrevious();
            notify(Cursor);
            break;
        case KeyAction::Next:
            doNext();
            notify(Cursor);
            break;
        case KeyAction::None:
            break;
    }
    keysRunning_.erase(k);
}

void Screen::click(const QString& name) {
    if (busy() || !keysRunning_.empty()) return;
    Button* b = button(name);
    if (!b || !b->shown || !b->enabled) return;
    if (b->does != Builtin::Close && b->does != Builtin::Help && !settleTyping()) return;
    press(*b);
}

const Button* Screen::accessKeyButton(QChar letter) const {
    for (const Button& b : buttons_)
        if (!b.accessKey.isNull() && b.accessKey == letter.toUpper() && b.shown && b.enabled)
            return &b;
    return nullptr;
}

bool Screen::accessKey(QChar letter) {
    const Button* b = accessKeyButton(letter);
    if (!b) return false;
    click(b->name);
    return true;
}

void Screen::press(const Button& button) {
    const Button b = button;  // the event may change the buttons
    if (pressOwn(b)) return;
    const Focus back = focus_;
    keepFocus_ = false;
    switch (b.does) {
        case Builtin::Event:
            runEvent(b.event);
            break;
        case Builtin::Enter:
            doEnter();
            break;
        case Builtin::Close:
            requestClose();
            return;
        case Builtin::Refresh:
            doRefresh();
            break;
        case Builtin::Help:
            doHelp();
            break;
        case Builtin::Nothing:
            break;
    }
    if (!closed_ && focus_ != back && !keepFocus_) setFocus(back);
    keepFocus_ = false;
}

std::vector<const Screen::Event*> Screen::menuEvents() const {
    std::vector<const Event*> order;
    if (!menuOrder_.isEmpty()) {
        for (const QString& n : menuOrder_)
            for (const auto& e : events_)
                if (e.name == n && e.menu) order.push_back(&e);
    } else {
        for (const auto& e : events_)
            if (e.menu) order.push_back(&e);
    }
    return order;
}

QStringList Screen::menuEntries() const {
    QStringList out;
    for (const Event* e : menuEvents()) out << e->caption;
    return out;
}

bool Screen::menu(const QString& command) {
    if (busy() || !keysRunning_.empty()) return false;
    const QString c = command.trimmed();
    for (const Event* e : menuEvents()) {
        if (e->caption.compare(c, Qt::CaseInsensitive) == 0) {
            if (settleTyping()) wrapper(e->name);
            return true;
        }
    }
    const QString l = c.toLower();
    if (l != "help" && l != "close" && l != "exit" && l != "help index" && !settleTyping())
        return true;
    if (l == "help") {
        doHelp();
    } else if (l == "close") {
        requestClose();
    } else if (l == "confirm") {
        doEnter();
    } else if (l == "exit") {
        for (auto& s : Screen::openScreens()) s->release();
    } else if (l == "help index") {
        services().help(0, QString(), QString());
    } else if (l == "first") {
        doFirst();
    } else if (l == "previous") {
        doPrevious();
    } else if (l == "next") {
        doNext();
    } else if (l == "last") {
        doLast();
    } else if (l == "refresh") {
        doRefresh();
    } else if (l == "select") {
        pick();
    } else if (l == "status bar") {
        services().showToolbar(!services().toolbarShown());
    } else if (l == "delete record" || l == "copy" || l == "cut" || l == "paste" || l == "delete" ||
               l == "select all" || l == "toolbar") {
        // The view's clipboard and toolbar; nothing of the screen's own.
    } else {
        return false;
    }
    notify(Repaint | Cursor);
    return true;
}

}  // namespace vuk::ui
