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

std::atomic<int> g_connections{0};
std::atomic<uint64_t> g_databases{0};

bool isPgUrl(const QString& url) {
    return url.startsWith(QLatin1String("postgresql://")) ||
           url.startsWith(QLatin1String("postgres://"));
}

// "postgresql://user:pw@host:port/db?host=/socket/dir&sslmode=..." as
// libpq's keywords; query items other than host go to libpq as they are.
// The session's settings ride in the connection's start (its `options`),
// so a new connection sends no SET of its own before its first statement.
struct PgParams {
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
    if (u.port() > 0) p.add("port", QString::number(u.port()));
    if (!u.userName().isEmpty()) p.add("user", u.userName());
    if (!u.password().isEmpty()) p.add("password", u.password());
    QString name = u.path();
    if (name.startsWith('/')) name.remove(0, 1);
    if (!name.isEmpty()) p.add("dbname", name);
    p.add("client_encoding", QStringLiteral("UTF8"));
    const QString own = QString::fromLatin1(pgSessionOptions());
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
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 0);
    if (c && PQstatus(c) == CONNECTION_OK) return c;
    *err = QStringLiteral("No se pudo abrir la base de datos: %1")
               .arg(c ? QString::fromUtf8(PQerrorMessage(c)).trimmed()
                      : QStringLiteral("sin memoria"));
    if (c) PQfinish(c);
    return nullptr;
}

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
        QSqlDatabase q = QSqlDatabase::addDatabase("QSQLITE", connName);
        if (!q.isValid()) {
            *err = QStringLiteral("No está instalado el controlador de Qt SQL para SQLite");
        } else {
            const QString file = sqliteFile(url);
            if (file.isEmpty()) *err = QStringLiteral("Falta el archivo de la base de datos");
            q.setDatabaseName(file);
            if (err->isEmpty() && !q.open())
                *err = QStringLiteral("No se pudo abrir la base de datos: %1")
                           .arg(q.lastError().text());
            if (err->isEmpty()) {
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
        QSqlDatabase q = QSqlDatabase::database(connName, false);
        q.close();
    }
    QSqlDatabase::removeDatabase(connName);
}

std::string_view rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

QString fromCell(const Cell& x) {
    switch (x.kind) {
        case Cell::Str: {
            const auto s = rtrim(x.s);
            return QString::fromUtf8(s.data(), qsizetype(s.size()));
        }
        case Cell::Int:
            return QString::number(x.i);
        case Cell::Real:
            return QString::number(x.d, 'g', QLocale::FloatingPointShortest);
        case Cell::Null:
            break;
    }
    return {};
}

// " LIMIT n" at the end of the outer statement, before a lock clause; a
// text that already ends in a LIMIT of its own keeps it.
QString withRowLimit(const QString& sql, int n) {
    static const QRegularExpression lockClause(QStringLiteral("\\s+FOR\\s+UPDATE\\b[^()']*$"));
    static const QRegularExpression ownLimit(QStringLiteral("\\bLIMIT\\s+(\\d+|\\$\\d+)\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch lock = lockClause.match(sql);
    const qsizetype at = lock.hasMatch() ? lock.capturedStart() : sql.size();
    QString head = sql.left(at);
    while (head.endsWith(u' ')) head.chop(1);
    if (ownLimit.match(head).hasMatch()) return sql;
    return head + QStringLiteral(" LIMIT %1").arg(n) + sql.mid(at);
}

}  // namespace

// ------------------------------------------------------------- Statement

Statement::Statement(Database* db, QString name, QString text)
    : db_(db), name_(std::move(name)), text_(std::move(text)) {}

Statement::~Statement() = default;

Statement& Statement::bind(int index, const Value& v) {
    if (index < 0) return *this;
    if (size_t(index) >= params_.size()) params_.resize(size_t(index) + 1);
    params_[size_t(index)] = v;
    return *this;
}

Statement& Statement::bindAll(const std::vector<Value>& values) {
    params_ = values;
    return *this;
}

Statement& Statement::setFetchSize(int rows) {
    fetchSize_ = rows < 0 ? 0 : rows;
    return *this;
}

Statement& Statement::setRowLimit(int n) {
    n = std::max(0, n);
    if (n == rowLimit_) return *this;
    rowLimit_ = n;
    if (cursor_) cursor_->setRowLimit(n);
    if (broken_ || !cursor_ || !rw_.isSelect || db_->engine() != Engine::PostgreSQL) return *this;
    close();
    if (baseSql_.isEmpty()) baseSql_ = rw_.sql;
    rw_.sql = n > 0 ? withRowLimit(baseSql_, n) : baseSql_;
    // The engine's statement was prepared with the old text.
    cursor_ = db_->backend_->makeCursor(name_, rw_);
    cursor_->setRowLimit(n);
    if (!cursor_->prepare()) {
        error_ = name_ + QStringLiteral(": ") + cursor_->error();
        status_ = kFailed;
    }
    return *this;
}

Statement& Statement::waitForLock() {
    if (waits_) return *this;
    waits_ = true;
    rw_.lockWaits = true;
    if (broken_ || !cursor_ || !rw_.lockRead || db_->engine() != Engine::PostgreSQL) return *this;
    // The session's lock_timeout bounds the wait instead.
    static const QRegularExpression nowait(
        QStringLiteral("(\\bFOR\\s+UPDATE\\b[^()']*?)\\s+NOWAIT\\b"));
    close();
    rw_.sql.replace(nowait, QStringLiteral("\\1"));
    baseSql_.replace(nowait, QStringLiteral("\\1"));
    cursor_ = db_->backend_->makeCursor(name_, rw_);
    cursor_->setRowLimit(rowLimit_);
    if (!cursor_->prepare()) {
        error_ = name_ + QStringLiteral(": ") + cursor_->error();
        status_ = kFailed;
    }
    return *this;
}

QString Statement::busyRow() const {
    static const QRegularExpression locked(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+(?:\\[(\\w+)\\]|(\\w+))(?:\\s+(?:AS\\s+)?\\w+)?\\s+"
                       "WITH\\s*\\(\\s*UPDLOCK"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression written(
        QStringLiteral("^\\s*(INSERT\\s+INTO|UPDATE|DELETE\\s+FROM)\\s+(?:\\[(\\w+)\\]|(\\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList keys;
    const auto value = [this](qsizetype param) {
        return param >= 0 && param < qsizetype(params_.size())
                   ? params_[size_t(param)].str().trimmed()
                   : QString();
    };
    QRegularExpressionMatch m = locked.match(text_);
    QString table = m.hasMatch() ? m.captured(1) + m.captured(2) : QString();
    if (!m.hasMatch() && (m = written.match(text_)).hasMatch()) {
        // A write names the row by its key's values, where its text binds them.
        table = m.captured(2) + m.captured(3);
        const Table* t = Catalogue::instance().table(table);
        const bool insert = m.captured(1).startsWith(QLatin1Char('I'), Qt::CaseInsensitive);
        QStringList columns, values;
        if (insert) {
            static const QRegularExpression list(
                QStringLiteral("\\(([^)]*)\\)\\s*VALUES\\s*\\(([^)]*)\\)"),
                QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch l = list.match(text_);
            for (QString c : l.captured(1).split(QLatin1Char(',')))
                columns << c.remove(QLatin1Char('[')).remove(QLatin1Char(']')).trimmed();
            for (const QString& v : l.captured(2).split(QLatin1Char(','))) values << v.trimmed();
        }
        const qsizetype where = text_.indexOf(QLatin1String("WHERE"), 0, Qt::CaseInsensitive);
        for (const QString& k : t ? t->key : QStringList()) {
            if (insert) {
                qsizetype at = columns.size() - 1;
                while (at >= 0 && columns[at].compare(k, Qt::CaseInsensitive) != 0) --at;
                if (at >= 0 && at < values.size() && values[at] == QLatin1String("?"))
                    keys << value(values.mid(0, at).count(QStringLiteral("?")));
                continue;
            }
            const QRegularExpression bound(
                QStringLiteral("\\[?%1\\]?\\s*=\\s*\\?").arg(QRegularExpression::escape(k)),
                QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch b = bound.match(text_, std::max<qsizetype>(where, 0));
            if (b.hasMatch())
                keys << value(text_.left(b.capturedEnd()).count(QLatin1Char('?')) - 1);
        }
        if (keys.isEmpty() && !insert && where >= 0) {
            // A table the catalogue does not know: the values of its condition.
            for (qsizetype p = text_.left(where).count(QLatin1Char('?'));
                 p < qsizetype(params_.size()); ++p)
                keys << value(p);
        }
    } else {
        for (const Value& v : params_) keys << v.str().trimmed();
    }
    return QStringLiteral("%1 %2").arg(table.toUpper(), keys.join(QStringLiteral(", "))).trimmed();
}

QString Statement::heldMessage() const {
    return QStringLiteral("%1 (%2); intente de nuevo en unos momentos")
        .arg(QString::fromUtf8(kHeldMessage), busyRow());
}

int Statement::failed(const QString& error) {
    error_ = error;
    db_->error_ = error;
    return status_ = kFailed;
}

int Statement::run() {
    hasResult_ = false;
    readToEnd_ = false;
    fetched_ = 0;
    rowsAffected_ = 0;
    if (broken_ || !cursor_) return status_ = kFailed;
    // Kept between runs: a look-up runs once for every row of some grids.
    // Nothing the cursor's run does runs another statement.
    thread_local std::vector<const Value*> mapped;
    mapped.clear();
    if (!mapParams(&mapped)) return failed(error_);
    // PostgreSQL would cut a text at a NUL and SQLite keep it: neither stores it.
    for (const Value* v : mapped)
        if (v->isText() && v->text().padded().contains(QChar(0)))
            return failed(QString::fromUtf8(kNulInText));
    QString why;
    if (!db_->ready(&why)) return failed(why);
    // What a page's look-ups read may be what this changes.
    if (rw_.isWrite) ++db_->pageGen_;
    for (int attempt = 0;; ++attempt) {
        const bool inTx = db_->inTx_;
        cursor_->setReadsToEnd(readsToEnd_);
        const int s = cursor_->run(mapped, fetchSize_);
        if (s == kFailed && db_->backend_->lost()) {
            db_->connectionLost();
            // Nothing ran on the server: a read outside a transaction runs
            // again on the new connection. A write may have been done.
            if (attempt == 0 && !inTx && rw_.isSelect && !db_->down_) continue;
            return failed(inTx ? QString::fromUtf8(kTransactionLost)
                               : QString::fromUtf8(kConnectionLost) +
                                     (db_->down_ ? QStringLiteral(": ") + db_->downWhy_
                                                 : QStringLiteral("; repita la operación")));
        }
        rowsAffected_ = cursor_->rowsAffected();
        hasResult_ = cursor_->hasRow();
        if (s == kRow && hasResult_) fetched_ = 1;
        if (s == kHeld && waits_) return failed(heldMessage());
        // A write that waited for a row another workstation holds says so
        // as a waiting lock read does, on both engines.
        if (s == kFailed && cursor_->error() == busyMessage()) return failed(heldMessage());
        if (s == kFailed) return failed(name_ + QStringLiteral(": ") + cursor_->error());
        error_.clear();
        readToEnd_ = s == kNoMoreRows && rw_.isSelect;
        return status_ = s;
    }
}

bool Statement::mapParams(std::vector<const Value*>* mapped) {
    if (int(params_.size()) < rw_.originalParams) {
        error_ = QStringLiteral("%1: faltan parámetros (%2 de %3)")
                     .arg(name_)
                     .arg(params_.size())
                     .arg(rw_.originalParams);
        return false;
    }
    if (rw_.paramMap.empty()) {
        for (int k = 0; k < rw_.originalParams; ++k) mapped->push_back(&params_[size_t(k)]);
        return true;
    }
    mapped->reserve(rw_.paramMap.size());
    for (int k : rw_.paramMap) {
        if (k < 0 || size_t(k) >= params_.size()) {
            error_ = QStringLiteral("%1: parámetro %2 sin valor").arg(name_).arg(k + 1);
            return false;
        }
        mapped->push_back(&params_[size_t(k)]);
    }
    return true;
}

QString Statement::ranText() const {
    return cursor_ ? cursor_->ranText() : rw_.sql;
}

QStringList Statement::plan() {
    QStringList lines;
    std::vector<const Value*> mapped;
    if (broken_ || !cursor_ || !mapParams(&mapped)) return lines;
    cursor_->setReadsToEnd(readsToEnd_);
    if (!cursor_->plan(mapped, fetchSize_, &lines))
        error_ = name_ + QStringLiteral(": ") + cursor_->error();
    return lines;
}

int Statement::rowsReceived() const {
    const int n = cursor_ ? cursor_->rowsReceived() : -1;
    return n < 0 ? fetched_ : n;
}

int Statement::fetchFirst() {
    return run();
}

int Statement::fetchNext() {
    if (broken_) return status_ = kFailed;
    if (!cursor_ || !hasResult_) return status_ = kNoMoreRows;
    if (rowLimit_ > 0 && fetched_ >= rowLimit_) {
        close();
        return status_ = kNoMoreRows;
    }
    const int s = cursor_->next();
    if (s == kRow) ++fetched_;
    if (s == kNoMoreRows) readToEnd_ = true;
    hasResult_ = cursor_->hasRow();
    if (s == kFailed) {
        if (db_->backend_->lost()) {
            const bool inTx = db_->inTx_;
            db_->connectionLost();
            return failed(QString::fromUtf8(inTx ? kTransactionLost : kConnectionLost));
        }
        return failed(name_ + QStringLiteral(": ") + cursor_->error());
    }
    return status_ = s;
}

int Statement::execute() {
    const int s = run();
    if (rw_.isWrite && cursor_) cursor_->close();
    return s;
}

void Statement::close() {
    hasResult_ = false;
    if (cursor_) cursor_->close();
}

int Statement::columnCount() const {
    return cursor_ ? cursor_->columnCount() : 0;
}

QString Statement::columnName(int c) const {
    return cursor_ ? cursor_->columnName(c) : QString();
}

bool Statement::isNull(int c) const {
    return !cursor_ || cursor_->cell(c).kind == Cell::Null;
}

QString Statement::str(int c) const {
    return cursor_ ? fromCell(cursor_->cell(c)) : QString();
}

namespace {

// Longer texts (descriptions, notes) seldom come again.
constexpr size_t kRepeatBytes = 64;

// The text of a cell's bytes, decoded straight into a string with room for
// the padding and padded there: the grids read thousands of these.
Text decodeText(std::string_view s, int width, QString* reuse) {
    const qsizetype room = std::max<qsizetype>(width, qsizetype(s.size()));
    QString out;
    if (reuse && reuse->isDetached() && reuse->capacity() >= room) {
        out = std::move(*reuse);
        out.resize(room);
    } else {
        out = QString(room, Qt::Uninitialized);
    }
    QChar* d = out.data();
    size_t k = 0;
    while (k < s.size() && static_cast<unsigned char>(s[k]) < 0x80) d[k] = QChar(s[k]), ++k;
    qsizetype n = qsizetype(k);
    if (k < s.size()) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        n = utf8.appendToBuffer(d + k, QByteArrayView(s.data() + k, s.size() - k)) - d;
    }
    if (n < width) std::fill(d + n, d + width, QLatin1Char(' '));
    if (room > std::max<qsizetype>(width, n)) out.truncate(std::max<qsizetype>(width, n));
    return Text::adopt(width, std::move(out));
}

}  // namespace

Text Statement::text(int c, int width) const {
    return text(c, width, QString());
}

Text Statement::text(int c, int width, QString&& room) const {
    if (cursor_) {
        const Cell x = cursor_->cell(c);
        const auto s = x.kind == Cell::Str ? rtrim(x.s) : std::string_view();
        if (s.empty() && (x.kind == Cell::Str || x.kind == Cell::Null) && width >= 0 &&
            width <= 256) {
            // The outer joins' missing texts and the empty ones: one shared
            // blank per width.
            thread_local std::vector<QString> blanks(257);
            QString& b = blanks[size_t(width)];
            if (b.size() != width) b = QString(width, QLatin1Char(' '));
            return Text::adopt(width, QString(b));
        }
        if (x.kind == Cell::Str) {
            Cursor::Repeats* rep = s.size() <= kRepeatBytes ? cursor_->repeats(c) : nullptr;
            if (rep && rep->odds.off) rep = nullptr;
            const int w = std::max(width, 0);
            if (rep) {
                for (int k = 0; k < rep->filled; ++k) {
                    const Cursor::Recent& e = rep->texts[k];
                    if (e.text.width() == w && e.bytes.size() == s.size() &&
                        std::memcmp(e.bytes.data(), s.data(), s.size()) == 0) {
                        rep->odds.hit();
                        return e.text;
                    }
                }
                rep->odds.miss();
            }
            Text made = decodeText(s, width, &room);
            if (rep) {
                if (rep->texts.empty()) rep->texts.resize(Cursor::Repeats::kTexts);
                Cursor::Recent& e = rep->texts[rep->next];
                e.bytes.assign(s.data(), s.size());
                e.text = made;
                rep->next = uint8_t((rep->next + 1) % Cursor::Repeats::kTexts);
                if (rep->filled < Cursor::Repeats::kTexts) ++rep->filled;
            }
            return made;
        }
    }
    return Text(width, str(c));
}

Num Statement::num(int c, int decimals) const {
    if (!cursor_) return Num().rounded(decimals);
    const Cell x = cursor_->cell(c);
    switch (x.kind) {
        case Cell::Int:
            return decimals <= 0 ? Num(x.i) : Num(x.i).rounded(decimals);
        case Cell::Real:
            return Num::fromDouble(x.d, decimals);
        case Cell::Str:
            if (auto n = Num::parseAscii(x.s, decimals)) return *n;
            break;
        case Cell::Null:
            break;
    }
    return Num().rounded(decimals);
}

int64_t Statement::integer(int c) const {
    if (!cursor_) return 0;
    const Cell x = cursor_->cell(c);
    switch (x.kind) {
        case Cell::Int:
            return x.i;
        case Cell::Real:
            return Num::fromDouble(x.d, 0).raw();
        case Cell::Str: {
            const auto s = rtrim(x.s);
            int64_t v = 0;
            const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (ec == std::errc() && p == s.data() + s.size()) return v;
            if (s == "t") return 1;  // a PostgreSQL boolean
            if (auto n = Num::parse(fromCell(x))) return n->toInt();
            break;
        }
        case Cell::Null:
            break;
    }
    return 0;
}

Date Statement::date(int c) const {
    if (!cursor_) return Date();
    const Cell x = cursor_->cell(c);
    if (x.kind != Cell::Str || x.s.size() < 10) return Date();
    // "yyyy-mm-dd" read in place: a grid reads one or two per row.
    const char* p = x.s.data();
    Cursor::Repeats* rep = cursor_->repeats(c);
    if (rep && rep->hasDate && std::memcmp(rep->dateBytes, p, 10) == 0) return rep->date;
    const Date got = isoDay(p).value_or(Date());
    if (rep) {
        std::memcpy(rep->dateBytes, p, 10);
        rep->date = got;
        rep->hasDate = true;
    }
    return got;
}

Value Statement::value(int c) const {
    if (!cursor_ || c < 0) return Value();
    if (size_t(c) >= readings_.size()) readings_.resize(size_t(c) + 1);
    Reading& r = readings_[size_t(c)];
    if (!r.known) {
        r.known = true;
        if (const Column* col = Catalogue::instance().anyColumn(columnName(c))) {
            r.declared = true;
            r.type = col->type;
            r.digits = col->digits;
            r.scale = col->scale;
        }
    }
    const bool declared = r.declared;
    const ColType t = declared ? r.type : cursor_->arrivedType(c);
    switch (t) {
        case ColType::Text:
            return declared ? Value(text(c, r.digits)) : Value(Text::of(str(c)));
        case ColType::Memo:
        case ColType::DateTime:
            return Value(Text::of(str(c)));
        case ColType::SmallInt:
        case ColType::Int:
        case ColType::BigInt:
            return Value(Num(integer(c)));
        case ColType::Numeric: {
            if (declared) return Value(num(c, r.scale));
            // Not declared: the decimals it arrived with.
            const Cell x = cursor_->cell(c);
            if (x.kind == Cell::Int) return Value(Num(x.i));
            if (auto n = Num::parse(fromCell(x))) return Value(*n);
            return Value(Num());
        }
        case ColType::Date:
            return Value(date(c));
        case ColType::Bool:
            return Value(integer(c) != 0);
    }
    return Value();
}

// -------------------------------------------------------------- Database

Database::~Database() {
    stmts_.clear();
    if (backend_) backend_->shutdown();
    backend_.reset();
    if (!connName_.isEmpty()) closeNative(connName_);
}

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
        return std::chrono::microseconds(ok && ms > 0 ? int64_t(ms * 1000 + 0.5) : 0);
    }();
    return delay;
}

}  // namespace

std::unique_ptr<Database> Database::open(const QString& url, QString* error) {
    QString dummy;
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
    db->tripDelay_ = delayOfEnvironment();
    db->backend_ = pg ? makePgBackend(*db, handle, &err) : makeSqliteBackend(*db, handle, &err);
    if (!db->backend_) return nullptr;  // the destructor closes the connection
    return db;
}

bool Database::reconnect(QString* error) {
    const bool pg = engine_ == Engine::PostgreSQL;
    // A file that is gone is not made again empty.
    if (!pg && !QFileInfo::exists(sqliteFile(url_))) {
        *error = QStringLiteral("no se encuentra el archivo %1").arg(sqliteFile(url_));
        return false;
    }
    const QString connName = pg ? QString() : QStringLiteral("vuk_db_%1").arg(++g_connections);
    void* handle = nullptr;
    if (!openNative(url_, pg, connName, &handle, error)) return false;
    std::unique_ptr<Backend> fresh =
        pg ? makePgBackend(*this, handle, error) : makeSqliteBackend(*this, handle, error);
    if (!fresh || (lockWaitMs_ != kLockWaitMs && !fresh->setLockWait(lockWaitMs_))) {
        if (fresh) *error = fresh->error();
        fresh.reset();
        closeNative(connName);
        return false;
    }
    // The old statements go with the old connection; each is prepared again
    // on the new one at its next run.
    for (auto& [name, st] : stmts_) {
        st->cursor_.reset();
        st->hasResult_ = false;
    }
    backend_->shutdown();
    backend_ = std::move(fresh);
    closeNative(connName_);
    connName_ = connName;
    for (auto& [name, st] : stmts_)
        if (!st->broken_) {
            st->cursor_ = backend_->makeCursor(name, st->rw_);
            st->cursor_->setRowLimit(st->rowLimit_);
        }
    ++connectionNumber_;
    return true;
}

void Database::connectionLost() {
    if (inTx_) {
        // What the transaction wrote is gone with the server's side of it.
        txLost_ = true;
        txDepth_ = 0;
    }
    QString why;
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

bool Database::ready(QString* error) {
    if (txLost_) {
        *error = QString::fromUtf8(kTransactionLost);
        return false;
    }
    if (!down_ && backend_->connected()) return true;
    connectionLost();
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
    lockWaitMs_ = ms;
    if (aside_) aside_->setLockWait(ms);
    if (backend_->setLockWait(ms)) return true;
    error_ = backend_->error();
    return false;
}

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
        if (backend_->lost()) {
            connectionLost();
            error_ = QStringLiteral(
                "Se perdió la conexión con la base de datos al confirmar: compruebe si la "
                "operación se grabó");
        }
    }
    transactionEnded();
    if (ok)
        undos_.clear();
    else
        undoDraws();
    return ok;
}

void Database::rollback() {
    if (!inTx_) return;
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
    undos.swap(undos_);
    const QString error = error_;  // the caller's failure stays the one said
    for (auto& undo : undos)
        ownTransaction([&undo](Database& on) {
            undo(on);
            return true;
        });
    error_ = error;
}

bool Database::ownTransaction(const std::function<bool(Database&)>& body,
                              std::function<void(Database&)> undo) {
    if (!inTx_) {
        // The body's first lock read opens the transaction, waiting for its
        // row as such a read does and naming it when it stays held.
        const bool ok = body(*this);
        if (!inTx_) return ok;
        if (ok && commit()) return true;
        rollback();
        return false;
    }
    if (opTx_ || engine_ == Engine::SQLite) {
        Transaction tx(*this);
        return body(*this) && tx.commit();
    }
    if (!aside_) {
        QString why;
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
        db.opTx_ = ok_;
    }
    gen_ = db.txGen_;
}

bool Transaction::commit() {
    if (done_) return ok_;
    done_ = true;
    if (!ok_) return false;
    if (!db_.inTx_ || db_.txGen_ != gen_) {
        db_.error_ = QStringLiteral("La transacción terminó antes de tiempo");
        return ok_ = false;
    }
    if (!joined_) return ok_ = db_.commit();
    if (db_.txLost_) {
        db_.error_ = QString::fromUtf8(kTransactionLost);
        return ok_ = false;
    }
    ok_ = db_.backend_->exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
    if (!ok_) {
        // PostgreSQL refuses the release when a statement inside failed:
        // only this part goes.
        db_.error_ = db_.backend_->error();
        db_.backend_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint_);
        db_.backend_->exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
        db_.rolledBackTo(depth_);
    }
    db_.txDepth_ = depth_ - 1;
    return ok_;
}

Transaction::~Transaction() {
    if (done_ || !ok_) return;
    if (!db_.inTx_ || db_.txGen_ != gen_) return;  // already ended by its owner
    if (!joined_) {
        db_.rollback();
        return;
    }
    if (db_.txLost_) return;
    db_.backend_->exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint_);
    db_.backend_->exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
    db_.rolledBackTo(depth_);
    db_.txDepth_ = depth_ - 1;
}

}  // namespace vuk::data
