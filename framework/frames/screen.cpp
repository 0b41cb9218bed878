#include "framework/frames/screen.h"

#include <QDir>
#include <algorithm>
#include <exception>

#include "framework/core/services.h"
#include "framework/frames/driver.h"

namespace vuk::ui {

namespace {

// Exact comparison, trailing blanks included.
bool sameExact(const Value& a, const Value& b) {
    if (a.isText() && b.isText()) return a.text().padded() == b.text().padded();
    return a == b;
}

const QString kStart = QStringLiteral("START");
const QString kLoad = QStringLiteral("LOAD");
const QString kExit = QStringLiteral("EXIT");

}  // namespace

// ---------------------------------------------------------------- Screen

Screen::Screen(const ScreenDef& def)
    : program_(def.program),
      display_(def.display),
      caption_(def.caption),
      helpContext_(def.helpContext),
      header_(def.header),
      appDir_(def.appDir),
      takesArgument_(def.takesArgument),
      modeless_(def.modeless),
      keys_(def.keys),
      menuOrder_(def.menuOrder),
      pads_(def.pads) {
    // The session header's values come first; the screen's fields follow.
    auto add = [&](const char* name, const Value& shape, const Mask& mask, const char* label,
                   bool visible) {
        Field f;
        f.name = QString::fromUtf8(name);
        f.value = f.old = shape;
        f.mask = mask;
        f.label = QString::fromUtf8(label);
        f.help = f.name;
        f.header = true;
        f.readOnly = true;
        f.visible = visible;
        fields_.push_back(std::move(f));
        return &fields_.back();
    };
    const bool full = header_ == Header::Full || header_ == Header::Console;
    const bool wizard = header_ == Header::Wizard || header_ == Header::WizardBranch;
    if (full || wizard) {
        add("Ucod", num(), Mask(QStringLiteral("999")), "", false);
        add("Usuanom", txt(10), chars(10), "Usuario", true)->upper = def.userCaps;
        add("Puesto", txt(10), chars(10), "Puesto", true);
    }
    if (full || header_ == Header::WizardBranch) {
        add("Scod", num(), Mask(QStringLiteral("999")), "", false);
        add("Sucu", txt(wizard ? 25 : 15), chars(15), "Sucursal", full)->upper = def.branchCaps;
    }
    if (full || wizard || header_ == Header::CompanyOnly)
        add("Tit", txt(def.companyWidth), chars(def.companyWidth), "", true)->upper =
            def.companyCaps;
    if (full) {
        add("Today", date(), Mask(QStringLiteral("99/99/99")), "Fecha", true);
        add("Path", txt(40), chars(40), "", true);
    }
    add("Pgmname", txt(31), chars(31), "", true);
    for (const Field& f : def.fields) {
        fields_.push_back(f);
        if (fields_.back().helpContext == 0) fields_.back().helpContext = helpContext_;
    }
    for (auto& f : fields_)
        if (f.helpContext == 0) f.helpContext = helpContext_;
    // Before START the standard buttons have their first pictures and
    // tooltips; START leaves them as the declaration says.
    startButtons_ = def.buttons;
    buttons_ = def.buttons;
    const auto standard = standardButtons();
    for (auto& b : buttons_) {
        b.shown = b.enabled = true;
        for (const auto& s : standard) {
            if (s.name == b.name) {
                b.tooltip = s.tooltip;
                b.picture = s.picture;
            }
        }
    }
}

Screen::~Screen() = default;

void Screen::setCaption(const QString& c) {
    caption_ = c;
    notify(Repaint);
}

Field* Screen::field(const QString& name) {
    int i = fieldIndex(name);
    return i < 0 ? nullptr : &fields_[size_t(i)];
}

const Field* Screen::field(const QString& name) const {
    int i = fieldIndex(name);
    return i < 0 ? nullptr : &fields_[size_t(i)];
}

int Screen::fieldIndex(const QString& name) const {
    // Each spelling asked is remembered while the fields stay as they are:
    // LOAD events and handlers ask by name once per row.
    if (fieldsKnown_ != fields_.size()) {
        fieldAt_.clear();
        fieldsKnown_ = fields_.size();
    }
    const auto it = fieldAt_.constFind(name);
    if (it != fieldAt_.cend() &&
        (*it < 0 || fields_[size_t(*it)].name.compare(name, Qt::CaseInsensitive) == 0))
        return *it;
    int found = -1;
    for (size_t i = 0; i < fields_.size() && found < 0; ++i)
        if (fields_[i].name == name) found = int(i);
    for (size_t i = 0; i < fields_.size() && found < 0; ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0) found = int(i);
    fieldAt_.insert(name, found);
    return found;
}

Button* Screen::button(const QString& name) {
    for (auto& b : buttons_)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

std::vector<int> Screen::buttonTabs() const {
    std::vector<int> out;
    for (const QString& n : buttonTabOrder())
        for (size_t i = 0; i < buttons_.size(); ++i)
            if (buttons_[i].name == n) out.push_back(int(i));
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (!buttonTabOrder().contains(buttons_[i].name)) out.push_back(int(i));
    return out;
}

bool Screen::programNameShown() const {
    const Field* f = field(QStringLiteral("Pgmname"));
    return f && f->visible;
}

Value& Screen::var(const QString& name) {
    if (Field* f = field(name)) return f->value;
    auto it = own_.find(name);
    if (it != own_.end()) return it->second;
    return own_[name];
}

Value& Screen::declare(const QString& name, const Value& shape) {
    auto [it, fresh] = own_.try_emplace(name, shape);
    return it->second;
}

void Screen::addEvent(const QString& name, std::function<void()> body, bool menu,
                      const QString& caption) {
    for (auto& e : events_) {
        if (e.name == name) {
            e.body = std::move(body);
            e.menu = menu;
            if (!caption.isEmpty()) e.caption = caption;
            return;
        }
    }
    events_.push_back(
        {name, caption.isEmpty() ? menuCaption(name) : caption, std::move(body), menu});
}

void Screen::setEventBody(const QString& name, std::function<void()> body) {
    for (auto& e : events_)
        if (e.name == name) e.body = std::move(body);
}

bool Screen::hasEvent(const QString& name) const {
    return std::any_of(events_.begin(), events_.end(),
                       [&](const Event& e) { return e.name == name; });
}

void Screen::notify(unsigned changes) {
    if (listener_) listener_(changes);
}

// ---------------------------------------------------------------- events

void Screen::runEvent(const QString& name) {
    if (closed_) return;
    const Event* ev = nullptr;
    for (const auto& e : events_)
        if (e.name == name) ev = &e;
    if (!ev) return;
    const QString prev = current_;
    const bool prevInProgress = inProgress_;
    current_ = name;
    inProgress_ = true;
    auto body = ev->body;  // the body may replace events; keep this one alive
    try {
        if (body) body();
    } catch (const std::exception& e) {
        error(QString::fromUtf8(e.what()));
    }
    inProgress_ = prevInProgress;
    if (!closed_) formRefresh();
    current_ = prev;
    notify(Repaint);
}

void Screen::wrapper(const QString& name) {
    if (displayOnly()) return;
    runEvent(name);
}

void Screen::formRefresh() {
    if (closed_ || inProgress_ || focusHandling_) return;
    if (current_ == kStart || current_ == kLoad || current_ == kExit) return;
    const QString remembered = current_;
    unsigned changes = Repaint;
    if (reload_ != 0) {
        const bool keep = reload_ == 2;
        reload_ = 0;
        takeOldValues();
        reloadNow(keep);
        changes |= Rows;
    }
    saveCurrentRow();
    current_ = remembered;
    notify(changes);
}

void Screen::doRefresh() {
    if (displayOnly()) return;
    reload_ = 1;
    formRefresh();
}

void Screen::doHelp() {
    services().help(helpContext_, QString(), helpPage(helpContext_));
}

void Screen::helpUnderCursor() {
    const int context = underCursor_.isEmpty() ? helpContext_ : helpContextOf(underCursor_);
    services().help(context, helpTopic_, helpPage(context, helpTopic_));
}

bool Screen::call(const QString& program, ArgList args) {
    return vuk::call(program, args);
}

bool Screen::call(const Program& program, ArgList args) {
    return vuk::call(program, args);
}

void Screen::error(const QString& line) {
    services().error(line);
}
void Screen::status(const QString& line) {
    services().status(line);
}

std::vector<Arg> Screen::pickerArgs(Field& f) {
    std::vector<Arg> args;
    if (f.picker.args.empty()) args.emplace_back(f.value);
    for (const PickArg& a : f.picker.args) {
        switch (a.kind) {
            case PickArg::Self:
                args.emplace_back(f.value);
                break;
            case PickArg::Field:
                args.emplace_back(var(a.field));
                break;
            case PickArg::Literal:
                args.emplace_back(Arg::byValue(a.literal));
                break;
        }
    }
    return args;
}

void Screen::pick() {
    Field* f = field(underCursor_);
    if (!f || f->picker.program.isEmpty()) return;
    if (f->picker.handed)
        f->value = *f->picker.handed;
    else if (!f->picker.handCurrent)
        f->value = blankOf(f->value);
    callPicker(*f);
}

void Screen::callPicker(Field& f) {
    // The picker's name is copied: a field may be gone by the time it returns.
    const QString program = f.picker.program;
    call(program, pickerArgs(f));
    notify(Repaint);
}

void Screen::togglePanelId() {
    if (Field* f = field(QStringLiteral("Pgmname"))) f->visible = !f->visible;
    notify(Repaint);
}

// ---------------------------------------------------------------- START and levels

bool Screen::sessionStep() {
    // The header's own fields, never a row value whose name differs from
    // one of them only in case (a cashier's "UsuaNom").
    const auto header = [this](const char* name) -> Value& {
        Field* f = field(QString::fromLatin1(name));
        return f && f->header ? f->value : var(QString::fromLatin1(name));
    };
    auto& u = header("Ucod");
    auto& un = header("Usuanom");
    auto& ws = header("Puesto");
    auto& tit = header("Tit");
    switch (header_) {
        case Header::Full:
        case Header::Console:
        case Header::WizardBranch:
            call(QStringLiteral("puspusu"), {u, un, ws, header("Scod"), header("Sucu"), tit});
            break;
        case Header::Wizard:
            call(QStringLiteral("puspusu"), {u, un, ws, 0, "", tit});
            break;
        case Header::CompanyOnly:
            call(QStringLiteral("pgetnemp"), {tit});
            break;
        case Header::None:
            break;
    }
    if (header_ == Header::Console && header("Scod").toInt() == 0) {
        error(QString::fromUtf8(kLostBranch));
        release();
        return false;
    }
    if (appDir_ && field(QStringLiteral("Path")))
        field(QStringLiteral("Path"))->take(QDir::toNativeSeparators(QDir::currentPath()));
    for (const char* hidden : {"Ucod", "Scod", "Pgmname"})
        if (Field* f = field(QString::fromUtf8(hidden))) f->visible = false;
    if (header_ != Header::Wizard && header_ != Header::WizardBranch) {
        const std::pair<const char*, const char*> tips[] = {
            {"Usuanom", "Nombre de Usuario para VUK"},
            {"Puesto", "Nombre de la Estación de Trabajo"},
            {"Sucu", "Sucursal Activa"},
            {"Tit", "Nombre de la Empresa"},
            {"Today", "Fecha del Puesto"},
            {"Path", "Directorio de la Aplicación"},
        };
        for (const auto& [name, tip] : tips)
            if (Field* f = field(QString::fromUtf8(name))) f->tooltip = QString::fromUtf8(tip);
    }
    return true;
}

void Screen::applyStartButtons() {
    for (const Button& d : startButtons_) {
        if (Button* b = button(d.name)) {
            b->tooltip = d.tooltip;
            b->picture = d.picture;
            b->shown = d.shown;
            b->enabled = d.enabled;
        }
    }
    notify(Repaint);
}

void Screen::initLevel() {
    if (Field* f = field(QStringLiteral("Today"))) f->value = Value(Date(services().today()));
    if (Field* f = field(QStringLiteral("Pgmname"))) f->take(display_);
    for (auto& f : fields_)
        if (f.header) f.readOnly = true;
}

void Screen::setLevel() {
    if (displayOnly()) return;
    for (auto& b : buttons_)
        if (b.eventButton) b.enabled = true;
}

void Screen::takeOldValues() {
    for (auto& f : fields_)
        if (f.header || f.filter) f.old = f.value;
}

// ---------------------------------------------------------------- focus and fields

std::vector<Focus> Screen::focusChain() const {
    std::vector<Focus> chain;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].focusable()) chain.push_back({Focus::Field, int(i)});
    for (int i : buttonTabs())
        if (buttons_[size_t(i)].shown && buttons_[size_t(i)].enabled)
            chain.push_back({Focus::Button, i});
    return chain;
}

void Screen::gotFocusField(int index) {
    Field& f = fields_[size_t(index)];
    helpTopic_ = f.help;
    underCursor_ = f.name;
    enteredField_ = true;
}

void Screen::gotFocus(const Focus& f) {
    if (f.kind == Focus::Field) gotFocusField(f.index);
}

void Screen::setFocus(const Focus& f) {
    // Moved elsewhere by the screen itself: what could not be taken is gone.
    if (focus_.kind == Focus::Field && focus_.index >= 0 && !(f == focus_))
        fields_[size_t(focus_.index)].untaken.reset();
    focus_ = f;
    gotFocus(f);
    notify(FocusMoved);
}

bool Screen::settleTyping() {
    if (focus_.kind != Focus::Field || focus_.index < 0) return true;
    const Field& f = fields_[size_t(focus_.index)];
    if (!f.untaken) return true;
    error(f.refusal());
    notify(Repaint);
    return false;
}

bool Screen::leaveField(Leave how) {
    if (focus_.kind != Focus::Field) return true;
    if (!settleTyping()) return false;
    Field& f = fields_[size_t(focus_.index)];
    if (!sameExact(f.value, f.old) || firstLoad_) {
        firstLoad_ = false;
        if (f.filter) reload_ = 1;
        f.old = f.value;
    }
    (void)how;
    if (f.check && !f.check(*this)) return false;
    lastValidated_ = focus_.index;
    return true;
}

void Screen::moveFocus(int step) {
    auto chain = focusChain();
    if (chain.empty()) return;
    int at = -1;
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i] == focus_ || (chain[i].kind == Focus::Grid && focus_.kind == Focus::Grid))
            at = int(i);
    Leave how = step > 0 ? Leave::Tab : Leave::BackTab;
    if (lastKey_ == Key::Enter) how = Leave::Enter;
    if (lastKey_ == Key::Up) how = Leave::Up;
    if (lastKey_ == Key::Down) how = Leave::Down;
    if (!leaveField(how)) return;
    const int n = int(chain.size());
    const int next = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    Focus target = chain[size_t(next)];
    // Reaching Confirmar by Tab or Enter validates the fields before it.
    if (target.kind == Focus::Button && buttons_[size_t(target.index)].name == "Confirmar" &&
        (how == Leave::Tab || how == Leave::Enter)) {
        for (size_t i = 0; i < fields_.size(); ++i) {
            if (int(i) <= lastValidated_ || !fields_[i].focusable() || !fields_[i].check) continue;
            if (!fields_[i].check(*this)) {
                target = {Focus::Field, int(i)};
                break;
            }
        }
    }
    setFocus(target);
    formRefresh();
}

bool Screen::focusField(const QString& name, Leave how) {
    if (busy()) return false;
    const int i = fieldIndex(name);
    if (i < 0 || !fields_[size_t(i)].focusable()) return false;
    if (focus_.kind == Focus::Field && focus_.index == i) return true;
    if (!leaveField(how)) return false;
    setFocus({Focus::Field, i});
    formRefresh();
    return true;
}

bool Screen::focusButton(const QString& name) {
    if (busy()) return false;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].name != name || !buttons_[i].shown || !buttons_[i].enabled) continue;
        if (!leaveField(Leave::Mouse)) return false;
        setFocus({Focus::Button, int(i)});
        formRefresh();
        return true;
    }
    return false;
}

bool Screen::type(const QString& name, const QString& text) {
    if (busy()) return false;
    const int i = fieldIndex(name);
    if (i < 0 || !fields_[size_t(i)].focusable()) return false;
    if (!(focus_.kind == Focus::Field && focus_.index == i) && !focusField(name)) return false;
    const bool ok = fields_[size_t(i)].take(text);
    notify(Repaint);
    const QString chosen = fields_[size_t(i)].chooseEvent;
    const FieldKind kind = fields_[size_t(i)].kind;
    if (ok && !chosen.isEmpty() && (kind == FieldKind::Choice || kind == FieldKind::Check))
        wrapper(chosen);
    return ok;
}

}  // namespace vuk::ui
