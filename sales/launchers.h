#pragma once
// The document-entry launchers: menu procedures that open an entry record
// screen for a new document, then preservar.

namespace vuk::sales {

void registerLaunchers();  // pfactur, pfactpa, ppagos, ppagopa, ... pfactrl

}  // namespace vuk::sales
