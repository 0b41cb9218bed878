#include "customers/parts.h"

namespace vuk::customers {

void registerSubclientEnquiries() {}

}  // namespace vuk::customers
