#include "framework/core/context.h"

#include "framework/core/services.h"

namespace vuk {

Context& Context::instance() {
    static Context c;
    return c;
}

void Context::setDb(data::Database* db) {
    db_ = db;
    if (db) db->setNotice([](const QString& line) { services().error(line); });
}

}  // namespace vuk
