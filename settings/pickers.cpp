// The pickers over the installation's tables: printers, branches, depots.

#include "framework/picker.h"
#include "settings/screens.h"

namespace vuk::settings {

using namespace vuk::ui;

void registerPickers() {
    PickerDef p("wselimpr", "WSelImpr", "Seleccionar Impresora");
    p.over("IMPRES").code("ImprCod", num(), Mask("99")).name("ImprNombre", 10);
    registerPicker(p);

    PickerDef branch("wselsucu", "WSelSucu", "Seleccionar Sucursal");
    branch.over("SUCU").code("SucuCod", num(), Mask("999")).name("SucuNom", 25);
    registerPicker(branch);

    PickerDef depot("wseldepo", "WSelDepo", "Seleccionar Depósito");
    depot.over("DEPOSI").code("Cod_deposi", num(), Mask("999")).name("Des_deposi", 30);
    registerPicker(depot);
}

}  // namespace vuk::settings
