#pragma once
// What the free statements of the two engines share: how a cell of each kind
// reads, and the makers of each engine's statements.

#include "data/free.h"

namespace vuk::data::freestmt {

bool isCredential(const QString& table);
// A column typed by the catalogue's column of that name, else by what the
// engine says of it.
FreeColumn typed(const QString& name, ColType arrived, int width, int scale);

// What a cell of each kind reads as: one place, for a fetch into values and
// for a cell of FreeRows made when asked.
Value nullValue();
Value floatValue(const FreeColumn& col, double d);
Value blobValue();
Value sqliteText(const FreeColumn& col, const char* p, int n);
Value pgText(const FreeColumn& col, const char* p, int len);

// The reader on the SQLite file; on PostgreSQL with its address.
std::unique_ptr<FreeStatement> sqliteReader(const QString& file, QString* error);
std::unique_ptr<FreeStatement> pgReader(const QString& readerUrl, QString* error);
// On the program's own connection.
std::unique_ptr<FreeStatement> sqliteProgram(Database& db);
std::unique_ptr<FreeStatement> pgProgram(Database& db);

}  // namespace vuk::data::freestmt
