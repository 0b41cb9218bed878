#pragma once
// The folders library's registration, by concern, and what its screens share.

namespace vuk::ui {
struct ListDef;
}

namespace vuk::folders {

// A small list over one folder's rows, opened with the folder's type and
// number: both shown read-only above the grid ("FTipo", "FNro"), no session
// header, no buttons to add, change or delete.
void oneFolderList(ui::ListDef& d);

void registerTables();
void registerPickers();
void registerImportConsole();
void registerFolderRecords();
void registerFolderPrograms();
void registerOrderLink();
void registerExplorer();

}  // namespace vuk::folders
