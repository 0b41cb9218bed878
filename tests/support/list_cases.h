#pragma once
// A list screen's filters as a table of cases run against one list: the
// code-and-name lists' two filters typed and left, and the codes then
// listed; and, for any list, texts typed into its filter fields in order,
// a reload, and the rows it then lists (none: the status line says so).

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "framework/frames/driver.h"

namespace vuk::test {

// A code typed into "Codigo" and a name into "Nombre", then Tab: the codes
// listed in the column `codeVar`.
struct FilterCase {
    const char* code;
    QString name;
    QStringList codes;
};

// Each case in turn on one list; where `saysWhenEmpty`, a list left empty
// says so on the status line.
inline void expectFilters(ui::Driver& d, const QString& codeVar,
                          const std::vector<FilterCase>& cases, bool saysWhenEmpty = false) {
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.name.toStdString());
        d.type("Codigo", c.code).type("Nombre", c.name).tab();
        EXPECT_EQ(d.columnValues(codeVar), c.codes);
        if (saysWhenEmpty && c.codes.isEmpty()) {
            EXPECT_EQ(d.statusLine(),
                      QString::fromUtf8("No hay registros que cumplan la condición"));
        }
    }
}

// Texts typed into the filter fields in order, and what the list then shows.
struct FilterRow {
    const char* what;    // blank: the case is named by what it types
    QStringList typed;   // one text a field, in the order of the fields
    QStringList listed;  // as the test's reading of the grid gives them
};

// How the list reloads after a case is typed: F5 once, or a Tab out of each
// field (each Tab reloading it).
enum class Reload { F5, TabOut };

// `also` checks more after each case; with `weakStatus` the status line is
// read only when nothing is listed.
inline void expectFiltered(ui::Driver& d, const QStringList& fields, Reload reload,
                           const std::vector<FilterRow>& cases,
                           const std::function<QStringList(ui::Driver&)>& listed,
                           const std::function<void(const FilterRow&)>& also = {},
                           bool weakStatus = false) {
    const QString none = QString::fromUtf8("No hay registros que cumplan la condición");
    for (const FilterRow& c : cases) {
        SCOPED_TRACE(*c.what ? std::string(c.what) : c.typed.join('/').toStdString());
        for (int i = 0; i < fields.size(); ++i) {
            d.type(fields[i], c.typed.value(i));
            if (reload == Reload::TabOut) d.tab();
        }
        if (reload == Reload::F5) d.key(ui::Key::F5);
        EXPECT_EQ(listed(d), c.listed);
        if (!weakStatus || c.listed.isEmpty()) {
            EXPECT_EQ(d.statusLine(), c.listed.isEmpty() ? none : QString());
        }
        if (also) also(c);
    }
}

}  // namespace vuk::test
