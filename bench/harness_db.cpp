// The raw side's reading and writing; see harness_db.h.

#include "bench/harness_db.h"

#include <charconv>

namespace vuk::bench {

namespace {

// ------------------------------------------------------------ raw connection

// A value of a result as the raw side reads it: whole numbers into an int64,
// the others into a QString.
void readText(const char* p, int n, int64_t* sum, qsizetype* chars) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(p, p + n, v);
    if (ec == std::errc() && end == p + n)
        *sum += v;
    else
        *chars += QString::fromUtf8(p, n).size();
}

void readSqliteRow(sqlite3_stmt* st, int columns, int64_t* sum, qsizetype* chars) {
    for (int col = 0; col < columns; ++col) {
        switch (sqlite3_column_type(st, col)) {
            case SQLITE_TEXT: {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
                *chars += QString::fromUtf8(p, sqlite3_column_bytes(st, col)).size();
                break;
            }
            case SQLITE_FLOAT:
                *sum += int64_t(sqlite3_column_double(st, col));
                break;
            case SQLITE_NULL:
                break;
            default:
                *sum += sqlite3_column_int64(st, col);
                break;
        }
    }
}

}  // namespace

// "?" as PostgreSQL's "$n", outside quotes.
std::string dollars(const std::string& sql) {
    std::string out;
    int n = 0;
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote) quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?') {
            out += '$';
            out += std::to_string(++n);
        } else {
            out += c;
        }
    }
    return out;
}

bool pgOk(PGresult* r, std::string* error) {
    const ExecStatusType s = PQresultStatus(r);
    const bool ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    if (!ok && error) *error = PQresultErrorMessage(r);
    PQclear(r);
    return ok;
}

bool rawIsPg(const RawConn& c) {
    return c.pg != nullptr;
}

void rawFailed(RawConn& c, const std::string& why) {
    c.error = why;
}

int rawRead(RawConn& c, const Query& q) {
    int64_t sum = 0;
    qsizetype chars = 0;
    int n = 0;
    if (c.pg) {
        PGresult* r = c.pgRun(q);
        if (!r) return -1;
        n = PQntuples(r);
        const int cols = PQnfields(r);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < cols; ++k)
                if (!PQgetisnull(r, i, k))
                    readText(PQgetvalue(r, i, k), PQgetlength(r, i, k), &sum, &chars);
        PQclear(r);
    } else {
        sqlite3_stmt* st = c.liteStmt(q);
        if (!st) return -1;
        const int cols = sqlite3_column_count(st);
        int rc = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            readSqliteRow(st, cols, &sum, &chars);
            ++n;
        }
        if (rc != SQLITE_DONE) {
            c.error = sqlite3_errmsg(c.lite);
            return -1;
        }
    }
    volatile int64_t keep = sum + chars;
    (void)keep;
    return n;
}

int rawExec(RawConn& c, const Query& q) {
    if (c.pg) {
        PGresult* r = c.pgRun(q);
        if (!r) return -1;
        const int n = std::atoi(PQcmdTuples(r));
        PQclear(r);
        return n;
    }
    sqlite3_stmt* st = c.liteStmt(q);
    if (!st) return -1;
    if (sqlite3_step(st) != SQLITE_DONE) {
        c.error = sqlite3_errmsg(c.lite);
        return -1;
    }
    return sqlite3_changes(c.lite);
}

int rawEach(RawConn& c, const Query& q,
            const std::function<void(const std::vector<const char*>&)>& row) {
    std::vector<const char*> cells;
    int n = 0;
    if (c.pg) {
        PGresult* r = c.pgRun(q);
        if (!r) return -1;
        n = PQntuples(r);
        cells.resize(size_t(PQnfields(r)));
        for (int i = 0; i < n; ++i) {
            for (size_t k = 0; k < cells.size(); ++k) cells[k] = PQgetvalue(r, i, int(k));
            row(cells);
        }
        PQclear(r);
        return n;
    }
    sqlite3_stmt* st = c.liteStmt(q);
    if (!st) return -1;
    cells.resize(size_t(sqlite3_column_count(st)));
    int rc = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (size_t k = 0; k < cells.size(); ++k) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, int(k)));
            cells[k] = t ? t : "";
        }
        row(cells);
        ++n;
    }
    if (rc != SQLITE_DONE) {
        c.error = sqlite3_errmsg(c.lite);
        return -1;
    }
    return n;
}

}  // namespace vuk::bench
