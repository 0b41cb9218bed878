#pragma once
// The destination dialog `wmedio`, the export file dialog `wexpxls` and the
// mail recipient dialog `wcorreo`, on the dialog frame; their callers' side
// is framework/output/destination.h.

namespace vuk {

// Registers `wmedio`, `wexpxls` and `wcorreo`.
void registerDestinationDialogs();

}  // namespace vuk
