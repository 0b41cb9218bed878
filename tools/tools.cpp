#include "tools/tools.h"

#include "data/schema.h"

namespace vuk {

using namespace data;

void register_tools() {
    // One row per audit line; the audit screen lists them by date and time
    // and filters by a prefix of the text or of the workstation.
    Catalogue::instance().add(Table{
        "AUDITO",
        {smallint("UsuaCod", 3), text("AudiTexto", 80, true), text("LogiWkSt", 10, true),
         date("AudiFecha"), text("AudiHora", 12)},
        {},
        {Index{"AUDITO_FECHA", {"AudiFecha", "AudiHora"}}},
    });
}

}  // namespace vuk
