#pragma once
// The record screen: one form that edits the rows of its tables one record
// at a time, section by section. A section is bound to one table; its key
// is read under an update lock when the key field is left, the mode
// ("INS"/"UPD"/"DLT") follows what the read finds, the confirm field (the
// section's last) writes the row, and the screen commits at its commit
// points: a field of the top section takes the focus, the screen closes, a
// top-section record is deleted. Released any other way with nothing
// written, it rolls back the transaction its key reads opened, so none of
// their locks outlives it. Every statement is generated from the
// declaration, named "T" + the screen's number + a sequence number.
//
//   RecordDef d("timpres", "TImpres", "Asignación de Impresoras", 138);
//   d.argument();
//   d.section(142, "IMPRES").keyPicker("wselimpr").check("SISUC", "ImprCod", {...}, " ... ");
//   d.key("ImprCod", num(), Mask("99"), "Código de Impresora").check(...);
//   d.header();                                   // the session header's fields
//   d.field("ImprNombre", txt(10), caps(10), "Nombre de Impresora");
//   d.confirmField();                             // the hidden program name field
//   registerRecord(d);
//
// A section's columns, key and types come from the schema catalogue: each
// column is the screen variable of the same name (a field, or a variable of
// the screen's own). Sub-sections: section(155, "SISUC") after 154 is its
// child; cascade() deletes the child's rows first. Callers hand keys and a
// mode through args({"Cod_dep"}, 1) (by reference, back at closing); a
// screen that only adds takes fixedMode("INS"); newWhenBlank() opens a new
// record for a key of 0; openOnKey() reads the key handed instead of seeking
// the first record at or after it. Rules: FieldDef::check (a field's, in
// the validation sweep), keyRule, confirmRule, loaded and leaveRule of the
// section; lookup() fills a display field; the messages outOfRange() and
// missing() have the frame's forms. Tests drive it through Driver::record().

#include <memory>

#include "framework/frames/screen.h"

namespace vuk::data {
class Database;
class Statement;
struct Column;
}  // namespace vuk::data

namespace vuk::ui {

class RecordScreen;
using RecordFn = std::function<void(RecordScreen&)>;
using RecordCheck = std::function<bool(RecordScreen&)>;

inline constexpr const char* kExists = "Ya existe el registro";
inline constexpr const char* kNoAccess = "No es posible acceder al registro";
inline constexpr const char* kGone = "El registro ya no existe: otro puesto lo eliminó";
inline constexpr const char* kDeleteRefused = "Eliminación no válida, hay información en %1";
inline constexpr const char* kDeleteQuestion = "Realmente desea eliminar estos datos?";
inline constexpr const char* kCascadeQuestion = "Eliminar toda la información en";
inline constexpr const char* kCommitFailed = "No se pudo grabar: %1. Los datos siguen en pantalla";
inline constexpr const char* kChangedMeanwhile =
    "Otro puesto modificó el registro mientras se perdió la conexión: se muestra como quedó "
    "grabado";

// A table whose rows refer to the section's row: the delete is refused
// while one exists.
struct DeleteCheck {
    QString table;
    QString column;  // holds the section's own key value; empty: every key part, by its name
    QStringList selected;
    QString title;  // " Pref. Sucursal Circuito "
};

// A display field filled from another table by a code field of the section.
struct Lookup {
    QString table;
    QString keyColumn;  // the looked-up table's key
    QString codeVar;    // the section's variable holding the code
    QString column;     // the column shown
    QString displayVar;
};

struct SectionDef {
    int number = 0;
    QString table;
    int parent = 0;      // the parent section's number, 0 for the top section
    QString keyField;    // the field carrying the key operations
    QStringList fields;  // the section's run of the tab order: key first, confirm last
    bool navigable = true;
    bool fixedRow = false;  // the key is a constant (the installation row)
    Value fixedKey;         // its value
    QString keyPicker;      // Seleccionar
    QString title;          // the table's title in messages (" Circuito ")
    QString heading;        // shown above the section's fields
    std::vector<DeleteCheck> checks;
    bool cascade = false;  // a delete deletes the sub-section's rows first
    std::vector<Lookup> lookups;
    std::vector<std::pair<QString, Value>> admit;  // columns every row must hold (Global 0)
    RecordCheck keyRule;      // after the key read: the section's own key rules
    RecordCheck confirmRule;  // just before writing or deleting
    RecordFn loaded;          // after every load but the clearing one
    RecordCheck leaveRule;    // whether the section may be left
    // Rows that go with the section's row, written after it in the same
    // transaction; false undoes the section's write as well.
    RecordCheck alsoWrite;
    // An insert refused for another cause than its key says why.
    bool insertReason = false;
    // A record numbered when it is first written: sets the section's own key
    // in the writing transaction (false: refused, having said why); a key
    // another workstation took meanwhile has it drawn again.
    RecordCheck newKey;
    // As alsoWrite, after the section's row is deleted; false undoes the
    // delete.
    RecordCheck alsoDelete;
    // Columns the rows that go with the section keep (the totals of its
    // lines): read and shown, never written by the section's update nor
    // watched by the discard question.
    QStringList keptByRows;
    // A date column set to the workstation's date when the row is inserted,
    // never updated afterwards (the day the record was created).
    QString createdOn;
};

class SectionBuilder {
  public:
    explicit SectionBuilder(SectionDef& s) : s_(s) {}
    SectionBuilder& keyPicker(const QString& program) { return s_.keyPicker = program, *this; }
    SectionBuilder& notNavigable() { return s_.navigable = false, *this; }
    SectionBuilder& title(const QString& t) { return s_.title = t, *this; }
    SectionBuilder& heading(const QString& t) { return s_.heading = t, *this; }
    SectionBuilder& check(const QString& table, const QString& column, QStringList selected,
                          const QString& title) {
        s_.checks.push_back({table, column, std::move(selected), title});
        return *this;
    }
    SectionBuilder& cascade() { return s_.cascade = true, *this; }
    SectionBuilder& lookup(const QString& table, const QString& keyColumn, const QString& codeVar,
                           const QString& column, const QString& displayVar) {
        s_.lookups.push_back({table, keyColumn, codeVar, column, displayVar});
        return *this;
    }
    SectionBuilder& admit(const QString& column, const Value& v) {
        s_.admit.emplace_back(column, v);
        return *this;
    }
    SectionBuilder& keyRule(RecordCheck fn) { return s_.keyRule = std::move(fn), *this; }
    SectionBuilder& confirmRule(RecordCheck fn) { return s_.confirmRule = std::move(fn), *this; }
    SectionBuilder& loaded(RecordFn fn) { return s_.loaded = std::move(fn), *this; }
    SectionBuilder& leaveRule(RecordCheck fn) { return s_.leaveRule = std::move(fn), *this; }
    SectionBuilder& writesAlso(RecordCheck fn) { return s_.alsoWrite = std::move(fn), *this; }
    SectionBuilder& insertReason() { return s_.insertReason = true, *this; }
    SectionBuilder& newKey(RecordCheck fn) { return s_.newKey = std::move(fn), *this; }
    SectionBuilder& deletesAlso(RecordCheck fn) { return s_.alsoDelete = std::move(fn), *this; }
    SectionBuilder& keptByRows(QStringList columns) {
        return s_.keptByRows = std::move(columns), *this;
    }
    SectionBuilder& stampsCreation(const QString& column) { return s_.createdOn = column, *this; }
    SectionDef& def() { return s_; }

  private:
    SectionDef& s_;
};

struct RecordDef : ScreenDef {
    RecordDef(QString prog, QString disp, QString cap, int help);

    int number = 0;                   // statement names "T" + number; the help number unless set
    std::deque<SectionDef> sections;  // the top section first
    QStringList argVars;              // the launcher's arguments, into and back from these
    int modeArg = -1;                 // the argument holding the maintenance mode
    QString mode;                     // a fixed maintenance mode ("INS"), or none
    bool blankIsNew = false;
    bool exactKey = false;
    // A data session of its own (a modeless screen): another screen's commit
    // never commits its pending write or releases its locks.
    bool ownConnection = false;
    std::map<QString, Value> vars;  // variables of the screen's own, with initial values
    std::vector<std::pair<QString, QString>> notes;  // (after field, text)
    QStringList prompts;                             // fields with a prompt button beside them
    struct Ev {
        QString name;
        RecordFn body;
    };
    std::vector<Ev> events;
    // Runs when the screen closes by its closing sequence, after the closing
    // commit: work that needs what the screen wrote stored.
    RecordFn closing;

    // A new section; the fields declared next belong to it. The parent is
    // the section declared before unless given.
    SectionBuilder section(int number, const QString& table, int parent = -1);
    // The key field of the section being declared (its first field).
    FieldDef key(const QString& name, const Value& shape, const Mask& mask = {},
                 const QString& label = {});
    // A key that is never typed: the row `column` = value, its operations on
    // the hidden user-code field of the session header.
    void fixedKey(const QString& column, const Value& v);
    FieldDef field(const QString& name, const Value& shape, const Mask& mask = {},
                   const QString& label = {});
    // A field beside the previous one, on its line.
    FieldDef beside(const QString& name, const Value& shape, const Mask& mask = {},
                    const QString& label = {});
    // A read-only field showing what a look-up found.
    FieldDef readout(const QString& name, const Value& shape, const Mask& mask = {});
    // The session header's fields, in their tab order, into the section.
    void header();
    // The hidden program name field closes the section as its confirm field.
    void confirmField();
    void note(const QString& text);
    void prompt(const QString& field) { prompts << field; }
    RecordDef& var(const QString& name, const Value& initial) {
        vars[name] = initial;
        return *this;
    }
    // The launcher's arguments: key values by reference, and where the mode is.
    RecordDef& args(QStringList vars, int modeAt = -1) {
        argVars = std::move(vars);
        modeArg = modeAt;
        return *this;
    }
    RecordDef& fixedMode(const QString& m) { return mode = m, *this; }
    // Handed a blank key (0 from an Agregar), the screen opens for a new
    // record in "INS" instead of seeking the first one.
    RecordDef& newWhenBlank() { return blankIsNew = true, *this; }
    // The key handed in is read as typed (the record or a new one with that
    // key) instead of seeking the first record at or after it.
    RecordDef& openOnKey() { return exactKey = true, *this; }
    // START (after the frame's part) and the screen's own events.
    RecordDef& on(const QString& event, RecordFn body);
    RecordDef& onClosing(RecordFn fn) { return closing = std::move(fn), *this; }

  private:
    int line_ = 0;
};

class RecordScreen : public Screen {
  public:
    explicit RecordScreen(std::shared_ptr<const RecordDef> def);
    ~RecordScreen() override;
    QString frame() const override { return QStringLiteral("record"); }
    const RecordDef& def() const { return *def_; }

    // ---- state
    int currentSection() const;  // its number
    const SectionDef& sectionDef(int number) const;
    QString sectionMode(int number) const;
    bool pendingCommit() const { return pending_; }
    bool entered(int number) const;
    bool inserted(int number) const;
    bool automatic() const { return explicit_.isEmpty(); }
    const QString& explicitMode() const { return explicit_; }
    // The tab order (field indexes) and the section of a field.
    const std::vector<int>& tabOrder() const { return tab_; }
    int sectionOfField(int fieldIndex) const;
    bool enterable(int fieldIndex) const;
    // Statement names in the order of their sequence numbers, with texts.
    std::vector<std::pair<QString, QString>> statements() const;
    Value initialValue(const QString& var) const;

    // ---- commands: the buttons, keys, menu entries and toolbar run these
    void confirm(bool byKey = false);  // Confirmar, Alt+C
    void first();
    void previous();
    void next();
    void last();
    void select();  // Seleccionar
    void prompt();  // F4: the picker of the field under the cursor
    void promptFor(const QString& field);
    void remove();  // Eliminar
    void back();    // Salir, Esc: a section up, or closing from the top
    void closeBox();

    // ---- what declarations use
    // From START: the record opens display-only ("DSP"), as a record that may
    // no longer change (a confirmed document) does, whatever mode it was
    // handed.
    void setDisplayOnly();
    // Shows "Campo <title> fuera de rango" and fails.
    bool outOfRange(const QString& field);
    // Runs a look-up of the section by its display variable; false when the
    // code has no row (the display variable keeps what it had).
    bool lookup(const QString& displayVar);
    // Shows No existe "<entity>".. and fails.
    bool missing(const QString& entity);

    // ---- Screen
    bool type(const QString& fieldName, const QString& text) override;
    bool focusField(const QString& name, Leave how = Leave::Mouse) override;
    bool focusButton(const QString& name) override;
    bool menu(const QString& command) override;
    void pick() override { prompt(); }

  protected:
    void firstActivation() override;
    void formRefresh() override;
    void reloadNow(bool) override {}
    void doFirst() override { first(); }
    void doLast() override { last(); }
    void doPrevious() override { previous(); }
    void doNext() override { next(); }
    void navigate(Key k) override;
    void moveFocus(int step) override;
    std::vector<Focus> focusChain() const override;
    bool canLeave() override;
    void unload() override;
    bool pressOwn(const Button& b) override;

  private:
    struct Stmt {
        QString name, sql;
        QStringList params;   // variables bound, in order
        QStringList columns;  // selected columns
        int fetchSize = 0;
    };
    struct Sec {
        const SectionDef* def = nullptr;
        int parent = -1;  // index
        std::vector<int> subs;
        QString mode;
        bool entered = false, inserted = false;
        std::vector<int> positions;  // tab positions, key first
        int keyPos = -1, confirmPos = -1;
        QStringList keyParts;  // parent parts first, own part last
        QString ownKey;
        QStringList columns;   // the table's, in its order
        QStringList dataVars;  // columns that are neither key parts: what the discard check watches
        Stmt keyRead, nav, ins, upd, del, modeRead, cascade;
        std::vector<Stmt> lookups, checks;
        std::vector<Value> keyRow, navRow;
        int keyStatus = 101, navStatus = 101;
        std::vector<Value> saved;  // dataVars as last loaded or saved
        Value savedKey;
        bool lockLost = false;  // its row's lock went with a lost connection
    };

    void buildStatements();
    data::Statement& prep(const Stmt& st);
    int runRead(const Stmt& st, std::vector<Value>* row);
    Value readColumn(const data::Statement& st, int c, const QString& column) const;
    const data::Column* column(const Sec& s, const QString& name) const;
    bool belongs(const Sec& s, const std::vector<Value>& row) const;
    bool admitted(const Sec& s, const std::vector<Value>& row) const;
    Value rowValue(const Sec& s, const std::vector<Value>& row, const QString& col) const;

    // Key operations.
    int keyRead(Sec& s);
    int mv(Sec& s, int code);
    void loadObj(Sec& s, int type, bool asStored = false);
    void setMode(Sec& s);
    bool validKey(Sec& s);
    bool hiddenKey(Sec& s);
    // At opening, the key of the section whose field `pos` the clerk enters
    // first, when he cannot type it himself: read under lock before he types
    // into its record. False when it was refused (said).
    bool keyBefore(int pos);
    void clearLevel(Sec& s);
    bool discardOk(Sec& s);
    void takeSaved(Sec& s);
    // The display fields; only those of the parent's key parts when clearing.
    void runLookups(Sec& s, bool parentKeysOnly = false);

    // Checks, writing and commit.
    bool validate(int pos);
    bool fieldRules(int pos);
    bool confirmValid(Sec& s);
    bool writeToTbl(Sec& s, const QString& mode);
    bool writeSection(Sec& s);  // the section's row and those that go with it
    bool sweep(int toPos);
    bool commitNow(bool closing, bool afterDelete = false);
    // What was written since the last commit is gone: said, and the written
    // sections are left on screen to be confirmed again.
    void writesLost(const QString& why);
    // After a lost connection the locks, and what was written under them,
    // are gone: false when writes were lost (said). A section whose lock went
    // is marked, so that its row is read again before it is written.
    bool connectionKept();
    // The row of a section whose lock was lost, read again under lock:
    // false (said, and shown as stored) when it changed or is held or gone.
    bool relocked(Sec& s);
    void closeKeyReads();
    // Released any other way than by closing: a transaction the screen
    // opened with nothing but its key reads is rolled back.
    void endTransaction();
    void continuousEntry(Sec& s);
    bool leaveCheck(int fromSec, int toSec);

    // Deleting.
    void formDelete(Sec& s);
    void cancelDelete(Sec& s) { loadObj(s, 2); }
    bool executeDelete(Sec& s);

    // Focus.
    bool arrive(int pos, int fromPos, bool backward);
    bool moveTo(int pos, bool validateLeaving);
    void focusButtonIndex(int button);
    int firstEnterable(int fromPos, int step = +1) const;
    int focusPos() const;  // tab position of the focused field, -1 otherwise
    bool closeSequence();
    void setCurrent(Sec& s);
    Sec& top() { return secs_.front(); }
    Sec& cur() { return secs_[size_t(current_)]; }
    Sec& secAt(int pos) { return secs_[size_t(posSection_[size_t(pos)])]; }
    bool isTop(const Sec& s) const { return s.parent < 0; }
    bool dsp() const { return dsp_; }
    void navigation(int code);
    void showMode();

    // The connection the screen works on: its own, or the program's.
    data::Database& db();

    std::shared_ptr<const RecordDef> def_;
    std::unique_ptr<data::Database> ownDb_;
    std::vector<Sec> secs_;
    std::vector<int> tab_;         // position -> field index
    std::vector<int> posOf_;       // field index -> position (-1: none)
    std::vector<int> posSection_;  // position -> section index
    std::map<QString, Value> initial_;
    QString explicit_;
    bool dsp_ = false;
    int current_ = 0;
    int lastSection_ = 0;
    bool anyFocus_ = false;
    bool pending_ = false;
    bool locksHeld_ = false;
    int lockConnection_ = 0;  // the connection the locks were taken on
    bool ownsTrn_ = false;    // the open transaction began with the screen's own read or write
    QString writeMode_;
    std::vector<std::pair<int, QString>> written_;  // sections written since the commit
    bool commanding_ = false;
};

// Registers the screen's program: each launch runs the record launcher.
void registerRecord(const RecordDef& def);

}  // namespace vuk::ui
