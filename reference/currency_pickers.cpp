// The currency and zone pickers.

#include "framework/picker.h"
#include "reference/currency_screens.h"

namespace vuk::reference {

using namespace ui;

void registerCurrencyPickers() {
    PickerDef mon("wselmone", "WSelMone", "Seleccionar Moneda");
    mon.over("MONEDA").code("Cod_moneda", num(), Mask("99")).name("Nom_moneda", 15);
    registerPicker(mon);
    PickerDef zon("wselzona", "WSelZona", "Seleccionar Zona");
    zon.over("ZONAS").code("ZonaCod", txt(4), caps(4)).name("ZonaDesc", 20);
    registerPicker(zon);
}

}  // namespace vuk::reference
