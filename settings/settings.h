#pragma once
// Installation settings and printers: the installation row, implemented
// systems, branches, depots, printers and the per-branch printer tables.

namespace vuk {

// Declares the tables and their starter rows; safe to call more than once.
void register_settings();

}  // namespace vuk
