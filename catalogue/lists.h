#pragma once
// What the catalogue's own small screens share.

#include <QString>

#include "framework/frames/codelist.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"

namespace vuk::catalogue {

// The arguments a screen was launched with, while it starts.
Value launchArg(const ui::ListScreen& s, size_t i);

// A catalogue table's name column as its lists show it: the description
// starting with what was typed (a blank filter matches every row).
inline constexpr const char* kDescription = " Descripción ";

// Writes one row with bound values; false with the statement's error shown.
bool write(const QString& name, const QString& sql, const std::vector<Value>& values);

// A record screen's description must be given.
bool described(ui::Screen& s, const QString& var);

// The product and its description, as the lists of a group's or a model's
// products show them.
void productColumns(ui::ListDef& d);

// A list of the products a key holds (a group's, a model's): Agregar asks
// the product picker and hands the code chosen to `add`; "6" takes the
// row's product out once the user confirms, through `remove`. The other
// buttons stay disabled and do nothing.
struct ProductMembers {
    QString addTip, removeTip;
    std::function<void(ui::ListScreen&, const Value& product)> add;
    std::function<bool(ui::ListScreen&, const Value& product)> remove;
};
void productMembers(ui::ListDef& d, const ProductMembers& m);

// A report's group of a code and its name: "Familia 001  ALMACEN".
report::Label codeAndName(const QString& word);
// A detail column of a master read with its details through an outer join:
// `missing` where the master has none (the detail's code read as -1).
report::Getter detail(int codeAt, int at, const Value& missing);

// Who printed a report, at the foot of its pages.
QString issuedBy();

}  // namespace vuk::catalogue
