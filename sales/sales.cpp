#include "sales/sales.h"

#include "sales/parts.h"

namespace vuk {

void register_sales() {
    sales::registerTables();
    sales::registerSalesConsole();
}

}  // namespace vuk
