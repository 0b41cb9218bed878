// A run's movements: the employees of the run wverliqf, the movements by
// employee wmovxfu and by item wmovxhd with the movement's dialog tliqmov,
// one item across the employees wrascon, and the export wexpliq. Every
// write goes through the store, which judges the run's lock under lock.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/list.h"
#include "framework/output/report.h"
#include "payroll/parts.h"
#include "payroll/store.h"

namespace vuk::payroll {

using namespace ui;

namespace {

// A list over one run, handed its type and date: both shown read-only above
// the grid, no session header; the grid loads at once.
void oneRunList(ListDef& d) {
    d.header = Header::None;
    d.pattern(Pattern::Classic);
    d.filter("RTipo", txt(3), caps(3), "Tipo").readOnly();
    d.filter("RFecha", date(), Mask("99/99/9999"), "Fecha").readOnly();
    d.on("START", [](ListScreen& s) {
        if (Field* f = s.field(QStringLiteral("Pgmname"))) f->visible = false;
        const Args* a = s.launcherArguments();
        if (!a) return;
        s["RTipo"] = Value(Text(3, a->empty() ? QString() : runType((*a)[0])));
        s["RFecha"] = Value(a->size() > 1 ? (*a)[1].date() : Date());
    });
}

void readOnlyRunList(ListDef& d) {
    oneRunList(d);
    d.without({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Imprimir"});
    d.key(Key::F3, KeyAction::none()).key(Key::F6, KeyAction::none());
    d.noEnter();
}

// The employee's earnings, deductions and net of one run, by employee.
const char* kByEmployee =
    "SELECT M.[Cod_per], P.[Priape_per], P.[Prinom_per], "
    "SUM(CASE WHEN H.[Tmo_hade] = 'HAB' THEN M.[LiqMovImp] ELSE 0 END) AS [Haberes], "
    "SUM(CASE WHEN H.[Tmo_hade] = 'DES' THEN M.[LiqMovImp] ELSE 0 END) AS [Descuentos], "
    "SUM(CASE WHEN H.[Tmo_hade] = 'HAB' THEN M.[LiqMovImp] WHEN H.[Tmo_hade] = 'DES' THEN "
    "-M.[LiqMovImp] ELSE 0 END) AS [Liquido] "
    "FROM [LIQMOV] M WITH (NOLOCK) JOIN [HABYDE] H WITH (NOLOCK) ON H.[Cod_hade] = M.[Cod_hade] "
    "LEFT JOIN [PERSON] P WITH (NOLOCK) ON P.[Cod_per] = M.[Cod_per] "
    "WHERE (M.[Liq_tipo] = ?) AND (M.[Fech_liq] = ?) "
    "GROUP BY M.[Cod_per], P.[Priape_per], P.[Prinom_per] ORDER BY M.[Cod_per] ";

void registerRunEmployees() {
    ListDef d("wverliqf", "WVerLiqF", "Funcionarios en la Liquidación", 262935);
    readOnlyRunList(d);
    d.statement("W14111", kByEmployee, {Param::field("RTipo"), Param::field("RFecha")});
    d.column(" Func. ", "Cod_per", num(), Mask("999999"));
    d.column(" Apellido ", "Priape_per", txt(16), chars(16));
    d.column(" Nombre ", "Prinom_per", txt(15), chars(15));
    d.column(" Haberes ", "Haberes", num(2), Mask("99,999,999.99"));
    d.column(" Descuentos ", "Descuentos", num(2), Mask("99,999,999.99"));
    d.column(u(" Líquido "), "Liquido", num(2), Mask("99,999,999.99"));
    registerList(d);
}

// The run's movements with the employee's and the item's names.
QString movementsStatement(const char* order) {
    return u("SELECT M.[Cod_per], P.[Priape_per], P.[Prinom_per], M.[Cod_hade], H.[Des_hade], "
             "H.[Tmo_hade], M.[LiqMovCan], M.[LiqMovImp] FROM [LIQMOV] M WITH (NOLOCK) "
             "LEFT JOIN [PERSON] P WITH (NOLOCK) ON P.[Cod_per] = M.[Cod_per] "
             "LEFT JOIN [HABYDE] H WITH (NOLOCK) ON H.[Cod_hade] = M.[Cod_hade] "
             "WHERE (M.[Liq_tipo] = ?) AND (M.[Fech_liq] = ?) AND (M.[%1] >= ?) ORDER BY ") +
           u(order);
}

void movementColumns(ListDef& d) {
    d.column(" Func. ", "Cod_per", num(), Mask("999999"));
    d.column(" Apellido ", "Priape_per", txt(16), chars(16));
    d.column(" Nombre ", "Prinom_per", txt(15), chars(15));
    d.column(" Cod. ", "Cod_hade", num(), Mask("999"));
    d.column(" Detalle ", "Des_hade", txt(25), chars(25));
    d.column(" H/D ", "Tmo_hade", txt(3), chars(3));
    d.column(" Cantidad ", "LiqMovCan", num(2), Mask("9,999,999.99"));
    d.column(" Importe ", "LiqMovImp", num(2), Mask("9,999,999,999.99"));
}

void editMovement(ListScreen& s) {
    s.call(QStringLiteral("tliqmov"),
           {s["RTipo"], s["RFecha"], Arg::byValue(s["Cod_per"]), Arg::byValue(s["Cod_hade"])});
}

void removeMovement(ListScreen& s) {
    if (s.rowCount() == 0) return;
    const QString what =
        QStringLiteral("%1 / %2").arg(s["Cod_per"].toInt()).arg(s["Cod_hade"].toInt());
    if (services().messageBox(u("¿Elimina el movimiento %1?").arg(what), u("Movimientos"),
                              kMsgYesNoDefNo) != kAnswerYes)
        return;
    QString error;
    if (!deleteMovement(db(),
                        {runType(s["RTipo"]), s["RFecha"].date(), int(s["Cod_per"].toInt()),
                         int(s["Cod_hade"].toInt())},
                        Date(services().today()), &error))
        s.error(error);
}

// wmovxfu and wmovxhd: type, date, user code. The run's movements from an
// employee or an item on: "1" changes one, Agregar adds, Eliminar deletes.
void registerMovementList(const char* program, const char* display, const char* caption,
                          const char* filterLabel, const char* column, const char* order) {
    ListDef d(program, display, caption, 262935);
    oneRunList(d);
    d.filter("Desde", num(),
             Mask(QString::fromLatin1(column) == QLatin1String("Cod_per") ? "999999" : "999"),
             u(filterLabel));
    d.statement(QStringLiteral("W%1").arg(QString::fromLatin1(display)),
                movementsStatement(order).arg(u(column)),
                {Param::field("RTipo"), Param::field("RFecha"), Param::field("Desde")});
    d.optionColumn(" Op. ");
    movementColumns(d);
    d.walkWith({u(kCheckOption), true, WalkReload::OnceKeep});
    d.option('1', editMovement);
    d.on("AGREGAR", [column](ListScreen& s) {
        Value per(0), hade(0);
        if (QString::fromLatin1(column) == QLatin1String("Cod_per"))
            per = Value(s["Desde"].toInt());
        else
            hade = Value(s["Desde"].toInt());
        s.call(QStringLiteral("tliqmov"), {s["RTipo"], s["RFecha"], per, hade});
        s.setReload(2);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (s.rowCount() == 0) return;
        editMovement(s);
        s.setReload(2);
    });
    d.on("ELIMINAR", [](ListScreen& s) {
        removeMovement(s);
        s.setReload(2);
    });
    d.tooltip("Agregar", "Ingresar Movimiento");
    d.tooltip("Editar", "1=Editar Movimiento");
    d.tooltip("Eliminar", "Eliminar Movimiento");
    d.hide({"Visualizar", "Elegir", "Imprimir"});
    d.key(Key::F6, "AGREGAR");
    registerList(d);
}

// ---------------------------------------------------------------- tliqmov

bool lookupName(const char* name, const char* sql, const Value& key, QStringList* cols) {
    auto& st = db().prepare(u(name), u(sql));
    st.bind(0, key);
    const bool found = st.fetchFirst() == data::kRow;
    if (found)
        for (int c = 0; c < st.columnCount(); ++c) *cols << st.str(c);
    st.close();
    return found;
}

bool knownPerson(DialogScreen& s) {
    QStringList c;
    if (!lookupName("tliqmov_person",
                    "SELECT [Priape_per], [Segape_per], [Prinom_per], [Segnom_per] FROM [PERSON] "
                    "WITH (NOLOCK) WHERE ([Cod_per] = ?) ",
                    s["Cod_per"], &c)) {
        s.error(u("No existe \"Funcionario\"."));
        return false;
    }
    s["NomPer"] = Value(Text(40, fullName(c[0], c[1], c[2], c[3])));
    return true;
}

bool knownItem(DialogScreen& s) {
    QStringList c;
    if (!lookupName("tliqmov_item",
                    "SELECT [Des_hade], [Tmo_hade] FROM [HABYDE] WITH (NOLOCK) WHERE "
                    "([Cod_hade] = ?) ",
                    s["Cod_hade"], &c)) {
        s.error(u("No existe \"Haber o Descuento\"."));
        return false;
    }
    s["Des_hade"] = Value(Text(25, c[0]));
    s["Tmo_hade"] = Value(Text(3, c[1]));
    return true;
}

// tliqmov: type, date, employee, item. One movement of the run: a new one
// when the employee or the item is 0.
void registerMovementDialog() {
    DialogDef d("tliqmov", "TLiqMov", "Movimiento de Liquidación", 262935);
    d.arguments({"Liq_tipo", "Fech_liq", "Cod_per", "Cod_hade"});
    d.field("Liq_tipo", txt(3), caps(3), "Tipo").readOnly();
    d.field("Fech_liq", date(), Mask("99/99/9999"), "Fecha").readOnly();
    d.field("Cod_per", num(), Mask("999999"), "Funcionario");
    d.field("NomPer", txt(40), chars(40), "").readOnly();
    d.field("Cod_hade", num(), Mask("999"), "Haber o Descuento").picker("wselhade");
    d.field("Des_hade", txt(25), chars(25), "").readOnly();
    d.field("Tmo_hade", txt(3), chars(3), "").readOnly();
    d.field("LiqMovCan", num(2), Mask("9,999,999.99"), "Cantidad").negative();
    d.field("LiqMovImp", num(2), Mask("9,999,999,999.99"), "Importe").negative();
    d.on("START", [](DialogScreen& s) {
        if (!Context::instance().hasDb()) return;
        if (s["Cod_per"].toInt() == 0 || s["Cod_hade"].toInt() == 0) {
            if (s["Cod_per"].toInt() != 0) {
                knownPerson(s);
                s.focusOn("Cod_hade");
            }
            return;
        }
        knownPerson(s);
        knownItem(s);
        auto& st = db().prepare(
            u("tliqmov_read"),
            u("SELECT [LiqMovCan], [LiqMovImp] FROM [LIQMOV] WITH (NOLOCK) WHERE ([Liq_tipo] = "
              "?) AND ([Fech_liq] = ?) AND ([Cod_per] = ?) AND ([Cod_hade] = ?) "));
        st.bindAll(
            {Value(Text(3, runType(s["Liq_tipo"]))), s["Fech_liq"], s["Cod_per"], s["Cod_hade"]});
        if (st.fetchFirst() == data::kRow) {
            s["LiqMovCan"] = Value(st.num(0, 2));
            s["LiqMovImp"] = Value(st.num(1, 2));
        }
        st.close();
        s.field("Cod_per")->readOnly = true;
        s.field("Cod_hade")->readOnly = true;
        s.focusOn("LiqMovCan");
    });
    d.on("ENTER", [](DialogScreen& s) {
        if (!knownPerson(s) || !knownItem(s)) return;
        QString error;
        if (!saveMovement(db(),
                          {runType(s["Liq_tipo"]), s["Fech_liq"].date(), int(s["Cod_per"].toInt()),
                           int(s["Cod_hade"].toInt())},
                          s["LiqMovCan"].num().rounded(2), s["LiqMovImp"].num().rounded(2),
                          Date(services().today()), &error)) {
            s.error(error);
            return;
        }
        s.close();
    });
    registerDialog(d);
}

// ---------------------------------------------------------------- wrascon

// wrascon: type, date, user code. One item's movements across the run's
// employees, with their total.
void registerItemTrace() {
    ListDef d("wrascon", "WRasCon", "Rastreo de Conceptos", 262935);
    readOnlyRunList(d);
    d.filter("Cod_hadeF", num(), Mask("999"), "Haber o Descuento").picker("wselhade");
    d.field("Total", num(2), Mask("9,999,999,999.99"), "Total").readOnly();
    d.statement("W14117",
                "SELECT M.[Cod_per], P.[Priape_per], P.[Prinom_per], M.[LiqMovCan], "
                "M.[LiqMovImp] FROM [LIQMOV] M WITH (NOLOCK) LEFT JOIN [PERSON] P WITH (NOLOCK) "
                "ON P.[Cod_per] = M.[Cod_per] WHERE (M.[Liq_tipo] = ?) AND (M.[Fech_liq] = ?) "
                "AND (M.[Cod_hade] = ?) ORDER BY M.[Cod_per] ",
                {Param::field("RTipo"), Param::field("RFecha"), Param::field("Cod_hadeF")});
    d.column(" Func. ", "Cod_per", num(), Mask("999999"));
    d.column(" Apellido ", "Priape_per", txt(16), chars(16));
    d.column(" Nombre ", "Prinom_per", txt(15), chars(15));
    d.column(" Cantidad ", "LiqMovCan", num(2), Mask("9,999,999.99"));
    d.column(" Importe ", "LiqMovImp", num(2), Mask("9,999,999,999.99"));
    // The total counts every row the load appends, from 0 at each reload:
    // an item without movements shows 0, not the total of the one before.
    d.on("REFRESH", [](ListScreen& s) { s["Total"] = Value(Num::fromRaw(0, 2)); });
    d.onLoad([](ListScreen& s) {
        Value& total = s["Total"];
        const int r = s.append();
        if (r == 1) total = Value(total.num() + s["LiqMovImp"].num());
        return r;
    });
    registerList(d);
}

// ---------------------------------------------------------------- wexpliq

// wexpliq: type, date. The run's movements to the file wexpxls names.
void exportRun(Args& a) {
    if (a.size() < 2 || runType(a[0]).trimmed().isEmpty()) {
        services().error(u(kNoRun));
        return;
    }
    Args file{Value(Text(40)), Value(Text(3))};
    call(QStringLiteral("wexpxls"), {file[0], file[1]});
    if (file[0].str().trimmed().isEmpty()) return;
    Report r(u("Movimientos de la Liquidación"));
    r.param(u("Liquidación"), auditKey(a[0], a[1]))
        .query("wexpliq.rows", movementsStatement("M.[Cod_per], M.[Cod_hade]").arg("Cod_per"),
               {Value(Text(3, runType(a[0]))), a[1], Value(0)})
        .column("Funcionario", 6, "999999", "Cod_per")
        .column("Apellido", 16, "", "Priape_per")
        .column("Nombre", 15, "", "Prinom_per")
        .column(u("Código"), 3, "999", "Cod_hade")
        .column("Detalle", 25, "", "Des_hade")
        .column("H/D", 3, "", "Tmo_hade")
        .column("Cantidad", 13, "9,999,999.99", "LiqMovCan")
        .column("Importe", 17, "9,999,999,999.99", "LiqMovImp");
    r.run(
        outputFromArgs({file[0], file[1], Value(QStringLiteral("FIL"))}, TailForm::FileFormatDest));
}

}  // namespace

void registerMovementScreens() {
    registerRunEmployees();
    registerMovementList("wmovxfu", "WMovXFu", "Movimientos por Funcionario",
                         "Funcionario >=", "Cod_per", "M.[Cod_per], M.[Cod_hade] ");
    registerMovementList("wmovxhd", "WMovXHd", "Movimientos por Haber o Descuento",
                         "Código >=", "Cod_hade", "M.[Cod_hade], M.[Cod_per] ");
    registerMovementDialog();
    registerItemTrace();
    Registry::instance().add(QStringLiteral("wexpliq"), exportRun, QStringLiteral("WExpLiq"));
}

}  // namespace vuk::payroll
