#include "settings/settings.h"

#include "data/database.h"
#include "data/schema.h"
#include "settings/screens.h"
#include "settings/vukdef.h"

namespace vuk {

using namespace data;

namespace {

void seedSettings(Database& db) {
    db.prepare("seed_sucu", "INSERT INTO SUCU (SucuCod, SucuNom) VALUES (?, ?)")
        .bind(0, Value(1))
        .bind(1, Value(Text(25, u"CASA CENTRAL")))
        .execute();
    db.prepare("seed_deposi",
               "INSERT INTO DEPOSI (Cod_deposi, Des_deposi, SucuCod) VALUES (?, ?, ?)")
        .bind(0, Value(1))
        .bind(1, Value(Text(30, u"DEPOSITO CENTRAL")))
        .bind(2, Value(1))
        .execute();
    db.prepare("seed_vukins",
               "INSERT INTO VUKINS ([Global], InsEmpNom, InsFecBlq, InsDirExp) "
               "VALUES (?, ?, ?, ?)")
        .bind(0, Value(0))
        .bind(1, Value(Text(40, u"EMPRESA")))
        .bind(2, Value(Date::empty()))
        .bind(3, Value(Text(120)))
        .execute();
    db.prepare("seed_implim",
               "INSERT INTO IMPLIM ([Global], ImpComLimp, Sisdiaspwd) VALUES (?, ?, ?)")
        .bind(0, Value(0))
        .bind(1, Value(Text(50)))
        .bind(2, Value(0))
        .execute();
}

}  // namespace

void register_settings() {
    Catalogue& cat = Catalogue::instance();

    // The installation row: Global 0 is the one in use.
    cat.add(table("IMPLIM",
                  {smallint("Global", 1), text("ImpComLimp", 50), smallint("Sisdiaspwd", 3)},
                  {"Global"}));
    cat.add(table("SISIMP", {smallint("Global", 1), text("SisCod", 3), text("SisActStoc", 1)},
                  {"Global", "SisCod"}));
    cat.add(table("SISUC",
                  {smallint("Global", 1), text("SisCod", 3), smallint("SucuCod", 3),
                   smallint("Cod_deposi", 3), smallint("ImprCod", 2)},
                  {"Global", "SisCod", "SucuCod"},
                  // The printers screen looks here before deleting a printer.
                  {Index{"SISUC_IMPR", {"ImprCod"}}}));
    cat.add(table("IMPRES",
                  {smallint("ImprCod", 2), text("ImprComCap", 50), text("ImprNombre", 10),
                   text("ImprSerie", 3), integer("ImprFanfol", 8), text("ImprEmulaX", 5)},
                  {"ImprCod"}));
    cat.add(table("SUCU", {smallint("SucuCod", 3), text("SucuNom", 25)}, {"SucuCod"}));
    // A depot belongs to a branch (0: none), which the transfers' branch rule
    // holds to.
    cat.add(table("DEPOSI",
                  {smallint("Cod_deposi", 3), text("Des_deposi", 30), smallint("SucuCod", 3)},
                  {"Cod_deposi"}));
    cat.add(table("VTSUC",
                  {text("VDTiTip", 5), smallint("SucuCod", 3), smallint("VDTiImprEl", 2),
                   smallint("VDTiImprPa", 2), smallint("VDTiImprDi", 2), smallint("VDTiImprRe", 2)},
                  {"VDTiTip", "SucuCod"}));
    cat.add(table("RASISU",
                  {text("RasiTip", 7), smallint("SucuCod", 3), smallint("RasiImprDi", 2),
                   smallint("RasiImprRe", 2)},
                  {"RasiTip", "SucuCod"}));
    cat.add(table("CDSUC", {text("CDocuTip", 7), smallint("SucuCod", 3), smallint("CDocuImprD", 2)},
                  {"CDocuTip", "SucuCod"}));
    // This installation's own settings: company name, lock date, export
    // directory. Row Global 0.
    cat.add(table(
        "VUKINS",
        {smallint("Global", 1), text("InsEmpNom", 40), date("InsFecBlq"), text("InsDirExp", 120),
         // The company's profile text for payment receipts: blank prints them
         // in the document's own format.
         text("InsEmpRe", 20)},
        {"Global"}));

    registerVukdef();

    settings::registerPrinters();
    settings::registerSystems();
    settings::registerPickers();

    for (const auto& [name, seed] : cat.seeds()) {
        if (name == QLatin1String("settings")) return;
    }
    cat.addSeed("settings", &seedSettings);
}

}  // namespace vuk
