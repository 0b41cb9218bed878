#pragma once
// What a screen test holds in the context while it runs: its database and
// scripted services, no program intercepted nor call logged from an earlier
// test; and, when it ends, every screen closed, its open transaction rolled
// back and the context empty again. Also the calls a test reads back.

#include <QList>
#include <QStringList>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"

namespace vuk::test {

inline void enterScreens(data::Database* db, Services& svc) {
    Context::instance().setDb(db);
    setServices(&svc);
    auto& reg = Registry::instance();
    reg.clearIntercepts();
    reg.clearLog();
}

inline void leaveScreens(data::Database* db) {
    ui::closeAllScreens();
    auto& reg = Registry::instance();
    reg.clearIntercepts();
    reg.clearLog();
    if (db && db->inTransaction()) db->rollback();
    Context::instance().setDb(nullptr);
    setServices(nullptr);
}

// Runs `fn` as another workstation: the context's connection is `other`
// while it runs, `mine` again after.
template <class Fn>
auto asWorkstation(data::Database& other, data::Database& mine, Fn fn) {
    Context::instance().setDb(&other);
    auto r = fn(other);
    Context::instance().setDb(&mine);
    return r;
}

// The arguments of every call of a program as texts: those it was handed,
// or with `out` those it handed back.
inline QList<QStringList> callTexts(const QString& program, bool out = false) {
    QList<QStringList> all;
    for (const CallRecord& c : Registry::instance().calls(program)) {
        QStringList args;
        for (const Value& v : out ? c.out : c.in) args << v.str();
        all << args;
    }
    return all;
}

}  // namespace vuk::test
