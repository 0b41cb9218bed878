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

namespace auth {
// Salted Argon2id (libsodium crypto_pwhash_str); the clear text is never kept.
QString hashPassword(const QString& password);
bool verifyPassword(const QString& hash, const QString& password);
}  // namespace auth

enum class LoginResult { Ok, UnknownUser, WrongPassword, Deactivated, NoPassword, DbError };
QString loginMessage(LoginResult r);  // the Spanish line shown for a refusal

// The workstation name: the local setting "workstation", else the host name
// cut to 10 characters.
QString localWorkstationName();

// Checks a user (code or name) and password against the users table and the
// password hashes; fills the session (workstation, branch, company) on success.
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
// Whether the user may start a program: some option he holds names it.
bool mayStart(data::Database& db, int user, const QString& program);

}  // namespace vuk
