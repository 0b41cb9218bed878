#pragma once

namespace vuk::reference {

// The pickers over the geography's tables: departments and localities.
void registerGeographyPickers();

}  // namespace vuk::reference
