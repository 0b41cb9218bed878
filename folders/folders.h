#pragma once

namespace vuk {

// Import, export and cost folders: the folder table of the whole system, the
// folder types and expense items, the import folder console with its
// operations, and the folder programs the consoles call.
void register_folders();

}  // namespace vuk
