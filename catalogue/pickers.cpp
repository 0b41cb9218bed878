#include "catalogue/catalogue.h"
#include "framework/frames/picker.h"

namespace vuk {

using namespace ui;

void register_catalogue_pickers() {
    // The product picker answers in its first argument, starting at the
    // code it was handed; the system code that follows ("VEN", "STK") is
    // left as it came: both systems pick from the same products.
    registerPicker(codeAndName("wselprod", "WSelProd", "Seleccionar Producto", "PRODUC", "Cod_prod",
                               "999999999999999", "Des_prod", 40)
                       .extraArgs(1));
}

}  // namespace vuk
