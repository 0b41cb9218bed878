#pragma once
// What the customer reports' files share.

#include <QString>

#include "framework/core/args.h"
#include "framework/core/registry.h"
#include "values/utf8.h"
#include "values/values.h"

namespace vuk::reports::customers {

void registerDialogs();
void registerPrograms();

}  // namespace vuk::reports::customers
