#pragma once
// What the code-and-name lists' tests share: the two filters typed and left,
// and the codes then listed, as a table of cases run against one list.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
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

}  // namespace vuk::test
