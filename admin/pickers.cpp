// The pickers over the administration's tables: menus, menu options, users.

#include "admin/parts.h"
#include "framework/frames/picker.h"

namespace vuk::admin {

using namespace vuk::ui;

void registerPickers() {
    registerPicker("wselmenu", "WSelMenu", "Seleccionar Menú", "VUKMEN", "MenuCod", "9999",
                   "MenuNom", 30);

    // The option picker is handed the menu (current) and the option; a menu
    // of 0 lists the options of every menu, and the choice gives both back.
    PickerDef option("wselmopt", "WSelMOpt", "Seleccionar Opción de Menú");
    option.over("OPCION")
        .context("MenuCod", num(), Mask("9999"), " Menú ")
        .code("MenuOpt", num(), Mask("99"), " Opción ")
        .name("MenuOptNom", 30);
    registerPicker(option);

    registerPicker("wselusua", "WSelUsua", "Seleccionar Usuario", "USUARI", "UsuaCod", "999",
                   "UsuaNom", 10);
}

}  // namespace vuk::admin
