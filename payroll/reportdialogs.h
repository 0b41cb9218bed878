#pragma once
// The dialog of a report over one run, shared by the payroll's reports.

#include "framework/frames/param.h"

namespace vuk::payroll {

// Type and date shown read-only, the destination buttons; the run's key and
// `more` handed to `report`.
ui::ParamDef runDialog(const char* program, const char* display, const char* caption,
                       const char* report, QStringList more = {});

}  // namespace vuk::payroll
