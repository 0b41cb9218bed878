#include "catalogue/catalogue.h"

#include "catalogue/parts.h"
#include "data/schema.h"

namespace vuk {

using namespace data;

namespace {

void declareTables() {
    Catalogue& cat = Catalogue::instance();
    // The enquiry filters by the beginning of the alternative code and of
    // the description.
    cat.add(table("PRODUC",
                  {numeric("Cod_prod", 15, 0), text("Des_prod", 40, true),
                   text("ProdCodAlt", 15, true), numeric("ProdStkMed", 9, 2),
                   smallint("Cod_famili", 3), smallint("SFamCod", 3), date("ProdFchAlt")},
                  {"Cod_prod"},
                  // Saleable listings join the sub-family of each product.
                  {Index{"PRODUC_SFAM", {"Cod_famili", "SFamCod"}},
                   // A barcode finds its product.
                   Index{"PRODUC_ALT", {"ProdCodAlt", "Cod_prod"}},
                   // The products created in a period (the day the record screen made them).
                   Index{"PRODUC_FCHALT", {"ProdFchAlt", "Cod_prod"}}}));
    cat.add(table("SUBFAM",
                  {smallint("Cod_famili", 3), smallint("SFamCod", 3), text("VenActua", 1),
                   text("SFamTipo", 2), text("SFamDes", 30)},
                  {"Cod_famili", "SFamCod"}));
    cat.add(table("PRODPR",
                  {integer("Cod_lista", 6), numeric("Cod_prod", 15, 0), smallint("Pcod_iva", 4)},
                  {"Cod_lista", "Cod_prod"},
                  // The products two lists share are found by product.
                  {Index{"PRODPR_PROD", {"Cod_prod", "Cod_lista"}}}));
    // The price in force is the key read backwards on the date.
    cat.add(table("FECHAP",
                  {integer("Cod_lista", 6), numeric("Cod_prod", 15, 0), date("Fecha_prec"),
                   numeric("Precio_lis", 15, 4)},
                  {"Cod_lista", "Cod_prod", "Fecha_prec"}));

    // The classification lists filter by a lowest code (the key) and by the
    // beginning of the name.
    cat.add(
        table("FAMILI",
              {smallint("Cod_famili", 3), text("Des_famili", 30, true), numeric("FamiComis", 5, 2)},
              {"Cod_famili"}));
    cat.add(
        table("GRUPOS", {smallint("ProdGrupCo", 3), text("ProdGrupDe", 30, true)}, {"ProdGrupCo"}));
    // A model is known by its code alone; the list shows one brand's models.
    cat.add(table("COMODE",
                  {text("MarkCod", 10), text("Cod_modelo", 15, true), text("Des_modelo", 30)},
                  {"Cod_modelo"}, {Index{"COMODE_MARK", {"MarkCod", "Cod_modelo"}}}));
    cat.add(
        table("MEDIDA", {smallint("Cod_medida", 3), text("Des_medida", 10, true)}, {"Cod_medida"}));
    // An elaboration is described by the section of the same code.
    cat.add(table("ELABOR", {smallint("ElabCod", 3)}, {"ElabCod"}));
    cat.add(
        table("SECCIO", {smallint("Cod_seccio", 3), text("Des_seccio", 20, true)}, {"Cod_seccio"}));
    cat.add(table("EMPAQU", {smallint("EmpaCod", 3), text("EmpaDes", 30, true)}, {"EmpaCod"}));

    // A product's group, the products of a model and a product's notes.
    cat.add(table("GRUPRO", {numeric("Cod_prod", 15, 0), smallint("ProdGrupCo", 3)}, {"Cod_prod"},
                  {Index{"GRUPRO_GRUP", {"ProdGrupCo", "Cod_prod"}}}));
    cat.add(table("MODPRO", {text("Cod_modelo", 15), numeric("Cod_prod", 15, 0)},
                  {"Cod_modelo", "Cod_prod"}, {Index{"MODPRO_PROD", {"Cod_prod", "Cod_modelo"}}}));
    cat.add(table("PROOBS", {numeric("Cod_prod", 15, 0), memo("ProdObs")}, {"Cod_prod"}));
}

}  // namespace

void register_catalogue() {
    declareTables();
    register_prices();
    register_catalogue_pickers();
    catalogue::registerEnquiry();
    catalogue::registerEnquiryPrograms();
    catalogue::registerProducts();
    catalogue::registerFamilies();
    catalogue::registerGroups();
    catalogue::registerModels();
    catalogue::registerMeasures();
}

}  // namespace vuk
