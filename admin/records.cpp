// The record screens of users, workstations and menus.

#include "admin/parts.h"

namespace vuk::admin {

void registerRecords() {}

}  // namespace vuk::admin
