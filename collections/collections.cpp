#include "collections/collections.h"

namespace vuk {

void register_collections() {}

}  // namespace vuk
