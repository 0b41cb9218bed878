#pragma once
// The list screen: filters above a grid of rows read by one statement (or
// built by the screen's REFRESH), an option column walked by ENTER, picture
// buttons at the right. A list screen is a ListDef of its particulars:
//
//   ListDef d("wpaises", "WPaises", "Trabajar con Paises", 262563);
//   d.filter("Codpai", num(), Mask("999"), "Código >=");
//   d.filter("Nompai", txt(30), caps(30), "Nombre : :");
//   d.statement("SELECT ... WHERE ([Cod_pais] >= ?) AND ([Des_pais] like ?) ...",
//               {Param::field("Codpai"), Param::prefix("Nompai", 30)});
//   d.optionColumn(" Op. ");
//   d.column(" Cód. ", "Cod_pais", num(), Mask("999"));
//   d.option('1', [](ListScreen& s) { s.call("tppais", {s["Cod_pais"]}); });
//   registerList(d);

#include <QHash>
#include <array>
#include <memory>
#include <string>

#include "framework/frames/screen.h"

namespace vuk::data {
class Database;
class Statement;
}  // namespace vuk::data

namespace vuk::ui {

class ListScreen;
using ListFn = std::function<void(ListScreen&)>;

inline constexpr int kRowLimit = 10000;
inline constexpr const char* kRowLimitMessage = "Número de lineas excedió el límite de10000";
inline constexpr const char* kNoRows = "No hay registros que cumplan la condición";
inline constexpr const char* kUnknownOption = "Opción Desconocida";
inline constexpr const char* kDiscard = "¿Descarta modificaciones? (S/N)";

// A parameter of the grid statement, taken at every load from the first row.
struct Param {
    enum Kind { Field, Prefix, Fixed, Fn } kind = Field;
    QString name;
    int width = 0;
    Value value;
    std::function<Value(ListScreen&)> fn;
    static Param field(const QString& n) { return {Field, n, 0, {}, {}}; }
    // The value right-trimmed, then "%" up to the width: a prefix match.
    static Param prefix(const QString& n, int width) { return {Prefix, n, width, {}, {}}; }
    static Param fixed(const Value& v) { return {Fixed, {}, 0, v, {}}; }
    static Param of(std::function<Value(ListScreen&)> f) { return {Fn, {}, 0, {}, std::move(f)}; }
};
QString prefixPattern(const QString& typed, int width);
// text LIKE pattern as the data layer compares it on every engine: "%" any
// run of characters, "_" any one, letter case ignored. For screens that test
// a fetched row again, so they never drop a row the statement returned.
bool likeMatch(const QString& text, const QString& pattern);
// The same pattern read once for many texts: a second test of every
// fetched row, copying and folding no whole text.
class LikePattern {
  public:
    explicit LikePattern(QStringView pattern = {});
    bool matches(QStringView text) const;

  private:
    std::u32string p_;     // folded code points; "%" runs and "_" as marks
    bool prefix_ = false;  // a beginning then one "%": decided by its first characters
};

struct Column {
    QString title;
    QString var;  // the row variable it shows
    Value shape;
    Mask mask;
    int width = 0;  // display characters; 0: the mask's length or the text's width
    bool editable = false;
    bool upper = false;
    int helpContext = 0;
    std::vector<std::pair<QString, QString>> choices;  // a choice-box column shows the text
    bool blankUnknown = false;  // a value the choices lack shows blank, not itself
    bool check = false;         // a check-box column: "S" checked, "N" not
    QString clickEvent;         // a click on one of its cells runs this event on that row
    int colour = -1;            // the cells' text colour, 0xRRGGBB; -1 the grid's
    QString tooltip;            // the cells' tooltip
    // A right click on a cell of the column, once the click has made its
    // row current; what it leaves in the row values goes into the row.
    ListFn rightClick;
    // Runs when a cell of the column that was changed is left (Enter, Tab,
    // an arrow, a click elsewhere); the value is then the row's, and the
    // handler may move the cursor (goToRow).
    ListFn validate;
    // Enter in the cell stores the typed value into the row and moves on to
    // the next row, without running ENTER.
    bool enterStores = false;
    // A number shown with zeros where its mask leaves blanks before it ("08.30").
    bool zeros = false;
    int displayWidth() const;
    QString shown(const Value& v) const;
};

class ColumnDef {
  public:
    explicit ColumnDef(Column& c) : c_(c) {}
    ColumnDef& editable(bool on = true) { return c_.editable = on, *this; }
    ColumnDef& width(int chars) { return c_.width = chars, *this; }
    ColumnDef& upper() { return c_.upper = true, *this; }
    ColumnDef& helpContext(int n) { return c_.helpContext = n, *this; }
    ColumnDef& choices(std::vector<std::pair<QString, QString>> p) {
        return c_.choices = std::move(p), *this;
    }
    // A choice box shows nothing for a value its list lacks.
    ColumnDef& blankWhenUnknown() { return c_.blankUnknown = true, *this; }
    ColumnDef& checkBox() { return c_.check = true, *this; }
    // A click on a cell makes its row current, then runs the event (as a
    // key would: not while another event runs, nothing in "DSP").
    ColumnDef& onClick(const QString& event) { return c_.clickEvent = event, *this; }
    ColumnDef& colour(int rgb) { return c_.colour = rgb, *this; }
    ColumnDef& tooltip(const QString& text) { return c_.tooltip = text, *this; }
    ColumnDef& onRightClick(ListFn fn) { return c_.rightClick = std::move(fn), *this; }
    ColumnDef& onValidate(ListFn fn) { return c_.validate = std::move(fn), *this; }
    ColumnDef& enterStores() { return c_.enterStores = true, *this; }
    ColumnDef& leadingZeros() { return c_.zeros = true, *this; }

  private:
    Column& c_;
};

// The option walk's three choices.
enum class WalkReload {
    None,
    ActedKeep,  // code 2 after each row whose option ran
    ActedTop,   // code 1 after each such row
    EveryKeep,  // code 2 for every visited row
    EveryTop,   // code 1 for every visited row
    OnceTop,    // code 1 once after the walk
    OnceKeep,   // code 2 once after the walk
};
struct Walk {
    QString unknown = kUnknownOption;  // empty: an unknown code is ignored
    bool clear = false;                // the option is blanked after its row
    WalkReload reload = WalkReload::EveryKeep;
};

struct OptionDef {
    QChar code;
    ListFn act;
    int reload = -1;  // a code of its own instead of the walk's
    QString text;     // what the help page says it does; empty: the tooltip naming it
};

// A link: an underlined caption in a row above the grid whose click runs
// the screen's event; no key or menu entry reaches it. START gives it its
// tooltip and the mouse pointer it shows over it.
struct Link {
    QString caption;
    QString tooltip;
    QString event;
};
inline constexpr const char* kLinkPointer = "cursor.ico";

struct ListDef : ScreenDef {
    ListDef(QString prog, QString disp, QString cap, int help);

    QString sql;
    QString sqlName;    // the grid statement's prepared name; empty: the program's
    int fetchRows = 0;  // rows a round trip of the grid statement; 0: the whole result
    std::vector<Param> params;
    bool listFilled = false;
    bool onDemand = false;
    // A data session of its own (a modeless screen): its events, its load
    // and the programs they call work on it, so another screen's
    // transaction never holds or shows it uncommitted work.
    bool ownConnection = false;
    bool hasOption = false;
    std::deque<Column> columns;       // shown, in order (the option column first)
    std::deque<Column> hiddenValues;  // kept per row, not shown
    Walk walk;
    std::vector<OptionDef> options;
    bool enterWalks = true;  // ENTER is the option walk
    bool hasEnter = true;
    std::function<bool(ListScreen&)> rowFilter;   // a row failing it is passed over
    std::function<int(ListScreen&)> load;         // LOAD; default: append
    std::function<bool(ListScreen&)> leaveCheck;  // false keeps the screen open on closing
    // A changed row written when the cursor leaves it, in place of the
    // discard question (see writeRowsOnLeave).
    std::function<bool(ListScreen&, const std::vector<Value>& before)> rowWriter;
    // Every cell in the window's colours and every header in the buttons':
    // no colour or font says anything about a row.
    bool systemColours = false;
    int background = -1;       // the window's colour, 0xRRGGBB; -1 the frame's
    bool labelsAbove = false;  // each filter's label over it, not before it
    // The row hint: a text built from a row's values, shown as the row's tip.
    std::function<QString(const ListScreen&, int row)> rowHint;
    // The row description: a text built from the current row's values,
    // shown in the status line whenever another row becomes current.
    std::function<QString(ListScreen&)> rowDescription;
    // ENTER walks only while this answers true; otherwise it does nothing,
    // not even a reload.
    std::function<bool(ListScreen&)> walkGuard;
    // Typing in a read-only grid seeks the row whose value begins so.
    QString typeAheadVar;
    // It seeks from the row after the current one, as the desktop's lists do.
    bool seeksOnwards = false;
    // A fixed text beside the buttons ("R/D=Afectar").
    QString buttonsNote;
    // Fields that take the launcher's arguments, by position, at START.
    QStringList argFields;
    // A search list's row values handed back when a row is chosen.
    QStringList chosenValues;
    // Runs each time a row becomes the current row; it may walk the rows
    // (walkRows), and the cursor is back on that row afterwards.
    ListFn lineActivation;
    struct Ev {
        QString name;
        ListFn body;
        bool menu = true;
        QString caption;
    };
    std::vector<Ev> events;
    std::vector<Link> links;
    QString banner;  // a picture across the top of the screen

    ListDef& statement(const QString& text, std::vector<Param> ps);
    // The same, prepared under a name of its own ("W11582").
    ListDef& statement(const QString& name, const QString& text, std::vector<Param> ps);
    // The grid statement reads `rows` a round trip, as a screen whose LOAD
    // does work per row asks.
    ListDef& fetchSize(int rows) { return fetchRows = rows, *this; }
    // A grid filled by REFRESH (which builds the list) and LOAD (which appends).
    ListDef& fillFromList() { return listFilled = true, *this; }
    ListDef& loadOnDemand() { return onDemand = true, *this; }
    ColumnDef optionColumn(const QString& title = QStringLiteral(" Op. "));
    ColumnDef column(const QString& title, const QString& var, const Value& shape,
                     const Mask& mask = {});
    ListDef& keep(const QString& var, const Value& shape);  // a hidden row value
    ListDef& option(QChar code, ListFn act, int reload = -1);
    // The same, with what the help page says the code does.
    ListDef& option(QChar code, const QString& text, ListFn act, int reload = -1);
    // Characters typed in the grid where no cell takes them seek the first
    // row whose `var` begins with what was typed so far.
    ListDef& typeAhead(const QString& var) { return typeAheadVar = var, *this; }
    // The same as the desktop's lists seek: a new search from the row after
    // the current one, letters typed soon after on from the current row, one
    // letter typed again the next row beginning with it.
    ListDef& typeAheadOnwards(const QString& var) {
        seeksOnwards = true;
        return typeAhead(var);
    }
    ListDef& noteBesideButtons(const QString& text) { return buttonsNote = text, *this; }
    // A display list (a document's lines, its due dates): no option column,
    // no buttons but Salir, Renovar and Ayuda, nothing on F3, F4 and F6, no
    // ENTER.
    ListDef& displayOnly();
    // The launcher's arguments, by position, go into these fields at START
    // before the screen's own part (a text cut to the field's width, a
    // number as a whole number) and count as unchanged; they are not
    // handed back.
    ListDef& argumentsInto(QStringList names) { return argFields = std::move(names), *this; }
    // A search list: ENTER (Enter, a double click, Confirmar) chooses the
    // current row, whose values named here go back into the launcher's
    // arguments by position, and closes; closed any other way, the
    // arguments go back as they came.
    ListDef& choosing(QStringList rowVars) { return chosenValues = std::move(rowVars), *this; }
    // The menu pads of the common form (an enquiry's): "Acciones" ends with
    // "Panel Id On/Off" and then `entries`, the captions of the screen's
    // events it offers ("Elegir"). Other list screens have no menu bar.
    ListDef& menuPads(const QStringList& entries = {});
    ListDef& walkWith(Walk w) { return walk = std::move(w), *this; }
    ListDef& walkWhen(std::function<bool(ListScreen&)> fn) {
        return walkGuard = std::move(fn), *this;
    }
    ListDef& describeRow(std::function<QString(ListScreen&)> fn) {
        return rowDescription = std::move(fn), *this;
    }
    // The screen's events: START (after the frame's part), LOAD, ENTER (in
    // place of the walk), REFRESH, 'AGREGAR'... and its own.
    ListDef& on(const QString& event, ListFn body);
    ListDef& onLoad(std::function<int(ListScreen&)> fn) { return load = std::move(fn), *this; }
    ListDef& filterRows(std::function<bool(ListScreen&)> fn) {
        return rowFilter = std::move(fn), *this;
    }
    ListDef& noEnter() { return hasEnter = false, enterWalks = false, *this; }
    // A row whose cells were changed is written when the cursor leaves it:
    // the handler gets the row as it was loaded (by rowVarIndex) with the
    // typed values in the row variables. True: the row stands, with what the
    // handler left in the row variables; false: the cursor stays on it with
    // what was typed. Enter in any cell writes the row, then walks.
    ListDef& writeRowsOnLeave(
        std::function<bool(ListScreen&, const std::vector<Value>& before)> fn) {
        return rowWriter = std::move(fn), *this;
    }
    ListDef& onLineActivation(ListFn fn) { return lineActivation = std::move(fn), *this; }
    // An event that no menu entry reaches.
    ListDef& onQuiet(const QString& event, ListFn body);
    ListDef& link(const QString& caption, const QString& tooltip, const QString& event);
    ListDef& bannerPicture(const QString& picture) { return banner = picture, *this; }
    // The filters stand side by side, each under its label.
    ListDef& labelsOverFilters() { return labelsAbove = true, *this; }
};

class ListScreen : public Screen {
  public:
    explicit ListScreen(std::shared_ptr<const ListDef> def);
    ~ListScreen() override;
    QString frame() const override { return QStringLiteral("list"); }
    const ListDef& def() const { return *def_; }
    // The name the grid statement is prepared under.
    const QString& statementName() const {
        return def_->sqlName.isEmpty() ? program_ : def_->sqlName;
    }

    // ---- the grid
    const std::vector<Column>& columns() const { return columns_; }
    int rowCount() const { return rows_; }
    int cursor() const { return cursor_; }
    int gridColumn() const { return gridCol_; }
    int loadedRows() const { return loaded_; }
    int pageRows() const { return pageRows_; }
    void setPageRows(int n) { pageRows_ = n > 0 ? n : 1; }
    // Row variable index by name (-1 when none); the row's cell.
    int rowVarIndex(const QString& name) const;
    const Value& cell(int row, int var) const { return cells_[size_t(row) * nvars_ + var]; }
    const Value& cell(int row, const QString& name) const;
    // The row variable at an index of rowVarIndex(): a LOAD event finds its
    // variables once rather than by name per row.
    Value& rowVarAt(int i) { return vars_[size_t(i)]; }
    QString shownCell(int row, int column) const;
    bool rowModified() const { return rowModified_; }
    // The current row counts as edited, as typing in it makes it: leaving it
    // asks the discard question.
    void markEdited() { rowModified_ = cursor_ >= 0; }
    // The current row is left now as moving off it would leave it: a changed
    // row written (writeRowsOnLeave) or its discard asked. False: it stays.
    bool settleRow() { return leaveRow(); }
    int confirmingColumn() const;  // -1: every column confirms

    Value& var(const QString& name) override;

    // LOAD's standard append: 1 added, 2 the row limit stops the load.
    int append();
    // Clears the row variables (blank, 0, the empty date).
    void clearRow();
    void loadVar();   // the cursor row into the row variables
    void saveTemp();  // the row variables into the cursor row
    // A known option that did not act (so the walk sets no reload for it).
    void notActed() { acted_ = false; }
    // The option walk ends on this row, which keeps its code (a failed check).
    void endWalk() { walkEnded_ = true; }
    // A search list's choice of the current row (see ListDef::choosing).
    void chooseRow();
    bool rowChosen() const { return chosen_; }
    // The row walk of an event: each row in turn becomes current with its
    // values in the row variables, `step` runs and what it changed goes back
    // into the row; afterwards the row current before is current again. It
    // ends at once while the user-cancel flag is set, and makes no line
    // activation of its own.
    void walkRows(const ListFn& step);
    bool walking() const { return walking_; }
    // Makes a row current from an event or a handler (a cell's validation):
    // no discard question, the line activation runs.
    void goToRow(int row);

    // ---- grid inputs
    void focusGrid(int column = -1);
    void moveTo(int row);                // as a click on the row
    void moveBy(int rows);               // arrows
    void typeCell(const QString& text);  // into the focused editable cell, else type-ahead
    // Type-ahead: what was typed so far gains `text`; the cursor goes to the
    // first row that begins with it (or, failing that, with `text` alone).
    // False when no row matched.
    bool typeAhead(const QString& text);
    void resetTypeAhead() { typed_.clear(); }
    const QString& typedAhead() const { return typed_; }

    int helpContextOf(const QString& var) const override;
    void dblClick(int row);
    void clickRow(int row) { moveTo(row); }
    // A click on a cell: the row becomes current, then the column's click
    // event runs, if it has one.
    void clickCell(int row, int column);

    // ---- links, as START leaves them
    const std::vector<Link>& links() const { return links_; }
    const QString& linkPointer() const { return linkPointer_; }
    void clickLink(int index);
    // A right click on a cell: its row becomes current as by a click, then
    // the column's right-click handler runs.
    void rightClick(int row, int column);
    // Sorts the rows already loaded by one row variable (stable; numbers,
    // dates and texts each in their own order), without reading again; the
    // current row stays current.
    void sortRows(const QString& var, bool descending = false);
    // The heading of the column showing `var`, set by the screen (its START
    // completes headings from a table).
    void setColumnTitle(const QString& var, const QString& title);

  protected:
    void firstActivation() override;
    void reloadNow(bool keep) override;
    void beforeKeyEvent() override { saveTemp(); }
    void saveCurrentRow() override { saveTemp(); }
    void doFirst() override;
    void doLast() override;
    void doPrevious() override;
    void doNext() override;
    void navigate(Key k) override;
    std::vector<Focus> focusChain() const override;
    void gotFocus(const Focus& f) override;
    void unload() override;
    bool canLeave() override { return !def_->leaveCheck || def_->leaveCheck(*this); }
    void describeHelp(HelpPage& page, int context, const QString& topic) const override;

  private:
    std::unique_ptr<data::Database> ownDb_;
    void start();
    void walkOptions();
    void loadFromStatement();
    void enterKey();
    void setCursor(int row);
    bool leaveRow();  // a modified row written, or the discard question
    Value* rowVar(const QString& name);
    // A changed cell of a column with a validation handler, left: the value
    // becomes the row's and the handler runs. True when it moved the cursor.
    bool validateCell();
    // The typed value of the cell under the cursor becomes the row's: a
    // later discard of the row keeps it.
    void storeCell();
    bool rowDiffers() const;
    void activateLine();
    static QString rightClickEvent(const Column& c);
    // A click of either button on a cell: the row becomes current, then
    // the event (none when empty) runs on it.
    void clickedCell(int row, int column, const QString& event);
    static QString validateEvent(const Column& c);

    std::shared_ptr<const ListDef> def_;
    std::vector<Column> columns_;
    std::vector<QString> varNames_;
    // varNames_ as spelt, and every other spelling asked (-1: none).
    mutable QHash<QString, int> varIndex_;
    std::vector<Value> vars_;       // the row variables: option, columns, hidden values
    std::vector<Value> cells_;      // the work table, rows_ * nvars_
    std::vector<Value> rowBefore_;  // the cursor row as it was before editing
    size_t nvars_ = 0;
    int opVar_ = -1;
    int rows_ = 0;
    int cursor_ = -1;
    int gridCol_ = 0;
    int loaded_ = 0;
    int pageRows_ = 12;
    bool inLoad_ = false;
    bool acted_ = false;
    bool walkEnded_ = false;
    bool rowModified_ = false;
    bool gridEntered_ = false;
    bool chosen_ = false;
    std::vector<Value> chosenRow_;
    bool inGrid_ = false;  // the focus is in the grid
    bool walking_ = false;
    bool activating_ = false;
    // What was typed into the cell at (editRow_, editCol_) since it was
    // entered: a value of several characters is typed one key at a time.
    QString cellText_;
    int editRow_ = -1;
    int editCol_ = -1;
    QString typed_;  // type-ahead so far
    std::vector<Link> links_;
    QString linkPointer_;
    data::Statement* stmt_ = nullptr;
    std::vector<int> colMap_;  // statement column -> row variable
};

// Row variables that a LOAD event, run once per fetched row, finds by name
// once per definition of the screen: declared static in the event, named in
// the order they are then read by.
template <size_t N>
class RowVars {
  public:
    explicit RowVars(const std::array<const char*, N>& names) : names_(names) {}
    // False when the screen has not every one of them (another screen's row).
    bool bind(ListScreen& s) {
        if (def_ != &s.def()) {
            ok_ = true;
            for (size_t k = 0; k < N; ++k) {
                at_[k] = s.rowVarIndex(QString::fromLatin1(names_[k]));
                ok_ = ok_ && at_[k] >= 0;
            }
            def_ = &s.def();
        }
        screen_ = &s;
        return ok_;
    }
    Value& operator[](size_t k) const { return screen_->rowVarAt(at_[k]); }

  private:
    std::array<const char*, N> names_;
    std::array<int, N> at_{};
    const ListDef* def_ = nullptr;
    ListScreen* screen_ = nullptr;
    bool ok_ = false;
};

// For events that are declared so their button and menu entry answer, but
// have nothing to do.
void nothing(ListScreen&);

// Registers the screen's program: each launch runs the list-screen launcher.
// `dayVar` names the day field of a day screen.
void registerList(const ListDef& def);
void registerList(std::shared_ptr<const ListDef> def, const QString& dayVar = {});

// Every list screen registered (consoles and pickers among them), by
// program name: for checks that must cover each grid statement, also those
// of screens added later.
struct RegisteredList {
    std::shared_ptr<const ListDef> def;
    QString dayVar;
};
std::vector<RegisteredList> registeredLists();
void noteRegisteredList(std::shared_ptr<const ListDef> def, const QString& dayVar = {});

}  // namespace vuk::ui
