// The employees' record screen tperson over PERSON: number, cédula and the
// four parts of the name, the dates, wage and situation the rules need, his
// bank account; an employee named by a run or by the hours worked
// is not deleted.

#include "framework/frames/record.h"
#include "payroll/parts.h"

namespace vuk::payroll {

using namespace ui;

void registerEmployees() {
    RecordDef d("tperson", "TPerson", "Funcionarios", 262939);
    d.number = 14201;
    d.args({"Cod_per"}).openOnKey();
    d.section(142011, "PERSON")
        .title(" Funcionarios ")
        .check("LIQMOV", "Cod_per", {"Cod_per"}, " Movimientos de Liquidación ")
        .check("OBRHOR", "Cod_per", {"Cod_per"}, " Horas Trabajadas ")
        .check("FASON", "Cod_per", {"Cod_per"}, u(" Façon "))
        .check("LIQDIA", "Cod_per", {"Cod_per"}, u(" Días de Liquidación "))
        .check("LIQADE", "Cod_per", {"Cod_per"}, " Adelantos ")
        .check("LIQRET", "Cod_per", {"Cod_per"}, " Retenciones ");
    d.key("Cod_per", num(), Mask("999999"), u("Número"));
    d.header();
    d.field("Cedula_per", num(), Mask("9,999,999"), u("Cédula"));
    d.field("Priape_per", txt(16), caps(16), "Primer Apellido").upper();
    d.field("Segape_per", txt(15), caps(15), "Segundo Apellido").upper();
    d.field("Prinom_per", txt(15), caps(15), "Primer Nombre").upper();
    d.field("Segnom_per", txt(15), caps(15), "Segundo Nombre").upper();
    d.field("PerHijos", num(), Mask("99"), "Hijos a cargo");
    d.field("PerConyu", txt(1), caps(1), u("Cónyuge a cargo (S/N)")).upper();
    d.field("PerSinTope", txt(1), caps(1), "Aporta sin tope (S/N)").upper();
    d.field("PerBanco", num(), Mask("999"), "Banco");
    d.field("PerCuenta", txt(20), chars(20), "Cuenta bancaria");
    d.field("PerFchIng", date(), Mask("99/99/9999"), "Fecha de Ingreso");
    d.field("PerFchEgr", date(), Mask("99/99/9999"), "Fecha de Egreso");
    d.field("PerSueldo", num(2), Mask("999,999,999.99"), "Sueldo Base Mensual");
    d.confirmField();
    registerRecord(d);
}

}  // namespace vuk::payroll
