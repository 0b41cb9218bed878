// The programs reached from the earnings and deductions list: the item's
// record screen thabyde, its associated contributions thydapo, its account
// timphyd, its view wverhod, the cards wfichhyd, the formula view wveforl
// and the abbreviated listing rabhade.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/help.h"
#include "framework/frames/list.h"
#include "framework/frames/param.h"
#include "framework/frames/record.h"
#include "framework/output/report.h"
#include "payroll/parts.h"
#include "payroll/rules.h"

namespace vuk::payroll {

using namespace ui;

namespace {

const std::vector<std::pair<QString, QString>>& kinds() {
    static const std::vector<std::pair<QString, QString>> k{
        {"F", "Fijo"}, {"V", "Variable"}, {"A", "Aporte"}, {u("R"), u("Retención")}};
    return k;
}

bool nextItemCode(RecordScreen& s) {
    auto& st =
        db().prepare(u("thabyde_next"), u("SELECT MAX([Cod_hade]) FROM [HABYDE] WITH (NOLOCK) "));
    // A code another workstation takes meanwhile is drawn again by the frame.
    const int64_t top = st.fetchFirst() == data::kRow ? st.integer(0) : 0;
    st.close();
    if (top >= 999) {
        s.error(u("No quedan códigos de Haberes y Descuentos"));
        return false;
    }
    s[u("Cod_hade")] = Value(Num(top + 1));
    return true;
}

bool movementKnown(RecordScreen& s) {
    const QString m = s[u("Tmo_hade")].str().trimmed();
    if (m == QLatin1String("HAB") || m == QLatin1String("DES")) return true;
    s.error(u("El movimiento debe ser HAB o DES"));
    return false;
}

void registerItemRecord() {
    RecordDef d("thabyde", "THaByDe", "Haberes y Descuentos", 262934);
    d.number = 14106;
    d.args({"Cod_hade"}).openOnKey().newWhenBlank();
    d.section(141061, "HABYDE")
        .title(" Haberes y Descuentos ")
        .check("LIQMOV", "Cod_hade", {"Cod_hade"}, u(" Movimientos de Liquidación "))
        .check("HYDAPO", "Cod_hadeA", {"Cod_hade"}, " Aportes Asociados ")
        .newKey(nextItemCode)
        .confirmRule(movementKnown);
    d.key("Cod_hade", num(), Mask("999"), u("Código"));
    d.header();
    d.field("Des_hade", txt(25), caps(25), "Detalle").upper();
    d.field("Tmo_hade", txt(3), caps(3), "Movimiento")
        .upper()
        .choices({{"HAB", "Haber"}, {"DES", "Descuento"}});
    d.field("Tli_hade", txt(3), caps(3), u("Liquidación")).upper().picker("wtiliq");
    d.field("FioVar_had", txt(1), caps(1), "Tipo").upper().choices(kinds());
    d.field("Form_hade", num(), Mask("999"), u("Fórmula"));
    d.field("Pcal_hade", num(), Mask("9999"), u("Parámetro de Cálculo"));
    d.field("Cod_imputa", num(2), Mask("9999.99"), "Cuenta").readOnly();
    d.confirmField();
    registerRecord(d);
}

// The associated item must be a contribution or a withholding.
bool contributionItem(RecordScreen& s) {
    auto& st = db().prepare(u("thydapo_item"),
                            u("SELECT [Des_hade], [FioVar_had] FROM [HABYDE] WITH (NOLOCK) "
                              "WHERE ([Cod_hade] = ?) "));
    st.bind(0, s[u("Cod_hadeA")]);
    const bool found = st.fetchFirst() == data::kRow;
    const QString desc = found ? st.str(0) : QString();
    const QString kind = found ? st.str(1) : QString();
    st.close();
    if (!found) return s.missing(u("Haber o Descuento"));
    if (kind != QLatin1String("A") && kind != QLatin1String("R")) {
        s.error(u("Debe ser un (A)porte o (R)etención"));
        return false;
    }
    s[u("DesAporte")] = Value(Text(25, desc));
    return true;
}

// thydapo: code, kind, Pcal_hade, all handed back as they came.
void registerContributions() {
    RecordDef d("thydapo", "THyDApo", "Aportes Asociados", 262934);
    d.number = 14108;
    d.args({"Cod_hade", "ArgKind", "ArgPcal"}).openOnKey();
    d.var("ArgKind", Value(Text(1))).var("ArgPcal", Value(Num(0)));
    d.section(141081, "HABYDE").notNavigable().title(" Haberes y Descuentos ");
    d.key("Cod_hade", num(), Mask("999"), u("Código")).readOnly();
    d.beside("Des_hade", txt(25), chars(25)).readOnly();
    d.confirmField();
    d.section(141082, "HYDAPO")
        .title(" Aportes Asociados ")
        .heading("Aportes")
        .lookup("HABYDE", "Cod_hade", "Cod_hadeA", "Des_hade", "DesAporte")
        .keyRule(contributionItem);
    d.key("Cod_hadeA", num(), Mask("999"), "Aporte").picker("wselhade").handCurrent();
    d.readout("DesAporte", txt(25), chars(25));
    registerRecord(d);
}

// ---------------------------------------------------------------- timphyd, wverhod

bool noItemHanded(DialogScreen& s) {
    if (s[u("Cod_hade")].toInt() != 0) return false;
    s.error(u(kNoItem));
    s.close();
    return true;
}

bool readItem(DialogScreen& s) {
    auto& st = db().prepare(
        u("payroll_item_read"),
        u("SELECT [Des_hade], [Tmo_hade], [Tli_hade], [FioVar_had], [Form_hade], [Pcal_hade], "
          "[Cod_imputa] FROM [HABYDE] WITH (NOLOCK) WHERE ([Cod_hade] = ?) "));
    st.bind(0, s[u("Cod_hade")]);
    const bool found = st.fetchFirst() == data::kRow;
    if (found) {
        s[u("Des_hade")] = Value(Text(25, st.str(0)));
        s[u("Tmo_hade")] = Value(Text(3, st.str(1)));
        s[u("Tli_hade")] = Value(Text(3, st.str(2)));
        s[u("FioVar_had")] = Value(Text(1, st.str(3)));
        s[u("Form_hade")] = Value(st.integer(4));
        s[u("Pcal_hade")] = Value(st.integer(5));
        s[u("Cod_imputa")] = Value(st.num(6, 2));
    }
    st.close();
    if (!found) {
        s.error(u("No existe \"Haber o Descuento\"."));
        s.close();
    }
    return found;
}

void itemFields(DialogDef& d, bool accountTyped) {
    d.arguments({"Cod_hade"});
    d.field("Cod_hade", num(), Mask("999"), u("Código")).readOnly();
    d.field("Des_hade", txt(25), chars(25), "Detalle").readOnly();
    if (!accountTyped) {
        d.field("Tmo_hade", txt(3), chars(3), "Movimiento").readOnly();
        d.field("Tli_hade", txt(3), chars(3), u("Liquidación")).readOnly();
        d.field("FioVar_had", txt(1), chars(1), "Tipo").readOnly();
        d.field("Form_hade", num(), Mask("999"), u("Fórmula")).readOnly();
        d.field("Pcal_hade", num(), Mask("9999"), u("Parámetro de Cálculo")).readOnly();
    } else {
        for (const char* v : {"Tmo_hade", "Tli_hade", "FioVar_had"}) d.declareVar(v, txt(3));
        d.declareVar("Form_hade", num());
        d.declareVar("Pcal_hade", num());
    }
    auto f = d.field("Cod_imputa", num(2), Mask("9999.99"), "Cuenta");
    if (!accountTyped) f.readOnly();
    d.on("START", [accountTyped](DialogScreen& s) {
        if (noItemHanded(s) || !Context::instance().hasDb() || !readItem(s)) return;
        if (accountTyped) s.focusOn(u("Cod_imputa"));
    });
}

void registerImputation() {
    DialogDef d("timphyd", "TImpHyD", u("Imputación Contable"), 262934);
    itemFields(d, true);
    d.on("ENTER", [](DialogScreen& s) {
        const Num account = s[u("Cod_imputa")].num().rounded(2);
        if (account.sign() != 0) {
            auto& st = db().prepare(
                u("timphyd_account"),
                u("SELECT [Cod_imputa] FROM [IMPUTA] WITH (NOLOCK) WHERE ([Cod_imputa] = ?) "));
            st.bind(0, Value(account));
            const bool found = st.fetchFirst() == data::kRow;
            st.close();
            if (!found) {
                s.error(u("No existe \"Cuenta\"."));
                return;
            }
        }
        auto& up = db().prepare(u("timphyd_set"),
                                u("UPDATE [HABYDE] SET [Cod_imputa] = ? WHERE ([Cod_hade] = ?) "));
        up.bindAll({Value(account), s[u("Cod_hade")]});
        if (up.execute() != data::kRow) {
            s.error(u("No se pudo grabar la imputación: %1").arg(up.lastError()));
            return;
        }
        s.close();
    });
    registerDialog(d);
}

void registerItemView() {
    DialogDef d("wverhod", "WVerHoD", "Haber o Descuento", 262934);
    itemFields(d, false);
    d.hide({"Confirmar"});
    d.on("ENTER", [](DialogScreen& s) { s.close(); });
    registerDialog(d);
}

// ---------------------------------------------------------------- listings

// The items from a code on, each with its associated items in one text.
std::vector<report::Row> itemRows(int from) {
    std::vector<report::Row> rows;
    if (!Context::instance().hasDb()) return rows;
    auto& st = db().prepare(
        u("payroll_item_cards"),
        u("SELECT H.[Cod_hade], H.[Des_hade], H.[Tmo_hade], H.[Tli_hade], H.[FioVar_had], "
          "H.[Form_hade], H.[Pcal_hade], H.[Cod_imputa], A.[Cod_hadeA] FROM [HABYDE] H WITH "
          "(NOLOCK) LEFT JOIN [HYDAPO] A WITH (NOLOCK) ON A.[Cod_hade] = H.[Cod_hade] WHERE "
          "(H.[Cod_hade] >= ?) ORDER BY H.[Cod_hade], A.[Cod_hadeA] "));
    st.bind(0, Value(from));
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        const int code = int(st.integer(0));
        const QString assoc = st.isNull(8) ? QString() : QString::number(st.integer(8));
        if (!rows.empty() && rows.back()[0].toInt() == code) {
            QString all = rows.back()[8].str();
            rows.back()[8] = Value(all.isEmpty() ? assoc : all + u(", ") + assoc);
            continue;
        }
        rows.push_back({Value(code), Value(st.str(1)), Value(st.str(2)), Value(st.str(3)),
                        Value(st.str(4)), Value(st.integer(5)), Value(st.integer(6)),
                        Value(st.num(7, 2)), Value(assoc)});
    }
    st.close();
    return rows;
}

// rfichhyd: from code, then file, format, destination.
void cardsReport(Args& a) {
    Report r(u("Fichas de Haberes y Descuentos"));
    r.param(u("Desde Código"), QString::number(a.empty() ? 0 : a[0].toInt()))
        .rows(itemRows(a.empty() ? 0 : int(a[0].toInt())))
        .column(u("Código"), 3, "999", 0)
        .column("Detalle", 25, "", 1)
        .column("H/D", 3, "", 2)
        .column("Liq.", 4, "", 3)
        .column("Tipo", 4, "", 4)
        .column(u("Fórm."), 5, "999", 5)
        .column("Par.", 5, "9999", 6)
        .column("Cuenta", 8, "9999.99", 7)
        .column("Aportes Asociados", 30, "", 8)
        .noGrandTotal();
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// rabhade: destination. Every item in code order.
void shortListing(Args& a) {
    std::vector<report::Row> rows;
    for (auto& row : itemRows(0)) rows.push_back({row[0], row[1], row[2], row[3], row[4], row[5]});
    Report r(u("Haberes y Descuentos"));
    r.rows(std::move(rows))
        .column(u("Código"), 3, "999", 0)
        .column("Detalle", 25, "", 1)
        .column("H/D", 3, "", 2)
        .column("Liq.", 4, "", 3)
        .column("Tipo", 4, "", 4)
        .column(u("Fórmula"), 7, "999", 5)
        .noGrandTotal();
    r.run(outputFromArgs(a, TailForm::Dest));
}

void registerCards() {
    ParamDef d("wfichhyd", "WFichHyD", "Fichas de Haberes y Descuentos", 262934);
    d.arguments({"Cod_hade"});
    d.field("Cod_hade", num(), Mask("999"), u("Desde Código")).picker("wselhade");
    d.report("rfichhyd", {"Cod_hade"});
    registerParamDialog(d);
}

// The formula view's own help: every formula code with its meaning, and the
// order and bases the computation keeps.
constexpr int kFormulaHelp = 262940;

QString formulaHelp() {
    QString rows;
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 900, 902, 906, 910, 920, 930, 931})
        rows += u("<tr><td>%1</td><td>%2</td></tr>")
                    .arg(code)
                    .arg(formulaMeaning(code).toHtmlEscaped());
    return u("<h2>Fórmulas de Liquidación</h2>"
             "<table><tr><th>Fórmula</th><th>Calcula</th></tr>") +
           rows +
           u("</table><p>Una fórmula que no figura aquí detiene la liquidación con el código y "
             "el nombre del concepto, sin grabar nada.</p>"
             "<p>Bases: la base de un aporte o del IRPF es la suma de los conceptos que lo "
             "tienen entre sus Aportes Asociados; los haberes suman y los descuentos restan. "
             "Gravado es lo que tiene asociado el aporte jubilatorio.</p>"
             "<p>Orden por funcionario: se valorizan las cantidades (horas, días); luego "
             "licencia, antigüedad y aguinaldo; luego los aportes (jubilatorio con su tope, "
             "FONASA, FRL); luego el salario vacacional, que usa sus tasas; luego el IRPF, que "
             "deduce los aportes personales y los hijos a cargo; al final las retenciones sobre "
             "el líquido y el redondeo. Cada línea se redondea a centésimos una sola vez.</p>"
             "<p>Valor hora: sueldo mensual / horas del mes de los Parámetros de Liquidación, "
             "por el factor del Parámetro de Cálculo (100 simple, 200 doble). Valor día: sueldo "
             "mensual / días del mes.</p>"
             "<p>Un concepto se calcula en las liquidaciones de su tipo, o en todas si no "
             "tiene tipo. Una línea ingresada a mano nunca se reemplaza: el concepto calculado "
             "no se calcula para ese funcionario.</p>");
}

// wveforl: formula code. The items that formula computes.
void registerFormulaView() {
    ListDef d("wveforl", "WVeForL", u("Fórmula de Liquidación"), kFormulaHelp);
    registerHelpPage(kFormulaHelp, formulaHelp());
    d.header = Header::None;
    d.pattern(Pattern::Classic);
    d.without({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    d.key(Key::F3, KeyAction::none()).key(Key::F6, KeyAction::none());
    d.noEnter();
    d.filter("Formula", num(), Mask("999"), u("Fórmula")).readOnly();
    d.statement("W14113",
                "SELECT [Cod_hade], [Des_hade], [Tmo_hade], [Tli_hade], [FioVar_had] FROM "
                "[HABYDE] WITH (NOLOCK) WHERE ([Form_hade] = ?) ORDER BY [Cod_hade] ",
                {Param::field("Formula")});
    d.column(" Codigo ", "Cod_hade", num(), Mask("999"));
    d.column(" Detalle ", "Des_hade", txt(25), chars(25));
    d.column(" H/D ", "Tmo_hade", txt(3), chars(3));
    d.column(" Liqu. ", "Tli_hade", txt(3), chars(3));
    d.column(" Tipo ", "FioVar_had", txt(1), chars(1));
    d.on("START", [](ListScreen& s) {
        if (Field* f = s.field(QStringLiteral("Pgmname"))) f->visible = false;
        const Args* a = s.launcherArguments();
        s[u("Formula")] = Value(a && !a->empty() ? (*a)[0].toInt() : 0);
    });
    registerList(d);
}

}  // namespace

void registerItemPrograms() {
    registerItemRecord();
    registerContributions();
    registerImputation();
    registerItemView();
    registerCards();
    registerFormulaView();
    Registry& r = Registry::instance();
    r.add("rfichhyd", cardsReport, "RFichHyD");
    r.add("rabhade", shortListing, "RAbHaDe");
}

}  // namespace vuk::payroll
