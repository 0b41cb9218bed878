#pragma once
// Secrets handed in through the environment (a login's password, the
// certificate's, the mail server's): read once, then taken out of it. The
// value's bytes are overwritten where the process's first environment holds
// them too, which /proc/PID/environ shows and unsetenv leaves as it was.

#include <QString>
#include <optional>

namespace vuk {

// The value of the environment variable `name`, which is then gone from the
// environment and from the process's first environment block; nullopt when
// it is not set.
std::optional<QString> takeSecret(const char* name);

// The same for a secret read again later (a certificate's password at each
// signature): the environment's value when one was set since the last
// read, else the one kept from then; nullopt when there never was one.
std::optional<QString> keptSecret(const char* name);

}  // namespace vuk
