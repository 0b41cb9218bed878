// docs_workstation URL COUNT: saves COUNT confirmed invoices of customer 10
// and posts each, as one workstation does; prints one line per refusal and
// ends with the number of refusals (0 when none).

#include <QCoreApplication>
#include <QTextStream>

#include "app/register_all.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/core/session.h"
#include "sales/entry.h"

using namespace vuk;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        out << "uso: docs_workstation URL CANTIDAD\n";
        return 100;
    }
    ScriptedServices svc;
    setServices(&svc);
    app::registerAll();
    QString error;
    auto db = data::Database::open(args[1], &error);
    if (!db) {
        out << error << '\n';
        return 100;
    }
    Context::instance().setDb(db.get());
    Context::instance().setSession(sessionFor(*db, 1, QStringLiteral("PUESTO")));
    int refused = 0;
    const int count = args[2].toInt();
    for (int k = 0; k < count; ++k) {
        sales::docs::Header h;
        h.tip = QStringLiteral("FC");
        h.emi = Date(2026, 12, 27);
        h.deudor = 10;
        // The second number of the line runs through 1 to 7 and starts again: k = 0 gives 1, k = 6
        // gives 7, k = 7 gives 1. A single process therefore spreads its invoices over seven
        // codes.
        const std::vector<sales::docs::Line> lines = {
            {Num(1), Num(k % 7 + 1), *Num::parse(u"12.50", 5), *Num::parse(u"22", 2),
             Num::fromRaw(0, 2), 0}};
        // Posting needs h.nro, which nothing here sets before saveConfirmed, so it is tried only
        // after a save that succeeded. An invoice adds at most one to refused, whichever of the
        // two steps fails.
        if (!sales::docs::saveConfirmed(*db, h, lines, &error)) {
            out << "grabar: " << error << '\n';
            ++refused;
        } else if (!sales::docs::post(*db, h.tip, h.nro, &error)) {
            out << "asiento " << h.nro << ": " << error << '\n';
            ++refused;
        }
    }
    for (const QString& e : svc.errors) out << "error: " << e << '\n';
    // The context was given a bare pointer and db still owns the connection, so the pointer is
    // cleared before db goes out of scope.
    Context::instance().setDb(nullptr);
    setServices(nullptr);
    // The cap at 99 keeps 100 free for a wrong call or a database that does not open. It also
    // stops a large count from wrapping in an eight-bit exit status, where 256 would read as 0,
    // that is, as no refusal.
    return std::min(refused + int(svc.errors.size()), 99);
}
