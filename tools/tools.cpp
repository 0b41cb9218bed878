#include "tools/tools.h"

#include "data/schema.h"
#include "tools/parts.h"

namespace vuk {

using namespace data;

namespace {

void declareTables() {
    Catalogue& cat = Catalogue::instance();
    // One row per audit line; the audit screen lists them by date and time
    // and filters by a prefix of the text or of the workstation.
    cat.add(Table{
        "AUDITO",
        {smallint("UsuaCod", 3), text("AudiTexto", 80, true), text("LogiWkSt", 10, true),
         date("AudiFecha"), text("AudiHora", 12)},
        {},
        {Index{"AUDITO_FECHA", {"AudiFecha", "AudiHora"}}},
    });
    // The field dictionaries of cheque and "Comprob. de Bolsa" formats,
    // shaped as VUKDEF, that of sales vouchers.
    for (const char* name : {"CHQDEF", "VUKBYV"})
        cat.add(table(name,
                      {smallint("codigo", 3), text("referencia", 35), text("code_block", 200),
                       smallint("largo", 2), text("may_hide", 1)},
                      {"codigo"}));
    // The stored print formats: each line places one field of a dictionary
    // (the table named) at a row and column, in a length.
    cat.add(table("FMTLIN",
                  {text("FmtTabla", 6), text("FmtNombre", 8), smallint("FmtLinea", 4),
                   smallint("FmtCodigo", 3), smallint("FmtFila", 3), smallint("FmtColumna", 3),
                   smallint("FmtLargo", 3)},
                  {"FmtTabla", "FmtNombre", "FmtLinea"}));
}

}  // namespace

void register_tools() {
    declareTables();
    tools::registerAudit();
    tools::registerConsole();
    tools::registerTables();
    tools::registerFormats();
    tools::registerBackup();
    tools::registerEditor();
}

}  // namespace vuk
