#pragma once
// The dictionary of print-format fields and its record screen.

namespace vuk {

void registerVukdef();

}  // namespace vuk
