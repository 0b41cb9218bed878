#include <algorithm>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"

namespace vuk::ui {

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
    if (!c.choices.empty() && text != QLatin1String("\b")) {
        // A cell of choices takes one of its values; Space turns one of two
        // into the other, and any other key seeks the row as in a cell that
        // takes no typing.
        QString chosen;
        for (const auto& [value, shown] : c.choices)
            if (value.trimmed().compare(text.trimmed(), Qt::CaseInsensitive) == 0 &&
                !text.trimmed().isEmpty())
                chosen = value;
        if (text == QLatin1String(" ") && c.choices.size() == 2)
            chosen = c.choices[0].first.trimmed() == vars_[size_t(v)].str() ? c.choices[1].first
                                                                            : c.choices[0].first;
        if (chosen.isEmpty()) {
            if (!def_->typeAheadVar.isEmpty()) typeAhead(text);
            return;
        }
        if (!tmp.take(chosen)) return;
    } else if (c.displayWidth() <= 1) {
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
    // A number is sought by its digits, a text by its beginning, in any case,
    // from a row on and round past the last.
    const auto find = [&](const QString& typed, int from) {
        for (int i = 0; i < rows_; ++i) {
            const int r = (from + i) % rows_;
            const Value& x = cell(r, v);
            const QString s = x.isText() ? x.text().padded() : x.str().trimmed();
            if (s.startsWith(typed, Qt::CaseInsensitive)) return r;
        }
        return -1;
    };
    // Onwards, as the desktop's lists seek: a new search starts at the row
    // after the current one, letters typed soon after go on from the current
    // row, one letter typed again goes on to the next row beginning with it.
    // Otherwise from the first row.
    const QString search = typed_ + text;
    const bool onwards = def_->seeksOnwards;
    const int next = onwards && cursor_ >= 0 ? cursor_ + 1 : 0;
    const bool sameKey = onwards && search.count(search.back()) == search.size();
    const bool fresh = typed_.isEmpty() || sameKey;
    int row = find(sameKey ? text : search, fresh ? next : (onwards ? std::max(cursor_, 0) : 0));
    if (row >= 0) {
        typed_ = search;
    } else {
        row = find(text, next);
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

}  // namespace vuk::ui
