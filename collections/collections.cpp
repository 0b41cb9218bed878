#include "collections/collections.h"

#include "data/schema.h"

namespace vuk {

using namespace data;

void register_collections() {
    Catalogue& cat = Catalogue::instance();

    // Due dates of sales documents. An application of a credit note to a due
    // date is a row of its own, under the note as associated document, so the
    // associated document belongs to the key.
    cat.add(
        table("VENCIM",
              {text("DocuTip", 7), integer("DocuNro", 7), date("DocuFchVto"), text("DocuAsoTip", 7),
               integer("DocuAsoNro", 7), text("VencTipo", 3), numeric("DocuMonto", 11, 2)},
              {"DocuTip", "DocuNro", "DocuFchVto", "DocuAsoTip", "DocuAsoNro"}));
}

}  // namespace vuk
