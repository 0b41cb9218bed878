// The pickers over the installation's tables: printers, branches, depots.

#include "framework/frames/picker.h"
#include "settings/screens.h"

namespace vuk::settings {

using namespace vuk::ui;

void registerPickers() {
    registerPicker("wselimpr", "WSelImpr", "Seleccionar Impresora", "IMPRES", "ImprCod", "99",
                   "ImprNombre", 10);
    registerPicker("wselsucu", "WSelSucu", "Seleccionar Sucursal", "SUCU", "SucuCod", "999",
                   "SucuNom", 25);
    registerPicker("wseldepo", "WSelDepo", "Seleccionar Depósito", "DEPOSI", "Cod_deposi", "999",
                   "Des_deposi", 30);
}

}  // namespace vuk::settings
