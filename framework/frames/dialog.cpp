#include "framework/frames/dialog.h"

#include <algorithm>

namespace vuk::ui {

std::vector<Button> dialogButtons() {
    std::vector<Button> out;
    for (Button b : standardButtons()) {
        if (b.name == QLatin1String("Confirmar"))
            b.tooltip = QStringLiteral("Confirmar");
        else if (b.name == QLatin1String("Salir"))
            b.tooltip = QStringLiteral("Vuelve al Dialogo Anterior");
        else if (b.name == QLatin1String("Ayuda"))
            b.tooltip = QStringLiteral("Ayuda sobre este Dialogo");
        else
            continue;
        out.push_back(b);
    }
    return out;
}

std::map<Key, KeyAction> dialogKeys() {
    return {
        {Key::F2, KeyAction::run({QStringLiteral("PANEL ID ON/OFF")})},
        {Key::F4, KeyAction::run({QStringLiteral("ELEGIR")})},
        {Key::F5, KeyAction::refresh()},
        {Key::F7, KeyAction::previous()},
        {Key::F8, KeyAction::next()},
        // Alt+C clicks Confirmar, shown or not.
        {Key::AltC, KeyAction::run({})},
    };
}

// ---------------------------------------------------------------- DialogDef

DialogDef::DialogDef(QString prog, QString disp, QString cap, int help)
    : ScreenDef(std::move(prog), std::move(disp), std::move(cap), help) {
    header = Header::None;
    appDir = false;
    buttons = dialogButtons();
    keys = dialogKeys();
}

DialogDef& DialogDef::declareVar(const QString& name, const Value& shape) {
    vars.emplace_back(name, shape);
    return *this;
}

DialogDef& DialogDef::on(const QString& event, DialogFn body) {
    declareEvent(events, event, std::move(body));
    return *this;
}

DialogDef& DialogDef::onQuiet(const QString& event, DialogFn body) {
    declareEvent(events, event, std::move(body), false);
    return *this;
}

// ---------------------------------------------------------------- DialogScreen

DialogScreen::DialogScreen(std::shared_ptr<const DialogDef> def)
    : Screen(*def), def_(std::move(def)) {
    const DialogDef& d = *def_;
    for (const auto& [name, shape] : d.vars) declare(name, shape);
    // Each field on a line of its own, unless the declaration placed them;
    // a field labelled "-" (the end of a period or of a range) continues the
    // line of the one before it.
    const bool placed = std::any_of(fields_.begin(), fields_.end(),
                                    [](const Field& f) { return !f.header && f.row != 0; });
    if (!placed) {
        int line = -1;
        for (Field& f : fields_) {
            if (f.header) continue;
            if (line < 0 || f.label.trimmed() != QLatin1String("-")) ++line;
            f.row = line;
        }
    }
    const auto own = [&](const QString& name) -> DialogFn {
        for (const auto& e : d.events)
            if (e.name == name) return e.body;
        return {};
    };
    const auto self = [this](const DialogFn& fn) {
        return [this, fn] {
            if (fn) fn(*this);
        };
    };
    addEvent(
        QStringLiteral("START"), [this] { start(); }, false);
    addEvent(QStringLiteral("ENTER"), self(own(QStringLiteral("ENTER"))), false);
    addEvent(QStringLiteral("PANEL ID ON/OFF"), [this] { togglePanelId(); });
    DialogFn elegir = own(QStringLiteral("ELEGIR"));
    addEvent(QStringLiteral("ELEGIR"),
             elegir ? self(elegir) : std::function<void()>([this] { pick(); }));
    for (const auto& e : d.events) {
        if (e.name == "START" || hasEvent(e.name)) continue;
        addEvent(e.name, self(e.body), e.menu);
    }
}

DialogScreen::~DialogScreen() = default;

void DialogScreen::start() {
    if (Field* f = field(QStringLiteral("Pgmname"))) f->visible = false;
    applyStartButtons();
    for (const auto& e : def_->events) {
        if (e.name == "START" && e.body) {
            e.body(*this);
            break;
        }
    }
}

void DialogScreen::firstActivation() {
    // The caller's values, each into its variable's own shape.
    if (launcherArgs_) {
        for (int i = 0; i < def_->argVars.size() && i < int(launcherArgs_->size()); ++i)
            var(def_->argVars[i]).receive((*launcherArgs_)[size_t(i)]);
    }
    initLevel();
    setLevel();
    takeOldValues();
    runEvent(QStringLiteral("START"));
    if (closed_) return;
    if (focus_.kind == Focus::None) {
        for (const Focus& f : focusChain()) {
            setFocus(f);
            break;
        }
    }
    notify(Repaint | FocusMoved);
}

void DialogScreen::reloadNow(bool) {
    // A dialog reads nothing: a reload only redraws its values.
    notify(Repaint);
}

void DialogScreen::focusOn(const QString& name) {
    const int i = fieldIndex(name);
    if (i >= 0 && fields_[size_t(i)].focusable()) {
        setFocus({Focus::Field, i});
        return;
    }
    for (size_t b = 0; b < buttons_.size(); ++b) {
        if (buttons_[b].name.compare(name, Qt::CaseInsensitive) == 0 && buttons_[b].shown &&
            buttons_[b].enabled) {
            setFocus({Focus::Button, int(b)});
            return;
        }
    }
}

bool DialogScreen::menu(const QString& command) {
    if (busy() || !keysRunning_.empty()) return false;
    const QString c = command.trimmed();
    if (!leavesForEntry(c)) {
        notify(Repaint | FocusMoved);
        return true;
    }
    if (!hasEvent(c.toUpper())) {
        if (c.compare(QLatin1String("Confirmar"), Qt::CaseInsensitive) == 0)
            return Screen::menu(QStringLiteral("confirm"));
        if (c.compare(QLatin1String("Cerrar"), Qt::CaseInsensitive) == 0)
            return Screen::menu(QStringLiteral("close"));
        if (c.compare(QLatin1String("Renovar"), Qt::CaseInsensitive) == 0)
            return Screen::menu(QStringLiteral("refresh"));
    }
    return Screen::menu(command);
}

std::vector<Focus> DialogScreen::focusChain() const {
    std::vector<Focus> chain;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].focusable()) chain.push_back({Focus::Field, int(i)});
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].shown && buttons_[i].enabled) chain.push_back({Focus::Button, int(i)});
    return chain;
}

bool DialogScreen::lastField() const {
    if (focus_.kind != Focus::Field) return false;
    if (!def_->confirmField.isEmpty())
        return size_t(focus_.index) < fields_.size() &&
               fields_[size_t(focus_.index)].name == def_->confirmField;
    int last = -1;
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].focusable()) last = int(i);
    return focus_.index == last;
}

void DialogScreen::navigate(Key k) {
    // Tab or Enter out of the last field confirms the dialog.
    if ((k == Key::Enter || k == Key::Tab) && lastField()) {
        if (!leaveField(k == Key::Enter ? Leave::Enter : Leave::Tab)) {
            notify(Repaint | FocusMoved);
            return;
        }
        doEnter();
        return;
    }
    Screen::navigate(k);
}

bool DialogScreen::pressOwn(const Button& b) {
    // Elegir serves the field as it stands; Salir and Ayuda leave nothing.
    const bool runs = b.does == Builtin::Enter ||
                      (b.does == Builtin::Event && b.event != QLatin1String("ELEGIR"));
    if (!runs) return false;
    if (!leaveField(lastKey_ == Key::AltC ? Leave::Tab : Leave::Mouse)) {
        notify(Repaint | FocusMoved);
        return true;
    }
    if (b.does == Builtin::Enter) setReload(1);
    return false;
}

bool DialogScreen::leavesForEntry(const QString& caption) {
    // The entry of a button that leaves the field under the cursor (pressOwn)
    // leaves it too, whether START hid the button or not.
    QString event;
    if (!hasEvent(caption.toUpper()) &&
        (caption.compare(QLatin1String("Confirmar"), Qt::CaseInsensitive) == 0 ||
         caption.compare(QLatin1String("confirm"), Qt::CaseInsensitive) == 0)) {
        event = QStringLiteral("ENTER");
    } else {
        for (const Event* e : menuEvents())
            if (e->caption.compare(caption, Qt::CaseInsensitive) == 0) event = e->name;
    }
    if (event.isEmpty() || event == QLatin1String("ELEGIR")) return true;
    const bool button = std::any_of(buttons_.begin(), buttons_.end(), [&](const Button& b) {
        return event == QLatin1String("ENTER") ? b.does == Builtin::Enter
                                               : b.does == Builtin::Event && b.event == event;
    });
    return !button || leaveField(Leave::Mouse);
}

void DialogScreen::unload() {
    // A dialog's EXIT runs whenever it is released, however it closes.
    runEvent(QStringLiteral("EXIT"));
    Screen::unload();
    if (!launcherArgs_) return;
    for (int i = 0; i < def_->argVars.size() && i < int(launcherArgs_->size()); ++i)
        (*launcherArgs_)[size_t(i)] = var(def_->argVars[i]);
}

void registerDialog(std::shared_ptr<const DialogDef> def) {
    noteScreen(*def);
    Registry::instance().add(
        def->program,
        [def](Args& args) {
            Screen::launch(def->program, args,
                           [def] { return std::make_shared<DialogScreen>(def); });
        },
        def->display);
}

void registerDialog(const DialogDef& def) {
    registerDialog(std::make_shared<const DialogDef>(def));
}

}  // namespace vuk::ui
