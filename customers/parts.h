#pragma once
// The pieces of the customers library, each registered by register_customers().

#include <QString>
#include <utility>
#include <vector>

#include "customers/customers.h"
#include "values/values.h"

namespace vuk::ui {
class Screen;
class ListScreen;
struct ListDef;
}  // namespace vuk::ui

namespace vuk::customers {

void registerTables();    // DEUDOR, POLITI, PERFIL, KMPAG, SUBCLI, HABILI and our own
void registerPrograms();  // pupdwind, pgetkey, pallow, pcc_import, wfunfoto ...
void registerSearch();    // wbusccli
void registerPickers();   // wseldeud, wselhabi
void registerCustomerList();
void registerMemberList();
void registerSubclientList();
void registerRecords();  // the record screens, viewers and the wizard, when their frames exist
void registerBalanceWizard();       // wupdwind
void registerReports();             // rficli, rficsoc, rsocauto
void registerEnquiries();           // wctacli, wdocume, wverdoc3, pgetdisp
void registerSubclientEnquiries();  // wcredcl, wvsubcli, wvxpxsui, wctascli, wrsubcli

// Payment classes of KMPAG.MPagClase, in the order the choice boxes list them.
const std::vector<std::pair<QString, QString>>& paymentClasses();
// SUBCLI.SCliStatus values and texts.
const std::vector<std::pair<QString, QString>>& subclientStatuses();

// Messages the customer screens share.
inline constexpr const char* kSelectCustomer = "Debe Seleccionar un Cliente";
inline constexpr const char* kNoSubclients = "El Deudor no tiene SubClientes";
inline constexpr const char* kChooseOutput = "Debe Seleccionar Medio de Emisión";
inline constexpr const char* kPrepaidOnly = "Operación solo permitida para clientes de Prepago";
inline constexpr const char* kNoImputationRight = "No tiene permiso para modificar imputación";
inline constexpr const char* kUnknownOperation = "Operación Desconocida";

// Row actions the customer and member lists share.
// The selection check: the current row's customer number is not 0.
bool selected(ui::ListScreen& s);
// The imputation right (menu 98, option 4), asked anew every time.
bool imputationAllowed(ui::ListScreen& s);
// The destination dialog, then the customer file of the current customer.
void customerFile(ui::ListScreen& s);
// Option "M": a prepaid customer's available amount through pgetdisp/pupdwind.
void refreshAvailable(ui::ListScreen& s);

// The running-balance statement of a customer or a sub-client (wctacli,
// wctascli): the grid's columns after the option column; the balance started
// at 0 before a load; each confirmed document a debit or a credit with the
// balance after it, those that move no balance (orders, quotes, delivery
// notes) left out.
void balanceColumns(ui::ListDef& d);
void resetBalance(ui::ListScreen& s);
int balanceRow(ui::ListScreen& s);

// The number a text begins with once its surrounding blanks are removed
// (0 when it begins with no digit).
Num leadingNumber(const QString& text);

// The amount as the wizard's question writes it: 12 characters, 2 decimals,
// right-aligned with leading blanks.
QString amount12(const Num& amount);

}  // namespace vuk::customers
