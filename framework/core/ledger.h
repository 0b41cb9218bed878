#pragma once
// The ledger entry a business operation posts (a sales or purchase
// document, a transfer), inside the operation's own transaction: the
// accounts are checked by pchkcta, a number drawn by pgenras, then the
// header and its lines are written. Nothing is committed here: a refusal or
// a failed step leaves the transaction for the caller to undo.

#include <QString>
#include <vector>

#include "values/values.h"

namespace vuk::data {
class Database;
class FaultHook;
}  // namespace vuk::data

namespace vuk {

struct LedgerLine {
    Num account{};
    Num debit{};
    Num credit{};
    QString folderType{};  // blank: no folder
    int folderNumber = 0;
};

struct LedgerEntry {
    int journal = 0;
    Date day{};
    int branch = 0;
    Num total{};                 // the header's debit and credit
    QString memo{};              // the header's concept and every line's
    std::vector<Num> checked{};  // the accounts pchkcta is handed, in its order
    std::vector<LedgerLine> lines{};
};

// The entry's number; 0 with the reason in *error. The hook is asked after
// the number is drawn ("number"), the header written ("header") and each
// line written ("line").
int postEntry(data::Database& db, const LedgerEntry& e, const data::FaultHook& faults,
              QString* error);

}  // namespace vuk
