#include "framework/core/registry.h"

#include <cstdint>

#include "framework/core/services.h"

namespace vuk {

namespace {

QString key(const QString& name) {
    return name.trimmed().toLower();
}

// The ASCII blanks QString::trimmed() takes off.
bool blank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

char16_t folded(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// The name without its blanks on either side. Folding by hand stands for
// trimmed().toLower() only on ASCII; a name with any other character is
// folded by QString first (it never is: program names are ASCII).
QStringView inner(QStringView s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && blank(s[b].unicode())) ++b;
    while (e > b && blank(s[e - 1].unicode())) --e;
    return s.sliced(b, e - b);
}

bool ascii(QStringView s) {
    for (QChar c : s)
        if (c.unicode() >= 0x80) return false;
    return true;
}

}  // namespace

size_t Registry::FoldedHash::operator()(QStringView name) const {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (QChar c : inner(name)) h = (h ^ folded(c.unicode())) * 1099511628211ull;
    return size_t(h);
}

bool Registry::FoldedEqual::operator()(QStringView a, QStringView b) const {
    a = inner(a);
    b = inner(b);
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (folded(a[i].unicode()) != folded(b[i].unicode())) return false;
    return true;
}

Registry& Registry::instance() {
    static Registry r;
    return r;
}

void Registry::retire(Fn fn) {
    if (depth_ > 0 && fn) retired_.push_back(std::move(fn));
}

void Registry::add(const QString& name, ProgramFn fn, const QString& display) {
    const QString k = key(name);
    Entry& e = programs_[k];
    retire(std::move(e.fn));
    e = Entry{std::make_unique<const ProgramFn>(std::move(fn)), display.isEmpty() ? k : display};
    ++additions_;
    ++generation_;
}

bool Registry::has(const QString& name) const {
    const Found f = find(name);
    return f.key != nullptr;
}

QString Registry::displayName(const QString& name) const {
    const QString k = ascii(name) ? name : key(name);
    auto it = programs_.find(k);
    return it == programs_.end() ? key(name) : it->second.display;
}

QStringList Registry::names() const {
    QStringList out;
    for (const auto& [k, e] : programs_) out << k;
    out.sort();
    return out;
}

Registry::Found Registry::find(const QString& asked) const {
    const bool plain = ascii(asked);
    const QString folded = plain ? QString() : key(asked);
    const QString& name = plain ? asked : folded;
    Found f;
    if (!intercepts_.empty()) {
        if (auto it = intercepts_.find(name); it != intercepts_.end()) {
            f.fn = it->second.get();
            f.key = &it->first;
            return f;
        }
    }
    if (auto it = programs_.find(name); it != programs_.end()) {
        f.fn = it->second.fn.get();
        f.key = &it->first;
    }
    return f;
}

bool Registry::call(const QString& name, ArgList args) {
    return run(find(name), name, args);
}

// A kept program saves finding its name a call: without it the grids that
// call a program a row (the order book, the quotes list) reloaded about a
// tenth slower, measured on both engines.
bool Registry::call(const Program& program, ArgList args) {
    if (program.generation_ != generation_) {
        const Found f = find(program.name_);
        program.fn_ = f.fn;
        program.key_ = f.key;
        program.generation_ = generation_;
    }
    return run(Found{program.fn_, program.key_}, program.name_, args);
}

bool Registry::run(Found found, const QString& name, ArgList args) {
    // The callee works on temporaries: a program that changes an argument and
    // then fails half-way still hands back only what it left in them. Their
    // vector is kept per nesting depth: some grids call a program per row.
    if (temps_.size() <= depth_) temps_.emplace_back();
    Args& temps = temps_[depth_++];
    struct Nested {
        Registry& r;
        Args& temps;
        ~Nested() {
            temps.clear();
            if (--r.depth_ == 0) r.retired_.clear();
        }
    } nested{*this, temps};
    temps.clear();
    temps.reserve(args.size());
    for (const Arg& a : args) temps.push_back(a.value());

    // Logged before running so that nested calls follow their caller in order.
    const size_t entry = logging_ ? log_.size() : SIZE_MAX;
    if (logging_) log_.push_back(CallRecord{found.key ? *found.key : key(name), temps, temps});

    if (!found.fn || !*found.fn) {
        services().error(notBuiltLine(name));
        return false;
    }

    // Through its own place, not a copy: a program that adds or intercepts
    // programs while it runs leaves its own function where it is until the
    // outermost call ends.
    (*found.fn)(temps);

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
    Fn& slot = intercepts_[key(name)];
    retire(std::move(slot));
    slot = std::make_unique<const ProgramFn>(std::move(fn));
    ++generation_;
}

void Registry::clearIntercepts() {
    for (auto& [k, fn] : intercepts_) retire(std::move(fn));
    intercepts_.clear();
    ++generation_;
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
