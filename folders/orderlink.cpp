// pcarpdocu: type, number. The confirmed purchase orders that no folder
// holds yet, to link one to an import folder: Enter, Confirmar or a double
// click links the current order and closes; the link itself re-reads both
// rows under lock (folders/folder.cpp).

#include "data/database.h"
#include "folders/families.h"
#include "folders/folder.h"
#include "folders/parts.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "framework/frames/list.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace ui;

namespace {

void link(ListScreen& s) {
    if (s.cursor() < 0 || !Context::instance().hasDb()) return;
    const int row = s.cursor();
    QString error;
    if (linkOrder(db(), s[QStringLiteral("FTipo")].text().padded(),
                  int(s[QStringLiteral("FNro")].toInt()),
                  s.cell(row, QStringLiteral("CDocuTip")).str(),
                  int(s.cell(row, QStringLiteral("CDocuNro")).toInt()),
                  int(s.cell(row, QStringLiteral("Nro_acreed")).toInt()), &error)) {
        s.release();
        return;
    }
    if (error == u(kHasOrder)) {
        // The folder took an order elsewhere: nothing here can be linked.
        services().messageBox(error, session().company, kMsgInfo);
        s.release();
        return;
    }
    s.error(error);
    s.setReload(1);  // an order taken meanwhile leaves the list
}

}  // namespace

void registerOrderLink() {
    ListDef d("pcarpdocu", "PCarpDocu", "Asociar Orden de Compra", 263302);
    oneFolderList(d);
    d.statement(
        "pcarpdocu_orders",
        u("SELECT T1.[CDocuTip], T1.[CDocuNro], T1.[Nro_acreed], coalesce(T2.[Nom_acreed], '') "
          "AS [Nom_acreed], T1.[CDocuFchEm], T1.[CDocuMoned], T1.[CDocuTotal] FROM [CDOCUM] T1 "
          "WITH (NOLOCK) LEFT JOIN [ACREED] T2 WITH (NOLOCK) ON T2.[Nro_acreed] = "
          "T1.[Nro_acreed] WHERE (T1.[CarpTipo] = '') AND (T1.[CarpNro] = 0) AND "
          "(T1.[CDocuTip] LIKE 'ORDC%') AND (T1.[CDocuStatu] >= 0) ORDER BY T1.[CDocuTip], "
          "T1.[CDocuNro], T1.[Nro_acreed] "),
        {});
    d.column(" Tipo ", "CDocuTip", txt(7), chars(7));
    d.column(u(" Número "), "CDocuNro", num(), Mask("9999999"));
    d.column(" Proveedor ", "Nro_acreed", num(), Mask("999,999"));
    d.column(" Nombre ", "Nom_acreed", txt(30), chars(30));
    d.column(" Fecha ", "CDocuFchEm", date(), Mask("99/99/9999"));
    d.column(" Mon ", "CDocuMoned", num(), Mask("99"));
    d.column(" Total ", "CDocuTotal", num(2), Mask("999999999.99"));
    d.typeAhead("CDocuNro");
    d.tooltip("Confirmar", u("Asocia la Orden de Compra Seleccionada"));
    d.on("ENTER", link);
    registerList(d);
}

}  // namespace vuk::folders
