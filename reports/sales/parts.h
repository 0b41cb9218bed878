#pragma once
// What the sales reports' files share.

#include <QString>

#include "framework/core/args.h"
#include "framework/core/registry.h"
#include "framework/frames/param.h"
#include "framework/output/report.h"
#include "values/utf8.h"
#include "values/values.h"

namespace vuk::reports::sales {

void registerJournal();
void registerMonthly();
void registerDaily();
void registerDepartments();
void registerDifferentiated();
void registerCommission();
void registerDiscounts();
void registerDaySummary();

// "01/11/2026 a 30/11/2026", a blank date read as the first or last document.
QString periodText(const Date& from, const Date& to);
// "1 Pesos": the code and the name of a currency.
QString currencyName(int moneda);
QString rangeText(int first, int last);
// The one text a statement of one parameter gives for a code, blank when none.
QString nameOf(const char* statement, const char* sql, int code);
QString branchName(int code);
// The outermost group of a report whose column `column` holds the currency:
// a header and a subtotal per currency, no total across currencies.
void groupByCurrency(Report& r, int column = 0);
// The check of a currency box: neither pesos nor dollars.
void checkCurrency(ui::ParamDef& d, const char* message);
QString depotName(int code);
inline Num cents() {
    return Num::fromRaw(0, 2);
}

}  // namespace vuk::reports::sales
