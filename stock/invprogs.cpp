// The programs of one physical inventory, each handed its date and depot:
// its record screen with the counted lines (tinvfis), its report (rinvfis),
// its labels (weifa4x10), its analysis (wanainvf), the stock update from
// it (wupdstok) and the quick entry of counted products (wprodinv).

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/frames/record.h"
#include "framework/output/docform.h"
#include "framework/output/report.h"
#include "stock/parts.h"
#include "stock/transfer.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::stock {

using namespace vuk::ui;

namespace {

const char* kApplied = "El inventario ya actualizó el stock";
const char* kInvSeries = "INVF";

bool haveDb() {
    if (Context::instance().hasDb()) return true;
    services().error(QStringLiteral("No hay conexión con la base de datos"));
    return false;
}

struct Counted {
    Num prod;
    QString description;
    Num qty;
};

// The counted products of an inventory, by product.
std::vector<Counted> counted(const Date& fch, int depot) {
    auto& st = db().prepare(
        QStringLiteral("inv_counted"),
        QStringLiteral("SELECT T1.[Cod_prod], T2.[Des_prod], T1.[InvLCant] FROM [INVELI] T1 WITH "
                       "(NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = "
                       "T1.[Cod_prod] WHERE (T1.[InvFFch] = ?) AND (T1.[Cod_deposi] = ?) ORDER BY "
                       "T1.[InvFFch], T1.[Cod_deposi], T1.[Cod_prod] "));
    st.bindAll({Value(fch), Value(depot)});
    std::vector<Counted> out;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        out.push_back({st.num(0, 0), st.str(1).trimmed(), st.num(2, 4)});
    st.close();
    return out;
}

// The inventory's movement number: 0 not applied, -1 no such inventory.
int movementOf(data::Database& base, const Date& fch, int depot, bool lock) {
    auto& st = base.prepare(
        lock ? QStringLiteral("inv_head_lock") : QStringLiteral("inv_head"),
        QStringLiteral("SELECT [InvFMov] FROM [INVEFI] WITH (%1) WHERE ([InvFFch] = ?) AND "
                       "([Cod_deposi] = ?) ")
            .arg(lock ? QStringLiteral("UPDLOCK") : QStringLiteral("NOLOCK")));
    if (lock) st.waitForLock();
    st.bindAll({Value(fch), Value(depot)});
    const int r = st.fetchFirst();
    const int mov = r == data::kRow ? int(st.integer(0)) : (r == data::kNoMoreRows ? -1 : -2);
    st.close();
    return mov;
}

QString inventoryTitle(const Date& fch, int depot) {
    return QStringLiteral("Inventario Físico del %1, Depósito %2").arg(formatDate(fch)).arg(depot);
}

// ---------------------------------------------------------------- tinvfis

// tinvfis: date, depot. Depot 0 opens a new inventory; one that updated
// stock is shown only.
void inventoryRecord() {
    RecordDef d("tinvfis", "TInvFis", u("Inventario Físico"), 13105);
    d.args({"InvFFch", "Cod_deposi"}).newWhenBlank().openOnKey();
    d.var("InvFMov", num());
    d.section(131051, "INVEFI")
        .title(u(" Inventario Físico "))
        .notNavigable()
        .lookup("DEPOSI", "Cod_deposi", "Cod_deposi", "Des_deposi", "Des_deposi")
        // A new inventory opens on depot 0; it is written only for a depot
        // above 0 (0 marks the forced inventories).
        .keyRule([](RecordScreen& s) {
            if (s.integer("Cod_deposi") <= 0) return true;
            if (!s.lookup("Des_deposi")) return s.missing(u("Depósito"));
            if (s.integer("InvFMov") > 0) s.setDisplayOnly();
            return true;
        })
        .confirmRule([](RecordScreen& s) {
            if (s.integer("Cod_deposi") > 0) return true;
            s.error(u("El depósito debe ser mayor que 0"));
            return false;
        })
        .loaded([](RecordScreen& s) {
            if (s.integer("InvFMov") > 0) s.setDisplayOnly();
        });
    d.field("InvFFch", date(), Mask("99/99/9999"), "Fecha")
        .start(Value(Date(QDate::currentDate())));
    d.key("Cod_deposi", num(), Mask("999"), u("Depósito")).picker("wseldepo").handCurrent();
    d.readout("Des_deposi", txt(30), caps(30));
    d.header();
    d.confirmField();
    d.section(131052, "INVELI")
        .title(u(" Productos Contados "))
        .heading(u("Productos Contados"))
        .lookup("PRODUC", "Cod_prod", "Cod_prod", "Des_prod", "Des_prod")
        // Only products that exist are counted, as in the quick entry; a
        // line not typed into passes.
        .keyRule([](RecordScreen& s) {
            if (!s.entered(131052) && s.integer("Cod_prod") == 0) return true;
            return s.lookup(QStringLiteral("Des_prod")) || s.missing(QStringLiteral("Producto"));
        });
    d.key("Cod_prod", num(), Mask("999999999999999"), "Producto")
        .picker("wselprod", {PickArg::self(), PickArg::lit(Value(Text(3, u"STK")))})
        .handCurrent();
    d.readout("Des_prod", txt(40), chars(40));
    d.field("InvLCant", num(4), Mask("999999999.9999"), "Cantidad").negative();
    registerRecord(d);
}

// ---------------------------------------------------------------- rinvfis

// rinvfis: date, depot, file, format, destination.
void inventoryReport(Args& a) {
    if (!haveDb()) return;
    const Date fch = arg(a, 0).date();
    const int depot = int(arg(a, 1).toInt());
    std::vector<report::Row> rows;
    for (const Counted& c : counted(fch, depot))
        rows.push_back({Value(c.prod), Value(Text(40, c.description)), Value(c.qty)});
    Report r(inventoryTitle(fch, depot));
    r.rows(std::move(rows))
        .column("Producto", 15, QStringLiteral("999999999999999"), 0)
        .column(u("Descripción"), 40, QString(), 1)
        .column("Cantidad", 14, QStringLiteral("999999999.9999"), 2)
        .noGrandTotal();
    r.run(Output::fromTail(arg(a, 2).str().trimmed(), arg(a, 3).str().trimmed(),
                           arg(a, 4).str().trimmed()));
}

// ---------------------------------------------------------------- weifa4x10

// weifa4x10: date, depot. One label per counted product, 4 across and 10
// down an A4 sheet, to the preview.
void labels(Args& a) {
    if (!haveDb()) return;
    const Date fch = arg(a, 0).date();
    const int depot = int(arg(a, 1).toInt());
    docform::Form f = docform::Form::a4();
    f.title(QStringLiteral("Etiquetas ") + inventoryTitle(fch, depot));
    // The labels are the cells of a table without rules: a row of four a
    // strip of the sheet, ten strips a page, the next sheet where it ends.
    // The table's (empty) heading row lies above the sheet's top edge.
    constexpr double kStrip = 29.7;
    auto& sheet = f.table(0, -kStrip, 210, 297 + kStrip)
                      .rowHeight(kStrip)
                      .continuation(-kStrip, 297 + kStrip);
    for (int c = 0; c < 4; ++c) sheet.column(QString(), 52.5);
    QStringList row;
    for (const Counted& c : counted(fch, depot)) {
        row << c.prod.toString() + QLatin1Char('\n') + c.description;
        if (row.size() == 4) sheet.row(std::exchange(row, {}));
    }
    if (!row.isEmpty()) {
        while (row.size() < 4) row << QString();
        sheet.row(row);
    }
    docform::issue(f, Output::screen());
}

// ---------------------------------------------------------------- wanainvf

// The stock, the count and the difference of each product counted or held
// in the depot.
std::vector<report::Row> analysisRows(const Date& fch, int depot) {
    auto& st = db().prepare(
        QStringLiteral("wanainvf_rows"),
        QStringLiteral(
            "SELECT T1.[Cod_prod], T3.[Des_prod], isnull(T2.[ExisCant], 0), T1.[InvLCant] FROM "
            "[INVELI] T1 WITH (NOLOCK) LEFT JOIN [EXISTE] T2 WITH (NOLOCK) ON T2.[ExisTipo] = 'D' "
            "AND T2.[ExisNro] = T1.[Cod_deposi] AND T2.[Cod_prod] = T1.[Cod_prod] LEFT JOIN "
            "[PRODUC] T3 WITH (NOLOCK) ON T3.[Cod_prod] = T1.[Cod_prod] WHERE (T1.[InvFFch] = ?) "
            "AND (T1.[Cod_deposi] = ?) "
            "UNION ALL SELECT T1.[Cod_prod], T3.[Des_prod], T1.[ExisCant], 0 FROM [EXISTE] T1 "
            "WITH (NOLOCK) LEFT JOIN [PRODUC] T3 WITH (NOLOCK) ON T3.[Cod_prod] = T1.[Cod_prod] "
            "WHERE (T1.[ExisTipo] = 'D') AND (T1.[ExisNro] = ?) AND NOT EXISTS (SELECT 1 FROM "
            "[INVELI] T4 WITH (NOLOCK) WHERE T4.[InvFFch] = ? AND T4.[Cod_deposi] = ? AND "
            "T4.[Cod_prod] = T1.[Cod_prod]) ORDER BY 1 "));
    st.bindAll({Value(fch), Value(depot), Value(depot), Value(fch), Value(depot)});
    std::vector<report::Row> rows;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        const Num stock = st.num(2, 4), count = st.num(3, 4);
        rows.push_back({Value(st.num(0, 0)), Value(Text(40, st.str(1))), Value(stock), Value(count),
                        Value((count - stock).rounded(4))});
    }
    st.close();
    return rows;
}

void analysisReport(const Date& fch, int depot, const Output& out) {
    Report r(QStringLiteral("Análisis del ") + inventoryTitle(fch, depot));
    r.rows(analysisRows(fch, depot))
        .column("Producto", 15, QStringLiteral("999999999999999"), 0)
        .column(u("Descripción"), 40, QString(), 1)
        .column("Stock", 14, QStringLiteral("-99999999.9999"), 2)
        .column("Contado", 14, QStringLiteral("-99999999.9999"), 3)
        .column("Diferencia", 14, QStringLiteral("-99999999.9999"), 4)
        .noGrandTotal();
    r.run(out);
}

void analysisDialog() {
    DialogDef d("wanainvf", "WAnaInvF", u("Análisis de Inventario Físico"), 13106);
    d.arguments({"InvFFch", "Cod_deposi"});
    d.field("InvFFch", date(), Mask("99/99/9999"), "Fecha").readOnly();
    d.field("Cod_deposi", num(), Mask("999"), u("Depósito")).readOnly();
    d.declareVar("ArchXls", txt(40));
    d.declareVar("FormXls", txt(3));
    const auto issue = [](DialogScreen& s, const Output& out) {
        if (haveDb()) analysisReport(s["InvFFch"].date(), int(s["Cod_deposi"].toInt()), out);
    };
    d.addButton("Pantalla", "pantalla", "Emitir por Pantalla", "PANTALLA");
    d.addButton("Impresora", "impresor", "Emitir por Impresora", "IMPRESORA");
    d.addButton("Excel", "excel", "Enviar a Excel", "EXCEL");
    d.addButton("Archivo", "drive", "Exportar a Archivo", "ARCHIVO");
    d.on("PANTALLA", [issue](DialogScreen& s) { issue(s, Output::screen()); });
    d.on("IMPRESORA", [issue](DialogScreen& s) { issue(s, Output::toPrinter()); });
    d.on("EXCEL", [issue](DialogScreen& s) { issue(s, Output::excel()); });
    d.on("ARCHIVO", [issue](DialogScreen& s) {
        s.call(QStringLiteral("wexpxls"), {s["ArchXls"], s["FormXls"]});
        if (s["ArchXls"].str().trimmed().isEmpty()) return;
        issue(s,
              Output::fromFileFormat(s["ArchXls"].str().trimmed(), s["FormXls"].str().trimmed()));
    });
    d.on("ENTER", [issue](DialogScreen& s) { issue(s, Output::screen()); });
    registerDialog(d);
}

}  // namespace

// ---------------------------------------------------------------- wupdstok

// One transaction: the inventory re-read under lock and refused once
// applied; per counted product one movement line (no origin, the depot as
// destination, the count less the stock) and the stock set to the count;
// the movement's number stored on the inventory. How many products
// changed; -1 with *error when nothing was written.
int applyInventory(data::Database& base, const Date& fch, int depot, QString* error) {
    data::Transaction tx(base);
    const int mov = movementOf(base, fch, depot, true);
    if (mov == -1) return *error = u("No existe el inventario físico"), -1;
    if (mov < -1) return *error = base.lastError(), -1;
    if (mov > 0) return *error = u(kApplied), -1;
    const int nro = nextInSeries(base, u(kInvSeries), 0, error);
    if (nro == 0) return -1;
    auto& stock = base.prepare(
        QStringLiteral("wupdstok_stock"),
        QStringLiteral("SELECT [ExisCant] FROM [EXISTE] WITH (UPDLOCK) WHERE ([ExisTipo] = 'D') "
                       "AND ([ExisNro] = ?) AND ([Cod_prod] = ?) "));
    stock.waitForLock();
    auto& line = base.prepare(
        QStringLiteral("wupdstok_line"),
        QStringLiteral("INSERT INTO [STKMOV] ([MovTip], [MovNro], [MovLin], [Cod_prod], [MovFch], "
                       "[MovOrTip], [MovOrNro], [MovDeTip], [MovDeNro], [MovCant]) VALUES (?, ?, "
                       "?, ?, ?, '', 0, 'D', ?, ?)"));
    int lin = 0, changed = 0;
    for (const Counted& c : counted(fch, depot)) {
        stock.bindAll({Value(depot), Value(c.prod)});
        const int r = stock.fetchFirst();
        const Num now = r == data::kRow ? stock.num(0, 4) : Num::fromRaw(0, 4);
        stock.close();
        if (r != data::kRow && r != data::kNoMoreRows) return *error = base.lastError(), -1;
        const Num diff = (c.qty - now).rounded(4);
        line.bindAll({Value(Text(7, u(kInvSeries))), Value(nro), Value(++lin), Value(c.prod),
                      Value(fch), Value(depot), Value(diff)});
        if (line.execute() != data::kRow || !addStock(base, u("D"), depot, c.prod, diff) ||
            !faultPasses("inventory line"))
            return *error =
                       QStringLiteral("No se pudo actualizar el stock: %1").arg(base.lastError()),
                   -1;
        if (!diff.isZero()) ++changed;
    }
    auto& mark =
        base.prepare(QStringLiteral("wupdstok_mark"),
                     QStringLiteral("UPDATE [INVEFI] SET [InvFMov] = ? WHERE ([InvFFch] = ?) AND "
                                    "([Cod_deposi] = ?) "));
    mark.bindAll({Value(nro), Value(fch), Value(depot)});
    if (mark.execute() != data::kRow || !tx.commit())
        return *error = QStringLiteral("No se pudo actualizar el stock: %1").arg(base.lastError()),
               -1;
    return changed;
}

// Adds a quantity to a product's counted line (created when missing) in a
// short transaction of its own; refused for an applied inventory.
bool addCounted(data::Database& base, const Date& fch, int depot, const Num& prod, const Num& qty,
                QString* error) {
    data::Transaction tx(base);
    const int mov = movementOf(base, fch, depot, true);
    if (mov == -1) return *error = u("No existe el inventario físico"), false;
    if (mov < -1) return *error = base.lastError(), false;
    if (mov > 0) return *error = u(kApplied), false;
    auto& read = base.prepare(
        QStringLiteral("wprodinv_read"),
        QStringLiteral("SELECT [InvLCant] FROM [INVELI] WITH (UPDLOCK) WHERE ([InvFFch] = ?) AND "
                       "([Cod_deposi] = ?) AND ([Cod_prod] = ?) "));
    read.waitForLock();
    read.bindAll({Value(fch), Value(depot), Value(prod.rounded(0))});
    const int r = read.fetchFirst();
    const Num now = r == data::kRow ? read.num(0, 4) : Num::fromRaw(0, 4);
    read.close();
    int w;
    if (r == data::kRow) {
        auto& upd = base.prepare(
            QStringLiteral("wprodinv_set"),
            QStringLiteral("UPDATE [INVELI] SET [InvLCant] = ? WHERE ([InvFFch] = ?) AND "
                           "([Cod_deposi] = ?) AND ([Cod_prod] = ?) "));
        upd.bindAll(
            {Value((now + qty).rounded(4)), Value(fch), Value(depot), Value(prod.rounded(0))});
        w = upd.execute();
    } else {
        auto& add = base.prepare(
            QStringLiteral("wprodinv_add"),
            QStringLiteral("INSERT INTO [INVELI] ([InvFFch], [Cod_deposi], [Cod_prod], "
                           "[InvLCant]) VALUES (?, ?, ?, ?)"));
        add.bindAll({Value(fch), Value(depot), Value(prod.rounded(0)), Value(qty.rounded(4))});
        w = add.execute();
    }
    if (w != data::kRow || !tx.commit())
        return *error = QStringLiteral("No se pudo grabar: %1").arg(base.lastError()), false;
    return true;
}

namespace {

void updateStock(Args& a) {
    if (!haveDb()) return;
    const Date fch = arg(a, 0).date();
    const int depot = int(arg(a, 1).toInt());
    if (services().messageBox(
            QStringLiteral("¿Actualiza el stock del depósito %1 con el inventario del %2?")
                .arg(depot)
                .arg(formatDate(fch)),
            QStringLiteral("VUK Stock"), 36) != kAnswerYes)
        return;
    QString error;
    const int changed = applyInventory(db(), fch, depot, &error);
    if (changed < 0) {
        services().error(error);
        return;
    }
    services().messageBox(QStringLiteral("Stock actualizado: %1 productos cambiaron").arg(changed),
                          QStringLiteral("VUK Stock"), kMsgInfo);
}

// ---------------------------------------------------------------- wprodinv

void quickEntry() {
    DialogDef d("wprodinv", "WProdInv", u("Ingreso Rápido de Productos al Inventario"), 13107);
    d.arguments({"InvFFch", "Cod_deposi"});
    d.field("InvFFch", date(), Mask("99/99/9999"), "Fecha").readOnly();
    d.field("Cod_deposi", num(), Mask("999"), u("Depósito")).readOnly();
    d.field("Cod_prod", num(), Mask("999999999999999"), "Producto")
        .picker("wselprod", {PickArg::self(), PickArg::lit(Value(Text(3, u"STK")))});
    d.field("Cant", num(4), Mask("999999999.9999"), "Cantidad").negative();
    d.on("START", [](DialogScreen& s) {
        if (haveDb() &&
            movementOf(db(), s["InvFFch"].date(), int(s["Cod_deposi"].toInt()), false) > 0) {
            s.error(u(kApplied));
            s.close();
        }
    });
    d.on("ENTER", [](DialogScreen& s) {
        if (!haveDb()) return;
        const Num prod = s["Cod_prod"].num().rounded(0);
        auto& st = db().prepare(QStringLiteral("wprodinv_prod"),
                                QStringLiteral("SELECT [Des_prod] FROM [PRODUC] WITH (NOLOCK) "
                                               "WHERE ([Cod_prod] = ?) "));
        st.bind(0, Value(prod));
        const bool known = st.fetchFirst() == data::kRow;
        st.close();
        if (!known) {
            s.error(u("No existe el producto"));
            s.focusOn("Cod_prod");
            return;
        }
        QString error;
        if (!addCounted(db(), s["InvFFch"].date(), int(s["Cod_deposi"].toInt()), prod,
                        s["Cant"].num(), &error)) {
            s.error(error);
            return;
        }
        s.status(QStringLiteral("Producto %1: %2 agregado")
                     .arg(prod.toString(), s["Cant"].num().toString()));
        s["Cod_prod"] = Value(Num::fromRaw(0, 0));
        s["Cant"] = Value(Num::fromRaw(0, 4));
        s.focusOn("Cod_prod");
    });
    registerDialog(d);
}

}  // namespace

void registerInventoryPrograms() {
    inventoryRecord();
    analysisDialog();
    quickEntry();
    addPrograms({{"RInvFis", inventoryReport}, {"WEiFa4x10", labels}, {"WUpdStok", updateStock}});
}

}  // namespace vuk::stock
