// The collection report dialogs: the collection sheet of a date, the
// collection orders of a few days, the scheduled and negotiable
// collections, and the export of the credit sales by instalments.

#include "credit/parts.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"

namespace vuk::credit {

using namespace ui;

namespace {

std::vector<Arg> vars(DialogScreen& s, std::initializer_list<const char*> names) {
    std::vector<Arg> a;
    for (const char* n : names) a.emplace_back(s[QString::fromLatin1(n)]);
    return a;
}

// ---------------------------------------------------------------- wplacobr

void wplacobr() {
    ParamDef d("wplacobr", "WPlaCobr", u("Planilla de Cobros"), 262387, ParamKind::OldForm);
    d.field("HFch", date(), Mask("99/99/9999"), "Planilla de Cobros al")
        .tooltip("Fecha Final")
        .line(0);
    d.rangeColumns("Desde", "Hasta", "Rangos");
    struct Range {
        const char* from;
        const char* to;
        const char* label;
        const char* mask;
        const char* picker;
    };
    const Range ranges[] = {
        {"DCli", "HCli", "Clientes", "999,999", "wseldeud"},
        {"DCorr", "HCorr", "Corredores", "999", "wselcorr"},
        {"DCobr", "HCobr", "Cobradores", "999", "wselcobr"},
        {"DDepa", "HDepa", "Departamentos", "999", "wseldpto"},
        {"DLoca", "HLoca", "Localidades", "999", "wselloc"},
    };
    int line = 2;
    for (const Range& r : ranges) {
        d.field(r.from, num(), Mask(r.mask), r.label).picker(r.picker).line(line);
        d.field(r.to, num(), Mask(r.mask), "").picker(r.picker).line(line);
        ++line;
    }
    d.field("DZona", txt(4), caps(4), "Zonas").upper().picker("wselzona").line(line);
    d.field("HZona", txt(4), caps(4), "").upper().picker("wselzona").line(line);
    d.field("IDDocs", txt(1), Mask(), " Incluye Detalle Comprobantes").checkBox().line(line + 1);
    d.tooltip("Elegir", "Elegir");
    d.checkRange("DCli", "HCli", u("Error en el Rango de Clientes"));
    d.checkRange("DCorr", "HCorr", u("Error en el Rango de Corredores"));
    d.checkRange("DCobr", "HCobr", u("Error en el Rango de Cobradores"));
    d.checkRange("DDepa", "HDepa", u("Error en el Rango de Departamentos"));
    d.checkRange("DLoca", "HLoca", u("Error en el Rango de Localidades"));
    d.checkEmptyDate("HFch", u("Debe Indicarse Fecha Final"));
    // The report takes the destination among its values, not last: the
    // frame's checks, then the call of our own.
    const auto checks = std::make_shared<ParamDef>(d);
    d.onQuiet("POSTENTER", [checks](DialogScreen& s) {
        if (!paramChecksPass(s, *checks)) return;
        const bool screen = s.str(QStringLiteral("poi")).trimmed() == QLatin1String("P");
        s["out"] = text(3, screen ? "SCR" : "PRN");
        s.call(QStringLiteral("rplacob2"),
               vars(s, {"HFch", "DCli", "HCli", "DCorr", "HCorr", "DDepa", "HDepa", "DLoca",
                        "HLoca", "IDDocs", "out", "DCobr", "HCobr", "DZona", "HZona"}));
        s.notify(Repaint);
    });
    d.menuOrder = {"PANEL ID ON/OFF", "PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "ELEGIR"};
    d.onStart([](DialogScreen& s) {
        s["HFch"] = Value(Date(services().today()));
        s["DCli"] = 1;
        s["HCli"] = 999999;
        for (const char* f : {"DCorr", "DCobr", "DDepa", "DLoca"}) s[QString::fromLatin1(f)] = 1;
        for (const char* f : {"HCorr", "HCobr", "HDepa", "HLoca"}) s[QString::fromLatin1(f)] = 999;
        s["DZona"] = Value(Text(4));
        s["HZona"] = text(4, "ZZZZ");
        s["IDDocs"] = text(1, "N");
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wrocob

void wrocob() {
    const auto threeDaysToYesterday = [](const QDate& today) {
        return std::pair<Date, Date>(Date(today.addDays(-3)), Date(today.addDays(-1)));
    };
    ParamDef d("wrocob", "Wrocob", u("Reporte de Ordenes de Cobranza"), 264300);
    d.period("DFch", "HFch", u("Período"), threeDaysToYesterday);
    // Nothing reads the kind: it has one entry.
    d.field("Op", txt(1), Mask(), "Reportes").choices({{"C", "Cobradas"}});
    d.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "GRAPHIC"});
    d.without({"Graphic"});
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.report("procobc", {"DFch", "HFch"});
    d.on("ELEGIR", [](DialogScreen&) {});
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wpautne

void wpautne() {
    ParamDef d("wpautne", "WPautNE", u("Cobranza Pautados/Negociables"), 264054);
    d.field("Periodo", txt(1), Mask(), "Periodo a Considerar").labelOnly();
    d.field("dfch", date(), Mask("99/99/99"), "");
    d.field("hfch", date(), Mask("99/99/99"), "-");
    d.tooltip("Pantalla", "Emitir por Pantalla");
    d.disable({"Elegir"});
    d.checkPeriod("dfch", "hfch", u("Verificar Período"));
    d.report("pcobrpn", {"dfch", "hfch"});
    d.on("ELEGIR", [](DialogScreen&) {});
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wvtscuot

void wvtscuot() {
    ParamDef d("wvtscuot", "WVtsCuot", u("Ventas Crédito por Cuotas"), 263589);
    d.period("DesdeF", "HastaF");
    d.field("Mon", num(), Mask("99"), "Moneda").picker("wselmone");
    d.field("nofold", txt(1), Mask(), " Incluir Ventas Asociadas a Carpetas")
        .checkBox(QStringLiteral("0"), QStringLiteral("1"));
    d.helpTopics(
        {{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}, {"Mon", "Mon"}, {"nofold", "Nofolder"}});
    d.tooltip("Elegir", u("SeleccionarFamilia o Depósito"));
    d.hide({"Pantalla", "Impresora", "Excel"});
    d.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL"});
    const auto redisplay = [](DialogScreen& s) { s.notify(Repaint); };
    const auto post = [](DialogScreen& s) { s.runEvent(QStringLiteral("POSTENTER")); };
    d.on("PANTALLA", redisplay);
    d.on("IMPRESORA", redisplay);
    d.on("ENTER", post);
    d.on("ARCHIVO", post);
    d.on("EXCEL", post);
    // No checks: the file dialog, then the export as the values stand.
    d.onQuiet("POSTENTER", [](DialogScreen& s) {
        s.call(QStringLiteral("wexpxls"), vars(s, {"arc", "fmt"}));
        if (s.str(QStringLiteral("arc")).trimmed().isEmpty()) return;
        s.call(QStringLiteral("pvtscuot"),
               vars(s, {"DesdeF", "HastaF", "Mon", "nofold", "arc", "fmt"}));
        s.notify(Repaint);
    });
    d.menuOrder = {"PANEL ID ON/OFF", "ELEGIR", "PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL"};
    d.onStart([](DialogScreen& s) {
        s["Mon"] = 1;
        s["nofold"] = text(1, "0");
    });
    registerParamDialog(d);
}

}  // namespace

void registerCollectionDialogs() {
    wplacobr();
    wrocob();
    wpautne();
    wvtscuot();
}

}  // namespace vuk::credit
