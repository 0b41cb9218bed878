#pragma once
// The dictionary of print-format fields and its record screen.

#include <QString>

namespace vuk {

void registerVukdef();

// What a print format may print for a dictionary row: its code block read
// as a column name ("DOCUME.DocuNro" or "DocuNro") of the tables a sales
// voucher is printed from. Answers the qualified column, or an empty text
// when the block names none; the block is never evaluated.
QString printFieldOf(const QString& codeBlock);

}  // namespace vuk
