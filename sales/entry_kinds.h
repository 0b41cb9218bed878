#pragma once
// The parts every kind of the document-entry screen is made of: the
// variables of a document, the customer with its name, the lines over DOCULI
// with the price in force and the total that follows them, and the button
// that confirms the document. entry_screens.cpp declares the invoices and
// their kin from them; entry_orders.cpp the orders, quotes and returns.

#include <QString>
#include <functional>

#include "framework/frames/record.h"

namespace vuk::sales::entry {

inline constexpr const char* kConfirmed = "No se puede modificar un Comprobante Confirmado";

// The document's own variables beside its columns, a new one of `type`.
void documentVars(ui::RecordDef& d, const QString& type);

// The customer field, its picker and the name beside it: every document
// is some existing customer's, the affected document's when none is typed.
void customerField(ui::RecordDef& d);
// The same test for a section's confirm rule (false, having said why).
bool customerGiven(ui::RecordScreen& s);

// The type of a new document of the family whose paper type is `paper`
// ("FC", "NC", "DC", "FCEX", "REMI", "RESG"): a choice among the types the
// installation issues for it (entry_types.cpp), the paper type among them.
void typeField(ui::RecordDef& d, const QString& paper);
// From START, once the screen holds its document's key: the types offered,
// the stored document's own type alone.
void offerTypes(ui::RecordScreen& s);
// The type the law asks for the new document's customer or affected
// document, unless the clerk chose one; nothing on a screen without the
// type field.
void chooseType(ui::RecordScreen& s);

// The lines sub-section over DOCULI: a line of a confirmed document is
// refused, as the document is stored; a product brings its price in force;
// the document's total follows every line written or deleted. Lines with
// `noVat` (an export invoice's) carry none.
void linesSection(ui::RecordDef& d, int number, bool noVat = false);

// The "Confirmar Comprobante" button: what is on screen is committed, then
// the document confirmed; `also` runs in the confirming transaction (false,
// having said why, undoes it).
using ConfirmAlso = std::function<bool(ui::RecordScreen&, QString* error)>;
void confirmButton(ui::RecordDef& d, ConfirmAlso also = {});

// The stored document under lock: false (having said why) when it is gone
// or confirmed.
bool storedUnconfirmed(ui::RecordScreen& s);

// Tests: a step named here ("sped", "folder") that answers false fails as
// the database would.
void setEntryFault(std::function<bool(const QString& step)> fault);
bool entryStep(const char* step);

}  // namespace vuk::sales::entry
