#include "admin/admin.h"

#include "admin/parts.h"
#include "admin/reports.h"
#include "data/database.h"
#include "data/schema.h"

namespace vuk {

using namespace data;

namespace {

// The supervisor alone: the workstations and their branches are the
// company's own (README, LOGIN and PUESUC).
void seedAdmin(Database& db) {
    // The supervisor starts without a password: the first start asks for one.
    db.prepare("seed_usuari",
               "INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaFecBaj, UsuaPwdFec, UsuaNoLogi) "
               "VALUES (?, ?, ?, ?, ?)")
        .bind(0, Value(1))
        .bind(1, Value(Text(10, u"SUPERVISOR")))
        .bind(2, Value(Date::empty()))
        .bind(3, Value(Date::empty()))
        .bind(4, Value(Text(1)))
        .execute();
}

}  // namespace

void register_admin() {
    admin::registerAdminPrograms();
    registerAdminReports();
    Catalogue& cat = Catalogue::instance();

    cat.add(table("USUARI",
                  {smallint("UsuaCod", 3), text("UsuaNom", 10, true), date("UsuaFecBaj"),
                   date("UsuaPwdFec"), text("UsuaNoLogi", 1)},
                  {"UsuaCod"}));
    cat.add(table("LOGIN",
                  {text("LogiWkSt", 10), text("WkStDesc", 30, true), smallint("WkstUsua", 3)},
                  {"LogiWkSt"},
                  // The users list shows the workstations of each user.
                  {Index{"LOGIN_USUA", {"WkstUsua"}}}));
    cat.add(table("VUKMEN", {smallint("MenuCod", 4), text("MenuNom", 30, true)}, {"MenuCod"}));
    cat.add(table("OPCION",
                  {smallint("MenuCod", 4), smallint("MenuOpt", 2), text("MenuOptNom", 30),
                   text("MenuOptPrg", 10), text("MenuOptHlp", 70), text("MenuOptIco", 40)},
                  {"MenuCod", "MenuOpt"}));
    cat.add(table("RIGHTS",
                  {smallint("MenuCod", 4), smallint("MenuOpt", 2), smallint("UsuaCod", 3),
                   integer("MenuTag")},
                  {"MenuCod", "MenuOpt", "UsuaCod"},
                  // The menu tree and the rights screens read one user's rights.
                  {Index{"RIGHTS_USUA", {"UsuaCod", "MenuCod", "MenuOpt"}}}));
    // Password hashes (Argon2id), apart from the users table that the list
    // screens read. PwdCambia "S": a new password is due at the next login.
    // PwdFallos: failed logins since the last good one, the last of them at
    // PwdFalUlt (milliseconds since 1970).
    data::Table pwd = table("USUPWD",
                            {smallint("UsuaCod", 3), text("PwdHash", 128), text("PwdCambia", 1),
                             smallint("PwdFallos", 4), bigint("PwdFalUlt")},
                            {"UsuaCod"});
    pwd.credentials = true;
    cat.add(pwd);
    // The branch each workstation works for.
    cat.add(table("PUESUC", {text("LogiWkSt", 10), smallint("SucuCod", 3)}, {"LogiWkSt"}));

    for (const auto& [name, seed] : cat.seeds()) {
        if (name == QLatin1String("admin")) return;
    }
    cat.addSeed("admin", &seedAdmin);
}

}  // namespace vuk
