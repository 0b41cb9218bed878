#pragma once
// The agency library's registration, by concern, and what its screens share.

#include <QString>
#include <utility>
#include <vector>

namespace vuk::agency {

// The 27 gestoria types the console offers, (code, text) in their order:
// the console's type box and the folder program's choice read this one list.
const std::vector<std::pair<QString, QString>>& gestoriaTypes();
bool isGestoriaType(const QString& code);

inline constexpr const char* kDeleteQuestion = "¿Realmente desea eliminar la carpeta seleccionada?";
inline constexpr const char* kNoDocument = "Debe seleccionar un documento";
inline constexpr const char* kNoType = "Debe seleccionar un tipo";

void registerTables();   // CORRED and the agency's own tables
void registerNames();    // pgetclin, pgetcorn, wselcorr, tcorred
void registerConsole();  // wgconsol
void registerLists();    // wtragecl, wtragepr

}  // namespace vuk::agency
