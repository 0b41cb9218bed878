#include "framework/frames/record.h"

#include <QSet>
#include <QtGlobal>

#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"

namespace vuk::ui {

void ensureRecordView();  // recordview.cpp: the Qt view

namespace {

const QStringList kHeaderFields{"Ucod", "Usuanom", "Puesto", "Scod", "Sucu", "Tit", "Today"};

Button recordButton(const char* name, const char* pic, const char* tip) {
    Button b;
    b.name = QString::fromUtf8(name);
    b.picture = QString::fromUtf8(pic);
    b.tooltip = QString::fromUtf8(tip);
    b.does = Builtin::Nothing;
    b.eventButton = false;
    return b;
}

int compare(const Value& a, const Value& b) {
    if (a.isText() || b.isText()) {
        const QString x = a.text().trimmed(), y = b.text().trimmed();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    if (a.isDate() && b.isDate()) {
        const auto c = a.date() <=> b.date();
        return c < 0 ? -1 : (c == 0 ? 0 : 1);
    }
    const auto c = a.num() <=> b.num();
    return c < 0 ? -1 : (c == 0 ? 0 : 1);
}

bool same(const Value& a, const Value& b) {
    return compare(a, b) == 0;
}

QString bracketed(const QStringList& names, const QString& sep = QStringLiteral(", ")) {
    QStringList out;
    for (const auto& n : names) out << '[' + n + ']';
    return out.join(sep);
}

QString equalities(const QStringList& names, const QString& sep = QStringLiteral(" AND ")) {
    QStringList out;
    for (const auto& n : names) out << '[' + n + "] = ?";
    return out.join(sep);
}

}  // namespace

// ---------------------------------------------------------------- RecordDef

RecordDef::RecordDef(QString prog, QString disp, QString cap, int help)
    : ScreenDef(std::move(prog), std::move(disp), std::move(cap), help), number(help) {
    appDir = false;  // the record screens' header has no application directory
    buttons = {
        recordButton("Confirmar", "Confirma", "Confirma la Información Ingresada"),
        recordButton("Salir", "Cerrar", "Vuelve al Dialogo Anterior"),
        recordButton("Eliminar", "Eliminar", "Elimina Información"),
        recordButton("Ayuda", "Ayuda", "Ayuda sobre este Dialogo"),
        recordButton("|<", "", "Va al Primer Registro"),
        recordButton("<", "", "Va al Registro Anterior"),
        recordButton(">", "", "Va al Siguiente Registro"),
        recordButton(">|", "", "Va al Ultimo Registro"),
        recordButton("Seleccionar", "Selecci1", "Panel de Selección"),
    };
    keys = {
        {Key::F2, KeyAction::run({QStringLiteral("PANEL ID ON/OFF")})},
        {Key::F4, KeyAction::run({QStringLiteral("PROMPT")})},
        {Key::F5, KeyAction::refresh()},
        {Key::F7, KeyAction::previous()},
        {Key::F8, KeyAction::next()},
        {Key::AltC, KeyAction::run({})},
    };
}

SectionBuilder RecordDef::section(int num, const QString& tbl, int parent) {
    SectionDef s;
    s.number = num;
    s.table = tbl.toUpper();
    s.parent = parent >= 0 ? parent : (sections.empty() ? 0 : sections.back().number);
    sections.push_back(std::move(s));
    return SectionBuilder(sections.back());
}

FieldDef RecordDef::key(const QString& name, const Value& shape, const Mask& mask,
                        const QString& label) {
    FieldDef f = field(name, shape, mask, label);
    if (!sections.empty()) sections.back().keyField = name;
    return f;
}

void RecordDef::fixedKey(const QString& column, const Value& v) {
    if (sections.empty()) return;
    SectionDef& s = sections.back();
    s.fixedRow = true;
    s.fixedKey = v;
    s.keyField = QStringLiteral("Ucod");
    s.navigable = false;
    vars[column] = v;
}

FieldDef RecordDef::field(const QString& name, const Value& shape, const Mask& mask,
                          const QString& label) {
    FieldDef f = ScreenDef::field(name, shape, mask, label);
    f.line(++line_);
    f.field().title = label;
    if (!sections.empty()) sections.back().fields << name;
    return f;
}

FieldDef RecordDef::beside(const QString& name, const Value& shape, const Mask& mask,
                           const QString& label) {
    const int at = line_;
    FieldDef f = field(name, shape, mask, label);
    line_ = at;
    return f.line(at);
}

FieldDef RecordDef::readout(const QString& name, const Value& shape, const Mask& mask) {
    return beside(name, shape, mask).readOnly();
}

void RecordDef::header() {
    if (sections.empty()) return;
    for (const QString& n : kHeaderFields) sections.back().fields << n;
}

void RecordDef::confirmField() {
    if (sections.empty()) return;
    sections.back().fields << QStringLiteral("Pgmname");
}

void RecordDef::note(const QString& text) {
    notes.emplace_back(fields.empty() ? QString() : fields.back().name, text);
}

RecordDef& RecordDef::on(const QString& event, RecordFn body) {
    declareEvent(events, event, std::move(body));
    return *this;
}

// ---------------------------------------------------------------- construction

RecordScreen::RecordScreen(std::shared_ptr<const RecordDef> def)
    : Screen(*def), def_(std::move(def)) {
    const RecordDef& d = *def_;
    const auto& cat = data::Catalogue::instance();
    posOf_.assign(fields_.size(), -1);
    // Sections, their runs of the tab order and their key parts.
    for (const SectionDef& sd : d.sections) {
        Sec s;
        s.def = &sd;
        for (size_t i = 0; i < secs_.size(); ++i)
            if (secs_[i].def->number == sd.parent) s.parent = int(i);
        const data::Table* t = cat.table(sd.table);
        if (t) {
            for (const auto& c : t->columns) s.columns << c.name;
            s.keyParts = t->key;
        }
        s.ownKey = s.keyParts.isEmpty() ? sd.keyField : s.keyParts.back();
        for (const QString& c : s.columns)
            if (!s.keyParts.contains(c, Qt::CaseInsensitive)) s.dataVars << c;
        for (const QString& name : sd.fields) {
            const int fi = fieldIndex(name);
            if (fi < 0 || posOf_[size_t(fi)] >= 0) continue;
            const int pos = int(tab_.size());
            tab_.push_back(fi);
            posOf_[size_t(fi)] = pos;
            posSection_.push_back(int(secs_.size()));
            s.positions.push_back(pos);
            if (name.compare(sd.keyField, Qt::CaseInsensitive) == 0) s.keyPos = pos;
        }
        if (!s.positions.empty()) {
            if (s.keyPos < 0) s.keyPos = s.positions.front();
            s.confirmPos = s.positions.back();
        }
        s.mode = QStringLiteral("INS");
        s.entered = s.parent < 0;
        secs_.push_back(std::move(s));
    }
    for (size_t i = 0; i < secs_.size(); ++i)
        if (secs_[i].parent >= 0) secs_[size_t(secs_[i].parent)].subs.push_back(int(i));
    // Columns without a field of their own are variables of the screen.
    for (const Sec& s : secs_) {
        const data::Table* t = cat.table(s.def->table);
        if (!t) continue;
        for (const auto& c : t->columns) {
            if (field(c.name)) continue;
            Value shape = c.type == data::ColType::Text ? txt(c.digits)
                          : c.type == data::ColType::Date
                              ? date()
                              : num(c.type == data::ColType::Numeric ? c.scale : 0);
            declare(c.name, shape);
        }
    }
    for (const auto& [name, v] : d.vars) {
        Value& x = declare(name, v);
        x.receive(v);
    }
    for (const Field& f : fields_) initial_[f.name] = f.value;
    for (const auto& [name, v] : own_) initial_[name] = v;
    for (Sec& s : secs_) takeSaved(s);
    buildStatements();

    // Events.
    addEvent(
        QStringLiteral("START"),
        [this] {
            if (!sessionStep()) return;
            applyStartButtons();
            for (const auto& e : def_->events)
                if (e.name == "START" && e.body) e.body(*this);
        },
        false);
    addEvent(QStringLiteral("PANEL ID ON/OFF"), [this] {
        togglePanelId();
        for (const auto& e : def_->events)
            if (e.name == "PANEL ID ON/OFF" && e.body) e.body(*this);
    });
    addEvent(
        QStringLiteral("PROMPT"), [this] { prompt(); }, false);
    addEvent(
        QStringLiteral("ENTER"), [this] { confirm(); }, false);
    for (const auto& e : d.events) {
        if (hasEvent(e.name)) continue;
        RecordFn body = e.body;
        addEvent(e.name, [this, body] {
            if (body) body(*this);
        });
    }
}

RecordScreen::~RecordScreen() = default;

void RecordScreen::buildStatements() {
    const RecordDef& d = *def_;
    int seq = 2;
    auto name = [&] {
        return QStringLiteral("T%1%2").arg(d.number, 4, 10, QLatin1Char('0')).arg(seq++);
    };
    auto select = [](const QStringList& cols, const QString& table, const char* hint) {
        return QStringLiteral("SELECT %1 FROM [%2] WITH (%3)")
            .arg(bracketed(cols), table, QString::fromLatin1(hint));
    };
    // Deepest sections first.
    std::vector<int> deep(secs_.size());
    std::vector<int> depth(secs_.size(), 0);
    for (size_t i = 0; i < secs_.size(); ++i) {
        deep[i] = int(i);
        for (int p = secs_[i].parent; p >= 0; p = secs_[size_t(p)].parent) ++depth[i];
    }
    std::stable_sort(deep.begin(), deep.end(), [&](int a, int b) { return depth[a] > depth[b]; });
    for (int i : deep) {
        Sec& s = secs_[size_t(i)];
        const QString t = s.def->table;
        s.keyRead = {name(),
                     select(s.columns, t, "UPDLOCK") + " WHERE " + equalities(s.keyParts) + ' ',
                     s.keyParts, s.columns, 0};
        for (const Lookup& l : s.def->lookups)
            s.lookups.push_back(
                {name(),
                 select({l.column}, l.table, "NOLOCK") + " WHERE [" + l.keyColumn + "] = ? ",
                 {l.codeVar},
                 {l.column},
                 0});
    }
    for (Sec& s : secs_) {
        const QString t = s.def->table;
        QStringList parents = s.keyParts.mid(0, s.keyParts.size() - 1);
        QString where;
        QStringList params = parents;
        if (s.def->fixedRow) {
            where = '[' + s.ownKey + "] = " + s.def->fixedKey.str();
        } else {
            QStringList parts;
            for (const auto& p : parents) parts << '[' + p + "] = ?";
            parts << '[' + s.ownKey + "] >= ?";
            where = parts.join(QStringLiteral(" and "));
            params << s.ownKey;
        }
        s.nav = {name(),
                 select(s.columns, t, "NOLOCK") + " WHERE " + where + " ORDER BY " +
                     bracketed(s.keyParts) + ' ',
                 params, s.columns, 100};
        QStringList marks;
        for (int k = 0; k < s.columns.size(); ++k) marks << QStringLiteral("?");
        s.ins = {name(),
                 QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                     .arg(t, bracketed(s.columns), marks.join(QStringLiteral(", "))),
                 s.columns,
                 {},
                 0};
        if (!s.dataVars.isEmpty()) {
            QStringList sets;
            for (const auto& c : s.dataVars) sets << '[' + c + "]=?";
            s.upd = {name(),
                     QStringLiteral("UPDATE [%1] SET %2  WHERE %3")
                         .arg(t, sets.join(QStringLiteral(", ")), equalities(s.keyParts)),
                     s.dataVars + s.keyParts,
                     {},
                     0};
        }
        s.del = {name(),
                 QStringLiteral("DELETE FROM [%1]  WHERE %2").arg(t, equalities(s.keyParts)),
                 s.keyParts,
                 {},
                 0};
    }
    for (Sec& s : secs_) {
        for (const DeleteCheck& c : s.def->checks)
            s.checks.push_back(
                {name(),
                 select(c.selected, c.table, "NOLOCK") + " WHERE [" + c.column + "] = ? ",
                 {s.ownKey},
                 c.selected,
                 0});
        if (s.def->cascade && !s.subs.empty()) {
            const Sec& c = secs_[size_t(s.subs.front())];
            s.cascade = {name(),
                         select(c.keyParts, c.def->table, "NOLOCK") + " WHERE " +
                             equalities(s.keyParts) + " ORDER BY " + bracketed(c.keyParts) + ' ',
                         s.keyParts, c.keyParts, 100};
        }
    }
    for (int i : deep) {
        Sec& s = secs_[size_t(i)];
        s.modeRead = {
            name(),
            select(s.columns, s.def->table, "NOLOCK") + " WHERE " + equalities(s.keyParts) + ' ',
            s.keyParts, s.columns, 0};
    }
}

std::vector<std::pair<QString, QString>> RecordScreen::statements() const {
    std::vector<std::pair<QString, QString>> out;
    auto add = [&](const Stmt& st) {
        if (!st.name.isEmpty()) out.emplace_back(st.name, st.sql);
    };
    for (const Sec& s : secs_) {
        add(s.keyRead);
        for (const auto& l : s.lookups) add(l);
        add(s.nav);
        add(s.ins);
        add(s.upd);
        add(s.del);
        for (const auto& c : s.checks) add(c);
        add(s.cascade);
        add(s.modeRead);
    }
    const int prefix = int(QStringLiteral("T%1").arg(def_->number, 4, 10, QLatin1Char('0')).size());
    std::sort(out.begin(), out.end(), [&](const auto& a, const auto& b) {
        return a.first.mid(prefix).toInt() < b.first.mid(prefix).toInt();
    });
    return out;
}

// ---------------------------------------------------------------- state

int RecordScreen::currentSection() const {
    return secs_[size_t(current_)].def->number;
}

const SectionDef& RecordScreen::sectionDef(int number) const {
    for (const Sec& s : secs_)
        if (s.def->number == number) return *s.def;
    return *secs_.front().def;
}

QString RecordScreen::sectionMode(int number) const {
    if (dsp_) return QStringLiteral("DSP");
    for (const Sec& s : secs_)
        if (s.def->number == number) return s.mode;
    return {};
}

bool RecordScreen::entered(int number) const {
    for (const Sec& s : secs_)
        if (s.def->number == number) return s.entered;
    return false;
}

bool RecordScreen::inserted(int number) const {
    for (const Sec& s : secs_)
        if (s.def->number == number) return s.inserted;
    return false;
}

int RecordScreen::sectionOfField(int fieldIndex) const {
    if (fieldIndex < 0 || size_t(fieldIndex) >= posOf_.size() || posOf_[size_t(fieldIndex)] < 0)
        return 0;
    return secs_[size_t(posSection_[size_t(posOf_[size_t(fieldIndex)])])].def->number;
}

bool RecordScreen::enterable(int fieldIndex) const {
    const Field& f = fields_[size_t(fieldIndex)];
    if (!f.focusable() || dsp_) return false;
    return !f.enterable || f.enterable(const_cast<RecordScreen&>(*this));
}

Value RecordScreen::initialValue(const QString& name) const {
    for (const auto& [n, v] : initial_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return {};
}

void RecordScreen::setCurrent(Sec& s) {
    current_ = int(&s - secs_.data());
    showMode();
}

void RecordScreen::showMode() {
    mode_ = dsp_ ? QStringLiteral("DSP") : cur().mode;
}

// ---------------------------------------------------------------- statements

const data::Column* RecordScreen::column(const Sec& s, const QString& name) const {
    const data::Table* t = data::Catalogue::instance().table(s.def->table);
    return t ? t->column(name) : nullptr;
}

data::Statement& RecordScreen::prep(const Stmt& st) {
    data::Statement& s = db().prepare(st.name, st.sql);
    s.setFetchSize(st.fetchSize);
    return s;
}

Value RecordScreen::readColumn(const data::Statement& st, int c, const QString& col) const {
    const data::Column* def = nullptr;
    for (const Sec& s : secs_)
        if ((def = column(s, col))) break;
    if (!def) def = data::Catalogue::instance().anyColumn(col);
    if (!def) return st.value(c);
    switch (def->type) {
        case data::ColType::Text:
            return Value(st.text(c, def->digits));
        case data::ColType::Numeric:
            return Value(st.num(c, def->scale));
        case data::ColType::Date:
            return Value(st.date(c));
        case data::ColType::SmallInt:
        case data::ColType::Int:
        case data::ColType::BigInt:
            return Value(Num(st.integer(c)));
        default:
            return st.value(c);
    }
}

int RecordScreen::runRead(const Stmt& st, std::vector<Value>* row) {
    data::Statement& s = prep(st);
    for (int i = 0; i < st.params.size(); ++i) s.bind(i, var(st.params[i]));
    const int status = s.fetchFirst();
    if (status == data::kRow && row) {
        row->clear();
        for (int c = 0; c < st.columns.size(); ++c) row->push_back(readColumn(s, c, st.columns[c]));
    }
    if (status == data::kFailed) error(s.lastError());
    return status;
}

Value RecordScreen::rowValue(const Sec& s, const std::vector<Value>& row,
                             const QString& col) const {
    const int i = int(s.columns.indexOf(col));
    return i >= 0 && size_t(i) < row.size() ? row[size_t(i)] : Value();
}

bool RecordScreen::belongs(const Sec& s, const std::vector<Value>& row) const {
    if (row.empty()) return false;
    for (int k = 0; k + 1 < s.keyParts.size(); ++k)
        if (!same(rowValue(s, row, s.keyParts[k]),
                  const_cast<RecordScreen*>(this)->var(s.keyParts[k])))
            return false;
    return true;
}

bool RecordScreen::admitted(const Sec& s, const std::vector<Value>& row) const {
    for (const auto& [col, v] : s.def->admit)
        if (!same(rowValue(s, row, col), v)) return false;
    return true;
}

// ---------------------------------------------------------------- key operations

int RecordScreen::keyRead(Sec& s) {
    if (!Context::instance().hasDb()) return s.keyStatus = data::kNoMoreRows;
    const bool open = db().inTransaction();
    s.keyStatus = runRead(s.keyRead, &s.keyRow);
    if (db().inTransaction()) {
        locksHeld_ = true;
        if (!open) ownsTrn_ = true;
    }
    return s.keyStatus;
}

int RecordScreen::mv(Sec& s, int code) {
    if (!Context::instance().hasDb()) return data::kNoMoreRows;
    const QString own = s.ownKey;
    if (code == 6) {
        if (s.navStatus != data::kRow) return data::kNoMoreRows;
        var(own) = rowValue(s, s.navRow, own);
        for (const QString& c : s.dataVars) var(c) = rowValue(s, s.navRow, c);
        return belongs(s, s.navRow) ? 0 : data::kNoMoreRows;
    }
    data::Statement& st = prep(s.nav);
    const Value current = var(own);
    const Value lowest = blankOf(current);
    auto open = [&](const Value& start) {
        for (int i = 0; i < s.nav.params.size(); ++i)
            st.bind(i, s.nav.params[i] == own ? start : var(s.nav.params[i]));
        return st.fetchFirst();
    };
    auto rowNow = [&] {
        std::vector<Value> r;
        for (int c = 0; c < s.nav.columns.size(); ++c)
            r.push_back(readColumn(st, c, s.nav.columns[c]));
        return r;
    };
    int status = data::kNoMoreRows;
    std::vector<Value> row;
    auto step = [&](int st0) {
        status = st0;
        if (status == data::kRow) row = rowNow();
        return status == data::kRow && belongs(s, row);
    };
    switch (code) {
        case 1:
        case 5: {
            if (code == 1) var(own) = initial_.count(own) ? initial_[own] : lowest;
            bool ok = step(open(code == 1 ? lowest : current));
            while (ok && !admitted(s, row)) ok = step(st.fetchNext());
            break;
        }
        case 2: {
            bool ok = step(open(s.def->fixedRow ? lowest : current));
            while (ok && compare(rowValue(s, row, own), current) <= 0) ok = step(st.fetchNext());
            while (ok && !admitted(s, row)) ok = step(st.fetchNext());
            break;
        }
        case 3: {
            std::vector<Value> before;
            bool ok = step(open(lowest));
            while (ok && compare(rowValue(s, row, own), current) < 0) {
                if (admitted(s, row)) before = row;
                ok = step(st.fetchNext());
            }
            row = before;
            status = before.empty() ? data::kNoMoreRows : data::kRow;
            break;
        }
        case 4: {
            var(own) = initial_.count(own) ? initial_[own] : lowest;
            std::vector<Value> lastRow;
            bool ok = step(open(lowest));
            while (ok) {
                if (admitted(s, row)) {
                    lastRow = row;
                    var(own) = rowValue(s, row, own);
                }
                ok = step(st.fetchNext());
            }
            row = lastRow;
            status = lastRow.empty() ? data::kNoMoreRows : data::kRow;
            break;
        }
        default:
            break;
    }
    st.close();
    if (status == data::kFailed) error(st.lastError());
    s.navStatus = status == data::kRow && belongs(s, row) ? data::kRow : data::kNoMoreRows;
    if (s.navStatus == data::kRow) s.navRow = row;
    return s.navStatus == data::kRow ? 0 : data::kNoMoreRows;
}

void RecordScreen::setMode(Sec& s) {
    if (!Context::instance().hasDb()) return;
    std::vector<Value> row;
    const int r = runRead(s.modeRead, &row);
    if (data::Statement* st = db().find(s.modeRead.name)) st->markClosable();
    if (isTop(s) && !automatic()) return;
    s.mode = r == data::kRow ? QStringLiteral("UPD") : QStringLiteral("INS");
    if (&s == &cur()) showMode();
}

void RecordScreen::clearLevel(Sec& s) {
    var(s.ownKey) = initialValue(s.ownKey);
    for (int pos : s.positions) {
        Field& f = fields_[size_t(tab_[size_t(pos)])];
        if (!f.header && !s.keyParts.contains(f.name, Qt::CaseInsensitive))
            f.value = initialValue(f.name);
    }
    for (const QString& c : s.dataVars) var(c) = initialValue(c);
}

void RecordScreen::takeSaved(Sec& s) {
    s.saved.clear();
    for (const QString& c : s.dataVars) s.saved.push_back(var(c));
    s.savedKey = var(s.ownKey);
}

bool RecordScreen::discardOk(Sec& s) {
    bool changed = s.saved.size() != size_t(s.dataVars.size());
    for (int i = 0; !changed && i < s.dataVars.size(); ++i) {
        const Value& now = var(s.dataVars[i]);
        const Value& was = s.saved[size_t(i)];
        changed = now.isText() ? now.text().padded() != was.text().padded() : !(now == was);
    }
    if (!changed) return true;
    return services().messageBox(QString::fromUtf8(kDiscard), caption_, kMsgYesNo) == kAnswerYes;
}

void RecordScreen::runLookups(Sec& s, bool parentKeysOnly) {
    const QStringList parents = s.keyParts.mid(0, s.keyParts.size() - 1);
    for (const Stmt& l : s.lookups) {
        if (parentKeysOnly && !parents.contains(l.params.front(), Qt::CaseInsensitive)) continue;
        std::vector<Value> row;
        const int r = runRead(l, &row);
        const QString display = [&] {
            for (const Lookup& d : s.def->lookups)
                if (d.column == l.columns.front() && l.params.front() == d.codeVar)
                    return d.displayVar;
            return QString();
        }();
        if (display.isEmpty()) continue;
        if (r == data::kRow && !row.empty())
            var(display).receive(row.front());
        else
            var(display) = blankOf(var(display));
        if (data::Statement* st = db().find(l.name)) st->close();
    }
}

bool RecordScreen::lookup(const QString& displayVar) {
    if (!Context::instance().hasDb()) return false;
    for (Sec& s : secs_) {
        for (size_t i = 0; i < s.def->lookups.size(); ++i) {
            const Lookup& d = s.def->lookups[i];
            if (d.displayVar.compare(displayVar, Qt::CaseInsensitive) != 0) continue;
            std::vector<Value> row;
            const int r = runRead(s.lookups[i], &row);
            if (data::Statement* st = db().find(s.lookups[i].name)) st->close();
            if (r != data::kRow) return false;
            if (!row.empty()) var(d.displayVar).receive(row.front());
            notify(Repaint);
            return true;
        }
    }
    return false;
}

bool RecordScreen::missing(const QString& entity) {
    error(QStringLiteral("No existe \"%1\"..").arg(entity));
    return false;
}

bool RecordScreen::outOfRange(const QString& name) {
    const Field* f = field(name);
    const QString title = f ? (f->title.isEmpty() ? f->label : f->title) : name;
    error(QStringLiteral("Campo %1 fuera de rango").arg(title));
    return false;
}

void RecordScreen::loadObj(Sec& s, int type, bool asStored) {
    const bool isCur = &s == &cur();
    const bool autoMode = automatic() || !isTop(s);
    bool found = true;
    if (type >= 2) {
        int r = 0;
        if (type == 2)
            r = mv(s, 5);
        else if (type == 3)
            r = mv(s, 1);
        else
            r = s.navStatus == data::kRow && belongs(s, s.navRow) ? 0 : data::kNoMoreRows;
        if (r == 0) r = mv(s, 6);
        found = r == 0;
        if (isCur && autoMode && s.mode != QLatin1String("DLT"))
            s.mode = found ? QStringLiteral("UPD") : QStringLiteral("INS");
    } else if (isCur) {
        setMode(s);
    }
    const bool clear = s.mode == QLatin1String("INS") || (type >= 2 && !found);
    if (clear) {
        if (type >= 2 ? (found || autoMode) : (type == 0 && autoMode))
            var(s.ownKey) = initialValue(s.ownKey);
        for (int pos : s.positions) {
            Field& f = fields_[size_t(tab_[size_t(pos)])];
            if (f.header || pos == s.keyPos || s.keyParts.contains(f.name, Qt::CaseInsensitive))
                continue;
            f.value = initialValue(f.name);
        }
        for (const QString& c : s.dataVars) var(c) = initialValue(c);
        if (type == 1) runLookups(s, true);
    } else if (type <= 1 && !s.keyRow.empty()) {
        var(s.ownKey) = rowValue(s, s.keyRow, s.ownKey);
        for (const QString& c : s.dataVars) var(c) = rowValue(s, s.keyRow, c);
    }
    if (!asStored && s.mode != QLatin1String("DLT") && !clear) {
        for (int pos : s.positions) {
            const Field& f = fields_[size_t(tab_[size_t(pos)])];
            if (f.kind != FieldKind::Choice || !s.columns.contains(f.name, Qt::CaseInsensitive))
                continue;
            const QString v = f.value.str();
            bool known = false;
            for (const auto& [value, text] : f.choices) known = known || value.trimmed() == v;
            if (!known)
                error((f.title.isEmpty() ? f.label : f.title) + QStringLiteral(" fuera de rango"));
        }
    }
    if (type != 1) {
        if (isTop(s)) initLevel();
        runLookups(s);
        if (s.def->loaded && !asStored) s.def->loaded(*this);
    }
    takeSaved(s);
    for (int pos : s.positions) {
        Field& f = fields_[size_t(tab_[size_t(pos)])];
        f.old = f.value;
    }
    if (isCur) showMode();
    notify(Repaint);
}

bool RecordScreen::validKey(Sec& s) {
    if (dsp_) return true;
    if (&s != &cur() && anyFocus_ && !s.entered) return true;
    if (isTop(s)) initLevel();
    if (s.def->fixedRow) {
        if (s.inserted) {
            s.inserted = false;
            if (pending_) {
                commitNow(false);
                return !closed_;
            }
        }
        var(s.ownKey) = s.def->fixedKey;
    }
    const int st = keyRead(s);
    if (st == data::kHeld) {
        error(QString::fromUtf8(data::kHeldMessage));
        return false;
    }
    if (st == data::kFailed) return false;
    if (st == data::kRow) {
        if (!admitted(s, s.keyRow)) {
            error(QString::fromUtf8(kNoAccess));
            setUserCancel(true);
            return false;
        }
        if (isTop(s) && explicit_ == QLatin1String("INS")) {
            // The stored row is shown as it is, and refused.
            s.mode = QStringLiteral("UPD");
            loadObj(s, 0, true);
            s.mode = QStringLiteral("INS");
            showMode();
            error(QString::fromUtf8(kExists));
            return false;
        }
        if (!discardOk(s)) {
            var(s.ownKey) = s.savedKey;
            notify(Repaint);
        } else {
            if (!isTop(s) || automatic()) s.mode = QStringLiteral("UPD");
            loadObj(s, 0);
        }
    } else if (automatic() || !isTop(s) || explicit_ == QLatin1String("INS")) {
        setMode(s);
        loadObj(s, 1);
    }
    if (s.def->keyRule && !s.def->keyRule(*this)) return false;
    return true;
}

bool RecordScreen::hiddenKey(Sec& s) {
    if (dsp_ || !s.entered) return true;
    if (s.inserted) {
        s.inserted = false;
        if (pending_) commitNow(false);
    }
    return !closed_;
}

// ---------------------------------------------------------------- checks and writing

bool RecordScreen::validate(int pos) {
    Sec& s = secAt(pos);
    if (pos == s.keyPos) return s.def->fixedRow ? hiddenKey(s) : validKey(s);
    if (pos == s.confirmPos) return confirmValid(s);
    return fieldRules(pos);
}

bool RecordScreen::fieldRules(int pos) {
    Sec& s = secAt(pos);
    if (dsp_ || !s.entered) return true;
    Field& f = fields_[size_t(tab_[size_t(pos)])];
    return !f.check || f.check(*this);
}

bool RecordScreen::confirmValid(Sec& s) {
    if (dsp_ || !s.entered) return true;
    Field& f = fields_[size_t(tab_[size_t(s.confirmPos)])];
    if (!f.header && f.check && !f.check(*this)) return false;
    if (s.mode == QLatin1String("DLT")) {
        // A screen opened to delete deletes through the whole procedure.
        formDelete(s);
        return true;
    }
    if (s.def->confirmRule && !s.def->confirmRule(*this)) return false;
    const bool before = pending_;
    s.inserted = s.mode == QLatin1String("INS");
    pending_ = true;
    if (isTop(s)) writeMode_ = s.mode;
    if (!writeToTbl(s, s.mode)) {
        s.inserted = false;
        pending_ = before;  // an earlier write still waits for its commit
        lastValidated_ = -1;
        notify(Repaint);
        return false;
    }
    written_.emplace_back(int(&s - secs_.data()), s.mode);
    takeSaved(s);
    notify(Repaint);
    return true;
}

bool RecordScreen::writeToTbl(Sec& s, const QString& mode) {
    if (!Context::instance().hasDb()) return true;
    const Stmt* st = mode == QLatin1String("INS")   ? &s.ins
                     : mode == QLatin1String("UPD") ? &s.upd
                     : mode == QLatin1String("DLT") ? &s.del
                                                    : nullptr;
    if (!st || st->name.isEmpty()) return true;
    if (!db().inTransaction() && db().begin()) ownsTrn_ = true;
    data::Statement& x = prep(*st);
    for (int i = 0; i < st->params.size(); ++i) x.bind(i, var(st->params[i]));
    const int r = x.execute();
    x.markClosable();
    if (r == data::kDuplicate) {
        error(QString::fromUtf8(kExists));
        return false;
    }
    if (r == data::kHeld) {
        error(QString::fromUtf8(data::kHeldMessage));
        return false;
    }
    if (r != data::kRow) {
        const bool exists = mode == QLatin1String("INS") && !s.def->insertReason;
        error(exists ? QString::fromUtf8(kExists) : x.lastError());
        return false;
    }
    if (mode != QLatin1String("INS") && x.rowsAffected() == 0) {
        error(QString::fromUtf8(kGone));
        return false;
    }
    return true;
}

bool RecordScreen::sweep(int toPos) {
    for (int p = lastValidated_ + 1; p < toPos && p < int(tab_.size()); ++p) {
        if (posSection_[size_t(p)] != current_) continue;
        if (closed_) return false;
        if (!validate(p)) {
            if (closed_) return false;
            int at = enterable(tab_[size_t(p)]) ? p : firstEnterable(p, -1);
            if (at >= 0) {
                setFocus({Focus::Field, tab_[size_t(at)]});
                if (at < p) lastValidated_ = std::min(lastValidated_, at - 1);
            }
            notify(Repaint);
            return false;
        }
        lastValidated_ = p;
    }
    return !closed_;
}

void RecordScreen::closeKeyReads() {
    for (Sec& s : secs_) {
        if (data::Statement* st = db().find(s.keyRead.name)) st->close();
        for (const Stmt& l : s.lookups)
            if (data::Statement* st = db().find(l.name)) st->close();
    }
}

bool RecordScreen::commitNow(bool closing, bool afterDelete) {
    ownsTrn_ = false;
    if (Context::instance().hasDb()) {
        closeKeyReads();
        if (db().inTransaction() && !db().commit()) {
            // Nothing was kept: say so, and leave what was written on screen
            // to be confirmed again.
            error(QString::fromUtf8(kCommitFailed).arg(db().lastError()));
            for (const auto& [si, mode] : written_) {
                Sec& s = secs_[size_t(si)];
                s.entered = true;
                s.inserted = false;
                s.saved.clear();
                if (mode != QLatin1String("DLT")) s.mode = mode;
            }
            written_.clear();
            pending_ = false;
            locksHeld_ = false;
            lastValidated_ = -1;
            showMode();
            notify(Repaint);
            return false;
        }
    }
    written_.clear();
    locksHeld_ = false;
    // AfterTrn: the top section takes back the mode it wrote in.
    if (!dsp_ && !writeMode_.isEmpty() && top().mode != QLatin1String("DLT"))
        top().mode = writeMode_;
    showMode();
    if (closing) return true;
    pending_ = false;
    if (top().def->fixedRow && !afterDelete && !validKey(top())) release();
    return true;
}

void RecordScreen::continuousEntry(Sec& s) {
    s.inserted = false;
    setCurrent(s);
    if (!s.def->fixedRow) clearLevel(s);
    s.mode = QStringLiteral("INS");
    loadObj(s, 1);
    lastValidated_ = s.keyPos - 1;
    notify(Repaint);
}

bool RecordScreen::leaveCheck(int from, int to) {
    auto isAncestor = [&](int a, int of) {
        for (int p = of; p >= 0; p = secs_[size_t(p)].parent)
            if (p == a) return true;
        return false;
    };
    for (int s = from; s >= 0; s = secs_[size_t(s)].parent) {
        if (to >= 0 && isAncestor(s, to)) break;
        const SectionDef& d = *secs_[size_t(s)].def;
        if (d.leaveRule && !d.leaveRule(*this)) {
            const int at = firstEnterable(secs_[size_t(s)].keyPos);
            if (at >= 0) setFocus({Focus::Field, tab_[size_t(at)]});
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- deleting

void RecordScreen::formDelete(Sec& s) {
    if (dsp_ || !Context::instance().hasDb()) return;
    auto focusFirst = [&](int pos) {
        const int at = firstEnterable(pos);
        if (at >= 0) setFocus({Focus::Field, tab_[size_t(at)]});
        lastValidated_ = s.keyPos - 1;
    };
    if (s.mode == QLatin1String("INS")) {
        focusFirst(isTop(s) ? s.positions.front() : s.keyPos);
        return;
    }
    const QString before = isTop(s) && !automatic() ? s.mode : QStringLiteral("UPD");
    auto back = [&](bool reload) {
        s.mode = before;
        if (reload) cancelDelete(s);
        showMode();
        notify(Repaint);
    };
    s.mode = QStringLiteral("DLT");
    showMode();
    const int st = keyRead(s);
    if (st == data::kHeld) {
        error(QString::fromUtf8(data::kHeldMessage));
        back(false);
        return;
    }
    if (st != data::kRow) {
        if (st == data::kNoMoreRows) error(QString::fromUtf8(kGone));
        back(true);
        setMode(s);
        return;
    }
    cancelDelete(s);
    for (size_t i = 0; i < s.checks.size(); ++i) {
        data::Statement& c = prep(s.checks[i]);
        c.bind(0, var(s.ownKey));
        const int r = c.fetchFirst();
        c.close();
        if (r == data::kRow) {
            back(false);
            error(QString::fromUtf8(kDeleteRefused).arg(s.def->checks[i].title.trimmed()));
            return;
        }
        if (r == data::kFailed) {
            error(c.lastError());
            back(false);
            return;
        }
    }
    const bool cascade = s.def->cascade && !s.subs.empty();
    const QString question = cascade ? QString::fromUtf8(kCascadeQuestion) + s.def->title + '?'
                                     : QString::fromUtf8(kDeleteQuestion);
    if (services().messageBox(question, caption_, kMsgYesNoDefNo) != kAnswerYes) {
        back(true);
        return;
    }
    // The children and the row go together or not at all.
    data::Transaction tx(db());
    if (cascade) {
        Sec& c = secs_[size_t(s.subs.front())];
        data::Statement& cur = prep(s.cascade);
        for (int i = 0; i < s.keyParts.size(); ++i)
            cur.bind(i, rowValue(s, s.keyRow, s.keyParts[i]));
        std::vector<std::vector<Value>> rows;
        for (int r = cur.fetchFirst(); r == data::kRow; r = cur.fetchNext()) {
            std::vector<Value> row;
            for (int k = 0; k < s.cascade.columns.size(); ++k)
                row.push_back(readColumn(cur, k, s.cascade.columns[k]));
            bool mine = true;
            for (int k = 0; k < s.keyParts.size(); ++k)
                mine = mine && same(row[size_t(k)], rowValue(s, s.keyRow, s.keyParts[k]));
            if (!mine) break;
            rows.push_back(std::move(row));
        }
        cur.close();
        for (const auto& row : rows) {
            for (int k = 0; k < c.keyParts.size(); ++k) var(c.keyParts[k]) = row[size_t(k)];
            if (keyRead(c) == data::kRow) c.mode = QStringLiteral("UPD");
            cancelDelete(c);
            if (!executeDelete(c)) {
                back(true);
                return;
            }
        }
        takeSaved(c);
        c.entered = false;
    }
    if (!executeDelete(s)) {
        back(true);
        return;
    }
    tx.commit();
    takeSaved(s);
    s.entered = isTop(s);
    written_.emplace_back(int(&s - secs_.data()), QStringLiteral("DLT"));
    pending_ = true;
    if (isTop(s)) {
        writeMode_ = QStringLiteral("DLT");
        commitNow(false, true);
        if (closed_) return;
    }
    s.mode = before;
    loadObj(s, 2);
    focusFirst(isTop(s) && automatic() ? s.positions.front() : s.keyPos);
    setMode(s);
    showMode();
    notify(Repaint);
}

bool RecordScreen::executeDelete(Sec& s) {
    if (s.def->confirmRule && !s.def->confirmRule(*this)) return false;
    while (s.keyStatus == data::kHeld) {
        error(s.def->table + QStringLiteral("   reservado por otro"));
        if (services().cancelCheck()) return false;
        keyRead(s);
    }
    if (s.keyStatus != data::kRow) {
        error(QString::fromUtf8(kGone));
        return false;
    }
    return writeToTbl(s, QStringLiteral("DLT"));
}

// ---------------------------------------------------------------- focus

int RecordScreen::focusPos() const {
    if (focus_.kind != Focus::Field || focus_.index < 0) return -1;
    return posOf_[size_t(focus_.index)];
}

int RecordScreen::firstEnterable(int fromPos, int step) const {
    for (int p = fromPos; p >= 0 && p < int(tab_.size()); p += step)
        if (enterable(tab_[size_t(p)])) return p;
    return -1;
}

std::vector<Focus> RecordScreen::focusChain() const {
    std::vector<Focus> chain;
    for (int fi : tab_)
        if (enterable(fi)) chain.push_back({Focus::Field, fi});
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].shown && buttons_[i].enabled) chain.push_back({Focus::Button, int(i)});
    return chain;
}

bool RecordScreen::arrive(int pos, int /*fromPos*/, bool /*backward*/) {
    Sec& s = secAt(pos);
    const int si = int(&s - secs_.data());
    const int from = lastSection_;
    const bool other = anyFocus_ && from != si;
    if (pos != s.keyPos) s.entered = true;
    if (other && !leaveCheck(from, si)) return false;
    if (isTop(s) && pending_) {
        commitNow(false);
        if (closed_) return false;
    }
    if (s.inserted && isTop(s) && def_->exactKey) {
        // A screen opened on one record keeps it after inserting it.
        s.inserted = false;
        if (automatic()) s.mode = QStringLiteral("UPD");
    } else if (s.inserted) {
        continuousEntry(s);
    }
    if (other) {
        setCurrent(s);
        setMode(s);
        lastValidated_ = s.keyPos - 1;
        lastSection_ = si;
        if (!sweep(pos)) return false;
    }
    anyFocus_ = true;
    lastSection_ = si;
    setFocus({Focus::Field, tab_[size_t(pos)]});
    showMode();
    notify(Repaint);
    return true;
}

bool RecordScreen::moveTo(int pos, bool validateLeaving) {
    if (pos < 0 || closed_) return false;
    const int from = focusPos();
    if (from == pos) {
        setFocus({Focus::Field, tab_[size_t(pos)]});
        return true;
    }
    const bool forward = from >= 0 && pos > from;
    if (validateLeaving) {
        if (forward) {
            if (!sweep(pos)) return false;
        } else if (from >= 0 && from == secAt(from).keyPos && lastValidated_ < from) {
            if (!validate(from)) {
                notify(Repaint);
                return false;
            }
        }
    }
    if (!forward) lastValidated_ = std::min(lastValidated_, pos - 1);
    return arrive(pos, from, !forward);
}

void RecordScreen::focusButtonIndex(int b) {
    setFocus({Focus::Button, b});
    notify(Repaint);
}

void RecordScreen::moveFocus(int step) {
    auto chain = focusChain();
    if (chain.empty()) return;
    int at = -1;
    for (size_t i = 0; i < chain.size(); ++i)
        if (chain[i] == focus_) at = int(i);
    const int n = int(chain.size());
    const int nextAt = at < 0 ? (step > 0 ? 0 : n - 1) : ((at + step) % n + n) % n;
    const Focus target = chain[size_t(nextAt)];
    if (target.kind == Focus::Field) {
        moveTo(posOf_[size_t(target.index)], true);
        return;
    }
    const int from = focusPos();
    if (step > 0 && from >= 0) {
        // Onto the buttons: the rest of the section is checked and written.
        if (!sweep(cur().confirmPos + 1)) return;
        const Button& b = buttons_[size_t(target.index)];
        if (b.name == QLatin1String("Confirmar") &&
            (lastKey_ == Key::Tab || lastKey_ == Key::Enter)) {
            if (secs_.size() == 1) {
                lastValidated_ = -1;
                moveTo(cur().keyPos, false);
                return;
            }
        }
    } else if (from >= 0 && from == secAt(from).keyPos && lastValidated_ < from) {
        if (!validate(from)) return;
    }
    focusButtonIndex(target.index);
}

bool RecordScreen::focusField(const QString& name, Leave how) {
    if (busy()) return false;
    const int i = fieldIndex(name);
    if (i < 0 || posOf_[size_t(i)] < 0 || !enterable(i)) return false;
    (void)how;
    return moveTo(posOf_[size_t(i)], true);
}

bool RecordScreen::focusButton(const QString& name) {
    if (busy()) return false;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i].name != name || !buttons_[i].shown || !buttons_[i].enabled) continue;
        focusButtonIndex(int(i));
        return true;
    }
    return false;
}

bool RecordScreen::type(const QString& name, const QString& text) {
    if (busy()) return false;
    const int i = fieldIndex(name);
    if (i < 0 || posOf_[size_t(i)] < 0 || !enterable(i)) return false;
    if (!(focus_.kind == Focus::Field && focus_.index == i) && !focusField(name)) return false;
    if (!(focus_.kind == Focus::Field && focus_.index == i)) return false;
    const int pos = posOf_[size_t(i)];
    Sec& s = secAt(pos);
    Field& f = fields_[size_t(i)];
    const Value was = f.value;
    const bool ok = f.take(text);
    if (pos == s.keyPos) {
        s.entered = true;
        if (ok && f.kind == FieldKind::Choice) {
            // A choice in the key reads its row at once.
            if (validKey(s))
                lastValidated_ = pos;
            else if (!(f.value == was) && var(s.ownKey) == f.value)
                f.value = was;
        }
    }
    notify(Repaint);
    return ok;
}

void RecordScreen::navigate(Key k) {
    if (focus_.kind == Focus::Button) {
        if (k == Key::Enter) {
            click(buttons_[size_t(focus_.index)].name);
            return;
        }
    } else if (k == Key::Left || k == Key::Right || k == Key::PageUp || k == Key::PageDown) {
        return;
    }
    switch (k) {
        case Key::Enter:
        case Key::Tab:
        case Key::Down:
            moveFocus(+1);
            break;
        case Key::BackTab:
        case Key::Up:
            moveFocus(-1);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- commands

bool RecordScreen::pressOwn(const Button& b) {
    if (b.name == QLatin1String("Confirmar"))
        confirm();
    else if (b.name == QLatin1String("Salir"))
        back();
    else if (b.name == QLatin1String("Eliminar"))
        remove();
    else if (b.name == QLatin1String("Ayuda"))
        doHelp();
    else if (b.name == QLatin1String("|<"))
        first();
    else if (b.name == QLatin1String("<"))
        previous();
    else if (b.name == QLatin1String(">"))
        next();
    else if (b.name == QLatin1String(">|"))
        last();
    else if (b.name == QLatin1String("Seleccionar"))
        select();
    else
        return false;
    notify(Repaint);
    return true;
}

bool RecordScreen::menu(const QString& command) {
    if (busy() || !keysRunning_.empty()) return false;
    const QString c = command.trimmed().toLower();
    const std::pair<const char*, void (RecordScreen::*)()> commands[] = {
        {"primero", &RecordScreen::first},      {"first", &RecordScreen::first},
        {"anterior", &RecordScreen::previous},  {"previous", &RecordScreen::previous},
        {"siguiente", &RecordScreen::next},     {"next", &RecordScreen::next},
        {"ultimo", &RecordScreen::last},        {"last", &RecordScreen::last},
        {"seleccionar", &RecordScreen::select}, {"select", &RecordScreen::prompt},
        {"eliminar", &RecordScreen::remove},    {"delete record", &RecordScreen::remove},
        {"cerrar", &RecordScreen::back},        {"close", &RecordScreen::back},
    };
    for (const auto& [name, fn] : commands) {
        if (c == QLatin1String(name)) {
            (this->*fn)();
            notify(Repaint);
            return true;
        }
    }
    if (c == QLatin1String("confirmar") || c == QLatin1String("confirm")) {
        const int b = [&] {
            for (size_t i = 0; i < buttons_.size(); ++i)
                if (buttons_[i].name == QLatin1String("Confirmar")) return int(i);
            return -1;
        }();
        if (b >= 0 && !dsp_) {
            const int from = focusPos();
            if (from >= 0 && !sweep(cur().confirmPos + 1)) return true;
            focusButtonIndex(b);
            confirm();
        }
        return true;
    }
    if (c == QLatin1String("contenido")) {
        doHelp();
        return true;
    }
    return Screen::menu(command);
}

void RecordScreen::confirm(bool byKey) {
    if (dsp_ || closed_) return;
    Sec& s = cur();
    if (!sweep(s.confirmPos + 1)) return;
    if (closed_) return;
    if (secs_.size() == 1) {
        lastValidated_ = -1;
        moveTo(s.keyPos, false);
        return;
    }
    if (byKey) return;
    Sec& target = s.subs.empty() ? s : secs_[size_t(s.subs.front())];
    const int at = firstEnterable(target.keyPos);
    if (at >= 0) moveTo(at, false);
}

void RecordScreen::navigation(int code) {
    if (closed_) return;
    Sec& s = cur();
    const int keyAt = firstEnterable(s.keyPos);
    if (keyAt >= 0 && focusPos() != keyAt) moveTo(keyAt, false);
    if (closed_ || !s.def->navigable) return;
    if (!discardOk(s)) return;
    int r = mv(s, code);
    if (r == 0) r = mv(s, 6);
    if (r == 0) {
        loadObj(s, 2);
        lastValidated_ = s.keyPos - 1;  // the key is read again when it is left
    }
    notify(Repaint);
}

void RecordScreen::first() {
    navigation(1);
}
void RecordScreen::previous() {
    navigation(3);
}
void RecordScreen::next() {
    navigation(2);
}
void RecordScreen::last() {
    navigation(4);
}

void RecordScreen::select() {
    if (closed_) return;
    Sec& s = cur();
    if (!s.def->keyPicker.isEmpty()) {
        call(s.def->keyPicker, {var(s.ownKey)});
        if (mv(s, 5) == 0) {
            if (!isTop(s) || automatic()) s.mode = QStringLiteral("UPD");
            loadObj(s, 2);
            lastValidated_ = s.keyPos - 1;
        }
    }
    const int at = firstEnterable(s.keyPos);
    if (at >= 0) moveTo(at, false);
    notify(Repaint);
}

void RecordScreen::prompt() {
    if (dsp_ || closed_) return;
    Field* f = field(underCursor_);
    if (!f || f->picker.program.isEmpty()) return;
    const int fi = fieldIndex(f->name);
    if (posOf_[size_t(fi)] < 0 || posSection_[size_t(posOf_[size_t(fi)])] != current_) return;
    const QString program = f->picker.program;
    call(program, {var(f->name)});
    notify(Repaint);
}

void RecordScreen::promptFor(const QString& name) {
    if (dsp_ || busy()) return;
    const int i = fieldIndex(name);
    if (i < 0 || posOf_[size_t(i)] < 0 || !enterable(i)) return;
    if (!moveTo(posOf_[size_t(i)], true)) return;
    prompt();
}

void RecordScreen::remove() {
    if (dsp_ || closed_) return;
    formDelete(cur());
    if (!closed_ && automatic()) {
        const int at = firstEnterable(cur().positions.empty() ? 0 : cur().positions.front());
        if (at >= 0 && focusPos() != at && !enterable(tab_[size_t(cur().keyPos)]))
            setFocus({Focus::Field, tab_[size_t(at)]});
    }
    notify(Repaint);
}

void RecordScreen::back() {
    if (closed_) return;
    if (isTop(cur())) {
        closeSequence();
        return;
    }
    const Sec& p = secs_[size_t(cur().parent)];
    const int at = firstEnterable(p.keyPos);
    if (at < 0) {
        release();
        return;
    }
    moveTo(at, false);
}

bool RecordScreen::closeSequence() {
    if (!leaveCheck(current_, -1)) return false;
    // Committing also when nothing was written: no lock outlives the screen.
    if ((pending_ || locksHeld_) && !commitNow(true)) return false;
    release();
    return true;
}

void RecordScreen::closeBox() {
    if (busy()) return;
    closeSequence();
}

bool RecordScreen::canLeave() {
    // Esc and the close command: a section up, or the closing sequence.
    if (!isTop(cur())) {
        back();
        return false;
    }
    if (!leaveCheck(current_, -1)) return false;
    return !(pending_ || locksHeld_) || commitNow(true);
}

// ---------------------------------------------------------------- activation and closing

data::Database& RecordScreen::db() {
    return ownDb_ ? *ownDb_ : vuk::db();
}

void RecordScreen::firstActivation() {
    const RecordDef& d = *def_;
    if (d.ownConnection && !ownDb_ && Context::instance().hasDb()) {
        QString why;
        ownDb_ = data::Database::open(vuk::db().url(), &why);
        if (!ownDb_) error(QStringLiteral("No se pudo abrir la sesión de datos: %1").arg(why));
    }
    if (launcherArgs_) {
        const Args& a = *launcherArgs_;
        for (int i = 0; i < d.argVars.size() && size_t(i) < a.size(); ++i)
            var(d.argVars[i]).receive(a[size_t(i)]);
        if (d.modeArg >= 0 && size_t(d.modeArg) < a.size()) {
            const QString m = a[size_t(d.modeArg)].str().trimmed().toUpper();
            if (m == QLatin1String("DSP"))
                dsp_ = true;
            else if (m == QLatin1String("INS") || m == QLatin1String("UPD") ||
                     m == QLatin1String("DLT"))
                explicit_ = m;
        }
    }
    if (d.mode == QLatin1String("DSP"))
        dsp_ = true;
    else if (!d.mode.isEmpty())
        explicit_ = d.mode;
    if (d.blankIsNew && explicit_.isEmpty() && !d.argVars.isEmpty() &&
        std::all_of(d.argVars.begin(), d.argVars.end(), [&](const QString& v) {
            const Value& x = var(v);
            return x.isText() ? x.str().isEmpty() : x.toInt() == 0;
        }))
        explicit_ = QStringLiteral("INS");
    top().mode = explicit_.isEmpty() ? QStringLiteral("UPD") : explicit_;
    if (!dsp_) {
        if (top().def->fixedRow && explicit_ == QLatin1String("INS"))
            var(top().ownKey) = top().def->fixedKey;
        initLevel();
    }
    runEvent(QStringLiteral("START"));
    if (closed_) return;
    setCurrent(top());
    lastSection_ = 0;
    if (Context::instance().hasDb() && d.exactKey && !top().def->fixedRow) {
        if (!validKey(top())) {
            release();
            return;
        }
    } else if (Context::instance().hasDb()) {
        if (mv(top(), 5) == 0)
            loadObj(top(), 4);
        else if (automatic() || explicit_ == QLatin1String("INS"))
            top().mode = QStringLiteral("INS");
    }
    if (top().def->fixedRow && !validKey(top())) {
        release();
        return;
    }
    if (dsp_) {
        for (auto& b : buttons_)
            if (b.name == "Confirmar" || b.name == "Eliminar" || b.name == "Ayuda")
                b.enabled = false;
    }
    lastValidated_ = top().keyPos - 1;
    const int at = firstEnterable(0);
    if (at >= 0) setFocus({Focus::Field, tab_[size_t(at)]});
    anyFocus_ = true;
    showMode();
    notify(Repaint | FocusMoved);
}

void RecordScreen::endTransaction() {
    // Released without its closing commit (refused at opening, a key refused
    // after a commit, the program's exit). Confirmed writes still wait on the
    // connection for its next commit point, as they would have had the screen
    // stayed; a transaction holding only the screen's key reads is rolled
    // back, so none of their locks outlives the screen. One that was open
    // before the screen's first read belongs to its owner.
    if (!ownsTrn_ || !locksHeld_ || pending_ || !written_.empty()) return;
    if (!db().inTransaction()) return;
    closeKeyReads();
    db().rollback();
    locksHeld_ = false;
    ownsTrn_ = false;
}

void RecordScreen::formRefresh() {
    if (closed_) return;
    reload_ = 0;  // a record screen has no grid to reload
    notify(Repaint);
}

void RecordScreen::unload() {
    Screen::unload();
    if (launcherArgs_) {
        Args& a = *launcherArgs_;
        for (int i = 0; i < def_->argVars.size() && size_t(i) < a.size(); ++i)
            a[size_t(i)] = var(def_->argVars[i]);
    }
    if (!Context::instance().hasDb()) return;
    endTransaction();
    for (Sec& s : secs_) {
        for (const Stmt* st : {&s.keyRead, &s.nav})
            if (data::Statement* x = db().find(st->name)) x->markClosable();
        for (const Stmt& l : s.lookups)
            if (data::Statement* x = db().find(l.name)) x->markClosable();
    }
    ownDb_.reset();  // closed with the screen, while the SQL drivers still exist
}

// ---------------------------------------------------------------- registration

void registerRecord(const RecordDef& def) {
    // Statement names carry the screen's number: two screens with one number
    // would find each other's statements.
    static std::map<int, QString> numbers;
    auto [at, fresh] = numbers.try_emplace(def.number, def.program);
    if (!fresh && at->second != def.program)
        qWarning("record screens %s and %s share the number %d", qPrintable(at->second),
                 qPrintable(def.program), def.number);
    auto d = std::make_shared<const RecordDef>(def);
    ensureRecordView();
    Registry::instance().add(
        d->program,
        [d](Args& args) {
            Screen::launch(d->program, args, [d] { return std::make_shared<RecordScreen>(d); });
        },
        d->display);
}

}  // namespace vuk::ui
