#pragma once
// The payroll library's registration, by concern, and what its screens share.

#include <QString>
#include <vector>

#include "framework/core/args.h"
#include "values/utf8.h"
#include "values/values.h"

namespace vuk::payroll {

inline constexpr const char* kNoRun = "Debe Seleccionar Liquidación";
inline constexpr const char* kLocked = "El bloqueo no permite la operación";
inline constexpr const char* kCheckOption = "Verificar Opción";
inline constexpr const char* kNoMedium = "Debe Seleccionar Medio de Emisión";
inline constexpr const char* kNoItem = "Debe Seleccionar un Haber o Descuento";
inline constexpr const char* kNoRunStored = "No existe la liquidación";

// A run type as stored: upper case, three characters padded with blanks.
QString runType(const Value& v);
// The run's key in the audit texts: the type without its blanks, a blank,
// the date day/month/year with four digits (nothing for the empty date).
QString auditKey(const Value& type, const Value& date);
// "dd/mm/yyyy", nothing for the empty date.
QString dayText(const Date& d);
// The employee's name as the lists show it: surnames, then given names.
QString fullName(const QString& priape, const QString& segape, const QString& prinom,
                 const QString& segnom);
// A run type as a value of its three characters.
inline Value typeOf(const Value& v) {
    return Value(Text(3, runType(v)));
}
// The workstation's date.
Date today();

void registerTables();
void registerPickers();
void registerRunPrograms();
void registerConsole();
void registerMovementScreens();
void registerRunReports();
void registerItems();
void registerItemPrograms();
void registerWorks();
void registerEmployees();
void registerPieceWork();
void registerLeaveProvision();
void registerSettings();
void registerComputation();
void registerRunInputs();
void registerPayment();
void registerPayReports();

// The piece-work lists' name: first surname, second surname, a comma, the
// given names, every separator written, cut at 50.
inline constexpr int kNameWidth = 50;
QString pieceWorkName(QStringView priape, QStringView segape, QStringView prinom,
                      QStringView segnom);
// The same as the lists' 50 wide text.
Text pieceWorkText(QStringView priape, QStringView segape, QStringView prinom, QStringView segnom);

}  // namespace vuk::payroll
