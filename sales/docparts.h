#pragma once
// The document-entry parts of the sales subsystem, registered by
// register_sales().

#include <functional>

namespace vuk::ui {
class Screen;
class RecordScreen;
struct RecordDef;
}  // namespace vuk::ui

namespace vuk::sales {

void registerEntryTables();  // NUMDOC, PLAZVT, VTASIE, KCOLA, KCOLALI
void registerDocumentPrograms();
void registerDocumentViews();         // wvvercab, wvervenc, wvervafc, wpdentr
void registerMoreDocumentPrograms();  // history, due dates, adjustments, notes ...
// pgetdnum, pvfixit, pnewdocu, pvencim, pnewocob, pdeldocu
void registerCollectionWriters();
void registerDeliveryPrograms();  // packing, labels, elaboration, deliveries
void registerEntryScreens();      // tfactur and its kin, peditar, pafectar
void registerOrderEntry();        // tfrontp, tpedabr, tcarpre, wdevolux

// The fields of a document's line, keyed by its number, closed by the
// confirm field: the same on every screen that shows or enters lines.
void lineFields(ui::RecordDef& d, std::function<bool(ui::Screen&)> productCheck = {});

// A stored document's state with the tax authority in words, beside its
// fields: the readout, and what fills it when the header is loaded.
void taxStateReadout(ui::RecordDef& d);
void showTaxState(ui::RecordScreen& s);

}  // namespace vuk::sales
