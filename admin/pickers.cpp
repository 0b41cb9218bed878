// The pickers over the administration's tables: menus, menu options, users.

#include "admin/parts.h"
#include "framework/picker.h"

namespace vuk::admin {

using namespace vuk::ui;

void registerPickers() {
    PickerDef menu("wselmenu", "WSelMenu", "Seleccionar Menú");
    menu.over("VUKMEN").code("MenuCod", num(), Mask("9999")).name("MenuNom", 30);
    registerPicker(menu);

    // The option picker is handed the menu (current) and the option; a menu
    // of 0 lists the options of every menu, and the choice gives both back.
    PickerDef option("wselmopt", "WSelMOpt", "Seleccionar Opción de Menú");
    option.over("OPCION")
        .context("MenuCod", num(), Mask("9999"), " Menú ")
        .code("MenuOpt", num(), Mask("99"), " Opción ")
        .name("MenuOptNom", 30);
    registerPicker(option);

    PickerDef user("wselusua", "WSelUsua", "Seleccionar Usuario");
    user.over("USUARI").code("UsuaCod", num(), Mask("999")).name("UsuaNom", 10);
    registerPicker(user);
}

}  // namespace vuk::admin
