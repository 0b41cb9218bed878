#pragma once

namespace vuk {

// Payroll: the employees, the payroll runs with their movements, the console
// with its operations and reports, the earnings and deductions, the works
// with their hours.
void register_payroll();

}  // namespace vuk
