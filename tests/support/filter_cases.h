#pragma once
// A list screen's filters as a table of cases: each case types its texts
// into the filter fields in order, reloads, and names the rows the grid then
// lists; when it lists none, the status line says so, and otherwise it is
// blank.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "framework/frames/driver.h"

namespace vuk::test {

struct FilterCase {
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
                           const std::vector<FilterCase>& cases,
                           const std::function<QStringList(ui::Driver&)>& listed,
                           const std::function<void(const FilterCase&)>& also = {},
                           bool weakStatus = false) {
    const QString none = QString::fromUtf8("No hay registros que cumplan la condición");
    for (const FilterCase& c : cases) {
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
