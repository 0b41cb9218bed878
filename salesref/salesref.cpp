#include "salesref/salesref.h"

#include "data/schema.h"
#include "framework/frames/picker.h"
#include "salesref/parts.h"

namespace vuk {

using namespace data;

void register_salesref() {
    Catalogue& cat = Catalogue::instance();

    // Trucks and delivery time slots, named by an order's delivery data.
    cat.add(table("CAMION", {smallint("CamiCod", 3), text("CamiDesc", 15, true)}, {"CamiCod"}));
    cat.add(table("HORE",
                  {smallint("HoraCod", 3), text("HoraDesc", 20, true), numeric("HoraDesde", 4, 2),
                   numeric("HoraHasta", 4, 2)},
                  {"HoraCod"}));
    salesref::registerDelivery();
    salesref::registerRanges();
    salesref::registerDirectory();
    // Collectors and branches of activity, which a customer carries.
    cat.add(
        table("COBRAD", {smallint("CodCobrad", 3), text("NomCobrad", 30, true)}, {"CodCobrad"}));
    cat.add(table("RAMOS", {smallint("Cod_ramo", 3), text("Des_ramo", 30, true)}, {"Cod_ramo"}));
    ui::registerPicker("wselcobr", "WSelCobr", "Seleccionar Cobrador", "COBRAD", "CodCobrad", "999",
                       "NomCobrad", 30);
    ui::registerPicker("wselramo", "WSelRamo", "Seleccionar Ramo", "RAMOS", "Cod_ramo", "999",
                       "Des_ramo", 30);
    salesref::registerCollectors();
    salesref::registerBranches();
}

}  // namespace vuk
