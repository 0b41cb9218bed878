#include "catalogue/lists.h"

#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"

namespace vuk::catalogue {

using namespace ui;

ListDef viewList(const char* program, const char* display, const QString& caption, int help) {
    ListDef d(QString::fromUtf8(program), QString::fromUtf8(display), caption, help);
    d.pattern(Pattern::Classic);
    d.without({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Confirmar", "Imprimir"});
    d.noEnter();
    for (Key k : {Key::F3, Key::F4, Key::F6}) d.key(k, KeyAction::none());
    d.menuOrder = {"PANEL ID ON/OFF"};
    return d;
}

Value launchArg(const ListScreen& s, size_t i) {
    const Args* a = s.launcherArguments();
    return a && i < a->size() ? (*a)[i] : Value();
}

bool write(const QString& name, const QString& sql, const std::vector<Value>& values) {
    auto& st = db().prepare(name, sql);
    st.bindAll(values);
    if (st.execute() == data::kRow) return true;
    services().error(st.lastError());
    return false;
}

OutputChoice& keptChoice(const char* program) {
    static std::map<QString, OutputChoice> choices;
    return choices[QString::fromLatin1(program)];
}

QString issuedBy() {
    const Session& s = session();
    if (s.userName.trimmed().isEmpty()) return {};
    return QStringLiteral("Emitido por %1 en %2")
        .arg(s.userName.trimmed(), s.workstation.trimmed());
}

}  // namespace vuk::catalogue
