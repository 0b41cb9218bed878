// login_try URL NAME PASSWORD [COUNT]: COUNT logins (1 unless given) of NAME
// with PASSWORD at workstation CAJA2, at the scripted services' fixed time;
// prints "wait MS" for each wait asked and "result R" for each try.

#include <QCoreApplication>
#include <QTextStream>

#include "admin/admin.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "settings/settings.h"
#include "tools/tools.h"

using namespace vuk;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5) {
        out << "uso: login_try URL NOMBRE CONTRASEÑA [VECES]\n";
        return 100;
    }
    ScriptedServices svc;
    setServices(&svc);
    register_tools();
    register_settings();
    register_admin();
    registerFramework();
    QString error;
    auto db = data::Database::open(args[1], &error);
    if (!db) {
        out << error << '\n';
        return 100;
    }
    const int count = args.size() == 5 ? args[4].toInt() : 1;
    for (int k = 0; k < count; ++k) {
        svc.pauses.clear();
        const LoginResult r = login(*db, args[2], args[3], QStringLiteral("CAJA2"), nullptr);
        for (int ms : svc.pauses) out << "wait " << ms << '\n';
        out << "result " << int(r) << '\n';
    }
    setServices(nullptr);
    return 0;
}
