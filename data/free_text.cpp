// A free statement's text read as each engine reads it: where one statement
// ends, and which functions it calls.

#include <QSet>

#include "data/free.h"

namespace vuk::data {

namespace {

// Functions with no effect outside the query: arithmetic, text, dates,
// aggregates and windows, casts, and the table functions that only make
// rows. Compared in lower case.
const QSet<QString>& plainFunctions() {
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char* n :
             {// arithmetic
              "abs", "ceil", "ceiling", "floor", "round", "trunc", "mod", "power", "pow", "sqrt",
              "cbrt", "exp", "ln", "log", "log10", "log2", "sign", "div", "pi", "degrees",
              "radians", "sin", "cos", "tan", "asin", "acos", "atan", "atan2", "width_bucket",
              "gcd", "lcm", "factorial", "random", "scale",
              // text
              "length", "char_length", "character_length", "octet_length", "bit_length", "lower",
              "upper", "initcap", "trim", "ltrim", "rtrim", "btrim", "substr", "substring", "left",
              "right", "lpad", "rpad", "replace", "translate", "concat", "concat_ws", "position",
              "strpos", "instr", "split_part", "reverse", "format", "printf", "ascii", "chr",
              "char", "unicode", "starts_with", "overlay", "regexp_replace", "regexp_match",
              "regexp_matches", "regexp_like", "quote", "quote_literal", "quote_ident", "hex",
              "md5", "like", "glob", "regexp", "match", "unaccent", "normalize", "to_hex",
              "string_to_array", "array_to_string",
              // conditions and values
              "coalesce", "nullif", "greatest", "least", "ifnull", "iif", "typeof", "likely",
              "unlikely", "likelihood", "cast", "convert", "row",
              // dates
              "now", "current_date", "current_time", "current_timestamp", "localtime",
              "localtimestamp", "clock_timestamp", "statement_timestamp", "transaction_timestamp",
              "date", "time", "datetime", "julianday", "unixepoch", "strftime", "timediff",
              "date_trunc", "date_part", "extract", "age", "make_date", "make_time",
              "make_timestamp", "make_interval", "to_char", "to_date", "to_timestamp", "to_number",
              "justify_days", "justify_hours", "justify_interval", "isfinite", "date_bin",
              // aggregates and windows
              "count", "sum", "avg", "min", "max", "total", "group_concat", "string_agg",
              "array_agg", "bool_and", "bool_or", "every", "stddev", "stddev_pop", "stddev_samp",
              "variance", "var_pop", "var_samp", "percentile_cont", "percentile_disc", "mode",
              "grouping", "rollup", "cube", "row_number", "rank", "dense_rank", "percent_rank",
              "cume_dist", "ntile", "lag", "lead", "first_value", "last_value", "nth_value",
              // casts by type name
              "int", "int2", "int4", "int8", "integer", "smallint", "bigint", "numeric", "decimal",
              "real", "float", "float4", "float8", "text", "varchar", "bpchar", "character",
              "timestamp", "timestamptz", "interval", "bool", "boolean",
              // rows
              "generate_series", "unnest", "array_length", "cardinality",
              // the table functions of SQLite that describe a table's columns
              "pragma_table_info", "pragma_table_xinfo", "pragma_index_list",
              "pragma_foreign_key_list", "json_each", "json_extract", "->", "->>"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return names;
}

// Words after which "(" opens a group, a list or a subquery, not a call.
const QSet<QString>& groupingWords() {
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char* n :
             {"select",       "from",     "where",     "and",        "or",      "not",
              "in",           "exists",   "any",       "all",        "some",    "values",
              "as",           "join",     "on",        "using",      "by",      "having",
              "then",         "else",     "when",      "case",       "over",    "filter",
              "within",       "group",    "array",     "lateral",    "union",   "intersect",
              "except",       "limit",    "offset",    "between",    "like",    "ilike",
              "similar",      "to",       "is",        "distinct",   "with",    "recursive",
              "materialized", "sets",     "window",    "partition",  "fetch",   "escape",
              "only",         "overlaps", "symmetric", "asymmetric", "glob",    "regexp",
              "match",        "inner",    "outer",     "cross",      "natural", "order",
              "returning",    "table"})
            s.insert(QString::fromLatin1(n));
        return s;
    }();
    return words;
}

// A token of the text: a name (quoted or not) or one character of
// punctuation. Literals, comments and blanks make none.
struct Token {
    enum Kind { Name, Punct } kind = Punct;
    QString text;         // a name as the engine resolves it; the character
    bool quoted = false;  // a quoted name is never a keyword
    qsizetype end = 0;    // where it ends in the text
};

bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

// A dollar quote's tag takes these; a name takes a "$" after its first
// character too, on both engines.
bool isTagChar(QChar c) {
    return isNameStart(c) || c.isDigit();
}

bool isNameChar(QChar c) {
    return isTagChar(c) || c == QLatin1Char('$');
}

// The tokens of `text` as the engine's lexer sees them. Where this reading
// and the engine's could differ, it errs towards seeing more names: a
// dollar quote or an escape string only as PostgreSQL has them, block
// comments nested only there, brackets and backquotes quoting names only on
// SQLite.
std::vector<Token> tokens(const QString& text, Engine e) {
    const bool pg = e == Engine::PostgreSQL;
    std::vector<Token> out;
    const qsizetype n = text.size();
    auto at = [&](qsizetype i) { return i < n ? text.at(i) : QChar(); };
    // A quoted run from i (on its opening character) to past its close;
    // `doubled` characters stand for one, `escapes` lets a backslash take
    // the next character.
    auto quotedEnd = [&](qsizetype i, QChar close, bool escapes, QString* body) {
        ++i;
        while (i < n) {
            const QChar c = text.at(i);
            if (escapes && c == QLatin1Char('\\')) {
                if (body) body->append(at(i + 1));
                i += 2;
            } else if (c == close) {
                if (close != QLatin1Char(']') && at(i + 1) == close) {
                    if (body) body->append(c);
                    i += 2;
                } else {
                    return i + 1;
                }
            } else {
                if (body) body->append(c);
                ++i;
            }
        }
        return n;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            // PostgreSQL ends it at a carriage return too.
            while (i < n && text.at(i) != QLatin1Char('\n') && text.at(i) != QLatin1Char('\r'))
                ++i;
        } else if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (text.at(i) == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else if (pg && text.at(i) == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
        } else if (c == QLatin1Char('\'')) {
            // An escape string is E'…', the E a name of its own right before it.
            const bool escapes = pg && !out.empty() && out.back().kind == Token::Name &&
                                 !out.back().quoted && out.back().end == i &&
                                 out.back().text == QLatin1String("e");
            if (escapes) out.pop_back();
            i = quotedEnd(i, c, escapes, nullptr);
        } else if (c == QLatin1Char('"') ||
                   (!pg && (c == QLatin1Char('`') || c == QLatin1Char('[')))) {
            Token t{Token::Name, QString(), true, 0};
            i = quotedEnd(i, c == QLatin1Char('[') ? QLatin1Char(']') : c, false, &t.text);
            t.end = i;
            // SQLite resolves quoted names without regard to case.
            if (!pg) t.text = t.text.toLower();
            out.push_back(std::move(t));
        } else if (pg && c == QLatin1Char('$') && !at(i + 1).isDigit()) {
            // $tag$ … $tag$
            qsizetype j = i + 1;
            while (j < n && isTagChar(text.at(j))) ++j;
            if (at(j) == QLatin1Char('$')) {
                const QString tag = text.mid(i, j - i + 1);
                const qsizetype end = text.indexOf(tag, j + 1);
                i = end < 0 ? n : end + tag.size();
            } else {
                out.push_back(Token{Token::Punct, QString(c), false, i + 1});
                ++i;
            }
        } else if (isNameStart(c)) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text.at(j))) ++j;
            out.push_back(Token{Token::Name, text.mid(i, j - i).toLower(), false, j});
            i = j;
        } else if (c.isDigit()) {
            // A number: its digits, point and exponent; a letter after it
            // starts a name.
            ++i;
            while (i < n && (text.at(i).isDigit() || text.at(i) == QLatin1Char('.'))) ++i;
        } else if (c == QLatin1Char(':') && at(i + 1) == QLatin1Char(':')) {
            out.push_back(Token{Token::Punct, QStringLiteral("::"), false, i + 2});
            i += 2;
        } else {
            out.push_back(Token{Token::Punct, QString(c), false, i + 1});
            ++i;
        }
    }
    return out;
}

bool isWord(const Token& t, const char* word) {
    return t.kind == Token::Name && !t.quoted && t.text == QLatin1String(word);
}

bool isPunct(const Token& t, const char* p) {
    return t.kind == Token::Punct && t.text == QLatin1String(p);
}

}  // namespace

bool isPlainFunction(const QString& name) {
    return plainFunctions().contains(name.toLower());
}

QString unplainFunction(const QString& text, Engine e) {
    const std::vector<Token> t = tokens(text, e);
    // Whether each open parenthesis level is in a WITH list, before the
    // statement its names serve: there a name followed by "(" is a common
    // table expression with its columns.
    std::vector<bool> withList{false};
    for (size_t k = 0; k < t.size(); ++k) {
        const Token& tok = t[k];
        if (isPunct(tok, "(")) {
            withList.push_back(false);
            continue;
        }
        if (isPunct(tok, ")")) {
            if (withList.size() > 1) withList.pop_back();
            continue;
        }
        if (tok.kind != Token::Name) continue;
        if (!tok.quoted) {
            // A WITH list opens its level (WITH ORDINALITY, WITH TIME ZONE
            // follow something).
            if (tok.text == QLatin1String("with") && (k == 0 || isPunct(t[k - 1], "("))) {
                withList.back() = true;
            } else if (tok.text == QLatin1String("select") || tok.text == QLatin1String("values")) {
                withList.back() = false;
            }
        }
        if (k + 1 >= t.size() || !isPunct(t[k + 1], "(")) continue;
        if (!tok.quoted && groupingWords().contains(tok.text)) continue;
        const Token* before = k > 0 ? &t[k - 1] : nullptr;
        // A type with its modifiers, or an alias with its columns.
        if (before && (isWord(*before, "as") || isPunct(*before, "::"))) continue;
        if (before && withList.back() &&
            (isWord(*before, "with") || isWord(*before, "recursive") || isPunct(*before, ",")))
            continue;
        // Qualified: only the system's own schema's plain functions.
        if (before && isPunct(*before, ".")) {
            const Token* schema = k > 1 ? &t[k - 2] : nullptr;
            const bool system =
                schema && schema->kind == Token::Name &&
                schema->text == QLatin1String(e == Engine::PostgreSQL ? "pg_catalog" : "main");
            if (!system) return tok.text;
        }
        if (!plainFunctions().contains(tok.text)) return tok.text;
    }
    return {};
}

QStringList namesIn(const QString& text, Engine e) {
    QStringList out;
    for (const Token& t : tokens(text, e))
        if (t.kind == Token::Name) out << t.text;
    return out;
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
