#pragma once
// The document explorer's grid as sales and purchases both show it: the
// document, its lines and the documents related to it, one row each,
// display-only. The two differ only in the names and the price's mask.

#include <vector>

#include "documents/applications.h"
#include "values/values.h"

namespace vuk::ui {
class ListScreen;
struct ListDef;
}  // namespace vuk::ui

namespace vuk::documents {

struct ExplorerNames {
    const char* qty;        // the line's quantity column
    const char* price;      // the line's price column
    const char* priceMask;  // its mask
};

// The columns, from "Clase" to "Importe".
void explorerColumns(ui::ListDef& d, const ExplorerNames& n);

// Appends the grid's rows, each with every value set (clearing a row would
// blank the one appended last). Each returns the list's append code: 2 when
// the grid is full and the load must end.
class ExplorerRows {
  public:
    ExplorerRows(ui::ListScreen& s, const ExplorerNames& n) : s_(s), n_(n) {}
    int document(const QString& tip, int nro, const Date& emi, const Num& total);
    int line(const QString& clase, const Num& prod, const Num& qty, const Num& price,
             const Num& amount);
    int relation(const Relation& r);

    // A line as the explorer shows it.
    struct Line {
        QString clase;
        Num prod, qty, price, amount;
    };
    // The document, then its lines, then the documents related to it: 2
    // when the grid filled before the last, else 1, as a load returns.
    int all(const QString& tip, int nro, const Date& emi, const Num& total,
            const std::vector<Line>& lines, const std::vector<Relation>& related);

  private:
    void put(const QString& clase, const QString& tip, int nro, const Date& day, const Num& amount);
    ui::ListScreen& s_;
    ExplorerNames n_;
};

}  // namespace vuk::documents
