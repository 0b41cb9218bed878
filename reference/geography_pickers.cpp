// Pickers over the tables of the system so far. Each is a declaration of its
// table's code and description on the picker frame.

#include "reference/geography_pickers.h"

#include "framework/picker.h"

namespace vuk::reference {

using namespace ui;

namespace {

void pick(const char* program, const char* display, const char* caption, const char* table,
          const char* code, const char* mask, const char* name, int width) {
    PickerDef p(QString::fromUtf8(program), QString::fromUtf8(display), QString::fromUtf8(caption));
    p.over(QString::fromUtf8(table))
        .code(QString::fromUtf8(code), num(), Mask(QString::fromUtf8(mask)))
        .name(QString::fromUtf8(name), width);
    registerPicker(p);
}

}  // namespace

void registerGeographyPickers() {
    pick("wseldpto", "WSelDpto", "Seleccionar Departamento", "DEPART", "Cod_dep", "999", "Des_dep",
         30);
    pick("wselloc", "WSelLoc", "Seleccionar Localidad", "LOCALI", "Cod_loc", "999", "Des_loc", 30);
    pick("wselsucu", "WSelSucu", "Seleccionar Sucursal", "SUCU", "SucuCod", "999", "SucuNom", 25);
    pick("wseldepo", "WSelDepo", "Seleccionar Depósito", "DEPOSI", "Cod_deposi", "999",
         "Des_deposi", 30);
    pick("wselmenu", "WSelMenu", "Seleccionar Menú", "VUKMEN", "MenuCod", "9999", "MenuNom", 30);
    pick("wselusua", "WSelUsua", "Seleccionar Usuario", "USUARI", "UsuaCod", "999", "UsuaNom", 10);

    // The option picker is handed the menu (current) and the option; a menu
    // of 0 lists the options of every menu, and the choice gives both back.
    PickerDef opt("wselmopt", "WSelMOpt", "Seleccionar Opción de Menú");
    opt.over("OPCION")
        .context("MenuCod", num(), Mask("9999"), " Menú ")
        .code("MenuOpt", num(), Mask("99"), " Opción ")
        .name("MenuOptNom", 30);
    registerPicker(opt);
}

}  // namespace vuk::reference
