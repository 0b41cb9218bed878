#include "catalogue/catalogue.h"

namespace vuk {

void register_catalogue_pickers() {}

}  // namespace vuk
