// The folder reports' dialogs: each asks for a type, a date or a period and a
// few options, checks them in its order and hands them to its report program.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "reports/folders/parts.h"
#include "values/utf8.h"

namespace vuk::folderreports {

using namespace ui;

namespace {

Value flag(const char* v) {
    return Value(Text(1, u(v)));
}

// Shows and enables the fields, or hides and disables them; their values
// stay as they are.
void showFields(Screen& s, const QStringList& names, bool shown, bool enabled) {
    for (const QString& n : names) {
        if (Field* f = s.field(n)) {
            f->visible = shown;
            f->readOnly = !enabled;
        }
    }
    s.notify(Repaint);
}

void reportTooltips(ParamDef& d) {
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
}

FieldDef typeField(ParamDef& d, const char* name, const char* label, const char* topic) {
    return d.field(u(name), txt(4), caps(4), u(label)).help(u(topic)).picker("wselctipo");
}

// ---------------------------------------------------------------- wcarpend

void pendingDialog() {
    ParamDef d("wcarpend", "WCarPend", u("Emisión de Carpetas Pendientes"), 263555);
    typeField(d, "Tip", "Carpeta", "Tip");
    d.field("Op", txt(1), Mask(), u("Histórico")).help("Op").checkBox().onChoose("CHEQUEAR");
    d.field("HFch", date(), Mask("99/99/9999"), "A la Fecha").help("Hfch").tooltip("Fecha Final");
    d.field("IncSFC", txt(1), Mask(), "Incluye carpetas sin cierre").help("Incsfc").checkBox();
    d.confirmsFrom("IncSFC");
    reportTooltips(d);
    d.check(
        [](DialogScreen& s) {
            return s.code("Op") == QLatin1String("S") && s["HFch"].date().isEmpty();
        },
        "Verificar fecha");
    d.reportBy([](DialogScreen& s, const QString&) {
        if (s.code("Op") == QLatin1String("S"))
            return ParamRun{QStringLiteral("rcarpenh"), {"Tip", "HFch", "IncSFC"}};
        return ParamRun{QStringLiteral("rcarpend"), {"Tip"}};
    });
    d.onQuiet("CHEQUEAR", [](DialogScreen& s) {
        const bool on = s.code("Op") == QLatin1String("S");
        showFields(s, {"HFch", "IncSFC"}, on, on);
    });
    d.onStart([](DialogScreen& s) {
        s["HFch"] = Value(Date(services().today()));
        s["Op"] = flag("N");
        s["IncSFC"] = flag("S");
        s.runEvent(QStringLiteral("CHEQUEAR"));
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wcarcerr

// The last day of the month that holds the date 120 days back.
std::pair<Date, Date> closedPeriod(const QDate& today) {
    const QDate back = today.addDays(-120);
    return {Date(QDate(back.year(), back.month(), back.daysInMonth())), Date(today)};
}

void closedDialog() {
    ParamDef d("wcarcerr", "WCarCerr", u("Emisión de Carpetas Cerradas"), 264196);
    d.period("DFch", "HFch", u("Período"), closedPeriod);
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    typeField(d, "Tip", "Tipo", "Tip");
    d.field("IncPro", txt(1), Mask(), "Incluye productos de la orden de compra")
        .help("Incprod")
        .checkBox()
        .start(flag("N"));
    reportTooltips(d);
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.report("pcarcerr", {"DFch", "HFch", "Tip", "IncPro"});
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wcarcum

const QStringList kShippedBoxes{"IncVta", "IncCmp", "IncCaj", "IncLin"};

void shippedDialog() {
    ParamDef d("wcarcum", "WCarCum", "Emite Carpetas Exp. Embarcadas", 263597);
    typeField(d, "CarpT", "Tipo =", "Carpt").start(Value(Text(4, u"CEXP")));
    d.period("DFch", "HFch", u("Período"), noPeriod);
    d.findField("DFch")->tooltip = QStringLiteral("Fecha Inicial Embarque");
    d.findField("HFch")->tooltip = QStringLiteral("Fecha Final Embarque");
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    d.field("Opcion", txt(1), Mask(), "Reporte")
        .help("Opcion")
        .choices({{"C", "Sin Costos"}, {"A", "Comprobantes asociados"}})
        .start(flag("C"))
        .onChoose("CHEQUEAR");
    d.field("IncVta", txt(1), Mask(), "Incluir ventas asociadas").help("Incvta").checkBox();
    d.field("IncCmp", txt(1), Mask(), "Incluir compras asociadas").help("Inccmp").checkBox();
    d.field("IncCaj", txt(1), Mask(), "Incluir pagos y cobros simples").help("Inccaj").checkBox();
    d.field("IncLin", txt(1), Mask(), u("Incluir líneas de comprobantes"))
        .help("Inclin")
        .checkBox();
    // The exports always ask for the document lines: a literal "S" that
    // nothing the report hands back can change.
    d.declareVar("LinExp", txt(1));
    d.confirmsFrom("IncLin");
    reportTooltips(d);
    d.tooltip("Elegir", "Seleccionar Carpeta ->F4");
    d.tooltip("Pantalla", "Emitir por Pantalla");
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.check([](DialogScreen& s) { return s.code("CarpT").left(2) != QLatin1String("CE"); },
            u("Solo Carpetas de Exportación"));
    d.reportBy([](DialogScreen& s, const QString& out) {
        if (s.code("Opcion") == QLatin1String("C"))
            return ParamRun{QStringLiteral("pcarcum"), {"DFch", "HFch", "CarpT"}};
        const bool paper = out == QLatin1String("SCR") || out == QLatin1String("PRN");
        s["LinExp"] = flag("S");
        return ParamRun{QStringLiteral("pcaexeb"),
                        {"DFch", "HFch", "CarpT", "IncVta", "IncCmp", "IncCaj",
                         paper ? QStringLiteral("IncLin") : QStringLiteral("LinExp")}};
    });
    d.onQuiet("CHEQUEAR", [](DialogScreen& s) {
        showFields(s, kShippedBoxes, true, s.code("Opcion") == QLatin1String("A"));
    });
    d.onStart([](DialogScreen& s) {
        for (const QString& b : kShippedBoxes) s[b] = flag("N");
        s.runEvent(QStringLiteral("CHEQUEAR"));
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wcexprein

void refundsDialog() {
    ParamDef d("wcexprein", "WcexpRein", "Reintegros de Exportaciones", 263674);
    d.field("DFch", date(), Mask("99/99/9999"), "Embarcadas desde").help("Dfch");
    d.field("Cod_mo", num(), Mask("99"), "Importe del reintegro en moneda")
        .help("Cod_moneda")
        .picker("wselmone")
        .start(Value(1));
    d.field("Det", txt(1), Mask(), "Incluye detalle por producto")
        .help("Det")
        .checkBox()
        .start(flag("N"));
    reportTooltips(d);
    d.check([](DialogScreen& s) { return s["Cod_mo"].num().sign() <= 0; }, "Verificar moneda");
    d.report("pcexprein", {"DFch", "Det", "Cod_mo"});
    d.onStart([](DialogScreen& s) { s["DFch"] = Value(Date(services().today().year(), 1, 1)); });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wmerimpp

// START's defaults: the first import type, and the first items whose
// descriptions begin "FLETE" and "SEGURO" as stored. Each walk offers the
// cancel check and stops once the clerk cancelled, in either walk.
void importDefaults(DialogScreen& s) {
    if (!Context::instance().hasDb()) return;
    // The folder types and the items are few: each read whole, in one
    // round trip, up to what it looks for.
    data::Database& d = db();
    auto& types = d.prepare(QStringLiteral("wmerimpp_types"),
                            QStringLiteral("SELECT [CarpTipo] FROM [CARPTI] WITH (NOLOCK) "
                                           "ORDER BY [CarpTipo]"));
    QString found;
    for (int r = userCancelled() ? data::kNoMoreRows : types.fetchFirst(); r == data::kRow;
         r = types.fetchNext()) {
        const QString t = types.text(0, 4).padded();
        if (t.left(2) == QLatin1String("CI")) {
            found = t;
            break;
        }
        if (offerCancel()) break;
    }
    types.close();
    s["carpti"] = Value(Text(4, found));

    int64_t flete = 0, seguro = 0;
    auto& items = d.prepare(QStringLiteral("wmerimpp_items"),
                            QStringLiteral("SELECT [CRubDesc], [CRubCod] FROM [PRRUBR] WITH "
                                           "(NOLOCK) ORDER BY [CRubCod]"));
    for (int r = userCancelled() ? data::kNoMoreRows : items.fetchFirst(); r == data::kRow;
         r = items.fetchNext()) {
        // Read padded: the leading blanks are part of the description.
        const QString desc = items.text(0, 30).padded();
        if (flete == 0 && desc.left(5) == QLatin1String("FLETE")) flete = items.integer(1);
        if (seguro == 0 && desc.left(6) == QLatin1String("SEGURO")) seguro = items.integer(1);
        if (offerCancel()) break;
    }
    items.close();
    s["flete"] = Value(Num(flete));
    s["seguro"] = Value(Num(seguro));
}

void importedDialog() {
    ParamDef d("wmerimpp", "WMerImpP", u("Mercaderia Importada x Período"), 264325);
    d.period("DFch", "HFch", u("Período"), noPeriod);
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    typeField(d, "carpti", "Carpeta", "Carptipo");
    for (const char* item : {"flete", "seguro"}) {
        const QString name = u(item);
        d.field(name, num(), Mask("999999"), name == QLatin1String("flete") ? "Flete" : "Seguro")
            .help(name.left(1).toUpper() + name.mid(1))
            .picker("wselgimp", {PickArg::self(), PickArg::lit(Value(Text(3, u"CEX")))})
            .handCurrent();
    }
    reportTooltips(d);
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.report("pmerimpp", {"DFch", "HFch", "carpti", "flete", "seguro"});
    d.onStart(importDefaults);
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wvrextc

void byTypeDialog() {
    ParamDef d("wvrextc", "WVReXTC", "Reporte por Tipo de Carpeta", 264044);
    d.period("DesdeF", "HastaF");
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    typeField(d, "CarpTi", "Tipo de carpeta", "Carptipo");
    reportTooltips(d);
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Pantalla", "Emitir por Pantalla");
    d.tooltip("Elegir", "Seleccionar Tipo o Cliente");
    d.check([](DialogScreen& s) { return s.code("CarpTi").isEmpty(); },
            "Debe Indicarse Tipo de Comprobante");
    d.checkEmptyDate("HastaF", "Debe Indicarse la Fecha Final");
    d.checkPeriod("DesdeF", "HastaF", "La Fecha Final debe ser Igual o Posterior");
    d.report("pvrextc", {"CarpTi", "DesdeF", "HastaF"}, TailForm::DestFileFormat);
    d.excelTitle("Reporte por Tipos");
    // The file destination carries "FIL" in this dialog.
    d.on("ARCHIVO", [](DialogScreen& s) {
        s["out"] = Value(Text(3, u"FIL"));
        s.runEvent(QStringLiteral("POSTENTER"));
    });
    d.onStart([](DialogScreen& s) { s["out"] = Value(Text(3)); });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wmovvcarpe

void folderSalesDialog() {
    ParamDef d("wmovvcarpe", "WMovVCarpe", "Movimientos de Ventas Carpeta", 264324);
    d.field("HastaF", date(), Mask("99/99/9999"), "A la Fecha").help("Hastafch");
    typeField(d, "carpti", "Tipo", "Carptipo");
    d.field("carpnr", num(), Mask("999999999"), u("Número")).help("Carpnro");
    reportTooltips(d);
    d.checkEmptyDate("HastaF", "La Fecha no puede ser nula");
    d.check(
        [](DialogScreen& s) { return s["carpnr"].num().sign() <= 0 || s.code("carpti").isEmpty(); },
        "Verificar Carpeta");
    d.report("pmovvcarpeta", {"HastaF", "carpti", "carpnr"});
    d.onStart([](DialogScreen& s) { s["HastaF"] = Value(Date(services().today())); });
    registerParamDialog(d);
}

}  // namespace

void registerDialogs() {
    pendingDialog();
    closedDialog();
    shippedDialog();
    refundsDialog();
    importedDialog();
    byTypeDialog();
    folderSalesDialog();
}

}  // namespace vuk::folderreports
