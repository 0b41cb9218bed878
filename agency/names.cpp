// The names every agency grid row looks up (pgetclin, pgetcorn), the brokers'
// picker wselcorr and their record screen tcorred.

#include "agency/parts.h"
#include "data/database.h"
#include "data/keyread.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/picker.h"
#include "framework/frames/record.h"
#include "values/utf8.h"

namespace vuk::agency {

using namespace ui;

namespace {

// (code, name): the name of the code, 30 blanks when there is none. Asked
// for every row of the agency lists: a page of rows reads its codes at once.
void nameOf(Args& a, data::KeyRead& read) {
    if (a.size() < 2) return;
    Text name(30);
    if (Context::instance().hasDb() && a[0].toInt() != 0) {
        if (const data::Row* row = read.find(db(), Value(Num(a[0].toInt()))))
            name = Text(30, row->front().str());
    }
    a[1] = Value(std::move(name));
}

void customerName(Args& a) {
    static data::KeyRead read(
        QStringLiteral("pgetclin_read"),
        data::KeySql::table(QStringLiteral("DEUDOR"), {QStringLiteral("Nro_deudor")},
                            {QStringLiteral("Nom_deudor")}));
    nameOf(a, read);
}

void brokerName(Args& a) {
    static data::KeyRead read(
        QStringLiteral("pgetcorn_read"),
        data::KeySql::table(QStringLiteral("CORRED"), {QStringLiteral("CorrCod")},
                            {QStringLiteral("CorrNom")}));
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
