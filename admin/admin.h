#pragma once
// Menus, users, workstations and rights.

namespace vuk {

// Declares the tables and their starter rows; safe to call more than once.
void register_admin();

}  // namespace vuk
