/*
 * Single entry point that runs the sales module's registrars one after another, from table
 * definitions to screens, programs and the viewer.
 */
#include "sales/sales.h"

#include "sales/dialogs.h"
#include "sales/docparts.h"
#include "sales/launchers.h"
#include "sales/parts.h"

namespace vuk {

void register_sales() {
    sales::registerTables();
    sales::registerEntryTables();
    sales::registerDocumentPrograms();
    sales::registerEntryScreens();
    sales::registerOrderEntry();
    sales::registerDocumentViews();
    sales::registerLaunchers();
    sales::registerDialogs();
    sales::registerSalesConsole();
    sales::registerCfeTables();
    sales::registerElectronicDocuments();
    sales::registerMoreDocumentPrograms();
    // Makes the writers that collections call by name available, such as pgetdnum and pnewdocu.
    sales::registerCollectionWriters();
    sales::registerDeliveryPrograms();
    sales::registerCfePrint();
    sales::registerPrintPrograms();
    // Also registers wpdlin, the order book's lines view, from the same definition as wvverlin.
    sales::registerViewer();
}

}  // namespace vuk
