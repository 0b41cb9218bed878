#pragma once
// The document-entry parts of the sales subsystem, registered by
// register_sales().

namespace vuk::sales {

void registerEntryTables();       // NUMDOC, PLAZVT, VTASIE, KVENTA, KVENLI
void registerDocumentPrograms();  // pasiven2, wdeldocu, pvdesven, pikventa, ...

}  // namespace vuk::sales
