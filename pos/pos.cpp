#include "pos/pos.h"

#include "data/schema.h"
#include "pos/parts.h"

namespace vuk {

using namespace data;

void register_pos() {
    Catalogue& cat = Catalogue::instance();
    // The point of sale's promotions; 0 as the branch means every branch.
    cat.add(table("PROPOS",
                  {integer("PromNro", 6), text("PromDes", 30, true), text("PromActiva", 1),
                   date("PromFchIni"), date("PromFchFin"), smallint("SucuCod", 3)},
                  {"PromNro"}));
    pos::registerPromotions();
    pos::registerDialogs();
    pos::registerReports();
}

}  // namespace vuk
