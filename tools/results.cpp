#include "tools/results.h"

#include "values/mask.h"

namespace vuk::tools {

QString shownValue(const Value& v) {
    // dd/MM/yyyy written digit by digit: a grid shows a date in every row.
    if (v.isDate()) return formatDate(v.date());
    if (v.isText()) return v.str();
    return v.num().toString();
}

int ResultRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

int ResultRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(result_.columns().size());
}

QVariant ResultRows::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole && role != Qt::TextAlignmentRole) return {};
    if (!index.isValid() || index.row() >= shown_ || index.column() >= rows_.columns()) return {};
    if (role == Qt::DisplayRole) return shownValue(rows_.value(index.row(), index.column()));
    if (rows_.isNumber(index.row(), index.column()))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ResultRows::headerData(int section, Qt::Orientation o, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return section + 1;
    const auto& cols = result_.columns();
    return size_t(section) < cols.size() ? QVariant(cols[size_t(section)].name) : QVariant();
}

bool ResultRows::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !result_.atEnd();
}

void ResultRows::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || result_.atEnd()) return;
    const int got = result_.fetch(data::FreeStatement::kBlock, &rows_);
    if (got <= 0) {
        rows_.truncate(shown_);  // a failed block shows none of its rows
        return;
    }
    beginInsertRows({}, shown_, shown_ + got - 1);
    shown_ += got;
    endInsertRows();
}

}  // namespace vuk::tools
