#pragma once
// What the tests that walk a clerk's way from the main menu share: the
// programs a menu offers, each report's preview read as its lines, and the
// files the desktop was asked to open removed when the test ends.

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/menutree.h"
#include "data/database.h"
#include "framework/core/services.h"
#include "framework/output/report.h"

namespace vuk::test {

// The options of menu `menu` that `user` is offered, each as `label` reads
// it (its program by default), in menu order.
inline QStringList offeredOn(
    data::Database& db, int menu, int user = 1,
    const std::function<QString(const app::MenuOption&)>& label = [](const app::MenuOption& o) {
        return o.program;
    }) {
    QStringList out;
    for (const app::Menu& m : app::menuTree(db, user))
        if (m.code == menu)
            for (const app::MenuOption& o : m.options) out << label(o);
    return out;
}

// From now on every report previewed adds its lines, simplified, to `into`
// (`fresh`: each preview replaces what the one before left).
inline void collectPreviewLines(QStringList& into, bool fresh = false) {
    setPreviewHook([&into, fresh](Preview& p) {
        if (fresh) into.clear();
        for (const QStringList& page : p.report().pageTexts(120))
            for (const QString& l : page) into << l.simplified();
    });
}

// The preview left alone again, and every file the scripted desktop was
// asked to open removed: a test leaves nothing behind.
inline void releasePreviews(const ScriptedServices& svc) {
    setPreviewHook({});
    for (const QString& f : svc.opened) QFile::remove(f);
}

}  // namespace vuk::test
