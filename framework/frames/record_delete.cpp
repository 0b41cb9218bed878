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
        const QStringList& params = s.checks[i].params;
        for (int k = 0; k < params.size(); ++k) c.bind(k, var(params[k]));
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
    ancestorsSaved(s);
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
    return writeToTbl(s, QStringLiteral("DLT")) && (!s.def->alsoDelete || s.def->alsoDelete(*this));
}

}  // namespace vuk::ui
