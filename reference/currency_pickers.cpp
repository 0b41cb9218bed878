// The currency and zone pickers.

#include "framework/frames/picker.h"
#include "reference/currency_screens.h"

namespace vuk::reference {

using namespace ui;

void registerCurrencyPickers() {
    registerPicker("wselmone", "WSelMone", "Seleccionar Moneda", "MONEDA", "Cod_moneda", "99",
                   "Nom_moneda", 15);
    // The zone's code is text.
    PickerDef zon("wselzona", "WSelZona", "Seleccionar Zona");
    zon.over("ZONAS").code("ZonaCod", txt(4), caps(4)).name("ZonaDesc", 20);
    registerPicker(zon);
}

}  // namespace vuk::reference
