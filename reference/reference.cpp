/*
 * Registers the reference programs by running three group registrations in turn.
 */
#include "reference/reference.h"

#include "reference/parts.h"

namespace vuk {

void register_reference() {
    reference::registerGeography();
    reference::registerCurrencies();
    reference::registerGeographyReports();
}

}  // namespace vuk
