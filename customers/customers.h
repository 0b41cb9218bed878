#pragma once

namespace vuk {

// Customers and members: tables, screens and programs.
void register_customers();

}  // namespace vuk
