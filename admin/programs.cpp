#include "admin/menuload.h"
#include "admin/parts.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"

namespace vuk::admin {

int currentUser() {
    Value code = Value(0), name = Value(Text(10));
    call(QStringLiteral("pgetusua"), {code, name});
    return int(code.toInt());
}

bool isSupervisor() {
    return currentUser() == kSupervisor;
}

void audit(const QString& text) {
    call(QStringLiteral("paudit"), {Value(currentUser()), Value(Text(80, text))});
}

void registerAdminPrograms() {
    // A user's favourite options.
    data::Catalogue::instance().add(data::Table{
        "VUKFAV",
        {data::smallint("UsuaCod", 3), data::smallint("MenuCod", 4), data::smallint("MenuOpt", 2)},
        {"UsuaCod", "MenuCod", "MenuOpt"},
        {}});
    registerMenuLoader();
    registerWorkstations();
    registerUsers();
    registerMenus();
    registerRights();
    registerWizards();
    registerRecords();
    registerPickers();
}

}  // namespace vuk::admin
