// The printer picker.

#include "framework/picker.h"
#include "settings/screens.h"

namespace vuk::settings {

using namespace vuk::ui;

void registerPickers() {
    PickerDef p("wselimpr", "WSelImpr", "Seleccionar Impresora");
    p.over("IMPRES").code("ImprCod", num(), Mask("99")).name("ImprNombre", 10);
    registerPicker(p);
}

}  // namespace vuk::settings
