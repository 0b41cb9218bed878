// The record screens, viewers and the available-balance wizard.

#include "customers/parts.h"

namespace vuk::customers {

void registerRecords() {}

}  // namespace vuk::customers
