#include "catalogue/catalogue.h"
#include "framework/frames/picker.h"

namespace vuk {

using namespace ui;

void register_catalogue_pickers() {
    // The product picker answers in its first argument, starting at the
    // code it was handed; the system code that follows ("VEN", "STK") is
    // left as it came: both systems pick from the same products.
    registerPicker(codeAndName("wselprod", "WSelProd", "Seleccionar Producto", "PRODUC", "Cod_prod",
                               "999999999999999", "Des_prod", 40)
                       .extraArgs(1));
    registerPicker("wselfami", "WSelFami", "Seleccionar Familia", "FAMILI", "Cod_famili", "999",
                   "Des_famili", 30);
    // The sub-families of the family handed (every family's when it is 0).
    PickerDef sub("wselsfam", "WSelSFam", "Seleccionar SubFamilia");
    sub.over("SUBFAM")
        .context("Cod_famili", num(), Mask("999"), " Fam. ")
        .code("SFamCod", num(), Mask("999"))
        .name("SFamDes", 30);
    registerPicker(sub);
    // The brands in use: the models' brand codes, each once.
    PickerDef brands("wselmark", "WSelMark", "Seleccionar Marca");
    brands.over("COMODE").code("MarkCod", txt(10), caps(10), " Marca ").distinct();
    registerPicker(brands);
}

}  // namespace vuk
