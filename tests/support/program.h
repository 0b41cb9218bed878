#pragma once
// The whole program over a test's database, as every screen fixture opens
// and closes it: the scripted services, every program registered, the
// schema, the database and the session in the context, and no program
// intercepted nor call logged from an earlier test.
//
//   ASSERT_EQ(test::openProgram(db, url, svc, test::seat(7, "MARIA", "CAJA1", 1)), QString());

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "framework/output/report.h"
#include "tests/support/testdb.h"
#include "values/mask.h"

namespace vuk::test {

// The session of a user at a workstation of a branch.
inline Session seat(int user, const QString& userName, const QString& workstation, int branch,
                    const QString& branchName = {}, const QString& company = {}) {
    return {user, userName, workstation, branch, branchName, company, {}};
}

// Empty when open, else what failed. `beforeSchema` declares what the
// schema needs beyond the registered programs' tables.
inline QString openProgram(std::unique_ptr<data::Database>& db, const QString& url, Services& svc,
                           const Session& session, const std::function<void()>& beforeSchema = {}) {
    setServices(&svc);
    app::registerAll();
    if (beforeSchema) beforeSchema();
    if (QString error = withSchema(db, url); !error.isEmpty()) return error;
    Context::instance().setDb(db.get());
    Context::instance().setSession(session);
    auto& reg = Registry::instance();
    reg.clearIntercepts();
    reg.clearLog();
    return {};
}

// The columns of currencies (and of customers) that documents join,
// declared where the test program does not link their subsystems.
inline void declareJoined(bool customers) {
    auto& cat = data::Catalogue::instance();
    if (!cat.table("MONEDA"))
        cat.add(data::table("MONEDA",
                            {data::smallint("Cod_moneda", 2), data::text("Simbolo_mo", 5)},
                            {"Cod_moneda"}));
    if (customers && !cat.table("DEUDOR"))
        cat.add(data::table("DEUDOR",
                            {data::integer("Nro_deudor", 6), data::text("Nom_deudor", 30)},
                            {"Nro_deudor"}));
}

// What openProgram did, undone, every screen closed and no report's
// preview caught.
inline void closeProgram() {
    ui::closeAllScreens();
    setPreviewHook({});
    auto& reg = Registry::instance();
    reg.clearIntercepts();
    reg.clearLog();
    Context::instance().setDb(nullptr);
    Context::instance().setSession(Session());
    setServices(nullptr);
}

// How a call's argument reads in a test's list of calls.
inline QString argText(const Value& v) {
    return v.str();
}
inline QString argTrimmed(const Value& v) {
    return v.str().trimmed();
}
inline QString argDated(const Value& v) {
    return v.isDate() ? formatDate(v.date()) : v.str();
}

// The calls logged since the log was last cleared, "name(arg|arg|...)", of
// the programs `keep` keeps (every one when it is empty).
inline QStringList loggedCalls(const std::function<bool(const QString&)>& keep = {},
                               QString (*arg)(const Value&) = argText,
                               const QString& between = QStringLiteral("|")) {
    QStringList out;
    for (const CallRecord& c : Registry::instance().log()) {
        if (keep && !keep(c.name)) continue;
        QStringList args;
        for (const Value& v : c.in) args << arg(v);
        out << c.name + QLatin1Char('(') + args.join(between) + QLatin1Char(')');
    }
    return out;
}
// Those of every program but the ones skipped, and those of the programs named.
inline QStringList callsExcept(const QStringList& skipped, QString (*arg)(const Value&) = argText,
                               const QString& between = QStringLiteral("|")) {
    return loggedCalls([&](const QString& name) { return !skipped.contains(name); }, arg, between);
}
inline QStringList callsAmong(const QStringList& programs, QString (*arg)(const Value&) = argText,
                              const QString& between = QStringLiteral("|")) {
    return loggedCalls([&](const QString& name) { return programs.contains(name); }, arg, between);
}

// The log cleared and what the services showed forgotten.
inline void forgetShown(ScriptedServices& svc) {
    Registry::instance().clearLog();
    svc.errors.clear();
    svc.boxes.clear();
    svc.statuses.clear();
}

}  // namespace vuk::test
