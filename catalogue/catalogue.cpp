#include "catalogue/catalogue.h"

#include "data/schema.h"

namespace vuk {

using namespace data;

void register_catalogue() {
    Catalogue& cat = Catalogue::instance();

    cat.add(table("PRODUC",
                  {numeric("Cod_prod", 15, 0), text("Des_prod", 40, true), text("ProdCodAlt", 15),
                   numeric("ProdStkMed", 9, 2), smallint("Cod_famili", 3), smallint("SFamCod", 3)},
                  {"Cod_prod"},
                  // Saleable listings join the sub-family of each product.
                  {Index{"PRODUC_SFAM", {"Cod_famili", "SFamCod"}}}));
    cat.add(table("SUBFAM",
                  {smallint("Cod_famili", 3), smallint("SFamCod", 3), text("VenActua", 1),
                   text("SFamTipo", 2)},
                  {"Cod_famili", "SFamCod"}));
    cat.add(table("PRODPR",
                  {integer("Cod_lista", 6), numeric("Cod_prod", 15, 0), smallint("Pcod_iva", 4)},
                  {"Cod_lista", "Cod_prod"}));
    // The price in force is the key read backwards on the date.
    cat.add(table("FECHAP",
                  {integer("Cod_lista", 6), numeric("Cod_prod", 15, 0), date("Fecha_prec"),
                   numeric("Precio_lis", 15, 4)},
                  {"Cod_lista", "Cod_prod", "Fecha_prec"}));
    register_prices();
    register_catalogue_pickers();
}

}  // namespace vuk
