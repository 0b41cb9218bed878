#include <algorithm>

#include "data/database.h"
#include "data/keyread.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/own_session.h"

namespace vuk::ui {

namespace {

// The rows read ahead of their LOAD: what a page's look-ups read at once.
constexpr size_t kPageRows = 1000;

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

}  // namespace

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
    // texts into their strings: a reload makes no cell and, for most texts,
    // no string again (about a tenth of a grid's reload, measured).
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
        // Rows are read a page ahead of their LOAD: a look-up that runs for
        // every row (a program the LOAD calls) reads the keys of the whole
        // page in one statement (data/keyread.h).
        data::RowsPage page;
        const data::ServingPage serving(db(), page);
        bool stop = false;
        while (!stop && status == data::kRow) {
            page.rows.clear();
            page.current = 0;
            while (status == data::kRow && page.rows.size() < kPageRows) {
                data::Row row;
                row.reserve(fills.size());
                for (const Slot& s : fills) row.push_back(read(s));
                page.rows.push_back(std::move(row));
                status = st.fetchNext();
            }
            for (; page.current < page.rows.size(); ++page.current) {
                if (opVar_ >= 0) vars_[size_t(opVar_)] = blankOp;
                const data::Row& row = page.rows[page.current];
                for (size_t k = 0; k < fills.size(); ++k) vars_[size_t(fills[k].var)] = row[k];
                if (filter && !filter(*this)) continue;  // passed over, without the cancel test
                const int handshake = load ? load(*this) : append();
                if (handshake == 2 || userCancelled()) {
                    stop = true;
                    break;
                }
            }
        }
        if (!stop && status == data::kFailed) error(st.lastError());
    }
    current_ = prev;
    inLoad_ = false;
    st.close();
}

}  // namespace vuk::ui
