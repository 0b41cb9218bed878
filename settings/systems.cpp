// tsisimp: the installation row (password-renewal days), the systems the
// installation has implemented, and each system's printer and depot per
// branch.

#include "framework/frames/record.h"
#include "settings/screens.h"

namespace vuk::settings {

using namespace vuk::ui;

namespace {

const std::vector<std::pair<QString, QString>>& systemCodes() {
    static const std::vector<std::pair<QString, QString>> codes{
        {"VEN", "Circuito de Ventas"},
        {"COM", "Circuito de Compras"},
        {"CON", "Contabilidad Central"},
        {"CYF", "Caja y Fondos"},
        {"SYJ", "Sueldos y Jornales"},
        {"CEX", "Comercio Exterior"},
        {"GER", "Consultas Gerenciales"},
        {"MAN", "Mantenimiento General"},
        {"INF", "Información General"},
        {"POS", "Puesto de Ventas"},
        {"PRD", "Producción"},
        {"STK", "Stock y Costos"},
        {"REL", "Reloj de Pesonal"},
        {"RET", "Retenciones por Compras"},
        {"SME", "Servicio Médico"},
        {"PCO", "Plaza de Comidas"},
    };
    return codes;
}

bool chosenStock(Screen& s) {
    const QString c = s.str("SisCod");
    return c == QLatin1String("COM") || c == QLatin1String("VEN");
}

bool takesDepot(Screen& s) {
    return chosenStock(s) || s.str("SisCod") == QLatin1String("STK");
}

// Stock is always updated by STK, never by the systems that are not
// purchases or sales; those two choose.
void stockRule(RecordScreen& s) {
    const QString c = s.str("SisCod");
    if (c == QLatin1String("STK"))
        s["SisActStoc"].receive(Value("S"));
    else if (c != QLatin1String("COM") && c != QLatin1String("VEN"))
        s["SisActStoc"].receive(Value("N"));
}

}  // namespace

void registerSystems() {
    RecordDef d("tsisimp", "TSisImp", "Sistemas Implementados", 148);

    d.section(153, "IMPLIM")
        .check("SISIMP", "Global", {"Global", "SisCod"}, " Circuito ")
        .admit("Global", 0)
        .loaded([](RecordScreen& s) {
            if (s.sectionMode(153) == QLatin1String("INS")) s["Global"] = 0;
        })
        .keyRule([](RecordScreen& s) {
            if (s.sectionMode(153) == QLatin1String("INS")) s["Global"] = 0;
            return true;
        });
    d.fixedKey("Global", 0);
    d.header();
    d.field("Sisdiaspwd", num(), Mask(QStringLiteral("999")),
            QStringLiteral("Cantidad de dias para renovar la contraseña"))
        .helpContext(329966)
        .check([](Screen& s) {
            auto& r = static_cast<RecordScreen&>(s);
            return s["Sisdiaspwd"].toInt() >= 0 || r.outOfRange(QStringLiteral("Sisdiaspwd"));
        })
        .field()
        .title = QStringLiteral("Dias renovación de contraseña");
    d.confirmField();

    d.section(154, "SISIMP")
        .title(" Circuito ")
        .cascade()
        .admit("Global", 0)
        .loaded(stockRule)
        .keyRule([](RecordScreen& s) {
            stockRule(s);
            return true;
        });
    d.key("SisCod", txt(3), chars(3), QStringLiteral("Sistema"))
        .choices(systemCodes())
        .helpContext(328408);
    d.field("SisActStoc", txt(1), chars(1), QStringLiteral("Actualiza Stock"))
        .choices({{"S", "Si"}, {"N", "No"}})
        .helpContext(328336)
        .check([](Screen& s) {
            const QString v = s.str("SisActStoc");
            return v == QLatin1String("S") || v == QLatin1String("N") ||
                   static_cast<RecordScreen&>(s).outOfRange(QStringLiteral("SisActStoc"));
        })
        .field()
        .title = QStringLiteral("Se Actualiza Stock");
    d.findField("SisActStoc")->enterable = chosenStock;

    d.section(155, "SISUC")
        .title(" Pref. Sucursal Circuito ")
        .heading(QStringLiteral("Preferencias por Sucursal"))
        .admit("Global", 0)
        .lookup("SUCU", "SucuCod", "SucuCod", "SucuNom", "SucuNom")
        .lookup("DEPOSI", "Cod_deposi", "Cod_deposi", "Des_deposi", "Des_deposi")
        .lookup("IMPRES", "ImprCod", "ImprCod", "ImprNombre", "ImprNombre")
        .keyRule([](RecordScreen& s) {
            return s.lookup(QStringLiteral("SucuNom")) || s.missing(QStringLiteral("Sucursal"));
        });
    d.key("SucuCod", num(), Mask(QStringLiteral("999")), QStringLiteral("Sucursal"))
        .picker("wselsucu")
        .handCurrent()
        .helpContext(327855);
    d.prompt("SucuCod");
    d.readout("SucuNom", txt(25), caps(25)).upper().helpContext(148);
    d.field("ImprCod", num(), Mask(QStringLiteral("99")), QStringLiteral("Impresora por Defecto"))
        .picker("wselimpr")
        .handCurrent()
        .helpContext(328334)
        .check([](Screen& s) {
            auto& r = static_cast<RecordScreen&>(s);
            return r.lookup(QStringLiteral("ImprNombre")) || r.missing(QStringLiteral("Impresora"));
        });
    d.prompt("ImprCod");
    d.readout("ImprNombre", txt(10), caps(10)).upper().helpContext(148);
    d.field("Cod_deposi", num(), Mask(QStringLiteral("999")),
            QStringLiteral("Depósito por Defecto"))
        .picker("wseldepo")
        .handCurrent()
        .helpContext(327753)
        .check([](Screen& s) {
            auto& r = static_cast<RecordScreen&>(s);
            const int64_t code = s["Cod_deposi"].toInt();
            if (!r.lookup(QStringLiteral("Des_deposi")) && code != 0)
                return r.missing(QStringLiteral("Deposito"));
            if (code < 0) return r.outOfRange(QStringLiteral("Cod_deposi"));
            if (code == 0 && takesDepot(s)) {
                s.error(QStringLiteral("Debe Indicarse Depósito"));
                return false;
            }
            return true;
        })
        .field()
        .title = QStringLiteral("Depósito");
    d.findField("Cod_deposi")->enterable = takesDepot;
    d.prompt("Cod_deposi");
    d.readout("Des_deposi", txt(30), caps(30)).upper().helpContext(148);
    registerRecord(d);
}

}  // namespace vuk::settings
