// Free statements on SQLite: stepped through the native handle, guarded by
// an authorizer while they prepare and step.

#include <sqlite3.h>

#include <QSqlDriver>
#include <QVariant>
#include <chrono>
#include <mutex>
#include <unordered_map>

#include "data/backend.h"
#include "data/database.h"
#include "data/free_engines.h"

namespace vuk::data::freestmt {

namespace {

enum class Mode { Off, Reader, Program };

// The authorizer of a connection a free statement runs on. It is set once
// for the connection's life, since setting one makes SQLite prepare again
// every statement the connection holds (the data layer's among them), and
// is in force only while a free statement prepares or steps. It lives as
// long as the connection: a function of the connection's own frees it when
// the connection closes.
//
// Its progress handler stops a free statement's work at its deadline.
struct Guard {
    sqlite3* h = nullptr;
    Mode rest = Mode::Off;  // between a free statement's steps
    Mode mode = Mode::Off;
    FreeOutcome denied = FreeOutcome::Done;
    QString deniedName;   // the table or the function refused
    qint64 deadline = 0;  // on the steady clock, in ms; 0: none
    bool timedOut = false;
};

qint64 steadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int progress(void* self) {
    auto* g = static_cast<Guard*>(self);
    if (g->mode == Mode::Off || g->deadline == 0 || steadyMs() < g->deadline) return 0;
    g->timedOut = true;
    return 1;
}

// The pragmas that describe a table, which its table functions run.
bool describesTable(const char* pragma) {
    for (const char* p : {"table_info", "table_xinfo", "index_list", "foreign_key_list"})
        if (pragma && sqlite3_stricmp(pragma, p) == 0) return true;
    return false;
}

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
    auto deny = [g](FreeOutcome why, const char* name = nullptr) {
        if (g->denied == FreeOutcome::Done) {
            g->denied = why;
            g->deniedName = QString::fromUtf8(name ? name : "");
        }
        return SQLITE_DENY;
    };
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_READ:
            if (reader && a && isCredential(QString::fromUtf8(a)))
                return deny(FreeOutcome::NotPermitted, a);
            return SQLITE_OK;
        case SQLITE_FUNCTION:
            if (b && sqlite3_stricmp(b, "load_extension") == 0) return deny(FreeOutcome::Writes);
            // The reader's queries call plain functions only, here too.
            if (reader && !isPlainFunction(QString::fromUtf8(b ? b : "")))
                return deny(FreeOutcome::Function, b);
            return SQLITE_OK;
        case SQLITE_PRAGMA:
            // What pragma_table_info() and its kin read: a table's columns,
            // never the credentials' to the reader.
            if (!describesTable(a)) return deny(FreeOutcome::Writes);
            if (reader && b && isCredential(QString::fromUtf8(b)))
                return deny(FreeOutcome::NotPermitted, b);
            return SQLITE_OK;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
            // A table function's first use on the connection checks an
            // update of the schema table, which SQLite itself never lets a
            // statement make.
            if (action == SQLITE_UPDATE && a && sqlite3_stricmp(a, "sqlite_master") == 0)
                return SQLITE_OK;
            if (!reader && a &&
                QString::fromUtf8(a).startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                return deny(FreeOutcome::Writes);
            return reader ? deny(FreeOutcome::Writes) : SQLITE_OK;
        default:
            // Schema changes, ATTACH, DETACH, transactions.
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
    auto* g = new Guard;
    g->h = h;
    g->rest = g->mode = rest;
    {
        const std::lock_guard<std::mutex> lock(guardsLock());
        guards()[h] = g;
    }
    // On failure SQLite frees the guard itself.
    if (sqlite3_create_function_v2(h, "vuk_free_guard", 0, SQLITE_UTF8 | SQLITE_DIRECTONLY, g,
                                   &noGuardValue, nullptr, nullptr, &dropGuard) != SQLITE_OK)
        return nullptr;
    sqlite3_set_authorizer(h, &authorize, g);
    sqlite3_progress_handler(h, 1000, &progress, g);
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
        if (reader_) {
            const QString f = unplainFunction(text, Engine::SQLite);
            if (!f.isEmpty()) {
                error_ = plainOnlyMessage(f);
                return FreeOutcome::Function;
            }
        }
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
        startClock();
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
        if (db_) h_ = static_cast<sqlite3*>(db_->nativeHandle());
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
        startClock();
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

    // The deadline of the work about to be done.
    void startClock() {
        if (!guard_) return;
        guard_->timedOut = false;
        guard_->deadline = timeoutMs_ > 0 ? steadyMs() + timeoutMs_ : 0;
    }

    FreeOutcome failure() {
        error_ = QString::fromUtf8(sqlite3_errmsg(h_));
        if (guard_ && guard_->timedOut) {
            error_ = timedOutMessage(timeoutMs_);
            return FreeOutcome::Failed;
        }
        if (guard_ && guard_->denied != FreeOutcome::Done) {
            if (guard_->denied == FreeOutcome::NotPermitted)
                error_ = credentialMessage(guard_->deniedName);
            else if (guard_->denied == FreeOutcome::Function)
                error_ = plainOnlyMessage(guard_->deniedName);
            return guard_->denied;
        }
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

}  // namespace

std::unique_ptr<FreeStatement> sqliteReader(const QString& file, QString* error) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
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

std::unique_ptr<FreeStatement> sqliteProgram(Database& db) {
    return std::make_unique<SqliteFree>(nullptr, false, &db);
}

}  // namespace vuk::data::freestmt
