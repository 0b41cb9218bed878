#include <QSet>
#include <QtGlobal>

#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "framework/frames/record_detail.h"

namespace vuk::ui {

using namespace recorddetail;

// ---------------------------------------------------------------- focus

int RecordScreen::focusPos() const {
    if (focus_.kind != Focus::Field || focus_.index < 0) return -1;
    return posOf_[size_t(focus_.index)];
}

int RecordScreen::firstEnterable(int fromPos, int step) const {
    for (int p = fromPos; p >= 0 && p < int(tab_.size()); p += step)
        if (enterable(tab_[size_t(p)])) return p;
    return -1;
}

std::vector<Focus> RecordScreen::focusChain() const {
    std::vector<Focus> chain;
    for (int fi : tab_)
        if (enterable(fi)) chain.push_back({Focus::Field, fi});
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].shown && buttons_[i].enabled) chain.push_back({Focus::Button, int(i)});
    return chain;
}

bool RecordScreen::arrive(int pos, int /*fromPos*/, bool /*backward*/) {
    Sec& s = secAt(pos);
    const int si = int(&s - secs_.data());
    const int from = lastSection_;
    const bool other = anyFocus_ && from != si;
    if (pos != s.keyPos) s.entered = true;
    if (other && !leaveCheck(from, si)) return false;
    if (isTop(s) && pending_) {
        commitNow(false);
        if (closed_) return false;
    }
    if (s.inserted && isTop(s) && def_->exactKey) {
        // A screen opened on one record keeps it after inserting it, and
        // from then on changes it: opened to insert, it does not insert the
        // same record again when its header is entered once more.
        s.inserted = false;
        if (explicit_ == QLatin1String("INS")) explicit_ = QStringLiteral("UPD");
        if (automatic() || explicit_ == QLatin1String("UPD")) s.mode = QStringLiteral("UPD");
    } else if (s.inserted) {
        continuousEntry(s);
    }
    if (other) {
        setCurrent(s);
        setMode(s);
        lastValidated_ = s.keyPos - 1;
        lastSection_ = si;
        if (!sweep(pos)) return false;
    }
    anyFocus_ = true;
    lastSection_ = si;
    setFocus({Focus::Field, tab_[size_t(pos)]});
    showMode();
    notify(Repaint);
    return true;
}

bool RecordScreen::moveTo(int pos, bool validateLeaving) {
    if (pos < 0 || closed_) return false;
    const int from = focusPos();
    if (from == pos) {
        setFocus({Focus::Field, tab_[size_t(pos)]});
        return true;
    }
    const bool forward = from >= 0 && pos > from;
    if (validateLeaving) {
        if (forward) {
            if (!sweep(pos)) return false;
        } else if (from >= 0 && from == secAt(from).keyPos && lastValidated_ < from) {
            if (!validate(from)) {
                notify(Repaint);
                return false;
            }
        }
    }
    if (!forward) lastValidated_ = std::min(lastValidated_, pos - 1);
    return arrive(pos, from, !forward);
}

void RecordScreen::focusButtonIndex(int b) {
    setFocus({Focus::Button, b});
    notify(Repaint);
}

void RecordScreen::moveFocus(int step) {
    auto chain = focusChain();
    if (chain.empty()) return;
    int at = -1;
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i] == focus_) at = int(i);
    const int n = int(chain.size());
    const int nextAt = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    const Focus target = chain[size_t(nextAt)];
    if (target.kind == Focus::Field) {
        moveTo(posOf_[size_t(target.index)], true);
        return;
    }
    const int from = focusPos();
    if (step > 0 && from >= 0) {
        // Onto the buttons: the rest of the section is checked and written.
        if (!sweep(cur().confirmPos + 1)) return;
        const Button& b = buttons_[size_t(target.index)];
        if (b.name == QLatin1String("Confirmar") &&
            (lastKey_ == Key::Tab || lastKey_ == Key::Enter)) {
            if (secs_.size() == 1) {
                lastValidated_ = -1;
                moveTo(cur().keyPos, false);
                return;
            }
        }
    } else if (from >= 0 && from == secAt(from).keyPos && lastValidated_ < from) {
        if (!validate(from)) return;
    }
    focusButtonIndex(target.index);
}

bool RecordScreen::focusField(const QString& name, Leave how) {
    if (busy()) return false;
    const int i = fieldIndex(name);
    if (i < 0 || posOf_[size_t(i)] < 0 || !enterable(i)) return false;
    (void)how;
    if (!(focus_ == Focus{Focus::Field, i}) && !settleTyping()) return false;
    return moveTo(posOf_[size_t(i)], true);
}

bool RecordScreen::focusButton(const QString& name) {
    if (busy() || !settleTyping()) return false;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].name != name || !buttons_[i].shown || !buttons_[i].enabled) continue;
        focusButtonIndex(int(i));
        return true;
    }
    return false;
}

bool RecordScreen::type(const QString& name, const QString& text) {
    if (busy()) return false;
    const int i = fieldIndex(name);
    if (i < 0 || posOf_[size_t(i)] < 0 || !enterable(i)) return false;
    if (!(focus_.kind == Focus::Field && focus_.index == i) && !focusField(name)) return false;
    if (!(focus_.kind == Focus::Field && focus_.index == i)) return false;
    const int pos = posOf_[size_t(i)];
    Sec& s = secAt(pos);
    Field& f = fields_[size_t(i)];
    const Value was = f.value;
    const bool ok = f.take(text);
    s.typed = true;
    if (pos == s.keyPos) {
        s.entered = true;
        if (ok && f.kind == FieldKind::Choice) {
            // A choice in the key reads its row at once.
            if (validKey(s))
                lastValidated_ = pos;
            else if (!(f.value == was) && var(s.ownKey) == f.value)
                f.value = was;
        }
    }
    notify(Repaint);
    return ok;
}

void RecordScreen::navigate(Key k) {
    if (focus_.kind == Focus::Button) {
        if (k == Key::Enter) {
            click(buttons_[size_t(focus_.index)].name);
            return;
        }
    } else if (k == Key::Left || k == Key::Right || k == Key::PageUp || k == Key::PageDown) {
        return;
    }
    switch (k) {
        case Key::Enter:
        case Key::Tab:
        case Key::Down:
            moveFocus(+1);
            break;
        case Key::BackTab:
        case Key::Up:
            moveFocus(-1);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- commands

bool RecordScreen::pressOwn(const Button& b) {
    if (b.name == QLatin1String("Confirmar"))
        confirm();
    else if (b.name == QLatin1String("Salir"))
        back();
    else if (b.name == QLatin1String("Eliminar"))
        remove();
    else if (b.name == QLatin1String("Ayuda"))
        doHelp();
    else if (b.name == QLatin1String("|<"))
        first();
    else if (b.name == QLatin1String("<"))
        previous();
    else if (b.name == QLatin1String(">"))
        next();
    else if (b.name == QLatin1String(">|"))
        last();
    else if (b.name == QLatin1String("Seleccionar"))
        select();
    else
        return false;
    notify(Repaint);
    return true;
}

bool RecordScreen::menu(const QString& command) {
    if (busy() || !keysRunning_.empty()) return false;
    const QString c = command.trimmed().toLower();
    if (c != QLatin1String("contenido") && c != QLatin1String("help") && !settleTyping())
        return true;
    const std::pair<const char*, void (RecordScreen::*)()> commands[] = {
        {"primero", &RecordScreen::first},      {"first", &RecordScreen::first},
        {"anterior", &RecordScreen::previous},  {"previous", &RecordScreen::previous},
        {"siguiente", &RecordScreen::next},     {"next", &RecordScreen::next},
        {"ultimo", &RecordScreen::last},        {"last", &RecordScreen::last},
        {"seleccionar", &RecordScreen::select}, {"select", &RecordScreen::prompt},
        {"eliminar", &RecordScreen::remove},    {"delete record", &RecordScreen::remove},
        {"cerrar", &RecordScreen::back},        {"close", &RecordScreen::back},
    };
    for (const auto& [name, fn] : commands) {
        if (c == QLatin1String(name)) {
            (this->*fn)();
            notify(Repaint);
            return true;
        }
    }
    if (c == QLatin1String("confirmar") || c == QLatin1String("confirm")) {
        const int b = [&] {
            for (size_t i = 0; i < buttons_.size(); ++i)
                if (buttons_[i].name == QLatin1String("Confirmar")) return int(i);
            return -1;
        }();
        if (b >= 0 && !dsp_) {
            const int from = focusPos();
            if (from >= 0 && !sweep(cur().confirmPos + 1)) return true;
            focusButtonIndex(b);
            confirm();
        }
        return true;
    }
    if (c == QLatin1String("contenido")) {
        doHelp();
        return true;
    }
    return Screen::menu(command);
}

bool RecordScreen::accessKey(QChar letter) {
    const Button* b = accessKeyButton(letter);
    if (!b) return false;
    if (busy() || !keysRunning_.empty() || !settleTyping()) return true;
    const QString name = b->name;
    // As the button reached from the keyboard: the section the clerk is in
    // is checked and written first.
    if (focusPos() >= 0 && !sweep(cur().confirmPos + 1)) return true;
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].name == name) focusButtonIndex(int(i));
    click(name);
    return true;
}

void RecordScreen::confirm(bool byKey) {
    if (dsp_ || closed_) return;
    Sec& s = cur();
    if (!sweep(s.confirmPos + 1)) return;
    if (closed_) return;
    if (secs_.size() == 1) {
        lastValidated_ = -1;
        moveTo(s.keyPos, false);
        return;
    }
    if (byKey) return;
    Sec& target = s.subs.empty() ? s : secs_[size_t(s.subs.front())];
    const int at = firstEnterable(target.keyPos);
    if (at < 0) return;
    // The next row starts at the key, read again when it is left: also when
    // the cursor already stood on it, confirming a row never typed into.
    lastValidated_ = std::min(lastValidated_, at - 1);
    moveTo(at, false);
}

void RecordScreen::navigation(int code) {
    if (closed_) return;
    Sec& s = cur();
    const int keyAt = firstEnterable(s.keyPos);
    if (keyAt >= 0 && focusPos() != keyAt) moveTo(keyAt, false);
    if (closed_ || !s.def->navigable) return;
    if (!discardOk(s)) return;
    int r = mv(s, code);
    if (r == 0) r = mv(s, 6);
    if (r == 0) {
        loadObj(s, 2);
        lastValidated_ = s.keyPos - 1;  // the key is read again when it is left
    }
    notify(Repaint);
}

void RecordScreen::first() {
    navigation(1);
}
void RecordScreen::previous() {
    navigation(3);
}
void RecordScreen::next() {
    navigation(2);
}
void RecordScreen::last() {
    navigation(4);
}

void RecordScreen::select() {
    if (closed_) return;
    Sec& s = cur();
    if (!s.def->keyPicker.isEmpty()) {
        call(s.def->keyPicker, {var(s.ownKey)});
        if (mv(s, 5) == 0) {
            if (!isTop(s) || automatic()) s.mode = QStringLiteral("UPD");
            loadObj(s, 2);
            lastValidated_ = s.keyPos - 1;
        }
    }
    const int at = firstEnterable(s.keyPos);
    if (at >= 0) moveTo(at, false);
    notify(Repaint);
}

void RecordScreen::prompt() {
    if (dsp_ || closed_) return;
    Field* f = field(underCursor_);
    if (!f || f->picker.program.isEmpty()) return;
    const int fi = fieldIndex(f->name);
    if (posOf_[size_t(fi)] < 0 || posSection_[size_t(posOf_[size_t(fi)])] != current_) return;
    const QString name = f->name;
    callPicker(*f);
    // What the picker chose shows its name at once; the field's checks wait
    // until it is left.
    if (!closed_ && Context::instance().hasDb()) runLookups(cur(), false, name);
}

void RecordScreen::promptFor(const QString& name) {
    if (dsp_ || busy() || !settleTyping()) return;
    const int i = fieldIndex(name);
    if (i < 0 || posOf_[size_t(i)] < 0 || !enterable(i)) return;
    if (!moveTo(posOf_[size_t(i)], true)) return;
    prompt();
}

void RecordScreen::remove() {
    if (dsp_ || closed_) return;
    formDelete(cur());
    if (!closed_ && automatic()) {
        const int at = firstEnterable(cur().positions.empty() ? 0 : cur().positions.front());
        if (at >= 0 && focusPos() != at && !enterable(tab_[size_t(cur().keyPos)]))
            setFocus({Focus::Field, tab_[size_t(at)]});
    }
    notify(Repaint);
}

void RecordScreen::back() {
    if (closed_) return;
    if (isTop(cur())) {
        closeSequence();
        return;
    }
    const Sec& p = secs_[size_t(cur().parent)];
    const int at = firstEnterable(p.keyPos);
    if (at < 0) {
        // Nowhere to go back to (display-only): the screen closes as from
        // its top section, committing, so no lock outlives it.
        closeSequence();
        return;
    }
    moveTo(at, false);
}

bool RecordScreen::closeSequence() {
    if (!leaveCheck(current_, -1)) return false;
    // Committing also when nothing was written: no lock outlives the screen.
    if ((pending_ || locksHeld_) && !commitNow(true)) return false;
    if (def_->closing) def_->closing(*this);
    release();
    return true;
}

void RecordScreen::closeBox() {
    // Closing writes what is on screen: a text that could not be taken stops it.
    if (busy() || !settleTyping()) return;
    closeSequence();
}

bool RecordScreen::canLeave() {
    if (!settleTyping()) return false;
    // Esc and the close command: a section up, or the closing sequence.
    if (!isTop(cur())) {
        back();
        return false;
    }
    if (!leaveCheck(current_, -1)) return false;
    if ((pending_ || locksHeld_) && !commitNow(true)) return false;
    if (def_->closing) def_->closing(*this);
    return true;
}

}  // namespace vuk::ui
