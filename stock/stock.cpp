#include "stock/stock.h"

#include "data/schema.h"
#include "stock/parts.h"

namespace vuk {

using namespace data;

void register_stock() {
    Catalogue& cat = Catalogue::instance();

    // Transfers (and the needs manager's sessions, type "ADMI"). The console
    // reads a day, the unconfirmed list its status.
    cat.add(table("TRASIE",
                  {text("RasiTip", 7), integer("RasiNro", 7), date("RasiFch"), text("RasiHora", 5),
                   smallint("RasiMoneda", 2), smallint("RasiDepoOr", 3), smallint("RasiDepoDe", 3),
                   smallint("RasiStatus", 2), text("RasiAfcTip", 7), integer("RasiAfcNro", 7),
                   integer("RasiNAsie", 6), text("CarpTipo", 4), text("RasiComent", 60),
                   // The linked folder's number, with CarpTipo.
                   integer("CarpNro", 9)},
                  {"RasiTip", "RasiNro"},
                  {Index{"TRASIE_DIA", {"RasiFch", "RasiTip", "RasiNro"}},
                   Index{"TRASIE_STATUS", {"RasiStatus", "RasiFch"}},
                   // The documents of a needs-manager session.
                   Index{"TRASIE_AFC", {"RasiAfcTip", "RasiAfcNro"}}}));
    // A transfer's lines: the quantity as a sales line holds it, the unit
    // value in the transfer's currency.
    cat.add(table(
        "TRALIN",
        {text("RasiTip", 7), integer("RasiNro", 7), smallint("TraLin", 4),
         numeric("Cod_prod", 15, 0), numeric("TraCantid", 14, 4), numeric("TraPrecio", 15, 5)},
        {"RasiTip", "RasiNro", "TraLin"}));
    // Stock balances by holder: "D" a depot, "C" a customer, "P" a supplier.
    cat.add(table("EXISTE",
                  {text("ExisTipo", 1), integer("ExisNro", 9), numeric("Cod_prod", 15, 0),
                   numeric("ExisCant", 16, 4)},
                  {"ExisTipo", "ExisNro", "Cod_prod"},
                  {Index{"EXISTE_PROD", {"Cod_prod", "ExisTipo", "ExisNro"}}}));
    // Stock movements: a blank kind is no side (an inventory adjustment).
    cat.add(table(
        "STKMOV",
        {text("MovTip", 7), integer("MovNro", 7), smallint("MovLin", 4), numeric("Cod_prod", 15, 0),
         date("MovFch"), text("MovOrTip", 1), integer("MovOrNro", 9), text("MovDeTip", 1),
         integer("MovDeNro", 9), numeric("MovCant", 14, 4)},
        {"MovTip", "MovNro", "MovLin"}, {Index{"STKMOV_PROD", {"Cod_prod", "MovTip"}}}));
    // Number series of the stock documents, by series and branch.
    cat.add(table("STKNUM", {text("StkSerie", 7), smallint("SucuCod", 3), integer("StkUlt", 7)},
                  {"StkSerie", "SucuCod"}));
    // The stock account of each depot, which a transfer's entry debits and
    // credits.
    cat.add(
        table("STKCTA", {smallint("Cod_deposi", 3), numeric("Cod_imputa", 7, 2)}, {"Cod_deposi"}));

    // Physical inventories: one count per date and depot (0 a forced one);
    // InvFMov the stock movement that set the depot's stock to it, 0 while
    // none did.
    cat.add(table("INVEFI", {date("InvFFch"), smallint("Cod_deposi", 3), integer("InvFMov", 7)},
                  {"InvFFch", "Cod_deposi"}));
    // The products counted in an inventory.
    cat.add(table("INVELI",
                  {date("InvFFch"), smallint("Cod_deposi", 3), numeric("Cod_prod", 15, 0),
                   numeric("InvLCant", 14, 4)},
                  {"InvFFch", "Cod_deposi", "Cod_prod"}));

    stock::registerTransferPrograms();
    stock::registerTransferEntry();
    stock::registerTransferConsole();
    stock::registerTransferViews();
    stock::registerUnconfirmedTransfers();
    stock::registerNeedsManager();
    stock::registerInventories();
    stock::registerInventoryPrograms();
    stock::registerCrates();
}

}  // namespace vuk
