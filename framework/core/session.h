#pragma once
// Login, passwords and the session context. The services that every screen
// asks (puspusu, pgetusua, ptienepermiso, paudit, pifsist, pfecbloq, pconpref)
// are programs registered by registerFramework() and read this.

#include <QString>

#include "framework/core/context.h"

namespace vuk {

// Registers the framework's own programs (the session, rights and audit
// services) in the registry.
void registerFramework();

// The data's lock date as the program pfecbloq gives it: nothing issued
// before it is posted to the ledger.
Date lockDate();
// Why a document issued on `issued`, whose ledger entry is `entry` (0 none),
// may not be posted: issued before the lock date `lock`, or posted already.
// Empty when it may.
QString postingRefusal(const Date& issued, const Date& lock, int64_t entry);

namespace auth {
// Salted Argon2id (libsodium crypto_pwhash_str); the clear text is never kept.
QString hashPassword(const QString& password);
bool verifyPassword(const QString& hash, const QString& password);
// Overwrites a clear text in memory where no other copy shares it, and
// empties it.
void wipe(QString& s);
}  // namespace auth

enum class LoginResult { Ok, UnknownUser, WrongPassword, Deactivated, NoPassword, DbError };
// The Spanish line shown for a refusal: one for an unknown user, a wrong
// password and a user without one.
QString loginMessage(LoginResult r);

// Failed logins of one name, a user's or one nobody has, before the next
// tries wait: 1 s, doubling up to kMaxLoginWaitMs.
inline constexpr int kFreeLoginFailures = 5;
inline constexpr int kMaxLoginWaitMs = 30000;

// The workstation name: the local setting "workstation", else the host name
// cut to 10 characters.
QString localWorkstationName();

// Checks a user (code or name) and password against the users table and the
// password hashes; fills the session (workstation, branch, company) on success.
// A name nobody has is checked against a dummy hash and counted in the
// database like a user, so that it takes the time a wrong password does;
// "dado de baja" is told only after the right password. Each try is counted
// in the database under the name's lock before it is checked, and after
// kFreeLoginFailures waits first for the time its count gives; tries sent
// together wait in turn. Each failure is audited with the workstation, a
// name nobody has without the text typed.
LoginResult login(data::Database& db, const QString& user, const QString& password,
                  const QString& workstation, Session* out);
// The session of a known user at a workstation, with no password (test
// fixtures and the scripted runs that have already authenticated).
Session sessionFor(data::Database& db, int user, const QString& workstation);
// Stores a new password hash for the user (and stamps UsuaPwdFec).
bool setPassword(data::Database& db, int user, const QString& password);
bool hasPassword(data::Database& db, int user);
// Whether the user must choose a new password at the next login; a new
// password stored by setPassword clears the mark.
bool mustChangePassword(data::Database& db, int user);
bool setMustChangePassword(data::Database& db, int user, bool must);

// The right (menu, option) of the current user; the supervisor holds all.
bool holdsRight(data::Database& db, int user, int menu, int option);
// Whether the user may start a program: some option he holds names it. A
// rights check that could not read the database refuses too, with the
// database's error in *error (a refusal leaves it empty).
bool mayStart(data::Database& db, int user, const QString& program, QString* error = nullptr);

}  // namespace vuk
