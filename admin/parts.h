#pragma once
// The programs of the administration subsystem, registered by
// register_admin(), and what they share.

#include <QString>

#include "values/values.h"

namespace vuk::ui {
struct ListDef;
}  // namespace vuk::ui

namespace vuk::admin {

inline constexpr int kSupervisor = 1;

void registerAdminPrograms();

void registerWorkstations();  // wpuestos, waudpue
void registerUsers();         // wusuarios, wdelusua, pchkpwd, waudito, wcopperm, wfavman
void registerMenus();         // wmenus, wrights2
void registerRights();        // wrights, ppropaga, the option menus
void registerWizards();       // wpropaga, wnewusua, pchgpwd
void registerRecords();       // tusuari, tlogin, tpuesto, tmenus2, tmenus3
void registerPickers();       // wselmenu, wselmopt, wselusua

// The events of a list of master records keyed by `key`: option "1" and
// EDITAR call `edit`, option "2" and VISUALIZAR `second`, with the row's key;
// AGREGAR calls `add` with 0 and reloads; IMPRIMIR prints `report` to the
// destination asked under `title`.
struct MasterList {
    const char* key;
    const char* edit;
    const char* second;
    const char* add;
    const char* title;
    const char* report;
};
void declareMasterEvents(ui::ListDef& d, const MasterList& m);

// The session's user (the supervisor is 1).
int currentUser();
bool isSupervisor();
// One audit line for the current user (paudit).
void audit(const QString& text);

}  // namespace vuk::admin
