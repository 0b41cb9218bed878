#pragma once
// The folders library's registration, by concern, and what its screens share.

#include <QString>

namespace vuk::ui {
struct ListDef;
class ListScreen;
struct RecordDef;
class RecordScreen;
}  // namespace vuk::ui

namespace vuk::folders {

// A list that only shows: no session header, no buttons to add, change,
// delete, choose or print; START is the screen's.
void readOnlyList(ui::ListDef& d);

// A small list over one folder's rows, opened with the folder's type and
// number: both shown read-only above the grid ("FTipo", "FNro"), no session
// header, no buttons to add, change or delete.
void oneFolderList(ui::ListDef& d);
// Its START: the type and number from the launcher's first two arguments,
// the program name hidden.
void folderFromLauncher(ui::ListScreen& s);

// The confirm rule of a folder's record screen: deleting there deletes as
// the consoles do, never under a purchase document, and the expense items
// go with the folder.
bool deleteAsTheConsoles(ui::RecordScreen& s);

// A folder's type and number at the top of its record screen, handed in by
// the caller: the number the key (typed only where `typed`), the type
// read-only beside it.
void folderNumberKey(ui::RecordDef& d, bool typed);
// The key rule of a screen that edits stored folders only: a number with no
// folder is "No existe" (new folders are numbered by their writers).
bool storedFolder(ui::RecordScreen& s);

// A folder's foreseen expenses by item, with the item's description and the
// currency's symbol: CRubCod, CRubDesc, Simbolo_mo, CRubImpo, CRubSis, in
// that order, for the folder's type and number.
QString expenseItemsStatement();

void registerTables();
void registerPickers();
void registerImportConsole();
void registerFolderTypes();     // wtracart, tcarpti
void registerExportConsole();   // wcexp
void registerExportPrograms();  // tcexp and the export folder's writers
void registerExportReport();    // wcexpreportes
void registerFolderRecords();
void registerFolderPrograms();
void registerOrderLink();
void registerExplorer();
void registerFolderQuery();
void registerCostCentres();
void registerFolderViewers();

}  // namespace vuk::folders
