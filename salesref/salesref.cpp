#include "salesref/salesref.h"

#include "data/schema.h"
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
}

}  // namespace vuk
