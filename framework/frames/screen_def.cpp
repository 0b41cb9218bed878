/*
 * Builds the declaration a screen is made from and keeps the small program-wide state that screens
 * share. A ScreenDef starts with the full set of standard buttons and usual keys; chained calls
 * then add fields and edit, remove or reorder the buttons in place, so later calls work on what
 * earlier ones left. noteScreen reads the finished declaration into two registries that list the
 * programs and their pickers. The cancel flag and the current host are plain globals, without
 * locking, reached only through the functions here.
 */
#include <QDir>
#include <algorithm>
#include <exception>

#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "framework/frames/screen.h"

namespace vuk::ui {

namespace {

bool g_userCancel = false;

class NullHost : public Host {
  public:
    void show(Screen&) override {}
};
// Stands in while no host is set, so host() can return a reference and callers need no null test.
// Its show returns at once and leaves the screen open.
NullHost g_nullHost;
Host* g_host = nullptr;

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
// The order of the tests matters: once the flag is set neither service is asked again, so a long
// loop does not repeat the question, and cancelCheck runs only after an interrupt was requested.
// Nothing here clears the flag; that takes setUserCancel(false).
bool offerCancel() {
    if (!g_userCancel && services().interruptRequested() && services().cancelCheck())
        g_userCancel = true;
    return g_userCancel;
}

Host& host() {
    return g_host ? *g_host : g_nullHost;
}
// The pointer is kept as given, so the host must outlive its use here or be replaced first, by
// another host or by nullptr.
void setHost(Host* h) {
    g_host = h;
}

QString keyName(Key k) {
    // Indexed by the enum's value, so the entries must stay in the order of Key, one for each:
    // CtrlHome is 22 and names[22] is "Ctrl+Inicio". A key added to the enum needs its name at the
    // same place here.
    static const char* names[] = {
        "F1",    "F2",          "F3",       "F4",         "F5",         "F6",      "F7",
        "F8",    "F9",          "F10",      "F11",        "F12",        "Esc",     "Enter",
        "Tab",   "Mayús+Tab",   "Arriba",   "Abajo",      "Izquierda",  "Derecha", "RePág",
        "AvPág", "Ctrl+Inicio", "Ctrl+Fin", "Ctrl+RePág", "Ctrl+AvPág", "Alt+C",
    };
    return QString::fromUtf8(names[int(k)]);
}

// Returns a new vector at each call, so a screen can edit its buttons without touching another's.
// The names are the handles for tooltip(), hide(), row() and the rest, and must match
// buttonTabOrder().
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
// Held inside a function so that the list is built at first use: a registration that runs during
// static initialisation finds it ready whatever the order of the source files.
std::vector<PickerUse>& pickerUses() {
    static std::vector<PickerUse> uses;
    return uses;
}
QStringList& screenPrograms() {
    static QStringList programs;
    return programs;
}
}  // namespace

const std::vector<PickerUse>& declaredPickers() {
    return pickerUses();
}

const QStringList& declaredScreens() {
    return screenPrograms();
}

// Noting a program again replaces its pickers instead of doubling them: a screen with two pickers
// noted twice still has two entries, now at the end of the list. Its place among the programs
// stays that of the first time.
void noteScreen(const ScreenDef& def) {
    if (!screenPrograms().contains(def.program)) screenPrograms() << def.program;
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
        // Anything but a letter or digit starts a new word, so the slash in "ON/OFF" gives
        // "On/Off", while a digit does not: "ITEM2B" becomes "Item2b".
        startWord = !c.isLetterOrNumber();
    }
    return out;
}

std::vector<MenuPad> commonPads(const QStringList& actions) {
    std::vector<MenuEntry> acts{
        {"Confirmar", "confirm"}, {"Cerrar", "close"}, {"Renovar", "refresh"}};
    // Built from the caption alone, so the command sent is the caption itself, unlike the fixed
    // entries, whose commands are separate words.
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
    // Old and current value both start as the shape, so a new field counts as unchanged.
    f.old = shape;
    f.mask = mask;
    f.label = label;
    // The field's own name is its help topic until helpTopics() gives another.
    f.help = name;
    fields.push_back(std::move(f));
    // `fields` is a deque because appending to it leaves references to earlier elements valid; in
    // a vector, declaring the next field could move this one away.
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
    // Only when no spelling matches exactly does case stop counting, and then the first declared
    // wins: with "Usuanom" before "UsuaNom", asking for "USUANOM" gives "Usuanom".
    for (auto& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

void ScreenDef::helpTopics(std::initializer_list<std::pair<const char*, const char*>> topics) {
    for (const auto& [name, topic] : topics)
        if (Field* f = findField(QString::fromUtf8(name))) f->help = QString::fromUtf8(topic);
}

// Matches the exact spelling only, unlike findField(). The pointer goes into a vector, so it must
// not be kept across addButton(), without(), row() or arrange().
Button* ScreenDef::button(const QString& name) {
    for (auto& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

// A name the screen lacks is passed over, here and in the other button calls, which lets pattern()
// run after without() has removed some of the buttons.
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

// Removes the buttons altogether, where hide() keeps them in the list with `shown` off; later
// calls that name a removed button do nothing.
ScreenDef& ScreenDef::without(const QStringList& names) {
    std::erase_if(buttons, [&](const Button& b) { return names.contains(b.name); });
    return *this;
}

ScreenDef& ScreenDef::addButton(const QString& name, const QString& pic, const QString& tip,
                                const QString& event, bool below) {
    // `does` and `eventButton` keep their defaults, so the new button runs `event` and is enabled
    // by the same rule as the standard event buttons.
    Button b;
    b.name = name;
    b.picture = pic;
    b.tooltip = tip;
    b.event = event;
    b.below = below;
    buttons.push_back(b);
    return *this;
}

ScreenDef& ScreenDef::accessKey(const QString& name, QChar letter) {
    if (Button* b = button(name)) b->accessKey = letter.toUpper();
    return *this;
}

ScreenDef& ScreenDef::captionButton(const QString& name, const QString& caption, const QString& tip,
                                    const QString& event, bool below) {
    addButton(name, QString(), tip, event, below);
    // Relies on addButton() having just appended the button at the end.
    buttons.back().caption = caption;
    return *this;
}

ScreenDef& ScreenDef::row(const QStringList& names) {
    std::vector<Button> ordered;
    for (const QString& n : names) {
        if (Button* b = button(n)) {
            // Set before the copy is taken, since the copy is what ends up in the new list.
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
        // Taking each button out as it is placed leaves just the unnamed ones, in their old order,
        // for the end: A, B, C, D arranged by {C, A} becomes C, A, B, D. A name given twice is
        // found only once.
        buttons.erase(it);
    }
    ordered.insert(ordered.end(), buttons.begin(), buttons.end());
    buttons = std::move(ordered);
    return *this;
}

// Overwrites the tooltips already there, so a screen's own tooltip() for one of these buttons must
// come after this call. Pattern::None leaves them all as they were.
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
    // The newer pattern blanks this tooltip, while the classic one leaves the text from
    // standardButtons().
    if (!classic) tooltip(QStringLiteral("Confirmar"), QString());
    tooltip(QStringLiteral("Salir"), QStringLiteral("Vuelve al Diálogo Anterior"));
    tooltip(QStringLiteral("Renovar"), QStringLiteral("Refrescar Pantalla"));
    tooltip(QStringLiteral("Ayuda"), QStringLiteral("Ayuda sobre este Diálogo"));
    return *this;
}

}  // namespace vuk::ui
