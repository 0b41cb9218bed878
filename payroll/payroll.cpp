// The payroll tables of the whole system and the helpers its screens share.

#include "payroll/payroll.h"

#include "data/schema.h"
#include "framework/core/services.h"
#include "payroll/parts.h"
#include "values/utf8.h"

namespace vuk {

namespace payroll {

using namespace data;

Date today() {
    return Date(services().today());
}

QString runType(const Value& v) {
    return v.str().toUpper().leftJustified(3, QLatin1Char(' ')).left(3);
}

QString dayText(const Date& d) {
    return d.isEmpty() ? QString() : d.qdate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString auditKey(const Value& type, const Value& date) {
    return type.str().trimmed() + QLatin1Char(' ') + dayText(date.date());
}

QString fullName(const QString& priape, const QString& segape, const QString& prinom,
                 const QString& segnom) {
    QStringList parts;
    for (const QString& p : {priape, segape, prinom, segnom})
        if (!p.trimmed().isEmpty()) parts << p.trimmed();
    return parts.join(QLatin1Char(' '));
}

void registerTables() {
    Catalogue& cat = Catalogue::instance();
    // The employees; the piece-work and clinic screens add their own columns.
    if (!cat.table("PERSON"))
        cat.add(
            table("PERSON",
                  {integer("Cod_per", 6), integer("Cedula_per", 7), text("Priape_per", 16, true),
                   text("Segape_per", 15), text("Prinom_per", 15), text("Segnom_per", 15),
                   // The leave provision's: employed from, until (the empty
                   // date while employed) and the monthly base wage.
                   date("PerFchIng"), date("PerFchEgr"), numeric("PerSueldo", 13, 2),
                   // What the rules need of him: children and spouse in
                   // charge, "S" when no contribution ceiling applies to
                   // him, his bank and account; each blank keeps the rules'
                   // plain case.
                   smallint("PerHijos", 2), text("PerConyu", 1), text("PerSinTope", 1),
                   smallint("PerBanco", 3), text("PerCuenta", 20)},
                  {"Cod_per"}));
    cat.add(table("LITIFE",
                  {text("Liq_tipo", 3), date("Fech_liq"), date("FechaPago"), text("LiqDetalle", 50),
                   date("LiTiFeBloq"),
                   // The run's accounting entry, 0 while it has none.
                   integer("LiqNAsie", 6)},
                  {"Liq_tipo", "Fech_liq"}));
    // Cod_imputa: the account the item is posted to, 0 for none.
    cat.add(table("HABYDE",
                  {smallint("Cod_hade", 3), text("Des_hade", 25, true), text("Tmo_hade", 3),
                   text("Tli_hade", 3), text("FioVar_had", 1), smallint("Form_hade", 3),
                   smallint("Pcal_hade", 4), numeric("Cod_imputa", 7, 2)},
                  {"Cod_hade"}));
    cat.add(table("HYDAPO", {smallint("Cod_hade", 3), smallint("Cod_hadeA", 3)},
                  {"Cod_hade", "Cod_hadeA"}));
    cat.add(table("OBRAS", {integer("ObrCod", 9), text("ObrNomIn", 40, true), text("ObrEstado", 1)},
                  {"ObrCod"}, {Index{"OBRAS_NOMBRE", {"ObrNomIn", "ObrCod"}}}));
    // A run's movements: an employee's quantity and amount of one item. An
    // employee's history reads them through the second index. LiqMovCal says
    // which program wrote the line, so each replaces only its own: blank
    // typed, "F" the fixed items brought in, "H" hours integrated, "A"
    // advances integrated, "D" earlier roundings given back, "R"
    // withholdings generated, "S" computed.
    cat.add(table(
        "LIQMOV",
        {text("Liq_tipo", 3), date("Fech_liq"), integer("Cod_per", 6), smallint("Cod_hade", 3),
         numeric("LiqMovCan", 9, 2), numeric("LiqMovImp", 13, 2), text("LiqMovCal", 1)},
        {"Liq_tipo", "Fech_liq", "Cod_per", "Cod_hade"},
        {Index{"LIQMOV_PER", {"Cod_per", "Fech_liq"}},
         Index{"LIQMOV_HADE", {"Cod_hade", "Liq_tipo", "Fech_liq"}}}));
    // The hours an employee worked at a work on a day.
    cat.add(table(
        "OBRHOR",
        {integer("ObrCod", 9), integer("Cod_per", 6), date("ObrHorFch"), numeric("ObrHoras", 5, 2)},
        {"ObrCod", "ObrHorFch", "Cod_per"}, {Index{"OBRHOR_PER", {"Cod_per"}}}));
    // The piece-work records, one per employee and day; the day list reads a
    // day through the second index.
    cat.add(table("FASON",
                  {integer("Cod_per", 6), date("FasonFch"), integer("FasonCant", 7),
                   numeric("FasonPre", 11, 4), numeric("FasonImp", 13, 2), text("FasonObs", 40)},
                  {"Cod_per", "FasonFch"}, {Index{"FASON_FCH", {"FasonFch", "Cod_per"}}}));
    // Numbered payroll settings; 14 is the rounding code of the advances.
    cat.add(table("LIQPAR", {smallint("LiqParNro", 4), integer("LiqParVal", 9)}, {"LiqParNro"}));
}

}  // namespace payroll

void register_payroll() {
    payroll::registerTables();
    payroll::registerSettings();
    payroll::registerPickers();
    payroll::registerRunPrograms();
    payroll::registerConsole();
    payroll::registerMovementScreens();
    payroll::registerRunReports();
    payroll::registerItems();
    payroll::registerItemPrograms();
    payroll::registerWorks();
    payroll::registerEmployees();
    payroll::registerPieceWork();
    payroll::registerLeaveProvision();
    payroll::registerComputation();
    payroll::registerRunInputs();
    payroll::registerPayment();
    payroll::registerPayReports();
}

}  // namespace vuk
