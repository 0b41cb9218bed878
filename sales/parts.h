#pragma once
// The parts of the sales subsystem, registered by register_sales().

namespace vuk::sales {

void registerTables();        // DOCUME, DOCULI, SPED
void registerSalesConsole();  // wvconsol

}  // namespace vuk::sales
