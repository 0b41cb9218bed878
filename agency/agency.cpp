#include "agency/agency.h"

#include "agency/parts.h"

namespace vuk {

void register_agency() {
    agency::registerBrokerFolders();
}

}  // namespace vuk
