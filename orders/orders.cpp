#include "orders/orders.h"

#include "orders/parts.h"

namespace vuk {

void register_orders() {
    orders::registerTables();
    orders::registerPrograms();
    orders::registerOrderBook();
    orders::registerQuotes();
    orders::registerQuotePrograms();
    orders::registerReturns();
}

}  // namespace vuk
