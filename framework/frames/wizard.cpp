#include "framework/frames/wizard.h"

#include <algorithm>

#include "framework/core/services.h"

namespace vuk::ui {

namespace {

const QString kPaso = QStringLiteral("Paso");
const QString kOk = QStringLiteral("Ok");
const QString kRes = QStringLiteral("Res");
const QString kAnterior = QStringLiteral("Anterior");

Button wizardButton(const char* name, const char* picture, const char* tooltip, Builtin does,
                    const char* event) {
    Button b;
    b.name = QString::fromUtf8(name);
    b.picture = QString::fromUtf8(picture);
    b.tooltip = QString::fromUtf8(tooltip);
    b.does = does;
    b.event = QString::fromUtf8(event);
    b.eventButton = false;
    return b;
}

}  // namespace

std::vector<Button> wizardButtons() {
    std::vector<Button> b{
        wizardButton("Cerrar", "cerrar", "Cerrar", Builtin::Close, ""),
        wizardButton("Ayuda", "ayuda", "Ayuda", Builtin::Help, ""),
        wizardButton("Anterior", "back", "Anterior", Builtin::Event, "ANTERIOR"),
        wizardButton("Siguiente", "next", "Siguiente", Builtin::Event, "SIGUIENTE"),
    };
    // Siguiente is enabled by the level rule from the first activation on.
    b.back().eventButton = true;
    return b;
}

// ---------------------------------------------------------------- WizardDef

WizardDef::WizardDef(QString prog, QString disp, QString cap, int help)
    : ScreenDef(std::move(prog), std::move(disp), std::move(cap), help) {
    header = Header::Wizard;
    appDir = false;
    // The buttons as START leaves them.
    buttons = wizardButtons();
    tooltip(QStringLiteral("Cerrar"), QStringLiteral("Salir del asistente"));
    tooltip(QStringLiteral("Ayuda"), QStringLiteral("Ayuda sobre este diálogo"));
    tooltip(kAnterior, QStringLiteral("Página anterior"));
    tooltip(QStringLiteral("Siguiente"), QStringLiteral("Página siguiente"));
    disable({kAnterior});
    keys = {
        {Key::F2, KeyAction::run({QStringLiteral("PANEL ID ON/OFF")})},
        {Key::F4, KeyAction::run({pickEvent})},
        {Key::F5, KeyAction::refresh()},
        {Key::F7, KeyAction::previous()},
        {Key::F8, KeyAction::next()},
    };
}

WizardDef& WizardDef::page(const QString& label, const QString& caption) {
    WizardPage p;
    p.caption = caption.isEmpty() ? QStringLiteral("Page %1").arg(pages.size() + 1) : caption;
    if (!label.isEmpty()) p.labels << label;
    pages.push_back(std::move(p));
    return *this;
}

WizardDef& WizardDef::label(const QString& text) {
    if (pages.empty()) page();
    pages.back().labels << text;
    return *this;
}

FieldDef WizardDef::field(const QString& name, const Value& shape, const Mask& mask,
                          const QString& label) {
    if (pages.empty()) page();
    pages.back().fields << name;
    // One line per field unless the declaration puts two on one line.
    return ScreenDef::field(name, shape, mask, label).line(int(pages.back().fields.size()));
}

FieldDef WizardDef::choice(const QString& name, std::vector<std::pair<QString, QString>> values,
                           const QString& label) {
    int width = 1;
    for (const auto& [v, t] : values) width = std::max(width, int(v.size()));
    FieldDef f = field(name, txt(width), {}, label);
    f.choices(std::move(values));
    return f;
}

FieldDef WizardDef::memo(const QString& name, int width, const QString& label) {
    FieldDef f = field(name, txt(width), {}, label);
    f.field().kind = FieldKind::Memo;
    return f;
}

FieldDef WizardDef::secret(const QString& name, int width, const QString& label) {
    secrets.insert(name);
    return field(name, txt(width), {}, label);
}

WizardDef& WizardDef::on(const QString& event, WizardFn body) {
    declareEvent(events, event, std::move(body));
    return *this;
}

WizardDef& WizardDef::onQuiet(const QString& event, WizardFn body) {
    declareEvent(events, event, std::move(body), false);
    return *this;
}

WizardDef& WizardDef::pageButton(const QString& name, const QString& picture, const QString& tip,
                                 const QString& event) {
    if (pages.empty()) page();
    addButton(name, picture, tip, event);
    pages.back().fields << QStringLiteral("@") + name;
    return *this;
}

// ---------------------------------------------------------------- WizardScreen

WizardScreen::WizardScreen(std::shared_ptr<const WizardDef> def)
    : Screen(*def), def_(std::move(def)) {
    const WizardDef& d = *def_;
    // Before START the four buttons carry their plain tooltips.
    for (const Button& w : wizardButtons()) {
        if (Button* b = button(w.name)) {
            b->tooltip = w.tooltip;
            b->picture = w.picture;
        }
    }
    keys_[Key::F4] = KeyAction::run({d.pickEvent});
    declare(kPaso, num()) = Value(1);
    declare(kOk, txt(1)) = Value(Text(1, u"N"));
    declare(kRes, num());

    // The last field of the last page: validating it runs LOAD.
    for (auto p = d.pages.rbegin(); p != d.pages.rend() && lastField_ < 0; ++p)
        for (auto f = p->fields.rbegin(); f != p->fields.rend() && lastField_ < 0; ++f)
            if (!f->startsWith(QLatin1Char('@'))) lastField_ = fieldIndex(*f);
    if (lastField_ >= 0) {
        Field& f = fields_[size_t(lastField_)];
        auto own = f.check;
        f.check = [own](Screen& s) {
            auto& w = static_cast<WizardScreen&>(s);
            if (!w.lastFieldValid()) return false;
            return own ? own(s) : true;
        };
    }

    auto body = [this](const QString& name) -> std::function<void()> {
        const WizardDef::Ev* e = own(name);
        if (!e || !e->body) return [] {};
        WizardFn fn = e->body;
        return [this, fn] { fn(*this); };
    };
    addEvent(
        QStringLiteral("START"), [this] { start(); }, false);
    addEvent(QStringLiteral("LOAD"), body(QStringLiteral("LOAD")), false);
    addEvent(
        QStringLiteral("EXIT"),
        [this] {
            if (ok() != QLatin1String("N")) return;
            const int answer = services().messageBox(QString::fromUtf8(kCancelWizard),
                                                     str(QStringLiteral("Tit")), kMsgYesNo);
            var(kRes) = Value(answer);
            if (answer != kAnswerYes) leaveRefused_ = true;
        },
        false);
    auto panel = body(QStringLiteral("PANEL ID ON/OFF"));
    addEvent(QStringLiteral("PANEL ID ON/OFF"), [this, panel] {
        togglePanelId();
        panel();
    });
    addEvent(QStringLiteral("SIGUIENTE"), body(QStringLiteral("SIGUIENTE")));
    addEvent(QStringLiteral("ANTERIOR"), body(QStringLiteral("ANTERIOR")));
    if (const WizardDef::Ev* e = own(d.pickEvent); e && e->body)
        addEvent(d.pickEvent, body(d.pickEvent), e->menu);
    else
        addEvent(d.pickEvent, [this] { pick(); });
    for (const auto& e : d.events) {
        if (hasEvent(e.name)) continue;
        addEvent(e.name, body(e.name), e.menu);
    }
}

WizardScreen::~WizardScreen() = default;

const WizardDef::Ev* WizardScreen::own(const QString& name) const {
    for (const auto& e : def_->events)
        if (e.name == name) return &e;
    return nullptr;
}

int WizardScreen::step() const {
    auto it = own_.find(kPaso);
    return it == own_.end() ? 1 : int(it->second.toInt());
}

int WizardScreen::pageOf(const QString& field) const {
    for (size_t p = 0; p < def_->pages.size(); ++p)
        for (const QString& f : def_->pages[p].fields)
            if (f.compare(field, Qt::CaseInsensitive) == 0) return int(p) + 1;
    return 0;
}

void WizardScreen::setStep(int n) {
    const int last = std::max(1, pageCount());
    n = std::clamp(n, 1, last);
    var(kPaso) = Value(n);
    shown_ = n;
    notify(Repaint | FocusMoved);
}

void WizardScreen::next() {
    setButton(kAnterior, true);
    if (step() < pageCount()) setStep(step() + 1);
}

void WizardScreen::back() {
    if (step() > 1) setStep(step() - 1);
}

void WizardScreen::clickTab(int n) {
    if (!def_->tabsShown || busy() || n < 1 || n > pageCount()) return;
    shown_ = n;
    notify(Repaint | FocusMoved);
}

void WizardScreen::setOk(bool done) {
    var(kOk).receive(Value(done ? QStringLiteral("S") : QStringLiteral("N")));
}

void WizardScreen::finish() {
    setOk(true);
    release();
}

void WizardScreen::setButton(const QString& name, bool enabled) {
    if (Button* b = button(name)) b->enabled = enabled;
    notify(Repaint);
}

void WizardScreen::setPicture(const QString& name, const QString& picture) {
    if (Button* b = button(name)) b->picture = picture;
    notify(Repaint);
}

bool WizardScreen::choose(const QString& name, const QString& value) {
    if (busy()) return false;
    const int i = fieldIndex(name);
    if (i < 0 || !fields_[size_t(i)].focusable()) return false;
    if (!(focus_.kind == Focus::Field && focus_.index == i) && !focusField(name)) return false;
    Field& f = fields_[size_t(i)];
    if (!f.take(value)) return false;
    // A choice validates at once, as if the field were left.
    f.old = f.value;
    const bool valid = !f.check || f.check(*this);
    if (valid) lastValidated_ = i;
    notify(Repaint);
    return valid;
}

// ---------------------------------------------------------------- frame steps

void WizardScreen::firstActivation() {
    initLevel();
    setLevel();
    runEvent(QStringLiteral("START"));
    if (closed_) return;
    loadObj();
    if (closed_) return;
    // The cursor starts in the first field of the page shown.
    if (focus_.kind == Focus::None)
        if (const std::vector<Focus> chain = focusChain(); !chain.empty()) setFocus(chain.front());
    notify(Repaint | FocusMoved);
}

void WizardScreen::start() {
    if (!sessionStep()) return;
    applyStartButtons();
    setStep(1);
    setOk(false);
    if (const WizardDef::Ev* e = own(QStringLiteral("START")); e && e->body) e->body(*this);
}

void WizardScreen::loadObj() {
    ++loads_;
    runEvent(QStringLiteral("LOAD"));
    notify(Repaint);
}

void WizardScreen::reloadNow(bool) {
    loadObj();
}

bool WizardScreen::lastFieldValid() {
    // Only once any field has had the focus: not while the form is built.
    if (enteredField_) loadObj();
    return true;
}

std::vector<Focus> WizardScreen::focusChain() const {
    std::vector<Focus> chain;
    if (shown_ >= 1 && shown_ <= pageCount()) {
        for (const QString& name : page(shown_).fields) {
            const int i = fieldIndex(name);
            if (i >= 0 && fields_[size_t(i)].focusable()) chain.push_back({Focus::Field, i});
        }
    }
    for (const Button& w : wizardButtons()) {
        for (size_t i = 0; i < buttons_.size(); ++i) {
            const Button& b = buttons_[i];
            if (b.name == w.name && b.shown && b.enabled) chain.push_back({Focus::Button, int(i)});
        }
    }
    return chain;
}

void WizardScreen::navigate(Key k) {
    if (k != Key::Enter || focus_.kind != Focus::Field) {
        Screen::navigate(k);
        return;
    }
    const std::vector<Focus> chain = focusChain();
    const auto at = std::find(chain.begin(), chain.end(), focus_);
    if (at != chain.end() && at + 1 != chain.end() && (at + 1)->kind == Focus::Field) {
        Screen::navigate(k);
        return;
    }
    // The page's last field is left as Enter leaves it (its check, and on
    // the last page LOAD), and keeps the focus.
    leaveField(Leave::Enter);
    notify(Repaint);
}

void WizardScreen::gotFocus(const Focus& f) {
    Screen::gotFocus(f);
    if (f.kind != Focus::Button || (lastKey_ != Key::Tab && lastKey_ != Key::Enter)) return;
    // A button reached by Tab or Enter validates the page's fields that were
    // passed over; one that refuses its value takes the focus instead.
    if (shown_ < 1 || shown_ > pageCount()) return;
    for (const QString& name : page(shown_).fields) {
        const int i = fieldIndex(name);
        if (i < 0 || i <= lastValidated_ || !fields_[size_t(i)].focusable()) continue;
        const Field& fld = fields_[size_t(i)];
        if (fld.check && !fld.check(*this)) {
            focus_ = {Focus::Field, i};
            gotFocusField(i);
            return;
        }
    }
}

bool WizardScreen::canLeave() {
    leaveRefused_ = false;
    runEvent(QStringLiteral("EXIT"));
    return !leaveRefused_;
}

void WizardScreen::unload() {
    Screen::unload();
    // Secrets do not outlive the wizard.
    for (auto& f : fields_)
        if (isSecret(f.name)) f.value = blankOf(f.value);
}

// ---------------------------------------------------------------- registration

void registerWizard(std::shared_ptr<const WizardDef> def) {
    noteScreen(*def);
    Registry::instance().add(
        def->program,
        [def](Args& args) {
            Screen::launch(def->program, args,
                           [def] { return std::make_shared<WizardScreen>(def); });
        },
        def->display);
}

void registerWizard(const WizardDef& def) {
    registerWizard(std::make_shared<const WizardDef>(def));
}

}  // namespace vuk::ui
