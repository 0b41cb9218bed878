#include "tools/results.h"

#include <algorithm>

namespace vuk::tools {

QString shownValue(const Value& v) {
    if (v.isDate()) {
        const Date d = v.date();
        return d.isEmpty() ? QString() : d.qdate().toString(QStringLiteral("dd/MM/yyyy"));
    }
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
    if (!index.isValid() || index.row() >= shown_) return {};
    const auto& row = rows_[size_t(index.row())];
    if (size_t(index.column()) >= row.size()) return {};
    const Value& v = row[size_t(index.column())];
    if (role == Qt::DisplayRole) return shownValue(v);
    if (role == Qt::TextAlignmentRole && v.isNum())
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
    // The block is read straight into the rows kept, and shown once whole.
    const size_t need = rows_.size() + size_t(data::FreeStatement::kBlock);
    if (rows_.capacity() < need) rows_.reserve(std::max(need, 2 * rows_.capacity()));
    const int got = result_.fetch(data::FreeStatement::kBlock, &rows_);
    if (got <= 0) {
        rows_.resize(size_t(shown_));  // a failed block shows none of its rows
        return;
    }
    beginInsertRows({}, shown_, shown_ + got - 1);
    shown_ += got;
    endInsertRows();
}

}  // namespace vuk::tools
