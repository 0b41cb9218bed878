// VUKDEF: the fields from which the print formats of sales vouchers are made.

#include "settings/vukdef.h"

#include "data/schema.h"

namespace vuk {

using namespace data;

void registerVukdef() {
    Catalogue::instance().add(
        table("VUKDEF",
              {smallint("codigo", 3), text("referencia", 35), text("code_block", 200),
               smallint("largo", 2), text("may_hide", 1)},
              {"codigo"}));
}

}  // namespace vuk
