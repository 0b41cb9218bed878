#pragma once
// The clinic library's registration, by concern, and what its screens share.

#include <QString>

#include "values/utf8.h"
#include "values/values.h"

namespace vuk::clinic {

// The patient's name: the sub-client whose cédula is the patient number, a
// medical-service status first, then the lowest account and sub-client;
// blank when none.
QString patientName(int64_t patient);
// "dd/mm/yyyy", nothing for the empty date.
QString dayText(const Date& d);

void registerTables();
void registerDoctors();
void registerAnnotations();
void registerCards();
void registerCardPrograms();
void registerReports();
void registerPatients();

}  // namespace vuk::clinic
