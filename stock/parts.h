#pragma once
// The stock library's registrations, one per concern, and what its screens
// share.

#include <QString>

#include "data/database.h"
#include "framework/core/args.h"
#include "framework/frames/list.h"

namespace vuk::stock {

void registerTransferPrograms();      // pgetsude, ptafecta, pdelrasi, pasistok, psprint, ...
void registerTransferEntry();         // trasieg, tasigna, wrvercab, ttrascarp
void registerTransferConsole();       // wtconsol
void registerTransferViews();         // wverlitr, wwprod1, wwprod2, wcamdatr, wsbuscar
void registerUnconfirmedTransfers();  // wtrbtrsc
void registerNeedsManager();          // wtrbadmi, wnewadmi, wadmi, wadmidoc, radmirep
void registerInventories();           // wtrainfi, pinginfi
void registerInventoryPrograms();     // tinvfis, rinvfis, weifa4x10, wanainvf, wupdstok, wprodinv
void registerCrates();                // wztraslad, prgetnum, pstktras, prsumdnu, ptrasieg, ptrasipa

// An inventory applied to its depot's stock (wupdstok): how many products
// changed, -1 with *error when nothing was written.
int applyInventory(data::Database& db, const Date& fch, int depot, QString* error);
// A quantity added to a product's counted line (wprodinv).
bool addCounted(data::Database& db, const Date& fch, int depot, const Num& prod, const Num& qty,
                QString* error);

// The audit text of a deleted transfer.
QString deleteAuditText(const QString& tip, int64_t nro);
// The delete of the row's unconfirmed transfer from a list: a "TMOV" of
// another branch refused, the question, pdelrasi, and the audit line only
// when a transfer was deleted (pdelrasi hands back a blank type when it
// deleted nothing). True when one was.
bool deleteUnconfirmed(ui::ListScreen& s);

// The argument a program was launched with, while its screen starts.
Value launchArg(const ui::Screen& s, size_t i);
}  // namespace vuk::stock
