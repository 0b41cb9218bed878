#pragma once
// The program's start: database, tables and programs, schema, the
// supervisor's first password, login. Every question to a person is a
// function given in, so that tests script the whole start without dialogs.

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/launch.h"
#include "data/schema.h"
#include "framework/core/context.h"

namespace vuk::app {

// Exit codes of the program.
enum : int {
    kExitOk = 0,
    kExitCancelled = 1,  // the person closed a start-up dialog
    kExitDatabase = 2,
    kExitLogin = 3,
    kExitProgram = 4,  // --program refused or not available
    kExitUsage = 64,
};

// Scripted set-up and unattended runs (environment variables).
struct Unattended {
    std::optional<QString> supervisorPassword;  // VUK_SUPERVISOR_PASSWORD
    std::optional<QString> user;                // VUK_USER
    std::optional<QString> password;            // VUK_PASSWORD
    static Unattended fromEnvironment();
    bool logsIn() const { return user.has_value() && password.has_value(); }
};

struct Credentials {
    QString user;
    QString password;
};

struct NewPassword {
    QString first;
    QString second;  // typed again
};

struct Prompts {
    // A new password for the named user, typed twice; nullopt: cancelled.
    std::function<std::optional<NewPassword>(const QString& userName)> newPassword;
    // User (name or code) and password; nullopt: cancelled. `attempt` counts
    // from 1.
    std::function<std::optional<Credentials>(int attempt)> login;
    // Shows one line: a refusal or a failure. Never given a password.
    std::function<void(const QString&)> show;
    // Shows a line while the start waits for another workstation, given
    // again every fraction of a second; an empty line takes it away.
    std::function<void(const QString&)> waiting;
};

inline constexpr int kLoginTries = 3;
inline constexpr const char* kDefaultDb = "sqlite:vuk.db";

class Startup {
  public:
    Startup(QString dbUrl, QString workstation, Unattended unattended, Prompts prompts);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // All the steps in order; false when the program must end, with
    // exitCode() telling why. On success the context holds the database and
    // the session.
    bool run();

    bool openDatabase();
    bool prepareSchema();  // registerAll() and data::ensureSchema
    // Who may change the schema and which role the workstations use;
    // Automatic with kWorkstationRole unless set.
    void setSchemaAccess(data::SchemaAccess access) { access_ = std::move(access); }
    // vuk --init-db: the schema created or brought up to date as its owner,
    // the workstations' role granted; no login.
    bool initDatabase();
    bool firstPassword();  // the supervisor's, when he has none yet
    bool logIn();

    // --program: the same rights check as the main menu.
    StartResult startProgram(const QString& program);

    int exitCode() const { return exit_; }
    bool databaseCreated() const { return created_; }
    data::Database* database() { return db_.get(); }
    const Session& session() const { return session_; }

  private:
    bool fail(int code, const QString& line);
    // Asks the new password until it is given twice alike; false: cancelled
    // or refused too often.
    bool askNewPassword(int user, const QString& userName);

    QString url_;
    QString workstation_;
    Unattended unattended_;
    Prompts prompts_;
    std::unique_ptr<data::Database> db_;
    Session session_;
    data::SchemaAccess access_{data::SchemaAccess::Mode::Automatic,
                               QString::fromLatin1(data::kWorkstationRole)};
    bool created_ = false;
    int exit_ = kExitOk;
};

// The lines the start shows.
inline constexpr const char* kWaitingOther = "Esperando a otro puesto …";
inline constexpr const char* kEmptyPassword = "La contraseña no puede quedar en blanco";
inline constexpr const char* kPasswordsDiffer = "Las contraseñas no coinciden";
inline constexpr const char* kChangeDue =
    "El usuario debe cambiar su contraseña: ingrese sin VUK_USER ni VUK_PASSWORD para elegir "
    "una nueva";

}  // namespace vuk::app
