#pragma once
// The collection console's two writing events, apart from its declaration,
// and how both files read the console's values.

#include "framework/frames/list.h"
#include "values/utf8.h"

namespace vuk::collections {

// 'CALCULAR ASIGNACIÓN': spreads a total from wcalcasg over the rows whose
// Real is still 0.
void allocateTotal(ui::ListScreen& s);
// 'PROCESAR': verifies the Real amounts and writes one collection order,
// with at most one arrears note, all of it or nothing.
void processOrder(ui::ListScreen& s);
// 'NEGOCIAR': the chosen due dates refinanced on new notes, all of it or
// nothing.
void renegotiate(ui::ListScreen& s);

namespace console {

// An amount of the console by name: a field, a row's or one of its own.
inline Num amount(ui::ListScreen& s, const char* name) {
    return s[QString::fromUtf8(name)].num();
}

}  // namespace console
}  // namespace vuk::collections
