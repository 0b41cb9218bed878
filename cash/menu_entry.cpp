// pcajamin: the cash entry of the session's user, branch and day, opened
// straight from a menu option.

#include "cash/parts.h"
#include "framework/core/services.h"
#include "framework/frames/procedure.h"

namespace vuk::cash {

using namespace ui;

void registerMenuEntry() {
    ProcedureDef p(QStringLiteral("pcajamin"), QStringLiteral("PCajaMin"),
                   QStringLiteral("PCajaMin"));
    p.body = [](Procedure& run) {
        const Date today(services().today());
        Value user(0), userName(Text(10)), station(Text(10)), branch(0), branchName(Text(15)),
            company(Text(40));
        run.call(QStringLiteral("puspusu"), {user, userName, station, branch, branchName, company});
        Value lock = Value(today);
        run.call(QStringLiteral("pconpref"), {lock, 0, " "});
        Value day = Value(Date());
        run.call(QStringLiteral("wpidefch"), {Value(today), "del Asiento", day});
        if (day.date().isEmpty()) {
            services().error(QStringLiteral("La Fecha no puede ser nula"));
            return;
        }
        // Unlike the list's Agregar, the lock date itself is refused here.
        if (day.date() > today || day.date() <= lock.date()) {
            services().error(QString::fromUtf8(
                "La Fecha no puede ser mayor que hoy, ni menor o igual a la de bloqueo"));
            return;
        }
        Value number(0);
        run.call(QStringLiteral("pcassis"), {"CYF", "S", day, branch, number, "", user});
        run.call(QStringLiteral("wcaja"), {number});
    };
    registerProcedure(p);
}

}  // namespace vuk::cash
