#pragma once
// What the sales and delivery reference tables' files share.

#include "framework/values/values.h"

namespace vuk::salesref {

void registerDelivery();
void registerCollectors();
void registerBranches();

// A delivery hour as hours.minutes: hours 0-23 and minutes .00-.59.
bool validHour(const Num& n);

}  // namespace vuk::salesref
