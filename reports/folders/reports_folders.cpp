#include "reports/folders/reports_folders.h"

#include "reports/folders/parts.h"

namespace vuk {

void register_reports_folders() {
    folderreports::registerDialogs();
    folderreports::registerPending();
    folderreports::registerShipped();
    folderreports::registerGoods();
    folderreports::registerByType();
}

}  // namespace vuk
