#include "purchases/purchases.h"

#include "data/schema.h"
#include "framework/frames/picker.h"
#include "purchases/parts.h"

namespace vuk {

using namespace data;

void register_purchases() {
    Catalogue& cat = Catalogue::instance();
    // Purchase document headers, keyed by type, number and supplier. The
    // console reads one issue date in type and number order, the viewer one
    // currency from a date on, the writers the documents that affect one;
    // the folder programs read the documents of one folder.
    cat.add(table("CDOCUM",
                  {text("CDocuTip", 7, true), integer("CDocuNro", 7), integer("Nro_acreed", 6),
                   date("CDocuFchEm"), smallint("CDocuMoned", 2), numeric("CDocuTotal", 15, 2),
                   smallint("CDocuStatu", 2), text("CDocuComen", 60), text("CDocuAfcTi", 7),
                   integer("CDocuAfcNr", 7), text("CarpTipo", 4), integer("CarpNro", 9),
                   integer("C_NCRF_Nro", 6)},
                  {"CDocuTip", "CDocuNro", "Nro_acreed"},
                  {Index{"CDOCUM_DIA", {"CDocuFchEm", "CDocuTip", "CDocuNro"}},
                   Index{"CDOCUM_CARP", {"CarpTipo", "CarpNro"}},
                   Index{"CDOCUM_MON", {"CDocuMoned", "CDocuFchEm"}},
                   Index{"CDOCUM_AFC", {"Nro_acreed", "CDocuAfcTi", "CDocuAfcNr"}}}));
    // Suppliers: whether they work with purchase price lists, and which two.
    cat.add(table("ACREED",
                  {integer("Nro_acreed", 6), text("Nom_acreed", 30, true), text("ProvApLst", 1),
                   integer("ProvLst1", 6), integer("ProvLst2", 6), date("AcreFchAlt")},
                  {"Nro_acreed"},
                  // The suppliers created in a period (the day the record screen made them).
                  {Index{"ACREED_FCHALT", {"AcreFchAlt", "Nro_acreed"}}}));
    ui::registerPicker("wselacre", "WSelAcre", "Seleccionar Proveedor", "ACREED", "Nro_acreed",
                       "999,999", "Nom_acreed", 30);
    purchases::registerTables();
    purchases::registerSettings();
    purchases::registerEntry();
    purchases::registerWriters();
    purchases::registerViews();
    purchases::registerHistory();
    purchases::registerPrints();
    purchases::registerConsole();
    purchases::registerViewer();
    purchases::registerSuppliers();
    purchases::registerPriceLists();
    purchases::registerIncrease();
    purchases::registerPriceReports();
    purchases::registerListPrices();
    purchases::registerIntervention();
}

}  // namespace vuk
