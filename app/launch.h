#pragma once
// Starting a program by name for the user of the session: the same rights
// check for the main menu and for --program.

#include <QString>
#include <functional>

namespace vuk::data {
class Database;
}

namespace vuk::app {

// Failed: the rights could not be read (the database's error is shown).
enum class StartResult { Started, Refused, Unavailable, Failed };

QString refusedLine(const QString& program);
QString unavailableLine(const QString& program);

// Refused unless some option the user holds names the program; a program the
// registry does not have yet is not started either. Either refusal is one
// line, in the error window unless `show` is given.
StartResult startProgram(data::Database& db, int user, const QString& program,
                         const std::function<void(const QString&)>& show = {});

}  // namespace vuk::app
