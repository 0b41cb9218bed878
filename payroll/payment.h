#pragma once
// What a run pays each employee, and the bank file of it.

#include <QString>
#include <vector>

#include "values/values.h"

namespace vuk::data {
class Database;
}

namespace vuk::payroll {

struct Payee {
    int per = 0;
    int64_t cedula = 0;
    QString name;
    int bank = 0;
    QString account;
    Num amount;  // the net less what is paid in food tickets
};

// The employees the run pays something, in employee order.
std::vector<Payee> payeesOf(data::Database& db, const QString& tipo, const Date& fecha);

// Writes the run's bank file under `name` (a name without a folder goes into
// the export folder), whole or not at all; *path gets the file written.
bool writeBankFile(data::Database& db, const QString& tipo, const Date& fecha, const Date& payment,
                   const QString& name, QString* path, QString* error);

}  // namespace vuk::payroll
