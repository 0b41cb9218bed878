// The financial position export (wposfin) and the exchange differences by
// customer (wdifcamb).

#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "reports/accounting/parts.h"
#include "values/utf8.h"

namespace vuk::accounting {

using namespace ui;

namespace {

// Defines two parameter dialogs, each handing a date range and a few options to a report program.
// In wposfin, ENTER goes through post, which sets the output kind before running POSTENTER; that
// handler fills Vafech, runs the checks and only then dispatches. wdifcamb has no handlers of its
// own beyond its starting values and relies on its declared checks and report.
void post(DialogScreen& s, const char* out) {
    s["out"] = Value(Text(3, QString::fromLatin1(out)));
    s.runEvent(QStringLiteral("POSTENTER"));
}

// ---------------------------------------------------------------- wposfin

void wposfin() {
    ParamDef d("wposfin", "WPosFin", u("Exporta Posición Financiera"), 262409);
    // The period offered runs from today to the end of the current month: on 10 May, 10 to 31 May.
    d.period("DFch", "HFch", u("Período"), [](const QDate& today) {
        return std::pair<Date, Date>{Date(today),
                                     Date(today.year(), today.month(), today.daysInMonth())};
    });
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    d.field("IncSIn", txt(1), Mask(), "Incluye Saldo Inicial").help("Incsini").checkBox();
    // The start handed to the export, so what comes back never reaches DFch.
    d.declareVar("Vafech", date());
    d.hide({"Elegir", "Pantalla", "Impresora"});
    d.exportsOnly();
    d.on("ENTER", [](DialogScreen& s) { post(s, "MSE"); });
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    // Vafech stands in the place of DFch, so the handler below has to fill it before each
    // dispatch.
    d.report("peposfin", {"Vafech", "HFch", "IncSIn"});
    d.onQuiet("POSTENTER", [](DialogScreen& s) {
        // Copied afresh on each run, so a second export starts again from the date on the screen,
        // whatever the previous one left in Vafech.
        s["Vafech"] = s["DFch"];
        const auto& def = static_cast<const ParamDef&>(s.def());
        if (paramChecksPass(s, def)) paramDispatch(s, def);
    });
    d.onStart([](DialogScreen& s) {
        s["IncSIn"] = Value(Text(1, QStringLiteral("N")));
        s["out"] = Value(Text(3, QStringLiteral("MSE")));
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wdifcamb

void wdifcamb() {
    ParamDef d("wdifcamb", "WDifCamb", u("Panel Diferencias de Cambio"), 262410,
               ParamKind::OldForm);
    d.period("DesdeF", "HastaF");
    d.field("DCli", num(), Mask("999,999"), "Clientes").picker("wseldeud");
    d.field("HCli", num(), Mask("999,999"), "-").picker("wseldeud");
    d.tooltip("Confirmar", "Contirmar");
    d.tooltip("Elegir", "Seleccionar Cliente");
    d.tooltip("Pantalla", "Emitir por Pantalla");
    // Only the end date is refused when empty; no such check is declared for DesdeF.
    d.checkEmptyDate("HastaF", "Debe Especificarse la Fecha Final");
    d.checkPeriod("DesdeF", "HastaF", "La Fecha Final debe ser Igual o Posterior");
    d.checkRange("DCli", "HCli", "Verificar Rango de Clientes");
    d.report("rdifcamb", {"DesdeF", "HastaF", "DCli", "HCli"});
    d.onStart([](DialogScreen& s) {
        // Left untouched, the range takes customers 1 to 999999, the largest number the six-digit
        // mask can hold.
        s["DCli"] = 1;
        s["HCli"] = 999999;
    });
    registerParamDialog(d);
}

}  // namespace

void registerPositionDialogs() {
    wposfin();
    wdifcamb();
}

}  // namespace vuk::accounting
