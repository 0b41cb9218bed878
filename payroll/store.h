#pragma once
// The payroll writers: a run's movements and the run itself. Each write is
// one transaction that reads the run again under an update lock and refuses
// a run whose lock date has come, whatever the caller loaded.

#include <QString>
#include <functional>
#include <vector>

#include "values/values.h"

namespace vuk::data {
class Database;
}

namespace vuk::payroll {

struct MovementKey {
    QString tipo;  // three characters, padded
    Date fecha;
    int per = 0;
    int hade = 0;
};

// Whether a run with this lock date is closed to its guarded work on `day`.
bool lockedOn(const Date& lock, const Date& day);

// Adds the movement or changes its quantity and amount.
bool saveMovement(data::Database& db, const MovementKey& k, const Num& quantity, const Num& amount,
                  const Date& today, QString* error);
bool deleteMovement(data::Database& db, const MovementKey& k, const Date& today, QString* error);
// The run with every movement of it.
bool deleteRun(data::Database& db, const QString& tipo, const Date& fecha, const Date& today,
               QString* error);
// The run's lock date, stored as given (the empty date clears it).
bool setRunLock(data::Database& db, const QString& tipo, const Date& fecha, const Date& lock,
                QString* error);

// For the run's other writers: opens the transaction with the run's row
// under an update lock, refused when the run is gone or held, or (when
// `guarded`) locked on `today`; each step of it rolls the whole back when it
// fails; the commit.
bool holdRun(data::Database& db, const QString& tipo, const Date& fecha, const Date& today,
             bool guarded, QString* error);
bool writeStep(data::Database& db, const char* name, const char* sql,
               const std::vector<Value>& values, QString* error);
bool finishWrite(data::Database& db, QString* error);

// The numbered payroll setting; 0 when there is none.
int64_t setting(data::Database& db, int number);

// Tests: a step the fault answers false for fails as the engine would.
void setWriteFault(std::function<bool(const QString& step)> fault);

}  // namespace vuk::payroll
