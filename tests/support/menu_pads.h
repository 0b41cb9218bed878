#pragma once
// A screen's menu pads as a clerk sees them: each pad with its entries, one
// pad's entries, and an entry run by its caption through its command.

#include <QString>
#include <QStringList>

#include "framework/frames/driver.h"

namespace vuk::test {

// Each pad as "caption: entry, entry, ...", in menu order.
inline QStringList menuPadsShown(const ui::Driver& d) {
    QStringList pads;
    for (const ui::MenuPad& p : d.screen().menuPads()) {
        QStringList entries;
        for (const ui::MenuEntry& e : p.entries) entries << e.caption;
        pads << p.caption + ": " + entries.join(", ");
    }
    return pads;
}

// The captions of the entries of the pads whose caption holds `pad`.
inline QStringList padEntries(const ui::Driver& d, const QString& pad) {
    QStringList out;
    for (const ui::MenuPad& p : d.screen().menuPads())
        if (p.caption.contains(pad))
            for (const ui::MenuEntry& e : p.entries) out << e.caption;
    return out;
}

// The entry of that caption run through its command; false when no pad
// holds it.
inline bool runMenuEntry(ui::Driver& d, const QString& caption) {
    for (const ui::MenuPad& p : d.screen().menuPads())
        for (const ui::MenuEntry& e : p.entries)
            if (e.caption == caption) return d.menu(e.command);
    return false;
}

}  // namespace vuk::test
