#include "framework/record.h"

namespace vuk::ui {

void ensureRecordView() {}

}  // namespace vuk::ui
