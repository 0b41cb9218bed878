// The sales control dialogs: the VAT control of the invoices (wdiavenc), the
// summary in the original currency (wresuvmo) and the taxes by product
// family (wexvtsfa).

#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "reports/accounting/parts.h"
#include "values/utf8.h"

namespace vuk::accounting {

using namespace ui;

namespace {

// Defines three sales dialogs that share the pair of branch fields added by branchFields. Each one
// declares its fields, its starting values and the checks that stand before the report, then names
// the program and the fields it receives. wresuvmo also looks the currency up in the database as
// one of its checks and picks between two programs by its Op box. wexvtsfa sends ENTER through
// post, which sets the output kind before POSTENTER runs, and limits when a sub-family can be
// picked.
void branchFields(ParamDef& d, const char* from, const char* to) {
    // The help topics of DSuc and HSuc are spelled Dsuc and Hsuc; other names, such as DSucu in
    // wexvtsfa, serve as their own topic.
    d.field(QString::fromLatin1(from), num(), Mask("999"), "Sucursales")
        .help(QString::fromLatin1(from) == QLatin1String("DSuc") ? "Dsuc" : from)
        .picker("wselsucu");
    d.field(QString::fromLatin1(to), num(), Mask("999"), "-")
        .help(QString::fromLatin1(to) == QLatin1String("HSuc") ? "Hsuc" : to)
        .picker("wselsucu");
}

// ---------------------------------------------------------------- wdiavenc

void wdiavenc() {
    ParamDef d("wdiavenc", "WDiaVenC", u("Control IVA Fact. Ventas"), 262403);
    d.period("DesdeF", "HastaF");
    branchFields(d, "DSuc", "HSuc");
    d.tooltip("Elegir", "Elegir Sucursal");
    d.tooltip("Pantalla", "Emitir por Pantalla");
    d.checkPeriod("DesdeF", "HastaF", u("Verificar Período"));
    d.checkRange("DSuc", "HSuc", "Verificar Rango de Sucursales");
    d.report("rdiavenc", {"DesdeF", "HastaF", "DSuc", "HSuc"});
    d.onStart([](DialogScreen& s) {
        // The branches open as 0 to 99. The mask takes three digits, so a branch from 100 up is
        // included only when the user types a higher end.
        s["DSuc"] = 0;
        s["HSuc"] = 99;
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wresuvmo

// The currency looked up before any test; when it exists the user may
// cancel here, which the report programs honour.
bool unknownCurrency(DialogScreen& s) {
    // Cleared first, so that a 1 left by an earlier run with a valid currency cannot survive a
    // failed lookup.
    s["Existe"] = 0;
    // Without a database the currency counts as unknown, so the check fails and no query is
    // attempted.
    if (!Context::instance().hasDb()) return true;
    auto& st = Context::instance().db().prepare(
        QStringLiteral("wresuvmo.moneda"),
        QStringLiteral("SELECT [Cod_moneda] FROM [MONEDA] WITH (NOLOCK) WHERE [Cod_moneda] = ? "
                       "ORDER BY [Cod_moneda]"));
    st.bind(0, Value(int(s["Mon"].toInt())));
    const bool found = st.fetchFirst() == data::kRow;
    // The answer is already held in found, so the statement is closed before the user is offered
    // the cancel.
    st.close();
    if (found) {
        s["Existe"] = 1;
        offerCancel();
    }
    // As a check, true stands for failure: a currency that was found gives false and lets the run
    // continue.
    return !found;
}

void wresuvmo() {
    ParamDef d("wresuvmo", "WResuVMO", u("Resumen de Ventas Moneda Orig."), 262404);
    d.rangeColumns();
    d.period("DesdeF", "HastaF");
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    branchFields(d, "DSuc", "HSuc");
    d.field("Mon", num(), Mask("9"), "Moneda").help("Mon").picker("wselmone");
    d.field("Op", txt(1), Mask(), u(" Separar Neto e IVA")).help("Op").checkBox();
    d.declareVar("Existe", num());
    d.tooltip("Elegir", "Seleccionar Moneda o Sucursal");
    // Declared ahead of the date and branch checks, because the lookup and its cancel offer have
    // to come before them.
    d.check(unknownCurrency, u("Código de Moneda Desconocido"));
    d.checkEmptyDate("HastaF", "Debe Especificarse la Fecha Final");
    d.checkPeriod("DesdeF", "HastaF", "La Fecha Final debe ser Igual o Posterior");
    d.checkRange("DSuc", "HSuc", "Verificar Rango de Sucursales");
    d.reportBy([](DialogScreen& s, const QString&) {
        // Op holds S when the box is ticked. S runs rresuvmo, with net and VAT apart, and anything
        // else runs rresuvmt; both take the same five arguments, so a change to the list affects
        // the two programs.
        const bool apart = s.str(QStringLiteral("Op")).trimmed() == QLatin1String("S");
        return ParamRun{apart ? QStringLiteral("rresuvmo") : QStringLiteral("rresuvmt"),
                        {"DesdeF", "HastaF", "DSuc", "HSuc", "Mon"}};
    });
    d.onStart([](DialogScreen& s) {
        s["DSuc"] = 0;
        s["HSuc"] = 99;
        s["Mon"] = 1;
        s["Op"] = Value(Text(1, QStringLiteral("S")));
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wexvtsfa

void post(DialogScreen& s, const char* out) {
    s["out"] = Value(Text(3, QString::fromLatin1(out)));
    s.runEvent(QStringLiteral("POSTENTER"));
}

void wexvtsfa() {
    ParamDef d("wexvtsfa", "WExvtsfa", u("Impuestos Ventas por Familias"), 262405);
    d.period("DFch", "HFch");
    d.field("DFam", num(), Mask("999"), "Familias").picker("wselfami");
    d.field("HFam", num(), Mask("999"), "-").picker("wselfami");
    // The sub-family picker takes the family and may hand another back.
    d.field("DSFam", num(), Mask("999"), "SubFamilias")
        .picker("wselsfam", {PickArg::of("DFam"), PickArg::self()});
    d.field("HSFam", num(), Mask("999"), "-")
        .picker("wselsfam", {PickArg::of("DFam"), PickArg::self()});
    d.field("DDepo", num(), Mask("999"), u("Depósitos")).picker("wseldepo");
    d.field("HDepo", num(), Mask("999"), "-").picker("wseldepo");
    branchFields(d, "DSucu", "HSucu");
    d.field("Mon", num(), Mask("9"), "Moneda").picker("wselmone");
    d.field("Op", txt(1), Mask(), u(" Convertir Comprobantes Otras Monedas")).checkBox();
    d.tooltip("Elegir", u("Elegir Familia, SubFamilia, Depósito o Sucursal"));
    d.disable({"Pantalla", "Impresora"});
    d.on("ENTER", [](DialogScreen& s) { post(s, "MSE"); });
    d.on("ELEGIR", [](DialogScreen& s) {
        const QString at = s.underCursor();
        const bool subFamily = at == QLatin1String("DSFam") || at == QLatin1String("HSFam");
        // The picker lists the sub-families of DFam alone, so it opens only when the range is a
        // single family. With the starting range 1 to 999 nothing happens; with 5 in both fields
        // it opens for family 5.
        if (subFamily && s["DFam"].toInt() != s["HFam"].toInt()) return;
        s.pick();
        s.notify(Repaint);
    });
    // The mask lets any single digit in, but only currencies 1 and 2 pass; 0 and 3 to 9 are
    // refused.
    d.check([](DialogScreen& s) { return s["Mon"].toInt() < 1 || s["Mon"].toInt() > 2; },
            "Debe Indicarse la Moneda a Utilizar");
    d.checkRange("DFam", "HFam", "Verificar Rango de Familias");
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.checkRange("DDepo", "HDepo", u("Verificar Rango de Depósitos"));
    d.checkRange("DSucu", "HSucu", "Verificar Rango de Sucursales");
    // Screen and printer only run the checks.
    d.reportBy([](DialogScreen&, const QString& out) {
        if (out == QLatin1String("SCR") || out == QLatin1String("PRN")) return ParamRun{};
        // The order is that of the program's arguments and not of the screen: Mon goes before the
        // deposits here, although its field comes after the branches.
        return ParamRun{QStringLiteral("pexvtsfa"),
                        {"DFch", "HFch", "DFam", "HFam", "DSFam", "HSFam", "Mon", "DDepo", "HDepo",
                         "DSucu", "HSucu", "Op"}};
    });
    d.onStart([](DialogScreen& s) {
        for (const char* f : {"DFam", "DSFam", "DDepo", "DSucu", "Mon"})
            s[QString::fromLatin1(f)] = 1;
        // 999 is the largest number these masks take, so the untouched ranges reach the last
        // family, sub-family and deposit.
        for (const char* f : {"HFam", "HSFam", "HDepo"}) s[QString::fromLatin1(f)] = 999;
        s["HSucu"] = 99;
        s["Op"] = Value(Text(1, QStringLiteral("S")));
        s["out"] = Value(Text(3, QStringLiteral("MSE")));
    });
    registerParamDialog(d);
}

}  // namespace

void registerSalesDialogs() {
    wdiavenc();
    wresuvmo();
    wexvtsfa();
}

}  // namespace vuk::accounting
