#pragma once
// The programs of the administration subsystem, registered by
// register_admin(), and what they share.

#include <QString>

#include "framework/values/values.h"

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

// The session's user (the supervisor is 1).
int currentUser();
bool isSupervisor();
// One audit line for the current user (paudit).
void audit(const QString& text);

}  // namespace vuk::admin
