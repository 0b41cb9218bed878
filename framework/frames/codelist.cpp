/*
 * Turns the short description of a code table into a complete list definition, and makes a bare
 * definition for lists that are only looked at. codeList() ties the two filters to the statement's
 * parameters and attaches the handlers that open the record or print. Those handlers run long
 * after the call, so they carry their own copies of the texts they need. Where the report can go
 * to a file, they share one output choice kept under the program's name.
 */
#include "framework/frames/codelist.h"

#include "framework/output/destination.h"
#include "values/utf8.h"

namespace vuk::ui {

// Works on the text alone: "cod >= ? AND nom LIKE ?" becomes "cod >= 0 AND nom LIKE '%'". A
// placeholder spelled otherwise, such as ">=?", would stay unbound.
QString CodeList::wholeTable() const {
    QString all = sql;
    all.replace(QStringLiteral(">= ?"), QStringLiteral(">= 0"));
    all.replace(QStringLiteral("LIKE ?"), QStringLiteral("LIKE '%'"));
    return all;
}

ListDef codeList(const CodeList& c) {
    ListDef d(u(c.program), u(c.display), u(c.caption), c.help);
    d.filter("Codigo", num(), Mask("999"), u("Código>=")).help(c.codeTopic);
    d.filter("Nombre", txt(c.width), caps(c.width), "Nombre::").upper().help(c.descriptionTopic);
    // Parameters fill the question marks in order, so the statement must have the code's before
    // the name's.
    d.statement(c.sql, {Param::field("Codigo"), Param::prefix("Nombre", c.width)});
    d.optionColumn(" Op ");
    d.column(u(" Código "), u(c.codeVar), num(), Mask("999")).helpContext(c.codeHelp);
    d.column(u(" Descripción "), u(c.descriptionVar), txt(c.width), chars(c.width))
        .upper()
        .helpContext(c.descriptionHelp);
    d.pattern(Pattern::Newer).disable({"Editar", "Visualizar", "Eliminar", "Elegir"});
    d.menuOrder = c.menuOrder;
    if (d.menuOrder.isEmpty())
        d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR", "VISUALIZAR", "ELIMINAR",
                       "IMPRIMIR",        "ELEGIR",  "EDITAR"};
    // Every code is cleared after its row, the others than "1" in silence.
    d.walkWith({QString(), true, c.reload});
    const QString record = u(c.record);
    d.option('1', [record](ListScreen& s) { s.call(record); });
    d.on("AGREGAR", [record](ListScreen& s) {
        s.call(record);
        s.setReload(2);
    });
    const QString title = u(c.printTitle);
    const QString report = u(c.report);
    if (c.files) {
        // Only the pointer is captured, so the name must outlive the list, as a string literal
        // does.
        const char* program = c.program;
        // Each opening starts from a fresh choice instead of the one left by the last.
        d.on("START", [program](ListScreen&) { keptChoice(program) = OutputChoice{}; });
        d.on("IMPRIMIR", [title, report, program](ListScreen&) {
            OutputChoice& o = keptChoice(program);
            // Only the output is blanked before each question; the rest of the kept choice is
            // offered again.
            o.out = Value(Text(3));
            if (askDestination(title, true, o)) runReport(report, {}, o, TailForm::FileFormatDest);
        });
    } else {
        d.on("IMPRIMIR", [title, report](ListScreen&) {
            OutputChoice o;
            if (askDestination(title, false, o)) runReport(report, {}, o, TailForm::Dest);
        });
    }
    for (const char* inert : {"EDITAR", "VISUALIZAR", "ELIMINAR", "ELEGIR"})
        d.on(u(inert), nothing);
    return d;
}

// The caller still has to add the statement and columns.
ListDef viewList(const char* program, const char* display, const QString& caption, int help) {
    ListDef d(u(program), u(display), caption, help);
    d.pattern(Pattern::Classic);
    d.without({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Confirmar", "Imprimir"});
    d.noEnter();
    for (Key k : {Key::F3, Key::F4, Key::F6}) d.key(k, KeyAction::none());
    d.menuOrder = {"PANEL ID ON/OFF"};
    return d;
}

}  // namespace vuk::ui
