#pragma once
// The open result of the SQL console, as a grid reads it: rows come a block
// at a time, only as far as the grid is scrolled, kept as the engine's bytes;
// a cell's value and text are made when the grid asks for that cell.

#include <QAbstractTableModel>
#include <vector>

#include "data/free.h"

namespace vuk::tools {

class ResultRows : public QAbstractTableModel {
  public:
    explicit ResultRows(data::FreeStatement& result) : result_(result) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  private:
    data::FreeStatement& result_;
    data::FreeRows rows_;
    int shown_ = 0;  // rows_ the grid was told of: a block is read before it is shown
};

// A value as the console shows and writes it.
QString shownValue(const Value& v);

}  // namespace vuk::tools
