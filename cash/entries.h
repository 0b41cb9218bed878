#pragma once
// Cash entries as business operations: the header of a new entry, the
// entry of a cashier's day found or made, the header's totals kept from its
// lines, and an abandoned entry taken away. Each is one transaction (or
// joins the caller's) that re-reads what it changes under lock; a failure
// leaves nothing written and answers with its message.

#include <QString>
#include <functional>

#include "data/database.h"
#include "values/values.h"

namespace vuk::cash {

inline constexpr int kCashJournal = 2;
inline constexpr const char* kNoNumber = "No se pudo obtener el número de asiento";

struct Entry {
    int number = 0;
    int journal = 0;
    Date date;
    int branch = 0;
    int cashier = 0;
    Num debit = Num::fromRaw(0, 2);
    Num credit = Num::fromRaw(0, 2);
    QString memo;
};

// An entry's header: kRow, kNoMoreRows, kHeld (locked read) or kFailed.
int readEntry(data::Database& db, int number, Entry* e, bool locked = false);
// Whether the number names a cash entry.
bool isCashEntry(data::Database& db, int number, Entry* e = nullptr);
// The message for a number that names no cash entry.
QString noCashEntry(int number);

// The user who signed in again last at this workstation, in this run of
// the program (never stored); 0 while nobody has.
int lastCashier();
void setLastCashier(int user);

// pgrcaas: the header of a new entry with totals 0. Refuses an empty date,
// a date before the lock date and a number already used.
bool writeHeader(data::Database& db, const Entry& e, QString* error);

// pcassis: the cash entry of a cashier, branch and day, the existing one or,
// when `make`, a new one numbered from the series with `memo` as its concept. The
// series' lock is taken before looking, so two workstations never make two.
// 0 with *error set when there is none.
int cashEntryOf(data::Database& db, const Date& day, int branch, int cashier, const QString& memo,
                bool make, QString* error);

// The header's totals from its lines, in the caller's transaction.
bool keepTotals(data::Database& db, int number, Num* debit, Num* credit, QString* error);

// presras: the totals once more, and a cash entry left without lines is
// deleted.
bool settle(data::Database& db, int number, QString* error);

// Tests: a step answering false fails the operation there ("number",
// "header", "totals").
void setEntryFault(std::function<bool(const QString& step)> f);

}  // namespace vuk::cash
