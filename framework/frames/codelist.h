#pragma once
// A table of codes worked with on the newer pattern (units of measure, trucks,
// excise codes): a list of its code and description filtered from a code up
// and by the start of the description, where only "1" and 'AGREGAR' act,
// both opening the record screen with nothing of the row, and 'IMPRIMIR'
// lists the table at a destination. The screen adds its own columns after
// the description and its own order of the menu.

#include "framework/frames/list.h"

namespace vuk::ui {

struct CodeList {
    const char* program = nullptr;
    const char* display = nullptr;
    const char* caption = nullptr;
    int help = 0;
    QString sql{};  // description, code, the rest; the code filter, the name pattern
    const char* codeVar = nullptr;
    const char* descriptionVar = nullptr;
    int width = 0;  // of the description
    const char* record = nullptr;
    const char* printTitle = nullptr;  // handed to wmedio
    const char* report = nullptr;
    // The report's file and format asked for too, kept while the screen is
    // open; otherwise screen or printer.
    bool files = false;
    WalkReload reload = WalkReload::ActedKeep;
    int codeHelp = 0;
    int descriptionHelp = 0;
    QString codeTopic{};
    QString descriptionTopic{};
    // The menu's order of the events; empty: Panel Id, Agregar, Visualizar,
    // Eliminar, Imprimir, Elegir, Editar.
    QStringList menuOrder{};

    // The list's statement over the whole table, no filter narrowing it: what
    // the table's report reads.
    QString wholeTable() const;
};

ListDef codeList(const CodeList& c);

// A list that only shows (a product's prices, a transfer's lines): no option
// column, Enter runs nothing, F3, F4 and F6 do nothing, and of the buttons
// only Salir, Renovar and Ayuda.
ListDef viewList(const char* program, const char* display, const QString& caption, int help);

}  // namespace vuk::ui
