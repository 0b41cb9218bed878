// The pickers over the customer tables.

#include "customers/parts.h"
#include "framework/picker.h"

namespace vuk::customers {

using namespace ui;

void registerPickers() {
    PickerDef deudor("wseldeud", "WSelDeud", "Seleccionar Cliente", 262324);
    deudor.over("DEUDOR")
        .code("Nro_deudor", num(), Mask("999,999"))
        .name("Nom_deudor", 30, " Nombre del Cliente ");
    registerPicker(deudor);

    PickerDef habili("wselhabi", "WSelHabi", "Seleccionar Calificación");
    habili.over("HABILI").code("HabiCod", num(), Mask("999")).name("HabiDes", 40);
    registerPicker(habili);
}

}  // namespace vuk::customers
