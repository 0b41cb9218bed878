// SQLite through its C API on the handle of Qt's connection: Qt SQL's own
// fetch converts every value through QVariant and costs about three times
// the raw engine.

#include <sqlite3.h>

#include <QChar>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "data/backend.h"

namespace vuk::data {

namespace {

// The file went away under the connection (deleted, moved, its disk gone).
bool isLostFile(int ext) {
    const int primary = ext & 0xFF;
    return ext == SQLITE_READONLY_DBMOVED || primary == SQLITE_IOERR ||
           primary == SQLITE_CANTOPEN || primary == SQLITE_NOTADB;
}

// A prefix filter's index range is right for a beginning that few rows
// share and ruinous for one that most rows share: each of those rows is
// read and sorted, where the key's order would have stopped at the row
// limit. SQLite keeps no statistics of ranges here (no STAT4), so a run
// looks whether the beginning has a cap's rows in the index, and reads
// without the range from the cap on: twice the row limit (past it the
// key's order reaches the limit after reading fewer rows than the range
// would sort), or this many for a read without a limit.
constexpr int kUnlimitedPrefixCap = 50'000;

// ---------------------------------------------------------------- Unicode
// Texts compare case-insensitively by simple case folding per code point,
// so Ñ/ñ and Á/á are equal and accents still count.

inline char32_t decode(const unsigned char*& p, const unsigned char* end) {
    unsigned c = *p++;
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || end - p < extra) return 0xFFFD;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if ((*p & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

inline char32_t fold(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

void encode(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The lowest code point among the case variants of c: the lower bound of a
// prefix range must not exclude "AB" when the user typed "ab".
char32_t lowestVariant(char32_t c) {
    const char32_t f = fold(c);
    char32_t best = c;
    const char32_t cands[] = {f,
                              QChar::toUpper(c),
                              QChar::toLower(c),
                              QChar::toTitleCase(c),
                              QChar::toUpper(f),
                              QChar::toLower(f),
                              QChar::toTitleCase(f)};
    for (char32_t v : cands)
        if (v < best && fold(v) == f) best = v;
    return best;
}

constexpr char32_t kAnySeq = 0xFFFFFFFF;  // %
constexpr char32_t kAnyOne = 0xFFFFFFFE;  // _

std::u32string compilePattern(const unsigned char* p, int n, char32_t escape) {
    std::u32string out;
    const unsigned char* end = p + n;
    while (p < end) {
        char32_t c = decode(p, end);
        if (c == escape && p < end) {
            out += fold(decode(p, end));
        } else if (c == '%') {
            if (out.empty() || out.back() != kAnySeq) out += kAnySeq;
        } else if (c == '_') {
            out += kAnyOne;
        } else {
            out += fold(c);
        }
    }
    return out;
}

// A prefix filter's pattern: its beginning, then one % and nothing more
// (the plain "%" of an empty filter too). Such a text is decided by its
// first characters, decoded only as far as the beginning goes.
bool isPrefixPattern(const std::u32string& pat) {
    if (pat.empty() || pat.back() != kAnySeq) return false;
    for (size_t i = 0; i + 1 < pat.size(); ++i)
        if (pat[i] == kAnySeq || pat[i] == kAnyOne) return false;
    return true;
}

bool matches(const std::u32string& pat, const unsigned char* t, int n) {
    const unsigned char* end = t + n;
    if (isPrefixPattern(pat)) {
        for (size_t i = 0; i + 1 < pat.size(); ++i)
            if (t >= end || fold(decode(t, end)) != pat[i]) return false;
        return true;
    }
    thread_local std::u32string text;
    text.clear();
    while (t < end) text += fold(decode(t, end));
    size_t pi = 0, ti = 0, starP = std::u32string::npos, starT = 0;
    const size_t pn = pat.size(), tn = text.size();
    while (ti < tn) {
        if (pi < pn && pat[pi] == kAnySeq) {
            starP = ++pi;
            starT = ti;
        } else if (pi < pn && (pat[pi] == kAnyOne || pat[pi] == text[ti])) {
            ++pi;
            ++ti;
        } else if (starP != std::u32string::npos) {
            pi = starP;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < pn && pat[pi] == kAnySeq) ++pi;
    return pi == pn;
}

// like(pattern, text [, escape]): what "text LIKE pattern" calls.
void likeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0xFFFFFFFD;  // none
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const int en = sqlite3_value_bytes(argv[2]);
        if (e && en > 0) escape = decode(e, e + en);
    }
    // The pattern is usually the same for every row: compile it once.
    auto* pat = static_cast<std::u32string*>(sqlite3_get_auxdata(ctx, 0));
    if (!pat) {
        const auto* p = sqlite3_value_text(argv[0]);
        auto* compiled =
            new std::u32string(compilePattern(p, sqlite3_value_bytes(argv[0]), escape));
        sqlite3_set_auxdata(ctx, 0, compiled,
                            [](void* x) { delete static_cast<std::u32string*>(x); });
        pat = static_cast<std::u32string*>(sqlite3_get_auxdata(ctx, 0));
        if (!pat) {
            // Not kept (no memory): use it for this row only.
            std::u32string once = compilePattern(p, sqlite3_value_bytes(argv[0]), escape);
            const auto* t = sqlite3_value_text(argv[1]);
            sqlite3_result_int(ctx, matches(once, t, sqlite3_value_bytes(argv[1])));
            return;
        }
    }
    const auto* t = sqlite3_value_text(argv[1]);
    sqlite3_result_int(ctx, matches(*pat, t, sqlite3_value_bytes(argv[1])));
}

// VUKCI: folded texts first, then by code point, so the order is total.
int vukci(void*, int n1, const void* v1, int n2, const void* v2) {
    const auto* a = static_cast<const unsigned char*>(v1);
    const auto* b = static_cast<const unsigned char*>(v2);
    const unsigned char *p = a, *pe = a + n1, *q = b, *qe = b + n2;
    while (p < pe && q < qe) {
        const char32_t x = fold(decode(p, pe));
        const char32_t y = fold(decode(q, qe));
        if (x != y) return x < y ? -1 : 1;
    }
    if (p < pe) return 1;
    if (q < qe) return -1;
    const int m = std::memcmp(a, b, size_t(std::min(n1, n2)));
    if (m != 0) return m;
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

// The literal head of a LIKE pattern, before its first % or _.
void vukLo(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* p = sqlite3_value_text(argv[0]);
    if (!p) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* end = p + sqlite3_value_bytes(argv[0]);
    std::string out;
    while (p < end && *p != '%' && *p != '_') encode(out, lowestVariant(decode(p, end)));
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

void vukHi(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* p = sqlite3_value_text(argv[0]);
    if (!p) {
        sqlite3_result_null(ctx);
        return;
    }
    const int n = sqlite3_value_bytes(argv[0]);
    int k = 0;
    while (k < n && p[k] != '%' && p[k] != '_') ++k;
    std::string out(reinterpret_cast<const char*>(p), size_t(k));
    // U+10FFFF, above every character: a name whose next character lies
    // beyond U+FFFF (an emoji) is inside the range too.
    out += "\xF4\x8F\xBF\xBF";
    sqlite3_result_text(ctx, out.data(), int(out.size()), SQLITE_TRANSIENT);
}

// A text parameter as it is stored, right-trimmed, in UTF-8: a key read
// binds one for every row of some grids, so an ASCII text is written
// straight into a buffer kept between calls.
std::string_view boundText(const Value& v) {
    thread_local std::string buf;
    const Text t = v.text();
    const QString& s = t.padded();
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
    buf.resize(size_t(n));
    const QChar* p = s.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x80) {
            const QByteArray u = QStringView(p, n).toUtf8();
            buf.assign(u.constData(), size_t(u.size()));
            return buf;
        }
        buf[size_t(i)] = char(c);
    }
    return buf;
}

bool isDuplicate(int ext) {
    return ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_UNIQUE;
}

}  // namespace

bool addSqliteFunctions(void* handle, QString* error) {
    auto* h = static_cast<sqlite3*>(handle);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function(h, "like", 2, flags, nullptr, likeFn, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(h, "like", 3, flags, nullptr, likeFn, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(h, "vuk_lo", 1, flags, nullptr, vukLo, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function(h, "vuk_hi", 1, flags, nullptr, vukHi, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_create_collation(h, "VUKCI", SQLITE_UTF8, nullptr, vukci);
    if (rc != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(h));
        return false;
    }
    return true;
}

namespace {

class SqliteCursor;

// The engine's last error, said in Spanish where the person can do something
// about it.
QString engineMessage(sqlite3* h) {
    if ((sqlite3_extended_errcode(h) & 0xFF) == SQLITE_FULL) return diskFullMessage();
    return QString::fromUtf8(sqlite3_errmsg(h));
}

class SqliteBackend final : public Backend {
  public:
    SqliteBackend(Database& db, sqlite3* h) : Backend(db), h_(h) {}

    bool init(QString* error) {
        sqlite3_extended_result_codes(h_, 1);
        sqlite3_busy_timeout(h_, waitMs_);
        if (!addSqliteFunctions(h_, error)) return false;
        // WAL: readers never wait for a writer, and a writer's lock is the one
        // thing another workstation's lock read can meet.
        if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")) {
            *error = error_;
            return false;
        }
        return true;
    }

    std::unique_ptr<Cursor> makeCursor(const QString& name, const Rewritten& rw) override;

    bool exec(const QString& sql) override {
        roundTrip();
        const QByteArray u = sql.toUtf8();
        for (int attempt = 0;; ++attempt) {
            char* msg = nullptr;
            const int rc = sqlite3_exec(h_, u.constData(), nullptr, nullptr, &msg);
            QString text = msg ? QString::fromUtf8(msg) : QString();
            sqlite3_free(msg);
            if (rc == SQLITE_OK) return true;
            const int ext = sqlite3_extended_errcode(h_);
            if (ext == SQLITE_BUSY_SNAPSHOT && attempt == 0) {
                park();
                continue;
            }
            noteFailure(ext);
            error_ = (rc & 0xFF) == SQLITE_BUSY   ? busyMessage()
                     : (rc & 0xFF) == SQLITE_FULL ? diskFullMessage()
                                                  : text;
            return false;
        }
    }

    bool begin() override { return !gone() && exec("BEGIN IMMEDIATE"); }

    // The file was deleted or moved away under the connection: what would
    // be written now would go nowhere another workstation sees.
    bool gone() {
        int moved = 0;
        if (sqlite3_file_control(h_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved)
            return false;
        lost_ = true;
        error_ = QStringLiteral("el archivo de la base de datos ya no está en su lugar");
        return true;
    }

    // The write lock at once or not at all: a held lock is another
    // workstation's row, answered 103 without waiting. A lock read that
    // waits gets the bounded wait of a plain write first.
    int beginLock(bool wait) {
        if (gone()) return kFailed;
        if (!wait) sqlite3_busy_timeout(h_, 0);
        const bool ok = exec("BEGIN IMMEDIATE");
        if (!wait) sqlite3_busy_timeout(h_, waitMs_);
        if (ok) return kRow;
        return (sqlite3_extended_errcode(h_) & 0xFF) == SQLITE_BUSY ? kHeld : kFailed;
    }

    // A plain write waits this long for another workstation's transaction.
    bool setLockWait(int ms) override {
        waitMs_ = ms;
        return sqlite3_busy_timeout(h_, ms) == SQLITE_OK;
    }

    void noteFailure(int ext) {
        if (isLostFile(ext)) lost_ = true;
    }

    bool commit() override {
        if (gone()) {
            const QString e = error_;
            exec("ROLLBACK");
            error_ = e;
            return false;
        }
        if (exec("COMMIT")) return true;
        const QString e = error_;
        exec("ROLLBACK");
        error_ = e;
        return false;
    }

    bool rollback() override { return exec("ROLLBACK"); }

    sqlite3* native() const { return h_; }
    void* handle() const override { return h_; }

    // Whether `cap` rows or more of `table` have the pattern's beginning in
    // the column's index; -1 when it cannot be told. The index is stepped a
    // number of rows on from the beginning's lowest text and only the row
    // there is compared with its highest: counting compared every row in the
    // collation, a tenth of a grid's load for a beginning most rows share.
    // The steps grow from a few rows, so a beginning few rows share stops
    // at once.
    int prefixReaches(const QString& table, const QString& column, const QByteArray& pattern,
                      int cap) {
        sqlite3_stmt*& st = probes_[table + u'.' + column];
        if (!st) {
            const QString col = identifier(column, Engine::SQLite);
            const QByteArray sql =
                QStringLiteral(
                    "SELECT %2 < vuk_hi(?1) COLLATE VUKCI FROM (SELECT %2 FROM %1 WHERE %2 >= "
                    "vuk_lo(?1) COLLATE VUKCI ORDER BY %2 COLLATE VUKCI LIMIT 1 OFFSET ?2)")
                    .arg(identifier(table, Engine::SQLite), col)
                    .toUtf8();
            if (sqlite3_prepare_v3(h_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                   &st, nullptr) != SQLITE_OK) {
                sqlite3_finalize(st);
                st = nullptr;
                return -1;
            }
        }
        int reaches = 1;
        for (int rows = std::min(cap, 64);; rows = int(std::min<int64_t>(int64_t(rows) * 4, cap))) {
            sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_STATIC);
            sqlite3_bind_int(st, 2, rows - 1);
            const int rc = sqlite3_step(st);
            reaches = rc == SQLITE_ROW    ? (sqlite3_column_int(st, 0) != 0 ? 1 : 0)
                      : rc == SQLITE_DONE ? 0
                                          : -1;
            sqlite3_reset(st);
            if (reaches != 1 || rows >= cap) break;
        }
        sqlite3_clear_bindings(st);
        return reaches;
    }

    void shutdown() override {
        for (auto& [key, st] : probes_) sqlite3_finalize(st);
        probes_.clear();
    }

    // Statements still stepping hold a read snapshot of the file; taking the
    // write lock needs the newest one, so their remaining rows are read now.
    void park();
    void streaming(SqliteCursor* c, bool on) {
        if (on)
            streaming_.insert(c);
        else
            streaming_.erase(c);
    }

  private:
    sqlite3* h_;
    int waitMs_ = kLockWaitMs;
    std::unordered_set<SqliteCursor*> streaming_;
    std::unordered_map<QString, sqlite3_stmt*> probes_;
};

// A run's first row is copied out and the statement stepped one row ahead,
// so a read of one row (a key read, a look-up) has already let the file go
// when it is given. From the second row on the values are read where the
// statement holds them, each column only when it is asked for: a scan copies
// nothing, and the statement lets the file go when the row after its last is
// asked for (or at close). Rows are copied out only when another statement
// needs the newest state of the file (park). The fetch size does not matter
// here: a step is no round trip.
class SqliteCursor final : public Cursor {
  public:
    SqliteCursor(SqliteBackend& be, Database& db, const QString& name, const Rewritten& rw)
        : Cursor(db, name, rw), be_(be) {}

    ~SqliteCursor() override {
        be_.streaming(this, false);
        for (auto& [seek, st] : forms_) sqlite3_finalize(st);
    }

    // The text with every prefix range; the other forms when a run needs them.
    bool prepare() override {
        const unsigned all = (1u << rw_.prefixes.size()) - 1;
        sqlite3_stmt* st = compile(rw_.sql);
        if (!st) return false;
        forms_[all] = stmt_ = st;
        prepared_ = true;
        ncols_ = sqlite3_column_count(stmt_);
        // The table whose index each prefix's beginning is counted in.
        tables_.clear();
        for (const PrefixTerm& t : rw_.prefixes) {
            QString found;
            for (const QString& table : Catalogue::instance().prefixTables(t.column)) {
                const QRegularExpression word(
                    QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(table)),
                    QRegularExpression::CaseInsensitiveOption);
                if (word.match(rw_.sql).hasMatch()) {
                    found = table;
                    break;
                }
            }
            tables_.push_back(found);
        }
        return true;
    }

    int run(const std::vector<const Value*>& params, int /*fetchSize*/) override {
        error_.clear();
        rowsAffected_ = 0;
        close();
        be_.roundTrip();
        if (!prepared_ && !prepare()) return kFailed;
        if (!rw_.prefixes.empty() && !useForm(chooseForm(params))) return kFailed;
        if (!bind(stmt_, params)) return kFailed;
        if (rw_.isWrite && !inTx() && be_.gone()) {
            error_ = be_.error();
            return kFailed;
        }
        bool opened = false;
        if (rw_.lockRead && !inTx()) {
            const int r = be_.beginLock(rw_.lockWaits);
            if (r == kHeld) return kHeld;
            if (r != kRow) {
                error_ = be_.error();
                return kFailed;
            }
            openedTransaction();
            opened = true;
        }
        const int status = step();
        if (status == kFailed && opened) {
            // A lock read that failed holds nothing.
            be_.rollback();
            closedTransaction();
        }
        return status;
    }

    int next() override {
        if (inPlace_) {
            // The caller reads no row past the limit: none is stepped to.
            const int rc =
                rowLimit_ > 0 && read_ >= size_t(rowLimit_) ? SQLITE_DONE : sqlite3_step(stmt_);
            if (rc == SQLITE_ROW) {
                ++read_;
                return kRow;
            }
            inPlace_ = false;
            stop();
            if (rc == SQLITE_DONE) return kNoMoreRows;
            error_ = engineMessage(be_.native());
            return kFailed;
        }
        if (pos_ + 1 < rows_) {  // parked rows
            ++pos_;
            return kRow;
        }
        clearBuffer();
        if (!ahead_) return error_.isEmpty() ? kNoMoreRows : kFailed;
        // The statement stands on the next row: it is read there.
        inPlace_ = true;
        ++read_;
        return kRow;
    }

    void close() override {
        inPlace_ = false;
        if (ahead_) stop();
        clearBuffer();
    }

    // Reads the rest into memory, the row being read first, and lets the
    // file go.
    void materialize() {
        if (!ahead_) return;
        if (inPlace_) {
            clearBuffer();
            keepRow();
            inPlace_ = false;
            if (rowLimit_ > 0 && read_ >= size_t(rowLimit_)) {
                stop();
                return;
            }
        } else {
            // The row the statement stands on is the next one, not read yet.
            keepRow();
        }
        int rc = sqlite3_step(stmt_);
        while (rc == SQLITE_ROW) {
            keepRow();
            rc = sqlite3_step(stmt_);
        }
        if (rc != SQLITE_DONE) error_ = engineMessage(be_.native());
        ahead_ = false;
        sqlite3_reset(stmt_);
    }

    bool plan(const std::vector<const Value*>& params, int /*fetchSize*/,
              QStringList* lines) override {
        if (!prepared_ && !prepare()) return false;
        be_.roundTrip();
        const unsigned seek = rw_.prefixes.empty() ? 0 : chooseForm(params);
        sqlite3_stmt* st = compile(QStringLiteral("EXPLAIN QUERY PLAN ") + rw_.withRanges(seek));
        if (!st) return false;
        const bool bound = bind(st, params);
        while (bound && sqlite3_step(st) == SQLITE_ROW)
            *lines << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
        return bound;
    }

    QString ranText() const override {
        return rw_.prefixes.empty() ? rw_.sql : rw_.withRanges(seek_);
    }

    bool hasRow() const override { return inPlace_ || pos_ < rows_; }
    int columnCount() const override { return ncols_; }
    QString columnName(int c) const override {
        return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, c)) : QString();
    }

    Cell cell(int c) const override {
        Cell out;
        if (c < 0 || c >= ncols_) return out;
        if (inPlace_) return nativeCell(c);
        if (pos_ >= rows_) return out;
        const Stored& st = cells_[pos_ * size_t(ncols_) + size_t(c)];
        out.kind = st.kind;
        if (st.kind == Cell::Int) out.i = st.i;
        if (st.kind == Cell::Real) out.d = st.d;
        if (st.kind == Cell::Str) out.s = std::string_view(arena_.data() + st.off, st.len);
        return out;
    }

    ColType arrivedType(int c) const override {
        const char* t = stmt_ ? sqlite3_column_decltype(stmt_, c) : nullptr;
        if (t) {
            if (!sqlite3_stricmp(t, "INTEGER")) return ColType::BigInt;
            if (!sqlite3_stricmp(t, "NUMERIC")) return ColType::Numeric;
            return ColType::Text;
        }
        switch (cell(c).kind) {
            case Cell::Int:
                return ColType::BigInt;
            case Cell::Real:
                return ColType::Numeric;
            default:
                return ColType::Text;
        }
    }

  private:
    sqlite3_stmt* compile(const QString& sql) {
        const QByteArray u = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v3(be_.native(), u.constData(), int(u.size()),
                                          SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK) {
            error_ = engineMessage(be_.native());
            sqlite3_finalize(st);
            return nullptr;
        }
        if (!st) error_ = QStringLiteral("sentencia vacía");
        return st;
    }

    // Bit k set: prefix k keeps its index range for these values.
    unsigned chooseForm(const std::vector<const Value*>& params) {
        unsigned seek = 0;
        const int cap = rowLimit_ > 0 ? 2 * rowLimit_ : kUnlimitedPrefixCap;
        for (size_t k = 0; k < rw_.prefixes.size(); ++k) {
            const PrefixTerm& t = rw_.prefixes[k];
            const size_t at = size_t(t.placeholder - 1);
            if (t.placeholder < 1 || at >= params.size() || !params[at]->isText()) {
                seek |= 1u << k;
                continue;
            }
            const QByteArray pattern = params[at]->text().trimmed().toUtf8();
            qsizetype head = 0;
            while (head < pattern.size() && pattern[head] != '%' && pattern[head] != '_') ++head;
            if (head == 0) continue;  // nothing typed: every row begins so
            const int many =
                tables_[k].isEmpty() ? -1 : be_.prefixReaches(tables_[k], t.column, pattern, cap);
            if (many != 1) seek |= 1u << k;
        }
        return seek;
    }

    bool useForm(unsigned seek) {
        auto it = forms_.find(seek);
        if (it == forms_.end()) {
            sqlite3_stmt* st = compile(rw_.withRanges(seek));
            if (!st) return false;
            it = forms_.emplace(seek, st).first;
        }
        stmt_ = it->second;
        seek_ = seek;
        return true;
    }

    int step() {
        read_ = 0;
        for (int attempt = 0;; ++attempt) {
            const int rc = sqlite3_step(stmt_);
            if (rc == SQLITE_ROW) {
                keepRow();
                read_ = 1;
                stepAhead();
                return kRow;
            }
            if (rc == SQLITE_DONE) {
                rowsAffected_ = sqlite3_changes(be_.native());
                sqlite3_reset(stmt_);
                return ncols_ > 0 ? kNoMoreRows : kRow;
            }
            const int ext = sqlite3_extended_errcode(be_.native());
            sqlite3_reset(stmt_);
            if (ext == SQLITE_BUSY_SNAPSHOT && attempt == 0) {
                be_.park();
                continue;
            }
            if (isDuplicate(ext)) return kDuplicate;
            be_.noteFailure(ext);
            error_ = (ext & 0xFF) == SQLITE_BUSY ? busyMessage() : engineMessage(be_.native());
            return kFailed;
        }
    }

    struct Stored {
        Cell::Kind kind;
        uint32_t len;
        union {
            int64_t i;
            double d;
            uint64_t off;
        };
    };

    bool bind(sqlite3_stmt* st, const std::vector<const Value*>& params) {
        const int n = sqlite3_bind_parameter_count(st);
        // Every placeholder given a value replaces the last run's: only
        // those left without one are cleared (a look-up binds each row).
        if (int(params.size()) < n) sqlite3_clear_bindings(st);
        for (int k = 1; k <= n && k <= int(params.size()); ++k) {
            const Value& v = *params[size_t(k - 1)];
            int rc = SQLITE_OK;
            switch (v.kind()) {
                case Value::Kind::Text: {
                    const std::string_view u = boundText(v);
                    rc = sqlite3_bind_text(st, k, u.data(), int(u.size()), SQLITE_TRANSIENT);
                    break;
                }
                case Value::Kind::Num: {
                    const Num x = v.num();
                    rc = x.decimals() == 0 ? sqlite3_bind_int64(st, k, x.raw())
                                           : sqlite3_bind_double(st, k, x.toDouble());
                    break;
                }
                case Value::Kind::Date: {
                    char iso[Date::kIsoBytes];
                    rc = sqlite3_bind_text(st, k, iso, v.date().isoBytes(iso), SQLITE_TRANSIENT);
                    break;
                }
                case Value::Kind::Bool:
                    rc = sqlite3_bind_int(st, k, v.toBool() ? 1 : 0);
                    break;
                case Value::Kind::Array:  // no column holds one: an empty text
                    rc = sqlite3_bind_text(st, k, "", 0, SQLITE_STATIC);
                    break;
            }
            if (rc != SQLITE_OK) {
                error_ = engineMessage(be_.native());
                return false;
            }
        }
        return true;
    }

    // Copies the row the statement stands on after the rows kept.
    void keepRow() {
        for (int c = 0; c < ncols_; ++c) {
            Stored st{};
            switch (sqlite3_column_type(stmt_, c)) {
                case SQLITE_INTEGER:
                    st.kind = Cell::Int;
                    st.i = sqlite3_column_int64(stmt_, c);
                    break;
                case SQLITE_FLOAT:
                    st.kind = Cell::Real;
                    st.d = sqlite3_column_double(stmt_, c);
                    break;
                case SQLITE_NULL:
                    st.kind = Cell::Null;
                    break;
                default: {
                    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, c));
                    const int n = sqlite3_column_bytes(stmt_, c);
                    st.kind = Cell::Str;
                    st.off = arena_.size();
                    st.len = uint32_t(n);
                    arena_.append(p ? p : "", size_t(n));
                }
            }
            cells_.push_back(st);
        }
        ++rows_;
    }

    // A value of the row the statement stands on, as the engine holds it.
    // A text column is never converted, so its bytes stay where the
    // statement has them until the next step. Read through the column's
    // value: one call into the connection per column rather than three.
    Cell nativeCell(int c) const {
        Cell out;
        sqlite3_value* v = sqlite3_column_value(stmt_, c);
        switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER:
                out.kind = Cell::Int;
                out.i = sqlite3_value_int64(v);
                break;
            case SQLITE_FLOAT:
                out.kind = Cell::Real;
                out.d = sqlite3_value_double(v);
                break;
            case SQLITE_NULL:
                break;
            default: {
                const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
                out.kind = Cell::Str;
                if (p) out.s = std::string_view(p, size_t(sqlite3_value_bytes(v)));
            }
        }
        return out;
    }

    // Steps to the row after the one kept. An error here is answered at the
    // next fetch: the kept row is good.
    void stepAhead() {
        // The caller reads no row past the limit: none is stepped to.
        const int rc =
            rowLimit_ > 0 && read_ >= size_t(rowLimit_) ? SQLITE_DONE : sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            if (!ahead_) be_.streaming(this, true);
            ahead_ = true;
            return;
        }
        if (ahead_) be_.streaming(this, false);
        ahead_ = false;
        if (rc != SQLITE_DONE) error_ = engineMessage(be_.native());
        sqlite3_reset(stmt_);
    }

    void stop() {
        ahead_ = false;
        be_.streaming(this, false);
        sqlite3_reset(stmt_);
    }

    void clearBuffer() {
        cells_.clear();
        arena_.clear();
        rows_ = pos_ = 0;
    }

    SqliteBackend& be_;
    sqlite3_stmt* stmt_ = nullptr;             // the form of this run
    std::map<unsigned, sqlite3_stmt*> forms_;  // by the prefixes that keep their range
    std::vector<QString> tables_;              // of each prefix's column
    unsigned seek_ = ~0u;                      // the form of the last run
    int ncols_ = 0;
    bool ahead_ = false;    // the statement stands on a row: the next one, or the one read
    bool inPlace_ = false;  // the current row is read from the statement
    std::vector<Stored> cells_;
    std::string arena_;
    size_t rows_ = 0, pos_ = 0;
    size_t read_ = 0;  // rows of this run given so far
};

std::unique_ptr<Cursor> SqliteBackend::makeCursor(const QString& name, const Rewritten& rw) {
    return std::make_unique<SqliteCursor>(*this, db_, name, rw);
}

void SqliteBackend::park() {
    const auto all = streaming_;
    streaming_.clear();
    for (SqliteCursor* c : all) c->materialize();
}

}  // namespace

QString busyMessage() {
    return QStringLiteral(
        "La base de datos está ocupada por otro puesto de trabajo; intente de nuevo en unos "
        "momentos");
}

QString diskFullMessage() {
    return QStringLiteral("No queda lugar en el disco para la base de datos");
}

std::unique_ptr<Backend> makeSqliteBackend(Database& db, void* handle, QString* error) {
    auto be = std::make_unique<SqliteBackend>(db, static_cast<sqlite3*>(handle));
    if (!be->init(error)) return nullptr;
    return be;
}

}  // namespace vuk::data
