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

    // No table names the areas: the picker lists the areas customers carry,
    // each with how many customers carry it.
    PickerDef area("wselarea", "WSelArea", QString::fromUtf8("Seleccionar Área"));
    area.code("DeudArea", num(), Mask("9999")).name("AreaCli", 10, " Clientes ");
    registerPicker(
        area,
        QStringLiteral("SELECT T.[AreaCli], T.[DeudArea] FROM (SELECT [DeudArea], "
                       "CAST(COUNT(*) AS VARCHAR(10)) AS [AreaCli] FROM [DEUDOR] WITH "
                       "(NOLOCK) WHERE [DeudArea] > 0 GROUP BY [DeudArea]) T WHERE "
                       "(T.[DeudArea] >= ?) AND (T.[AreaCli] like ?) ORDER BY T.[DeudArea] "));
}

}  // namespace vuk::customers
