#include "collections/collections.h"

#include "collections/parts.h"
#include "data/schema.h"

namespace vuk {

using namespace data;

void register_collections() {
    Catalogue& cat = Catalogue::instance();

    // Due dates of sales documents. An application of a credit note or a
    // collection order to a due date is a row of its own, under the paying
    // document as associated document, so the associated document belongs
    // to the key. What paid a document is found by the associated document.
    // The profile code and the date that the collections' writer is handed
    // are kept with the row.
    cat.add(table("VENCIM",
                  {text("DocuTip", 7), integer("DocuNro", 7), date("DocuFchVto"),
                   text("DocuAsoTip", 7), integer("DocuAsoNro", 7), text("VencTipo", 3),
                   numeric("DocuMonto", 11, 2), smallint("PlazCod", 3), date("VencFecha")},
                  {"DocuTip", "DocuNro", "DocuFchVto", "DocuAsoTip", "DocuAsoNro"},
                  {Index{"VENCIM_ASO", {"DocuAsoTip", "DocuAsoNro"}},
                   // The financial position reads the due dates of a period.
                   Index{"VENCIM_VTO", {"DocuFchVto"}}}));
    // Policy terms: the annual surcharge rate of a policy, currency, family,
    // sub-family and due-date profile. Collections keep their own rate under
    // policy 999, family 999 and sub-family 1.
    cat.add(table("POLITE",
                  {smallint("PoliCod", 3), smallint("PoliMoneda", 2), smallint("Cod_famili", 3),
                   smallint("SFamCod", 3), smallint("PlazCod", 3), numeric("PlazRecF", 7, 3)},
                  {"PoliCod", "PoliMoneda", "Cod_famili", "SFamCod", "PlazCod"}));

    collections::registerPrograms();
    collections::registerConsole();
    collections::registerNegotiation();
    collections::registerProfiles();
}

}  // namespace vuk
