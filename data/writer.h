#pragma once
// What the writers of business rows share: statements prepared by name from
// their literal text, the value a code column binds, the error a writer
// hands back, and the hook a kill test stops a writer with between two of
// its steps, as if the workstation died there.

#include <QString>
#include <functional>
#include <utility>

#include "data/database.h"

namespace vuk::data {

inline Statement& prep(Database& db, const char* name, const char* sql) {
    return db.prepare(QString::fromLatin1(name), QString::fromUtf8(sql));
}

// A code column's value (a folder's type, a document's type) at its width.
inline Value codeValue(int width, const QString& code) {
    return Value(Text(width, code));
}
// A document's or a transfer's type as its seven-character keys bind it.
inline Value typeValue(const QString& tip) {
    return codeValue(7, tip.trimmed());
}

// The writer's answer when it cannot go on: the message for the caller (when
// it asks for one) and false.
inline bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

// One writer's steps as a kill test sees them: the test's hook is asked
// before each step and answers false where the writer is to stop.
class FaultHook {
  public:
    using Hook = std::function<bool(const QString& step)>;
    void set(Hook hook) { hook_ = std::move(hook); }
    // Whether the writer goes on past `step`: always, but for a test.
    bool ask(const char* step) const { return !hook_ || hook_(QString::fromUtf8(step)); }

  private:
    Hook hook_;
};

// The names a writer of rows works with, for `using namespace
// data::writing;` in its room.
namespace writing {
using data::codeValue;
using data::Database;
using data::fail;
using data::kDuplicate;
using data::kFailed;
using data::kHeld;
using data::kNoMoreRows;
using data::kRow;
using data::prep;
using data::Statement;
using data::typeValue;
}  // namespace writing

}  // namespace vuk::data
