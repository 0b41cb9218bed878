#pragma once
// The appointment desk's registration, by concern, and what its programs share.

#include <QString>

#include "values/utf8.h"
#include "values/values.h"

namespace vuk::data {
class Database;
}

namespace vuk::appointments {

// The doctor code every health-card appointment is booked under.
inline constexpr int kCardDoctor = 999999;
// Reservation status: a health card, a doctor's appointment.
inline constexpr int kStatusCard = 1;
inline constexpr int kStatusDoctor = 2;

inline constexpr const char* kCheckDoctor = "Verificar médico";
inline constexpr const char* kNoConsultation = "El médico no tiene consulta para la fecha";
inline constexpr const char* kNoNumbers = "No se dan números para este médico";
inline constexpr const char* kPastDay = "La fecha no puede ser menor al día de hoy";
inline constexpr const char* kQuota = "Se otrogaron todos los número ¿Realmente desea continuar?";
inline constexpr const char* kTaken = "Ya existe el registro";
inline constexpr const char* kGone = "El registro ya no existe: otro puesto lo eliminó";
inline constexpr const char* kGuarded = "No se permite eliminar o cambiar cédula o médico";

// A doctor's consultation on one day, as the doctor check answers it.
struct DoctorDay {
    bool known = false;  // MEDICO holds the doctor
    QString name, speciality, specialityCode;
    Num value;        // the consultation value, 0 when none that weekday
    int numbers = 0;  // the numbers of the day
    Num firstHour;    // hh.mm
    int minutes = 0;  // per number
};
DoctorDay doctorDay(int64_t doctor, const Date& day);

// The refusal of the doctor check's answer, empty when the doctor can be
// booked; the first matching rule decides.
QString checkRefusal(int result, const Num& value, int numbers);

// The hour of a place: the first hour plus (place - 1) times the minutes per
// number, the decimals being minutes; places beyond the numbers go on.
Num placeHour(const Num& firstHour, int minutes, int place);

// welimrhm's work: deletes the reservation or moves it to the new cédula,
// surnames and doctor under lock; false when refused, having said why.
bool changeCard(Value& day, Value& hour, Value& doctor, Value& cedula, Value& surnames, bool remove,
                int64_t newCedula, const QString& newSurnames, int64_t newDoctor);

// The doctor's highest place of the day, 0 when none, read in the writing
// transaction on `db` once the doctor's bookings have their turn; -1 with
// *error when the turn does not come.
int lastPlace(data::Database& db, const Date& day, int64_t doctor, QString* error);

void registerTables();
void registerPrograms();
void registerBooking();
void registerChanges();
void registerBook();
void registerCards();
void registerPrints();

}  // namespace vuk::appointments
