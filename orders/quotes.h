#pragma once
// A quote is a folder of type "PRES" (its number, description and status:
// -1 until it is confirmed, then 0 or another of the Estado list) and the
// "PRESUP" document of the same number, which names the customer. What the
// quote's writers share with the list and with their tests.

#include <QString>
#include <utility>
#include <vector>

namespace vuk::data {
class Database;
}

namespace vuk::orders {

inline constexpr const char* kConfirmedQuote = "No se puede Eliminar un Comprobante Confirmado";
inline constexpr const char* kUnconfirmedQuote = "No se Puede Cambiar Status";
inline constexpr const char* kDeleteQuote = "¿Elimina el presupuesto %1?";
inline constexpr const char* kNoQuote = "No existe el presupuesto %1";
inline constexpr const char* kQuotesTitle = "VUK Ventas";

// The Estado list, value then text, in its order: 1 "Activo" ... 0 "Sin Datos".
const std::vector<std::pair<QString, QString>>& estadoChoices();

// The stored status of quote `nro`, read under lock when `lock` (which
// opens the transaction); false with *error when it cannot be read.
bool quoteStatus(data::Database& db, int nro, bool lock, int* status, QString* error);
// Deletes the quote's folder, document and lines, refused unless it is
// stored unconfirmed.
bool deleteUnconfirmed(data::Database& db, int nro, QString* error);
// Sets the status of a confirmed quote to one of the Estado list.
bool setStatus(data::Database& db, int nro, int status, QString* error);

}  // namespace vuk::orders
