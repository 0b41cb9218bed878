#pragma once
// The collection console's two writing events, apart from its declaration.

namespace vuk::ui {
class ListScreen;
}

namespace vuk::collections {

// 'CALCULAR ASIGNACIÓN': spreads a total from wcalcasg over the rows whose
// Real is still 0.
void allocateTotal(ui::ListScreen& s);
// 'PROCESAR': verifies the Real amounts and writes one collection order,
// with at most one arrears note, all of it or nothing.
void processOrder(ui::ListScreen& s);

}  // namespace vuk::collections
