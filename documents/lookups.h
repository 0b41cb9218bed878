#pragma once
// What the document programs of several areas read the same way: the
// exchange rate of a day and the printer an area prints on at a branch.

#include <QString>

#include "framework/values/values.h"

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

}  // namespace vuk::documents
