#pragma once
// What the document programs of several areas read the same way: the
// exchange rate of a day, the printer an area prints on at a branch and the
// sales document types stored in a range.

#include <QString>
#include <QStringList>

#include "values/values.h"

namespace vuk::data {
class Database;
}
namespace vuk::docform {
class Form;
}

namespace vuk::documents {

// The rate of a currency in force on a day (COTIZA): the latest on or
// before it; 0 when there is none.
Num rateOn(data::Database& db, int moneda, const Date& day);

// The printer the installation gives a system ("VEN", "COM") at a branch
// (SISUC, IMPRES.ImprComCap); blank when none is set.
QString systemPrinter(data::Database& db, const QString& system, int branch);

// The form on the printer of a system at the session's branch; without one,
// on the default printer after saying so ("No hay impresora de <area>
// asignada a la sucursal N: ...").
void printOnSystemPrinter(const docform::Form& f, const QString& system, const QString& area);

// The sales document types DOCUME holds from `low` up to `high` (included
// or not), in order, each found by seeking the key from the one before. A
// statement over a range of types cannot seek a period through
// DOCUME_TIPFCH (type, then date) and reads every document of those types
// ever issued; run once per type, it reads the period alone. False with
// `error` set when a read failed.
bool storedTypes(data::Database& db, const QString& low, const QString& high, bool highIncluded,
                 QStringList* out, QString* error);

}  // namespace vuk::documents
