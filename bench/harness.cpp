// The harness's engines, sizes, sessions, plans and paired runs; see
// harness.h.

#include "bench/harness.h"

#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "app/register_all.h"
#include "bench/harness_db.h"
#include "bench/memory.h"
#include "data/backend.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/output.h"

namespace vuk::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Held as a function's static so the list exists on first use. declare() is called by initialisers
// of other bench files, which may run before this file's own globals are built.
std::vector<Bench>& benches() {
    static std::vector<Bench> all;
    return all;
}

// ------------------------------------------------------------------ options

struct Options {
    bool pg = false;
    std::vector<long> sizes;  // empty: the harness's own choice per case
    // Lets in sizes of 1,000,000 and up for cases not marked busy. An explicit --sizes makes it
    // irrelevant.
    bool allSizes = false;
    std::string bench, filter;
    bool list = false;
    // Rounds for each paired timing. paired() cuts them to at most 3 when one run of the slower
    // side takes over a second.
    int rounds = 7;
};

Options g_opt;
// Points at a local of main(), as g_svc does. Both are null until main() sets them, so nothing
// that runs as a static initialiser may use them.
QTemporaryDir* g_dir = nullptr;
ScriptedServices* g_svc = nullptr;

const std::vector<long> kSizes{10'000, 100'000, 1'000'000};

// The sizes given on the command line win over the case's own. Without them, a case with no sizes
// that is not busy gets 10,000 and 100,000; the million joins only when the case is busy or
// --all-sizes is given. An empty result means the case is skipped.
std::vector<long> sizesOf(const Case& c) {
    if (!g_opt.sizes.empty()) return g_opt.sizes;
    std::vector<long> out;
    for (long n : c.sizes.empty() ? kSizes : c.sizes)
        if (n < 1'000'000 || c.busy || g_opt.allSizes) out.push_back(n);
    return out;
}

}  // namespace

// The path lies in the export directory main() creates and hands to setExportDirectory(), so a
// report's own output and the harness agree on where a file is.
QString exportFile(const QString& name) {
    return QDir(g_dir->filePath("export")).filePath(name);
}

// The old file is removed first, so one left by an earlier run cannot pass for this run's output.
// A missing file has size 0 and gives -1 like an empty one; otherwise kRan stands in for a row
// count, which System::check() accepts from a report.
int writes(const QString& name, const std::function<void(const QString& path)>& run) {
    const QString path = exportFile(name);
    QFile::remove(path);
    run(path);
    return QFile(path).size() > 0 ? kRan : -1;
}

// For runs that choose the path themselves: the name must be the one they write under the export
// directory, else the size check finds no file.
int writes(const QString& name, const std::function<void()>& run) {
    return writes(name, [&run](const QString&) { run(); });
}

ScriptedServices& scripted() {
    return *g_svc;
}

std::string isoPlusDays(const QDate& epoch, long days) {
    return epoch.addDays(days).toString(Qt::ISODate).toStdString();
}

// The typed fields and the argument are captured by value because the returned function runs many
// times, once for each first open, long after the declaring initialiser ended. The program and
// field names stay bare pointers, so they have to be literals or live as long.
std::function<ui::Driver()> opens(const char* program, Typed typed, Value arg) {
    return [program, typed = std::move(typed), arg = std::move(arg)] {
        ui::Driver d = ui::Driver::launch(QString::fromLatin1(program), arg);
        for (const auto& [field, text] : typed)
            d.type(QString::fromLatin1(field), QString::fromUtf8(text));
        // A screen that loaded as it opened is not loaded again for nothing.
        if (!typed.empty() || (d.open() && d.screen().firstLoadPending())) d.key(ui::Key::F5);
        return d;
    };
}

// Sends a tab and no F5, so the rows counted are those the screen holds after its first field is
// left.
std::function<ui::Driver()> leaving(const char* program, Value arg) {
    return [program, arg = std::move(arg)] {
        ui::Driver d = ui::Driver::launch(QString::fromLatin1(program), arg);
        d.tab();
        return d;
    };
}

// Programs already registered are left as they are; the others get a handler that does nothing
// with its arguments. The check is made at the time of the call, so it belongs in a bench's hooks,
// which run after registerAll().
void stubMissing(std::initializer_list<const char*> programs) {
    for (const char* p : programs)
        if (!Registry::instance().has(p)) Registry::instance().intercept(p, [](Args&) {});
}

std::string dollarsOf(const std::string& sql) {
    return dollars(sql);
}

// The value is returned only so that a namespace-scope constant can be initialised by the call,
// which puts the bench in the list before main(). System and Raw keep references to cases inside
// that list, so nothing may be added once the benches run.
bool declare(Bench b) {
    benches().push_back(std::move(b));
    return true;
}

namespace {

// ------------------------------------------------------------ the sides

// One side's run: the seconds its measured part took; negative on failure,
// with `why` set.
struct Side {
    // Both functions capture the System or Raw that made them and must not outlive it. The text
    // from `why` is meaningful only right after a negative time.
    std::function<double()> once;
    std::function<std::string()> why;
};

double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// A case whose row count depends on the table's size gives rowsAt, which then takes precedence
// over the fixed count.
int rowsOf(const Case& c, long n) {
    return c.rowsAt ? c.rowsAt(n) : c.rows;
}

// What the system said last: an error, else a question it asked.
std::string systemErrors() {
    // The runs call clear() on the services before they start, so what is found here belongs to
    // the current run. The status line is the last resort when there was neither an error nor a
    // question.
    if (!g_svc->errors.empty()) return g_svc->errors.back().toStdString();
    if (!g_svc->boxes.empty()) return g_svc->boxes.back().text.toStdString();
    return g_svc->statusLine().toStdString();
}

// The system's side. Reload: the screen open (or the report run once) on
// the session's connection, then read again. First open: a new connection,
// the screen opened on it and loaded (or the report run), the connection
// ended after the time is taken.
class System {
  public:
    System(const Case& c, Db& d, long n) : c_(c), d_(d), rows_(rowsOf(c, n)) {}
    ~System() { finish(); }

    // The first call also opens the screen, or runs the report once, through start(), before the
    // clock is read. Later calls time just the repeat. Rows are counted inside the timed part,
    // while the check and its message stay outside it.
    Side reload() {
        return {[this]() -> double {
                    if (!started_ && !start()) return -1;
                    g_svc->clear();
                    const auto t = Clock::now();
                    int got = 0;
                    if (c_.kind == Kind::Screen) {
                        // A case may bring its own way of reading again; F5 is the default.
                        if (c_.reload)
                            c_.reload(driver_);
                        else
                            driver_.key(ui::Key::F5);
                        got = driver_.rows();
                    } else {
                        got = c_.run();
                    }
                    const double s = since(t);
                    return check(got) ? s : -1;
                },
                [this] { return why; }};
    }

    // finish() drops the screen that reload() keeps open, so the next reload starts a fresh one on
    // the session's connection. The clock starts before the connection is opened, as on the raw
    // side.
    Side firstOpen() {
        return {[this]() -> double {
                    finish();
                    ui::closeAllScreens();
                    g_svc->clear();
                    const auto t = Clock::now();
                    QString e;
                    auto db = data::Database::open(d_.url, &e);
                    if (!db) {
                        why = e.toStdString();
                        return -1;
                    }
                    // From here until the session's connection is put back, the program's code
                    // works on the new connection.
                    Context::instance().setDb(db.get());
                    int got = 0;
                    ui::Driver d(nullptr);
                    if (c_.kind == Kind::Screen) {
                        d = c_.open();
                        got = d.open() ? d.rows() : -1;
                    } else {
                        got = c_.run();
                    }
                    const double s = since(t);
                    // The order matters: screens are closed while their connection still exists,
                    // then the context gets the session's connection back, and only then is the
                    // new one destroyed. Otherwise the context would point at a dead database.
                    if (d.open()) d.close();
                    ui::closeAllScreens();
                    Context::instance().setDb(d_.db.get());
                    db.reset();
                    return check(got) ? s : -1;
                },
                [this] { return why; }};
    }

    // The session's statements as they last ran, for their plans.
    data::Database& session() { return *d_.db; }
    bool started() const { return started_; }
    // Makes the session's connection current and loads the case once, untimed. If the rows are
    // wrong, started_ stays false and the next reload tries again.
    bool start() {
        Context::instance().setDb(d_.db.get());
        ui::closeAllScreens();
        g_svc->clear();
        int got = 0;
        if (c_.kind == Kind::Screen) {
            driver_ = c_.open();
            got = driver_.open() ? driver_.rows() : -1;
        } else {
            got = c_.run();
        }
        started_ = check(got);
        return started_;
    }
    // May be called repeatedly, and is: before each first open, at the end of a case and in the
    // destructor.
    void finish() {
        if (driver_.open()) driver_.close();
        driver_ = ui::Driver(nullptr);
        started_ = false;
    }

    std::string why;

  private:
    // The count must match exactly: 499 rows where 500 are expected fail the run, since a time for
    // different work would be worthless. Only a report may answer kRan instead of a count.
    bool check(int got) {
        const bool ok = got == rows_ || (c_.kind == Kind::Report && got == kRan);
        if (!ok)
            why = "the system gave " + std::to_string(got) + " rows, not " + std::to_string(rows_) +
                  (systemErrors().empty() ? "" : ": " + systemErrors());
        return ok;
    }

    const Case& c_;
    Db& d_;
    int rows_;
    ui::Driver driver_{nullptr};
    bool started_ = false;
};

// The raw side: each of its statements, every column of every row read.
class Raw {
  public:
    Raw(const Case& c, Db& d, long n) : c_(c), d_(d), rows_(rowsOf(c, n)) {}

    // Runs the case's own rawBy if there is one, else its statements in order, and returns the sum
    // of their rows. A statement with a count of its own must meet it exactly; a negative count
    // means it is not checked here.
    int once(RawConn& conn) {
        if (c_.rawBy) return c_.rawBy(conn);
        int total = 0;
        for (const Query& q : c_.raw) {
            const int got = rawRead(conn, q);
            if (got < 0) return -1;
            if (q.rows >= 0 && got != q.rows) {
                conn.error = "a raw statement gave " + std::to_string(got) + " rows, not " +
                             std::to_string(q.rows);
                return -1;
            }
            total += got;
        }
        return total;
    }

    // One connection is made on the first call, outside the timing, and kept for all later reloads
    // of this case, the counterpart of the system's session.
    Side reload() {
        return {[this]() -> double {
                    if (!session_) {
                        session_ = d_.connect(true);
                        if (!session_->error.empty()) {
                            why = session_->error;
                            return -1;
                        }
                    }
                    const auto t = Clock::now();
                    const int got = once(*session_);
                    const double s = since(t);
                    return check(got, *session_) ? s : -1;
                },
                [this] { return why; }};
    }

    // Connecting is part of the measured time, and the connection is closed after the time is
    // taken, as in System::firstOpen().
    Side firstOpen() {
        return {[this]() -> double {
                    const auto t = Clock::now();
                    auto conn = d_.connect(false);
                    if (!conn->error.empty()) {
                        why = conn->error;
                        return -1;
                    }
                    const int got = once(*conn);
                    const double s = since(t);
                    return check(got, *conn) ? s : -1;
                },
                [this] { return why; }};
    }

    // The plans of its statements, as the engine makes them for the values.
    std::vector<std::string> plans() {
        // Uses a connection apart from the timed ones. Each statement's lines end with a "--"
        // entry, which printPlans() leaves out.
        std::vector<std::string> out;
        auto conn = d_.connect(false);
        for (const Query& q : c_.raw) {
            if (conn->pg) {
                Query e = q;
                // The prefix goes on the text made for PostgreSQL, while the copy keeps the
                // query's bound values, so the plan is for those values.
                e.pg = "EXPLAIN " + conn->pgText(q);
                PGresult* r = conn->pgRun(e);
                if (!r) {
                    out.push_back("(" + conn->error + ")");
                    continue;
                }
                for (int i = 0; i < PQntuples(r); ++i) out.push_back(PQgetvalue(r, i, 0));
                PQclear(r);
            } else {
                Query e = q;
                e.sql = "EXPLAIN QUERY PLAN " + q.sql;
                sqlite3_stmt* st = conn->liteStmt(e, false);
                if (!st) {
                    out.push_back("(" + conn->error + ")");
                    continue;
                }
                // Column 3 of SQLite's EXPLAIN QUERY PLAN holds the readable detail; the ones
                // before it are numbers that link the steps. The statement is finalized here.
                while (sqlite3_step(st) == SQLITE_ROW)
                    out.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
                sqlite3_finalize(st);
            }
            out.push_back("--");
        }
        return out;
    }

    std::string why;

  private:
    // The total is compared with the screen's rows only when there is a single statement without a
    // count of its own. The sum of several statements, or what rawBy returns, need not equal the
    // rows shown, so there any count that is not negative passes.
    bool check(int got, RawConn& conn) {
        const bool single = c_.raw.size() == 1 && c_.raw.front().rows == -1;
        const bool ok = got >= 0 && (!single || got == rows_);
        if (!ok)
            why = got < 0 ? conn.error
                          : "the raw side read " + std::to_string(got) + " rows, not " +
                                std::to_string(rows_);
        return ok;
    }

    const Case& c_;
    Db& d_;
    int rows_;
    std::unique_ptr<RawConn> session_;
};

// ------------------------------------------------------------ pairing

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The ratio is the median of the rounds' ratios, so it need not equal `ours` divided by `raw`,
// which are medians of their own. With `error` set the numbers mean nothing.
struct Timing {
    double ours = 0, raw = 0, ratio = 0;  // seconds a run, ours / raw
    int rounds = 0, batch = 0;
    std::string error;
};

// The two sides in rounds, each round a batch of runs of one side straight
// after a batch of the other's (which goes first alternating), each round's
// ratio the two batches' times: a machine whose speed changes from one
// second to the next weighs on both sides of a round alike. The ratio is
// the median of the rounds'.
Timing paired(Side& ours, Side& raw) {
    Timing t;
    // A first run of each (warm caches, prepared statements), then one timed.
    double a = 0, b = 0;
    // The second pass overwrites the times of the first, so the batch is sized from a warm run.
    for (int k = 0; k < 2; ++k) {
        a = ours.once();
        if (a < 0) {
            t.error = "ours: " + ours.why();
            return t;
        }
        b = raw.once();
        if (b < 0) {
            t.error = "raw: " + raw.why();
            return t;
        }
    }
    // A batch of at least a tenth of a second a side, so a round is not one
    // pause of the machine's.
    const double slow = std::max(a, b);
    // Sized by the faster side: at 3 ms a run, 0.1 / 0.003 is 33.3, so 34 runs; at 0.3 s it is 1;
    // at 10 microseconds the 10,000 are cut to 2,000. The floor of 1e-6 keeps a zero time from
    // dividing.
    t.batch = std::clamp(int(std::ceil(0.1 / std::max(std::min(a, b), 1e-6))), 1, 2000);
    t.rounds = slow > 1.0 ? std::min(g_opt.rounds, 3) : g_opt.rounds;
    std::vector<double> ratios, as, bs;
    for (int r = 0; r < t.rounds; ++r) {
        double sa = 0, sb = 0;
        // Adds up a side's runs and stops at the first failure, leaving the message with the
        // side's name in front.
        const auto batch = [&](Side& s, double* sum, const char* who) {
            for (int k = 0; k < t.batch; ++k) {
                const double x = s.once();
                if (x < 0) {
                    t.error = who + s.why();
                    return false;
                }
                *sum += x;
            }
            return true;
        };
        // Even rounds start with ours, odd ones with raw. The && keeps the second batch from
        // running once the first has failed.
        const bool ok = r % 2 == 0 ? batch(ours, &sa, "ours: ") && batch(raw, &sb, "raw: ")
                                   : batch(raw, &sb, "raw: ") && batch(ours, &sa, "ours: ");
        if (!ok) return t;
        // Both sums cover the same number of runs, so their quotient is the ratio of one run to
        // another.
        ratios.push_back(sa / sb);
        as.push_back(sa / t.batch);
        bs.push_back(sb / t.batch);
    }
    t.ratio = median(ratios);
    t.ours = median(as);
    t.raw = median(bs);
    return t;
}

// ------------------------------------------------------------ output

const char* engineName() {
    return g_opt.pg ? "postgresql" : "sqlite";
}

// Set when a fill fails or measure() meets a failed run, and makes main() return 1. An OVER
// verdict does not touch it and shows in the RESULT line.
bool g_failed = false;

// Prints one line of nine fields parted by "|", so no field may contain that character. A dash
// stands for a value that does not apply. Flushed at once, so the line survives if a later case
// ends the process.
void result(const Case& c, long n, const std::string& mode, const std::string& ours,
            const std::string& raw, const std::string& ratio, const std::string& target,
            const std::string& verdict) {
    std::printf("RESULT %s|%s|%ld|%s|%s|%s|%s|%s|%s\n", c.name.c_str(), engineName(), n,
                mode.c_str(), ours.c_str(), raw.c_str(), ratio.c_str(), target.c_str(),
                verdict.c_str());
    std::fflush(stdout);
}

std::string fixed(double v, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Why the case is over its target in this mode on this engine, if it is
// marked so.
std::string knownOver(const Case& c, const std::string& mode) {
    // An empty engine or mode matches all of them, and a mode matches by its beginning: "delay"
    // covers both "delay 1 ms" and "delay 30 ms". The first match wins. Its reason must not be
    // empty, because callers read an empty string as not marked.
    for (const Over& o : c.over)
        if ((o.engine.empty() || o.engine == engineName()) &&
            (o.mode.empty() || mode.compare(0, o.mode.size(), o.mode) == 0))
            return o.reason;
    return {};
}

// A ratio over its target is measured twice more; it fails only when every
// measurement is over (a quiet machine's repeated runs agree), and not when
// the case is marked as over for a reason given.
double measure(const Case& c, long n, const std::string& mode, System& sys, Raw& raw, bool first) {
    // Returns the median seconds of our side, which latency() takes as the time without delay, or
    // -1 after a failure. With a target of 1.10, tries of 1.30, 1.25 and 1.05 stop at the third:
    // the ratio printed is the median, 1.25, and the verdict is ok because one try met the target.
    std::vector<Timing> tries;
    for (int k = 0; k < 3; ++k) {
        Side a = first ? sys.firstOpen() : sys.reload();
        Side b = first ? raw.firstOpen() : raw.reload();
        Timing t = paired(a, b);
        if (!t.error.empty()) {
            std::printf("%s %s at %ld: %s FAILED: %s\n", c.name.c_str(), mode.c_str(), n,
                        engineName(), t.error.c_str());
            result(c, n, mode, "-", "-", "-", fixed(c.target, 2), "failed");
            g_failed = true;
            return -1;
        }
        tries.push_back(t);
        std::printf("  %s: ours %.2f ms, raw %.2f ms, ratio %.2f (%d rounds of %d)\n", mode.c_str(),
                    t.ours * 1e3, t.raw * 1e3, t.ratio, t.rounds, t.batch);
        // Marked as over for a reason: once is enough.
        if (t.ratio <= c.target || !knownOver(c, mode).empty()) break;
    }
    std::vector<double> r, o, w;
    for (const Timing& t : tries) r.push_back(t.ratio), o.push_back(t.ours), w.push_back(t.raw);
    const bool over = std::all_of(tries.begin(), tries.end(),
                                  [&](const Timing& t) { return t.ratio > c.target; });
    const double ratio = tries.size() == 1 ? r[0] : median(r);
    const std::string why = knownOver(c, mode);
    const std::string verdict = !over ? "ok" : why.empty() ? "OVER" : "known";
    std::printf("ratio %s %s %ld %s: %.2f (target <= %.2f)%s\n", c.name.c_str(), engineName(), n,
                mode.c_str(), ratio, c.target, verdict == "known" ? (" over: " + why).c_str() : "");
    result(c, n, mode, fixed(median(o) * 1e3, 2), fixed(median(w) * 1e3, 2), fixed(ratio, 2),
           fixed(c.target, 2), verdict);
    return median(o);
}

// The data layer's round-trip counter and delay, where this build has them.
template <class D>
bool countsRoundTrips(D& db) {
    // The test is on a template parameter, so a data layer without the counter makes it false
    // instead of failing to compile. The helpers below rest on the same rule.
    return requires {
        db.roundTrips();
    };
}
template <class D>
int64_t roundTrips(D& db) {
    // The branch not taken is discarded at compile time; -1 means there is no counter.
    if constexpr (requires { db.roundTrips(); })
        return db.roundTrips();
    else
        return -1;
}
template <class D>
void resetRoundTrips(D& db) {
    if constexpr (requires { db.resetRoundTrips(); }) db.resetRoundTrips();
}
template <class D>
void delayRoundTrips(D& db, std::chrono::microseconds d) {
    if constexpr (requires { db.setRoundTripDelay(d); }) db.setRoundTripDelay(d);
}

// A load from a branch: the reload's round trips counted, then timed with
// each delayed 1 ms and 30 ms, against its time without the delay (`plain`
// seconds) and the delay of three round trips and one per block read. A
// load whose round trips alone pass the bound is not waited for: its time
// is what the trips cost. It is over when it sends more round trips than
// that and its time passes the bound.
void latency(const Case& c, long n, System& sys, double plain) {
    // A plain time of -1 from a failed measure() ends here too.
    if (!g_opt.pg || !c.latency || plain <= 0) return;
    data::Database& db = sys.session();
    if (!countsRoundTrips(db)) {
        std::printf("  (no round-trip delay in this build of the data layer)\n");
        return;
    }
    Side reload = sys.reload();
    resetRoundTrips(db);
    // The screen is still open from the reload measurement just before, so the counter holds the
    // trips of one reload and none of an opening.
    if (reload.once() < 0) return;
    const int64_t trips = roundTrips(db);
    // Rounded up, and at least one block even when no rows are expected: with blocks of 100, 500
    // rows make 5 and 501 make 6.
    const int blocks = (std::max(rowsOf(c, n), 1) + c.blockRows - 1) / c.blockRows;
    for (const int us : {1000, 30000}) {
        const double d = us / 1e6;
        // For a plain time of 20 ms, 5 blocks and a delay of 30 ms the bound is 20 + 30 * 8 = 260
        // ms.
        const double bound = plain + d * (3 + blocks);
        double took = plain + d * double(trips);
        bool timed = false;
        // Only a load estimated at no more than three times its bound is really run. With the
        // bound at 260 ms, 20 trips (620 ms) are timed, while 100 trips (3,020 ms) keep the
        // estimate.
        if (plain + d * double(trips) <= 3 * bound) {
            delayRoundTrips(db, std::chrono::microseconds(us));
            std::vector<double> runs;
            for (int k = 0; k < 3; ++k) {
                const double t = reload.once();
                if (t >= 0) runs.push_back(t);
            }
            // The delay sits on the session's connection, which the plans and the bounds use next,
            // so it has to be taken off again. If no run succeeded, the estimate stands.
            delayRoundTrips(db, std::chrono::microseconds(0));
            if (!runs.empty()) took = median(runs), timed = true;
        }
        // The delay costs what the round trips sent: a load over its bound
        // sends more than it may, whatever a busy machine adds to the time.
        const bool over = trips > 3 + blocks && took > bound;
        const std::string mode = "delay " + std::to_string(us / 1000) + " ms";
        const std::string verdict = !over ? "ok" : knownOver(c, mode).empty() ? "OVER" : "known";
        std::printf(
            "  %s: %lld round trips, %.1f ms%s (bound %.1f ms: %.1f ms and %d round "
            "trips)\n",
            mode.c_str(), static_cast<long long>(trips), took * 1e3,
            timed ? "" : " from the round trips", bound * 1e3, plain * 1e3, 3 + blocks);
        result(c, n, mode, fixed(took * 1e3, 1), fixed(plain * 1e3, 1),
               std::to_string(trips) + " trips", "<= " + fixed(bound * 1e3, 1) + " ms", verdict);
    }
}

// Needs the statements still prepared on the session's connection, so it runs after the reloads
// and before the case is finished.
void printPlans(const Case& c, System& sys, Raw& raw) {
    data::Database& db = sys.session();
    for (const std::string& wanted : c.statements) {
        // A look-up served a page at a time runs as its page statements
        // (data/keyread.h): each of those is planned in its place.
        const QString base = QString::fromStdString(wanted);
        QStringList names;
        if (db.find(base)) names << base;
        for (const QString& n : db.statementNames())
            if (n.startsWith(base + QStringLiteral(".page"))) names << n;
        if (names.isEmpty()) {
            std::printf("  plan ours %s:\n    (not prepared)\n", wanted.c_str());
            continue;
        }
        for (const QString& name : names) {
            data::Statement* st = db.find(name);
            std::printf("  plan ours %s:\n", name.toUtf8().constData());
            // An empty plan means it could not be had; the statement's last error is printed in
            // its place.
            const QStringList lines = st->plan();
            if (lines.isEmpty()) std::printf("    (%s)\n", st->lastError().toUtf8().constData());
            for (const QString& l : lines) std::printf("    %s\n", l.toUtf8().constData());
        }
    }
    std::printf("  plan raw:\n");
    for (const std::string& l : raw.plans())
        if (l != "--") std::printf("    %s\n", l.c_str());
}

// A report's bounds at a size: its time and the memory one run takes.
std::map<std::string, double> g_smallestMemory;

// Takes one run apart from the paired ones and measures its time and memory growth together. Cases
// that set neither bound are left out.
void bounds(const Case& c, long n, System& sys) {
    if (c.kind != Kind::Report || (c.underMs <= 0 && c.flatMb <= 0)) return;
    if (!sys.started() && !sys.start()) return;
    RunMemory mem;
    const auto t = Clock::now();
    const int got = c.run();
    const double ms = since(t) * 1e3;
    const double mb = mem.growthMb();
    if (got < 0) return;
    std::printf("  one run: %.0f ms, its memory %.1f MB\n", ms, mb);
    auto& smallest = g_smallestMemory[c.name];
    // A new map entry is 0, which means not yet measured; the floor of 0.01 keeps a run with no
    // growth from looking that way. Sizes come in ascending order, so the first one recorded is
    // the smallest. If just one size is run, the baseline is that run itself.
    if (smallest == 0) smallest = std::max(mb, 0.01);
    // Smaller sizes serve only to leave the baseline; the verdicts are given at one size.
    if (n != c.boundAt) return;
    if (c.underMs > 0) {
        const bool over = ms > c.underMs;
        const std::string verdict = over ? (knownOver(c, "time").empty() ? "OVER" : "known") : "ok";
        result(c, n, "time", fixed(ms, 0), "-", "-", "< " + fixed(c.underMs, 0) + " ms", verdict);
    }
    if (c.flatMb > 0) {
        // With a baseline of 12 MB and an allowance of 8 MB, a run is over when it grows by more
        // than 20 MB, however many rows it has.
        const bool over = mb > smallest + c.flatMb;
        result(c, n, "memory", fixed(mb, 1), fixed(smallest, 1), "-",
               "<= " + fixed(smallest, 1) + " + " + fixed(c.flatMb, 0) + " MB",
               !over                            ? "ok"
               : knownOver(c, "memory").empty() ? "OVER"
                                                : "known");
    }
}

// One database is filled for each size and shared by the cases that want it, since filling is the
// slow part. The set gathers the sizes of the cases that pass the filter, without duplicates and
// in ascending order, which bounds() relies on.
void runBench(const Bench& b) {
    std::set<long> all;
    for (const Case& c : b.cases) {
        if (!g_opt.filter.empty() && c.name.find(g_opt.filter) == std::string::npos) continue;
        for (long n : sizesOf(c)) all.insert(n);
    }
    if (all.empty()) return;
    // Runs once for the bench and before any database is made, so tables and screens it declares
    // are known by then.
    if (b.before) b.before();
    // The date is fixed because the fills use fixed dates: with the real one, the rows a screen
    // picks would change from day to day. It is set before the session hook, which may then rely
    // on it.
    g_svc->fixedToday = b.today;
    g_svc->fixedNow = QDateTime(b.today, QTime(10, 30, 0));
    if (b.session) b.session();
    for (long n : all) {
        std::printf("== %s, %s, %ld rows\n", b.name.c_str(), engineName(), n);
        std::fflush(stdout);
        Db d(b, n, g_opt.pg, *g_dir);
        if (!d.error.empty()) {
            std::printf("FAILED: the database of %s at %ld: %s\n", b.name.c_str(), n,
                        d.error.c_str());
            for (const Case& c : b.cases) result(c, n, "fill", "-", "-", "-", "-", "failed");
            g_failed = true;
            continue;
        }
        std::printf("  filled in %.1f s\n", d.fillSeconds);
        Context::instance().setDb(d.db.get());
        for (const Case& c : b.cases) {
            if (!g_opt.filter.empty() && c.name.find(g_opt.filter) == std::string::npos) continue;
            const auto sizes = sizesOf(c);
            if (std::find(sizes.begin(), sizes.end(), n) == sizes.end()) continue;
            std::printf("-- %s, %s, %ld rows, %d shown\n", c.name.c_str(), engineName(), n,
                        rowsOf(c, n));
            std::fflush(stdout);
            // Declared after the database, so both are destroyed before it; they hold references
            // to it.
            System sys(c, d, n);
            Raw raw(c, d, n);
            if (!c.reloadOnly) measure(c, n, "first open", sys, raw, true);
            // The reload comes after the first open because it leaves the screen loaded on the
            // session's connection, the state that the latency, plan and bounds steps work from.
            const double plain = measure(c, n, "reload", sys, raw, false);
            latency(c, n, sys, plain);
            if (sys.started()) printPlans(c, sys, raw);
            bounds(c, n, sys);
            sys.finish();
            std::fflush(stdout);
        }
        ui::closeAllScreens();
        // The database is destroyed at the end of this pass, so the context must let go of it
        // first.
        Context::instance().setDb(nullptr);
    }
}

void startSession() {
    // As the program runs: no call log growing with every call.
    Registry::instance().setLogging(false);
    Session s;
    s.user = 1;
    s.userName = "BENCH";
    s.workstation = "CAJA1";
    s.branch = 1;
    s.branchName = "CENTRO";
    s.company = "EMPRESA";
    Context::instance().setSession(s);
}

bool parse(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        // Gives the text after the key when the argument starts with it, else null. The key
        // includes its "=", so an option without one is not recognised.
        const auto value = [&](const char* key) -> const char* {
            const size_t n = std::strlen(key);
            return a.compare(0, n, key) == 0 ? a.c_str() + n : nullptr;
        };
        if (const char* v = value("--engine=")) {
            // Any other engine name selects SQLite.
            g_opt.pg = std::strcmp(v, "pg") == 0 || std::strcmp(v, "postgresql") == 0;
        } else if (const char* v = value("--sizes=")) {
            // Reads numbers parted by commas: for "10000,50000" strtol stops at the comma and the
            // next number starts after it. Any other character after a number ends the parse with
            // false.
            for (const char* p = v; *p;) {
                char* end = nullptr;
                g_opt.sizes.push_back(std::strtol(p, &end, 10));
                p = *end == ',' ? end + 1 : end;
                if (end == p && *p) return false;
            }
        } else if (a == "--all-sizes") {
            g_opt.allSizes = true;
        } else if (const char* v = value("--bench=")) {
            g_opt.bench = v;
        } else if (const char* v = value("--filter=")) {
            g_opt.filter = v;
        } else if (const char* v = value("--rounds=")) {
            // Text that is not a number reads as 0 and becomes 1, so there is at least one round
            // to take a median of.
            g_opt.rounds = std::max(1, std::atoi(v));
        } else if (a == "--list") {
            g_opt.list = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--engine=sqlite|pg] [--sizes=N,...] [--all-sizes] "
                         "[--bench=NAME] [--filter=TEXT] [--rounds=N] [--list]\n",
                         argv[0]);
            return false;
        }
    }
    return true;
}

}  // namespace

}  // namespace vuk::bench

// Returns 0 when all ran, 1 when a fill or a measured run failed, and 2 when the options or the
// environment do not allow a run.
int main(int argc, char** argv) {
    using namespace vuk;
    using namespace vuk::bench;
    if (!parse(argc, argv)) return 2;
    // Listing needs neither Qt nor a database, as the benches were declared before main() began.
    if (g_opt.list) {
        for (const Bench& b : benches()) std::printf("%s\n", b.name.c_str());
        return 0;
    }
    if (g_opt.pg && qEnvironmentVariableIsEmpty("VUK_TEST_PG")) {
        std::fprintf(stderr, "VUK_TEST_PG must name a PostgreSQL server\n");
        return 2;
    }
    // Lets the harness run without a display, while a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is shown only the program's name, so it does not see the harness's options. It keeps a
    // reference to this count, which must live as long as the application object.
    int qargc = 1;
    QGuiApplication app(qargc, argv);  // fonts for the PDF
    QTemporaryDir dir;
    g_dir = &dir;
    QDir().mkpath(dir.filePath("export"));
    ScriptedServices svc;
    g_svc = &svc;
    // The services are in place before the programs are registered and the session starts, and are
    // taken out again at the end, since the object is a local.
    setServices(&svc);
    app::registerAll();
    startSession();
    setExportDirectory(dir.filePath("export"));
    {
        // The host lives in a block of its own, so the screens are closed while it exists and it
        // is gone before the database and the services are withdrawn.
        ui::ScriptedHost host;
        for (const Bench& b : benches())
            if (g_opt.bench.empty() || g_opt.bench == b.name) runBench(b);
        ui::closeAllScreens();
    }
    Context::instance().setDb(nullptr);
    setServices(nullptr);
    return g_failed ? 1 : 0;
}
