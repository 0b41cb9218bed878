// The folder tables: the one folder table of the whole system, the folder
// types, the expense items and a folder's foreseen expenses; their pickers.

#include "folders/folders.h"

#include "data/schema.h"
#include "folders/parts.h"
#include "framework/frames/picker.h"

namespace vuk {

namespace folders {

using namespace data;

void registerTables() {
    Catalogue& cat = Catalogue::instance();
    // Every screen reads folders in key order or by one column then the key:
    // the consoles by status within a type range, the agency lists by
    // customer, supplier and broker.
    cat.add(table("FOLDER",
                  {text("CarpTipo", 4), integer("CarpNro", 9), text("CarpDes1", 30, true),
                   smallint("CarpStat", 2), smallint("CarpDepo", 3), text("CarpDTipo", 7),
                   integer("CarpDNro", 7), integer("CarpDCuent", 6), date("CarpFch1"),
                   date("CarpFch2"), date("CarpFchIni"), integer("CarpCli", 6),
                   integer("CarpAcr", 6), smallint("CarpCor", 3), text("CarpNro1", 15),
                   text("CarpNro4", 10), text("CarpSiPa", 1), numeric("Carpimputa", 6, 2),
                   // The day the folder was closed, empty until then; and a
                   // mark the operations menu toggles.
                   date("CarpFchCie"), text("CarpMarca", 1)},
                  {"CarpTipo", "CarpNro"},
                  {Index{"FOLDER_STAT", {"CarpStat", "CarpTipo", "CarpNro"}},
                   Index{"FOLDER_CLI", {"CarpCli", "CarpTipo", "CarpNro"}},
                   Index{"FOLDER_ACR", {"CarpAcr", "CarpTipo", "CarpNro"}},
                   Index{"FOLDER_COR", {"CarpCor", "CarpTipo", "CarpNro"}},
                   // The folder reports read a type by its closing, shipment
                   // and start days.
                   Index{"FOLDER_CIE", {"CarpTipo", "CarpFchCie"}},
                   Index{"FOLDER_FCH2", {"CarpTipo", "CarpFch2"}},
                   Index{"FOLDER_FCH1", {"CarpTipo", "CarpFch1"}}}));
    cat.add(table("CARPTI", {text("CarpTipo", 4), text("CarpTipoDe", 30, true)}, {"CarpTipo"}));
    // Expense items; CRubSis is the system an item serves ("CEX"), blank
    // for every system.
    cat.add(table("PRRUBR", {integer("CRubCod", 6), text("CRubDesc", 30, true), text("CRubSis", 3)},
                  {"CRubCod"}));
    // A folder's foreseen expenses by item, for the kind of expense its
    // caller names ("CEX").
    cat.add(table("CARRUB",
                  {text("CarpTipo", 4), integer("CarpNro", 9), text("CRubSis", 3),
                   integer("CRubCod", 6), numeric("CRubImpo", 15, 2), smallint("CRubMone", 2)},
                  {"CarpTipo", "CarpNro", "CRubSis", "CRubCod"}));
    // The folder of a sales document made for one: DOCUME keeps only the
    // type. A folder's documents are read by the folder.
    cat.add(table(
        "DOCCAR",
        {text("DocuTip", 7), integer("DocuNro", 7), text("CarpTipo", 4), integer("CarpNro", 9)},
        {"DocuTip", "DocuNro"}, {Index{"DOCCAR_CARP", {"CarpTipo", "CarpNro"}}}));
    // What an export folder's products were assigned, in pesos: the sales
    // amount and cost (option "*") and the refund (option "+").
    cat.add(table("CEXPRO",
                  {text("CarpTipo", 4), integer("CarpNro", 9), numeric("Cod_prod", 15, 0),
                   numeric("CExpCant", 15, 4), numeric("CExpVenta", 15, 2),
                   numeric("CExpCosto", 15, 2), numeric("CExpReint", 15, 2)},
                  {"CarpTipo", "CarpNro", "Cod_prod"}));
    // A shipped export folder's suppliers.
    cat.add(table("CARPRV", {text("CarpTipo", 4), integer("CarpNro", 9), integer("Nro_acreed", 6)},
                  {"CarpTipo", "CarpNro", "Nro_acreed"}));
}

void registerPickers() {
    using namespace ui;
    PickerDef types("wselctipo", "WSelCTipo", "Seleccionar Tipo de Carpeta");
    types.over("CARPTI").code("CarpTipo", txt(4), caps(4), " Tipo ").name("CarpTipoDe", 30);
    registerPicker(types);
    // The expense items of a system and those of every system: (item, system).
    PickerDef items("wselgimp", "WSelGImp", "Seleccionar Gasto de Importación");
    items.over("PRRUBR")
        .code("CRubCod", num(), Mask("999999"))
        .name("CRubDesc", 30)
        .system("CRubSis", 3);
    registerPicker(items);
}

}  // namespace folders

void register_folders() {
    folders::registerTables();
    folders::registerPickers();
    folders::registerImportConsole();
    folders::registerFolderTypes();
    folders::registerExportConsole();
    folders::registerExportPrograms();
    folders::registerExportReport();
    folders::registerFolderRecords();
    folders::registerFolderPrograms();
    folders::registerOrderLink();
    folders::registerExplorer();
    folders::registerFolderQuery();
    folders::registerCostCentres();
    folders::registerFolderViewers();
}

}  // namespace vuk
