#pragma once
// Programs are started by name. Arguments pass by reference: the callee works
// on temporaries, and after the call every variable the caller passed receives
// its temporary back, converted to its own kind and shape; literals are passed
// by value and receive nothing.

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "values/values.h"

namespace vuk {

using Args = std::vector<Value>;
using ProgramFn = std::function<void(Args& args)>;

// One argument of a call: a caller's variable (by reference) or a literal.
class Arg {
  public:
    Arg(Value& var) : ref_(&var) {}             // NOLINT: a variable is passed by reference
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
    Value lit_;  // a variable's value is read where it stands, when the call starts
};

// The arguments of one call as its caller wrote them, `{var, "literal"}` or
// a vector made beforehand, seen where they stand: nothing is copied to
// hand them over. It lives as long as the statement of the call.
class ArgList {
  public:
    ArgList() = default;
    ArgList(std::initializer_list<Arg> args) : ArgList(args.begin(), args.size()) {}  // NOLINT
    ArgList(const std::vector<Arg>& args) : ArgList(args.data(), args.size()) {}      // NOLINT

    const Arg* begin() const { return data_; }
    const Arg* end() const { return data_ + size_; }
    size_t size() const { return size_; }
    const Arg& operator[](size_t i) const { return data_[i]; }

  private:
    ArgList(const Arg* data, size_t size) : data_(data), size_(size) {}
    const Arg* data_ = nullptr;
    size_t size_ = 0;
};

struct CallRecord {
    QString name;
    Args in;
    Args out;
};

// A program's name kept by a caller that calls it often (a grid's look-up
// on every row): the registry finds it again only after a program was
// registered or intercepted since, so a replacement always runs next.
class Program {
  public:
    explicit Program(QString name) : name_(std::move(name)) {}
    explicit Program(const char* name) : name_(QString::fromUtf8(name)) {}
    const QString& name() const { return name_; }

  private:
    friend class Registry;
    QString name_;
    // What the registry found, valid while its generation stays the same.
    mutable uint64_t generation_ = 0;
    mutable const ProgramFn* fn_ = nullptr;
    mutable const QString* key_ = nullptr;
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
    bool call(const QString& name, ArgList args = {});
    bool call(const Program& program, ArgList args = {});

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
    // Names are found as the registry keeps them (trimmed, lower case)
    // without making that form first: a grid may call a program a row.
    struct FoldedHash {
        size_t operator()(QStringView name) const;
    };
    struct FoldedEqual {
        bool operator()(QStringView a, QStringView b) const;
    };
    // Each function has a place of its own that stays while it runs, even
    // when the program is replaced meanwhile.
    using Fn = std::unique_ptr<const ProgramFn>;
    struct Entry {
        Fn fn;
        QString display;
    };
    template <class T>
    using ByName = std::unordered_map<QString, T, FoldedHash, FoldedEqual>;

    struct Found {
        const ProgramFn* fn = nullptr;
        const QString* key = nullptr;
    };
    Found find(const QString& name) const;
    bool run(Found found, const QString& name, ArgList args);
    // A function replaced or dropped while some program runs is kept until
    // the outermost call ends: it may be the one running.
    void retire(Fn fn);

    ByName<Entry> programs_;
    ByName<Fn> intercepts_;
    std::vector<Fn> retired_;
    // The callees' temporaries, one vector per nesting depth; a deque, so a
    // deeper call never moves its caller's.
    std::deque<Args> temps_;
    size_t depth_ = 0;
    std::vector<CallRecord> log_;
    bool logging_ = true;
    uint64_t additions_ = 0;
    // Changes with every add and intercept: a kept Program looks again.
    uint64_t generation_ = 1;
};

// What a call of a program not built yet says, from the menu, a button or
// an option alike.
QString notBuiltLine(const QString& name);

inline bool call(const QString& name, ArgList args = {}) {
    return Registry::instance().call(name, args);
}
inline bool call(const Program& program, ArgList args = {}) {
    return Registry::instance().call(program, args);
}

}  // namespace vuk
