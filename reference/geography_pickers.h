#pragma once

namespace vuk::reference {

// The pickers over the tables that exist so far: departments, localities,
// branches, depots, menus, menu options and users.
void registerGeographyPickers();

}  // namespace vuk::reference
