#pragma once
// What the tests that walk every registered program share: the values a
// list's grid statement is bound with, a report dialog run to a file.

#include <QFile>
#include <QString>
#include <vector>

#include "framework/core/registry.h"
#include "framework/frames/driver.h"
#include "framework/frames/list.h"

namespace vuk::apptest {

// The values the grid statement is bound with now.
inline std::vector<Value> gridParams(ui::ListScreen& s) {
    std::vector<Value> out;
    for (const ui::Param& p : s.def().params) {
        switch (p.kind) {
            case ui::Param::Field:
                out.push_back(s.var(p.name));
                break;
            case ui::Param::Prefix:
                out.push_back(
                    Value(Text::of(ui::prefixPattern(s.var(p.name).text().padded(), p.width))));
                break;
            case ui::Param::Fixed:
                out.push_back(p.value);
                break;
            case ui::Param::Fn:
                out.push_back(p.fn(s));
                break;
        }
    }
    return out;
}

// The lines of a written file.
inline int linesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return int(f.readAll().count('\n'));
}

// The export file dialog answers `file` (a name of 40 characters at most:
// the folder is the current one) in CSV.
inline void exportTo(const QString& file) {
    Registry::instance().intercept("wexpxls", [file](Args& a) {
        a[0] = Value(Text(40, file));
        a[1] = Value(Text(3, u"CSV"));
    });
}

// A report dialog run to a file by its Archivo: false when it has none.
inline bool runToFile(const QString& dialog) {
    ui::Driver drv = ui::Driver::launch(dialog);
    if (!drv.open() || !drv.screen().button(QStringLiteral("Archivo"))) {
        ui::closeAllScreens();
        return false;
    }
    drv.click(QStringLiteral("Archivo"));
    ui::closeAllScreens();
    return true;
}

}  // namespace vuk::apptest
