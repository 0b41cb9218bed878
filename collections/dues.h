#pragma once
// A customer's open due dates as collections read them, and the re-check
// under lock of the due dates an order or a renegotiation is about to pay.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "data/database.h"
#include "framework/core/services.h"
#include "values/values.h"

namespace vuk::collections {

// One open due date: its document's own due-date row less what was applied
// to it.
struct OpenDue {
    QString tip;  // trimmed
    int nro = 0;
    Date emi;
    int moneda = 0;
    QString symbol;  // the currency's
    QString afcTip;
    int afcNro = 0;
    QString coment;
    Date due;
    QString dueType;  // three characters
    Num own = Num::fromRaw(0, 2);
    Num applied = Num::fromRaw(0, 2);
    Num open() const { return own - applied; }
};

// The open due dates of a customer's confirmed documents due on or before
// `until`, in due-date, type and number order; of one currency, or of every
// currency with `moneda` 0. The statement is prepared once under its name.
std::vector<OpenDue> openDueDates(data::Database& db, int deudor, int moneda, const Date& until,
                                  QString* error = nullptr);
// The statement's name and text in SQL Server's dialect: its parameters are
// the customer, the currency and the last due date.
extern const char* const kOpenDuesName;
QString openDuesSql();

// The oldest due date still open of the customer's confirmed documents, in
// any currency, that fell due before `before`; none when none did.
std::optional<Date> oldestOpenDueBefore(data::Database& db, int deudor, const Date& before,
                                        QString* error = nullptr);
// The same in every currency but `moneda`, due on or before `last`.
std::optional<Date> oldestOpenDueOutside(data::Database& db, int deudor, int moneda,
                                         const Date& last, QString* error = nullptr);

// A reload that lists a customer's open due dates in one currency and then
// asks for his oldest overdue one (the console's, through pvcarga and
// psitcli) reads his account once: between these two calls the question
// takes the first due date the list read, when the list reached past it,
// and asks the engine only about the other currencies. Once a list.
void shareDueReads(data::Database& db);
void endSharedDueReads();

// A due date the caller loaded and is about to pay.
struct LoadedDue {
    QString tip;
    int nro = 0;
    Date due;
    Num pend;  // open as loaded
};
// Re-reads each due date in the caller's open transaction, its document's
// header under an update lock (held until that transaction ends): each must
// still be open for exactly what was loaded, of that customer and currency.
// Empty when all are; else why not, naming the first that is not.
QString recheckDueDates(data::Database& db, int deudor, int moneda,
                        const std::vector<LoadedDue>& dues);

// Writes through other programs in one transaction that the re-check of
// `dues` opens, the lines they meant for the error window held meanwhile:
// `write` answers whether it wrote everything. Committed, or nothing
// written and why (empty when no one said).
struct Written {
    bool ok = false;
    QString why;
};
Written writeRechecked(data::Database& db, int deudor, int moneda,
                       const std::vector<LoadedDue>& dues,
                       const std::function<bool(HeldErrors&)>& write);

}  // namespace vuk::collections
