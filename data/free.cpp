#include "data/free.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QLocale>
#include <QSqlDriver>
#include <QVariant>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "data/backend.h"
#include "data/database.h"

namespace vuk::data {

FreeStatement::~FreeStatement() = default;

namespace {

QString sqliteFileOf(const QString& url) {
    return url.startsWith(QLatin1String("sqlite:")) ? url.mid(7) : url;
}

bool isPg(const QString& url) {
    return url.startsWith(QLatin1String("postgres"));
}

bool isCredential(const QString& table) {
    for (const QString& t : Catalogue::instance().credentialTables())
        if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A column typed by the catalogue's column of that name, else by what the
// engine says of it.
FreeColumn typed(const QString& name, ColType arrived, int width, int scale) {
    FreeColumn c{name, arrived, width, scale};
    if (const Column* k = Catalogue::instance().anyColumn(name)) {
        c.type = k->type;
        c.width = k->digits;
        c.scale = k->scale;
    }
    return c;
}

Value numberOr(const QString& text) {
    if (auto n = Num::parse(text)) return Value(*n);
    return Value(Text::of(text));
}

// A text right-trimmed and held at its own width, built once.
Value textOf(const char* p, int n) {
    while (n > 0 && p[n - 1] == ' ') --n;
    QString s = QString::fromUtf8(p, n);
    const int width = int(s.size());
    return Value(Text::adopt(width, std::move(s)));
}

// "yyyy-mm-dd", alone or leading a date-time, read in place as the
// storage form is read: a result's date column has one a row.
std::optional<Date> isoDate(const char* p, int n) {
    while (n > 0 && *p == ' ') {
        ++p;
        --n;
    }
    while (n > 0 && p[n - 1] == ' ') --n;
    if (n < 10 || (n > 10 && p[10] != 'T' && p[10] != ' ')) return std::nullopt;
    return isoDay(p);
}

// What a cell of each kind reads as: one place, for a fetch into values and
// for a cell of FreeRows made when asked.
Value nullValue() {
    return Value(Text(0));
}

Value floatValue(const FreeColumn& col, double d) {
    return numberOr(QString::number(d, 'f', col.scale > 0 ? col.scale : 6));
}

Value blobValue() {
    return Value(Text::of(QStringLiteral("(binario)")));
}

Value sqliteText(const FreeColumn& col, const char* p, int n) {
    if (col.type == ColType::Date) {
        if (auto d = isoDate(p, n)) return Value(*d);
    }
    return textOf(p, n);
}

Value pgText(const FreeColumn& col, const char* p, int len) {
    switch (col.type) {
        case ColType::SmallInt:
        case ColType::Int:
        case ColType::BigInt:
        case ColType::Numeric:
            if (auto x = Num::parseAscii(std::string_view(p, size_t(len)))) return Value(*x);
            return numberOr(QString::fromUtf8(p, len));
        case ColType::Date:
            if (auto d = isoDate(p, len)) return Value(*d);
            return Value(Text::of(QString::fromUtf8(p, len)));
        default:
            return textOf(p, len);
    }
}

// ----------------------------------------------------------------- SQLite

enum class Mode { Off, Reader, Program };

// The authorizer of a connection a free statement runs on. It is set once
// for the connection's life, since setting one makes SQLite prepare again
// every statement the connection holds (the data layer's among them), and
// is in force only while a free statement prepares or steps. It lives as
// long as the connection: a function of the connection's own frees it when
// the connection closes.
struct Guard {
    sqlite3* h = nullptr;
    Mode rest = Mode::Off;  // between a free statement's steps
    Mode mode = Mode::Off;
    FreeOutcome denied = FreeOutcome::Done;
};

std::mutex& guardsLock() {
    static std::mutex m;
    return m;
}

std::unordered_map<sqlite3*, Guard*>& guards() {
    static std::unordered_map<sqlite3*, Guard*> g;
    return g;
}

void dropGuard(void* p) {
    auto* g = static_cast<Guard*>(p);
    {
        const std::lock_guard<std::mutex> lock(guardsLock());
        const auto it = guards().find(g->h);
        if (it != guards().end() && it->second == g) guards().erase(it);
    }
    delete g;
}

void noGuardValue(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_null(ctx);
}

int authorize(void* self, int action, const char* a, const char* b, const char*, const char*) {
    auto* g = static_cast<Guard*>(self);
    if (g->mode == Mode::Off) return SQLITE_OK;
    const bool reader = g->mode == Mode::Reader;
    auto deny = [g](FreeOutcome why) {
        if (g->denied == FreeOutcome::Done) g->denied = why;
        return SQLITE_DENY;
    };
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_READ:
            if (reader && a && isCredential(QString::fromUtf8(a)))
                return deny(FreeOutcome::NotPermitted);
            return SQLITE_OK;
        case SQLITE_FUNCTION:
            if (b && QString::fromUtf8(b).compare(QLatin1String("load_extension"),
                                                  Qt::CaseInsensitive) == 0)
                return deny(FreeOutcome::Writes);
            return SQLITE_OK;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            if (!reader && a &&
                QString::fromUtf8(a).startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                return deny(FreeOutcome::Writes);
            return reader ? deny(FreeOutcome::Writes) : SQLITE_OK;
        default:
            // Schema changes, ATTACH, DETACH, PRAGMA, transactions.
            return deny(FreeOutcome::Writes);
    }
}

// The guard of `h`, set on it the first time; null when it cannot be.
Guard* guardOn(sqlite3* h, Mode rest) {
    {
        const std::lock_guard<std::mutex> lock(guardsLock());
        const auto it = guards().find(h);
        if (it != guards().end()) return it->second;
    }
    auto* g = new Guard{h, rest, rest, FreeOutcome::Done};
    {
        const std::lock_guard<std::mutex> lock(guardsLock());
        guards()[h] = g;
    }
    // On failure SQLite frees the guard itself.
    if (sqlite3_create_function_v2(h, "vuk_free_guard", 0, SQLITE_UTF8 | SQLITE_DIRECTONLY, g,
                                   &noGuardValue, nullptr, nullptr, &dropGuard) != SQLITE_OK)
        return nullptr;
    sqlite3_set_authorizer(h, &authorize, g);
    return g;
}

class SqliteFree final : public FreeStatement {
  public:
    SqliteFree(sqlite3* h, bool owned, Database* db) : h_(h), owned_(owned), db_(db) {}
    ~SqliteFree() override {
        close();
        if (owned_) sqlite3_close(h_);
    }

    bool openReader(QString* error) {
        sqlite3_extended_result_codes(h_, 1);
        sqlite3_busy_timeout(h_, kLockWaitMs);
        sqlite3_db_config(h_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_db_config(h_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(h_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_limit(h_, SQLITE_LIMIT_ATTACHED, 0);
        if (!addSqliteFunctions(h_, error)) return false;
        char* msg = nullptr;
        if (sqlite3_exec(h_, "PRAGMA query_only = 1", nullptr, nullptr, &msg) != SQLITE_OK) {
            *error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(h_));
            sqlite3_free(msg);
            return false;
        }
        reader_ = true;
        guard_ = guardOn(h_, Mode::Reader);
        if (!guard_) {
            *error = QString::fromUtf8(sqlite3_errmsg(h_));
            return false;
        }
        return true;
    }

    FreeOutcome query(const QString& text) override {
        close();
        if (!prepare(text, reader_ ? Mode::Reader : Mode::Program)) return outcome_;
        if (!sqlite3_stmt_readonly(st_)) {
            finalize();
            error_ = QStringLiteral("La sentencia modifica la base de datos");
            return FreeOutcome::Writes;
        }
        const int n = sqlite3_column_count(st_);
        for (int c = 0; c < n; ++c) {
            const char* decl = sqlite3_column_decltype(st_, c);
            const QString d = QString::fromUtf8(decl ? decl : "").toUpper();
            ColType t = ColType::Text;
            if (d.contains(QLatin1String("INT")))
                t = ColType::BigInt;
            else if (d.startsWith(QLatin1String("NUM")) || d.startsWith(QLatin1String("DEC")) ||
                     d.startsWith(QLatin1String("REAL")) || d.startsWith(QLatin1String("DOUB")))
                t = ColType::Numeric;
            columns_.push_back(typed(QString::fromUtf8(sqlite3_column_name(st_, c)), t, 0, 0));
        }
        atEnd_ = false;
        const int rc = step();
        if (rc == SQLITE_ROW) {
            pending_ = true;
        } else if (rc == SQLITE_DONE) {
            atEnd_ = true;
        } else {
            const FreeOutcome o = failure();
            finalize();
            return o;
        }
        return FreeOutcome::Done;
    }

    FreeOutcome change(const QString& text) override {
        close();
        if (reader_) {
            error_ = QStringLiteral("La conexión de consulta no modifica la base de datos");
            return FreeOutcome::Writes;
        }
        if (!prepare(text, Mode::Program)) return outcome_;
        int rc;
        while ((rc = step()) == SQLITE_ROW) {
        }
        const FreeOutcome o = rc == SQLITE_DONE ? FreeOutcome::Done : failure();
        finalize();
        return o;
    }

    int fetch(int n, std::vector<std::vector<Value>>* rows) override {
        return fetchRows(n, [this, rows] { rows->push_back(row()); });
    }

    int fetch(int n, FreeRows* rows) override {
        rows->take(columns_);
        rows->reserve(n);
        return fetchRows(n, [this, rows] { row(rows); });
    }

    void close() override {
        finalize();
        columns_.clear();
        atEnd_ = true;
        pending_ = false;
    }

  private:
    // Steps up to n rows, each taken as `take` keeps it.
    template <class Take>
    int fetchRows(int n, Take take) {
        if (!st_ || atEnd_) return 0;
        ++blocks_;
        int got = 0;
        while (got < n) {
            if (!pending_) {
                const int rc = step();
                if (rc == SQLITE_DONE) {
                    atEnd_ = true;
                    break;
                }
                if (rc != SQLITE_ROW) {
                    failure();
                    atEnd_ = true;
                    return -1;
                }
            }
            pending_ = false;
            take();
            ++got;
        }
        return got;
    }

    sqlite3* handle() {
        if (db_) {
            const QVariant v = db_->qt().driver()->handle();
            h_ = v.isValid() ? *static_cast<sqlite3* const*>(v.constData()) : nullptr;
        }
        return h_;
    }

    // Prepares one statement; false with outcome_ and error_ set.
    bool prepare(const QString& text, Mode mode) {
        error_.clear();
        if (!handle()) {
            error_ = QStringLiteral("No hay conexión con la base de datos");
            outcome_ = FreeOutcome::Failed;
            return false;
        }
        if (!reader_) guard_ = guardOn(h_, Mode::Off);
        if (!guard_) {
            error_ = QString::fromUtf8(sqlite3_errmsg(h_));
            outcome_ = FreeOutcome::Failed;
            return false;
        }
        guard_->denied = FreeOutcome::Done;
        const QByteArray u = text.toUtf8();
        const char* tail = nullptr;
        Armed armed(this, mode);
        int rc = sqlite3_prepare_v3(h_, u.constData(), int(u.size()), 0, &st_, &tail);
        if (rc != SQLITE_OK || !st_) {
            outcome_ = rc == SQLITE_OK ? FreeOutcome::Failed : failure();
            if (rc == SQLITE_OK) error_ = QStringLiteral("La sentencia está vacía");
            finalize();
            return false;
        }
        // Nothing but blanks and comments may follow.
        while (tail && *tail) {
            sqlite3_stmt* more = nullptr;
            const char* next = nullptr;
            guard_->mode = Mode::Off;
            rc = sqlite3_prepare_v2(h_, tail, -1, &more, &next);
            sqlite3_finalize(more);
            if (rc != SQLITE_OK || more) {
                finalize();
                error_ = QStringLiteral("Se admite una sola sentencia por vez");
                outcome_ = FreeOutcome::Several;
                return false;
            }
            tail = next;
        }
        stepMode_ = mode;
        return true;
    }

    int step() {
        Armed armed(this, stepMode_);
        return sqlite3_step(st_);
    }

    FreeOutcome failure() {
        error_ = QString::fromUtf8(sqlite3_errmsg(h_));
        if (guard_ && guard_->denied != FreeOutcome::Done) return guard_->denied;
        const int ext = sqlite3_extended_errcode(h_);
        if ((ext & 0xff) == SQLITE_READONLY || ext == SQLITE_AUTH) return FreeOutcome::Writes;
        return FreeOutcome::Failed;
    }

    void finalize() {
        if (st_) sqlite3_finalize(st_);
        st_ = nullptr;
    }

    std::vector<Value> row() const {
        std::vector<Value> out;
        const int n = sqlite3_column_count(st_);
        out.reserve(size_t(n));
        for (int c = 0; c < n; ++c) {
            const FreeColumn& col = columns_[size_t(c)];
            switch (sqlite3_column_type(st_, c)) {
                case SQLITE_NULL:
                    out.push_back(nullValue());
                    break;
                case SQLITE_INTEGER:
                    out.emplace_back(Num(static_cast<long long>(sqlite3_column_int64(st_, c))));
                    break;
                case SQLITE_FLOAT:
                    out.push_back(floatValue(col, sqlite3_column_double(st_, c)));
                    break;
                case SQLITE_BLOB:
                    out.push_back(blobValue());
                    break;
                default:
                    out.push_back(
                        sqliteText(col, reinterpret_cast<const char*>(sqlite3_column_text(st_, c)),
                                   sqlite3_column_bytes(st_, c)));
            }
        }
        return out;
    }

    void row(FreeRows* rows) const {
        const int n = sqlite3_column_count(st_);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st_, c)) {
                case SQLITE_NULL:
                    rows->addNull();
                    break;
                case SQLITE_INTEGER:
                    rows->addInteger(sqlite3_column_int64(st_, c));
                    break;
                case SQLITE_FLOAT:
                    rows->addFloat(sqlite3_column_double(st_, c));
                    break;
                case SQLITE_BLOB:
                    rows->addBlob();
                    break;
                default:
                    rows->addSqliteText(reinterpret_cast<const char*>(sqlite3_column_text(st_, c)),
                                        sqlite3_column_bytes(st_, c));
            }
        }
    }

    // The authorizer is in force while this statement prepares or steps.
    struct Armed {
        Guard* g;
        Armed(SqliteFree* s, Mode m) : g(s->guard_) { g->mode = m; }
        ~Armed() { g->mode = g->rest; }
    };

    sqlite3* h_;
    bool owned_;
    Database* db_;
    bool reader_ = false;
    sqlite3_stmt* st_ = nullptr;
    bool pending_ = false;
    Guard* guard_ = nullptr;
    Mode stepMode_ = Mode::Off;
    FreeOutcome outcome_ = FreeOutcome::Done;
};

// ------------------------------------------------------------- PostgreSQL

constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kNumeric = 1700, kFloat4 = 700,
              kFloat8 = 701, kDate = 1082, kTimestamp = 1114, kVarchar = 1043, kBpchar = 1042;

struct PgResult {
    PGresult* r = nullptr;
    explicit PgResult(PGresult* p = nullptr) : r(p) {}
    PgResult(PgResult&& o) noexcept : r(o.r) { o.r = nullptr; }
    PgResult& operator=(PgResult&& o) noexcept {
        if (this != &o) {
            PQclear(r);
            r = o.r;
            o.r = nullptr;
        }
        return *this;
    }
    ~PgResult() { PQclear(r); }
    bool ok() const {
        const auto s = PQresultStatus(r);
        return r && (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK);
    }
    QString state() const {
        const char* s = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        return s ? QString::fromLatin1(s) : QString();
    }
};

class PgFree final : public FreeStatement {
  public:
    PgFree(PGconn* c, Database* db) : c_(c), db_(db) {}
    ~PgFree() override {
        close();
        if (!db_ && c_) PQfinish(c_);
    }

    // The reader's role must be kept read-only by the database itself.
    bool checkReader(QString* error) {
        PgResult r(PQexec(c_,
                          "SELECT current_setting('default_transaction_read_only'), r.rolsuper, "
                          "r.rolcreaterole, r.rolcreatedb, r.rolbypassrls, "
                          "(SELECT count(*) FROM pg_auth_members m WHERE m.member = r.oid), "
                          "(SELECT count(*) FROM pg_tables t WHERE t.tableowner = r.rolname), "
                          "(SELECT count(*) FROM information_schema.role_table_grants g "
                          "WHERE g.grantee = r.rolname AND g.privilege_type <> 'SELECT') "
                          "FROM pg_roles r WHERE r.rolname = current_user"));
        if (!r.ok() || PQntuples(r.r) != 1) {
            *error = message(r);
            return false;
        }
        auto at = [&](int c) { return QString::fromUtf8(PQgetvalue(r.r, 0, c)); };
        const bool kept = at(0) == QLatin1String("on") && at(1) == QLatin1String("f") &&
                          at(2) == QLatin1String("f") && at(3) == QLatin1String("f") &&
                          at(4) == QLatin1String("f") && at(5) == QLatin1String("0") &&
                          at(6) == QLatin1String("0") && at(7) == QLatin1String("0");
        if (!kept) {
            *error = QStringLiteral(
                "El rol de consulta no es de solo lectura: debe tener sólo SELECT, "
                "default_transaction_read_only activo y no pertenecer a ningún rol");
            return false;
        }
        return true;
    }

    FreeOutcome query(const QString& text) override {
        close();
        error_.clear();
        if (!handle()) return FreeOutcome::Failed;
        PgResult d;
        FreeOutcome o = prepareDescribed(text, &d);
        if (o != FreeOutcome::Done) return o;
        if (!d.ok()) return failed(d);
        const int n = PQnfields(d.r);
        if (n == 0) {
            error_ = QStringLiteral("La sentencia no es una consulta");
            return FreeOutcome::Writes;
        }
        for (int c = 0; c < n; ++c) columns_.push_back(columnOf(d.r, c));
        if (!beginRead()) return failedTx();
        // The read transaction's start, the cursor and its first block in
        // one round trip.
        std::vector<PgResult> r =
            inOrder({QByteArray(db_ ? "SET TRANSACTION READ ONLY" : "BEGIN READ ONLY"),
                     "DECLARE vuk_libre NO SCROLL CURSOR FOR " + text.toUtf8(), fetchText()});
        if (!db_) tx_ = true;  // its end is a rollback, harmless where it never began
        if (r.size() < 1 || !r[0].ok()) return failedTx(r.empty() ? PgResult() : std::move(r[0]));
        if (r.size() < 2 || !r[1].ok())
            return failedTx(r.size() < 2 ? PgResult() : std::move(r[1]));
        cursor_ = true;
        atEnd_ = false;
        if (r.size() < 3 || !takeBlock(std::move(r[2]))) return failedTx(block_);
        return FreeOutcome::Done;
    }

    FreeOutcome change(const QString& text) override {
        close();
        error_.clear();
        if (!db_) {
            error_ = QStringLiteral("La conexión de consulta no modifica la base de datos");
            return FreeOutcome::Writes;
        }
        if (!handle()) return FreeOutcome::Failed;
        FreeOutcome o = prepare(text);
        if (o != FreeOutcome::Done) return o;
        PgResult r(PQexecPrepared(c_, "", 0, nullptr, nullptr, nullptr, 0));
        if (!r.ok()) return failed(r);
        return FreeOutcome::Done;
    }

    int fetch(int n, std::vector<std::vector<Value>>* rows) override {
        return fetchRows(n, [this, rows](int r) { rows->push_back(row(r)); });
    }

    int fetch(int n, FreeRows* rows) override {
        rows->take(columns_);
        rows->reserve(n);
        return fetchRows(n, [this, rows](int r) { row(r, rows); });
    }

    void close() override {
        if (cursor_ || tx_) {
            if (db_)
                db_->rollback();
            else
                PQclear(PQexec(c_, "ROLLBACK"));
        }
        cursor_ = tx_ = serverDone_ = false;
        block_ = PgResult();
        at_ = 0;
        columns_.clear();
        atEnd_ = true;
    }

  private:
    // Up to n rows, each taken as `take` keeps it; the next block fetched
    // when this one is used up.
    template <class Take>
    int fetchRows(int n, Take take) {
        int got = 0;
        while (got < n && cursor_) {
            if (at_ >= PQntuples(block_.r)) {
                if (serverDone_) break;
                if (!fetchBlock()) {
                    failed(block_);
                    atEnd_ = true;
                    return -1;
                }
                continue;
            }
            take(at_++);
            ++got;
        }
        atEnd_ = !cursor_ || (serverDone_ && at_ >= PQntuples(block_.r));
        return got;
    }

    bool handle() {
        if (db_) {
            const QVariant v = db_->qt().driver()->handle();
            c_ = v.isValid() ? *static_cast<PGconn* const*>(v.constData()) : nullptr;
        }
        if (!c_ || PQstatus(c_) != CONNECTION_OK) {
            error_ = QStringLiteral("No hay conexión con la base de datos");
            return false;
        }
        return true;
    }

    // One statement, prepared unnamed: PostgreSQL takes one command there.
    FreeOutcome prepare(const QString& text) {
        return prepared(text, PgResult(PQprepare(c_, "", text.toUtf8().constData(), 0, nullptr)));
    }

    // The same and its description, both in one round trip: the two sent
    // in a pipeline, read back before it ends.
    FreeOutcome prepareDescribed(const QString& text, PgResult* described) {
        if (PQpipelineStatus(c_) != PQ_PIPELINE_OFF || !PQenterPipelineMode(c_)) {
            const FreeOutcome o = prepare(text);
            if (o == FreeOutcome::Done) *described = PgResult(PQdescribePrepared(c_, ""));
            return o;
        }
        const QByteArray u = text.toUtf8();
        std::vector<PgResult> got =
            endPipeline(PQsendPrepare(c_, "", u.constData(), 0, nullptr) == 1 &&
                        PQsendDescribePrepared(c_, "") == 1 && PQpipelineSync(c_) == 1);
        if (got.empty()) return prepared(text, PgResult());
        if (got.size() > 1) *described = std::move(got[1]);
        return prepared(text, std::move(got[0]));
    }

    FreeOutcome prepared(const QString& text, PgResult r) {
        if (r.ok()) return FreeOutcome::Done;
        const FreeOutcome o = failed(r);
        if (r.state() == QLatin1String("42601") && holdsSecondStatement(text)) {
            error_ = QStringLiteral("Se admite una sola sentencia por vez");
            return FreeOutcome::Several;
        }
        return o;
    }

    // On the program's connection, the transaction the read runs in, made
    // read-only with its first command.
    bool beginRead() {
        if (!db_) return true;
        // Its end is a rollback: never someone else's transaction.
        if (db_->inTransaction()) {
            error_ = QStringLiteral("Hay una transacción abierta en la conexión");
            return false;
        }
        if (!db_->begin()) {
            error_ = db_->lastError();
            return false;
        }
        tx_ = true;
        return true;
    }

    // Commands run in turn, each alone (the extended protocol takes one
    // command), sent together in a pipeline where the connection has one:
    // a result each, up to the first that failed.
    std::vector<PgResult> inOrder(std::initializer_list<QByteArray> commands) {
        std::vector<PgResult> got;
        const auto sendOne = [this](const QByteArray& c) {
            return PQsendQueryParams(c_, c.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) ==
                   1;
        };
        if (PQpipelineStatus(c_) != PQ_PIPELINE_OFF || PQenterPipelineMode(c_) != 1) {
            for (const QByteArray& c : commands) {
                got.emplace_back(
                    PQexecParams(c_, c.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
                if (!got.back().ok()) break;
            }
            return got;
        }
        bool sent = true;
        for (const QByteArray& c : commands) sent = sent && sendOne(c);
        got = endPipeline(sent && PQpipelineSync(c_) == 1);
        for (size_t k = 0; k < got.size(); ++k)
            if (!got[k].ok()) {
                got.resize(k + 1);
                break;
            }
        return got;
    }

    // The results of a pipeline up to its sync, one for each command; the
    // connection back out of pipeline mode.
    std::vector<PgResult> endPipeline(bool sent) {
        std::vector<PgResult> got;
        for (int nulls = 0; sent && nulls < 2;) {
            PGresult* r = PQgetResult(c_);
            if (!r) {
                ++nulls;  // one between commands; two: nothing more comes
                continue;
            }
            nulls = 0;
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            got.emplace_back(r);
        }
        PQexitPipelineMode(c_);
        return got;
    }

    static QByteArray fetchText() {
        return QByteArray("FETCH FORWARD ")
            .append(QByteArray::number(kBlock))
            .append(" FROM vuk_libre");
    }

    bool fetchBlock() {
        return takeBlock(PgResult(
            PQexecParams(c_, fetchText().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)));
    }

    bool takeBlock(PgResult block) {
        block_ = std::move(block);
        at_ = 0;
        ++blocks_;
        if (!block_.ok()) return false;
        // The server has no more once a block comes short; the rows given
        // end when this block's are given too.
        serverDone_ = PQntuples(block_.r) < kBlock;
        atEnd_ = serverDone_ && PQntuples(block_.r) == 0;
        return true;
    }

    FreeOutcome failed(const PgResult& r) {
        error_ = message(r);
        const QString s = r.state();
        if (s == QLatin1String("25006")) return FreeOutcome::Writes;
        if (s == QLatin1String("42501")) return FreeOutcome::NotPermitted;
        return FreeOutcome::Failed;
    }
    FreeOutcome failedTx(const PgResult& r) {
        const FreeOutcome o = failed(r);
        const QString why = error_;
        close();
        error_ = why;
        return o;
    }
    FreeOutcome failedTx() {
        const QString why = error_;
        close();
        error_ = why;
        return FreeOutcome::Failed;
    }

    QString message(const PgResult& r) const {
        const char* m = r.r ? PQresultErrorField(r.r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        if (m) return QString::fromUtf8(m);
        return QString::fromUtf8(PQerrorMessage(c_)).trimmed();
    }

    static FreeColumn columnOf(const PGresult* r, int c) {
        const Oid t = PQftype(r, c);
        const int mod = PQfmod(r, c);
        ColType type = ColType::Text;
        int width = 0, scale = 0;
        switch (t) {
            case kBool:
                type = ColType::Bool;
                break;
            case kInt2:
                type = ColType::SmallInt;
                break;
            case kInt4:
                type = ColType::Int;
                break;
            case kInt8:
                type = ColType::BigInt;
                break;
            case kNumeric:
            case kFloat4:
            case kFloat8:
                type = ColType::Numeric;
                if (t == kNumeric && mod >= 4) {
                    width = ((mod - 4) >> 16) & 0xffff;
                    scale = (mod - 4) & 0xffff;
                }
                break;
            case kDate:
                type = ColType::Date;
                break;
            case kTimestamp:
                type = ColType::DateTime;
                break;
            case kVarchar:
            case kBpchar:
                if (mod >= 4) width = mod - 4;
                break;
            default:
                break;
        }
        // What arrives decides how a value reads; the catalogue may give a width.
        FreeColumn col{QString::fromUtf8(PQfname(r, c)), type, width, scale};
        if (const Column* k = Catalogue::instance().anyColumn(col.name); k && width == 0)
            col.width = k->digits;
        return col;
    }

    std::vector<Value> row(int r) const {
        std::vector<Value> out;
        const int n = PQnfields(block_.r);
        out.reserve(size_t(n));
        for (int c = 0; c < n; ++c) {
            if (PQgetisnull(block_.r, r, c))
                out.push_back(nullValue());
            else
                out.push_back(pgText(columns_[size_t(c)], PQgetvalue(block_.r, r, c),
                                     PQgetlength(block_.r, r, c)));
        }
        return out;
    }

    void row(int r, FreeRows* rows) const {
        const int n = PQnfields(block_.r);
        for (int c = 0; c < n; ++c) {
            if (PQgetisnull(block_.r, r, c))
                rows->addNull();
            else
                rows->addPgText(PQgetvalue(block_.r, r, c), PQgetlength(block_.r, r, c));
        }
    }

    PGconn* c_;
    Database* db_;
    bool cursor_ = false;
    bool serverDone_ = false;
    bool tx_ = false;
    PgResult block_;
    int at_ = 0;
};

}  // namespace

Value FreeRows::value(int row, int column) const {
    if (row < 0 || column < 0 || row >= rows() || column >= columns()) return nullValue();
    const Cell& c = cells_[size_t(row) * columns_.size() + size_t(column)];
    const FreeColumn& col = columns_[size_t(column)];
    const char* p =
        bytes_.data() + (c.kind == Kind::SqliteText || c.kind == Kind::PgText ? c.at : 0);
    switch (c.kind) {
        case Kind::Null:
            return nullValue();
        case Kind::Integer:
            return Value(Num(static_cast<long long>(c.integer)));
        case Kind::Float:
            return floatValue(col, c.real);
        case Kind::Blob:
            return blobValue();
        case Kind::SqliteText:
            return sqliteText(col, p, int(c.size));
        case Kind::PgText:
            return pgText(col, p, int(c.size));
    }
    return nullValue();
}

bool FreeRows::isNumber(int row, int column) const {
    if (row < 0 || column < 0 || row >= rows() || column >= columns()) return false;
    const Cell& c = cells_[size_t(row) * columns_.size() + size_t(column)];
    switch (c.kind) {
        case Kind::Integer:
            return true;
        case Kind::Null:
        case Kind::Blob:
        case Kind::SqliteText:
            return false;
        case Kind::Float:
            break;
        case Kind::PgText:
            switch (columns_[size_t(column)].type) {
                case ColType::SmallInt:
                case ColType::Int:
                case ColType::BigInt:
                case ColType::Numeric:
                    break;
                default:
                    return false;
            }
    }
    return value(row, column).isNum();
}

void FreeRows::truncate(int rows) {
    if (rows < 0 || rows >= this->rows()) return;
    const size_t keep = size_t(rows) * columns_.size();
    // The bytes of the dropped cells go with them: they follow the kept ones.
    for (size_t k = keep; k < cells_.size(); ++k)
        if (cells_[k].kind == Kind::SqliteText || cells_[k].kind == Kind::PgText) {
            bytes_.resize(cells_[k].at);
            break;
        }
    cells_.resize(keep);
}

std::unique_ptr<FreeStatement> FreeStatement::reader(const QString& url, const QString& readerUrl,
                                                     QString* error) {
    if (isPg(url)) {
        PGconn* c = PQconnectdb(readerUrl.toUtf8().constData());
        if (!c || PQstatus(c) != CONNECTION_OK) {
            *error = QStringLiteral("No se pudo abrir la conexión de consulta: %1")
                         .arg(QString::fromUtf8(c ? PQerrorMessage(c) : "").trimmed());
            PQfinish(c);
            return nullptr;
        }
        auto s = std::make_unique<PgFree>(c, nullptr);
        if (!s->checkReader(error)) return nullptr;
        return s;
    }
    sqlite3* h = nullptr;
    const QByteArray file = sqliteFileOf(url).toUtf8();
    if (sqlite3_open_v2(file.constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        *error = QStringLiteral("No se pudo abrir la conexión de consulta: %1")
                     .arg(QString::fromUtf8(h ? sqlite3_errmsg(h) : ""));
        sqlite3_close(h);
        return nullptr;
    }
    auto s = std::make_unique<SqliteFree>(h, true, nullptr);
    if (!s->openReader(error)) return nullptr;
    return s;
}

std::unique_ptr<FreeStatement> FreeStatement::program(Database& db) {
    if (db.engine() == Engine::PostgreSQL) return std::make_unique<PgFree>(nullptr, &db);
    return std::make_unique<SqliteFree>(nullptr, false, &db);
}

bool holdsSecondStatement(const QString& text) {
    const qsizetype n = text.size();
    auto blankAfter = [&](qsizetype i) {
        while (i < n) {
            const QChar ch = text.at(i);
            if (ch.isSpace() || ch == QLatin1Char(';')) {
                ++i;
            } else if (text.mid(i, 2) == QLatin1String("--")) {
                while (i < n && text.at(i) != QLatin1Char('\n')) ++i;
            } else if (text.mid(i, 2) == QLatin1String("/*")) {
                const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
                if (end < 0) return true;
                i = end + 2;
            } else {
                return false;
            }
        }
        return true;
    };
    qsizetype i = 0;
    int depth = 0;  // nested block comments
    while (i < n) {
        const QChar ch = text.at(i);
        if (depth > 0) {
            if (text.mid(i, 2) == QLatin1String("*/")) {
                --depth;
                i += 2;
            } else if (text.mid(i, 2) == QLatin1String("/*")) {
                ++depth;
                i += 2;
            } else {
                ++i;
            }
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            depth = 1;
            i += 2;
        } else if (text.mid(i, 2) == QLatin1String("--")) {
            while (i < n && text.at(i) != QLatin1Char('\n')) ++i;
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            const bool escapes =
                ch == QLatin1Char('\'') && i > 0 && text.at(i - 1).toUpper() == QLatin1Char('E');
            ++i;
            while (i < n) {
                if (escapes && text.at(i) == QLatin1Char('\\')) {
                    i += 2;
                } else if (text.at(i) == ch) {
                    if (i + 1 < n && text.at(i + 1) == ch) {
                        i += 2;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    ++i;
                }
            }
        } else if (ch == QLatin1Char('$')) {
            // $tag$ ... $tag$
            qsizetype j = i + 1;
            while (j < n && (text.at(j).isLetterOrNumber() || text.at(j) == QLatin1Char('_'))) ++j;
            if (j < n && text.at(j) == QLatin1Char('$')) {
                const QString tag = text.mid(i, j - i + 1);
                const qsizetype end = text.indexOf(tag, j + 1);
                i = end < 0 ? n : end + tag.size();
            } else {
                i = j;
            }
        } else if (ch == QLatin1Char(';')) {
            if (!blankAfter(i + 1)) return true;
            return false;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace vuk::data
