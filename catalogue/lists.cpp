#include "catalogue/lists.h"

#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/record.h"

namespace vuk::catalogue {

using namespace ui;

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

bool described(Screen& s, const QString& var) {
    if (!s[var].str().isEmpty()) return true;
    s.error(QString::fromUtf8("Debe Indicarse la Descripción"));
    return false;
}

void productColumns(ListDef& d) {
    d.column(" Producto ", "Cod_prod", num(), Mask("999999999999999"));
    d.column(QString::fromUtf8(" Descripción del Producto "), "Des_prod", txt(40), chars(40))
        .upper();
}

void productMembers(ListDef& d, const ProductMembers& m) {
    d.optionColumn(" Op. ");
    productColumns(d);
    d.pattern(Pattern::Newer).disable({"Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    d.tooltip("Agregar", m.addTip);
    d.tooltip("Eliminar", m.removeTip);
    d.key(Key::F3, KeyAction::none());
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR"};
    d.walkWith({QString(), true, WalkReload::ActedKeep});
    const auto remove = m.remove;
    d.option('6', [remove](ListScreen& s) {
        const bool confirmed = services().messageBox(QString::fromUtf8(kDeleteQuestion),
                                                     s.caption(), kMsgYesNoDefNo) == kAnswerYes;
        if (!confirmed || !remove(s, Value(s["Cod_prod"].num().rounded(0)))) s.notActed();
    });
    const auto add = m.add;
    d.on("AGREGAR", [add](ListScreen& s) {
        Value product(Num(0));
        s.call("wselprod", {product, "VEN"});
        if (product.num().sign() > 0 && Context::instance().hasDb())
            add(s, Value(product.num().rounded(0)));
    });
    for (const char* inert : {"ELIMINAR", "EDITAR", "VISUALIZAR", "ELEGIR", "IMPRIMIR"})
        d.on(QString::fromUtf8(inert), [](ListScreen&) {});
}

report::Label codeAndName(const QString& word) {
    return [word](const report::Row& v) {
        return QStringLiteral("%1 %2  %3")
            .arg(word)
            .arg(v[0].toInt(), 3, 10, QLatin1Char('0'))
            .arg(v[1].str());
    };
}

report::Getter detail(int codeAt, int at, const Value& missing) {
    return [codeAt, at, missing](const report::Row& row) {
        if (row[size_t(codeAt)].num().sign() < 0) return missing;
        return at == codeAt ? Value(row[size_t(at)].num().rounded(0)) : row[size_t(at)];
    };
}

QString issuedBy() {
    const Session& s = session();
    if (s.userName.trimmed().isEmpty()) return {};
    return QStringLiteral("Emitido por %1 en %2")
        .arg(s.userName.trimmed(), s.workstation.trimmed());
}

}  // namespace vuk::catalogue
