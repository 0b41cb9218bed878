#pragma once
// The PostgreSQL side of the ratio benchmarks: a database of their own on
// the server that VUK_TEST_PG names (test.sh starts one; without it they
// skip), and libpq straight on it for the raw side.

#include <libpq-fe.h>
#include <unistd.h>

#include <QString>
#include <QUrl>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "data/dialect.h"

namespace vuk::bench {

inline QString pgServer() {
    return QString::fromLocal8Bit(qgetenv("VUK_TEST_PG"));
}

// The engines to run on, with the word that ends their benchmarks' names.
inline std::vector<std::pair<data::Engine, std::string>> engines() {
    std::vector<std::pair<data::Engine, std::string>> out{{data::Engine::SQLite, "sqlite"}};
    if (!pgServer().isEmpty()) out.emplace_back(data::Engine::PostgreSQL, "pg");
    return out;
}

// A new database, dropped again with this object; `raw` is a connection of
// its own to it.
class PgDatabase {
  public:
    explicit PgDatabase(const char* what) {
        if (pgServer().isEmpty()) {
            error = "VUK_TEST_PG is not set";
            return;
        }
        admin_ = PQconnectdb(pgServer().toUtf8().constData());
        if (PQstatus(admin_) != CONNECTION_OK) {
            error = PQerrorMessage(admin_);
            return;
        }
        name_ = QStringLiteral("vuk_bench_%1_%2").arg(QLatin1String(what)).arg(getpid());
        // As the tests make theirs: code-point order, UTF-8 character classes.
        if (!exec(admin_, "CREATE DATABASE " + name_.toStdString() +
                              " TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE "
                              "'C.UTF-8'") &&
            !exec(admin_,
                  "CREATE DATABASE " + name_.toStdString() + " TEMPLATE template0 ENCODING 'UTF8'"))
            return;
        made_ = true;
        QUrl u(pgServer());
        u.setPath("/" + name_);
        url = u.toString();
        raw = PQconnectdb(url.toUtf8().constData());
        if (PQstatus(raw) != CONNECTION_OK) error = PQerrorMessage(raw);
    }
    ~PgDatabase() {
        if (raw) PQfinish(raw);
        if (made_) exec(admin_, "DROP DATABASE IF EXISTS " + name_.toStdString() + " WITH (FORCE)");
        if (admin_) PQfinish(admin_);
    }
    PgDatabase(const PgDatabase&) = delete;
    PgDatabase& operator=(const PgDatabase&) = delete;

    bool ok() const { return error.empty() && raw; }
    // A statement with no rows wanted on a connection; false with `error` set.
    bool exec(PGconn* c, const std::string& sql) {
        PGresult* r = PQexec(c, sql.c_str());
        const ExecStatusType s = PQresultStatus(r);
        const bool good = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
        if (!good) error = PQresultErrorMessage(r);
        PQclear(r);
        return good;
    }
    bool exec(const std::string& sql) { return exec(raw, sql); }

    QString url;
    PGconn* raw = nullptr;
    std::string error;

  private:
    PGconn* admin_ = nullptr;
    QString name_;
    bool made_ = false;
};

// A value of a result as the raw side reads it: whole numbers into an
// int64, the others into a QString.
inline void readPgValue(const PGresult* r, int row, int col, int64_t* sum, qsizetype* chars) {
    const char* p = PQgetvalue(r, row, col);
    const int n = PQgetlength(r, row, col);
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(p, p + n, v);
    if (ec == std::errc() && end == p + n)
        *sum += v;
    else
        *chars += QString::fromUtf8(p, n).size();
}

// The statement with its values, planned for them as every run of libpq's
// unnamed statement is: the best plan the server makes for these values.
inline PGresult* pgRun(PGconn* c, const std::string& sql, const std::vector<std::string>& values) {
    std::vector<const char*> ptrs;
    for (const std::string& v : values) ptrs.push_back(v.c_str());
    return PQexecParams(c, sql.c_str(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr,
                        0);
}

}  // namespace vuk::bench
