#include <QDir>
#include <algorithm>
#include <exception>

#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "framework/frames/screen.h"

namespace vuk::ui {

namespace {

std::map<QString, std::shared_ptr<Screen>>& instances() {
    static std::map<QString, std::shared_ptr<Screen>> m;
    return m;
}

}  // namespace

// ---------------------------------------------------------------- closing and instances

void Screen::requestClose() {
    if (busy() || !keysRunning_.empty()) return;
    if (!canLeave()) return;
    release();
}

void Screen::unload() {
    reload_ = 0;
    for (auto& f : fields_)
        if (f.secret) f.value = blankOf(f.value);
    if (takesArgument_ && launcherArgs_ && !launcherArgs_->empty()) (*launcherArgs_)[0] = arg_;
}

void Screen::release() {
    if (closed_) return;
    closing_ = true;
    auto self = shared_from_this();  // alive until the end of this call
    unload();
    closed_ = true;
    auto& m = instances();
    auto it = m.find(program_);
    if (it != m.end() && it->second.get() == this) m.erase(it);
    if (callersLine_) services().status(*callersLine_);
    notify(Closed);
}

std::shared_ptr<Screen> Screen::instance(const QString& program) {
    auto& m = instances();
    auto it = m.find(program);
    return it == m.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Screen>> Screen::openScreens() {
    std::vector<std::shared_ptr<Screen>> out;
    for (auto& [n, s] : instances()) out.push_back(s);
    return out;
}

void Screen::launch(const QString& program, Args& args,
                    const std::function<std::shared_ptr<Screen>()>& make) {
    setUserCancel(false);
    if (auto open = instance(program)) {
        host().raise(*open);
        return;
    }
    std::shared_ptr<Screen> s = make();
    instances()[program] = s;
    if (s->takesArgument_ && !args.empty()) s->arg_ = args[0];
    s->launcherArgs_ = &args;
    // The status line is the screen's: it opens clear, and what it said goes
    // with it, the caller's line back.
    s->callersLine_ = services().statusLine();
    services().status(QString());
    s->firstActivation();
    if (!s->closed_) host().show(*s);
    s->launcherArgs_ = nullptr;
}

// The other desk's screens take the place of this one's while it works, and
// this one's come back when it ends.
Workstation::Workstation(data::Database& db, const Session& session)
    : db_(Context::instance().hasDb() ? &Context::instance().db() : nullptr),
      session_(Context::instance().session()) {
    screens_.swap(instances());
    Context::instance().setDb(&db);
    Context::instance().setSession(session);
}

Workstation::~Workstation() {
    for (auto& s : Screen::openScreens()) s->release();
    instances().swap(screens_);
    Context::instance().setDb(db_);
    Context::instance().setSession(session_);
}

}  // namespace vuk::ui
