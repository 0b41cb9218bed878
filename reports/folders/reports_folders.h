#pragma once

namespace vuk {

// Folder reports: pending, closed and shipped folders, export refunds,
// imported goods, the report by folder type and a folder's sales, each a
// parameter dialog and its report program.
void register_reports_folders();

}  // namespace vuk
