#include "data/schema.h"
#include "sales/parts.h"

namespace vuk::sales {

using namespace data;

void registerTables() {
    Catalogue& cat = Catalogue::instance();

    // Document headers. The console reads one issue date in type and number
    // order, the order book one order key, the viewer a type from a date on,
    // a quote's delivery notes the document they affect, the collections and
    // the statements a customer's documents in a currency by date. DocuNeto
    // and each line's DocuNetLi are the nets after every discount, before VAT.
    cat.add(table(
        "DOCUME",
        {text("DocuTip", 7),         integer("DocuNro", 7),     date("DocuFchEmi"),
         integer("Nro_deudor", 6),   smallint("DocuMoneda", 2), numeric("DocuTotal", 11, 2),
         numeric("DocuPend", 11, 2), smallint("DocuStatus", 2), smallint("DocuStatDG", 2),
         text("DocuAfcTip", 7),      integer("DocuAfcNro", 7),  numeric("DocuDto1", 5, 2),
         numeric("DocuDto2", 5, 2),  text("DocuComent", 60),    text("CarpTipo", 4),
         smallint("SucuCod", 3),     date("PediFch"),           integer("PediNro", 6),
         integer("DocuNAsie", 6),    numeric("DocuNeto", 11, 2)},
        {"DocuTip", "DocuNro"},
        {Index{"DOCUME_DIA", {"DocuFchEmi", "DocuTip", "DocuNro"}},
         Index{"DOCUME_PEDI", {"SucuCod", "PediFch", "PediNro"}},
         Index{"DOCUME_TIPFCH", {"DocuTip", "DocuFchEmi"}},
         Index{"DOCUME_CARP", {"DocuTip", "CarpTipo", "DocuNro"}},
         Index{"DOCUME_AFC", {"DocuAfcTip", "DocuAfcNro"}},
         Index{"DOCUME_CLIMON", {"Nro_deudor", "DocuMoneda", "DocuFchEmi", "DocuTip", "DocuNro"}},
         Index{"DOCUME_CLIFCH", {"Nro_deudor", "DocuFchEmi"}}}));

    // Lines, numbered within their document.
    cat.add(table("DOCULI",
                  {text("DocuTip", 7), integer("DocuNro", 7), smallint("DocuNroLin", 4),
                   numeric("Cod_prod", 15, 0), numeric("DocuCantid", 14, 4),
                   numeric("Precio", 15, 5), numeric("Por_iva", 5, 2), numeric("DocuBoniLi", 11, 2),
                   integer("DocuORDEN", 9), numeric("DocuNetLi", 11, 2)},
                  {"DocuTip", "DocuNro", "DocuNroLin"}));

    // Delivery data of an order taken at a branch for a delivery date.
    cat.add(table(
        "SPED",
        {smallint("SucuCod", 3), date("PediFch"), integer("PediNro", 6), text("PediAsoTip", 7),
         integer("PediAsoNro", 7), text("EntrFamiNo", 30), text("EntrDir", 30),
         text("EntrEntre", 30), smallint("CamiCod", 3), smallint("HoraCod", 3)},
        {"SucuCod", "PediFch", "PediNro"},
        // A truck's or a slot's deletion asks whether an order still names it.
        {Index{"SPED_CAMI", {"CamiCod"}}, Index{"SPED_HORA", {"HoraCod"}}}));
}

}  // namespace vuk::sales
