#pragma once

namespace vuk {

// Accounting and tax reports: the daily report to the tax authority, the VAT
// reports of sales and the accounting exports: tables, dialogs and programs.
void register_accounting_reports();

}  // namespace vuk
