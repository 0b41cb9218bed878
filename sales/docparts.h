#pragma once
// The document-entry parts of the sales subsystem, registered by
// register_sales().

namespace vuk::sales {

void registerEntryTables();  // NUMDOC, PLAZVT, VTASIE, KVENTA, KVENLI
void registerDocumentPrograms();
void registerDocumentViews();         // wvvercab, wvervenc, wvervafc, wpdentr
void registerMoreDocumentPrograms();  // history, due dates, adjustments, notes ...
void registerDeliveryPrograms();      // packing, labels, elaboration, deliveries
void registerEntryScreens();  // tfactur and its kin, peditar, pafectar, the launchers  // pasiven2,
                              // wdeldocu, pvdesven, pikventa, ...

}  // namespace vuk::sales
