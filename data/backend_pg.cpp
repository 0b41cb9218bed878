// PostgreSQL through libpq on a connection of its own making, in text format:
// numeric arrives exact, dates as ISO.
//
// A statement's rows must survive other statements run between its fetches
// (a grid's look-ups, a delete cascade), so a result is never left streaming
// on the connection: it is read whole (bounded reads) or through a
// server-side cursor, a block at a time.
//
// A cursor must live in a transaction. Held over its commit (WITH HOLD) it
// is run to its end and stored at once: all 600,000 rows of a read that
// wanted 10,000. So a block read outside a transaction opens a read
// transaction of its own, open while such reads are; reads run on inside
// it and see what they would see outside (read committed). What must not
// run inside it (a write that commits at once, a lock read, begin(), engine
// SQL) first settles it: the open reads take their remaining rows, as a
// held cursor would have stored them, and it commits.
//
// A read that will be read to its end (a report) is planned as a whole read.
// Outside a transaction it runs as one plain statement on a second
// connection of its own, its rows sent as they are made and taken one at a
// time: the server may run it in parallel, which it never does for a cursor,
// and the program's connection stays free for the statements run between its
// rows. It sees what a read outside a transaction sees: what was committed
// when it started.

#include <libpq-fe.h>
#include <poll.h>
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "data/backend.h"
#include "data/pg_result.h"

namespace vuk::data {

namespace {

// Type oids of the results, from pg_type.
constexpr Oid kBoolOid = 16, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kNumericOid = 1700,
              kFloat4Oid = 700, kFloat8Oid = 701, kDateOid = 1082, kTimestampOid = 1114,
              kTextOid = 25;

constexpr const char* kLockNotAvailable = "55P03";
constexpr const char* kUniqueViolation = "23505";

using Result = PgResult;

QString message(PGconn* c, const Result& res) {
    const char* state = res.r ? PQresultErrorField(res.r, PG_DIAG_SQLSTATE) : nullptr;
    if (state && std::strcmp(state, "53100") == 0) return diskFullMessage();
    const char* m = res.r ? PQresultErrorField(res.r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    QString s = QString::fromUtf8(m ? m : PQerrorMessage(c)).trimmed();
    return s.isEmpty() ? QStringLiteral("error de PostgreSQL") : s;
}

void quiet(void*, const char*) {}

class PgCursor;

class PgBackend final : public Backend {
  public:
    PgBackend(Database& db, PGconn* c) : Backend(db), c_(c) {}
    ~PgBackend() override {
        shutdown();
        if (c_) PQfinish(c_);
    }
    void shutdown() override;
    void* handle() const override { return c_; }

    // The date style, the encoding, plans made for each run's values and
    // the wait for a held row came with the connection (pgSessionOptions).
    // A plain write on a row another workstation holds waits a moment, as
    // on SQLite, then fails instead of hanging the screen. Parallel plans
    // stay as the server is set: a long read such as a busy account's
    // ledger takes twice as long without its workers.
    bool init(QString* error) {
        PQsetNoticeProcessor(c_, quiet, nullptr);
        if (PQstatus(c_) != CONNECTION_OK) {
            *error = QString::fromUtf8(PQerrorMessage(c_)).trimmed();
            return false;
        }
        mode_ = PlanMode::Values;
        fraction_ = Fraction::FirstRows;  // the server's own, never set at the start
        return true;
    }

    std::unique_ptr<Cursor> makeCursor(const QString& name, const Rewritten& rw) override;

    bool exec(const QString& sql) override { return settle() && command(sql.toUtf8().constData()); }
    bool command(const char* sql) {
        roundTrip();
        noteSetting(sql);
        Result r(PQexec(c_, sql));
        // A SET made inside what is rolled back is undone with it.
        if (std::strncmp(sql, "ROLLBACK", 8) == 0) settingsUndone();
        if (r.ok()) return true;
        error_ = message(c_, r);
        return false;
    }

    // How the server plans a run of a prepared statement. Statements are
    // planned for the values of each run: after five runs the server may
    // settle on a generic plan, which for a ledger scans every entry header
    // instead of a quiet account's lines. A statement run once per row of
    // another read (a grid's look-ups, a report's) is left to the server's
    // choice, which settles on the generic plan where it is as good: planning
    // each of thousands of key reads again costs more than reading them.
    enum class PlanMode { Unknown, Values, Server };
    bool planFor(PlanMode m) {
        if (m == mode_) return true;
        mode_ = PlanMode::Unknown;
        if (!command(m == PlanMode::Values ? "SET plan_cache_mode = force_custom_plan"
                                           : "SET plan_cache_mode = auto"))
            return false;
        mode_ = m;
        return true;
    }

    // A cursor is planned for its first rows (the server's
    // cursor_tuple_fraction), as a screen browsing it wants them; one read
    // to its end, or bounded by its TOP, as a whole: a fast-start plan for a
    // million rows walks an index in order where sorting what a scan found
    // takes far less. Under a TOP the planner still walks the index when the
    // rows pass the bound, and sorts the few a selective filter finds.
    bool wholeCursors(bool whole) {
        const Fraction f = whole ? Fraction::Whole : Fraction::FirstRows;
        if (f == fraction_) return true;
        fraction_ = Fraction::Unknown;
        if (!command(whole ? "SET cursor_tuple_fraction = 1" : "RESET cursor_tuple_fraction"))
            return false;
        fraction_ = f;
        return true;
    }

    // Whether a whole read would stream now, as far as can be told without
    // opening the second connection.
    bool mayStream() const { return !streamer_ && !noStream_; }
    // The second connection, for `c` to stream a whole read on; null when
    // another read streams on it or it cannot be had (the read then takes
    // a cursor).
    PGconn* stream(PgCursor* c);
    // `c` is done with it; `drop` when it is left with a statement running.
    void streamEnded(PgCursor* c, bool drop) {
        if (streamer_ != c) return;
        streamer_ = nullptr;
        if (drop || PQstatus(s_) != CONNECTION_OK) {
            PQfinish(s_);
            s_ = nullptr;
        }
    }

    // The reads being stepped through, the latest on top: a statement run
    // while one of them stands on a row, each time on another of its rows,
    // runs once per row of it.
    void walking(PgCursor* c) {
        if (!walks_.empty() && walks_.back() == c) return;
        notWalking(c);
        walks_.push_back(c);
    }
    void notWalking(PgCursor* c) {
        walks_.erase(std::remove(walks_.begin(), walks_.end(), c), walks_.end());
    }
    PgCursor* outerRead(const PgCursor* c) const;

    bool begin() override { return settle() && command("BEGIN"); }
    bool commit() override {
        roundTrip();
        Result r(PQexec(c_, "COMMIT"));
        if (!r.ok()) {
            error_ = message(c_, r);
            command("ROLLBACK");
            return false;
        }
        // A transaction that failed earlier answers COMMIT with ROLLBACK.
        if (std::strcmp(PQcmdStatus(r.r), "ROLLBACK") == 0) {
            settingsUndone();
            error_ = QStringLiteral("La transacción falló y se deshizo");
            return false;
        }
        return true;
    }
    bool rollback() override { return command("ROLLBACK"); }
    bool setLockWait(int ms) override {
        return exec(QStringLiteral("SET lock_timeout = '%1ms'").arg(std::max(ms, 1)));
    }

    // A server that went away (restarted, or the connection ended by an
    // administrator) has said so on the socket while the connection idled:
    // what is waiting there is read, without a round trip.
    bool connected() override {
        if (PQstatus(c_) != CONNECTION_OK) return false;
        pollfd p{PQsocket(c_), POLLIN, 0};
        if (p.fd < 0) return false;
        for (int k = 0; k < 8 && ::poll(&p, 1, 0) > 0; ++k) {
            if (!PQconsumeInput(c_)) break;
            PQisBusy(c_);  // parses what arrived
            while (PGnotify* n = PQnotifies(c_)) PQfreemem(n);
        }
        return PQstatus(c_) == CONNECTION_OK;
    }
    bool lost() const override { return PQstatus(c_) == CONNECTION_BAD; }

    PGconn* conn() const { return c_; }
    int nextId() { return ++ids_; }

    // The read transaction: opened for the first block read, committed when
    // the last one closes (its CLOSE sent in the same round trip).
    bool inRead() const { return readTx_; }
    bool openRead(PgCursor* c) {
        if (!readTx_ && !command("BEGIN")) return false;
        readTx_ = true;
        reading_.push_back(c);
        return true;
    }
    void closeRead(PgCursor* c, const QByteArray& close) {
        reading_.erase(std::remove(reading_.begin(), reading_.end(), c), reading_.end());
        if (!readTx_) return;
        if (!reading_.empty()) {
            command(close.constData());
            return;
        }
        readTx_ = false;
        command((close + "; COMMIT").constData());
    }
    // The open reads keep their remaining rows and the read transaction
    // commits; false when it could not.
    bool settle();
    // A statement failed inside the read transaction, which the server has
    // aborted: the reads in it are lost.
    void abortRead();

  private:
    // A setting made for the session from now on (not a transaction's
    // own): a second connection must be given it too.
    void noteSetting(const char* sql) {
        while (*sql == ' ') ++sql;
        const auto starts = [sql](const char* w) { return strncasecmp(sql, w, strlen(w)) == 0; };
        if ((starts("SET ") && !starts("SET LOCAL ") && !starts("SET TRANSACTION ")) ||
            starts("RESET ") || strcasestr(sql, "set_config"))
            sessionSet_ = true;
    }
    void settingsUndone() {
        mode_ = PlanMode::Unknown;
        fraction_ = Fraction::Unknown;
    }
    bool openStream();

    PGconn* c_;
    PGconn* s_ = nullptr;  // the second connection, once a read streamed
    PgCursor* streamer_ = nullptr;
    bool noStream_ = false;    // it could not be opened: reads take cursors
    bool sessionSet_ = false;  // something was set since the connection's start
    enum class Fraction { Unknown, FirstRows, Whole } fraction_ = Fraction::Unknown;
    int ids_ = 0;
    bool readTx_ = false;
    std::vector<PgCursor*> reading_;
    PlanMode mode_ = PlanMode::Unknown;
    std::vector<PgCursor*> walks_;
};

class PgCursor final : public Cursor {
  public:
    PgCursor(PgBackend& be, Database& db, const QString& name, const Rewritten& rw)
        : Cursor(db, name, rw), be_(be), id_(be.nextId()) {
        stmtName_ = "vuk_s" + QByteArray::number(id_);
        cursorName_ = "vuk_c" + QByteArray::number(id_);
        sql_ = rw_.sql.toUtf8();
    }

    // Statements live as long as the connection, whose end frees them on
    // the server; an open cursor is closed, so no read transaction waits
    // for it.
    ~PgCursor() override {
        endStream();
        closeCursor();
        be_.notWalking(this);
    }

    // Nothing goes to the server yet: a whole run sends its text in the
    // round trip of its first run (parsed, then run, the statement kept
    // for the runs after it), and a block read or a streamed one sends its
    // text every time, so a statement a screen runs once costs one round
    // trip, and one it never runs none.
    bool prepare() override {
        prepared_ = true;
        return true;
    }

    // The statement prepared on the server now, for a plan of its runs
    // (EXPLAIN EXECUTE); false with the error set.
    bool prepareNow() {
        if (name_.isEmpty() || onServer_) return true;
        // A failed PREPARE would abort an open transaction: guard it.
        const bool guard = inTx() || be_.inRead();
        if (guard && !be_.command("SAVEPOINT vuk_sp")) {
            error_ = be_.error();
            return false;
        }
        be_.roundTrip();
        Result r(PQprepare(be_.conn(), stmtName_.constData(), sql_.constData(),
                           int(rw_.paramMap.size()), nullptr));
        const bool ok = r.ok();
        if (!ok) error_ = message(be_.conn(), r);
        if (guard) {
            if (!ok) be_.command("ROLLBACK TO SAVEPOINT vuk_sp");
            be_.command("RELEASE SAVEPOINT vuk_sp");
        }
        onServer_ = ok;
        return ok;
    }

    int run(const std::vector<const Value*>& params, int fetchSize) override {
        error_.clear();
        rowsAffected_ = 0;
        close();
        notePerRow();
        received_ = 0;
        if (!prepared_ && !prepare()) return kFailed;
        setParams(params);
        if (fetchSize > 0 && rw_.isSelect && !rw_.lockRead) {
            if (readsToEnd_ && !inTx()) {
                const int s = openStream();
                if (s != kNotStreamed) return s;
            }
            return openCursor(fetchSize);
        }
        return runWhole();
    }

    int next() override {
        if (!block_.r) return kNoMoreRows;
        ++rowSteps_;
        if (streaming_) {
            const int s = streamRow();
            if (s == kRow) be_.walking(this);
            return s;
        }
        if (++row_ < rows_) {
            be_.walking(this);
            return kRow;
        }
        if (rest_.r) {  // what a settled read kept
            block_ = std::move(rest_);
            rows_ = PQntuples(block_.r);
            row_ = 0;
            if (rows_ > 0) {
                be_.walking(this);
                return kRow;
            }
            close();
            return kNoMoreRows;
        }
        if (lost_) {
            close();
            error_ = QStringLiteral("La lectura se interrumpió por el error de otra sentencia");
            return kFailed;
        }
        if (!cursorOpen_ || lastBlock_) {
            close();
            return kNoMoreRows;
        }
        if (!fetchBlock()) {
            close();
            return kFailed;
        }
        if (rows_ == 0) {
            close();
            return kNoMoreRows;
        }
        be_.walking(this);
        return kRow;
    }

    // The plan of what a run with these values runs. A block read runs as
    // a cursor: EXPLAIN of its DECLARE, planned for its first rows or, read
    // to its end, as a whole (the server's cursor_tuple_fraction, set as the
    // run sets it); read to its end outside a transaction, it streams as the
    // plain statement, planned for its values. Any other run is the named
    // statement's EXECUTE, so the plan is the one its runs get (a generic
    // plan once the server has chosen one); EXECUTE takes no parameters:
    // the values go in as literals, quoted by libpq.
    bool plan(const std::vector<const Value*>& params, int fetchSize, QStringList* lines) override {
        setParams(params);
        const bool block = fetchSize > 0 && rw_.isSelect && !rw_.lockRead;
        const bool streamed = block && readsToEnd_ && !inTx() && be_.mayStream();
        if (!block && !prepareNow()) return false;
        const bool withValues = name_.isEmpty() || block;
        QByteArray sql = "EXPLAIN ";
        if (streamed || name_.isEmpty()) {
            sql += sql_;
        } else if (block) {
            if (!be_.wholeCursors(readsToEnd_ || rw_.bounded)) {
                error_ = be_.error();
                return false;
            }
            sql += "DECLARE vuk_plan NO SCROLL CURSOR FOR " + sql_;
        } else {
            sql += "EXECUTE " + stmtName_;
            for (size_t k = 0; k < values_.size(); ++k) {
                char* lit =
                    PQescapeLiteral(be_.conn(), values_[k].constData(), size_t(values_[k].size()));
                if (!lit) {
                    error_ = QString::fromUtf8(PQerrorMessage(be_.conn())).trimmed();
                    return false;
                }
                sql += (k ? ", " : "(") + QByteArray(lit);
                PQfreemem(lit);
            }
            if (!values_.empty()) sql += ')';
            be_.planFor(planMode());
        }
        const bool guard = inTx() || be_.inRead();
        if (guard && !be_.command("SAVEPOINT vuk_sp")) {
            error_ = be_.error();
            return false;
        }
        be_.roundTrip();
        Result r(withValues ? PQexecParams(be_.conn(), sql.constData(), int(ptrs_.size()), nullptr,
                                           ptrs_.data(), nullptr, nullptr, 0)
                            : PQexec(be_.conn(), sql.constData()));
        const bool ok = r.ok();
        if (!ok) error_ = message(be_.conn(), r);
        for (int k = 0; ok && k < PQntuples(r.r); ++k)
            *lines << QString::fromUtf8(PQgetvalue(r.r, k, 0));
        if (guard) {
            if (!ok) be_.command("ROLLBACK TO SAVEPOINT vuk_sp");
            be_.command("RELEASE SAVEPOINT vuk_sp");
        }
        return ok;
    }

    void close() override {
        be_.notWalking(this);
        endStream();
        block_ = Result();
        rest_ = Result();
        rows_ = row_ = 0;
        lost_ = false;
        closeCursor();
    }

    // Reads the rest of the open read into memory and closes its cursor.
    void park() {
        if (!cursorOpen_ || !inRead_) return;
        if (!lastBlock_) {
            be_.roundTrip();
            Result r(PQexec(be_.conn(), ("FETCH ALL FROM " + cursorName_).constData()));
            if (r.ok()) {
                received_ += PQntuples(r.r);
                rest_ = std::move(r);
            } else {
                lost_ = true;
            }
        }
        cursorOpen_ = inRead_ = false;
        be_.command(("CLOSE " + cursorName_).constData());
    }
    // The backend closed the second connection under the read.
    void streamGone() {
        if (!streaming_) return;
        streaming_ = nullptr;
        block_ = Result();
        rows_ = row_ = 0;
    }
    // The read transaction was aborted under the open read.
    void lose() {
        if (!inRead_) return;
        cursorOpen_ = inRead_ = false;
        lost_ = !lastBlock_;
    }

    void transactionEnded() override {
        if (cursorOpen_ && !inRead_) cursorOpen_ = false;
    }
    void rolledBackTo(int depth) override {
        if (cursorOpen_ && !inRead_ && depth_ >= depth) cursorOpen_ = false;
    }

    bool hasRow() const override { return block_.r && row_ < rows_; }
    int rowsReceived() const override { return received_; }
    int columnCount() const override { return block_.r ? PQnfields(block_.r) : 0; }
    QString columnName(int c) const override {
        return block_.r ? QString::fromUtf8(PQfname(block_.r, c)) : QString();
    }

    // A grid reads every cell of every row: a NULL is asked for only when
    // the value is empty, which it then also is.
    Cell cell(int c) const override {
        Cell out;
        if (!hasRow() || c < 0 || c >= PQnfields(block_.r)) return out;
        const int n = PQgetlength(block_.r, row_, c);
        if (n == 0 && PQgetisnull(block_.r, row_, c)) return out;
        out.kind = Cell::Str;
        out.s = std::string_view(PQgetvalue(block_.r, row_, c), size_t(n));
        return out;
    }

    ColType arrivedType(int c) const override {
        switch (block_.r ? PQftype(block_.r, c) : kTextOid) {
            case kInt2Oid:
                return ColType::SmallInt;
            case kInt4Oid:
                return ColType::Int;
            case kInt8Oid:
                return ColType::BigInt;
            case kNumericOid:
            case kFloat4Oid:
            case kFloat8Oid:
                return ColType::Numeric;
            case kDateOid:
                return ColType::Date;
            case kTimestampOid:
                return ColType::DateTime;
            case kBoolOid:
                return ColType::Bool;
            default:
                return ColType::Text;
        }
    }

  private:
    // A key read (never more than one row a run, and one at times) run once
    // per row of another read this many times counts as run per row, for
    // good: it is the same statement later. A read of several rows keeps its
    // plans made for its values: its reading outweighs its planning, and its
    // values may call for other plans.
    static constexpr int kPerRowRuns = 3;
    static constexpr int kLongBlock = 2000;
    PgBackend::PlanMode planMode() const {
        return perRowRuns_ >= kPerRowRuns && oneRow_ && !severalRows_ ? PgBackend::PlanMode::Server
                                                                      : PgBackend::PlanMode::Values;
    }
    // Before a run: what the last one read, and whether this one comes on
    // another row of the read that stepped last.
    void notePerRow() {
        if (rw_.isSelect && received_ > 1) severalRows_ = true;
        if (rw_.isSelect && received_ == 1) oneRow_ = true;
        if (perRowRuns_ >= kPerRowRuns || severalRows_) return;
        const PgCursor* outer = be_.outerRead(this);
        if (!outer) return;
        if (outer != outer_ || outer->rowSteps_ != outerSteps_) ++perRowRuns_;
        outer_ = outer;
        outerSteps_ = outer->rowSteps_;
    }

    void setParams(const std::vector<const Value*>& params) {
        values_.clear();
        values_.reserve(params.size());
        for (const Value* v : params) {
            switch (v->kind()) {
                case Value::Kind::Text:
                    values_.push_back(v->text().trimmed().toUtf8());
                    break;
                case Value::Kind::Num: {
                    // Whole numbers without their ".00", so an integer column
                    // takes them as well as a numeric one.
                    const Num x = v->num();
                    values_.push_back(x.rounded(0) == x ? QByteArray::number(qlonglong(x.toInt()))
                                                        : x.toString().toUtf8());
                    break;
                }
                case Value::Kind::Date: {
                    char iso[Date::kIsoBytes];
                    values_.emplace_back(iso, v->date().isoBytes(iso));
                    break;
                }
                case Value::Kind::Bool:
                    values_.push_back(v->toBool() ? "1" : "0");
                    break;
                case Value::Kind::Array:  // no column holds one: an empty text
                    values_.push_back(QByteArray());
                    break;
            }
        }
        ptrs_.clear();
        for (const QByteArray& b : values_) ptrs_.push_back(b.constData());
    }

    // The statement run with its values: its text or its prepared name.
    PGresult* execute(PGconn* c) const {
        return name_.isEmpty() ? PQexecParams(c, sql_.constData(), int(ptrs_.size()), nullptr,
                                              ptrs_.data(), nullptr, nullptr, 0)
                               : PQexecPrepared(c, stmtName_.constData(), int(ptrs_.size()),
                                                ptrs_.data(), nullptr, nullptr, 0);
    }
    bool sendExecute(PGconn* c) const {
        return name_.isEmpty() ? PQsendQueryParams(c, sql_.constData(), int(ptrs_.size()), nullptr,
                                                   ptrs_.data(), nullptr, nullptr, 0)
                               : PQsendQueryPrepared(c, stmtName_.constData(), int(ptrs_.size()),
                                                     ptrs_.data(), nullptr, nullptr, 0);
    }

    // What a savepoint guards in a whole run: nothing; the statement (one
    // that may fail on purpose inside a transaction), its preparation
    // within it; or its preparation alone (its first run inside a
    // transaction, so a text the server refuses leaves the transaction as
    // it was, as a separate preparation did, while the statement's own
    // failure is what it always was).
    enum class Guard { None, Statement, Preparation };

    // The statement run whole, with what goes before and after it sent
    // together, one round trip where up to four would be: a named
    // statement's preparation at its first run and the savepoint that
    // guards it and its release. `r` is the statement's result (the
    // preparation's when that failed); `inSavepoint` whether the savepoint
    // is still open (its release did not run after a failure). False, with
    // the error set, when the savepoint itself failed and nothing ran.
    bool send(Guard guard, Result* r, bool* inSavepoint) {
        PGconn* c = be_.conn();
        const bool parse = !name_.isEmpty() && !onServer_;
        if (!parse && guard == Guard::Preparation) guard = Guard::None;
        *inSavepoint = false;
        if (guard == Guard::None && !parse) {
            be_.roundTrip();
            *r = Result(execute(c));
            return true;
        }
        if (PQenterPipelineMode(c) != 1) {  // one after the other
            if (guard != Guard::None && !be_.command("SAVEPOINT vuk_sp")) {
                error_ = be_.error();
                return false;
            }
            *inSavepoint = guard != Guard::None;
            if (parse) {
                be_.roundTrip();
                Result p(PQprepare(c, stmtName_.constData(), sql_.constData(),
                                   int(rw_.paramMap.size()), nullptr));
                onServer_ = p.ok();
                if (!onServer_) {
                    *r = std::move(p);
                    return true;
                }
            }
            if (guard == Guard::Preparation) {
                be_.command("RELEASE SAVEPOINT vuk_sp");
                *inSavepoint = false;
            }
            be_.roundTrip();
            *r = Result(execute(c));
            return true;
        }
        enum Sent { Savepoint, Parse, Statement, Release };
        std::vector<Sent> sent;
        const auto release = [&] {
            sent.push_back(Release);
            return PQsendQueryParams(c, "RELEASE SAVEPOINT vuk_sp", 0, nullptr, nullptr, nullptr,
                                     nullptr, 0) == 1;
        };
        be_.roundTrip();
        bool ok = true;
        if (guard != Guard::None) {
            ok = PQsendQueryParams(c, "SAVEPOINT vuk_sp", 0, nullptr, nullptr, nullptr, nullptr, 0);
            sent.push_back(Savepoint);
        }
        if (ok && parse) {
            ok = PQsendPrepare(c, stmtName_.constData(), sql_.constData(), int(rw_.paramMap.size()),
                               nullptr);
            sent.push_back(Parse);
        }
        if (ok && guard == Guard::Preparation) ok = release();
        if (ok) {
            ok = sendExecute(c);
            sent.push_back(Statement);
        }
        if (ok && guard == Guard::Statement) ok = release();
        PQpipelineSync(c);
        // Each command's results end in a null; the sync's closes the lot.
        Result savepoint, parsed;
        bool released = false;
        size_t command = 0;
        for (;;) {
            PGresult* got = PQgetResult(c);
            if (!got) {
                if (++command > sent.size() || PQstatus(c) == CONNECTION_BAD) break;
                continue;
            }
            const ExecStatusType st = PQresultStatus(got);
            if (st == PGRES_PIPELINE_SYNC) {
                PQclear(got);
                break;
            }
            const Sent what = command < sent.size() ? sent[command] : Release;
            if (what == Savepoint && !savepoint.r)
                savepoint = Result(got);
            else if (what == Parse && !parsed.r)
                parsed = Result(got);
            else if (what == Statement && !r->r)
                *r = Result(got);
            else {
                if (what == Release) released = st == PGRES_COMMAND_OK;
                PQclear(got);
            }
        }
        PQexitPipelineMode(c);
        if (parse) onServer_ = parsed.ok();
        if (guard != Guard::None && (!ok || !savepoint.ok())) {
            error_ = message(c, savepoint);
            return false;
        }
        *inSavepoint = guard != Guard::None && !released;
        if (parse && !onServer_ && parsed.r) *r = std::move(parsed);
        return true;
    }

    // Statements that may fail on purpose run inside a savepoint when a
    // transaction is open, so the rest of it survives.
    int runWhole() {
        const bool mayFail = rw_.isWrite || rw_.lockRead;
        bool opened = false;
        Guard guard = Guard::None;
        // A write outside a transaction commits at once: not inside a read's.
        if (mayFail && !inTx() && !be_.settle()) {
            error_ = be_.error();
            return kFailed;
        }
        if (rw_.lockRead && !inTx()) {
            if (!be_.begin()) {
                error_ = be_.error();
                return kFailed;
            }
            openedTransaction();
            opened = true;
        } else if (mayFail && inTx()) {
            guard = Guard::Statement;
        } else if (inTx() || be_.inRead()) {
            guard = Guard::Preparation;  // none when it is prepared already
        }
        if (!name_.isEmpty()) be_.planFor(planMode());
        Result r;
        bool inSavepoint = false;
        if (!send(guard, &r, &inSavepoint)) return kFailed;
        if (!r.ok()) {
            const QString state = r.sqlstate();
            error_ = message(be_.conn(), r);
            if (inSavepoint) {
                be_.command("ROLLBACK TO SAVEPOINT vuk_sp");
                be_.command("RELEASE SAVEPOINT vuk_sp");
            } else if (opened) {
                be_.rollback();
                closedTransaction();
            } else if (be_.inRead()) {
                be_.abortRead();
            }
            if (state == kLockNotAvailable) {
                if (!rw_.lockRead) {
                    error_ = busyMessage();
                    return kFailed;
                }
                error_.clear();
                return kHeld;
            }
            if (state == kUniqueViolation) {
                error_.clear();
                return kDuplicate;
            }
            return kFailed;
        }
        if (inSavepoint) be_.command("RELEASE SAVEPOINT vuk_sp");
        if (PQresultStatus(r.r) == PGRES_TUPLES_OK && PQnfields(r.r) > 0) {
            rows_ = PQntuples(r.r);
            received_ = rows_;
            row_ = 0;
            block_ = std::move(r);
            if (rows_ == 0) {
                block_ = Result();
                return kNoMoreRows;
            }
            return kRow;
        }
        const char* n = PQcmdTuples(r.r);
        rowsAffected_ = n && *n ? std::atoi(n) : 0;
        return kRow;
    }

    static constexpr int kNotStreamed = -2;

    // The statement sent on the second connection, its rows to come one at
    // a time; kNotStreamed when it cannot be, and nothing ran.
    int openStream() {
        PGconn* s = be_.stream(this);
        if (!s) return kNotStreamed;
        // Its rows then come as the server makes them, asked for once.
        be_.roundTrip();
        if (!PQsendQueryParams(s, sql_.constData(), int(ptrs_.size()), nullptr, ptrs_.data(),
                               nullptr, nullptr, 0) ||
            !PQsetSingleRowMode(s)) {
            be_.streamEnded(this, true);
            return kNotStreamed;
        }
        streaming_ = s;
        streamLost_ = false;
        const int first = streamRow();
        // The second connection had gone (a restarted server): the program's
        // own tells whether it went too.
        if (first == kFailed && streamLost_) {
            error_.clear();
            return kNotStreamed;
        }
        return first;
    }

    int streamRow() {
        Result r(PQgetResult(streaming_));
        const ExecStatusType st = r.r ? PQresultStatus(r.r) : PGRES_TUPLES_OK;
        if (st == PGRES_SINGLE_TUPLE) {
            block_ = std::move(r);
            rows_ = 1;
            row_ = 0;
            ++received_;
            return kRow;
        }
        block_ = Result();
        rows_ = row_ = 0;
        if (st == PGRES_TUPLES_OK) {
            finishStream(true);
            return kNoMoreRows;
        }
        error_ = message(streaming_, r);
        streamLost_ = PQstatus(streaming_) == CONNECTION_BAD;
        finishStream(true);
        return kFailed;
    }

    // Read to its end, the connection is free again; left before it, the
    // statement is cancelled and the connection dropped, so the cancel can
    // reach no later statement.
    void finishStream(bool done) {
        PGconn* s = streaming_;
        streaming_ = nullptr;
        if (done) {
            while (PGresult* g = PQgetResult(s)) PQclear(g);
        } else if (PGcancel* cancel = PQgetCancel(s)) {
            char why[256];
            PQcancel(cancel, why, int(sizeof why));
            PQfreeCancel(cancel);
        }
        be_.streamEnded(this, !done);
    }
    void endStream() {
        if (streaming_) finishStream(false);
    }

    // Inside a transaction the cursor vanishes at its commit; outside one it
    // lives in the read transaction.
    int openCursor(int fetchSize) {
        inRead_ = !inTx();
        depth_ = txDepth();
        if (inRead_ && !be_.openRead(this)) {
            inRead_ = false;
            error_ = be_.error();
            return kFailed;
        }
        if (!be_.wholeCursors(readsToEnd_ || rw_.bounded)) {
            error_ = be_.error();
            if (inRead_) be_.abortRead();
            return kFailed;
        }
        fetch_ = "FETCH " + QByteArray::number(fetchSize) + " FROM " + cursorName_;
        const QByteArray decl = "DECLARE " + cursorName_ + " NO SCROLL CURSOR FOR " + sql_;
        be_.roundTrip();
        Result r(PQexecParams(be_.conn(), decl.constData(), int(ptrs_.size()), nullptr,
                              ptrs_.data(), nullptr, nullptr, 0));
        if (!r.ok()) {
            error_ = message(be_.conn(), r);
            if (inRead_) be_.abortRead();
            return kFailed;
        }
        cursorOpen_ = true;
        blockSize_ = fetchSize;
        if (!fetchBlock()) {
            close();
            return kFailed;
        }
        if (rows_ == 0) {
            close();
            return kNoMoreRows;
        }
        return kRow;
    }

    bool fetchBlock() {
        be_.roundTrip();
        Result r(PQexec(be_.conn(), fetch_.constData()));
        if (!r.ok()) {
            error_ = message(be_.conn(), r);
            if (inRead_) be_.abortRead();
            return false;
        }
        rows_ = PQntuples(r.r);
        received_ += rows_;
        row_ = 0;
        lastBlock_ = rows_ < blockSize_;
        block_ = std::move(r);
        // A read that goes on past its first blocks reads to its end (a
        // report): each block twice the last, up to a bound on what a block
        // holds, so it takes a few round trips instead of one per block.
        if (!lastBlock_ && blockSize_ < kLongBlock) {
            blockSize_ = std::min(2 * blockSize_, kLongBlock);
            fetch_ = "FETCH " + QByteArray::number(blockSize_) + " FROM " + cursorName_;
        }
        // Read to its end: the read transaction need not wait for the caller.
        if (lastBlock_) closeCursor();
        return true;
    }

    void closeCursor() {
        if (!cursorOpen_) return;
        cursorOpen_ = false;
        const QByteArray close = "CLOSE " + cursorName_;
        if (inRead_) {
            inRead_ = false;
            be_.closeRead(this, close);
        } else {
            be_.command(close.constData());
        }
    }

    PgBackend& be_;
    PGconn* streaming_ = nullptr;  // its rows come on the second connection
    bool streamLost_ = false;
    int id_;
    int received_ = 0;
    QByteArray stmtName_, cursorName_, sql_, fetch_;
    std::vector<QByteArray> values_;
    std::vector<const char*> ptrs_;
    Result block_;
    Result rest_;  // the rows a settled read kept
    int rows_ = 0, row_ = 0, blockSize_ = 0;
    bool cursorOpen_ = false, lastBlock_ = false;
    bool inRead_ = false;  // its cursor lives in the read transaction
    bool lost_ = false;    // the read transaction was aborted before its end
    int depth_ = 0;
    int perRowRuns_ = 0;
    bool onServer_ = false;                      // prepared there under stmtName_
    bool oneRow_ = false, severalRows_ = false;  // what its runs read
    uint64_t rowSteps_ = 0;                      // rows it stepped to, over all its runs
    const PgCursor* outer_ = nullptr;            // the read it last ran inside of
    uint64_t outerSteps_ = 0;                    // and the row that read stood on
};

std::unique_ptr<Cursor> PgBackend::makeCursor(const QString& name, const Rewritten& rw) {
    return std::make_unique<PgCursor>(*this, db_, name, rw);
}

PgCursor* PgBackend::outerRead(const PgCursor* c) const {
    for (auto k = walks_.rbegin(); k != walks_.rend(); ++k)
        if (*k != c && (*k)->hasRow()) return *k;
    return nullptr;
}

void PgBackend::shutdown() {
    if (streamer_) streamer_->streamGone();
    streamer_ = nullptr;
    if (s_) PQfinish(s_);
    s_ = nullptr;
}

PGconn* PgBackend::stream(PgCursor* c) {
    if (streamer_ || noStream_ || !connected()) return nullptr;
    if (s_ && PQstatus(s_) != CONNECTION_OK) {
        PQfinish(s_);
        s_ = nullptr;
    }
    if (!s_ && !openStream()) return nullptr;
    streamer_ = c;
    return s_;
}

// As the program's connection was opened (its settings came with it), and
// with what its session has set since, if anything, in one round trip.
bool PgBackend::openStream() {
    std::vector<const char*> keys, values;
    PQconninfoOption* info = PQconninfo(c_);
    for (PQconninfoOption* o = info; o && o->keyword; ++o)
        if (o->val && *o->val) {
            keys.push_back(o->keyword);
            values.push_back(o->val);
        }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    s_ = PQconnectdbParams(keys.data(), values.data(), 0);
    PQconninfoFree(info);
    bool ok = PQstatus(s_) == CONNECTION_OK;
    if (ok) PQsetNoticeProcessor(s_, quiet, nullptr);
    if (ok && sessionSet_) {
        roundTrip();
        Result set(PQexec(c_,
                          "SELECT coalesce(array_agg(name), '{}'), coalesce(array_agg(setting), "
                          "'{}') FROM pg_settings WHERE source = 'session'"));
        ok = set.ok() && PQntuples(set.r) == 1;
        if (ok) {
            const char* v[2] = {PQgetvalue(set.r, 0, 0), PQgetvalue(set.r, 0, 1)};
            roundTrip();
            ok = Result(PQexecParams(s_,
                                     "SELECT set_config(n, v, false) FROM "
                                     "unnest($1::text[], $2::text[]) AS s(n, v)",
                                     2, nullptr, v, nullptr, nullptr, 0))
                     .ok();
        }
    }
    if (!ok) {
        PQfinish(s_);
        s_ = nullptr;
        noStream_ = true;
    }
    return ok;
}

bool PgBackend::settle() {
    if (!readTx_) return true;
    const std::vector<PgCursor*> open = reading_;
    reading_.clear();
    for (PgCursor* c : open) c->park();
    readTx_ = false;
    return command("COMMIT");
}

void PgBackend::abortRead() {
    const std::vector<PgCursor*> open = reading_;
    reading_.clear();
    for (PgCursor* c : open) c->lose();
    if (readTx_) command("ROLLBACK");
    readTx_ = false;
}

}  // namespace

// A bytea reads as the program's connections always wrote it: escaped
// octets, not hex.
const char* pgSessionOptions() {
    static const QByteArray options =
        QByteArray(
            "-c DateStyle=ISO -c bytea_output=escape -c plan_cache_mode=force_custom_plan "
            "-c lock_timeout=") +
        QByteArray::number(kLockWaitMs) + "ms";
    return options.constData();
}

std::unique_ptr<Backend> makePgBackend(Database& db, void* handle, QString* error) {
    auto be = std::make_unique<PgBackend>(db, static_cast<PGconn*>(handle));
    if (!be->init(error)) return nullptr;
    return be;
}

}  // namespace vuk::data
