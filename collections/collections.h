#pragma once

namespace vuk {

// Collections and due dates: tables, screens and programs.
void register_collections();

}  // namespace vuk
