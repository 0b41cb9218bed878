#include "framework/core/registry.h"

#include <cstdint>
#include <deque>

#include "framework/core/services.h"

namespace vuk {

namespace {
QString key(const QString& name) {
    return name.trimmed().toLower();
}
}  // namespace

Registry& Registry::instance() {
    static Registry r;
    return r;
}

void Registry::add(const QString& name, ProgramFn fn, const QString& display) {
    const QString k = key(name);
    programs_[k] = Entry{std::move(fn), display.isEmpty() ? k : display};
    ++additions_;
}

bool Registry::has(const QString& name) const {
    const QString k = key(name);
    return programs_.count(k) > 0 || intercepts_.count(k) > 0;
}

QString Registry::displayName(const QString& name) const {
    auto it = programs_.find(key(name));
    return it == programs_.end() ? key(name) : it->second.display;
}

QStringList Registry::names() const {
    QStringList out;
    for (const auto& [k, e] : programs_) out << k;
    out.sort();
    return out;
}

bool Registry::call(const QString& name, std::vector<Arg> args) {
    // Names are mostly written as registered: the folding only when not.
    auto p = programs_.find(name);
    const QString k = p != programs_.end() ? name : key(name);
    if (p == programs_.end()) p = programs_.find(k);

    // The callee works on temporaries: a program that changes an argument and
    // then fails half-way still hands back only what it left in them. Their
    // vector is kept per nesting depth: some grids call a program per row.
    thread_local std::deque<Args> pool;
    thread_local size_t depth = 0;
    if (pool.size() <= depth) pool.emplace_back();
    Args& temps = pool[depth];
    struct Nested {
        Args& temps;
        size_t& depth;
        ~Nested() {
            temps.clear();
            --depth;
        }
    } nested{temps, ++depth};
    temps.clear();
    temps.reserve(args.size());
    for (const Arg& a : args) temps.push_back(a.value());

    // Logged before running so that nested calls follow their caller in order.
    const size_t entry = logging_ ? log_.size() : SIZE_MAX;
    if (logging_) log_.push_back(CallRecord{k, temps, temps});

    // Copied: a program may add or intercept programs while it runs.
    ProgramFn fn;
    if (auto it = intercepts_.empty() ? intercepts_.end() : intercepts_.find(k);
        it != intercepts_.end()) {
        fn = it->second;
    } else if (p != programs_.end()) {
        fn = p->second.fn;
    }
    if (!fn) {
        services().error(notBuiltLine(name));
        return false;
    }

    fn(temps);

    if (entry < log_.size()) log_[entry].out = temps;
    for (size_t i = 0; i < args.size() && i < temps.size(); ++i) {
        if (Value* var = args[i].ref()) var->receive(std::move(temps[i]));
    }
    return true;
}

QString notBuiltLine(const QString& name) {
    return QStringLiteral("Programa no disponible todavía: %1").arg(name.trimmed());
}

void Registry::intercept(const QString& name, ProgramFn fn) {
    intercepts_[key(name)] = std::move(fn);
}

void Registry::clearIntercepts() {
    intercepts_.clear();
}

std::vector<CallRecord> Registry::calls(const QString& name) const {
    const QString k = key(name);
    std::vector<CallRecord> out;
    for (const CallRecord& r : log_) {
        if (r.name == k) out.push_back(r);
    }
    return out;
}

}  // namespace vuk
