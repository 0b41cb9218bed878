/*
 * Adds the VAT tables to the shared catalogue, each only if its name is not there yet, so an
 * earlier definition stands.
 */
#include "data/schema.h"
#include "sales/parts.h"

namespace vuk::sales {

using namespace data;

void registerVatTables() {
    Catalogue& cat = Catalogue::instance();
    if (!cat.table("IVAS"))
        cat.add(table("IVAS", {smallint("Cod_iva", 3), text("Des_res_iv", 10)}, {"Cod_iva"}));
    // Keyed by code and item together, so one VAT code can hold several rows.
    if (!cat.table("IVAS2"))
        cat.add(table("IVAS2",
                      {smallint("Cod_iva", 3), text("ItemIVA", 2), numeric("Cod_imputa", 7, 2),
                       smallint("IvaEqDGI", 2)},
                      {"Cod_iva", "ItemIVA"}));
}

}  // namespace vuk::sales
