#include "tools/results.h"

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
    return parent.isValid() ? 0 : int(rows_.size());
}

int ResultRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(result_.columns().size());
}

QVariant ResultRows::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= rows_.size()) return {};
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
    std::vector<std::vector<Value>> block;
    const int got = result_.fetch(data::FreeStatement::kBlock, &block);
    if (got <= 0) return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size()) + got - 1);
    for (auto& r : block) rows_.push_back(std::move(r));
    endInsertRows();
}

}  // namespace vuk::tools
