#pragma once
// The sales subsystem's parameter dialogs and the programs they run.

namespace vuk::sales {

void registerDialogs();  // wctrlfact with rctrlfac, wvprnbat with pvprnbat

}  // namespace vuk::sales
