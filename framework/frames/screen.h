#pragma once
// The machinery every screen frame shares: identity, the session header,
// fields with old values and focus, picture buttons, function keys, menu
// commands, named events run one at a time, the reload code, the display-only
// mode "DSP", one instance per program and the launcher's argument.
//
// A screen is an engine: inputs are keys, typed text, clicks and menu
// commands; outputs are state, service calls and program calls. A view draws
// it from its state and forwards input; tests drive it through the driver.

#include <QHash>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "framework/core/registry.h"
#include "framework/frames/field.h"

namespace vuk::ui {

class HelpPage;

// Gives a named event of a declaration its body: a later declaration of the
// same name replaces the body and keeps the event's place, since menu
// commands are matched in the order events were first declared. `menu` false
// keeps the event off the menu commands.
template <class Ev, class Fn>
void declareEvent(std::vector<Ev>& events, const QString& name, Fn body, bool menu = true) {
    Ev* e = nullptr;
    for (auto& x : events) {
        if (x.name == name) {
            e = &x;
            break;
        }
    }
    if (!e) {
        events.emplace_back();
        e = &events.back();
        e->name = name;
    }
    e->body = std::move(body);
    if constexpr (requires { e->menu; })
        if (!menu) e->menu = false;
}

enum class Key {
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Esc,
    Enter,
    Tab,
    BackTab,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    CtrlHome,
    CtrlEnd,
    CtrlPgUp,
    CtrlPgDn,
    AltC,
};
QString keyName(Key k);  // "F5", "Ctrl+Inicio", ...

// What a bound key does.
struct KeyAction {
    enum Kind { None, Events, Refresh, Previous, Next } kind = None;
    QStringList events;  // Events: run one after the other, each through its wrapper
    static KeyAction none() { return {}; }
    static KeyAction run(QStringList evs) { return {Events, std::move(evs)}; }
    static KeyAction refresh() { return {Refresh, {}}; }
    static KeyAction previous() { return {Previous, {}}; }
    static KeyAction next() { return {Next, {}}; }
};

// The built-in work a button can do instead of an event.
enum class Builtin { Event, Enter, Close, Refresh, Help, Nothing };

struct Button {
    QString name;     // "Agregar", "Salir", ... or the screen's own
    QString picture;  // picture name without extension: "Agregar", "reportes"
    QString caption;  // a text on its face, in place of the picture
    QString tooltip;
    Builtin does = Builtin::Event;
    QString event;  // Builtin::Event
    bool shown = true;
    bool enabled = true;
    bool below = false;       // in the row under the grid, not the column at the right
    bool eventButton = true;  // enabled by the section rule (not Confirmar/Salir/Renovar/Ayuda)
    // A filter field the button is drawn next to (before it when `before`),
    // as the day buttons beside the day.
    QString beside;
    bool before = false;
    // Alt and this letter press the button from the keyboard (none: null).
    QChar accessKey;
};

// Session header variants.
enum class Header {
    Full,          // the nine values, puspusu
    Console,       // no user code or branch code fields (held all the same); branch 0 closes
    None,          // only the program name field
    CompanyOnly,   // company name from pgetnemp, and the program name field
    Wizard,        // user name, workstation, company; puspusu without the branch
    WizardBranch,  // as Wizard, branch asked into variables without a field
};

inline constexpr const char* kLostBranch =
    "Este Puesto ha perdido la Sucursal. Imposible Continuar";

// Tooltip patterns of START.
enum class Pattern { Classic, Newer, None };

// A pad of a window's menu bar: its caption with the hot key marked
// ("&Acciones") and its entries, each shown by its caption and running a
// menu command of the screen (the caption itself unless told).
struct MenuEntry {
    MenuEntry(const char* caption) : MenuEntry(QString::fromUtf8(caption)) {}      // NOLINT
    MenuEntry(QString caption) : caption(caption), command(std::move(caption)) {}  // NOLINT
    MenuEntry(QString caption, QString command)
        : caption(std::move(caption)), command(std::move(command)) {}
    QString caption, command;
};
struct MenuPad {
    QString caption;
    std::vector<MenuEntry> entries;
};
// The pads of the common form: "Acciones" (ALT+A) with "Confirmar",
// "Cerrar" and "Renovar" and then `actions`, the captions of the screen's
// menu events; "Ver" (ALT+V) with the four moves; "Ayuda" (ALT+Y) with
// "Contenido".
std::vector<MenuPad> commonPads(const QStringList& actions);

// What every frame's declaration shares. Frames add their own parts and
// events (ListDef for list screens).
struct ScreenDef {
    QString program;  // "wpaises"
    QString display;  // "WPaises", the program name field
    QString caption;  // "Trabajar con Paises"
    int helpContext = 0;
    Header header = Header::Full;
    bool companyCaps = false, userCaps = false, branchCaps = false;
    int companyWidth = 40;
    bool appDir = true;  // fills the application directory at START
    bool takesArgument = false;
    bool modeless = false;
    std::deque<Field> fields;
    std::vector<Button> buttons;
    std::map<Key, KeyAction> keys;
    QStringList menuOrder;      // event names in matching order; empty: declaration order
    std::vector<MenuPad> pads;  // the window's menu bar; none unless the frame or screen gives it

    ScreenDef(QString prog, QString disp, QString cap, int help);

    FieldDef field(const QString& name, const Value& shape, const Mask& mask = {},
                   const QString& label = {});
    // A filter field: leaving it changed asks for reload 1.
    FieldDef filter(const QString& name, const Value& shape, const Mask& mask,
                    const QString& label);
    Field* findField(const QString& name);
    // The help topics of fields declared already, each beside its field's
    // name; a name no field has is passed over.
    void helpTopics(std::initializer_list<std::pair<const char*, const char*>> topics);

    Button* button(const QString& name);
    ScreenDef& tooltip(const QString& button, const QString& text);
    ScreenDef& picture(const QString& button, const QString& pic);
    ScreenDef& hide(const QStringList& buttons);
    ScreenDef& disable(const QStringList& buttons);
    ScreenDef& without(const QStringList& buttons);  // the screen lacks them
    ScreenDef& addButton(const QString& name, const QString& picture, const QString& tooltip,
                         const QString& event, bool below = false);
    // A button that shows a caption instead of a picture.
    ScreenDef& captionButton(const QString& name, const QString& caption, const QString& tooltip,
                             const QString& event, bool below = false);
    // Alt and `letter` press the button, wherever the focus stands.
    ScreenDef& accessKey(const QString& button, QChar letter);
    // The named buttons in the row under the grid, left to right in this
    // order, before the other buttons.
    ScreenDef& row(const QStringList& buttons);
    ScreenDef& pattern(Pattern p);  // START's tooltips of the standard buttons
    // The buttons in this order (by name); those not named follow.
    ScreenDef& arrange(const QStringList& names);
    ScreenDef& key(Key k, KeyAction a) { return keys[k] = std::move(a), *this; }
    ScreenDef& key(Key k, const QString& event) { return key(k, KeyAction::run({event})); }
    ScreenDef& argument() { return takesArgument = true, *this; }
};

// The standard buttons, in the column's order, with their pictures and the
// tooltips they have before START.
std::vector<Button> standardButtons();
// Tab order of the standard buttons; the screen's own follow.
const QStringList& buttonTabOrder();
std::map<Key, KeyAction> usualKeys();

// A field's picker as a screen declares it: the screens' registration keeps
// them all, so every F4 of every screen can be walked.
struct PickerUse {
    QString screen;  // the program
    QString field;
    QString picker;
};
const std::vector<PickerUse>& declaredPickers();
// Every screen program registered, in the order of registration, so that a
// walk over all of them sees those added later too.
const QStringList& declaredScreens();
// Called by each frame's registration with the screen's declaration: notes
// the screen and its pickers.
void noteScreen(const ScreenDef& def);

// Caption of an event's menu entry: "PANEL ID ON/OFF" -> "Panel Id On/Off".
QString menuCaption(const QString& eventName);

// The program-wide user-cancel flag: cleared by every launcher, set when the
// user confirms the cancel check; walks and loads stop while it is set.
bool userCancelled();
void setUserCancel(bool on);
// Offers the cancel check inside a long loop: when the user asked to
// interrupt and confirms, sets the flag. Returns the flag.
bool offerCancel();

// What the screen tells its view.
enum Change : unsigned {
    Repaint = 1,  // values, buttons, fields
    Rows = 2,     // the grid's rows were replaced
    Cursor = 4,
    FocusMoved = 8,
    Closed = 16,
};

// Focus target: a field, the grid (with its column) or a button.
struct Focus {
    enum Kind { None, Field, Grid, Button } kind = None;
    int index = -1;  // field or button index; grid: column
    bool operator==(const Focus&) const = default;
};

class Screen : public std::enable_shared_from_this<Screen> {
  public:
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    virtual QString frame() const = 0;  // "list", ...
    const QString& program() const { return program_; }
    const QString& display() const { return display_; }
    const QString& caption() const { return caption_; }
    void setCaption(const QString& c);
    int helpContext() const { return helpContext_; }
    Header header() const { return header_; }

    // ---- state the view and the driver read
    const QString& mode() const { return mode_; }
    void setMode(const QString& m) { mode_ = m; }
    bool displayOnly() const { return mode_ == QLatin1String("DSP"); }
    const QString& currentEvent() const { return current_; }
    bool eventRunning() const { return !current_.isEmpty(); }
    int reloadCode() const { return reload_; }
    void setReload(int code) { reload_ = code; }
    bool firstLoadPending() const { return firstLoad_; }
    bool isClosed() const { return closed_; }
    const Focus& focus() const { return focus_; }
    Key lastKey() const { return lastKey_; }
    const QString& helpTopic() const { return helpTopic_; }
    const QString& underCursor() const { return underCursor_; }  // variable name

    std::vector<Field>& fields() { return fields_; }
    const std::vector<Field>& fields() const { return fields_; }
    Field* field(const QString& name);
    const Field* field(const QString& name) const;
    int fieldIndex(const QString& name) const;
    std::vector<Button>& buttons() { return buttons_; }
    const std::vector<Button>& buttons() const { return buttons_; }
    Button* button(const QString& name);
    // Buttons in tab order (indexes into buttons()).
    std::vector<int> buttonTabs() const;
    bool programNameShown() const;

    // A screen variable by name: a field's, a row variable, a variable of
    // the screen's own. Unknown names are created blank (Num 0).
    virtual Value& var(const QString& name);
    Value& operator[](const QString& name) { return var(name); }
    QString str(const QString& name) { return var(name).str(); }
    // A code the clerk typed, as codes are compared: trimmed, upper case.
    QString code(const QString& name) { return str(name).trimmed().toUpper(); }
    int64_t integer(const QString& name) { return var(name).toInt(); }
    // Declares a variable of the screen's own with its shape.
    Value& declare(const QString& name, const Value& shape);

    // The launcher's argument, the screen's copy.
    Value& argument() { return arg_; }
    // Every argument the launcher passed, while the screen starts (START);
    // null afterwards. For screens that read more than one.
    const Args* launcherArguments() const { return launcherArgs_; }
    bool takesArgument() const { return takesArgument_; }

    // ---- inputs
    void key(Key k);
    // Clicks a button by name (hidden or disabled buttons do nothing).
    void click(const QString& button);
    // Alt and a letter: the shown, enabled button with that access key is
    // pressed, as reaching it from the keyboard presses it. False when no
    // button has it.
    virtual bool accessKey(QChar letter);
    // The button Alt and the letter press, null when none.
    const Button* accessKeyButton(QChar letter) const;
    // A menu entry's caption or a standard command ("close", "refresh",
    // "confirm", "help", "first", ...). True when handled.
    virtual bool menu(const QString& command);
    // The captions of the events the menu runs, in its order.
    QStringList menuEntries() const;
    // The pads of the window's menu bar (none: the window has no menu bar).
    virtual std::vector<MenuPad> menuPads() const { return pads_; }
    // Replaces the text of the focused field (or of `fieldName`, which then
    // takes the focus first): the variable follows at every keystroke.
    virtual bool type(const QString& fieldName, const QString& text);
    // Moves the focus to a field or button, leaving the current field as
    // the mouse does.
    virtual bool focusField(const QString& name, Leave how = Leave::Mouse);
    virtual bool focusButton(const QString& name);
    void requestClose();  // Salir, Esc, the close box, the close command

    // ---- what events use
    // Runs an event directly (as buttons do); nothing when the screen lacks it.
    void runEvent(const QString& name);
    // Through the event's wrapper: nothing in the display-only mode.
    void wrapper(const QString& name);
    bool hasEvent(const QString& name) const;
    void doRefresh();  // reload code 1 and FormRefresh; nothing in "DSP"
    void doHelp();
    void doEnter() { runEvent(QStringLiteral("ENTER")); }
    void release();  // closes and releases the screen, no questions
    // A button gives the focus back where it was when its event ends; an
    // event that placed the cursor itself says so, and the cursor stays.
    void keepFocus() { keepFocus_ = true; }
    // Calls a program; a variable passed as s.var(...) is by reference.
    bool call(const QString& program, ArgList args = {});
    bool call(const Program& program, ArgList args = {});
    void error(const QString& line);
    void status(const QString& line);
    // Runs the picker of the field under the cursor, if it has one.
    virtual void pick();
    // The arguments of a field's picker: the field (or what its declaration
    // names) by reference, literals by value.
    std::vector<Arg> pickerArgs(Field& f);
    // Calls a field's picker with its declared arguments (the field alone
    // when it declares none); what comes back goes into the field.
    void callPicker(Field& f);
    void togglePanelId();
    // Shows the help for the field under the cursor (F1).
    void helpUnderCursor();
    // The help page for a context number (0: the screen's) and topic: the
    // page registered for the number, else one generated from the screen.
    QString helpPage(int context, const QString& topic = {}) const;
    // The help context number of a field or grid column by variable name.
    virtual int helpContextOf(const QString& var) const;

    // The view's hook; called with Change bits.
    void setListener(std::function<void(unsigned)> fn) { listener_ = std::move(fn); }
    void notify(unsigned changes);

    // ---- instances and the launcher
    // The open instance of a program, or none.
    static std::shared_ptr<Screen> instance(const QString& program);
    static std::vector<std::shared_ptr<Screen>> openScreens();
    // Program body of every screen: one instance; a launch while it is open
    // shows it again and returns.
    static void launch(const QString& program, Args& args,
                       const std::function<std::shared_ptr<Screen>()>& make);

  protected:
    explicit Screen(const ScreenDef& def);
    void addEvent(const QString& name, std::function<void()> body, bool menu = true,
                  const QString& caption = {});
    void setEventBody(const QString& name, std::function<void()> body);

    // What a frame adds to the generated help page (a grid, its options).
    virtual void describeHelp(HelpPage& page, int context, const QString& topic) const;

    // Frame steps the frames fill in.
    virtual void firstActivation() = 0;
    virtual void formRefresh();
    virtual void reloadNow(bool keep) = 0;
    // Before a key-bound event: the typed cell value into its row variable
    // and the row into the work table.
    virtual void beforeKeyEvent() {}
    virtual void saveCurrentRow() {}
    virtual void doFirst() {}
    virtual void doLast() {}
    virtual void doPrevious() {}
    virtual void doNext() {}
    // Navigation inputs the frame routes (Enter, Tab, arrows).
    virtual void navigate(Key k);
    virtual bool canLeave() { return true; }  // AfterLevel on closing
    virtual void unload();                    // reload 0, statements closable, argument back

    // START's session step; false when it closed the screen.
    bool sessionStep();
    void applyStartButtons();  // tooltips, hidden and disabled buttons
    void initLevel();          // today's date, the program name, header read-only
    void setLevel();           // event buttons enabled (not in "DSP")
    void takeOldValues();      // header and filter fields: old := value
    // Leaves the focused field; false when its check refused it.
    bool leaveField(Leave how);
    // The focused field's untaken text is refused with its message and the
    // field keeps the focus; true when it holds none. Every way out of a
    // field asks this first.
    bool settleTyping();
    void gotFocusField(int index);
    // The focus chain: focusable fields, then what the frame adds, then
    // buttons in tab order.
    virtual std::vector<Focus> focusChain() const;
    virtual void gotFocus(const Focus& f);
    virtual void moveFocus(int step);  // along the chain
    void setFocus(const Focus& f);
    bool busy() const { return eventRunning() || closed_ || closing_; }
    void press(const Button& b);  // a button's work, shown or not
    // A frame's own work for a button; true when it did it (press does
    // nothing more then).
    virtual bool pressOwn(const Button&) { return false; }

    QString program_, display_, caption_;
    int helpContext_ = 0;
    Header header_ = Header::Full;
    bool appDir_ = true;
    bool takesArgument_ = false;
    bool modeless_ = false;
    std::vector<Field> fields_;
    mutable QHash<QString, int> fieldAt_;  // fieldIndex() of each spelling asked
    mutable size_t fieldsKnown_ = 0;       // fields_'s size when fieldAt_ was filled
    std::vector<Button> buttons_;
    std::vector<Button> startButtons_;  // as START leaves them
    std::map<Key, KeyAction> keys_;
    struct Event {
        QString name;
        QString caption;
        std::function<void()> body;
        bool menu = true;
    };
    std::vector<const Event*> menuEvents() const;  // in menu order
    std::vector<Event> events_;
    QStringList menuOrder_;
    std::vector<MenuPad> pads_;
    std::map<QString, Value> own_;  // variables of the screen's own

    QString mode_;
    QString current_;
    bool inProgress_ = false;
    int reload_ = 0;
    bool firstLoad_ = false;
    bool closing_ = false;
    bool closed_ = false;
    bool focusHandling_ = false;
    bool keepFocus_ = false;
    bool enteredField_ = false;
    Focus focus_;
    int lastValidated_ = -1;
    Key lastKey_ = Key::Esc;
    QString helpTopic_;
    QString underCursor_;
    std::set<Key> keysRunning_;
    Value arg_;
    Args* launcherArgs_ = nullptr;        // while the launcher waits for the screen
    std::optional<QString> callersLine_;  // the status line when it was launched
    std::function<void(unsigned)> listener_;
    unsigned pending_ = 0;

    friend class Driver;
};

// Where a screen is shown. The program's host opens the screen's view (a
// modal one in a nested event loop until it closes); the tests' host runs a
// script for the screen, or leaves it open for the test to drive.
class Host {
  public:
    virtual ~Host() = default;
    // Shows the screen; for a modal one returns when it has closed (or at
    // once, when the host leaves it open for a driver).
    virtual void show(Screen& s) = 0;
    // A second launch while the screen is open.
    virtual void raise(Screen&) {}
};
Host& host();
void setHost(Host* h);  // not owned; nullptr: screens are left open, not shown

}  // namespace vuk::ui
