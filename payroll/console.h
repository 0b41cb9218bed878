#pragma once
// The payroll-run console's two menu events, on the console's current row.

namespace vuk::ui {
class ListScreen;
}

namespace vuk::payroll {

// 'OPERACIONES': menu 1500 until it is left, each option under its guards.
void runOperations(ui::ListScreen& s);
// 'REPORTES LIQUIDACIóN': menu 1510 until it is left; no reload.
void runReports(ui::ListScreen& s);

}  // namespace vuk::payroll
