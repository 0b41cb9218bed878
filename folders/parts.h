#pragma once
// The folders library's registration, by concern.

namespace vuk::folders {

void registerTables();
void registerPickers();
void registerImportConsole();
void registerFolderRecords();
void registerFolderPrograms();
void registerOrderLink();
void registerExplorer();

}  // namespace vuk::folders
