// The customers' branches of activity: their list (classic pattern), their
// record screen, the report of branches with their customers and the sales
// by branch of activity with its dialog.

#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/frames/param.h"
#include "framework/frames/record.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "salesref/parts.h"
#include "values/utf8.h"

namespace vuk::salesref {

using namespace ui;
using report::Row;

namespace {

// One help topic serves the list, its two filters, the branch record and the sales dialog.
inline constexpr int kHelp = 262466;

// The row's code by reference; the code that comes back goes into its cell.
void openBranch(ListScreen& s) {
    s.call("tramos", {s["Cod_ramo"]});
    // The save comes after the call because the called program may change Cod_ramo; saved earlier,
    // the row would keep the old code.
    s.saveTemp();
}

// Builds only the definition; the handlers run later on the live ListScreen. The programs are
// called by name, so "tramos", "wrepram" and "wvenram" must stay the same as the names registered
// for them further down.
ListDef branchList() {
    ListDef d("wtraramv", "WTraRamV", "Trabajar con Ramos Clientes", kHelp);
    d.argument();
    d.bannerPicture("bansupv");
    d.filter("Codigo", num(), Mask("999"), u("Código >=")).help("Ramcod").helpContext(kHelp);
    d.filter("Nombre", txt(30), caps(30), "Nombre ::").upper().help("Ramdes").helpContext(kHelp);
    // The filters bind by position: Codigo is the lower limit of the code, Nombre the start of the
    // description. With 10 and "CO" the list shows the branches from code 10 upwards whose
    // description begins with CO.
    d.statement(
        "SELECT [Des_ramo], [Cod_ramo] FROM [RAMOS] WITH (NOLOCK) WHERE ([Cod_ramo] >= ?) AND "
        "([Des_ramo] LIKE ?) ORDER BY [Cod_ramo] ",
        {Param::field("Codigo"), Param::prefix("Nombre", 30)});
    d.optionColumn(" Op. ");
    d.column(u(" Código "), "Cod_ramo", num(), Mask("999")).helpContext(327697);
    d.column(u(" Descripción "), "Des_ramo", txt(30), chars(30)).upper();

    d.pattern(Pattern::Classic);
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Agregar", "Ingresar Ramos");
    d.tooltip("Editar", "1=Editar Ramos");
    d.tooltip("Visualizar", u("Ver Información"));
    d.tooltip("Eliminar", u("Eliminar Información"));
    d.tooltip("Imprimir", "Emite Reportes ->F3");
    // A button has two names. The first, "Reporte Ventas", is the one arrange and hide use; the
    // last, "VENRAM", is the event, shared with the keys, the menu order and the handler set by
    // d.on. Renaming one means changing its own group of uses.
    d.addButton("Reporte Ventas", "Reporte", "Reporte de Ventas por Ramo", "VENRAM");
    d.addButton("RepRam", "Reporte", "Emite Reporte de Ramos", "REPRAM");
    d.addButton("Agenda", "agenda", "Emite Reporte de Agenda de Clientes", "AGENDA");
    d.arrange({"Confirmar", "Salir", "Renovar", "Ayuda", "Agregar", "Editar", "Reporte Ventas",
               "RepRam", "Agenda", "Visualizar", "Eliminar", "Elegir", "Imprimir"});
    // Hiding takes away the buttons, not their events: the four still stand in menuOrder and have
    // handlers, and F3 names IMPRIMIR.
    d.hide({"Visualizar", "Eliminar", "Elegir", "Imprimir"});
    d.key(Key::F2, KeyAction::run({"PANEL ID ON/OFF", "REPRAM"}));
    d.key(Key::F3, KeyAction::run({"AGENDA", "IMPRIMIR"}));
    d.key(Key::F7, "VENRAM");
    d.key(Key::F8, KeyAction::next());
    for (Key k : {Key::F9, Key::F10, Key::F11, Key::F12}) d.key(k, KeyAction::none());
    d.menuOrder = {"PANEL ID ON/OFF", "REPRAM",     "AGENDA",   "AGREGAR",  "VENRAM",
                   "EDITAR",          "VISUALIZAR", "ELIMINAR", "IMPRIMIR", "ELEGIR"};

    d.walkWith({u(kUnknownOption), false, WalkReload::EveryTop});
    // Option 1 typed in a row and the Editar button open the record through the same function; the
    // button also marks the row as edited.
    d.option('1', openBranch);
    d.on("AGREGAR", [](ListScreen& s) {
        // Code 0 is the blank key, which together with newWhenBlank on the record screen opens it
        // for a new branch. The literal is no cell of the list, so the reload is what brings the
        // new branch in.
        s.call("tramos", {0});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        openBranch(s);
        s.markEdited();
    });
    d.on("REPRAM", [](ListScreen& s) { s.call("wrepram", {0}); });
    d.on("VENRAM", [](ListScreen& s) { s.call("wvenram", {0}); });
    d.on("AGENDA", [](ListScreen& s) { s.call("winfagde", {0}); });
    // No row is deleted here, the handler only asks for a reload. The check on the branch's
    // customers belongs to the record screen.
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("VISUALIZAR", nothing);
    d.on("IMPRIMIR", nothing);
    d.on("ELEGIR", nothing);
    return d;
}

// ---------------------------------------------------------------- tramos

RecordDef branch() {
    RecordDef d("tramos", "TRamos", "Ramos de Actividad", kHelp);
    d.number = 9205;
    d.args({"Cod_ramo"});
    d.newWhenBlank();
    // The key rule turns away codes of 0 or less. The check names DEUDOR, whose rows point to a
    // branch through their own Cod_ramo.
    d.section(92051, "RAMOS")
        .title(" Ramos ")
        .keyRule(codeRequired())
        .check("DEUDOR", "Cod_ramo", {"Nro_deudor"}, " Clientes ");
    d.key("Cod_ramo", num(), Mask("999"), u("Código")).helpContext(327697);
    d.header();
    d.field("Des_ramo", txt(30), caps(30), u("Descripción")).upper().check([](Screen& s) {
        return described(s, "Des_ramo");
    });
    d.confirmField();
    return d;
}

// ---------------------------------------------------------------- wrepram

// Every branch of activity with its number of customers, in code order.
Report branchesReport() {
    // The outer join keeps the branches without customers. COUNT takes C.[Nro_deudor] and not the
    // row, because such a branch still yields one joined row, with nulls on the customer side: it
    // counts 0, where COUNT(*) would say 1. The last number of a column is its position in the
    // SELECT, from 0.
    Report r(QStringLiteral("Ramos"));
    r.footer(issuedBy())
        .query(QStringLiteral("wrepram.rows"),
               "SELECT R.[Cod_ramo], R.[Des_ramo], COUNT(C.[Nro_deudor]) FROM [RAMOS] R WITH "
               "(NOLOCK) LEFT OUTER JOIN [DEUDOR] C WITH (NOLOCK) ON C.[Cod_ramo] = R.[Cod_ramo] "
               "GROUP BY R.[Cod_ramo], R.[Des_ramo] ORDER BY R.[Cod_ramo] ")
        .column(u("Código"), 6, QStringLiteral("999"), 0)
        .column(u("Descripción"), 30, QString(), 1)
        .count()
        .column(QStringLiteral("Clientes"), 9, QStringLiteral("999,999"), 2)
        .sum()
        .grandTotal(QStringLiteral("Total"))
        .carry(false);
    return r;
}

void wrepram(Args&) {
    // Static, so that what issueReport leaves in it is still there at the next call.
    static OutputChoice kept;
    issueReport(QStringLiteral("Ramos"), true, kept, &branchesReport);
}

// ---------------------------------------------------------------- wvenram

void registerSalesDialog() {
    ParamDef d("wvenram", "WVenRam", "Ventas por Ramo", kHelp);
    d.period("DFch", "HFch");
    d.field("DRamo", num(), Mask("999"), "Ramos").picker("wselramo");
    d.field("HRamo", num(), Mask("999"), "-").picker("wselramo");
    d.field("Moneda", num(), Mask("99"), "Moneda").picker("wselmone");
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.checkRange("DRamo", "HRamo", "Verificar Rango de Ramos");
    // These names are passed by position: salesByBranch reads them as a[0] to a[4]. A change of
    // order here needs the same change there.
    d.report("rvenram", {"DFch", "HFch", "DRamo", "HRamo", "Moneda"});
    // The starting range runs up to 999, the highest code the mask admits. It begins at 1, so
    // customers with branch 0 stay out unless the user lowers it.
    d.onStart([](DialogScreen& s) {
        s["DRamo"] = Value(1);
        s["HRamo"] = Value(999);
        s["Moneda"] = Value(1);
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- rvenram

const Num kZero = Num::fromRaw(0, 2);

// The sign a document's type gives its total in the sales: invoices and
// debit notes add, credit notes take away, the rest are no sales.
int salesSign(const QString& type) {
    // Only the first two letters count, and in capitals: "FCA" gives 1, "NCB" gives -1, while "RC"
    // and "fc" give 0.
    if (type.startsWith(QLatin1String("FC")) || type.startsWith(QLatin1String("DC"))) return 1;
    if (type.startsWith(QLatin1String("NC"))) return -1;
    return 0;
}

// rvenram(from, to, first branch, last branch, currency, file, format,
// destination): per branch of activity and customer, the confirmed sales of
// the period in the currency, through DOCUME_DIA.
void salesByBranch(Args& a) {
    // The first five arguments are required; the output ones after them are left to
    // outputFromArgs.
    if (a.size() < 5) return;
    const Date from = a[0].date(), to = a[1].date();
    const int first = int(a[2].toInt()), last = int(a[3].toInt());
    const int currency = int(a[4].toInt());
    // The branch is the one the customer has now, since the document's own row supplies none:
    // moving a customer moves his past sales too. The outer join keeps sales whose branch code has
    // no row in RAMOS.
    auto& st = db().prepare(
        QStringLiteral("rvenram.docs"),
        "SELECT D.[DocuTip], D.[DocuTotal], C.[Cod_ramo], R.[Des_ramo], C.[Nro_deudor], "
        "C.[Nom_deudor] FROM [DOCUME] D WITH (NOLOCK) INNER JOIN [DEUDOR] C WITH (NOLOCK) ON "
        "C.[Nro_deudor] = D.[Nro_deudor] LEFT OUTER JOIN [RAMOS] R WITH (NOLOCK) ON R.[Cod_ramo] "
        "= C.[Cod_ramo] WHERE (D.[DocuFchEmi] >= ?) AND (D.[DocuFchEmi] <= ?) AND "
        "(D.[DocuMoneda] = ?) AND (D.[DocuStatus] >= 0) AND (C.[Cod_ramo] >= ?) AND "
        "(C.[Cod_ramo] <= ?) ");
    // The order is that of the question marks, not of the arguments: the currency goes before the
    // branches. Both ends of the period are included, and an empty end becomes 31/12/9999, which
    // leaves the period open.
    st.bindAll({Value(from.isEmpty() ? Date::empty() : from),
                Value(to.isEmpty() ? Date(9999, 12, 31) : to), Value(currency), Value(first),
                Value(last)});
    struct Sum {
        QString branchName, name;
        Num amount = kZero;
    };
    // The query has no ORDER BY; the map's key order gives the rows by branch and then customer,
    // as the grouping needs. Keys (2,3), (1,40), (1,7) come out as (1,7), (1,40), (2,3).
    std::map<std::pair<int, int>, Sum> by;  // branch of activity, customer
    int r = st.fetchFirst();
    for (; r == data::kRow; r = st.fetchNext()) {
        const int sign = salesSign(st.str(0));
        // Skipped before the map is touched, so a customer with no sales documents gets no row.
        // One whose credit notes cancel his invoices keeps a row with 0.00.
        if (!sign) continue;
        Sum& s = by[{int(st.integer(2)), int(st.integer(4))}];
        const Num total = st.num(1, 2);
        // An invoice of 1000.00, a debit note of 50.00 and a credit note of 200.00 leave 850.00.
        s.amount = sign > 0 ? s.amount + total : s.amount - total;
        s.branchName = st.str(3).trimmed();
        s.name = st.str(5).trimmed();
    }
    st.close();
    // The loop also ends when a read fails. The sums so far would then look like a full report, so
    // the error is shown and nothing is issued.
    if (r != data::kNoMoreRows) {
        services().error(st.lastError());
        return;
    }
    std::vector<Row> rows;
    for (const auto& [k, s] : by)
        rows.push_back({Value(k.first), Value(Text(30, s.branchName)), Value(k.second),
                        Value(Text(30, s.name)), Value(s.amount)});
    // Works on the dates as given, so an open end prints as a blank and not as the year 9999.
    const auto day = [](const Date& d) { return d.isEmpty() ? QString() : formatDate(d); };
    Report rep(QStringLiteral("Ventas por Ramo"));
    rep.footer(issuedBy())
        .param(u("Período %1 - %2   Ramos %3 - %4   Moneda %5")
                   .arg(day(from), day(to))
                   .arg(first)
                   .arg(last)
                   .arg(currency))
        .rows(std::move(rows))
        .column(QStringLiteral("Ramo"), 5, QStringLiteral("999"), 0)
        .hidden()
        .column(u("Descripción"), 30, QString(), 1)
        .hidden()
        .column(QStringLiteral("Cliente"), 7, QStringLiteral("999,999"), 2)
        .column(QStringLiteral("Nombre"), 30, QString(), 3)
        .column(QStringLiteral("Importe"), 16, QStringLiteral("-999,999,999.99"), 4)
        .sum()
        .group({0},
               [](const Row& row) {
                   // The two hidden columns are still in the row, and this heading reads them:
                   // branch 7 with description TALLERES gives "Ramo 007 TALLERES".
                   return u("Ramo %1 %2")
                       .arg(row[0].toInt(), 3, 10, QChar('0'))
                       .arg(row[1].str().trimmed());
               })
        .grandTotal(QStringLiteral("Total General"))
        .carry(false);
    rep.run(outputFromArgs(a, TailForm::FileFormatDest));
}

}  // namespace

// Puts the screens and reports under the names by which they call one another: the list calls
// "wrepram", the dialog hands over to "rvenram".
void registerBranches() {
    registerList(branchList());
    registerRecord(branch());
    registerSalesDialog();
    auto& reg = Registry::instance();
    reg.add("wrepram", wrepram, "WRepRam");
    reg.add("rvenram", salesByBranch, "RVenRam");
}

}  // namespace vuk::salesref
