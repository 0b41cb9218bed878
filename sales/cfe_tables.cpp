#include "data/schema.h"
#include "sales/parts.h"

namespace vuk::sales {

using namespace data;

void registerCfeTables() {
    Catalogue& cat = Catalogue::instance();
    // The issuer as the tax authority knows it: one row, code 1.
    cat.add(table("CFEEMI",
                  {smallint("CEmiCod", 2), text("CEmiRuc", 12), text("CEmiRzn", 150),
                   integer("CEmiSucDgi", 4), text("CEmiDom", 70), text("CEmiCiu", 30),
                   text("CEmiDep", 30), text("CEmiRutRec", 12)},
                  {"CEmiCod"}));
    // Number ranges granted by the tax authority (CAE), by CFE type and
    // series; CCaeUlt is the last number drawn from the range.
    cat.add(table(
        "CFECAE",
        {smallint("CCaeTipo", 3), text("CCaeSerie", 2), integer("CCaeDesde", 9),
         integer("CCaeHasta", 9), numeric("CAE_ID", 11, 0), date("CCaeVto"), integer("CCaeUlt", 9)},
        {"CCaeTipo", "CCaeSerie", "CCaeDesde"}));
    // The CFE type of each electronic document type.
    cat.add(table("CFETDO", {text("DocuTip", 7), smallint("CTdoTipo", 3)}, {"DocuTip"}));
    // Each document's CFE: its number from a range, the last envelope sent
    // and the authority's answer to it; CDocCodSeg is the security code of
    // the last signed CFE, which the printed document shows.
    cat.add(table(
        "CFEDOC",
        {text("DocuTip", 7), integer("DocuNro", 7), smallint("CDocTipo", 3), text("CDocSerie", 2),
         integer("CDocNro", 9), numeric("CAE_ID", 11, 0), integer("CCaeDesde", 9),
         integer("CCaeHasta", 9), date("CCaeVto"), integer("CDocSobre", 9), text("CDocEstado", 2),
         text("CDocMotivo", 200), text("CDocArch", 200), text("CDocCodSeg", 6)},
        {"DocuTip", "DocuNro"}));
    // Envelope numbers.
    cat.add(table("CFESOB", {smallint("CSobCod", 2), integer("CSobUlt", 9)}, {"CSobCod"}));
}

}  // namespace vuk::sales
