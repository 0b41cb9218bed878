#include "sales/parts.h"

namespace vuk::sales {

void registerViewer() {}

}  // namespace vuk::sales
