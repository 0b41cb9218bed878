#include "reference/parts.h"

namespace vuk::reference {

void registerGeography() {}

}  // namespace vuk::reference
