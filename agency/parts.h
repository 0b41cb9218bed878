#pragma once
// The agency library's registration, by concern, and what its screens share.

#include <QString>
#include <utility>
#include <vector>

namespace vuk::data {
class Database;
}

namespace vuk::agency {

// The 27 gestoria types the console offers, (code, text) in their order:
// the console's type box and the folder program's choice read this one list.
const std::vector<std::pair<QString, QString>>& gestoriaTypes();
bool isGestoriaType(const QString& code);

inline constexpr const char* kDeleteQuestion = "¿Realmente desea eliminar la carpeta seleccionada?";
inline constexpr const char* kNoDocument = "Debe seleccionar un documento";
inline constexpr const char* kNoType = "Debe seleccionar un tipo";

// A history line of the folder, in the open transaction: the next line, now,
// the session's user.
bool writeHistory(data::Database& db, const QString& tipo, int nro, const QString& text);
// Deletes the folder with its observations, authorisation and history, in
// one transaction that reads it under lock; refused while it has payments or
// documents ("Eliminación no válida, hay información en Pagos").
bool deleteFolder(data::Database& db, const QString& tipo, int nro, QString* error);

void registerTables();   // CORRED and the agency's own tables
void registerNames();    // pgetclin, pgetcorn, wselcorr, tcorred
void registerConsole();  // wgconsol
void registerLists();    // wtragecl, wtragepr
void registerFolder();   // pgvifurc, tgesfol

}  // namespace vuk::agency
