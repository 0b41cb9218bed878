#pragma once
// Transfers as business operations: saving a new one with its number,
// changing an unconfirmed one, confirming (the stock moves), deleting,
// posting, re-associating and linking it to a folder. Each operation is one
// transaction that re-reads the stored transfer under lock and tests its
// rule again; a failure leaves nothing written and answers with its
// message.

#include <QString>
#include <functional>
#include <vector>

#include "data/database.h"
#include "values/values.h"

namespace vuk::stock {

struct Line {
    Num prod = Num::fromRaw(0, 0);
    Num qty = Num::fromRaw(0, 4);
    Num price = Num::fromRaw(0, 5);  // in the transfer's currency
};

struct Transfer {
    QString tip{};  // up to 7 characters
    int nro = 0;
    Date fch{};
    QString hora{};  // "hh:mm"
    int moneda = 1;
    int depoOr = 0;
    int depoDe = 0;
    int status = -1;
    QString afcTip{};
    int afcNro = 0;
    int nasie = 0;
    QString carpTipo{};
    int carpNro = 0;
    QString coment{};
};

// The types a transfer is entered with.
bool isTransferType(const QString& tip);

// The stored transfer; kRow, kNoMoreRows, or kHeld/kFailed with *error.
// `lock` reads it under an update lock that waits a bounded time.
int read(data::Database& db, const QString& tip, int nro, bool lock, Transfer* t,
         QString* error = nullptr);
std::vector<Line> lines(data::Database& db, const QString& tip, int nro);
// The transfer's value: each line's quantity x unit value rounded to cents.
Num value(const std::vector<Line>& lines);

// The branch a depot belongs to (DEPOSI.SucuCod); 0 for an unknown depot.
int branchOf(data::Database& db, int depot);
// The same for a depot as a program is handed it.
int branchOf(data::Database& db, const Value& depot);

// The next number of the series of a type (branch 0), in the caller's open
// transaction; 0 with *error when the series is held.
int drawNumber(data::Database& db, const QString& tip, QString* error);

// A holder's stock of a product ("D" a depot, "C" a customer, "P" a
// supplier) gains `qty` (a negative one leaves it), in the caller's open
// transaction.
bool addStock(data::Database& db, const QString& kind, int holder, const Num& prod, const Num& qty);
// The next number of a series at a branch, drawn and advanced under lock
// in the caller's open transaction; 0 with *error when it cannot be.
int nextInSeries(data::Database& db, const QString& serie, int branch, QString* error);
// The last number the series handed out at the branch (0 before any).
int lastInSeries(data::Database& db, const QString& serie, int branch);

// A new transfer with its lines, its number drawn in the same transaction
// and handed back in t.nro; `confirmed` moves the stock at once (status 0),
// else it stays unconfirmed (-1).
bool saveNew(data::Database& db, Transfer& t, const std::vector<Line>& lines, bool confirmed,
             QString* error);
// Status -1 to 0: each line's quantity leaves the origin depot and enters
// the destination, with its movement line; all or nothing.
bool confirm(data::Database& db, const QString& tip, int nro, QString* error);
// Deletes an unconfirmed transfer and its lines; a "TMOV" only from the
// branch of its origin depot (`branch`, the session's).
bool remove(data::Database& db, const QString& tip, int nro, int branch, QString* error);
// The stock entry of a confirmed transfer (journal 4) on the shared series;
// RasiNAsie takes its number.
bool post(data::Database& db, const QString& tip, int nro, QString* error);
// A new associated document for an unconfirmed transfer.
bool reassociate(data::Database& db, const QString& tip, int nro, const QString& afcTip, int afcNro,
                 QString* error);
// The folder link: type "ORDT", "PETE" or blank, and a folder of FOLDER.
bool linkFolder(data::Database& db, const QString& tip, int nro, const QString& carpTipo,
                int carpNro, QString* error);

// Tests: called at each step of a write; answering false makes the step
// fail, as a lost connection would.
void setFault(std::function<bool(const QString& step)> fault);
// False when the test's fault hook makes the step fail.
bool faultPasses(const char* step);

inline QString type7(const QString& tip) {
    return tip.left(7).leftJustified(7, QLatin1Char(' '));
}

inline constexpr const char* kNoTransfer = "No existe el trasiego %1 %2";

}  // namespace vuk::stock
