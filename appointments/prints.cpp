// The reservations report pemreshmedico and its dialog wrepcsal, the search
// by cédula wrehmbuscar and the health-card labels wcsaleti.

#include "appointments/parts.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/param.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"

namespace vuk::appointments {

using namespace ui;

namespace {

QString dayText(const Date& d) {
    return d.isEmpty() ? QString() : d.qdate().toString(QStringLiteral("dd/MM/yyyy"));
}

// pemreshmedico: first day, last day, first doctor, last doctor, status,
// file, format, destination; a blank destination is asked.
void reservationsReport(Args& a) {
    if (a.size() < 8) a.resize(8);
    Report r(u("Reservas por Médico"));
    r.param(u("Período"), dayText(a[0].date()) + u(" a ") + dayText(a[1].date()))
        .param(u("Médicos"), QStringLiteral("%1 a %2").arg(a[2].toInt()).arg(a[3].toInt()))
        .query("pemreshmedico.rows",
               "SELECT T1.ReHMFecRes, T1.MediCod, T2.MediNom, T1.ReHMLugar, T1.ReHMHrsRes, "
               "T1.ReHMCedula, T1.ReHMApell, T1.REHMNumero, T1.ReHMTikNum FROM REHOME T1 WITH "
               "(NOLOCK) LEFT JOIN MEDICO T2 WITH (NOLOCK) ON T2.MediCod = T1.MediCod WHERE "
               "T1.ReHMFecRes BETWEEN ? AND ? AND T1.MediCod BETWEEN ? AND ? AND T1.ReHMEstado = ? "
               "ORDER BY T1.ReHMFecRes, T1.MediCod, T1.ReHMLugar",
               {Value(a[0].date()), Value(a[1].date()), Value(Num(a[2].toInt())),
                Value(Num(a[3].toInt())), Value(Num(a[4].toInt()))})
        .column("Fecha", 10, "99/99/9999", "ReHMFecRes")
        .column(u("Médico"), 6, "999999", "MediCod")
        .column("Nombre", 30, "", "MediNom")
        .column("#", 2, "99", "ReHMLugar")
        .column("Hora", 5, "99.99", "ReHMHrsRes")
        .column(u("Cédula"), 8, "99999999", "ReHMCedula")
        .column("Apellidos", 33, "", "ReHMApell")
        .column("Carnet", 8, "99999999", "REHMNumero")
        .column("Ticket", 8, "99999999", "ReHMTikNum")
        .count()
        .group({0, 1});
    if (!a[7].str().isEmpty()) {
        r.run(outputFromArgs(a, TailForm::FileFormatDest));
        return;
    }
    OutputChoice c;
    if (!askDestination(u("Reservas por Médico"), true, c)) return;
    const auto tail = reportTail(c, TailForm::FileFormatDest);
    if (!tail) return;
    std::vector<Value> args(a.begin(), a.begin() + 5);
    for (const Arg& t : *tail) args.push_back(t.value());
    r.run(outputFromArgs(args, TailForm::FileFormatDest));
}

void registerReportDialog() {
    ParamDef d("wrepcsal", "WRepCSal", u("Reportes de Reservas"), 264428);
    d.arguments({"Status"});
    d.declareVar("Status", num());
    d.period("DFch", "HFch", u("Período"), [](const QDate& today) {
        return std::pair{Date(today), Date(today)};
    });
    d.field("DMed", num(), Mask("999999"), u("Médico")).picker("wselmedco");
    d.field("HMed", num(), Mask("999999"), "-").picker("wselmedco");
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.checkRange("DMed", "HMed", u("Verificar Médicos"));
    d.onStart([](DialogScreen& s) {
        const bool cards = s["Status"].toInt() == kStatusCard;
        s["DMed"] = Value(cards ? kCardDoctor : 1);
        s["HMed"] = Value(kCardDoctor);
        if (cards)
            for (const char* f : {"DMed", "HMed"}) s.field(QString::fromLatin1(f))->readOnly = true;
    });
    d.report("pemreshmedico", {"DFch", "HFch", "DMed", "HMed", "Status"});
    registerParamDialog(d);
}

void registerSearch() {
    ListDef d("wrehmbuscar", "WReHMBuscar", u("Buscar Reservas por Cédula"), 264370);
    d.filter("Cedula", num(), Mask("99999999"), u("Cédula =")).help("ReHMCedula");
    d.loadOnDemand();
    d.statement("wrehmbuscar",
                "SELECT [ReHMFecRes], [ReHMHrsRes], [MediCod], [ReHMEstado] FROM [REHOME] WITH "
                "(NOLOCK) WHERE ([ReHMCedula] = ?) ORDER BY [ReHMCedula], [ReHMFecRes] DESC ",
                {Param::field("Cedula")});
    d.column(" Fecha ", "ReHMFecRes", date(), Mask("99/99/9999"));
    d.column(" Hora ", "ReHMHrsRes", num(2), Mask("99.99"));
    d.column(u(" Médico "), "MediCod", num(), Mask("999999"));
    d.column(" Estado ", "ReHMEstado", num(), Mask("9"));
    d.choosing({"ReHMFecRes"});
    d.pattern(Pattern::Newer);
    d.hide({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    registerList(d);
}

// wcsaleti: a day's health-card labels, one each.
void registerLabels() {
    ParamDef d("wcsaleti", "WCSalEti", u("Etiquetas de Carnet de Salud"), 264370);
    d.field("Fecha", date(), Mask("99/99/9999"), "Fecha");
    d.onStart([](DialogScreen& s) { s["Fecha"] = Value(Date(services().today())); });
    d.outputs({"PANTALLA", "IMPRESORA"});
    d.report("pcsaleti", {"Fecha"}, TailForm::Dest);
    registerParamDialog(d);
}

// pcsaleti: day, destination.
void labels(Args& a) {
    if (a.size() < 2) a.resize(2);
    Report r(u("Etiquetas de Carnet de Salud"));
    r.param("Fecha", dayText(a[0].date()))
        .query("pcsaleti.rows",
               "SELECT ReHMApell, ReHMCedula, ReHMFecRes, ReHMHrsRes, REHMNumero FROM REHOME WITH "
               "(NOLOCK) WHERE ReHMFecRes = ? AND MediCod = ? AND ReHMEstado = ? ORDER BY "
               "ReHMFecRes, MediCod, ReHMLugar",
               {Value(a[0].date()), Value(Num(kCardDoctor)), Value(Num(kStatusCard))})
        .column("Apellidos", 33, "", "ReHMApell")
        .column(u("Cédula"), 8, "99999999", "ReHMCedula")
        .column("Fecha", 10, "99/99/9999", "ReHMFecRes")
        .column("Hora", 5, "99.99", "ReHMHrsRes")
        .column("Carnet", 8, "99999999", "REHMNumero")
        .noGrandTotal();
    r.run(outputFromArgs(a, TailForm::Dest));
}

}  // namespace

void registerPrints() {
    registerReportDialog();
    registerSearch();
    registerLabels();
    Registry& r = Registry::instance();
    r.add("pemreshmedico", reservationsReport, "PEmReshMedico");
    r.add("pcsaleti", labels, "PCSalEti");
}

}  // namespace vuk::appointments
