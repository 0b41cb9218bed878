#pragma once
// The parts of the audit and database tools, each registering its programs.

namespace vuk::tools {

void registerAudit();
void registerConsole();
void registerTables();
void registerFormats();
void registerBackup();
void registerEditor();

}  // namespace vuk::tools
