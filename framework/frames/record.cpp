#include "framework/frames/record.h"

#include <QSet>
#include <QtGlobal>

#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/record_detail.h"

namespace vuk::ui {

using namespace recorddetail;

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
        QStringList written;
        for (const auto& c : s.dataVars)
            if (!s.def->keptByRows.contains(c, Qt::CaseInsensitive) &&
                c.compare(s.def->createdOn, Qt::CaseInsensitive) != 0)
                written << c;
        if (!written.isEmpty()) {
            QStringList sets;
            for (const auto& c : written) sets << '[' + c + "]=?";
            s.upd = {name(),
                     QStringLiteral("UPDATE [%1] SET %2  WHERE %3")
                         .arg(t, sets.join(QStringLiteral(", ")), equalities(s.keyParts)),
                     written + s.keyParts,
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
        for (const DeleteCheck& c : s.def->checks) {
            // No column: the referring table names every part of the key alike.
            if (c.column.isEmpty())
                s.checks.push_back({name(),
                                    select(c.selected, c.table, "NOLOCK") + " WHERE " +
                                        equalities(s.keyParts) + ' ',
                                    s.keyParts, c.selected, 0});
            else
                s.checks.push_back(
                    {name(),
                     select(c.selected, c.table, "NOLOCK") + " WHERE [" + c.column + "] = ? ",
                     {s.ownKey},
                     c.selected,
                     0});
        }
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

void RecordScreen::setDisplayOnly() {
    dsp_ = true;
    for (auto& b : buttons_)
        if (b.name == "Confirmar" || b.name == "Eliminar") b.enabled = false;
    showMode();
    notify(Repaint);
}

void RecordScreen::showMode() {
    mode_ = dsp_ ? QStringLiteral("DSP") : cur().mode;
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
    const auto blank = [&](bool withMode) {
        for (int i = 0; i < d.argVars.size(); ++i) {
            if (!withMode && i == d.modeArg) continue;
            const Value& x = var(d.argVars[i]);
            if (x.isText() ? !x.str().isEmpty() : x.toInt() != 0) return false;
        }
        return true;
    };
    if (d.blankIsNew && explicit_.isEmpty() && !d.argVars.isEmpty() && blank(true))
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
    // Display-only, the key handed is sought as a look takes it: no lock.
    if (Context::instance().hasDb() && d.exactKey && !top().def->fixedRow && !dsp_) {
        if (!validKey(top())) {
            release();
            return;
        }
    } else if (Context::instance().hasDb()) {
        if (mv(top(), 5) == 0) {
            loadObj(top(), 4);
            // Handed the key of the record to work on, the screen reads it
            // under lock now: one another desk holds is refused before it
            // opens editable.
            if (launcherArgs_ && !d.argVars.isEmpty() && !blank(false) && !dsp_ &&
                explicit_ != QLatin1String("INS") && !top().def->fixedRow && !validKey(top())) {
                release();
                return;
            }
        } else if (automatic() || explicit_ == QLatin1String("INS")) {
            top().mode = QStringLiteral("INS");
        }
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
    // A key read at opening that the clerk cannot enter is not read again
    // over what he types next.
    if (d.exactKey && top().keyPos >= 0 && !enterable(tab_[size_t(top().keyPos)]))
        lastValidated_ = top().keyPos;
    const int at = firstEnterable(0);
    if (at >= 0) {
        // The first field to enter may lie below a header with nothing to
        // enter (read from the key the screen was handed): its section is
        // the current one from the start.
        Sec& s = secAt(at);
        if (&s != &top()) {
            setCurrent(s);
            setMode(s);
            lastSection_ = int(&s - secs_.data());
            lastValidated_ = s.keyPos - 1;
        }
        if (Context::instance().hasDb() && !keyBefore(at)) {
            release();
            return;
        }
        setFocus({Focus::Field, tab_[size_t(at)]});
    } else if (const std::vector<Focus> chain = focusChain(); !chain.empty()) {
        // Nothing to enter (a viewer): the first button, Salir.
        setFocus(chain.front());
    }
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
    noteScreen(def);
    auto d = std::make_shared<const RecordDef>(def);
    Registry::instance().add(
        d->program,
        [d](Args& args) {
            Screen::launch(d->program, args, [d] { return std::make_shared<RecordScreen>(d); });
        },
        d->display);
}

}  // namespace vuk::ui
