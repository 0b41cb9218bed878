#pragma once
// The destination dialog `wmedio` and the export file dialog `wexpxls`, on
// the dialog frame; their callers' side is framework/output/destination.h.

namespace vuk {

// Registers `wmedio` and `wexpxls`.
void registerDestinationDialogs();

}  // namespace vuk
