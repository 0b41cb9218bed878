// The pickers over the geography's tables: departments and localities. Each
// is a declaration of its table's code and description on the picker frame.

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
}

}  // namespace vuk::reference
