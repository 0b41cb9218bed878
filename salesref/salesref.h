#pragma once

namespace vuk {

// Sales and delivery reference tables: tables, screens and programs.
void register_salesref();

}  // namespace vuk
