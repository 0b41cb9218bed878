// The pickers over the customer tables.

#include "customers/parts.h"
#include "framework/frames/picker.h"

namespace vuk::customers {

using namespace ui;

void registerPickers() {
    PickerDef deudor("wseldeud", "WSelDeud", "Seleccionar Cliente", 262324);
    deudor.over("DEUDOR")
        .code("Nro_deudor", num(), Mask("999,999"))
        .name("Nom_deudor", 30, " Nombre del Cliente ");
    registerPicker(deudor);

    registerPicker("wselhabi", "WSelHabi", "Seleccionar Calificación", "HABILI", "HabiCod", "999",
                   "HabiDes", 40);
    // F4 on the customer record's policy and profile.
    registerPicker("wselpoli", "WSelPoli", "Seleccionar Política de Crédito", "POLITI", "PoliCod",
                   "999", "PoliDes", 40);
    registerPicker("wselplaz", "WSelPlaz", "Seleccionar Perfil de Vencimientos", "PERFIL",
                   "PlazCod", "999", "PlazDesc", 30);
}

}  // namespace vuk::customers
