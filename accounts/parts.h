#pragma once
// What the chart of accounts' screens share.

#include <QString>

#include "framework/frames/list.h"

namespace vuk::accounts {

inline constexpr const char* kGroupMask = "9,9,99,99,999";
inline constexpr const char* kAccountMask = "9999.99";
inline constexpr const char* kAmountMask = "-9,999,999,999.99";

// An account code as every screen holds it: four digits and two decimals.
inline Value accountShape() {
    return ui::num(2);
}

// The three filters the chart and the accounts enquiry share, and the
// workstation's second test of a fetched row: the group name as LIKE sees
// the typed prefix, the account at or above the bound, compared exactly.
void chartFilters(ui::ListDef& d);
bool chartRowPasses(ui::ListScreen& s);

// The name of a journal type as the entry lines show it.
QString journalName(int type);
// The group name of an account, blank when the account or its group is
// missing.
QString groupNameOf(const Value& account);

void registerChart();           // wplan, tplanct, tpplan, timputa, wplcuent
void registerEnquiry();         // wcuentas
void registerLedgers();         // wmayorpa, wcualmay, rcualmay, wpases, wsaldos, wsaldmen, wcualbal
void registerTaxCodes();        // wtraiva, tivas, wveriva, rivas
void registerExciseCodes();     // IMESI and CAPROF: wtraimes, wtracajp, timesi, tcajpro, ...
void registerHolderAccounts();  // tauxrub

}  // namespace vuk::accounts
