#pragma once

namespace vuk {

// Sales documents: the daily console, document programs and printing: tables, screens and programs.
void register_sales();

}  // namespace vuk
