#pragma once

namespace vuk {

// Geography and currencies: countries, departments, localities, zones and
// currencies with their tables, screens and pickers.
void register_reference();

}  // namespace vuk
