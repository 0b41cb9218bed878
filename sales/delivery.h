#pragma once
// What the delivery programs share with their tests: their messages and the
// document as plain text.

#include <QStringList>

#include "data/database.h"

namespace vuk::sales {

inline constexpr const char* kNoDocument = "No existe el comprobante %1";
inline constexpr const char* kPostedDocument =
    "El comprobante ya fue contabilizado: no se puede modificar";
inline constexpr int kTextWidth = 86;

// The header, lines and totals of a stored document as lines of text; a
// missing document gives the one line that says so.
QStringList documentText(data::Database& db, const QString& tip, int nro);

// wseltdoc, the document-type picker.
void registerDocumentTypePicker();

}  // namespace vuk::sales
