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

}  // namespace vuk::ui
