// The eight report dialogs of the sales by product and customer: each a
// declaration of its fields, checks in order and the call of its program.

#include "framework/frames/param.h"
#include "reports/products/parts.h"
#include "values/number_format.h"

namespace vuk::reports::products {

namespace {

using namespace ui;

// Builds each dialog as a ParamDef and hands it to registerParamDialog. The helpers declare field
// pairs, help topics, tooltips, range checks and start values, and a dialog's function strings
// them together around one set of field names. Those names link the parts: the same spelling ties
// a field to its checks, its default and its place in the argument list. That list reaches the
// report program by position, so its order has to match the indexes the program reads. Fields are
// declared before topics() is called, since it works through the fields present at that moment.
Value text(int width, const char* s) {
    return Value(Text(width, u(s)));
}

// Each field's help topic is its value's name with a capital first letter
// ("Dfch"), unless the dialog named it.
void topics(ParamDef& d) {
    // A help topic still equal to the field's name counts as not set. "HSFam" gives "Hsfam" and
    // "dfa" gives "Dfa"; a topic named by the dialog differs from the name and stays.
    for (Field& f : d.fields)
        if (f.help == f.name) f.help = f.name.left(1).toUpper() + f.name.mid(1).toLower();
}

// Only the picker's and the screen's texts change from dialog to dialog; the other five are
// shared.
void tooltips(ParamDef& d, const char* elegir, const char* pantalla) {
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Elegir", u(elegir));
    d.tooltip("Pantalla", u(pantalla));
    d.tooltip("Impresora", "Emitir por Impresora");
    d.tooltip("Archivo", "Exportar a Archivo");
    d.tooltip("Excel", "Enviar a Excel");
}

// A range of two fields on one line, both with the same picker.
void range(ParamDef& d, const char* from, const char* to, const char* label, const char* mask,
           const char* picker) {
    // The second field's label is just a dash, so the line reads as one range: "Familias", from,
    // "-", to. Both pickers run without arguments, so a picker that needs some is declared by
    // hand.
    d.field(u(from), num(), Mask(u(mask)), u(label)).picker(u(picker));
    d.field(u(to), num(), Mask(u(mask)), u("-")).picker(u(picker));
}

// The sub-family fields whose picker runs only while the family range is
// one family, handed that family (which takes back the first argument).
void subFamilies(ParamDef& d, const char* from, const char* to, const char* dfam,
                 const char* hfam) {
    // The names are copied into QStrings and captured by value because the condition runs later,
    // while the dialog is open, when this function's locals are gone.
    const QString df = u(dfam), hf = u(hfam);
    // With families 5 to 5 the picker may run; with the starting range 1 to 999 it may not, as no
    // single family could be handed over.
    const auto oneFamily = [df, hf](DialogScreen& s) { return s[df].num() == s[hf].num(); };
    d.field(u(from), num(), Mask(u("999")), u("SubFamilias"))
        .picker(u("wselsfam"), {PickArg::of(df), PickArg::self()});
    // The upper field is handed the lower family too. The condition below lets the picker run only
    // when both ends are equal, so either end would name the same family.
    d.field(u(to), num(), Mask(u("999")), u("-"))
        .picker(u("wselsfam"), {PickArg::of(df), PickArg::self()});
    d.pickerWhile(u(from), oneFamily).pickerWhile(u(to), oneFamily);
}

using Defaults = std::vector<std::pair<const char*, Value>>;

// START's defaults beyond the period: `values`, then `more`.
DialogFn defaults(Defaults values, const Defaults& more = {}) {
    // Entries are applied in list order, so a name present in both lists ends with the value from
    // `more`.
    values.insert(values.end(), more.begin(), more.end());
    // The list moves into the handler and lives as long as it does. It holds the names as bare
    // pointers, so they must be string literals or other text that outlives the dialog.
    return [values = std::move(values)](DialogScreen& s) {
        for (const auto& [name, v] : values) s[u(name)] = v;
    };
}

// The period, families, sub-families and customers of the two reports by
// product and customer, their ranges checked customers first, and their
// defaults.
void familiesAndCustomers(ParamDef& d) {
    d.period("DFch", "HFch");
    range(d, "DFam", "HFam", "Familias", "999", "wselfami");
    subFamilies(d, "DSFam", "HSFam", "DFam", "HFam");
    range(d, "DCli", "HCli", "Clientes", "999,999", "wseldeud");
}
// Kept apart from the field declarations so that each dialog can place these checks before or
// after its period check; the order decides which message comes first when several values are
// wrong.
void checkCustomersAndFamilies(ParamDef& d) {
    d.checkRange("DCli", "HCli", "Verificar Rango de Clientes");
    d.checkRange("DFam", "HFam", "Verificar Rango de Familias");
    d.checkRange("DSFam", "HSFam", "Verificar Rango de SubFamilias");
}
// The upper ends fill their masks: 999 for three digits, 999999 for "999,999". The lower ends are
// 1, so a code of 0 is outside the starting ranges until the user types it.
Defaults familyAndCustomerDefaults() {
    return {{"DFam", Value(1)},    {"HFam", Value(999)}, {"DSFam", Value(1)},
            {"HSFam", Value(999)}, {"DCli", Value(1)},   {"HCli", Value(999999)}};
}

// "Graphic" in the menu alone, with no button: it takes the file road.
void graphicEntry(ParamDef& d) {
    d.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "GRAPHIC"});
    d.without({"Graphic"});
}

// The value is one character, and the report programs take "S" as ticked and anything else as not.
// The dialogs' defaults set "S", so the box starts ticked.
void detailBox(ParamDef& d, const char* name, const char* label) {
    d.field(u(name), txt(1), Mask(), u(label)).checkBox();
}

// --------------------------------------------------------------- wvxpxcxu

void wvxpxcxu() {
    ParamDef d("wvxpxcxu", "WVxPxCxU", "Ventas Por Productos/Clientes", 262506);
    familiesAndCustomers(d);
    detailBox(d, "Op", "Con detalle de documentos");
    topics(d);
    tooltips(d, "Seleccionar Cliente y Familia", "Desplegar por Pantalla");
    // Archivo and Excel stay reachable from the menu, which hands the
    // program "XLS" and "MSE" with no file asked here.
    d.hide({"Archivo", "Excel"});
    d.menuOrder = {"PANEL ID ON/OFF", "ELEGIR", "PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL"};
    // The ranges are checked before the period here; wvxpxcui does it the other way round.
    checkCustomersAndFamilies(d);
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    // rvxpxcxu reads families from index 2, customers from 4, sub-families from 6 and the detail
    // flag at 8. Two swapped ranges would still be valid numbers and would filter the wrong thing
    // without any error.
    d.report("rvxpxcxu", {"DFch", "HFch", "DFam", "HFam", "DCli", "HCli", "DSFam", "HSFam", "Op"},
             TailForm::Dest);
    d.onStart(defaults(familyAndCustomerDefaults(), {{"Op", text(1, "S")}, {"out", text(3, "")}}));
    registerParamDialog(d);
}

// --------------------------------------------------------------- wvxpxcui

void wvxpxcui() {
    ParamDef d("wvxpxcui", "WVxPxCUI", "Ventas por Cliente y Producto", 264304);
    familiesAndCustomers(d);
    d.field("Mon", num(), Mask("99"), "Moneda").picker("wselmone");
    range(d, "DDep", "HDep", "Departamentos", "999", "wseldpto");
    detailBox(d, "Op", "Con detalle de documentos");
    topics(d);
    tooltips(d, "Seleccionar Cliente y Familia", "Desplegar por Pantalla");
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    checkCustomersAndFamilies(d);
    d.checkRange("DDep", "HDep", "Verificar Rango de Departamentos");
    // The currency sits between customers and sub-families: pvxpxcui reads it at index 6,
    // sub-families from 7, departments from 9 and the detail flag at 11.
    d.report("pvxpxcui", {"DFch", "HFch", "DFam", "HFam", "DCli", "HCli", "Mon", "DSFam", "HSFam",
                          "DDep", "HDep", "Op"});
    d.onStart(defaults(familyAndCustomerDefaults(), {{"Mon", Value(1)},
                                                     {"DDep", Value(1)},
                                                     {"HDep", Value(999)},
                                                     {"Op", text(1, "S")},
                                                     {"out", text(3, "")}}));
    registerParamDialog(d);
}

// --------------------------------------------------------------- wvtsxhyc

void wvtsxhyc() {
    ParamDef d("wvtsxhyc", "WVtsxHyC", u("Ventas Habilitación/Cliente"), 264175);
    d.period("DFch", "HFch");
    range(d, "DHab", "HHab", "Habilitaciones", "999", "wselhabi");
    range(d, "DCli", "HCli", "Clientes", "999,999", "wseldeud");
    range(d, "DSuc", "HSuc", "Sucursales", "999", "wselsucu");
    range(d, "DFam", "HFam", "Familias", "999", "wselfami");
    subFamilies(d, "DSFa", "HSFa", "DFam", "HFam");
    d.field("Mon", num(), Mask("99"), "Moneda").picker("wselmone");
    // The product picker starts at the code in the field, for sales.
    for (const char* p : {"DPro", "HPro"})
        d.field(u(p), num(), Mask("999999999999999"), u(*p == 'D' ? "Productos" : "-"))
            .picker("wselprod", {PickArg::self(), PickArg::lit(text(3, "VEN"))})
            .handCurrent();
    detailBox(d, "CDet", "  Con detalle por Cliente");
    topics(d);
    tooltips(d, "Seleccionar", "Desplegar por Pantalla");
    graphicEntry(d);
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.checkRange("DHab", "HHab", "Verificar rango de habilitaciones");
    d.checkRange("DCli", "HCli", "Verificar rango de clientes");
    d.checkRange("DSuc", "HSuc", "Verificar rango de sucursales");
    d.checkRange("DFam", "HFam", "Verificar rango de familias");
    d.checkRange("DSFa", "HSFa", "Verificar rango de subfamilias");
    d.checkRange("DPro", "HPro", "Verificar rango de productos");
    // Products go before the currency, though the screen shows them after it: pvtsxhyc reads
    // products at 12 and 13, the currency at 14 and the detail flag at 15.
    d.report("pvtsxhyc", {"DFch", "HFch", "DHab", "HHab", "DCli", "HCli", "DSuc", "HSuc", "DFam",
                          "HFam", "DSFa", "HSFa", "DPro", "HPro", "Mon", "CDet"});
    // The upper product code is parsed from text because fifteen nines do not fit a 32-bit int.
    // The result is dereferenced unchecked, which holds only while the literal is a plain number.
    // Qualifications start at 0, the code pvtsxhyc's ordering gives a customer without one.
    d.onStart(defaults({{"DHab", Value(0)},
                        {"HHab", Value(999)},
                        {"DCli", Value(1)},
                        {"HCli", Value(999999)},
                        {"DSuc", Value(1)},
                        {"HSuc", Value(99)},
                        {"DFam", Value(1)},
                        {"HFam", Value(999)},
                        {"DSFa", Value(1)},
                        {"HSFa", Value(999)},
                        {"Mon", Value(1)},
                        {"DPro", Value(1)},
                        {"HPro", Value(*Num::parse(u("999999999999999")))},
                        {"CDet", text(1, "S")}}));
    registerParamDialog(d);
}

// --------------------------------------------------------------- wclivent

void wclivent() {
    ParamDef d("wclivent", "WCliVent", "Emite Ventas por Cliente", 262268);
    d.rangeColumns();
    d.period("DesdeF", "HastaF");
    // The customer fields name their topics because the derived one would be "Desdec", not
    // "Desdecli".
    d.field("DesdeC", num(), Mask("999,999"), "Cliente").help("Desdecli").picker("wseldeud");
    d.field("HastaC", num(), Mask("999,999"), "-").help("Hastacli").picker("wseldeud");
    d.field("Mon", num(), Mask("9"), "Moneda").picker("wselmone");
    detailBox(d, "Detail", " Incluye Detalle ");
    // The period's fields get their topics here; topics() would otherwise turn "DesdeF" into
    // "Desdef".
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    topics(d);
    tooltips(d, "Seleccionar Cliente", "Desplegar por Pantalla");
    // The condition describes the wrong input: it is true, and the message applies, for a currency
    // of 0 or below.
    d.check([](DialogScreen& s) { return s["Mon"].toInt() < 1; },
            "Debe Especificarse la Moneda a Utilizar");
    d.checkRange("DesdeC", "HastaC", "Verificar Rango de Clientes");
    // Tested before the period's order, so that a missing final date gets its own message instead
    // of the one about dates in the wrong order.
    d.checkEmptyDate("HastaF", "Debe Especificarse la Fecha Final");
    d.checkPeriod("DesdeF", "HastaF", "La Fecha Final debe ser Igual o Posterior");
    // Screen and printer take the detail flag and the destination; Excel
    // and files the five values and the file and format alone.
    d.reportBy([](DialogScreen&, const QString& out) {
        // Customers come before the dates, the order in which runCustomerSales reads indexes 0 to
        // 4. Detail follows at index 5 on the screen and printer road only.
        const QStringList five{"DesdeC", "HastaC", "DesdeF", "HastaF", "Mon"};
        if (out == QLatin1String("SCR") || out == QLatin1String("PRN"))
            return ParamRun{u("rclivent"), five + QStringList{"Detail"}, TailForm::Dest};
        // The detail box has no say on this road: pexpclvt lists the documents whether it is
        // ticked or not.
        return ParamRun{u("pexpclvt"), five, TailForm::FileFormat};
    });
    d.onStart(defaults({{"DesdeC", Value(1)},
                        {"HastaC", Value(999999)},
                        {"Mon", Value(1)},
                        {"Detail", text(1, "S")}}));
    registerParamDialog(d);
}

// --------------------------------------------------------------- wtotvecl

void wtotvecl() {
    ParamDef d("wtotvecl", "WTotVeCl",
               "Total de Ventas por Cliente (No incluye documentos financieros) ", 264146);
    d.period("DFch", "HFch");
    range(d, "DSuc", "HSuc", "Sucursales", "999", "wselsucu");
    range(d, "DeCli", "HaCli", "Clientes", "999999", "wseldeud");
    topics(d);
    tooltips(d, "Seleccionar", "Desplegar por Pantalla");
    graphicEntry(d);
    // Its report runs with a decimal comma.
    d.numberFormat({QLatin1Char(','), QLatin1Char('.')});
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.checkRange("DSuc", "HSuc", "Verificar Rango de Sucursales");
    d.checkRange("DeCli", "HaCli", "Verificar Rango de Clientes");
    // Branches go before customers here, at indexes 2 to 5, although ptotvecl binds them to its
    // SQL in another order.
    d.report("ptotvecl", {"DFch", "HFch", "DSuc", "HSuc", "DeCli", "HaCli"});
    d.onStart(defaults(
        {{"DeCli", Value(1)}, {"HaCli", Value(999999)}, {"DSuc", Value(0)}, {"HSuc", Value(99)}}));
    registerParamDialog(d);
}

// --------------------------------------------------------------- wvtiuxdi

void wvtiuxdi() {
    ParamDef d("wvtiuxdi", "WVtIUxDi", "Venta Diaria Importes/Unidades", 264213);
    d.period("DFch", "HFch");
    range(d, "dfa", "hfa", "Familias", "999", "wselfami");
    // Each sub-family picker is handed the family of its own end.
    d.field("dsfa", num(), Mask("999"), "Subfamilias")
        .picker("wselsfam", {PickArg::of("dfa"), PickArg::self()});
    // Unlike subFamilies(), no condition holds this picker back when the families differ. With
    // families 1 to 999 the lower field's picker is handed 1 and this one 999.
    d.field("hsfa", num(), Mask("999"), "-")
        .picker("wselsfam", {PickArg::of("hfa"), PickArg::self()});
    d.field("mon", num(), Mask("99"), "Moneda").picker("wselmone");
    topics(d);
    tooltips(d, "Seleccionar", "Desplegar por Pantalla");
    graphicEntry(d);
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.checkRange("dfa", "hfa", "Verificar Rango de Familias");
    d.checkRange("dsfa", "hsfa", "Verificar Rango se SubFamilias");
    // True means refused: zero and negative currencies do not pass.
    d.check([](DialogScreen& s) { return s["mon"].num().sign() <= 0; }, "Verificar Moneda");
    d.report("pvtiuxdi", {"DFch", "HFch", "dfa", "hfa", "dsfa", "hsfa", "mon"});
    d.onStart(defaults({{"dfa", Value(1)},
                        {"hfa", Value(999)},
                        {"dsfa", Value(1)},
                        {"hsfa", Value(999)},
                        {"mon", Value(1)}}));
    registerParamDialog(d);
}

// --------------------------------------------------------------- wvisfecl

void wvisfecl() {
    ParamDef d("wvisfecl", "WVisFeCl", "Reporte Visitas x Cli. y Fec.", 262488, ParamKind::OldForm);
    range(d, "DCor", "HCor", "Corredor", "999", "wselcorr");
    range(d, "DCli", "HCli", "Cliente", "999,999", "wseldeud");
    d.period("DFec", "HFec");
    topics(d);
    tooltips(d, "Elegir Deudor o Corredor", "Emitir por Pantalla");
    // Enter and Confirmar keep the medium used last.
    d.on("ENTER", [](DialogScreen& s) { s.runEvent(QStringLiteral("POSTENTER")); });
    d.checkPeriod("DFec", "HFec", u("Verificar Período"));
    d.checkRange("DCli", "HCli", "Verificar Rango de Clientes");
    d.checkRange("DCor", "HCor", "Verificar Rango de Corredores");
    // The arguments run customers, period, brokers, while the screen shows brokers, customers,
    // period.
    d.report("rvisfecl", {"DCli", "HCli", "DFec", "HFec", "DCor", "HCor"});
    d.onStart(defaults(
        {{"DCor", Value(1)}, {"HCor", Value(999)}, {"DCli", Value(1)}, {"HCli", Value(999999)}}));
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wrpxcli

void wrpxcli() {
    ParamDef d("wrpxcli", "WRPxCli", "Remitos Pendientes x Clientes", 262427);
    d.period("DesdeF", "HastaF");
    d.field("DesdeC", num(), Mask("999,999"), "Clientes").help("Desdecli").picker("wseldeud");
    d.field("HastaC", num(), Mask("999,999"), "-").help("Hastacli").picker("wseldeud");
    // With these two, all four fields have a named topic, which is why this dialog does not call
    // topics().
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    tooltips(d, "Seleccionar Cliente", "Emitir por Pantalla");
    d.tooltip("Confirmar", "Confirmar");
    d.checkRange("DesdeC", "HastaC", "Verificar Rango de Clientes");
    d.checkPeriod("DesdeF", "HastaF", u("Verificar Período"));
    d.reportBy([](DialogScreen&, const QString& out) {
        // The period leads here, unlike in wclivent, because runPending reads the dates at 0 and 1
        // and the customers at 2 and 3.
        const QStringList four{"DesdeF", "HastaF", "DesdeC", "HastaC"};
        if (out == QLatin1String("SCR") || out == QLatin1String("PRN"))
            return ParamRun{u("rrpxcli"), four, TailForm::Dest};
        // Both programs end in runPending and so list the same notes; only the tail of arguments
        // that describes the output differs.
        return ParamRun{u("rexprpxc"), four, TailForm::FileFormatDest};
    });
    // No dates are set here, as the list covers only what lies beyond the period.
    d.onStart(defaults({{"DesdeC", Value(1)}, {"HastaC", Value(999999)}}));
    registerParamDialog(d);
}

}  // namespace

// Each call builds and registers one dialog, independent of the others. A new dialog needs its
// call here to become known.
void registerDialogs() {
    wvxpxcxu();
    wvxpxcui();
    wvtsxhyc();
    wclivent();
    wtotvecl();
    wvtiuxdi();
    wvisfecl();
    wrpxcli();
}

}  // namespace vuk::reports::products
