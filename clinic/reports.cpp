// The card reports: the dialog wrrepmed with premefe (by issue date) and
// premefv (by valid-until date), and the pharmacological indications, the
// dialog whoinmef with phoinmef.

#include <QDate>

#include "clinic/parts.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "framework/output/report.h"

namespace vuk::clinic {

using namespace ui;

namespace {

void reportTooltips(ParamDef& d) {
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Pantalla", "Desplegar por Pantalla");
    d.tooltip("Impresora", "Emitir por Impresora");
    d.tooltip("Archivo", "Exportar a Archivo");
    d.tooltip("Excel", "Enviar a Excel");
    d.tooltip("Elegir", "Seleccionar");
    d.disable({"Elegir"});
}

// premefe, premefv: from, to, file, format, destination.
void cardsBy(Args& a, bool byExpiry) {
    const char* column = byExpiry ? "RepFchVig" : "RepFchExp";
    Report r(byExpiry ? u("Repetición de Medicamentos por Fechas de Vencimiento")
                      : u("Repetición de Medicamentos por Fechas de Emisión"));
    r.param(u("Período"), dayText(a[0].date()) + u(" a ") + dayText(a[1].date()))
        .query(byExpiry ? "premefv.rows" : "premefe.rows",
               QStringLiteral(
                   "SELECT T1.RepPaci, T1.MediCod, T2.MediNom, T1.RepFchExp, T1.RepFchVig, "
                   "T1.RepCarnet, T1.RepDato FROM REPMED T1 WITH (NOLOCK) LEFT JOIN MEDICO T2 "
                   "WITH (NOLOCK) ON T2.MediCod = T1.MediCod WHERE T1.%1 BETWEEN ? AND ? ORDER "
                   "BY T1.%1, T1.RepPaci, T1.MediCod")
                   .arg(QLatin1String(column)),
               {Value(a[0].date()), Value(a[1].date())})
        .column("Paciente", 8, "99999999", "RepPaci")
        .column("Nombre", 30, "",
                [](const report::Row& row) { return Value(patientName(row[0].toInt())); })
        .column(u("Médico"), 6, "999999", "MediCod")
        .column("Nombre", 30, "", "MediNom")
        .column(u("Expedición"), 10, "99/99/9999", "RepFchExp")
        .column("Vigencia", 10, "99/99/9999", "RepFchVig")
        .column("Carnet", 8, "99999999", "RepCarnet")
        .column(u("Dato Clínico"), 30, "", "RepDato")
        .count();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// phoinmef: from, to, patient, name, file, format, destination.
void indications(Args& a) {
    Report r(u("Indicaciones Médicas Farmacológicas"));
    r.param("Paciente", QStringLiteral("%1 %2").arg(a[2].toInt()).arg(a[3].str().trimmed()))
        .param(u("Período"), dayText(a[0].date()) + u(" a ") + dayText(a[1].date()))
        .query("phoinmef.rows",
               "SELECT T1.RepFchExp, T1.MediCod, T3.MediNom, T2.RepDato, T1.RepMedic, "
               "T1.RepDosis, T1.RepCant FROM REPMEDLI T1 WITH (NOLOCK) INNER JOIN REPMED T2 WITH "
               "(NOLOCK) ON T2.RepPaci = T1.RepPaci AND T2.MediCod = T1.MediCod AND T2.RepFchExp "
               "= T1.RepFchExp LEFT JOIN MEDICO T3 WITH (NOLOCK) ON T3.MediCod = T1.MediCod "
               "WHERE T1.RepPaci = ? AND T1.RepFchExp BETWEEN ? AND ? ORDER BY T1.RepFchExp, "
               "T1.MediCod, T1.RepLin",
               {Value(Num(a[2].toInt())), Value(a[0].date()), Value(a[1].date())})
        .column(u("Expedición"), 10, "99/99/9999", "RepFchExp")
        .column(u("Médico"), 6, "999999", "MediCod")
        .column("Nombre", 30, "", "MediNom")
        .column(u("Dato Clínico"), 30, "", "RepDato")
        .column("Medicamento", 40, "", "RepMedic")
        .column("Dosis", 40, "", "RepDosis")
        .column("Cantidad", 6, "99,999", "RepCant")
        .sum();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

void registerCardReports() {
    ParamDef d("wrrepmed", "WRRepMed", u("Reportes de Repetición de Medicamentos"), 264150);
    d.period("DFch", "HFch", u("Período"), [](const QDate& today) {
        const QDate first(today.year(), today.month(), 1);
        return std::pair{Date(first), Date(first.addMonths(1).addDays(-1))};
    });
    d.field("Tipo", txt(1), caps(1), "Reporte")
        .choices({{"E", u("Fechas de Emisión")}, {"V", "Fechas de Vencimiento"}});
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.reportBy([](DialogScreen& s, const QString&) {
        return ParamRun{s["Tipo"].str() == QLatin1String("V") ? u("premefv") : u("premefe"),
                        {"DFch", "HFch"}};
    });
    reportTooltips(d);
    d.onStart([](DialogScreen& s) { s["Tipo"] = Value(Text(1, u("E"))); });
    registerParamDialog(d);
}

void registerIndications() {
    ParamDef d("whoinmef", "WHoInMeF", u("Indicaciones Médicas Farmacológicas"), 264089);
    d.field("Paciente", num(), Mask("99999999"), "Paciente").help("Dlinpacien");
    d.period("DFch", "HFch", u("Período"), [](const QDate& today) {
        return std::pair{Date(today.addDays(-365)), Date(today)};
    });
    d.declareVar("NomPaci", txt(30));
    // The name is looked up first, at every output event, whatever follows.
    d.check(
        [](DialogScreen& s) {
            Value name(Text(30));
            s.call(QStringLiteral("pgetnopa"), {s["Paciente"], name});
            s["NomPaci"] = Value(Text(30, name.str()));
            return false;
        },
        QString());
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.check([](DialogScreen& s) { return s["Paciente"].toInt() <= 0; }, u("Verificar Paciente"));
    d.check([](DialogScreen& s) { return s["NomPaci"].str().trimmed().isEmpty(); },
            u("No se pudo ubicar el nombre del paciente"));
    d.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "GRAPHIC"});
    d.without({"Graphic"});
    d.reportBy([](DialogScreen&, const QString& out) {
        if (out == QLatin1String("GRP")) return ParamRun{};
        return ParamRun{u("phoinmef"), {"DFch", "HFch", "Paciente", "NomPaci"}};
    });
    reportTooltips(d);
    registerParamDialog(d);
}

}  // namespace

void registerReports() {
    registerCardReports();
    registerIndications();
    Registry& r = Registry::instance();
    r.add(
        "premefe", [](Args& a) { cardsBy(a, false); }, "PReMefE");
    r.add(
        "premefv", [](Args& a) { cardsBy(a, true); }, "PReMefV");
    r.add("phoinmef", indications, "PHoInMeF");
}

}  // namespace vuk::clinic
