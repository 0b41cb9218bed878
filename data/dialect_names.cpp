#include <sqlite3.h>

#include <QSet>

#include "data/dialect.h"

namespace vuk::data {

QString identifier(const QString& name, Engine engine) {
    // PostgreSQL's reserved words and those that cannot name a column.
    static const QSet<QString> reserved = {"all",
                                           "analyse",
                                           "analyze",
                                           "and",
                                           "any",
                                           "array",
                                           "as",
                                           "asc",
                                           "asymmetric",
                                           "authorization",
                                           "binary",
                                           "both",
                                           "case",
                                           "cast",
                                           "check",
                                           "collate",
                                           "collation",
                                           "column",
                                           "concurrently",
                                           "constraint",
                                           "create",
                                           "cross",
                                           "current_catalog",
                                           "current_date",
                                           "current_role",
                                           "current_schema",
                                           "current_time",
                                           "current_timestamp",
                                           "current_user",
                                           "default",
                                           "deferrable",
                                           "desc",
                                           "distinct",
                                           "do",
                                           "else",
                                           "end",
                                           "except",
                                           "false",
                                           "fetch",
                                           "for",
                                           "foreign",
                                           "freeze",
                                           "from",
                                           "full",
                                           "grant",
                                           "group",
                                           "having",
                                           "ilike",
                                           "in",
                                           "initially",
                                           "inner",
                                           "intersect",
                                           "into",
                                           "is",
                                           "isnull",
                                           "join",
                                           "lateral",
                                           "leading",
                                           "left",
                                           "like",
                                           "limit",
                                           "localtime",
                                           "localtimestamp",
                                           "natural",
                                           "not",
                                           "notnull",
                                           "null",
                                           "offset",
                                           "on",
                                           "only",
                                           "or",
                                           "order",
                                           "outer",
                                           "overlaps",
                                           "placing",
                                           "primary",
                                           "references",
                                           "returning",
                                           "right",
                                           "select",
                                           "session_user",
                                           "similar",
                                           "some",
                                           "symmetric",
                                           "system_user",
                                           "table",
                                           "tablesample",
                                           "then",
                                           "to",
                                           "trailing",
                                           "true",
                                           "union",
                                           "unique",
                                           "user",
                                           "using",
                                           "variadic",
                                           "verbose",
                                           "when",
                                           "where",
                                           "window",
                                           "with"};
    const QString lower = name.toLower();
    bool plain = !name.isEmpty() && (name[0].isLetter() || name[0] == u'_');
    for (QChar ch : name) plain = plain && (ch.isLetterOrNumber() || ch == u'_');
    bool quote = !plain || reserved.contains(lower);
    if (!quote && engine == Engine::SQLite) {
        const QByteArray u = name.toUtf8();
        quote = sqlite3_keyword_check(u.constData(), int(u.size())) != 0;
    }
    if (!quote) return name;
    QString q = lower;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

}  // namespace vuk::data
