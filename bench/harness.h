#pragma once
// The benchmarks' one harness. A benchmark is a declaration: the rows its
// database holds at a table size, and the screens and reports it measures,
// each with the rows it shows and the SQL a person would write by hand for
// them. The harness does the rest: on each engine and at each size it makes
// and fills the database, prints the plans of both sides, and times the
// system's first open (a new session: a new connection, nothing prepared,
// the screen not yet open) and its reload against the raw engine doing the
// same work on its own connection, the runs of the two sides paired.
//
//   const bool kDeclared = vuk::bench::declare({
//       .name = "transfers",
//       .fill = [](long n) { return Fill{...}; },
//       .cases = {{.name = "transfer console", .rows = 1000,
//                  .open = [] { ... return driver; },
//                  .raw = {{"SELECT ... JOIN ...", {Bound::text(day)}}}}}});
//
// The lines it prints that scripts/bench.sh gathers into the table:
//   RESULT <case>|<engine>|<size>|<mode>|<ours ms>|<raw ms>|<ratio>|<target>|<verdict>

#include <QDate>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "bench/fill.h"
#include "framework/core/registry.h"
#include "framework/frames/driver.h"

namespace vuk::bench {

// A value the raw side binds: on SQLite as its kind, on PostgreSQL as text.
struct Bound {
    enum Kind { Text, Int, Real };
    std::string value;
    Kind kind = Int;
    static Bound text(std::string v) { return {std::move(v), Text}; }
    static Bound integer(long long v) { return {std::to_string(v), Int}; }
    static Bound real(std::string v) { return {std::move(v), Real}; }
};

// One statement of the raw side, its every column of every row read. `sql`
// takes "?" placeholders on both engines; `pg` is PostgreSQL's own text
// where the two differ.
struct Query {
    std::string sql;
    std::vector<Bound> values = {};
    std::string pg = {};
    // Rows it must give; -1: the case's rows when it is the only one, else
    // any number; kAnyRows: any number (a sum's groups).
    int rows = -1;
};
inline constexpr int kAnyRows = -2;

// The raw side's connection, for a side written by hand (a write).
struct RawConn;
using RawSide = std::function<int(RawConn&)>;  // rows; -1 with rawError() set

enum class Kind { Screen, Report };

// A case over its target today, for `reason`: on `engine` ("sqlite",
// "postgresql"; blank: both) and in `mode` ("first open", "reload", "time",
// "memory", "delay"; blank: every one). Reported as such; the run does not
// fail on it.
struct Over {
    std::string reason;
    std::string engine = {};
    std::string mode = {};
};

// The system's side of a report or a program: one run on the current
// database (Context), answering the rows it gave, kRan where it cannot
// tell, -1 when it failed.
using Run = std::function<int()>;
inline constexpr int kRan = 1 << 30;

struct Case {
    std::string name;
    Kind kind = Kind::Screen;
    // The rows shown (a screen) or read (a report), the same at every size;
    // `rowsAt` where they are the table's (a report's volume).
    int rows = 0;
    std::function<int(long n)> rowsAt = {};
    // A screen: launched and loaded as a clerk does; `reload` reads it
    // again (F5 when not given). Its rows are the grid's.
    std::function<ui::Driver()> open = {};
    std::function<void(ui::Driver&)> reload = {};
    // A report or a program: one run.
    Run run = {};
    // The statements of the system whose plans are printed.
    std::vector<std::string> statements = {};
    // The raw side: its statements in order, or a side by hand.
    std::vector<Query> raw = {};
    RawSide rawBy = {};
    double target = 1.5;
    // One of the busiest: its 1,000,000-row size runs in CI too.
    bool busy = false;
    // Sizes of its own (the table's rows), in place of the harness's.
    std::vector<long> sizes = {};
    // Where it is over its target today, and why.
    std::vector<Over> over = {};
    // A report's absolute bounds at a size: its run under `underMs` at
    // `boundAt` rows, and its memory at `boundAt` within `flatMb` of its
    // memory at the smallest size (0: not bounded).
    long boundAt = 0;
    double underMs = 0, flatMb = 0;
    // Only the reload is measured (a program whose first run in a session
    // is not a different cost, or takes too long to run twice per round).
    bool reloadOnly = false;
    // One of the ten busiest: on PostgreSQL its reload is measured again
    // with every round trip delayed as over a city network (1 ms) and from
    // a branch over a WAN (30 ms), and must cost at most its time without
    // the delay and the delay of three round trips and one per block of
    // `blockRows` rows read.
    bool latency = false;
    int blockRows = 500;
};

struct Bench {
    std::string name;  // one word: the database's name
    std::function<Fill(long n)> fill;
    std::vector<Case> cases;
    // Before the schema is made (tables and screens of the benchmark's
    // own), and after each session starts (intercepts).
    std::function<void()> before = {};
    std::function<void()> session = {};
    QDate today = QDate(2026, 12, 27);
};

// "?" as PostgreSQL's "$1", "$2", ..., for a Query's own PostgreSQL text.
std::string dollarsOf(const std::string& sql);

// How a clerk opens a screen and loads it: launched (with its argument),
// each field typed in order, then F5 (not for a screen that loaded as it
// opened with nothing typed: a clerk does not load it twice); `leaving`,
// its first field left instead (a console's day, a viewer's first filter),
// which loads it.
using Typed = std::vector<std::pair<const char*, const char*>>;
std::function<ui::Driver()> opens(const char* program, Typed typed = {}, Value arg = Value());
std::function<ui::Driver()> leaving(const char* program, Value arg = Value());

// Programs a screen calls at its start that are not built yet: answered
// with nothing.
void stubMissing(std::initializer_list<const char*> programs);

// Registers a benchmark for the harness's main(); true, for a static.
bool declare(Bench b);

// ---- for the raw side written by hand

// The engine under measurement.
bool rawIsPg(const RawConn& c);
// Runs a statement, every column of every row read; the rows, -1 on failure.
int rawRead(RawConn& c, const Query& q);
// Runs a statement that returns no rows; the rows it changed, -1 on failure.
int rawExec(RawConn& c, const Query& q);
// Each row of a read handed to `row` as texts (NULL as empty); the rows.
int rawEach(RawConn& c, const Query& q,
            const std::function<void(const std::vector<const char*>&)>& row);
void rawFailed(RawConn& c, const std::string& why);

// ---- for the system's side

// The export directory the reports write to, and a file in it.
QString exportFile(const QString& name);
// A run that writes the file `name` of the export directory, removed first:
// kRan when the file is there afterwards with something in it, or -1. The
// run may be handed the file's path.
int writes(const QString& name, const std::function<void()>& run);
int writes(const QString& name, const std::function<void(const QString& path)>& run);
// The scripted services of the run (their errors, fixed day).
ScriptedServices& scripted();

// The days from `epoch` as the engine's date, in fills.
std::string isoPlusDays(const QDate& epoch, long days);

}  // namespace vuk::bench
