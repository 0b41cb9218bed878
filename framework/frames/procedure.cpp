#include "framework/frames/procedure.h"

#include <utility>
#include <vector>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/screen.h"

namespace vuk::ui {

namespace {

std::vector<ProcedureContext*> g_contexts;
std::optional<bool> g_marker;
bool g_enterBound = false;
EpilogueTrace g_trace;

}  // namespace

RunSettings& runSettings() {
    static RunSettings s;
    return s;
}

void applyScreenSettings(RunSettings& s) {
    s.confirmOverwrite = false;
    s.bell = false;
    s.lockRetries = 1;
    if (s.dateFormat != QLatin1String("BRITISH")) s.dateFormat = QStringLiteral("BRITISH");
    s.leaveByKeysOnly = true;
    s.centuryBase = 19;
    s.centuryRollover = 40;
    if (s.hours != 24) s.hours = 24;
    s.fieldBorders = false;
    // The separator goes with the point only when the point changes.
    if (s.point != QLatin1Char('.')) {
        s.point = QLatin1Char('.');
        s.separator = QLatin1Char(',');
    }
    s.settled = true;
}

std::optional<bool>& eventLoopRequest() {
    static std::optional<bool> flag;
    return flag;
}

bool enterBound() {
    return g_enterBound;
}
void setEnterBound(bool on) {
    g_enterBound = on;
}

FirstProgram::FirstProgram() {
    if (!g_marker) {
        g_marker = true;
        created_ = true;
    }
    first_ = *g_marker;
    g_marker = false;
}

FirstProgram::~FirstProgram() {
    if (created_) g_marker.reset();
}

bool FirstProgram::exists() {
    return g_marker.has_value();
}

ProcedureContext* currentProcedure() {
    return g_contexts.empty() ? nullptr : g_contexts.back();
}

QString& lastWindow() {
    static QString w;
    return w;
}

const EpilogueTrace& lastEpilogue() {
    return g_trace;
}

void Procedure::run() {
    eventLoopRequest() = true;
    FirstProgram marker;
    first_ = marker.first();
    ctx_.print.device = 0;
    ctx_.print.scaleX = ctx_.print.scaleY = 96;
    ctx_.print.flag = 0;
    setEnterBound(false);
    if (!first_) applyScreenSettings(runSettings());
    ctx_ = ProcedureContext{};
    setUserCancel(false);
    g_contexts.push_back(&ctx_);
    {
        struct Pop {
            Procedure* p;
            ~Pop() {
                p->ep0();
                g_contexts.pop_back();
            }
        } pop{this};
        try {
            if (def_.body) def_.body(*this);
        } catch (const std::exception& e) {
            services().error(QString::fromUtf8(e.what()));
        }
    }
    for (const auto& fn : std::exchange(after_, {})) {
        try {
            fn();
        } catch (const std::exception& e) {
            services().error(QString::fromUtf8(e.what()));
        }
    }
}

void Procedure::ep0() {
    if (ended_) return;
    ended_ = true;
    g_trace = {};
    if (def_.commits && Context::instance().hasDb() && db().inTransaction()) {
        db().commit();
        g_trace.committed = true;
    }
    if (!ctx_.placeholder) return;
    ctx_.placeholder = false;
    g_trace.released = true;
    if (!lastWindow().isEmpty()) {
        g_trace.reactivated = lastWindow();
        if (auto s = Screen::instance(lastWindow())) s->notify(Repaint | FocusMoved);
    }
}

void Procedure::hl2(int keyCode, int) {
    pendingAction.clear();
    if (keyCode == 7 || keyCode == 8) services().help(0, def_.helpTopic, QString());
}

bool Procedure::call(const QString& program, ArgList args) {
    // What fails inside a called program is that program's own: the body
    // goes on to its next step.
    try {
        return vuk::call(program, args);
    } catch (const std::exception& e) {
        services().error(QString::fromUtf8(e.what()));
        return false;
    }
}

void registerProcedure(const ProcedureDef& def) {
    auto d = std::make_shared<const ProcedureDef>(def);
    Registry::instance().add(
        d->program,
        [d](Args&) {
            Procedure p(*d);
            p.run();
        },
        d->display);
}

}  // namespace vuk::ui
