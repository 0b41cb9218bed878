#include "app/startup.h"

#include <QUrl>

#include "app/register_all.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/secrets.h"
#include "framework/core/session.h"
#include "framework/output/destination.h"

namespace vuk::app {

namespace {

std::optional<QString> env(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
    return qEnvironmentVariable(name);
}

// A database address as it may be shown: without a password in it.
QString shownUrl(const QString& url) {
    if (!url.contains(QLatin1String("://"))) return url;
    return QUrl(url).toDisplayString(QUrl::RemovePassword);
}

constexpr int kSupervisor = 1;

}  // namespace

Unattended Unattended::fromEnvironment() {
    Unattended u;
    // Read once: no later reader of the environment (a program it starts,
    // a crash report, /proc) finds the passwords.
    u.supervisorPassword = takeSecret("VUK_SUPERVISOR_PASSWORD");
    u.user = env("VUK_USER");
    u.password = takeSecret("VUK_PASSWORD");
    return u;
}

Startup::Startup(QString dbUrl, QString workstation, Unattended unattended, Prompts prompts)
    : url_(std::move(dbUrl)),
      workstation_(std::move(workstation)),
      unattended_(std::move(unattended)),
      prompts_(std::move(prompts)) {
    if (url_.trimmed().isEmpty()) url_ = QString::fromLatin1(kDefaultDb);
}

Startup::~Startup() {
    if (unattended_.password) auth::wipe(*unattended_.password);
    if (unattended_.supervisorPassword) auth::wipe(*unattended_.supervisorPassword);
    Context& c = Context::instance();
    if (c.hasDb() && &c.db() == db_.get()) c.setDb(nullptr);
}

bool Startup::fail(int code, const QString& line) {
    exit_ = code;
    if (!line.isEmpty() && prompts_.show) prompts_.show(line);
    return false;
}

bool Startup::run() {
    if (!(openDatabase() && prepareSchema() && firstPassword() && logIn())) return false;
    // Exports named without a folder go to the installation's export folder.
    loadExportDirectory();
    return true;
}

bool Startup::openDatabase() {
    QString error;
    db_ = data::Database::open(url_, &error);
    if (!db_) {
        // The data layer's own lead is left out so that it is not said twice.
        const QString lead = QStringLiteral("No se pudo abrir la base de datos");
        if (error.startsWith(lead)) error = error.mid(lead.size()).remove(0, 1);
        return fail(kExitDatabase,
                    QStringLiteral("%1 %2: %3").arg(lead, shownUrl(url_), error.simplified()));
    }
    // Seeds and the session services read the database through the context.
    Context::instance().setDb(db_.get());
    return true;
}

bool Startup::initDatabase() {
    access_.mode = data::SchemaAccess::Mode::Upgrade;
    return openDatabase() && prepareSchema();
}

bool Startup::prepareSchema() {
    registerAll();
    data::SchemaAccess access = access_;
    if (prompts_.waiting && !access.waiting)
        access.waiting = [this](int ms) {
            prompts_.waiting(ms < 0 ? QString() : QString::fromUtf8(kWaitingOther));
        };
    const QString error = data::ensureSchema(*db_, access, &created_);
    if (!error.isEmpty()) {
        return fail(kExitDatabase,
                    QStringLiteral("No se pudo preparar la base de datos: %1").arg(error));
    }
    return true;
}

bool Startup::askNewPassword(int user, const QString& userName) {
    if (!prompts_.newPassword) return fail(kExitCancelled, {});
    for (int attempt = 0; attempt < kLoginTries; ++attempt) {
        std::optional<NewPassword> given = prompts_.newPassword(userName);
        if (!given) return fail(kExitCancelled, {});
        struct Wiped {
            NewPassword& p;
            ~Wiped() {
                auth::wipe(p.first);
                auth::wipe(p.second);
            }
        } wiped{*given};
        if (given->first.isEmpty()) {
            if (prompts_.show) prompts_.show(QString::fromUtf8(kEmptyPassword));
            continue;
        }
        if (given->first != given->second) {
            if (prompts_.show) prompts_.show(QString::fromUtf8(kPasswordsDiffer));
            continue;
        }
        if (!setPassword(*db_, user, given->first)) {
            return fail(kExitDatabase, QStringLiteral("No se pudo guardar la contraseña"));
        }
        return true;
    }
    return fail(kExitLogin, {});
}

bool Startup::firstPassword() {
    if (hasPassword(*db_, kSupervisor)) return true;
    if (unattended_.supervisorPassword) {
        if (unattended_.supervisorPassword->isEmpty()) {
            return fail(kExitLogin, QString::fromUtf8(kEmptyPassword));
        }
        if (!setPassword(*db_, kSupervisor, *unattended_.supervisorPassword)) {
            return fail(kExitDatabase, QStringLiteral("No se pudo guardar la contraseña"));
        }
        return true;
    }
    return askNewPassword(kSupervisor, sessionFor(*db_, kSupervisor, workstation_).userName);
}

bool Startup::logIn() {
    // Unattended: one try, no dialog.
    if (unattended_.logsIn()) {
        const LoginResult r =
            login(*db_, *unattended_.user, *unattended_.password, workstation_, &session_);
        auth::wipe(*unattended_.password);
        if (r != LoginResult::Ok) {
            return fail(r == LoginResult::DbError ? kExitDatabase : kExitLogin, loginMessage(r));
        }
        // Nobody is there to choose the new password: the menu stays closed.
        if (mustChangePassword(*db_, session_.user)) {
            session_ = Session{};
            return fail(kExitLogin, QString::fromUtf8(kChangeDue));
        }
        Context::instance().setSession(session_);
        return true;
    }

    if (!prompts_.login) return fail(kExitCancelled, {});
    for (int attempt = 1; attempt <= kLoginTries; ++attempt) {
        std::optional<Credentials> given = prompts_.login(attempt);
        if (!given) return fail(kExitCancelled, {});
        const LoginResult r = login(*db_, given->user, given->password, workstation_, &session_);
        auth::wipe(given->password);
        if (r == LoginResult::DbError) return fail(kExitDatabase, loginMessage(r));
        if (r != LoginResult::Ok) {
            if (prompts_.show) prompts_.show(loginMessage(r));
            continue;
        }
        Context::instance().setSession(session_);
        // A password the administrator reset is replaced before work begins.
        if (mustChangePassword(*db_, session_.user) &&
            !askNewPassword(session_.user, session_.userName)) {
            Context::instance().setSession(Session{});
            return false;
        }
        return true;
    }
    return fail(kExitLogin, {});
}

StartResult Startup::startProgram(const QString& program) {
    const StartResult r = app::startProgram(*db_, session_.user, program, prompts_.show);
    if (r != StartResult::Started) exit_ = kExitProgram;
    return r;
}

}  // namespace vuk::app
