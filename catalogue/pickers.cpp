#include "catalogue/catalogue.h"
#include "framework/picker.h"

namespace vuk {

using namespace ui;

void register_catalogue_pickers() {
    // The product picker answers in its first argument, starting at the
    // code it was handed; the system code that follows ("VEN", "STK") is
    // left as it came: both systems pick from the same products.
    PickerDef p("wselprod", "WSelProd", QStringLiteral("Seleccionar Producto"));
    p.over("PRODUC")
        .code("Cod_prod", num(), Mask(QStringLiteral("999999999999999")))
        .name("Des_prod", 40)
        .extraArgs(1);
    registerPicker(p);
}

}  // namespace vuk
