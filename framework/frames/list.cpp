/*
 * Builds the definition of a list screen and runs the screen made from it: its rows, its events
 * and its option walk. The constructor turns the definition into row variables and named events;
 * firstActivation() then runs START and, unless the screen loads on demand, fills the grid. Rows
 * lie one after another in cells_, nvars_ values each, while handlers work on vars_, the copy of
 * the cursor row. loadVar() and saveTemp() carry values between the two, so whatever moves cursor_
 * must save the old row first and load the new one afterwards. Definitions are shared and constant
 * once registered, and each launch makes a screen of its own over them.
 */
#include "framework/frames/list.h"

#include <algorithm>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/own_session.h"

namespace vuk::ui {

namespace {

const QString kOp = QStringLiteral("Op");

}  // namespace

int Column::displayWidth() const {
    // A set width wins, then the mask's length, then the text's width; dates and unmasked numbers
    // take 10.
    if (width > 0) return width;
    if (!mask.isEmpty()) return mask.length();
    if (shape.isText()) return shape.text().width();
    if (shape.isDate()) return 10;
    return 10;
}

QString Column::shown(const Value& v) const {
    // A choice column returns from this block, so mask, zeros and upper have no effect on it. The
    // first entry with an equal value gives the text.
    if (!choices.empty()) {
        const QString key = v.str();
        for (const auto& [value, text] : choices)
            if (value.trimmed() == key) return text;
        return blankUnknown ? QString() : key;
    }
    QString s;
    if (v.isText())
        s = mask.isEmpty() ? v.str() : mask.format(v);
    else if (mask.isEmpty())
        s = v.isDate() ? formatDate(v.date()) : v.str();
    else
        s = mask.format(v);
    // Stops at the first character that is not a blank, so " 8.30" becomes "08.30" and blanks
    // further on stay.
    if (zeros && mask.isNumeric())
        for (QChar& c : s) {
            if (c != QLatin1Char(' ')) break;
            c = QLatin1Char('0');
        }
    return upper ? s.toUpper() : s;
}

// ---------------------------------------------------------------- ListDef

ListDef::ListDef(QString prog, QString disp, QString cap, int help)
    : ScreenDef(std::move(prog), std::move(disp), std::move(cap), help) {}

ListDef& ListDef::menuPads(const QStringList& entries) {
    pads = commonPads(QStringList{QStringLiteral("Panel Id On/Off")} + entries);
    return *this;
}

ListDef& ListDef::statement(const QString& text, std::vector<Param> ps) {
    sql = text;
    params = std::move(ps);
    return *this;
}

// Only the prepared name differs; without one, statementName() falls back to the program's name.
ListDef& ListDef::statement(const QString& name, const QString& text, std::vector<Param> ps) {
    sqlName = name;
    return statement(text, std::move(ps));
}

ColumnDef ListDef::optionColumn(const QString& title) {
    hasOption = true;
    Column c;
    c.title = title;
    c.var = kOp;
    c.shape = txt(1);
    c.mask = Mask(QStringLiteral("!"));
    c.editable = true;
    // In front whatever the order of the calls. Adding at either end of a deque keeps references
    // to its elements valid, so a ColumnDef handed out earlier still reaches its column.
    columns.push_front(c);
    return ColumnDef(columns.front());
}

ColumnDef ListDef::column(const QString& title, const QString& var, const Value& shape,
                          const Mask& mask) {
    Column c;
    c.title = title;
    c.var = var;
    c.shape = shape;
    c.mask = mask;
    columns.push_back(c);
    return ColumnDef(columns.back());
}

// Gives each row a variable with no column: handlers reach it by name, but the grid does not show
// it.
ListDef& ListDef::keep(const QString& var, const Value& shape) {
    Column c;
    c.var = var;
    c.shape = shape;
    hiddenValues.push_back(c);
    return *this;
}

ListDef& ListDef::option(QChar code, ListFn act, int reload) {
    // Stored in capitals because walkOptions() compares codes exactly, and the option column's
    // values are expected to match that form.
    options.push_back({code.toUpper(), std::move(act), reload, {}});
    return *this;
}

ListDef& ListDef::option(QChar code, const QString& text, ListFn act, int reload) {
    options.push_back({code.toUpper(), std::move(act), reload, text});
    return *this;
}

ListDef& ListDef::displayOnly() {
    pattern(Pattern::None);
    without({QStringLiteral("Agregar"), QStringLiteral("Eliminar"), QStringLiteral("Editar"),
             QStringLiteral("Visualizar"), QStringLiteral("Elegir"), QStringLiteral("Imprimir"),
             QStringLiteral("Confirmar")});
    tooltip(QStringLiteral("Salir"), QStringLiteral("Vuelve al Dialogo Anterior"));
    tooltip(QStringLiteral("Renovar"), QStringLiteral("Refrescar Pantalla"));
    tooltip(QStringLiteral("Ayuda"), QStringLiteral("Ayuda sobre este Dialogo"));
    // Clears hasEnter as well, so the constructor registers no ENTER event for such a screen.
    noEnter();
    for (Key k : {Key::F3, Key::F4, Key::F6}) key(k, KeyAction::none());
    return *this;
}

void nothing(ListScreen&) {}

ListDef& ListDef::on(const QString& event, ListFn body) {
    declareEvent(events, event, std::move(body));
    return *this;
}

ListDef& ListDef::onQuiet(const QString& event, ListFn body) {
    declareEvent(events, event, std::move(body), false);
    return *this;
}

ListDef& ListDef::link(const QString& caption, const QString& tooltip, const QString& event) {
    links.push_back({caption, tooltip, event});
    return *this;
}

// ---------------------------------------------------------------- ListScreen

ListScreen::ListScreen(std::shared_ptr<const ListDef> def) : Screen(*def), def_(std::move(def)) {
    // The parameter was moved into def_ and is empty by now, so the body has to read the
    // definition through def_.
    const ListDef& d = *def_;
    // A copy for this screen, because the definition is constant and shared between launches.
    columns_.assign(d.columns.begin(), d.columns.end());
    // One variable per name, regardless of case, with the shape of its first declaration. Columns
    // "Op", "Cod_pais" and "COD_PAIS" give two variables, and both country columns show the same
    // value.
    auto addVar = [&](const Column& c) {
        for (const auto& n : varNames_)
            if (n.compare(c.var, Qt::CaseInsensitive) == 0) return;
        varNames_.push_back(c.var);
        vars_.push_back(blankOf(c.shape));
    };
    for (const auto& c : columns_) addVar(c);
    for (const auto& c : d.hiddenValues) addVar(c);
    // The length of a row in cells_ from here on; a variable added later would shift the place of
    // every stored value.
    nvars_ = vars_.size();
    for (size_t i = 0; i < varNames_.size(); ++i) varIndex_.insert(varNames_[i], int(i));
    for (const Link& l : d.links) links_.push_back({l.caption, QString(), l.event});
    opVar_ = d.hasOption ? rowVarIndex(kOp) : -1;
    if (d.onDemand) reload_ = 1;

    // Runs a handler on the screen's own session. The session is read when the event runs, not
    // here, because firstActivation() opens it after construction. An empty handler gives an event
    // that answers and does nothing.
    const auto self = [this](const ListFn& fn) {
        return [this, fn] {
            const OnOwnSession own(ownDb_.get());
            if (fn) fn(*this);
        };
    };
    const auto own = [&](const QString& name) -> ListFn {
        for (const auto& e : d.events)
            if (e.name == name) return e.body;
        return {};
    };
    addEvent(
        QStringLiteral("START"), [this] { start(); }, false);
    if (d.hasEnter) {
        // In order of precedence: the screen's own ENTER, the choice of a row for a search list,
        // then the option walk. With enterWalks off and no handler the event exists but does
        // nothing.
        ListFn enter = own(QStringLiteral("ENTER"));
        if (!enter && !d.chosenValues.isEmpty())
            addEvent(
                QStringLiteral("ENTER"), [this] { chooseRow(); }, false);
        else if (enter || !d.enterWalks)
            addEvent(QStringLiteral("ENTER"), self(enter), false);
        else
            addEvent(
                QStringLiteral("ENTER"), [this] { walkOptions(); }, false);
    }
    if (ListFn refresh = own(QStringLiteral("REFRESH")))
        addEvent(QStringLiteral("REFRESH"), self(refresh), false);
    // The toggle runs first, so the screen's own part finds the panel already switched.
    ListFn panel = own(QStringLiteral("PANEL ID ON/OFF"));
    addEvent(QStringLiteral("PANEL ID ON/OFF"), [this, panel] {
        togglePanelId();
        if (panel) panel(*this);
    });
    // Registered even without a body, so that the event exists for whatever asks for it.
    for (const char* name : {"AGREGAR", "IMPRIMIR", "EDITAR", "VISUALIZAR", "ELIMINAR"})
        addEvent(QString::fromUtf8(name), self(own(QString::fromUtf8(name))));
    ListFn elegir = own(QStringLiteral("ELEGIR"));
    addEvent(QStringLiteral("ELEGIR"),
             elegir ? self(elegir) : std::function<void()>([this] { pick(); }));
    // What is left are the screen's own names. START, ENTER and REFRESH are tested by name as well
    // as by hasEvent(), so an ENTER declared on a screen with noEnter() stays unregistered.
    for (const auto& e : d.events) {
        if (e.name == "START" || e.name == "ENTER" || e.name == "REFRESH" || hasEvent(e.name))
            continue;
        addEvent(e.name, self(e.body), e.menu, e.caption);
    }
    // A cell's right click and validation run as events of their own, off
    // the menu: one at a time, refused in "DSP", the reload code applied when
    // they end.
    for (const Column& c : columns_) {
        if (c.validate) addEvent(validateEvent(c), self(c.validate), false);
        if (!c.rightClick) continue;
        const ListFn fn = c.rightClick;
        addEvent(
            rightClickEvent(c),
            [this, fn] {
                // The handler changes vars_; without the save after it, the next loadVar() would
                // bring the old values back.
                fn(*this);
                saveTemp();
            },
            false);
    }
}

QString ListScreen::rightClickEvent(const Column& c) {
    return QStringLiteral("CLIC DERECHO ") + c.var.toUpper();
}

// Registration and validateCell() both take the name from here, so they cannot drift apart:
// "Cod_pais" gives "VALIDAR COD_PAIS".
QString ListScreen::validateEvent(const Column& c) {
    return QStringLiteral("VALIDAR ") + c.var.toUpper();
}

ListScreen::~ListScreen() = default;

int ListScreen::rowVarIndex(const QString& name) const {
    // The names are unique regardless of case, so the exact spelling, which
    // LOAD events use once per row, finds the same variable as the scan.
    const auto it = varIndex_.constFind(name);
    // Remembered answers, misses among them, hold as long as varNames_ stays as the constructor
    // left it.
    if (it != varIndex_.cend()) return *it;
    int found = -1;
    for (size_t i = 0; i < varNames_.size() && found < 0; ++i)
        if (varNames_[i].compare(name, Qt::CaseInsensitive) == 0) found = int(i);
    // Remembered as asked, a miss too: a LOAD asks for the screen's own
    // variables through the row's names once per row.
    varIndex_.insert(name, found);
    return found;
}

const Value& ListScreen::cell(int row, const QString& name) const {
    static const Value none;
    const int v = rowVarIndex(name);
    // An unknown name or a row out of range gives a shared blank value. The bound is rows_, as
    // cells_ may still hold rows of a longer earlier load.
    if (v < 0 || row < 0 || row >= rows_) return none;
    return cell(row, v);
}

QString ListScreen::shownCell(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= int(columns_.size())) return {};
    const Column& c = columns_[size_t(column)];
    const int v = rowVarIndex(c.var);
    return v < 0 ? QString() : c.shown(cell(row, v));
}

int ListScreen::confirmingColumn() const {
    // Searched from the right, so the last editable column is found: with only the option column
    // editable, that is 0.
    for (int i = int(columns_.size()) - 1; i >= 0; --i)
        if (columns_[size_t(i)].editable) return i;
    return -1;
}

Value* ListScreen::rowVar(const QString& name) {
    const int i = rowVarIndex(name);
    return i < 0 ? nullptr : &vars_[size_t(i)];
}

Value& ListScreen::var(const QString& name) {
    // A row variable hides a variable of the same name in Screen.
    if (Value* v = rowVar(name)) return *v;
    return Screen::var(name);
}

// ---------------------------------------------------------------- rows

void ListScreen::loadVar() {
    // Without a valid cursor row vars_ keeps what it had; callers that need blanks set them
    // themselves.
    if (cursor_ < 0 || cursor_ >= rows_) return;
    // With 4 variables a row, cursor 2 starts at cells_[8].
    const Value* row = &cells_[size_t(cursor_) * nvars_];
    std::copy(row, row + nvars_, vars_.begin());
}

void ListScreen::saveTemp() {
    if (cursor_ < 0 || cursor_ >= rows_) return;
    std::copy(vars_.begin(), vars_.end(), cells_.begin() + ptrdiff_t(size_t(cursor_) * nvars_));
}

void ListScreen::clearRow() {
    // Blanks each value by its own kind, and the save then blanks the cursor row in the grid too.
    for (auto& v : vars_) v = blankOf(v);
    saveTemp();
}

int ListScreen::append() {
    // With 10000 rows loaded the next one is refused with the message and 2.
    if (loaded_ >= kRowLimit) {
        error(QString::fromUtf8(kRowLimitMessage));
        return 2;
    }
    ++loaded_;
    // Over the last load's cells while it had as many rows.
    const size_t at = size_t(rows_) * nvars_;
    // With 3 variables and 5 rows the new row starts at 15: it overwrites 15 to 17 if cells_
    // reaches that far, otherwise it is added at the end.
    if (at + nvars_ <= cells_.size())
        std::copy(vars_.begin(), vars_.end(), cells_.begin() + ptrdiff_t(at));
    else
        cells_.insert(cells_.end(), vars_.begin(), vars_.end());
    // The new row becomes current, so a LOAD handler that calls saveTemp() after append() writes
    // to it.
    cursor_ = rows_++;
    return 1;
}

// Does not save the row being left; callers do that first, as goToRow() does. Typed text and the
// modified mark belong to the old row and are dropped.
void ListScreen::setCursor(int row) {
    if (rows_ == 0) {
        cursor_ = -1;
        for (auto& v : vars_) v = blankOf(v);
    } else {
        cursor_ = std::clamp(row, 0, rows_ - 1);
        loadVar();
    }
    rowModified_ = false;
    editRow_ = -1;
    cellText_.clear();
    // The picture of the row before editing, which rowDiffers() and leaveRow() compare with and
    // restore from.
    if (cursor_ >= 0)
        rowBefore_.assign(cells_.begin() + ptrdiff_t(size_t(cursor_) * nvars_),
                          cells_.begin() + ptrdiff_t(size_t(cursor_ + 1) * nvars_));
    if (cursor_ >= 0 && def_->rowDescription) status(def_->rowDescription(*this));
    notify(Cursor);
    if (cursor_ >= 0) activateLine();
}

void ListScreen::activateLine() {
    // activating_ stops a handler that itself moves the cursor from starting another activation;
    // walks and loads make no activation either.
    if (!def_->lineActivation || walking_ || activating_ || inLoad_ || closed_) return;
    activating_ = true;
    def_->lineActivation(*this);
    activating_ = false;
    notify(Repaint);
}

void ListScreen::walkRows(const ListFn& step) {
    if (rows_ == 0 || !step) return;
    saveTemp();
    const int remembered = cursor_;
    // Kept and put back, so a walk started inside another does not end the outer one's mark.
    const bool was = walking_;
    walking_ = true;
    for (int r = 0; r < rows_ && !userCancelled() && !closed_; ++r) {
        cursor_ = r;
        loadVar();
        step(*this);
        // The step may have moved the cursor or reduced the rows. The cursor goes back to r before
        // saving, so the values land in the row they came from, and a row that is gone is not
        // written.
        if (r < rows_) {
            cursor_ = r;
            saveTemp();
        }
    }
    walking_ = was;
    // If the step left 7 rows and row 9 was current, row 6 becomes current.
    cursor_ = rows_ == 0 ? -1 : std::clamp(remembered, 0, rows_ - 1);
    if (cursor_ >= 0) loadVar();
    notify(Repaint);
}

void ListScreen::goToRow(int row) {
    if (rows_ == 0) return;
    // Saved first because setCursor() overwrites vars_. It also takes a new picture of the row, so
    // no discard question is left pending.
    saveTemp();
    setCursor(row);
}

bool ListScreen::rowDiffers() const {
    if (rowBefore_.size() != nvars_) return false;
    // The option code does not count: typing one is a request, not a change to the row.
    for (size_t v = 0; v < nvars_; ++v)
        if (int(v) != opVar_ && !(vars_[v] == rowBefore_[v])) return true;
    return false;
}

void ListScreen::storeCell() {
    if (cursor_ < 0 || gridCol_ < 0 || gridCol_ >= int(columns_.size())) return;
    saveTemp();
    const int v = rowVarIndex(columns_[size_t(gridCol_)].var);
    // Only this column's picture moves on. If two cells were changed and one is stored, the row
    // still counts as modified for the other, and a discard restores just that other one.
    if (v >= 0 && rowBefore_.size() == nvars_) rowBefore_[size_t(v)] = vars_[size_t(v)];
    rowModified_ = rowDiffers();
    editRow_ = -1;
    cellText_.clear();
}

bool ListScreen::validateCell() {
    if (cursor_ < 0 || gridCol_ < 0 || gridCol_ >= int(columns_.size())) return false;
    const Column& c = columns_[size_t(gridCol_)];
    const int v = rowVarIndex(c.var);
    // A cell whose value equals the picture was not changed, so its handler does not run.
    if (!c.validate || v < 0 || rowBefore_.size() != nvars_ ||
        vars_[size_t(v)] == rowBefore_[size_t(v)])
        return false;
    // Stored before the event, so the handler finds the value in the row, and leaving the cell
    // again without a change does not run it twice.
    storeCell();
    const int before = cursor_;
    runEvent(validateEvent(c));
    return cursor_ != before;
}

bool ListScreen::leaveRow() {
    if (!rowModified_) return true;
    if (def_->rowWriter && cursor_ >= 0 && rowBefore_.size() == nvars_) {
        // Reads the row back from cells_, so typed values must have been saved there before this
        // point.
        loadVar();
        // A copy, because a handler that moves the cursor would replace rowBefore_ while it is
        // being read.
        const std::vector<Value> before = rowBefore_;
        if (!def_->rowWriter(*this, before)) return false;
        saveTemp();
        // The row as written becomes the new picture, including what the handler changed.
        rowBefore_.assign(vars_.begin(), vars_.end());
        rowModified_ = false;
        notify(Repaint);
        return true;
    }
    if (services().messageBox(QString::fromUtf8(kDiscard), caption_, kMsgYesNo) != kAnswerYes)
        return false;
    if (cursor_ >= 0 && rowBefore_.size() == nvars_) {
        std::copy(rowBefore_.begin(), rowBefore_.end(),
                  cells_.begin() + ptrdiff_t(size_t(cursor_) * nvars_));
        loadVar();
    }
    rowModified_ = false;
    return true;
}

// ---------------------------------------------------------------- activation and events

void ListScreen::firstActivation() {
    if (def_->ownConnection && !ownDb_ && Context::instance().hasDb()) {
        QString why;
        // Opened once, on the same address as the common session. On failure the reason is shown,
        // ownDb_ stays empty and activation goes on.
        ownDb_ = data::Database::open(vuk::db().url(), &why);
        if (!ownDb_) error(QStringLiteral("No se pudo abrir la sesión de datos: %1").arg(why));
    }
    initLevel();
    setLevel();
    if (def_->onDemand) firstLoad_ = true;
    runEvent(QStringLiteral("START"));
    // START may close the screen; nothing may be loaded or focused after that.
    if (closed_) return;
    if (!def_->onDemand) {
        doRefresh();
        // confirmingColumn() gives -1 when no column is editable; the focus then goes to column 0.
        setFocus({Focus::Grid, std::max(0, confirmingColumn())});
    } else {
        // Nothing is loaded yet, so the focus goes to the first filter field instead of the grid.
        for (const Focus& f : focusChain()) {
            if (f.kind == Focus::Field) {
                setFocus(f);
                break;
            }
        }
    }
    notify(Repaint | Rows | Cursor | FocusMoved);
}

void ListScreen::start() {
    const OnOwnSession own(ownDb_.get());
    // When the session step fails, the rest of START is skipped, the screen's own body included.
    if (header_ != Header::None && !sessionStep()) return;
    applyStartButtons();
    for (size_t i = 0; i < links_.size(); ++i) links_[i].tooltip = def_->links[i].tooltip;
    if (!links_.empty()) linkPointer_ = QString::fromUtf8(kLinkPointer);
    if (launcherArgs_) {
        const Args& a = *launcherArgs_;
        // Stops at the shorter of the two lists; a name that is not a field is passed over without
        // shifting the others.
        for (int i = 0; i < def_->argFields.size() && size_t(i) < a.size(); ++i) {
            Field* f = field(def_->argFields[i]);
            if (!f) continue;
            const Value& from = a[size_t(i)];
            // The field keeps its own type whatever the launcher passes: text at the field's
            // width, a date, or a whole number.
            f->value = f->value.isText()   ? Value(Text(f->value.text().width(), from.str()))
                       : f->value.isDate() ? Value(from.date())
                                           : Value(Num(from.toInt()));
            f->old = f->value;
        }
    }
    // Comes last, so the screen's START body already finds the arguments in the fields.
    for (const auto& e : def_->events) {
        if (e.name == "START" && e.body) {
            e.body(*this);
            break;
        }
    }
}

void ListScreen::walkOptions() {
    const OnOwnSession own(ownDb_.get());
    if (def_->walkGuard && !def_->walkGuard(*this)) return;
    const Walk& w = def_->walk;
    const int remembered = (cursor_ >= 0 && cursor_ < rows_) ? cursor_ : -1;
    walkEnded_ = false;
    for (int r = 0; r < rows_ && !userCancelled(); ++r) {
        cursor_ = r;
        loadVar();
        const QString op = opVar_ >= 0 ? vars_[size_t(opVar_)].str() : QString();
        bool acted = false;
        int own = -1;
        if (!op.isEmpty()) {
            const OptionDef* o = nullptr;
            // Only the first character of the option counts. The loop runs to the end, so of two
            // options with the same code the later declared one runs.
            for (const auto& d : def_->options)
                if (d.code == op.at(0)) o = &d;
            if (o) {
                // Assumed to have acted unless the handler calls notActed().
                acted_ = true;
                o->act(*this);
                if (closed_) return;
                // The row is saved with its code and the per-row reload is skipped, but the
                // restoring of the cursor and the once-only codes below still run.
                if (walkEnded_) {
                    cursor_ = r;
                    saveTemp();
                    break;
                }
                acted = acted_;
                own = o->reload;
            } else if (!w.unknown.isEmpty()) {
                error(w.unknown);
            }
        }
        // Blanked for unknown codes too, not just for options that ran.
        if (w.clear && opVar_ >= 0) vars_[size_t(opVar_)] = Value(Text(1));
        switch (w.reload) {
            case WalkReload::EveryKeep:
                reload_ = 2;
                break;
            case WalkReload::EveryTop:
                reload_ = 1;
                break;
            case WalkReload::ActedKeep:
                if (acted) reload_ = 2;
                break;
            case WalkReload::ActedTop:
                if (acted) reload_ = 1;
                break;
            default:
                break;
        }
        // An option's own code replaces the walk's for this row: under ActedKeep a reload of 1
        // turns the 2 just set into 1. The last row that sets reload_ decides.
        if (acted && own >= 0) reload_ = own;
        // The handler may have moved the cursor; without this the values would be saved into
        // another row.
        cursor_ = r;
        saveTemp();
    }
    cursor_ = remembered;
    if (remembered >= 0)
        loadVar();
    else
        for (auto& v : vars_) v = blankOf(v);
    if (w.reload == WalkReload::OnceTop) reload_ = 1;
    if (w.reload == WalkReload::OnceKeep) reload_ = 2;
    notify(Rows | Cursor);
}

void ListScreen::enterKey() {
    // The walk loads each row from cells_, so a code just typed must be there before ENTER runs.
    saveTemp();
    doEnter();
    formRefresh();
}

void ListScreen::unload() {
    Screen::unload();
    // Without a choice the arguments are left untouched; with one, values go back by position up
    // to the shorter list.
    if (chosen_ && launcherArgs_)
        for (size_t i = 0; i < chosenRow_.size() && i < launcherArgs_->size(); ++i)
            (*launcherArgs_)[i].receive(chosenRow_[i]);
    // On the common session the grid statement has to be closed by hand; a session of the screen's
    // own takes its statements with it below.
    if (Context::instance().hasDb() && !ownDb_)
        if (data::Statement* st = db().find(statementName())) st->close();
    ownDb_.reset();  // closed with the screen, its statements with it
}

// ---------------------------------------------------------------- registration

namespace {

std::map<QString, RegisteredList>& listsByProgram() {
    // Built on first use, so registrations made during static initialisation find it ready. The
    // map also keeps the lists in order of program name.
    static std::map<QString, RegisteredList> lists;
    return lists;
}

}  // namespace

void noteRegisteredList(std::shared_ptr<const ListDef> def, const QString& dayVar) {
    // Copied before def is moved from in the next statement. Registering a program again replaces
    // its entry.
    const QString program = def->program;
    listsByProgram()[program] = RegisteredList{std::move(def), dayVar};
}

std::vector<RegisteredList> registeredLists() {
    std::vector<RegisteredList> out;
    for (const auto& [program, l] : listsByProgram()) out.push_back(l);
    return out;
}

void registerList(std::shared_ptr<const ListDef> def, const QString& dayVar) {
    noteRegisteredList(def, dayVar);
    noteScreen(*def);
    const QString program = def->program;
    // The launcher keeps the definition alive through its shared pointer and builds a new screen
    // over it at each launch.
    Registry::instance().add(
        program,
        [def](Args& args) {
            Screen::launch(def->program, args, [def] { return std::make_shared<ListScreen>(def); });
        },
        def->display);
}

void registerList(const ListDef& def) {
    // Registers a copy: changes made to the caller's definition afterwards, also through a
    // ColumnDef, do not reach it.
    registerList(std::make_shared<const ListDef>(def));
}

}  // namespace vuk::ui
