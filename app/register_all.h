#pragma once

namespace vuk::app {

// Adds every subsystem's tables and programs: the framework's services first,
// then each subsystem. A new subsystem adds its register call here.
void registerAll();

}  // namespace vuk::app
