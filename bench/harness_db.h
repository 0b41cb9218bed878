#pragma once
// The harness's connections: the raw side's own (its statements prepared
// once in a session, run once otherwise) and a benchmark's database at one
// size, made, its schema, filled.

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bench/harness.h"
#include "data/backend.h"
#include "data/database.h"
#include "data/schema.h"

namespace vuk::bench {

// "?" as PostgreSQL's "$n", outside quotes.
std::string dollars(const std::string& sql);
// A command's or a query's result cleared: false with `error` set when it failed.
bool pgOk(PGresult* r, std::string* error);

struct RawConn {
    sqlite3* lite = nullptr;
    PGconn* pg = nullptr;
    std::string error;
    // A session's statements are prepared once (a reload); a first open's
    // run once each.
    bool session = false;
    std::map<const Query*, sqlite3_stmt*> lite_;
    std::map<const Query*, std::string> pg_;

    ~RawConn() {
        for (auto& [q, st] : lite_) sqlite3_finalize(st);
        if (lite) sqlite3_close(lite);
        if (pg) PQfinish(pg);
    }

    std::string pgText(const Query& q) const { return q.pg.empty() ? dollars(q.sql) : q.pg; }

    sqlite3_stmt* liteStmt(const Query& q, bool keep = true) {
        if (auto it = lite_.find(&q); keep && it != lite_.end()) {
            sqlite3_reset(it->second);
            return it->second;
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v3(lite, q.sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) !=
            SQLITE_OK) {
            error = sqlite3_errmsg(lite) + std::string(": ") + q.sql;
            return nullptr;
        }
        for (size_t k = 0; k < q.values.size(); ++k) {
            const Bound& b = q.values[k];
            const int at = int(k) + 1;
            switch (b.kind) {
                case Bound::Text:
                    sqlite3_bind_text(st, at, b.value.c_str(), int(b.value.size()), SQLITE_STATIC);
                    break;
                case Bound::Int:
                    sqlite3_bind_int64(st, at, std::strtoll(b.value.c_str(), nullptr, 10));
                    break;
                case Bound::Real:
                    sqlite3_bind_double(st, at, std::strtod(b.value.c_str(), nullptr));
                    break;
            }
        }
        if (keep) lite_[&q] = st;
        return st;
    }

    // The statement's result on PostgreSQL: prepared once in a session, in
    // one round trip with its values otherwise; planned for its values.
    PGresult* pgRun(const Query& q) {
        std::vector<const char*> v;
        for (const Bound& b : q.values) v.push_back(b.value.c_str());
        PGresult* r = nullptr;
        if (!session) {
            r = PQexecParams(pg, pgText(q).c_str(), int(v.size()), nullptr, v.data(), nullptr,
                             nullptr, 0);
        } else {
            auto it = pg_.find(&q);
            if (it == pg_.end()) {
                const std::string name = "raw" + std::to_string(pg_.size());
                PGresult* p =
                    PQprepare(pg, name.c_str(), pgText(q).c_str(), int(v.size()), nullptr);
                const bool ok = PQresultStatus(p) == PGRES_COMMAND_OK;
                if (!ok) error = PQresultErrorMessage(p) + std::string(": ") + pgText(q);
                PQclear(p);
                if (!ok) return nullptr;
                it = pg_.emplace(&q, name).first;
            }
            r = PQexecPrepared(pg, it->second.c_str(), int(v.size()), v.data(), nullptr, nullptr,
                               0);
        }
        const ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
            error = PQresultErrorMessage(r) + std::string(": ") + pgText(q);
            PQclear(r);
            return nullptr;
        }
        return r;
    }
};

// ------------------------------------------------------------ the database

// A benchmark's database at one size: made, its schema, filled; dropped
// with this object.
class Db {
  public:
    Db(const Bench& b, long n, bool pg, const QTemporaryDir& dir) : pg_(pg) {
        const std::string name = b.name + "_" + std::to_string(n);
        if (!pg_) {
            file_ = dir.filePath(QString::fromStdString(name) + ".sqlite");
            QFile::remove(file_);
            url = "sqlite:" + file_;
        } else {
            const QString server = qEnvironmentVariable("VUK_TEST_PG");
            admin_ = PQconnectdb(server.toUtf8().constData());
            if (PQstatus(admin_) != CONNECTION_OK) {
                error = PQerrorMessage(admin_);
                return;
            }
            pgName_ = "vuk_bench_" + name + "_" + std::to_string(getpid());
            // As the tests make theirs: code-point order, UTF-8 character classes.
            if (!pgOk(PQexec(admin_, ("CREATE DATABASE " + pgName_ +
                                      " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                      "LC_CTYPE 'C.UTF-8'")
                                         .c_str()),
                      &error))
                return;
            made_ = true;
            QUrl u(server);
            u.setPath("/" + QString::fromStdString(pgName_));
            url = u.toString();
        }
        QString e;
        db = data::Database::open(url, &e);
        if (db) e = data::ensureSchema(*db);
        if (!db || !e.isEmpty()) {
            error = "schema: " + e.toStdString();
            return;
        }
        fill(b.fill(n));
    }
    ~Db() {
        db.reset();
        if (admin_) {
            if (made_)
                PQclear(PQexec(admin_,
                               ("DROP DATABASE IF EXISTS " + pgName_ + " WITH (FORCE)").c_str()));
            PQfinish(admin_);
        }
        if (!file_.isEmpty()) {
            for (const char* tail : {"", "-wal", "-shm"}) QFile::remove(file_ + tail);
        }
    }

    // A new connection of the raw side's.
    std::unique_ptr<RawConn> connect(bool session) const {
        auto c = std::make_unique<RawConn>();
        c->session = session;
        if (pg_) {
            c->pg = PQconnectdb(url.toUtf8().constData());
            if (PQstatus(c->pg) != CONNECTION_OK) c->error = PQerrorMessage(c->pg);
            // Planned for its values at every run: the best plan for them.
            else if (session)
                pgOk(PQexec(c->pg, "SET plan_cache_mode = force_custom_plan"), &c->error);
        } else {
            if (sqlite3_open_v2(file_.toUtf8().constData(), &c->lite, SQLITE_OPEN_READWRITE,
                                nullptr) != SQLITE_OK) {
                c->error = sqlite3_errmsg(c->lite);
                return c;
            }
            // The collation and the comparison the schema's indexes are in.
            QString e;
            if (!data::addSqliteFunctions(c->lite, &e)) c->error = e.toStdString();
        }
        return c;
    }

    QString url;
    std::unique_ptr<data::Database> db;  // the session the reloads run in
    std::string error;

  private:
    bool exec(RawConn& c, const std::string& sql) {
        if (!error.empty()) return false;
        if (c.pg) return pgOk(PQexec(c.pg, sql.c_str()), &error);
        char* msg = nullptr;
        if (sqlite3_exec(c.lite, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
        error = (msg ? msg : "failed") + std::string(": ") + sql.substr(0, 300);
        sqlite3_free(msg);
        return false;
    }

    // The filled tables' own indexes: each name with the statement that
    // makes it again.
    std::vector<std::pair<std::string, std::string>> indexes(RawConn& c,
                                                             const std::set<std::string>& tables) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const std::string& t : tables) {
            if (c.pg) {
                const char* v[] = {t.c_str()};
                PGresult* r = PQexecParams(
                    c.pg,
                    "SELECT indexname, indexdef FROM pg_indexes WHERE tablename = lower($1) AND "
                    "indexname NOT IN (SELECT conname FROM pg_constraint)",
                    1, nullptr, v, nullptr, nullptr, 0);
                for (int i = 0; PQresultStatus(r) == PGRES_TUPLES_OK && i < PQntuples(r); ++i)
                    out.emplace_back(PQgetvalue(r, i, 0), PQgetvalue(r, i, 1));
                PQclear(r);
            } else {
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(c.lite,
                                   "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND "
                                   "tbl_name = ?1 COLLATE NOCASE AND sql IS NOT NULL",
                                   -1, &st, nullptr);
                sqlite3_bind_text(st, 1, t.c_str(), -1, SQLITE_STATIC);
                while (sqlite3_step(st) == SQLITE_ROW)
                    out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                     reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
                sqlite3_finalize(st);
            }
        }
        return out;
    }

    // The rows in with the tables' indexes off, each index made once after:
    // building one over a million rows is several times quicker than
    // keeping it up to date row by row.
    void fill(const Fill& f) {
        const auto start = std::chrono::steady_clock::now();
        auto c = connect(false);
        if (!c->error.empty()) {
            error = c->error;
            return;
        }
        std::set<std::string> tables;
        for (const Step& s : f.steps)
            if (!s.table.empty()) tables.insert(s.table);
        const auto made = indexes(*c, tables);
        if (c->pg) {
            exec(*c, "SET maintenance_work_mem = '256MB'");
        } else {
            exec(*c, "PRAGMA cache_size = -262144");
            exec(*c, "PRAGMA threads = 2");
            exec(*c, "BEGIN");
        }
        for (const auto& [name, sql] : made) exec(*c, "DROP INDEX \"" + name + "\"");
        for (const Step& s : f.steps) exec(*c, c->pg ? s.pg : s.sqlite);
        for (const auto& [name, sql] : made) exec(*c, sql);
        if (!c->pg) exec(*c, "COMMIT");
        exec(*c, "ANALYZE");
        fillSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

  public:
    double fillSeconds = 0;

  private:
    bool pg_ = false;
    QString file_;
    PGconn* admin_ = nullptr;
    std::string pgName_;
    bool made_ = false;
};

}  // namespace vuk::bench
