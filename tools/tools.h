#pragma once
// Audit and database tools: the audit log.

namespace vuk {

// Declares the audit log table; safe to call more than once.
void register_tools();

}  // namespace vuk
