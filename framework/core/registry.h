#pragma once
// Programs are started by name. Arguments pass by reference: the callee works
// on temporaries, and after the call every variable the caller passed receives
// its temporary back, converted to its own kind and shape; literals are passed
// by value and receive nothing.

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "framework/values/values.h"

namespace vuk {

using Args = std::vector<Value>;
using ProgramFn = std::function<void(Args& args)>;

// One argument of a call: a caller's variable (by reference) or a literal.
class Arg {
  public:
    Arg(Value& var) : ref_(&var), lit_(var) {}  // NOLINT: a variable is passed by reference
    Arg(const Value& lit) : lit_(lit) {}        // NOLINT
    Arg(Value&& lit) : lit_(std::move(lit)) {}  // NOLINT
    Arg(int n) : lit_(n) {}                     // NOLINT
    Arg(const char* s) : lit_(s) {}             // NOLINT
    Arg(const QString& s) : lit_(s) {}          // NOLINT
    static Arg byValue(const Value& v) { return Arg(Value(v)); }

    Value* ref() const { return ref_; }
    const Value& value() const { return ref_ ? *ref_ : lit_; }

  private:
    Value* ref_ = nullptr;
    Value lit_;
};

struct CallRecord {
    QString name;
    Args in;
    Args out;
};

class Registry {
  public:
    static Registry& instance();

    // `name` is the lower-case program name; `display` its mixed-case name as
    // the program name field shows it (WPaises).
    void add(const QString& name, ProgramFn fn, const QString& display = {});
    bool has(const QString& name) const;
    QString displayName(const QString& name) const;
    QStringList names() const;
    // Counts every add: what was registered has stayed as it was while this
    // stays the same.
    uint64_t additions() const { return additions_; }

    // Runs the program; an unknown name shows one line in the error window and
    // changes nothing. Returns false then.
    bool call(const QString& name, std::vector<Arg> args = {});

    // Tests: replace a program by name, and read what was called.
    void intercept(const QString& name, ProgramFn fn);
    void clearIntercepts();
    const std::vector<CallRecord>& log() const { return log_; }
    // The program keeps no log: every call would stay in memory for the
    // whole run (tests keep it, which is the default).
    void setLogging(bool on) { logging_ = on; }
    void clearLog() { log_.clear(); }
    // Calls of one program, in order.
    std::vector<CallRecord> calls(const QString& name) const;

  private:
    struct Entry {
        ProgramFn fn;
        QString display;
    };
    // Hashed: a screen's LOAD may call a program for every row it reads.
    std::unordered_map<QString, Entry> programs_;
    std::unordered_map<QString, ProgramFn> intercepts_;
    std::vector<CallRecord> log_;
    bool logging_ = true;
    uint64_t additions_ = 0;
};

// What a call of a program not built yet says, from the menu, a button or
// an option alike.
QString notBuiltLine(const QString& name);

inline bool call(const QString& name, std::vector<Arg> args = {}) {
    return Registry::instance().call(name, std::move(args));
}

}  // namespace vuk
