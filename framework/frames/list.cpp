#include "framework/frames/list.h"

#include <algorithm>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"

namespace vuk::ui {

namespace {

const QString kOp = QStringLiteral("Op");

// How a row variable is read from a fetched row, decided once per variable.
enum class Read : unsigned char { Text, Num, Date, Bool };

Read readOf(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Text:
        case Value::Kind::Array:
            return Read::Text;
        case Value::Kind::Num:
            return Read::Num;
        case Value::Kind::Date:
            return Read::Date;
        case Value::Kind::Bool:
            return Read::Bool;
    }
    return Read::Text;
}

// While it lives, a screen's own data session is the program's: what its
// events and load run, and the programs they call, work on it.
class OnOwnSession {
  public:
    explicit OnOwnSession(data::Database* own)
        : own_(own),
          prev_(own && Context::instance().hasDb() ? &Context::instance().db() : nullptr) {
        if (own_) Context::instance().setDb(own_);
    }
    ~OnOwnSession() {
        if (own_) Context::instance().setDb(prev_);
    }
    OnOwnSession(const OnOwnSession&) = delete;
    OnOwnSession& operator=(const OnOwnSession&) = delete;

  private:
    data::Database* own_;
    data::Database* prev_;
};

}  // namespace

QString prefixPattern(const QString& typed, int width) {
    qsizetype end = typed.size();
    while (end > 0 && typed.at(end - 1) == QLatin1Char(' ')) --end;
    // Built in one string: some screens make it again for every row.
    QString s;
    s.reserve(std::max<qsizetype>(end, width));
    s.append(QStringView(typed).left(end));
    if (s.size() < width) s.resize(width, QLatin1Char('%'));
    return s;
}

namespace {

// A prefix pattern (a beginning, then only "%") against a text whose first
// characters are ASCII, as the folding of both would decide it: 1 a match,
// 0 none, -1 when only the folding of the whole texts can tell.
int asciiPrefixMatch(const QString& text, const QString& pattern) {
    qsizetype head = 0;
    while (head < pattern.size() && pattern[head] != QLatin1Char('%')) {
        const char16_t c = pattern[head].unicode();
        if (c >= 0x80 || c == u'_') return -1;
        ++head;
    }
    if (head == pattern.size()) return -1;  // no "%": the whole text must match
    for (qsizetype k = head; k < pattern.size(); ++k)
        if (pattern[k] != QLatin1Char('%')) return -1;
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (qsizetype k = 0; k < head; ++k) {
        if (k >= text.size()) return 0;
        const char16_t c = text[k].unicode();
        if (c >= 0x80) return -1;
        if (lower(c) != lower(pattern[k].unicode())) return 0;
    }
    return 1;
}

constexpr char32_t kAnyRun = 0xFFFFFFFF;  // %
constexpr char32_t kAnyOne = 0xFFFFFFFE;  // _

// The code point at i, folded as the data layer folds it; i moves past it.
char32_t foldedAt(QStringView s, qsizetype& i) {
    char32_t c = s[i++].unicode();
    if (QChar::isHighSurrogate(c) && i < s.size() && s[i].isLowSurrogate())
        c = QChar::surrogateToUcs4(char16_t(c), s[i++].unicode());
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

}  // namespace

LikePattern::LikePattern(QStringView pattern) {
    bool wild = false;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar ch = pattern[i];
        if (ch == QLatin1Char('%')) {
            ++i;
            if (p_.empty() || p_.back() != kAnyRun) p_ += kAnyRun;
        } else if (ch == QLatin1Char('_')) {
            ++i;
            p_ += kAnyOne;
            wild = true;
        } else {
            if (!p_.empty() && p_.back() == kAnyRun) wild = true;
            p_ += foldedAt(pattern, i);
        }
    }
    prefix_ = !wild && !p_.empty() && p_.back() == kAnyRun;
}

bool LikePattern::matches(QStringView text) const {
    qsizetype ti = 0;
    if (prefix_) {
        for (size_t k = 0; k + 1 < p_.size(); ++k)
            if (ti >= text.size() || foldedAt(text, ti) != p_[k]) return false;
        return true;
    }
    thread_local std::u32string t;
    t.clear();
    while (ti < text.size()) t += foldedAt(text, ti);
    size_t pi = 0, i = 0, starP = std::u32string::npos, starT = 0;
    const size_t pn = p_.size(), tn = t.size();
    while (i < tn) {
        if (pi < pn && p_[pi] == kAnyRun) {
            starP = ++pi;
            starT = i;
        } else if (pi < pn && (p_[pi] == kAnyOne || p_[pi] == t[i])) {
            ++pi;
            ++i;
        } else if (starP != std::u32string::npos) {
            pi = starP;
            i = ++starT;
        } else {
            return false;
        }
    }
    while (pi < pn && p_[pi] == kAnyRun) ++pi;
    return pi == pn;
}

bool likeMatch(const QString& text, const QString& pattern) {
    // Screens test each fetched row's text against a typed beginning: that
    // needs no pattern built.
    if (const int quick = asciiPrefixMatch(text, pattern); quick >= 0) return quick == 1;
    return LikePattern(pattern).matches(text);
}

int Column::displayWidth() const {
    if (width > 0) return width;
    if (!mask.isEmpty()) return mask.length();
    if (shape.isText()) return shape.text().width();
    if (shape.isDate()) return 10;
    return 10;
}

QString Column::shown(const Value& v) const {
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

ListDef& ListDef::keep(const QString& var, const Value& shape) {
    Column c;
    c.var = var;
    c.shape = shape;
    hiddenValues.push_back(c);
    return *this;
}

ListDef& ListDef::option(QChar code, ListFn act, int reload) {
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
    noEnter();
    for (Key k : {Key::F3, Key::F4, Key::F6}) key(k, KeyAction::none());
    return *this;
}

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
    const ListDef& d = *def_;
    columns_.assign(d.columns.begin(), d.columns.end());
    auto addVar = [&](const Column& c) {
        for (const auto& n : varNames_)
            if (n.compare(c.var, Qt::CaseInsensitive) == 0) return;
        varNames_.push_back(c.var);
        vars_.push_back(blankOf(c.shape));
    };
    for (const auto& c : columns_) addVar(c);
    for (const auto& c : d.hiddenValues) addVar(c);
    nvars_ = vars_.size();
    for (size_t i = 0; i < varNames_.size(); ++i) varIndex_.insert(varNames_[i], int(i));
    for (const Link& l : d.links) links_.push_back({l.caption, QString(), l.event});
    opVar_ = d.hasOption ? rowVarIndex(kOp) : -1;
    if (d.onDemand) reload_ = 1;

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
    ListFn panel = own(QStringLiteral("PANEL ID ON/OFF"));
    addEvent(QStringLiteral("PANEL ID ON/OFF"), [this, panel] {
        togglePanelId();
        if (panel) panel(*this);
    });
    for (const char* name : {"AGREGAR", "IMPRIMIR", "EDITAR", "VISUALIZAR", "ELIMINAR"})
        addEvent(QString::fromUtf8(name), self(own(QString::fromUtf8(name))));
    ListFn elegir = own(QStringLiteral("ELEGIR"));
    addEvent(QStringLiteral("ELEGIR"),
             elegir ? self(elegir) : std::function<void()>([this] { pick(); }));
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
                fn(*this);
                saveTemp();
            },
            false);
    }
}

QString ListScreen::rightClickEvent(const Column& c) {
    return QStringLiteral("CLIC DERECHO ") + c.var.toUpper();
}

QString ListScreen::validateEvent(const Column& c) {
    return QStringLiteral("VALIDAR ") + c.var.toUpper();
}

ListScreen::~ListScreen() = default;

int ListScreen::rowVarIndex(const QString& name) const {
    // The names are unique regardless of case, so the exact spelling, which
    // LOAD events use once per row, finds the same variable as the scan.
    const auto it = varIndex_.constFind(name);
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
    for (int i = int(columns_.size()) - 1; i >= 0; --i)
        if (columns_[size_t(i)].editable) return i;
    return -1;
}

Value* ListScreen::rowVar(const QString& name) {
    const int i = rowVarIndex(name);
    return i < 0 ? nullptr : &vars_[size_t(i)];
}

Value& ListScreen::var(const QString& name) {
    if (Value* v = rowVar(name)) return *v;
    return Screen::var(name);
}

// ---------------------------------------------------------------- rows

void ListScreen::loadVar() {
    if (cursor_ < 0 || cursor_ >= rows_) return;
    const Value* row = &cells_[size_t(cursor_) * nvars_];
    std::copy(row, row + nvars_, vars_.begin());
}

void ListScreen::saveTemp() {
    if (cursor_ < 0 || cursor_ >= rows_) return;
    std::copy(vars_.begin(), vars_.end(), cells_.begin() + ptrdiff_t(size_t(cursor_) * nvars_));
}

void ListScreen::clearRow() {
    for (auto& v : vars_) v = blankOf(v);
    saveTemp();
}

int ListScreen::append() {
    if (loaded_ >= kRowLimit) {
        error(QString::fromUtf8(kRowLimitMessage));
        return 2;
    }
    ++loaded_;
    // Over the last load's cells while it had as many rows.
    const size_t at = size_t(rows_) * nvars_;
    if (at + nvars_ <= cells_.size())
        std::copy(vars_.begin(), vars_.end(), cells_.begin() + ptrdiff_t(at));
    else
        cells_.insert(cells_.end(), vars_.begin(), vars_.end());
    cursor_ = rows_++;
    return 1;
}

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
    if (cursor_ >= 0)
        rowBefore_.assign(cells_.begin() + ptrdiff_t(size_t(cursor_) * nvars_),
                          cells_.begin() + ptrdiff_t(size_t(cursor_ + 1) * nvars_));
    if (cursor_ >= 0 && def_->rowDescription) status(def_->rowDescription(*this));
    notify(Cursor);
    if (cursor_ >= 0) activateLine();
}

void ListScreen::activateLine() {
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
    const bool was = walking_;
    walking_ = true;
    for (int r = 0; r < rows_ && !userCancelled() && !closed_; ++r) {
        cursor_ = r;
        loadVar();
        step(*this);
        if (r < rows_) {
            cursor_ = r;
            saveTemp();
        }
    }
    walking_ = was;
    cursor_ = rows_ == 0 ? -1 : std::clamp(remembered, 0, rows_ - 1);
    if (cursor_ >= 0) loadVar();
    notify(Repaint);
}

void ListScreen::goToRow(int row) {
    if (rows_ == 0) return;
    saveTemp();
    setCursor(row);
}

bool ListScreen::rowDiffers() const {
    if (rowBefore_.size() != nvars_) return false;
    for (size_t v = 0; v < nvars_; ++v)
        if (int(v) != opVar_ && !(vars_[v] == rowBefore_[v])) return true;
    return false;
}

void ListScreen::storeCell() {
    if (cursor_ < 0 || gridCol_ < 0 || gridCol_ >= int(columns_.size())) return;
    saveTemp();
    const int v = rowVarIndex(columns_[size_t(gridCol_)].var);
    if (v >= 0 && rowBefore_.size() == nvars_) rowBefore_[size_t(v)] = vars_[size_t(v)];
    rowModified_ = rowDiffers();
    editRow_ = -1;
    cellText_.clear();
}

bool ListScreen::validateCell() {
    if (cursor_ < 0 || gridCol_ < 0 || gridCol_ >= int(columns_.size())) return false;
    const Column& c = columns_[size_t(gridCol_)];
    const int v = rowVarIndex(c.var);
    if (!c.validate || v < 0 || rowBefore_.size() != nvars_ ||
        vars_[size_t(v)] == rowBefore_[size_t(v)])
        return false;
    storeCell();
    const int before = cursor_;
    runEvent(validateEvent(c));
    return cursor_ != before;
}

bool ListScreen::leaveRow() {
    if (!rowModified_) return true;
    if (def_->rowWriter && cursor_ >= 0 && rowBefore_.size() == nvars_) {
        loadVar();
        const std::vector<Value> before = rowBefore_;
        if (!def_->rowWriter(*this, before)) return false;
        saveTemp();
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

// ---------------------------------------------------------------- loading

void ListScreen::reloadNow(bool keep) {
    const OnOwnSession own(ownDb_.get());
    const int pos = cursor_;
    if (hasEvent(QStringLiteral("REFRESH"))) {
        // Part of the reload, not an event of its own: no refresh of its own.
        const QString prev = current_;
        const bool prevIn = inProgress_;
        current_ = QStringLiteral("REFRESH");
        inProgress_ = true;
        for (const auto& e : events_)
            if (e.name == current_ && e.body) e.body();
        current_ = prev;
        inProgress_ = prevIn;
    }
    // A load writes over the last load's cells; the standard one writes its
    // texts into their strings.
    rows_ = 0;
    loaded_ = 0;
    cursor_ = -1;
    if (def_->listFilled) {
        for (auto& v : vars_) v = blankOf(v);
        inLoad_ = true;
        const QString prev = current_;
        current_ = QStringLiteral("LOAD");
        if (def_->load) def_->load(*this);
        current_ = prev;
        inLoad_ = false;
    } else {
        loadFromStatement();
    }
    // What the last load held past this one's rows goes.
    if (cells_.size() > size_t(rows_) * nvars_)
        cells_.erase(cells_.begin() + ptrdiff_t(size_t(rows_) * nvars_), cells_.end());
    setCursor(keep ? pos : 0);
    const QString noRows = QString::fromUtf8(kNoRows);
    if (rows_ == 0)
        status(noRows);
    else if (services().statusLine() == noRows)
        status(QString());
    notify(Rows | Cursor);
}

void ListScreen::loadFromStatement() {
    if (def_->sql.isEmpty() || !Context::instance().hasDb()) return;
    data::Statement& st = db().prepare(statementName(), def_->sql);
    // One row past the limit tells that the limit was passed. A screen that
    // passes rows over may need more of them: it reads in blocks of that
    // size until enough rows passed, never the whole result at once.
    const bool passesOver = bool(def_->rowFilter);
    st.setFetchSize(def_->fetchRows > 0 || !passesOver ? def_->fetchRows : kRowLimit + 1);
    st.setRowLimit(passesOver || def_->load ? 0 : kRowLimit + 1);
    int i = 0;
    for (const Param& p : def_->params) {
        switch (p.kind) {
            case Param::Field:
                st.bind(i, var(p.name));
                break;
            case Param::Prefix:
                st.bind(i, Value(Text::of(prefixPattern(var(p.name).text().padded(), p.width))));
                break;
            case Param::Fixed:
                st.bind(i, p.value);
                break;
            case Param::Fn:
                st.bind(i, p.fn(*this));
                break;
        }
        ++i;
    }
    int status = st.fetchFirst();
    initLevel();
    if (status == data::kFailed) {
        error(st.lastError());
        return;
    }
    // Which row variable each result column fills, and how it is read.
    struct Slot {
        int col, var, width, decimals;
        Read read;
    };
    std::vector<Slot> fills;
    if (status == data::kRow) {
        // Room for the most rows a load keeps, taken once: growing by halves
        // copies every cell again and touches twice the memory.
        cells_.reserve(size_t(kRowLimit) * nvars_);
        for (int c = 0; c < st.columnCount(); ++c) {
            const int v = rowVarIndex(st.columnName(c));
            if (v < 0) continue;
            const Value& shape = vars_[size_t(v)];
            fills.push_back({c, v, shape.isText() ? shape.text().width() : 0,
                             shape.isNum() ? shape.num().decimals() : 0, readOf(shape)});
        }
    }
    const Value blankOp = Value(Text(1));
    const auto& filter = def_->rowFilter;
    const auto& load = def_->load;
    // A column's value; a text goes into the string of `over`, the cell it
    // replaces, when it can.
    const auto read = [&st](const Slot& s, Value* over = nullptr) -> Value {
        switch (s.read) {
            case Read::Text: {
                Text* old = over ? over->textIf() : nullptr;
                return Value(old ? st.text(s.col, s.width, old->release())
                                 : st.text(s.col, s.width));
            }
            case Read::Num:
                return Value(st.num(s.col, s.decimals));
            case Read::Date:
                return Value(st.date(s.col));
            case Read::Bool:
                return Value(st.integer(s.col) != 0);
        }
        return {};
    };
    inLoad_ = true;
    const QString prev = current_;
    current_ = QStringLiteral("LOAD");
    if (!filter && !load) {
        // The standard LOAD appends every row. A row variable the statement does not fill keeps
        // what it held, as the append of the row variables would.
        std::vector<int> slotOf(nvars_, -1);
        for (size_t k = 0; k < fills.size(); ++k) slotOf[size_t(fills[k].var)] = int(k);
        std::vector<Value> kept(vars_);
        if (opVar_ >= 0) kept[size_t(opVar_)] = blankOp;
        while (status != data::kNoMoreRows) {
            if (status == data::kFailed) {
                error(st.lastError());
                break;
            }
            if (loaded_ >= kRowLimit) {
                error(QString::fromUtf8(kRowLimitMessage));
                break;
            }
            // The row's cells: over the last load's where it had as many
            // rows, each text written into the string it replaces.
            const size_t at = size_t(rows_) * nvars_;
            const bool over = at + nvars_ <= cells_.size();
            for (size_t v = 0; v < nvars_; ++v) {
                if (slotOf[v] < 0) {
                    if (over)
                        cells_[at + v] = kept[v];
                    else
                        cells_.push_back(kept[v]);
                    continue;
                }
                const Slot& f = fills[size_t(slotOf[v])];
                if (over)
                    cells_[at + v] = read(f, &cells_[at + v]);
                else
                    cells_.push_back(read(f));
            }
            ++loaded_;
            cursor_ = rows_++;
            if (userCancelled()) break;
            status = st.fetchNext();
        }
    } else {
        while (status != data::kNoMoreRows) {
            if (status == data::kFailed) {
                error(st.lastError());
                break;
            }
            if (opVar_ >= 0) vars_[size_t(opVar_)] = blankOp;
            for (const Slot& s : fills) vars_[size_t(s.var)] = read(s);
            if (filter && !filter(*this)) {
                status = st.fetchNext();  // passed over, without the cancel test
                continue;
            }
            const int handshake = load ? load(*this) : append();
            if (handshake == 2 || userCancelled()) break;
            status = st.fetchNext();
        }
    }
    current_ = prev;
    inLoad_ = false;
    st.close();
}

// ---------------------------------------------------------------- activation and events

void ListScreen::firstActivation() {
    if (def_->ownConnection && !ownDb_ && Context::instance().hasDb()) {
        QString why;
        ownDb_ = data::Database::open(vuk::db().url(), &why);
        if (!ownDb_) error(QStringLiteral("No se pudo abrir la sesión de datos: %1").arg(why));
    }
    initLevel();
    setLevel();
    if (def_->onDemand) firstLoad_ = true;
    runEvent(QStringLiteral("START"));
    if (closed_) return;
    if (!def_->onDemand) {
        doRefresh();
        setFocus({Focus::Grid, std::max(0, confirmingColumn())});
    } else {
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
    if (header_ != Header::None && !sessionStep()) return;
    applyStartButtons();
    for (size_t i = 0; i < links_.size(); ++i) links_[i].tooltip = def_->links[i].tooltip;
    if (!links_.empty()) linkPointer_ = QString::fromUtf8(kLinkPointer);
    if (launcherArgs_) {
        const Args& a = *launcherArgs_;
        for (int i = 0; i < def_->argFields.size() && size_t(i) < a.size(); ++i) {
            Field* f = field(def_->argFields[i]);
            if (!f) continue;
            const Value& from = a[size_t(i)];
            f->value = f->value.isText()   ? Value(Text(f->value.text().width(), from.str()))
                       : f->value.isDate() ? Value(from.date())
                                           : Value(Num(from.toInt()));
            f->old = f->value;
        }
    }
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
            for (const auto& d : def_->options)
                if (d.code == op.at(0)) o = &d;
            if (o) {
                acted_ = true;
                o->act(*this);
                if (closed_) return;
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
        if (acted && own >= 0) reload_ = own;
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
    saveTemp();
    doEnter();
    formRefresh();
}

void ListScreen::unload() {
    Screen::unload();
    if (chosen_ && launcherArgs_)
        for (size_t i = 0; i < chosenRow_.size() && i < launcherArgs_->size(); ++i)
            (*launcherArgs_)[i].receive(chosenRow_[i]);
    if (Context::instance().hasDb() && !ownDb_)
        if (data::Statement* st = db().find(statementName())) st->close();
    ownDb_.reset();  // closed with the screen, its statements with it
}

// ---------------------------------------------------------------- grid input

std::vector<Focus> ListScreen::focusChain() const {
    std::vector<Focus> chain = Screen::focusChain();
    auto firstButton = std::find_if(chain.begin(), chain.end(),
                                    [](const Focus& f) { return f.kind == Focus::Button; });
    chain.insert(firstButton, {Focus::Grid, std::max(0, confirmingColumn())});
    return chain;
}

void ListScreen::gotFocus(const Focus& f) {
    if (f.kind != Focus::Grid) {
        // Leaving the grid leaves its cell.
        if (std::exchange(inGrid_, false) && !walking_) validateCell();
        Screen::gotFocus(f);
        return;
    }
    inGrid_ = true;
    if (f.index != gridCol_ && !walking_) validateCell();
    gridCol_ = std::clamp(f.index, 0, std::max(0, int(columns_.size()) - 1));
    focus_ = {Focus::Grid, gridCol_};
    // Entering the grid applies a pending reload.
    if (rows_ == 0 || !gridEntered_ || reload_ == 1) formRefresh();
    if (!gridEntered_) initLevel();
    gridEntered_ = true;
    if (!columns_.empty()) {
        underCursor_ = columns_[size_t(gridCol_)].var;
        helpTopic_ = underCursor_;
    }
}

void ListScreen::focusGrid(int column) {
    if (busy()) return;
    if (focus_.kind == Focus::Grid && (column < 0 || column == gridCol_)) return;
    if (!leaveField(Leave::Mouse)) return;
    setFocus({Focus::Grid, column < 0 ? std::max(0, confirmingColumn()) : column});
    formRefresh();
}

void ListScreen::moveTo(int row) {
    if (busy()) return;
    if (focus_.kind != Focus::Grid) focusGrid();
    if (focus_.kind != Focus::Grid) return;
    if (row != cursor_) validateCell();
    if (busy() || closed_) return;
    if (row != cursor_ && !leaveRow()) return;
    if (row != cursor_) setCursor(row);
    formRefresh();  // a click applies a pending reload
}

void ListScreen::moveBy(int n) {
    if (busy() || rows_ == 0) return;
    if (validateCell() || closed_) return;  // its handler moved the cursor
    if (!leaveRow()) return;
    setCursor(cursor_ + n);
}

void ListScreen::rightClick(int row, int column) {
    const bool known = column >= 0 && column < int(columns_.size());
    const Column* c = known ? &columns_[size_t(column)] : nullptr;
    clickedCell(row, column, c && c->rightClick ? rightClickEvent(*c) : QString());
}

void ListScreen::typeCell(const QString& text) {
    if (busy() || focus_.kind != Focus::Grid || cursor_ < 0) return;
    const Column& c = columns_[size_t(gridCol_)];
    if (!c.editable) {
        if (!def_->typeAheadVar.isEmpty()) typeAhead(text);
        return;
    }
    const int v = rowVarIndex(c.var);
    Field tmp;
    tmp.value = vars_[size_t(v)];
    tmp.mask = c.mask;
    tmp.upper = c.upper;
    if (c.displayWidth() <= 1) {
        if (!tmp.take(text)) return;  // an option code: each key replaces it
    } else {
        // What was typed since the cell was entered, one key at a time ("\b"
        // takes the last one back); the first key replaces what it held. The
        // value follows whenever the text reads as one.
        if (editRow_ != cursor_ || editCol_ != gridCol_) {
            cellText_.clear();
            editRow_ = cursor_;
            editCol_ = gridCol_;
        }
        QString typed = cellText_;
        if (text == QLatin1String("\b")) {
            typed.chop(1);
        } else {
            if (tmp.value.isNum())
                for (QChar ch : text)
                    if (!ch.isDigit() && !QStringLiteral(".,-+ ").contains(ch)) return;
            typed += text;
        }
        cellText_ = typed;
        if (!tmp.take(typed) && !(typed.endsWith(QLatin1Char('.')) && tmp.take(typed + u'0')))
            return;
    }
    vars_[size_t(v)] = tmp.value;
    cells_[size_t(cursor_) * nvars_ + size_t(v)] = tmp.value;
    if (v != opVar_) rowModified_ = true;
    notify(Repaint);
}

bool ListScreen::typeAhead(const QString& text) {
    const int v = rowVarIndex(def_->typeAheadVar);
    if (busy() || v < 0 || rows_ == 0 || text.isEmpty()) return false;
    // A number is sought by its digits, a text by its beginning, in any case.
    const auto find = [&](const QString& typed) {
        for (int r = 0; r < rows_; ++r) {
            const Value& x = cell(r, v);
            const QString s = x.isText() ? x.text().padded() : x.str().trimmed();
            if (s.startsWith(typed, Qt::CaseInsensitive)) return r;
        }
        return -1;
    };
    int row = find(typed_ + text);
    if (row >= 0) {
        typed_ += text;
    } else {
        row = find(text);
        typed_ = row >= 0 ? text : QString();
    }
    if (row < 0) return false;
    if (row != cursor_) {
        if (!leaveRow()) return false;
        setCursor(row);
    }
    return true;
}

void ListScreen::chooseRow() {
    if (cursor_ < 0 || cursor_ >= rows_) return;
    saveTemp();
    chosenRow_.clear();
    for (const QString& v : def_->chosenValues) chosenRow_.push_back(cell(cursor_, v));
    chosen_ = true;
    release();
}

void ListScreen::setColumnTitle(const QString& var, const QString& title) {
    for (Column& c : columns_)
        if (c.var == var) c.title = title;
    notify(Repaint);
}

void ListScreen::sortRows(const QString& var, bool descending) {
    const int v = rowVarIndex(var);
    if (v < 0 || rows_ < 2) return;
    saveTemp();
    const auto less = [this, v](int a, int b) {
        const Value& x = cell(a, v);
        const Value& y = cell(b, v);
        if (x.isNum() && y.isNum()) return x.num() < y.num();
        if (x.isDate() && y.isDate()) return x.date() < y.date();
        return x.text().padded() < y.text().padded();
    };
    std::vector<int> order(static_cast<size_t>(rows_));
    for (int i = 0; i < rows_; ++i) order[size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return descending ? less(b, a) : less(a, b); });
    std::vector<Value> sorted;
    sorted.reserve(cells_.size());
    int current = cursor_;
    for (size_t i = 0; i < order.size(); ++i) {
        const auto from = cells_.begin() + ptrdiff_t(size_t(order[i]) * nvars_);
        sorted.insert(sorted.end(), from, from + ptrdiff_t(nvars_));
        if (order[i] == cursor_) current = int(i);
    }
    cells_ = std::move(sorted);
    setCursor(current);
    notify(Rows | Cursor);
}

void ListScreen::dblClick(int row) {
    if (busy()) return;
    moveTo(row);
    if (busy() || closed_) return;
    if (hasEvent(QStringLiteral("ENTER")))
        doEnter();
    else
        formRefresh();
}

void ListScreen::clickCell(int row, int column) {
    const bool known = column >= 0 && column < int(columns_.size());
    clickedCell(row, column, known ? columns_[size_t(column)].clickEvent : QString());
}

void ListScreen::clickedCell(int row, int column, const QString& event) {
    if (busy()) return;
    focusGrid(column);
    moveTo(row);
    if (busy() || column < 0 || column >= int(columns_.size()) || cursor_ != row) return;
    if (event.isEmpty() || !keysRunning_.empty()) return;
    saveTemp();
    wrapper(event);
}

void ListScreen::clickLink(int index) {
    if (busy() || !keysRunning_.empty() || index < 0 || index >= int(links_.size())) return;
    saveTemp();
    wrapper(links_[size_t(index)].event);
}

void ListScreen::doFirst() {
    if (rows_ && !validateCell() && leaveRow()) setCursor(0);
}
void ListScreen::doLast() {
    if (rows_ && !validateCell() && leaveRow()) setCursor(rows_ - 1);
}
void ListScreen::doPrevious() {
    if (rows_ && !validateCell() && leaveRow()) setCursor(cursor_ - pageRows_);
}
void ListScreen::doNext() {
    if (rows_ && !validateCell() && leaveRow()) setCursor(cursor_ + pageRows_);
}

void ListScreen::navigate(Key k) {
    if (focus_.kind != Focus::Grid) {
        Screen::navigate(k);
        return;
    }
    const int confirming = confirmingColumn();
    auto nextEditable = [&](int from, int step) {
        for (int c = from + step; c >= 0 && c < int(columns_.size()); c += step)
            if (columns_[size_t(c)].editable) return c;
        return -1;
    };
    const bool stores =
        gridCol_ >= 0 && gridCol_ < int(columns_.size()) && columns_[size_t(gridCol_)].enterStores;
    switch (k) {
        case Key::Enter:
            if (stores) {
                // The typed value is the row's; unless its validation moved
                // the cursor, on to the next row.
                if (validateCell() || closed_) return;
                storeCell();
                if (cursor_ >= 0 && cursor_ + 1 < rows_ && leaveRow()) setCursor(cursor_ + 1);
                return;
            }
            if (confirming < 0 || gridCol_ == confirming || def_->rowWriter) {
                // A row written on leaving is written now, from any cell;
                // otherwise the last editable cell confirms the row as it
                // stands.
                if (def_->rowWriter) {
                    if (!leaveRow()) return;
                } else if (gridCol_ == confirming) {
                    rowModified_ = false;
                }
                enterKey();
            } else if (int c = nextEditable(gridCol_, +1); c >= 0) {
                gridCol_ = c;
                focus_.index = c;
                notify(FocusMoved);
            }
            return;
        case Key::Tab:
        case Key::BackTab: {
            if (validateCell() || closed_) return;
            const int step = k == Key::Tab ? +1 : -1;
            if (gridCol_ == confirming && step > 0 && !def_->rowWriter) rowModified_ = false;
            if (int c = nextEditable(gridCol_, step); c >= 0) {
                gridCol_ = c;
                focus_.index = c;
                notify(FocusMoved);
            } else {
                moveFocus(step);
            }
            return;
        }
        case Key::Up:
            moveBy(-1);
            return;
        case Key::Down:
            moveBy(+1);
            return;
        case Key::PageUp:
            doPrevious();
            return;
        case Key::PageDown:
            doNext();
            return;
        case Key::Left:
        case Key::Right: {
            if (validateCell() || closed_) return;
            const int c = gridCol_ + (k == Key::Left ? -1 : +1);
            if (c >= 0 && c < int(columns_.size())) {
                gridCol_ = c;
                focus_.index = c;
                underCursor_ = columns_[size_t(c)].var;
                helpTopic_ = underCursor_;
                notify(FocusMoved);
            }
            return;
        }
        default:
            return;
    }
}

int ListScreen::helpContextOf(const QString& var) const {
    if (focus_.kind == Focus::Grid && gridCol_ >= 0 && gridCol_ < int(columns_.size())) {
        const Column& c = columns_[size_t(gridCol_)];
        if (c.var.compare(var, Qt::CaseInsensitive) == 0)
            return c.helpContext ? c.helpContext : helpContext_;
    }
    return Screen::helpContextOf(var);
}

// ---------------------------------------------------------------- registration

namespace {

std::map<QString, RegisteredList>& listsByProgram() {
    static std::map<QString, RegisteredList> lists;
    return lists;
}

}  // namespace

void noteRegisteredList(std::shared_ptr<const ListDef> def, const QString& dayVar) {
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
    notePickers(*def);
    const QString program = def->program;
    Registry::instance().add(
        program,
        [def](Args& args) {
            Screen::launch(def->program, args, [def] { return std::make_shared<ListScreen>(def); });
        },
        def->display);
}

void registerList(const ListDef& def) {
    registerList(std::make_shared<const ListDef>(def));
}

}  // namespace vuk::ui
