#pragma once
// What the record frame's files share among themselves: the frame's own
// buttons, key comparisons and the pieces of its generated statements.

#include <QStringList>

#include "framework/frames/screen.h"
#include "values/values.h"

namespace vuk::ui::recorddetail {

inline const QStringList kHeaderFields{"Ucod", "Usuanom", "Puesto", "Scod", "Sucu", "Tit", "Today"};

inline Button recordButton(const char* name, const char* pic, const char* tip) {
    Button b;
    b.name = QString::fromUtf8(name);
    b.picture = QString::fromUtf8(pic);
    b.tooltip = QString::fromUtf8(tip);
    b.does = Builtin::Nothing;
    b.eventButton = false;
    return b;
}

inline int compare(const Value& a, const Value& b) {
    if (a.isText() || b.isText()) {
        const QString x = a.text().trimmed(), y = b.text().trimmed();
        return x < y ? -1 : (x == y ? 0 : 1);
    }
    if (a.isDate() && b.isDate()) {
        const auto c = a.date() <=> b.date();
        return c < 0 ? -1 : (c == 0 ? 0 : 1);
    }
    const auto c = a.num() <=> b.num();
    return c < 0 ? -1 : (c == 0 ? 0 : 1);
}

inline bool same(const Value& a, const Value& b) {
    return compare(a, b) == 0;
}

inline QString bracketed(const QStringList& names, const QString& sep = QStringLiteral(", ")) {
    QStringList out;
    for (const auto& n : names) out << '[' + n + ']';
    return out.join(sep);
}

inline QString equalities(const QStringList& names, const QString& sep = QStringLiteral(" AND ")) {
    QStringList out;
    for (const auto& n : names) out << '[' + n + "] = ?";
    return out.join(sep);
}

}  // namespace vuk::ui::recorddetail
