// A patient's account holders wvertipa and the medical certificate: the
// dialog wmedcons and pactconsmed.

#include "clinic/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/param.h"

namespace vuk::clinic {

using namespace ui;

namespace {

void registerHolders() {
    ListDef d("wvertipa", "WVerTiPa", "Titular de Cuenta del Paciente", 264177);
    d.header = Header::CompanyOnly;
    d.filter("Paciente", num(), Mask("99999999"), "Paciente =");
    d.loadOnDemand();
    d.statement("W15106",
                "SELECT T1.[SCliNro], T1.[SCliStatus], T2.[DeudAbre], T1.[SCliCed], "
                "T2.[Nom_deudor], T2.[Nro_deudor] FROM [SUBCLI] T1 WITH (NOLOCK) INNER JOIN "
                "[DEUDOR] T2 WITH (NOLOCK) ON T2.[Nro_deudor] = T1.[Nro_deudor] WHERE "
                "(T1.[SCliCed] = ?) AND (T1.[SCliStatus] = 2 OR T1.[SCliStatus] = -2) AND "
                "(T2.[DeudAbre] = 'S') ORDER BY T1.[SCliCed] ",
                {Param::of([](ListScreen& s) { return Value(Num(s["Paciente"].toInt())); })});
    d.column(" Titular ", "Nro_deudor", num(), Mask("999,999")).helpContext(328006);
    d.column(" Nombre ", "Nom_deudor", txt(30), chars(30)).upper();
    d.systemColours = true;
    d.noEnter();
    d.pattern(Pattern::None);
    d.without({"Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    d.tooltip("Agregar", "Ingresar Datos");
    d.tooltip("Confirmar", "Confirmar el Item Seleccionado");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Renovar", "Refrescar Pantalla");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.hide({"Agregar", "Confirmar", "Renovar", "Ayuda"});
    d.on("AGREGAR", [](ListScreen&) {});
    d.menuPads({"Agregar"});
    d.key(Key::F3, KeyAction::none()).key(Key::F4, KeyAction::none());
    d.key(Key::F6, KeyAction::none());
    d.bannerPicture("sellist");
    registerList(d);
}

bool exec(const char* name, const char* sql, const std::vector<Value>& values, int* status) {
    auto& st = db().prepare(u(name), u(sql));
    st.bindAll(values);
    *status = st.execute();
    return *status == data::kRow ? st.rowsAffected() > 0 : false;
}

// pactconsmed: patient, flag "S"/"N", result. The answer, the day and the
// user are kept per patient; the result is 0 when nobody has the cédula.
void recordCertificate(Args& a) {
    if (a.size() < 3) a.resize(3);
    a[2] = Value(0);
    const Value patient(Num(a[0].toInt()));
    if (patientName(patient.toInt()).trimmed().isEmpty()) return;
    const Value flag(
        Text(1, a[1].str().trimmed().toUpper() == QLatin1String("N") ? u("N") : u("S")));
    const std::vector<Value> values{flag, Value(Date(services().today())),
                                    Value(Num(Context::instance().session().user)), patient};
    // Two workstations adding the same patient at once: the second finds
    // the first's row on its retry and updates it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        data::Transaction tx(db());
        int status = 0;
        bool ok = exec("pactconsmed.update",
                       "UPDATE [CONSMED] SET [ConsPres] = ?, [ConsFch] = ?, [ConsUsua] = ? WHERE "
                       "([ConsPaci] = ?)",
                       values, &status);
        if (!ok && status == data::kRow)
            ok = exec("pactconsmed.insert",
                      "INSERT INTO [CONSMED] ([ConsPres], [ConsFch], [ConsUsua], [ConsPaci]) "
                      "VALUES (?, ?, ?, ?)",
                      values, &status);
        if (ok && tx.commit()) {
            a[2] = Value(1);
            return;
        }
        if (status != data::kDuplicate) break;
    }
    services().error(u("No se pudo grabar la constancia médica: %1").arg(db().lastError()));
}

void registerCertificate() {
    ParamDef d("wmedcons", "WMedCons", u("Constancia Médica"), 264400, ParamKind::Tool);
    d.field("Titulo", txt(1), Mask(), u("Cambiar situación constancia médica")).labelOnly();
    d.field("Paciente", num(), Mask("99999999"), "Paciente").help("Hclipaci");
    d.field("Precons", txt(1), Mask(), "Presenta constancia")
        .help("Precons")
        .choices({{"S", "Si"}, {"N", "No"}});
    d.declareVar("Result", num());
    d.declareVar("UsuaCod", num());
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Salir", u("Vuelve al Diálogo Anterior"));
    d.tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    d.onStart([](DialogScreen& s) {
        s["Precons"] = Value(Text(1, u("S")));
        s.call(QStringLiteral("pgetusua"), {s["UsuaCod"], " "});
    });
    d.on("ENTER", [](DialogScreen& s) {
        if (s["Paciente"].toInt() <= 0) {
            s.error(u("Verificar pacienete"));
            return;
        }
        s.call(QStringLiteral("pactconsmed"), {s["Paciente"], s["Precons"], s["Result"]});
        if (s["Result"].toInt() == 0) {
            s.error(u("No se pudo ubicar al paciente"));
            return;
        }
        const QString text = u("Constancia Médica: ") + s["Precons"].str().trimmed() +
                             u(" Paciente: ") + QString::number(s["Paciente"].toInt());
        s.call(QStringLiteral("paudit"), {s["UsuaCod"], text});
    });
    registerParamDialog(d);
}

}  // namespace

void registerPatients() {
    registerHolders();
    registerCertificate();
    Registry::instance().add("pactconsmed", recordCertificate, "PActConsMed");
}

}  // namespace vuk::clinic
