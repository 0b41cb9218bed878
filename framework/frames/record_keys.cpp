#include <QSet>
#include <QtGlobal>

#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "framework/frames/record_detail.h"

namespace vuk::ui {

using namespace recorddetail;

// ---------------------------------------------------------------- key operations

int RecordScreen::keyRead(Sec& s) {
    if (!Context::instance().hasDb()) return s.keyStatus = data::kNoMoreRows;
    if (!connectionKept()) return s.keyStatus = data::kFailed;
    const bool open = db().inTransaction();
    s.keyStatus = runRead(s.keyRead, &s.keyRow);
    s.lockLost = false;
    if (db().inTransaction()) {
        locksHeld_ = true;
        lockConnection_ = db().connectionNumber();
        if (!open) ownsTrn_ = true;
    }
    return s.keyStatus;
}

bool RecordScreen::connectionKept() {
    if (!locksHeld_ && written_.empty()) return true;
    db().checkConnection();
    if (lockConnection_ == db().connectionNumber()) return true;
    const bool hadWrites = !written_.empty();
    if (db().inTransaction()) db().rollback();  // forgets the lost one
    for (Sec& x : secs_) x.lockLost = x.keyStatus == data::kRow;
    locksHeld_ = false;
    ownsTrn_ = false;
    lockConnection_ = db().connectionNumber();
    if (hadWrites) writesLost(QString::fromUtf8(data::kTransactionLost));
    return !hadWrites;
}

bool RecordScreen::relocked(Sec& s) {
    if (!s.lockLost) return true;
    const std::vector<Value> before = s.keyRow;
    const int st = keyRead(s);
    if (st == data::kHeld) {
        error(QString::fromUtf8(data::kHeldMessage));
        return false;
    }
    if (st == data::kNoMoreRows) {
        error(QString::fromUtf8(kGone));
        return false;
    }
    if (st != data::kRow) return false;
    if (s.keyRow != before) {
        loadObj(s, 0);
        error(QString::fromUtf8(kChangedMeanwhile));
        return false;
    }
    return true;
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
        if (s.def->keptByRows.contains(s.dataVars[i], Qt::CaseInsensitive) ||
            s.dataVars[i].compare(s.def->createdOn, Qt::CaseInsensitive) == 0)
            continue;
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

bool RecordScreen::keyBefore(int pos) {
    Sec& s = secAt(pos);
    if (dsp_ || s.def->fixedRow || s.keyPos < 0 || s.keyPos >= pos || lastValidated_ >= s.keyPos)
        return true;
    if (enterable(tab_[size_t(s.keyPos)])) return true;
    // Read now, as leaving the key would read it: a record another desk
    // holds is refused before it is edited, and a stored one is shown as
    // stored rather than blank.
    s.entered = true;
    if (!validKey(s)) return false;
    lastValidated_ = s.keyPos;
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

}  // namespace vuk::ui
