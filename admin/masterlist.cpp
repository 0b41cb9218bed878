// What the workstations and menus lists share: their options, events and
// printed list.

#include "admin/parts.h"
#include "framework/frames/list.h"
#include "framework/output/destination.h"

namespace vuk::admin {

using namespace ui;

void declareMasterEvents(ListDef& d, const MasterList& m) {
    const QString key = QString::fromUtf8(m.key);
    const QString editProgram = QString::fromUtf8(m.edit);
    const QString secondProgram = QString::fromUtf8(m.second);
    const QString addProgram = QString::fromUtf8(m.add);
    const QString title = QString::fromUtf8(m.title);
    const QString report = QString::fromUtf8(m.report);

    d.walkWith({QString::fromUtf8(kUnknownOption), false, WalkReload::OnceTop});
    auto edit = [key, editProgram](ListScreen& s) { s.call(editProgram, {s[key]}); };
    auto second = [key, secondProgram](ListScreen& s) { s.call(secondProgram, {s[key]}); };
    d.option('1', edit);
    d.option('2', second);
    d.on(QStringLiteral("EDITAR"), edit);
    d.on(QStringLiteral("VISUALIZAR"), second);
    d.on(QStringLiteral("AGREGAR"), [addProgram](ListScreen& s) {
        s.call(addProgram, {0});
        s.setReload(1);
    });
    d.on(QStringLiteral("ELIMINAR"), [](ListScreen& s) { s.setReload(2); });
    d.on(QStringLiteral("ELEGIR"), [](ListScreen&) {});
    d.on(QStringLiteral("IMPRIMIR"), [title, report](ListScreen&) {
        OutputChoice c;
        if (askDestination(title, false, c)) runReport(report, {}, c, TailForm::Dest);
    });
}

}  // namespace vuk::admin
