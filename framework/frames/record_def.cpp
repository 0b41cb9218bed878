#include <QSet>
#include <QtGlobal>

#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "framework/frames/record_detail.h"

namespace vuk::ui {

using namespace recorddetail;

// ---------------------------------------------------------------- RecordDef

RecordDef::RecordDef(QString prog, QString disp, QString cap, int help)
    : ScreenDef(std::move(prog), std::move(disp), std::move(cap), help), number(help) {
    appDir = false;  // the record screens' header has no application directory
    buttons = {
        recordButton("Confirmar", "Confirma", "Confirma la Información Ingresada"),
        recordButton("Salir", "Cerrar", "Vuelve al Dialogo Anterior"),
        recordButton("Eliminar", "Eliminar", "Elimina Información"),
        recordButton("Ayuda", "Ayuda", "Ayuda sobre este Dialogo"),
        recordButton("|<", "", "Va al Primer Registro"),
        recordButton("<", "", "Va al Registro Anterior"),
        recordButton(">", "", "Va al Siguiente Registro"),
        recordButton(">|", "", "Va al Ultimo Registro"),
        recordButton("Seleccionar", "Selecci1", "Panel de Selección"),
    };
    keys = {
        {Key::F2, KeyAction::run({QStringLiteral("PANEL ID ON/OFF")})},
        {Key::F4, KeyAction::run({QStringLiteral("PROMPT")})},
        {Key::F5, KeyAction::refresh()},
        {Key::F7, KeyAction::previous()},
        {Key::F8, KeyAction::next()},
        {Key::AltC, KeyAction::run({})},
    };
    // The common form's menu bar; its entries are the screen's menu commands.
    pads = {
        {QStringLiteral("&Acciones"), {"Confirmar", "Cerrar", "Eliminar", "Panel Id On/Off"}},
        {QStringLiteral("&Ver"), {"Primero", "Anterior", "Siguiente", "Ultimo", "Seleccionar"}},
        {QStringLiteral("A&yuda"), {"Contenido"}},
    };
}

SectionBuilder RecordDef::section(int num, const QString& tbl, int parent) {
    SectionDef s;
    s.number = num;
    s.table = tbl.toUpper();
    s.parent = parent >= 0 ? parent : (sections.empty() ? 0 : sections.back().number);
    sections.push_back(std::move(s));
    return SectionBuilder(sections.back());
}

FieldDef RecordDef::key(const QString& name, const Value& shape, const Mask& mask,
                        const QString& label) {
    FieldDef f = field(name, shape, mask, label);
    if (!sections.empty()) sections.back().keyField = name;
    return f;
}

void RecordDef::fixedKey(const QString& column, const Value& v) {
    if (sections.empty()) return;
    SectionDef& s = sections.back();
    s.fixedRow = true;
    s.fixedKey = v;
    s.keyField = QStringLiteral("Ucod");
    s.navigable = false;
    vars[column] = v;
}

FieldDef RecordDef::field(const QString& name, const Value& shape, const Mask& mask,
                          const QString& label) {
    FieldDef f = ScreenDef::field(name, shape, mask, label);
    f.line(++line_);
    f.field().title = label;
    if (!sections.empty()) sections.back().fields << name;
    return f;
}

FieldDef RecordDef::beside(const QString& name, const Value& shape, const Mask& mask,
                           const QString& label) {
    const int at = line_;
    FieldDef f = field(name, shape, mask, label);
    line_ = at;
    return f.line(at);
}

FieldDef RecordDef::readout(const QString& name, const Value& shape, const Mask& mask) {
    return beside(name, shape, mask).readOnly();
}

void RecordDef::header() {
    if (sections.empty()) return;
    for (const QString& n : kHeaderFields) sections.back().fields << n;
}

void RecordDef::confirmField() {
    if (sections.empty()) return;
    sections.back().fields << QStringLiteral("Pgmname");
}

void RecordDef::note(const QString& text) {
    notes.emplace_back(fields.empty() ? QString() : fields.back().name, text);
}

RecordDef& RecordDef::on(const QString& event, RecordFn body) {
    declareEvent(events, event, std::move(body));
    return *this;
}

}  // namespace vuk::ui
