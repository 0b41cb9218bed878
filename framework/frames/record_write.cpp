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

namespace {
// Numbers taken by other workstations between drawing and writing, at most.
constexpr int kNewKeyTries = 20;
}  // namespace

// ---------------------------------------------------------------- checks and writing

bool RecordScreen::validate(int pos) {
    Sec& s = secAt(pos);
    if (pos == s.keyPos) {
        if (s.def->fixedRow) return hiddenKey(s);
        // A check of the key's own comes before its row is read.
        return fieldRules(pos) && validKey(s);
    }
    if (pos == s.confirmPos) return confirmValid(s);
    if (!fieldRules(pos)) return false;
    // A code the clerk left shows what it names, as a picker's answer does.
    if (!dsp_ && s.entered && Context::instance().hasDb())
        runLookups(s, false, fields_[size_t(tab_[size_t(pos)])].name);
    return true;
}

bool RecordScreen::fieldRules(int pos) {
    Sec& s = secAt(pos);
    // A line passed through without a key or a value is no line: its checks
    // do not run. A top section's do, for the record the screen is about.
    if (dsp_ || !s.entered || (!isTop(s) && blankRow(s))) return true;
    Field& f = fields_[size_t(tab_[size_t(pos)])];
    return !f.check || f.check(*this);
}

bool RecordScreen::confirmValid(Sec& s) {
    if (dsp_ || !s.entered || blankRow(s)) return true;
    Field& f = fields_[size_t(tab_[size_t(s.confirmPos)])];
    if (!f.header && f.check && !f.check(*this)) return false;
    if (s.mode == QLatin1String("DLT")) {
        // A screen opened to delete deletes through the whole procedure.
        formDelete(s);
        return true;
    }
    if (s.def->confirmRule && !s.def->confirmRule(*this)) return false;
    if (Context::instance().hasDb() &&
        (!connectionKept() || (s.mode == QLatin1String("UPD") && !relocked(s)))) {
        notify(Repaint);
        return false;
    }
    const bool before = pending_;
    s.inserted = s.mode == QLatin1String("INS");
    pending_ = true;
    if (isTop(s)) writeMode_ = s.mode;
    if (!writeSection(s)) {
        s.inserted = false;
        pending_ = before;  // an earlier write still waits for its commit
        // The fields are checked again, the key is not read again: a new
        // record's key read would clear what was typed, and the sweep would
        // go on to write the cleared record.
        lastValidated_ = s.keyPos;
        notify(Repaint);
        return false;
    }
    written_.emplace_back(int(&s - secs_.data()), s.mode);
    takeSaved(s);
    ancestorsSaved(s);
    s.typed = false;
    notify(Repaint);
    return true;
}

bool RecordScreen::writeSection(Sec& s) {
    if (!s.def->alsoWrite || !Context::instance().hasDb()) return writeToTbl(s, s.mode);
    if (!db().inTransaction() && db().begin()) ownsTrn_ = true;
    // Both writes or neither: the part rolls back to its savepoint unless
    // the rows that go with the section's are written too.
    data::Transaction part(db());
    if (!writeToTbl(s, s.mode) || !s.def->alsoWrite(*this)) return false;
    if (part.commit()) return true;
    error(db().lastError());
    return false;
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
    if (mode == QLatin1String("INS") && !s.def->createdOn.isEmpty())
        var(s.def->createdOn) = Value(Date(services().today()));
    const bool numbered = mode == QLatin1String("INS") && s.def->newKey;
    int r = data::kDuplicate;
    for (int tries = 0; r == data::kDuplicate && tries < (numbered ? kNewKeyTries : 1); ++tries) {
        if (numbered && !s.def->newKey(*this)) return false;
        for (int i = 0; i < st->params.size(); ++i) x.bind(i, var(st->params[i]));
        r = x.execute();
        x.markClosable();
    }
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
    // Writes lost with the connection stop the checks first: the lost
    // transaction would fail each of them with another message.
    if (Context::instance().hasDb() && !connectionKept()) {
        notify(Repaint);
        return false;
    }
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
            writesLost(db().lastError());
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

bool RecordScreen::commitWrites() {
    if (!Context::instance().hasDb() || (!pending_ && !locksHeld_ && !db().inTransaction()))
        return true;
    return commitNow(false) && !closed_;
}

void RecordScreen::writesLost(const QString& why) {
    // Nothing was kept: say so, and leave what was written on screen to be
    // confirmed again.
    error(QString::fromUtf8(kCommitFailed).arg(why));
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
    ownsTrn_ = false;
    lastValidated_ = -1;
    showMode();
    notify(Repaint);
}

void RecordScreen::continuousEntry(Sec& s) {
    s.inserted = false;
    s.typed = false;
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

}  // namespace vuk::ui
