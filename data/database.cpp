/*
 * Opens a SQLite or PostgreSQL connection from a URL, hands its native handle to an
 * engine-specific Backend, and runs transactions, savepoints and raw SQL through that. Named
 * statements sit in stmts_ with cursors made by the current backend, so replacing the backend
 * means dropping those cursors first and making new ones after. A loss noticed here goes through
 * connectionLost(), which marks an open transaction as lost and tries reconnect(). inTx_, txLost_
 * and txGen_ tie the parts together: Transaction reads them to decide whether to begin, join
 * through a savepoint, or give up because its transaction has already ended.
 */
#include "data/database.h"

#include <libpq-fe.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>
#include <atomic>
#include <charconv>
#include <cstring>
#include <thread>

#include "data/backend.h"
#include "data/schema.h"

namespace vuk::data {

namespace {

// Qt registers connections by name for the whole process, so each SQLite open takes a new number:
// vuk_db_1, then vuk_db_2. Atomic, since databases may be opened from several threads.
std::atomic<int> g_connections{0};
// Serials start at 1, which leaves 0 free as Prepared's mark for "no database seen yet".
std::atomic<uint64_t> g_databases{0};

// The match is case-sensitive, and a URL with neither prefix is taken as a SQLite file.
bool isPgUrl(const QString& url) {
    return url.startsWith(QLatin1String("postgresql://")) ||
           url.startsWith(QLatin1String("postgres://"));
}

// "postgresql://user:pw@host:port/db?host=/socket/dir&sslmode=..." as
// libpq's keywords; query items other than host go to libpq as they are.
// The session's settings ride in the connection's start (its `options`),
// so a new connection sends no SET of its own before its first statement.
struct PgParams {
    // These arrays own the bytes that openPg() passes as bare pointers, so the PgParams must
    // outlive the connect call.
    std::vector<QByteArray> keys, values;
    void add(const char* k, const QString& v) {
        keys.emplace_back(k);
        values.push_back(v.toUtf8());
    }
};

PgParams pgParams(const QString& url) {
    const QUrl u(url);
    PgParams p;
    QString host = u.host(), options;
    for (const auto& [k, v] : QUrlQuery(u).queryItems(QUrl::FullyDecoded)) {
        if (k == QLatin1String("host"))
            host = v;
        else if (k == QLatin1String("options"))
            options = v;
        else
            p.add(k.toUtf8().constData(), v);
    }
    if (!host.isEmpty()) p.add("host", host);
    // QUrl answers -1 when the URL names no port; the keyword is then left out and libpq picks its
    // default.
    if (u.port() > 0) p.add("port", QString::number(u.port()));
    if (!u.userName().isEmpty()) p.add("user", u.userName());
    if (!u.password().isEmpty()) p.add("password", u.password());
    QString name = u.path();
    if (name.startsWith('/')) name.remove(0, 1);
    if (!name.isEmpty()) p.add("dbname", name);
    // Added after the query items because libpq takes the last value of a repeated keyword: a
    // client_encoding in the URL cannot displace UTF8, which the conversions here rely on.
    p.add("client_encoding", QStringLiteral("UTF8"));
    const QString own = QString::fromLatin1(pgSessionOptions());
    // Both sets of options go into one value joined by a space. Adding the keyword twice would
    // make libpq drop the first set.
    p.add("options", options.isEmpty() ? own : options + u' ' + own);
    return p;
}

PGconn* openPg(const QString& url, QString* err) {
    const PgParams p = pgParams(url);
    std::vector<const char*> keys, values;
    for (size_t k = 0; k < p.keys.size(); ++k) {
        keys.push_back(p.keys[k].constData());
        values.push_back(p.values[k].constData());
    }
    // libpq finds the end of the arrays by a null keyword.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The final 0 keeps dbname a plain name; it is not expanded as a connection string.
    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 0);
    // A failed attempt still returns an object, which holds the message and must be finished; null
    // means that there was no memory even for that. The message is therefore copied before
    // PQfinish.
    if (c && PQstatus(c) == CONNECTION_OK) return c;
    *err = QStringLiteral("No se pudo abrir la base de datos: %1")
               .arg(c ? QString::fromUtf8(PQerrorMessage(c)).trimmed()
                      : QStringLiteral("sin memoria"));
    if (c) PQfinish(c);
    return nullptr;
}

// Cuts the 7 characters of "sqlite:", so "sqlite:/a/b.db" gives "/a/b.db"; a plain path passes
// unchanged.
QString sqliteFile(const QString& url) {
    return url.startsWith(QLatin1String("sqlite:")) ? url.mid(7) : url;
}

// Opens the connection and gives its native handle: SQLite through a Qt
// connection of that name, PostgreSQL straight through libpq.
bool openNative(const QString& url, bool pg, const QString& connName, void** handle, QString* err) {
    if (pg) {
        *handle = openPg(url, err);
        return *handle != nullptr;
    }
    bool opened = false;
    {
        // This handle must be gone before removeDatabase() below, or Qt reports the connection as
        // still in use; hence the inner block.
        QSqlDatabase q = QSqlDatabase::addDatabase("QSQLITE", connName);
        if (!q.isValid()) {
            *err = QStringLiteral("No está instalado el controlador de Qt SQL para SQLite");
        } else {
            const QString file = sqliteFile(url);
            if (file.isEmpty()) *err = QStringLiteral("Falta el archivo de la base de datos");
            q.setDatabaseName(file);
            // An empty *err stands for "no failure so far" in these steps, so the caller must pass
            // it in empty.
            if (err->isEmpty() && !q.open())
                *err = QStringLiteral("No se pudo abrir la base de datos: %1")
                           .arg(q.lastError().text());
            if (err->isEmpty()) {
                // The variant holds the sqlite3* itself, so constData() points to that pointer.
                // The type name is compared before the cast, and a null handle is refused as well.
                const QVariant h = q.driver()->handle();
                const char* type = h.isValid() ? h.typeName() : "";
                if (qstrcmp(type, "sqlite3*") != 0 ||
                    !(*handle = *static_cast<void* const*>(h.constData())))
                    *err = QStringLiteral("La conexión no da acceso a su controlador nativo");
            }
            opened = err->isEmpty();
            if (!opened) q.close();
        }
    }
    if (!opened) QSqlDatabase::removeDatabase(connName);
    return opened;
}

void closeNative(const QString& connName) {
    if (connName.isEmpty()) return;  // PostgreSQL's: the backend ends it
    {
        // The false keeps Qt from opening the connection again merely to close it.
        QSqlDatabase q = QSqlDatabase::database(connName, false);
        q.close();
    }
    QSqlDatabase::removeDatabase(connName);
}

}  // namespace

// -------------------------------------------------------------- Database

Database::~Database() {
    // The order matters: statements hold cursors made by the backend, and the backend works on a
    // handle that the Qt connection owns. backend_ is null here when open() failed to make one.
    stmts_.clear();
    if (backend_) backend_->shutdown();
    backend_.reset();
    if (!connName_.isEmpty()) closeNative(connName_);
}

// While uncounted_ is set, a trip is neither counted nor delayed.
void Database::roundTrip() {
    if (uncounted_) return;
    ++roundTrips_;
    if (tripDelay_.count() > 0) std::this_thread::sleep_for(tripDelay_);
}

namespace {

// VUK_ROUND_TRIP_DELAY_MS, read once: none when unset or not a number.
std::chrono::microseconds delayOfEnvironment() {
    static const std::chrono::microseconds delay = [] {
        const QByteArray v = qgetenv("VUK_ROUND_TRIP_DELAY_MS").trimmed();
        bool ok = false;
        const double ms = v.isEmpty() ? 0 : QString::fromLatin1(v).toDouble(&ok);
        // Milliseconds become microseconds, rounded to the nearest: "1.5" gives 1500. Zero,
        // negative and unreadable values give no delay.
        return std::chrono::microseconds(ok && ms > 0 ? int64_t(ms * 1000 + 0.5) : 0);
    }();
    return delay;
}

}  // namespace

std::unique_ptr<Database> Database::open(const QString& url, QString* error) {
    QString dummy;
    // Lets callers pass null for error, while the code below can still use err to test for
    // failure.
    QString& err = error ? *error : dummy;
    err.clear();
    const bool pg = isPgUrl(url);
    const QString connName = pg ? QString() : QStringLiteral("vuk_db_%1").arg(++g_connections);
    void* handle = nullptr;
    if (!openNative(url, pg, connName, &handle, &err)) return nullptr;
    std::unique_ptr<Database> db(new Database);
    db->engine_ = pg ? Engine::PostgreSQL : Engine::SQLite;
    db->serial_ = ++g_databases;
    db->url_ = url;
    db->connName_ = connName;
    // Set before the backend is made, so a round trip during its construction is delayed too.
    db->tripDelay_ = delayOfEnvironment();
    db->backend_ = pg ? makePgBackend(*db, handle, &err) : makeSqliteBackend(*db, handle, &err);
    if (!db->backend_) return nullptr;  // the destructor closes the connection
    return db;
}

// Builds the new connection completely before touching the old one. On failure backend_ and the
// cursors stay as they were, so backend_ is not null while the database is down. error must not be
// null.
bool Database::reconnect(QString* error) {
    const bool pg = engine_ == Engine::PostgreSQL;
    // A file that is gone is not made again empty.
    if (!pg && !QFileInfo::exists(sqliteFile(url_))) {
        *error = QStringLiteral("no se encuentra el archivo %1").arg(sqliteFile(url_));
        return false;
    }
    // A fresh name is needed because the old connection is still registered under its own.
    const QString connName = pg ? QString() : QStringLiteral("vuk_db_%1").arg(++g_connections);
    void* handle = nullptr;
    if (!openNative(url_, pg, connName, &handle, error)) return false;
    std::unique_ptr<Backend> fresh =
        pg ? makePgBackend(*this, handle, error) : makeSqliteBackend(*this, handle, error);
    // A lock wait changed from the default is carried over, and failing to set it counts as
    // failing to reconnect.
    if (!fresh || (lockWaitMs_ != kLockWaitMs && !fresh->setLockWait(lockWaitMs_))) {
        if (fresh) *error = fresh->error();
        // The backend goes before the connection whose handle it uses.
        fresh.reset();
        closeNative(connName);
        return false;
    }
    // The old statements go with the old connection; each is prepared again
    // on the new one at its next run.
    for (auto& [name, st] : stmts_) {
        // Cursors of the old backend must be gone before it shuts down and is replaced.
        st->cursor_.reset();
        st->hasResult_ = false;
    }
    backend_->shutdown();
    backend_ = std::move(fresh);
    closeNative(connName_);
    connName_ = connName;
    for (auto& [name, st] : stmts_)
        if (!st->broken_) {
            // Broken statements have no rewritten text and so get no cursor. The row limit is
            // given again because the new cursor does not know it.
            st->cursor_ = backend_->makeCursor(name, st->rw_);
            st->cursor_->setRowLimit(st->rowLimit_);
        }
    ++connectionNumber_;
    return true;
}

void Database::connectionLost() {
    // inTx_ stays true on purpose: the owner still has to call commit() or rollback(), and ready()
    // refuses statements until then.
    if (inTx_) {
        // What the transaction wrote is gone with the server's side of it.
        txLost_ = true;
        txDepth_ = 0;
    }
    QString why;
    // The earlier state decides what is said. A first failure to reconnect is reported with its
    // reason, repeated failures are silent, and a later success is announced as restored.
    const bool wasDown = down_;
    down_ = !reconnect(&why);
    downWhy_ = why;
    if (!notice_) return;
    if (!down_)
        notice_(wasDown ? QStringLiteral("Se restableció la conexión con la base de datos")
                        : QString::fromUtf8(kConnectionLost) +
                              QStringLiteral("; se volvió a conectar"));
    else if (!wasDown)
        notice_(QString::fromUtf8(kConnectionLost) + QStringLiteral(": ") + why);
}

// While the connection is down, each call tries to make it again.
bool Database::ready(QString* error) {
    if (txLost_) {
        *error = QString::fromUtf8(kTransactionLost);
        return false;
    }
    if (!down_ && backend_->connected()) return true;
    connectionLost();
    // Asked a second time because connectionLost() may just have marked the transaction lost, even
    // when reconnecting worked.
    if (txLost_) {
        *error = QString::fromUtf8(kTransactionLost);
        return false;
    }
    if (down_) {
        *error = QString::fromUtf8(kConnectionLost) + QStringLiteral(": ") + downWhy_;
        return false;
    }
    return true;
}

bool Database::setLockWait(int ms) {
    // Remembered before it is applied, so reconnect() and a later second connection use it too.
    lockWaitMs_ = ms;
    if (aside_) aside_->setLockWait(ms);
    if (backend_->setLockWait(ms)) return true;
    error_ = backend_->error();
    return false;
}

// True says that a connection exists, not that an open transaction survived; transactionLost()
// tells that.
bool Database::checkConnection() {
    if (!down_ && backend_->connected()) return true;
    connectionLost();
    if (!down_) return true;
    error_ = QString::fromUtf8(kConnectionLost) + QStringLiteral(": ") + downWhy_;
    return false;
}

void* Database::nativeHandle() const {
    return backend_ ? backend_->handle() : nullptr;
}

// The reference stays valid as other names are added, since the map holds pointers. For a known
// name the text passed is not looked at.
Statement& Database::prepare(const QString& name, const QString& text) {
    auto it = stmts_.find(name);
    if (it != stmts_.end()) return *it->second;
    std::unique_ptr<Statement> st(new Statement(this, name, text));
    auto r = rewrite(text, engine_,
                     [](const QString& c) { return Catalogue::instance().isPrefixColumn(c); });
    if (const auto* e = std::get_if<DialectError>(&r)) {
        st->broken_ = true;
        st->error_ = name + QStringLiteral(": ") + e->message;
        st->status_ = kFailed;
    } else {
        st->rw_ = std::get<Rewritten>(std::move(r));
        st->cursor_ = backend_->makeCursor(name, st->rw_);
        if (!st->cursor_->prepare()) {
            // Tried again at the first run: the table may come later.
            st->error_ = name + QStringLiteral(": ") + st->cursor_->error();
            st->status_ = kFailed;
        }
    }
    Statement& ref = *st;
    stmts_.emplace(name, std::move(st));
    return ref;
}

bool Database::isPrepared(const QString& name) const {
    return stmts_.count(name) != 0;
}

QStringList Database::statementNames() const {
    QStringList out;
    out.reserve(qsizetype(stmts_.size()));
    for (const auto& [name, st] : stmts_) out << name;
    // The map has no order of its own; sorting makes the list repeatable.
    out.sort();
    return out;
}

Statement* Database::find(const QString& name) {
    auto it = stmts_.find(name);
    return it == stmts_.end() ? nullptr : it->second.get();
}

bool Database::execRaw(const QString& engineSql) {
    if (!ready(&error_)) return false;
    // On PostgreSQL a failure would abort the open transaction.
    const bool guard = inTx_ && engine_ == Engine::PostgreSQL;
    if (guard && !backend_->exec(QStringLiteral("SAVEPOINT vuk_sp"))) {
        error_ = backend_->error();
        return false;
    }
    const bool ok = backend_->exec(engineSql);
    if (!ok) error_ = backend_->error();
    // Returns before the savepoint commands, as the savepoint went with the old connection.
    if (!ok && backend_->lost()) {
        const bool inTx = inTx_;
        connectionLost();
        error_ = QString::fromUtf8(inTx ? kTransactionLost : kConnectionLost);
        return false;
    }
    if (guard) {
        // Rolling back to a savepoint leaves it defined, so it is released in either case.
        if (!ok) backend_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT vuk_sp"));
        backend_->exec(QStringLiteral("RELEASE SAVEPOINT vuk_sp"));
    }
    return ok;
}

// With rows null the query still runs to its end and the values are dropped. After a failure
// midway, rows keeps what was read before it.
bool Database::queryRaw(const QString& engineSql, std::vector<QStringList>* rows) {
    if (rows) rows->clear();
    if (!ready(&error_)) return false;
    Rewritten rw;
    rw.sql = engineSql;
    rw.isSelect = true;
    const bool guard = inTx_ && engine_ == Engine::PostgreSQL;
    if (guard && !backend_->exec(QStringLiteral("SAVEPOINT vuk_sp"))) {
        error_ = backend_->error();
        return false;
    }
    bool ok = true;
    {
        // Unnamed: run with its text, nothing kept on the server.
        std::unique_ptr<Cursor> c = backend_->makeCursor(QString(), rw);
        // The block ends the cursor before the savepoint is released or rolled back below.
        int s = c->prepare() ? c->run({}, 0) : kFailed;
        while (s == kRow && c->hasRow()) {
            if (rows) {
                QStringList row;
                for (int k = 0; k < c->columnCount(); ++k) row << fromCell(c->cell(k));
                rows->push_back(std::move(row));
            }
            s = c->next();
        }
        ok = s != kFailed;
        if (!ok) error_ = c->error();
    }
    if (!ok && backend_->lost()) {
        const bool inTx = inTx_;
        connectionLost();
        error_ = QString::fromUtf8(inTx ? kTransactionLost : kConnectionLost);
        return false;
    }
    if (guard) {
        if (!ok) backend_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT vuk_sp"));
        backend_->exec(QStringLiteral("RELEASE SAVEPOINT vuk_sp"));
    }
    return ok;
}

bool Database::begin() {
    if (inTx_) return true;
    if (!ready(&error_)) return false;
    bool ok = backend_->begin();
    if (!ok && backend_->lost()) {
        // Nothing was open: begin again on the new connection.
        connectionLost();
        ok = !down_ && backend_->begin();
    }
    if (!ok) {
        error_ = down_ ? QString::fromUtf8(kConnectionLost) + QStringLiteral(": ") + downWhy_
                       : backend_->error();
        return false;
    }
    inTx_ = true;
    // A Transaction stores this number and can so tell its own transaction from a later one.
    ++txGen_;
    return true;
}

bool Database::commit() {
    if (!inTx_) return true;
    if (txLost_) {
        error_ = QString::fromUtf8(kTransactionLost);
        transactionEnded();
        return false;
    }
    const bool ok = backend_->commit();
    if (!ok) {
        error_ = backend_->error();
        // The server may have committed before its answer was lost, so the message asks the user
        // to check instead of claiming either outcome.
        if (backend_->lost()) {
            connectionLost();
            error_ = QStringLiteral(
                "Se perdió la conexión con la base de datos al confirmar: compruebe si la "
                "operación se grabó");
        }
    }
    // Must come before undoDraws(): the undos go through ownTransaction(), which has to find no
    // transaction open to commit them on their own.
    transactionEnded();
    if (ok)
        undos_.clear();
    else
        undoDraws();
    return ok;
}

void Database::rollback() {
    if (!inTx_) return;
    // A lost transaction has nothing left on the server to roll back, so just the local state is
    // cleared.
    if (!txLost_ && !backend_->rollback()) {
        error_ = backend_->error();
        // Rolled back anyway: the server ends a transaction whose connection goes.
        if (backend_->lost()) connectionLost();
    }
    transactionEnded();
    undoDraws();
}

void Database::undoDraws() {
    std::vector<std::function<void(Database&)>> undos;
    // The list is emptied first because each undo may itself commit or roll back, and both of
    // those change undos_.
    undos.swap(undos_);
    const QString error = error_;  // the caller's failure stays the one said
    for (auto& undo : undos)
        ownTransaction([&undo](Database& on) {
            undo(on);
            return true;
        });
    error_ = error;
}

// Chooses where body runs: here with its own commit, here inside a savepoint, or on the second
// connection. undo is kept in the last case alone; otherwise the work is either committed for good
// or rolled back along with the open transaction.
bool Database::ownTransaction(const std::function<bool(Database&)>& body,
                              std::function<void(Database&)> undo) {
    if (!inTx_) {
        // The body's first lock read opens the transaction, waiting for its
        // row as such a read does and naming it when it stays held.
        const bool ok = body(*this);
        // The body opened no transaction, or ended it itself, so its answer is the result.
        if (!inTx_) return ok;
        if (ok && commit()) return true;
        // Does nothing after a failed commit(), which has already ended the transaction; it
        // matters when the body answered false.
        rollback();
        return false;
    }
    if (opTx_ || engine_ == Engine::SQLite) {
        // Joins by savepoint. When the body answers false, tx is destroyed uncommitted and takes
        // back just the body's part.
        Transaction tx(*this);
        return body(*this) && tx.commit();
    }
    if (!aside_) {
        QString why;
        // Opened once and kept for later calls.
        aside_ = open(url_, &why);
        if (!aside_) {
            error_ = QString::fromUtf8(kConnectionLost) + QStringLiteral(": ") + why;
            return false;
        }
        if (lockWaitMs_ != kLockWaitMs) aside_->setLockWait(lockWaitMs_);
    }
    Transaction tx(*aside_);
    if (!body(*aside_) || !tx.commit()) {
        error_ = aside_->lastError();
        return false;
    }
    // Recorded after the commit on the second connection, so there is something to give back
    // should the open transaction fail.
    if (undo) undos_.push_back(std::move(undo));
    return true;
}

void Database::transactionEnded() {
    inTx_ = false;
    opTx_ = false;
    txLost_ = false;
    txDepth_ = 0;
    for (auto& [name, st] : stmts_)
        if (st->cursor_) st->cursor_->transactionEnded();
}

void Database::rolledBackTo(int depth) {
    for (auto& [name, st] : stmts_)
        if (st->cursor_) st->cursor_->rolledBackTo(depth);
}

// ----------------------------------------------------------- Transaction

Transaction::Transaction(Database& db) : db_(db) {
    // The first Transaction begins and has depth 0. One nested in it gets savepoint vuk_t1 at
    // depth 1, the next inside vuk_t2 at depth 2. The sequence is not reset between transactions,
    // but the depth is.
    if (db.txLost_) {
        joined_ = true;
        ok_ = false;
        db.error_ = QString::fromUtf8(kTransactionLost);
    } else if (db.inTx_) {
        joined_ = true;
        savepoint_ = QStringLiteral("vuk_t%1").arg(++db.savepointSeq_);
        ok_ = db.backend_->exec(QStringLiteral("SAVEPOINT ") + savepoint_);
        if (ok_)
            depth_ = ++db.txDepth_;
        else
            db.error_ = db.backend_->error();
    } else {
        ok_ = db.begin();
        // Marks a transaction begun here as a business operation, which lets ownTransaction() run
        // inside it.
        db.opTx_ = ok_;
    }
    // Read last, since begin() has just raised the number when this object opened the transaction.
    gen_ = db.txGen_;
}

bool Transaction::commit() {
    // A repeated call gives the first result again.
    if (done_) return ok_;
    done_ = true;
    if (!ok_) return false;
    // Someone may have ended the transaction and begun another: with gen_ 3 and txGen_ 4,
    // committing would close work that is not this object's.
    if (!db_.inTx_ || db_.txGen_ != gen_) {
        db_.error_ = QStringLiteral("La transacción terminó antes de tiempo");
        return ok_ = false;
    }
    if (!joined_) return ok_ = db_.commit();
    if (db_.txLost_) {
        db_.error_ = QString::fromUtf8(kTransactionLost);
        return ok_ = false;
    }
    // Releasing merges this part into the outer transaction; nothing is permanent until that
    // commits.
    ok_ = db_.backend_->exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
    if (!ok_) {
        // PostgreSQL refuses the release when a statement inside failed:
        // only this part goes.
        db_.error_ = db_.backend_->error();
        db_.backend_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint_);
        db_.backend_->exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
        db_.rolledBackTo(depth_);
    }
    // Set from this object's own depth, which also discounts any deeper level.
    db_.txDepth_ = depth_ - 1;
    return ok_;
}

Transaction::~Transaction() {
    // After commit(), or when the constructor failed, there is nothing to take back.
    if (done_ || !ok_) return;
    if (!db_.inTx_ || db_.txGen_ != gen_) return;  // already ended by its owner
    if (!joined_) {
        db_.rollback();
        return;
    }
    if (db_.txLost_) return;
    // Takes back this part alone; the outer transaction stays open and usable. Cursors are then
    // told the depth that was undone.
    db_.backend_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint_);
    db_.backend_->exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
    db_.rolledBackTo(depth_);
    db_.txDepth_ = depth_ - 1;
}

}  // namespace vuk::data
