// The brokers and the agency's own rows of a folder. FOLDER itself, with the
// indexes the agency lists read through, belongs to the folders library.

#include "agency/parts.h"
#include "data/schema.h"

namespace vuk::agency {

using namespace data;

void registerTables() {
    Catalogue& cat = Catalogue::instance();
    // Brokers, for the whole system: the folders' CarpCor and the
    // customers' broker name them.
    cat.add(table("CORRED", {smallint("CorrCod", 3), text("CorrNom", 30, true)}, {"CorrCod"}));
    // A folder's payments. GPagStat 0 valid, -1 cancelled (by GPagUsuA);
    // the invoice each went into, blank until invoiced.
    cat.add(table("GESPAG",
                  {text("CarpTipo", 4), integer("CarpNro", 9), integer("GPagLin", 6),
                   date("GPagFch"), smallint("GPagMone", 2), numeric("GPagImpo", 15, 2),
                   integer("GPagRecNro", 9), text("GPagCom", 40), smallint("GPagStat", 2),
                   smallint("GPagUsuA", 3), text("DocuTip", 7), integer("DocuNro", 7)},
                  {"CarpTipo", "CarpNro", "GPagLin"}));
    // One observation text per folder.
    cat.add(table("GESOBS", {text("CarpTipo", 4), integer("CarpNro", 9), memo("GObsTxt")},
                  {"CarpTipo", "CarpNro"}));
    // A folder's history: what was done to it, when and by whom.
    cat.add(
        table("GESHIS",
              {text("CarpTipo", 4), integer("CarpNro", 9), integer("GHisLin", 6), date("GHisFch"),
               text("GHisHora", 8), smallint("GHisUsua", 3), text("GHisTxt", 80)},
              {"CarpTipo", "CarpNro", "GHisLin"}));
    // A folder's authorisation.
    cat.add(table("GESAUT",
                  {text("CarpTipo", 4), integer("CarpNro", 9), text("GAutRef", 10), date("GAutFch"),
                   numeric("GAutImpo", 15, 2), text("GAutCom", 40), smallint("GAutUsua", 3)},
                  {"CarpTipo", "CarpNro"}));
    // Per gestoria type: what its invoices and credit notes are and the
    // product they invoice.
    cat.add(table(
        "GESTIP",
        {text("CarpTipo", 4), text("GTipFact", 7), text("GTipNC", 7), numeric("Cod_prod", 15, 0)},
        {"CarpTipo"}));
}

}  // namespace vuk::agency
