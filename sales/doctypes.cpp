// wseltdoc: the document types the installation works with. A type exists
// for the system once it has a number series (NUMDOC), a CFE kind (CFETDO) or
// posting accounts (VTASIE); reading those three small tables lists every
// type in use without scanning the documents themselves. No table names the
// types, so each is described by the kind its letters tell.

#include "framework/core/registry.h"
#include "framework/frames/picker.h"
#include "sales/delivery.h"

namespace vuk::sales {

using namespace vuk::ui;

namespace {

QString describedTypes() {
    // Longer prefixes first: the first match names the kind.
    static const std::pair<const char*, const char*> kinds[] = {
        {"PEDI%", "Pedido"},
        {"PRESUP", "Presupuesto"},
        {"FCRE%", "Factura de Crédito"},
        {"FC%", "Factura"},
        {"NCRF%", "Nota de Crédito por Refinanciación"},
        {"NC%", "Nota de Crédito"},
        {"DC%", "Nota de Débito"},
        {"ER%", "Documento Electrónico"},
        {"PA%", "Pago"},
        {"SE%", "Seña"},
        {"CC%", "Cancelación Contado"},
        {"DEVO%", "Devolución"},
        {"OC%", "Orden de Cobranza"},
        {"TICK%", "Ticket"},
    };
    QString cases;
    for (const auto& [prefix, name] : kinds)
        cases += QStringLiteral("WHEN U.[DocuTip] LIKE '%1' THEN '%2' ")
                     .arg(QString::fromUtf8(prefix), QString::fromUtf8(name));
    return QStringLiteral(
               "SELECT T.[TDocDes], T.[DocuTip] FROM (SELECT U.[DocuTip], CASE %1ELSE '' END AS "
               "[TDocDes] FROM (SELECT [DocuTip] FROM [NUMDOC] WITH (NOLOCK) UNION SELECT "
               "[DocuTip] FROM [CFETDO] WITH (NOLOCK) UNION SELECT [DocuTip] FROM [VTASIE] WITH "
               "(NOLOCK)) U) T WHERE (T.[DocuTip] >= ?) AND (T.[TDocDes] like ?) ORDER BY "
               "T.[DocuTip] ")
        .arg(cases);
}

}  // namespace

void registerDocumentTypePicker() {
    PickerDef pick(QStringLiteral("wseltdoc"), QStringLiteral("WSelTDoc"),
                   QStringLiteral("Seleccionar Tipo de Comprobante"));
    pick.code(QStringLiteral("DocuTip"), txt(7), caps(7), QStringLiteral(" Tipo "))
        .name(QStringLiteral("TDocDes"), 40);
    // The picker frame over a list of the three tables rather than one.
    registerPicker(pick, describedTypes());
}

}  // namespace vuk::sales
