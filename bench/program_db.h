#pragma once
// A benchmark's database with the program on it: the scratch database of
// either engine with the schema, the raw engine's connection beside the
// data layer's, every program registered and the benchmarks' session
// started.

#include <memory>

#include "app/register_all.h"
#include "bench/engines.h"
#include "bench/session.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"

namespace vuk::bench {

struct ProgramDb {
    ScratchDb scratch;  // dropped last
    std::unique_ptr<data::Database> db;
    bool pg = false;
    sqlite3* raw = nullptr;
    PGconn* rawPg = nullptr;
    QString error;
    ScriptedServices svc;
    std::unique_ptr<ui::ScriptedHost> host;

    // The database of `name` with the schema, and the raw connection; false
    // with `error` set.
    bool open(const char* name) {
        setServices(&svc);
        app::registerAll();
        const QString url = scratch.url(name, &error);
        if (url.isEmpty()) return false;
        pg = scratch.pg();
        db = data::Database::open(url, &error);
        if (!db) return false;
        error = data::ensureSchema(*db);
        if (!error.isEmpty()) return false;
        if (pg) {
            rawPg = PQconnectdb(url.toUtf8().constData());
            if (PQstatus(rawPg) == CONNECTION_OK) {
                // Planned for its values at every run, as the data layer's
                // connection plans its statements.
                PQclear(PQexec(rawPg, "SET plan_cache_mode = force_custom_plan"));
                return true;
            }
            error = QString::fromUtf8(PQerrorMessage(rawPg));
            return false;
        }
        if (!(raw = sqliteHandle(*db))) {
            error = "no native handle";
            return false;
        }
        return true;
    }

    // After the fill: the data layer's connection is the program's.
    void start() {
        Context::instance().setDb(db.get());
        startSession();
        host = std::make_unique<ui::ScriptedHost>();
    }

    ~ProgramDb() {
        ui::closeAllScreens();
        host.reset();
        Context::instance().setDb(nullptr);
        db.reset();
        if (rawPg) PQfinish(rawPg);
        setServices(nullptr);
    }
};

}  // namespace vuk::bench
