#pragma once
// The menu procedure: a program without a screen that a menu option starts
// by name. It prepares the run's settings and a small context for what it
// calls, runs its body and ends through its epilogue EP0. Declared as:
//
//   ProcedureDef p("pfactur", "PFactur", "PFactur");
//   p.body = [](Procedure& run) { run.call("tfactur", {...}); };
//   registerProcedure(p);
//
// The context is what every program the body calls sees through
// currentProcedure(); it is discarded when the procedure returns.

#include <QString>
#include <functional>
#include <optional>

#include "framework/core/registry.h"
#include "values/values.h"

namespace vuk::ui {

// Settings every screen applies while loading; a menu procedure below the
// first program of the run applies them too, and they stay in force.
struct RunSettings {
    bool confirmOverwrite = true;
    bool bell = true;
    int lockRetries = 0;
    QString dateFormat = QStringLiteral("AMERICAN");
    bool leaveByKeysOnly = false;  // fields left only by Enter, Tab or an arrow
    int centuryRollover = 0;       // the two-digit-year window: century and rollover
    int centuryBase = 0;
    int hours = 12;
    bool fieldBorders = true;
    QChar point = QLatin1Char(',');
    QChar separator = QLatin1Char('.');
    bool settled = false;  // the closing step of a change of settings
};
RunSettings& runSettings();
// What a screen applies while loading (and a menu procedure that is not the
// first program).
void applyScreenSettings(RunSettings& s);

// The run's event-loop request: set by every menu procedure; a screen that
// is the first program of the run starts the event loop only when it is.
std::optional<bool>& eventLoopRequest();

// Whether Enter is bound (a list screen binds it in its option column).
bool enterBound();
void setEnterBound(bool on);

// The first-program marker of the call chain. A program that finds none
// creates it and counts as the first of the run; one that finds it counts
// as first when it holds true. Either way it then holds false for what the
// program calls. The marker a program created is gone when it returns.
class FirstProgram {
  public:
    FirstProgram();
    ~FirstProgram();
    FirstProgram(const FirstProgram&) = delete;
    FirstProgram& operator=(const FirstProgram&) = delete;
    bool first() const { return first_; }
    static bool exists();

  private:
    bool first_ = false;
    bool created_ = false;
};

struct ProcedureContext {
    QString out = QStringLiteral("SCR");
    bool userCancel = false;
    int errorCode = 0;
    Text errorMessage{70};
    int soapErrorCode = 0;
    QString soapErrorMessage;
    bool placeholder = true;  // the placeholder window, which EP0 releases
    struct Print {
        int device = 0;
        int scaleX = 96, scaleY = 96;
        int flag = 0;
        bool eject = true;
        QString defaultPrinter;
        bool pageStarted = false;
    } print;
    struct ReportState {
        QString name = QStringLiteral(" ");
        bool preview = false;
        int tableArea = 0;
    } report;
};

// The context of the innermost running procedure, or none.
ProcedureContext* currentProcedure();

// The window the platform remembers as the last active one: EP0 activates
// it again once the placeholder is released.
QString& lastWindow();
// What EP0 did last: for the run's log and its tests.
struct EpilogueTrace {
    bool released = false;
    QString reactivated;
    bool committed = false;
};
const EpilogueTrace& lastEpilogue();

class Procedure;

struct ProcedureDef {
    ProcedureDef(QString prog, QString disp, QString topic)
        : program(std::move(prog)), display(std::move(disp)), helpTopic(std::move(topic)) {}
    QString program, display, helpTopic;
    // A procedure that prepares statements of its own commits the
    // connection's work in EP0.
    bool commits = false;
    std::function<void(Procedure&)> body;
};

class Procedure {
  public:
    explicit Procedure(const ProcedureDef& def) : def_(def) {}
    // The whole form: start steps, body, EP0.
    void run();
    // The epilogue; runs once however the body ends.
    void ep0();
    // The help handler: key codes 7 and 8 open help on the topic.
    void hl2(int keyCode, int fieldNumber);
    bool call(const QString& program, ArgList args = {});
    // Work the body leaves for after EP0, such as a message that must not
    // wait for its acknowledgement while the connection's work is still
    // uncommitted. Runs once the context is discarded.
    void afterEpilogue(std::function<void()> fn) { after_.push_back(std::move(fn)); }
    ProcedureContext& context() { return ctx_; }
    bool first() const { return first_; }
    const ProcedureDef& def() const { return def_; }
    // The pending-action text HL2 empties.
    QString pendingAction;

  private:
    const ProcedureDef& def_;
    ProcedureContext ctx_;
    bool first_ = false;
    bool ended_ = false;
    std::vector<std::function<void()>> after_;
};

void registerProcedure(const ProcedureDef& def);

}  // namespace vuk::ui
