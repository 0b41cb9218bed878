#pragma once
// The sales subsystem's parameter dialogs and the programs they run.

namespace vuk::sales {

// wctrlfact with rctrlfac, wvprnbat with pvprnbat, wconpen with rconpen
void registerDialogs();

}  // namespace vuk::sales
