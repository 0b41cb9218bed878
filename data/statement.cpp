// Statements: binding, running and reading a row's values.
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
#include "data/database.h"
#include "data/schema.h"

namespace vuk::data {

namespace {

std::string_view rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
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

}  // namespace vuk::data
