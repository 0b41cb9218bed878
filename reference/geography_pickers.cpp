// The pickers over the geography's tables: departments and localities. Each
// is a declaration of its table's code and description on the picker frame.

#include "reference/geography_pickers.h"

#include "framework/frames/picker.h"

namespace vuk::reference {

using namespace ui;

void registerGeographyPickers() {
    registerPicker("wseldpto", "WSelDpto", "Seleccionar Departamento", "DEPART", "Cod_dep", "999",
                   "Des_dep", 30);
    registerPicker("wselloc", "WSelLoc", "Seleccionar Localidad", "LOCALI", "Cod_loc", "999",
                   "Des_loc", 30);
}

}  // namespace vuk::reference
