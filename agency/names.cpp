// The names every agency grid row looks up (pgetclin, pgetcorn), the brokers'
// picker wselcorr and their record screen tcorred.

#include "agency/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/picker.h"
#include "framework/frames/record.h"
#include "values/utf8.h"

namespace vuk::agency {

using namespace ui;

namespace {

// (code, name): the name of the code, 30 blanks when there is none. The
// key is unique: the read stops at its row.
void nameOf(Args& a, data::Prepared& read) {
    if (a.size() < 2) return;
    Text name(30);
    if (Context::instance().hasDb() && a[0].toInt() != 0) {
        auto& st = read.in(db());
        st.setRowLimit(1).bind(0, Value(Num(a[0].toInt())));
        // Read at its width: one string a row of the lists.
        if (st.fetchFirst() == data::kRow) name = st.text(0, 30);
        st.close();
    }
    a[1] = Value(std::move(name));
}

void customerName(Args& a) {
    static data::Prepared read(
        QStringLiteral("pgetclin_read"),
        QStringLiteral(
            "SELECT [Nom_deudor] FROM [DEUDOR] WITH (NOLOCK) WHERE ([Nro_deudor] = ?) "));
    nameOf(a, read);
}

void brokerName(Args& a) {
    static data::Prepared read(
        QStringLiteral("pgetcorn_read"),
        QStringLiteral("SELECT [CorrNom] FROM [CORRED] WITH (NOLOCK) WHERE ([CorrCod] = ?) "));
    nameOf(a, read);
}

RecordDef brokerRecord() {
    RecordDef d("tcorred", "TCorred", "Corredores", 2301);
    d.section(1, "CORRED")
        .keyPicker("wselcorr")
        .title(" Corredores ")
        .check("FOLDER", "CarpCor", {"CarpTipo", "CarpNro"}, " Carpetas ");
    d.key("CorrCod", num(), Mask("999"), u("Código"));
    d.header();
    d.field("CorrNom", txt(30), caps(30), u("Nombre")).upper();
    d.confirmField();
    return d;
}

}  // namespace

void registerNames() {
    auto& reg = Registry::instance();
    reg.add(u("pgetclin"), customerName, u("PGetCliN"));
    reg.add(u("pgetcorn"), brokerName, u("PGetCorN"));
    registerPicker("wselcorr", "WSelCorr", "Seleccionar Corredor", "CORRED", "CorrCod", "999",
                   "CorrNom", 30);
    registerRecord(brokerRecord());
}

}  // namespace vuk::agency
