#pragma once
// The parts of the collections subsystem, registered by register_collections().

namespace vuk::collections {

// pvcarga, pgetseri, pcargar2, psitcli, pwarning, wctasoc, wcreditos,
// wcalcasg, rkordenvuk
void registerPrograms();
void registerConsole();  // wcobran2
// wnegociar, wnego2, pkplanif
void registerNegotiation();
// wperfil, tkplazo, rplazos
void registerProfiles();

}  // namespace vuk::collections
