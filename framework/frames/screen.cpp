#include "framework/frames/screen.h"

#include <QDir>
#include <algorithm>
#include <exception>

#include "framework/core/services.h"
#include "framework/frames/driver.h"

namespace vuk::ui {

namespace {

bool g_userCancel = false;
std::map<QString, std::shared_ptr<Screen>>& instances() {
    static std::map<QString, std::shared_ptr<Screen>> m;
    return m;
}

class NullHost : public Host {
  public:
    void show(Screen&) override {}
};
NullHost g_nullHost;
Host* g_host = nullptr;

// Exact comparison, trailing blanks included.
bool sameExact(const Value& a, const Value& b) {
    if (a.isText() && b.isText()) return a.text().padded() == b.text().padded();
    return a == b;
}

const QString kStart = QStringLiteral("START");
const QString kLoad = QStringLiteral("LOAD");
const QString kExit = QStringLiteral("EXIT");
const QString kEnter = QStringLiteral("ENTER");

Button stdButton(const char* name, const char* pic, const char* tip, Builtin does, const char* ev,
                 bool eventButton) {
    Button b;
    b.name = QString::fromUtf8(name);
    b.picture = QString::fromUtf8(pic);
    b.tooltip = QString::fromUtf8(tip);
    b.does = does;
    b.event = QString::fromUtf8(ev);
    b.eventButton = eventButton;
    return b;
}

}  // namespace

bool userCancelled() {
    return g_userCancel;
}
void setUserCancel(bool on) {
    g_userCancel = on;
}
bool offerCancel() {
    if (!g_userCancel && services().interruptRequested() && services().cancelCheck())
        g_userCancel = true;
    return g_userCancel;
}

Host& host() {
    return g_host ? *g_host : g_nullHost;
}
void setHost(Host* h) {
    g_host = h;
}

QString keyName(Key k) {
    static const char* names[] = {
        "F1",    "F2",          "F3",       "F4",         "F5",         "F6",      "F7",
        "F8",    "F9",          "F10",      "F11",        "F12",        "Esc",     "Enter",
        "Tab",   "Mayús+Tab",   "Arriba",   "Abajo",      "Izquierda",  "Derecha", "RePág",
        "AvPág", "Ctrl+Inicio", "Ctrl+Fin", "Ctrl+RePág", "Ctrl+AvPág", "Alt+C",
    };
    return QString::fromUtf8(names[int(k)]);
}

std::vector<Button> standardButtons() {
    return {
        stdButton("Agregar", "Agregar", "\\<Agregar", Builtin::Event, "AGREGAR", true),
        stdButton("Eliminar", "Eliminar", "\\<Eliminar", Builtin::Event, "ELIMINAR", true),
        stdButton("Editar", "modifica", "Editar", Builtin::Event, "EDITAR", true),
        stdButton("Visualizar", "Ver", "\\<Visualizar", Builtin::Event, "VISUALIZAR", true),
        stdButton("Elegir", "elegir", "Elegir", Builtin::Event, "ELEGIR", true),
        stdButton("Confirmar", "confirma", "Confirmar", Builtin::Enter, "", false),
        stdButton("Salir", "Cerrar", " \\<Salir", Builtin::Close, "", false),
        stdButton("Renovar", "Renovar", "\\<Renovar", Builtin::Refresh, "", false),
        stdButton("Imprimir", "Imprimir", "\\<Imprimir", Builtin::Event, "IMPRIMIR", true),
        stdButton("Ayuda", "Ayuda", "A\\<yuda", Builtin::Help, "", false),
    };
}

const QStringList& buttonTabOrder() {
    static const QStringList order{"Confirmar", "Salir",  "Renovar",    "Ayuda",  "Agregar",
                                   "Eliminar",  "Editar", "Visualizar", "Elegir", "Imprimir"};
    return order;
}

std::map<Key, KeyAction> usualKeys() {
    return {
        {Key::F2, KeyAction::run({QStringLiteral("PANEL ID ON/OFF")})},
        {Key::F3, KeyAction::run({QStringLiteral("IMPRIMIR")})},
        {Key::F4, KeyAction::run({QStringLiteral("ELEGIR")})},
        {Key::F5, KeyAction::refresh()},
        {Key::F6, KeyAction::run({QStringLiteral("AGREGAR")})},
        {Key::F7, KeyAction::previous()},
        {Key::F8, KeyAction::next()},
    };
}

namespace {
std::vector<PickerUse>& pickerUses() {
    static std::vector<PickerUse> uses;
    return uses;
}
}  // namespace

const std::vector<PickerUse>& declaredPickers() {
    return pickerUses();
}

void notePickers(const ScreenDef& def) {
    auto& uses = pickerUses();
    std::erase_if(uses, [&](const PickerUse& u) { return u.screen == def.program; });
    for (const Field& f : def.fields)
        if (!f.picker.program.isEmpty()) uses.push_back({def.program, f.name, f.picker.program});
}

QString menuCaption(const QString& eventName) {
    QString out;
    bool startWord = true;
    for (QChar c : eventName) {
        out += startWord ? c.toUpper() : c.toLower();
        startWord = !c.isLetterOrNumber();
    }
    return out;
}

std::vector<MenuPad> commonPads(const QStringList& actions) {
    std::vector<MenuEntry> acts{
        {"Confirmar", "confirm"}, {"Cerrar", "close"}, {"Renovar", "refresh"}};
    for (const QString& a : actions) acts.emplace_back(a);
    return {{QStringLiteral("&Acciones"), std::move(acts)},
            {QStringLiteral("&Ver"),
             {{"Primero", "first"},
              {"Anterior", "previous"},
              {"Siguiente", "next"},
              {"Ultimo", "last"}}},
            {QStringLiteral("A&yuda"), {{"Contenido", "help"}}}};
}

// ---------------------------------------------------------------- ScreenDef

ScreenDef::ScreenDef(QString prog, QString disp, QString cap, int help)
    : program(std::move(prog)),
      display(std::move(disp)),
      caption(std::move(cap)),
      helpContext(help),
      buttons(standardButtons()),
      keys(usualKeys()) {}

FieldDef ScreenDef::field(const QString& name, const Value& shape, const Mask& mask,
                          const QString& label) {
    Field f;
    f.name = name;
    f.value = shape;
    f.old = shape;
    f.mask = mask;
    f.label = label;
    f.help = name;
    fields.push_back(std::move(f));
    return FieldDef(fields.back());
}

FieldDef ScreenDef::filter(const QString& name, const Value& shape, const Mask& mask,
                           const QString& label) {
    return field(name, shape, mask, label).filter();
}

Field* ScreenDef::findField(const QString& name) {
    // The exact spelling first: a header field ("Usuanom") must not capture a
    // record column that differs from it only in case ("UsuaNom").
    for (auto& f : fields)
        if (f.name == name) return &f;
    for (auto& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

Button* ScreenDef::button(const QString& name) {
    for (auto& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

ScreenDef& ScreenDef::tooltip(const QString& name, const QString& text) {
    if (auto* b = button(name)) b->tooltip = text;
    return *this;
}

ScreenDef& ScreenDef::picture(const QString& name, const QString& pic) {
    if (auto* b = button(name)) b->picture = pic;
    return *this;
}

ScreenDef& ScreenDef::hide(const QStringList& names) {
    for (const auto& n : names)
        if (auto* b = button(n)) b->shown = false;
    return *this;
}

ScreenDef& ScreenDef::disable(const QStringList& names) {
    for (const auto& n : names)
        if (auto* b = button(n)) b->enabled = false;
    return *this;
}

ScreenDef& ScreenDef::without(const QStringList& names) {
    std::erase_if(buttons, [&](const Button& b) { return names.contains(b.name); });
    return *this;
}

ScreenDef& ScreenDef::addButton(const QString& name, const QString& pic, const QString& tip,
                                const QString& event, bool below) {
    Button b;
    b.name = name;
    b.picture = pic;
    b.tooltip = tip;
    b.event = event;
    b.below = below;
    buttons.push_back(b);
    return *this;
}

ScreenDef& ScreenDef::captionButton(const QString& name, const QString& caption, const QString& tip,
                                    const QString& event, bool below) {
    addButton(name, QString(), tip, event, below);
    buttons.back().caption = caption;
    return *this;
}

ScreenDef& ScreenDef::row(const QStringList& names) {
    std::vector<Button> ordered;
    for (const QString& n : names) {
        if (Button* b = button(n)) {
            b->below = true;
            ordered.push_back(*b);
        }
    }
    for (const Button& b : buttons)
        if (!names.contains(b.name)) ordered.push_back(b);
    buttons = std::move(ordered);
    return *this;
}

ScreenDef& ScreenDef::arrange(const QStringList& names) {
    std::vector<Button> ordered;
    for (const QString& n : names) {
        auto it = std::find_if(buttons.begin(), buttons.end(),
                               [&](const Button& b) { return b.name == n; });
        if (it == buttons.end()) continue;
        ordered.push_back(*it);
        buttons.erase(it);
    }
    ordered.insert(ordered.end(), buttons.begin(), buttons.end());
    buttons = std::move(ordered);
    return *this;
}

ScreenDef& ScreenDef::pattern(Pattern p) {
    if (p == Pattern::None) return *this;
    const bool classic = p == Pattern::Classic;
    tooltip(QStringLiteral("Agregar"), classic ? "Ingresar Datos" : "Ingresar Datos ->F6");
    tooltip(QStringLiteral("Editar"),
            classic ? "1=Modifica el Item Seleccionado" : "Modifica el Item Seleccionado (1)");
    tooltip(QStringLiteral("Visualizar"), QStringLiteral("Ver Información (2)"));
    tooltip(QStringLiteral("Eliminar"), QStringLiteral("Eliminar Información (6)"));
    tooltip(QStringLiteral("Elegir"), QStringLiteral("Seleccionar ->F4"));
    tooltip(QStringLiteral("Imprimir"), classic ? "Emite Reportes" : "Emite Reportes ->F3");
    if (!classic) tooltip(QStringLiteral("Confirmar"), QString());
    tooltip(QStringLiteral("Salir"), QStringLiteral("Vuelve al Diálogo Anterior"));
    tooltip(QStringLiteral("Renovar"), QStringLiteral("Refrescar Pantalla"));
    tooltip(QStringLiteral("Ayuda"), QStringLiteral("Ayuda sobre este Diálogo"));
    return *this;
}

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

// ---------------------------------------------------------------- closing and instances

void Screen::requestClose() {
    if (busy() || !keysRunning_.empty()) return;
    if (!canLeave()) return;
    release();
}

void Screen::unload() {
    reload_ = 0;
    for (auto& f : fields_)
        if (f.secret) f.value = blankOf(f.value);
    if (takesArgument_ && launcherArgs_ && !launcherArgs_->empty()) (*launcherArgs_)[0] = arg_;
}

void Screen::release() {
    if (closed_) return;
    closing_ = true;
    auto self = shared_from_this();  // alive until the end of this call
    unload();
    closed_ = true;
    auto& m = instances();
    auto it = m.find(program_);
    if (it != m.end() && it->second.get() == this) m.erase(it);
    if (callersLine_) services().status(*callersLine_);
    notify(Closed);
}

std::shared_ptr<Screen> Screen::instance(const QString& program) {
    auto& m = instances();
    auto it = m.find(program);
    return it == m.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Screen>> Screen::openScreens() {
    std::vector<std::shared_ptr<Screen>> out;
    for (auto& [n, s] : instances()) out.push_back(s);
    return out;
}

void Screen::launch(const QString& program, Args& args,
                    const std::function<std::shared_ptr<Screen>()>& make) {
    setUserCancel(false);
    if (auto open = instance(program)) {
        host().raise(*open);
        return;
    }
    std::shared_ptr<Screen> s = make();
    instances()[program] = s;
    if (s->takesArgument_ && !args.empty()) s->arg_ = args[0];
    s->launcherArgs_ = &args;
    // The status line is the screen's: it opens clear, and what it said goes
    // with it, the caller's line back.
    s->callersLine_ = services().statusLine();
    services().status(QString());
    s->firstActivation();
    if (!s->closed_) host().show(*s);
    s->launcherArgs_ = nullptr;
}

// The other desk's screens take the place of this one's while it works, and
// this one's come back when it ends.
Workstation::Workstation(data::Database& db, const Session& session)
    : db_(Context::instance().hasDb() ? &Context::instance().db() : nullptr),
      session_(Context::instance().session()) {
    screens_.swap(instances());
    Context::instance().setDb(&db);
    Context::instance().setSession(session);
}

Workstation::~Workstation() {
    for (auto& s : Screen::openScreens()) s->release();
    instances().swap(screens_);
    Context::instance().setDb(db_);
    Context::instance().setSession(session_);
}

}  // namespace vuk::ui
