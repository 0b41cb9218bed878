#pragma once
// What the catalogue's own small screens share.

#include <QString>

#include "framework/frames/list.h"
#include "framework/output/destination.h"

namespace vuk::catalogue {

// A list that only shows: no option column, Enter runs nothing, and only
// Salir, Renovar and Ayuda.
ui::ListDef viewList(const char* program, const char* display, const QString& caption, int help);

// The arguments a screen was launched with, while it starts.
Value launchArg(const ui::ListScreen& s, size_t i);

// A catalogue table's name column as its lists show it: the description
// starting with what was typed (a blank filter matches every row).
inline constexpr const char* kDescription = " Descripción ";

// Writes one row with bound values; false with the statement's error shown.
bool write(const QString& name, const QString& sql, const std::vector<Value>& values);

// The report programs' memory of the export file chosen last.
OutputChoice& keptChoice(const char* program);

// Who printed a report, at the foot of its pages.
QString issuedBy();

}  // namespace vuk::catalogue
