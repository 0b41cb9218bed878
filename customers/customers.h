#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace vuk {

// Customers and members: tables, screens and programs.
void register_customers();

namespace customers {

// DEUDOR.DeudSusp values and texts, blank "Activa" first: the account
// statuses the customer screens and the directory share.
const std::vector<std::pair<QString, QString>>& accountStatuses();

}  // namespace customers

}  // namespace vuk
