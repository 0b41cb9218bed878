#pragma once
// The reports of users, workstations and menus, and the destination and
// export file dialogs every subsystem's reports go through.

namespace vuk {

// Registers rpuestos, rmenus and rusuario, and wmedio and wexpxls.
void registerAdminReports();

}  // namespace vuk
