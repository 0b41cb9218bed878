#pragma once
// The record screens of the installation settings: the printers (timpres)
// and the implemented systems with their printer and depot per branch
// (tsisimp), with the pickers of printers, branches and depots (wselimpr,
// wselsucu, wseldepo).

namespace vuk::settings {

void registerPrinters();
void registerSystems();
void registerPickers();

}  // namespace vuk::settings
