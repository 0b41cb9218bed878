#pragma once
// The session context of this program run: who works, where, on which
// database. Set once at login (or by a test fixture).

#include <QDate>
#include <QString>

#include "data/database.h"

namespace vuk {

struct Session {
    int user = 0;         // 1 is the supervisor
    QString userName;     // 10
    QString workstation;  // 10
    int branch = 0;       // 0: the workstation has lost its branch
    QString branchName;   // 15
    QString company;      // 40
    QString appDir;       // 40
};

class Context {
  public:
    static Context& instance();

    data::Database& db() { return *db_; }
    bool hasDb() const { return db_ != nullptr; }
    // Not owned. Its notices (a lost connection made again) go to the
    // error window.
    void setDb(data::Database* db);
    Session& session() { return session_; }
    void setSession(const Session& s) { session_ = s; }

  private:
    data::Database* db_ = nullptr;
    Session session_;
};

inline data::Database& db() {
    return Context::instance().db();
}
inline Session& session() {
    return Context::instance().session();
}

}  // namespace vuk
