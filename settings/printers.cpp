// timpres: the printers of the installation, each with the Windows name
// under which every workstation that uses it knows it.

#include "framework/core/services.h"
#include "framework/frames/record.h"
#include "settings/screens.h"

namespace vuk::settings {

using namespace vuk::ui;

namespace {

// An empty Windows name is filled from the printers the workstation knows.
void offerPrinter(RecordScreen& s) {
    if (!s["ImprComCap"].text().isBlank()) return;
    const QString chosen = services().choosePrinter(QString());
    if (!chosen.isEmpty()) s["ImprComCap"].receive(Value(chosen.toUpper()));
}

}  // namespace

void registerPrinters() {
    RecordDef d("timpres", "TImpres", "Asignación de Impresoras", 138);
    d.argument();
    const QString ventas = QStringLiteral(" Pref. Sucursal Ventas ");
    d.section(142, "IMPRES")
        .keyPicker("wselimpr")
        .check("SISUC", "ImprCod", {"Global", "SisCod", "SucuCod"}, " Pref. Sucursal Circuito ")
        .check("VTSUC", "VDTiImprEl", {"VDTiTip", "SucuCod"}, ventas)
        .check("VTSUC", "VDTiImprPa", {"VDTiTip", "SucuCod"}, ventas)
        .check("VTSUC", "VDTiImprDi", {"VDTiTip", "SucuCod"}, ventas)
        .check("VTSUC", "VDTiImprRe", {"VDTiTip", "SucuCod"}, ventas)
        .check("RASISU", "RasiImprDi", {"RasiTip", "SucuCod"}, " RasiSuc ")
        .check("RASISU", "RasiImprRe", {"RasiTip", "SucuCod"}, " RasiSuc ")
        .check("CDSUC", "CDocuImprD", {"CDocuTip", "SucuCod"}, " Tipo/Comprobante/Sucursal ")
        .keyRule([](RecordScreen& s) {
            if (s["ImprCod"].toInt() != 0) return true;
            s.error(QStringLiteral("El Código de Impresora no Puede ser Nulo"));
            return false;
        })
        .confirmRule([](RecordScreen& s) {
            if (!s["ImprComCap"].text().isBlank()) return true;
            s.error(QStringLiteral("Impresora Desconocida"));
            return false;
        })
        .loaded(offerPrinter);
    d.key("ImprCod", num(), Mask(QStringLiteral("99")), QStringLiteral("Código de Impresora"))
        .helpContext(328334);
    d.header();
    d.field("ImprNombre", txt(10), caps(10), QStringLiteral("Nombre de Impresora")).upper();
    d.field("ImprSerie", txt(3), chars(3), QStringLiteral("Serie y Número de Fanfold"))
        .helpContext(328391);
    d.beside("ImprFanfol", num(), Mask(QStringLiteral("99999999"))).helpContext(328392);
    d.field("ImprComCap", txt(50), caps(50), QStringLiteral("Nombre Windows"))
        .upper()
        .helpContext(328332)
        .check([](Screen& s) {
            offerPrinter(static_cast<RecordScreen&>(s));
            return true;
        });
    d.note(
        QStringLiteral("El Nombre Windows debe corresponder con el de una Impresora instalada "
                       "en este Equipo y debe ser igual en todos los equipos que utilizarán "
                       "esta Impresora."));
    d.field("ImprEmulaX", txt(5), caps(5), QStringLiteral("Emulación")).upper().helpContext(328393);
    d.confirmField();
    registerRecord(d);
}

}  // namespace vuk::settings
