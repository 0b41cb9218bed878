#pragma once

namespace vuk {

// Product catalogue: tables, screens and programs.
void register_catalogue();

}  // namespace vuk
