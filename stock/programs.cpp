// The transfer programs the console and the unconfirmed list call by name:
// the origin branch, entry and affecting, deleting, posting, the printed
// copy, the report and the explorer. Each that writes works on the stored
// transfer under lock, whatever its caller read at its last load.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/docform.h"
#include "framework/output/report.h"
#include "stock/parts.h"
#include "stock/transfer.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::stock {

namespace {

bool haveDb() {
    if (Context::instance().hasDb()) return true;
    services().error(QStringLiteral("No hay conexión con la base de datos"));
    return false;
}

QString tipOf(const Args& a) {
    return arg(a, 0).str().trimmed();
}

int nroOf(const Args& a) {
    return int(arg(a, 1).toInt());
}

// The transfer a program is handed, read without lock; false (said) when
// the key names none.
bool found(const Args& a, Transfer* t) {
    QString error;
    const int r = read(db(), tipOf(a), nroOf(a), false, t, &error);
    if (r == data::kRow) return true;
    services().error(r == data::kNoMoreRows
                         ? QString::fromUtf8(kNoTransfer).arg(tipOf(a)).arg(nroOf(a))
                         : error);
    return false;
}

// pgetsude: depot, branch. The depot's branch, 0 for an unknown depot.
void pgetsude(Args& a) {
    if (a.size() < 2) return;
    a[1] = Value(Context::instance().hasDb() ? branchOf(db(), a[0]) : 0);
}

// ptafecta: type, number, mode, user code, user name, " ". "A" and "B" a new
// transfer in real time or deferred, "E" the given one, "R" and "D" a new
// one associated with the given one, its depots and lines proposed from it.
// The type and number handed in go back as they came.
void ptafecta(Args& a) {
    const QString mode = arg(a, 2).str().trimmed().toUpper();
    const QString tip = tipOf(a);
    const int nro = nroOf(a);
    if (mode == QLatin1String("A") || mode == QLatin1String("B")) {
        call(u("trasieg"),
             {Value(Text(7)), 0, mode == QLatin1String("B") ? 1 : 0, Value(Text(7)), 0});
    } else if (mode == QLatin1String("E")) {
        if (tip.isEmpty()) {
            services().error(u("Debe seleccionar un Comprobante"));
            return;
        }
        call(u("trasieg"), {Value(Text(7, tip)), Value(Num(nro)), 1, Value(Text(7)), 0});
    } else if (mode == QLatin1String("R") || mode == QLatin1String("D")) {
        Transfer t;
        if (!haveDb() || !found(a, &t)) return;
        call(u("trasieg"), {Value(Text(7)), 0, mode == QLatin1String("D") ? 1 : 0,
                            Value(Text(7, t.tip)), Value(Num(t.nro))});
    } else {
        services().error(u("Opción Desconocida"));
        return;
    }
    call(u("preservar"), {Value(Text(6)), 0});
}

// pdelrasi: type, number. Deletes an unconfirmed transfer and its lines;
// when it deletes nothing the type comes back blank, so the caller audits
// only a deletion that happened.
void pdelrasi(Args& a) {
    if (a.size() < 2 || !haveDb()) return;
    QString error;
    if (!remove(db(), tipOf(a), nroOf(a), session().branch, &error)) {
        services().error(error);
        a[0] = Value(Text(7));
    }
}

// pasistok: type, number, "X". The stock entry of a confirmed transfer.
void pasistok(Args& a) {
    if (!haveDb()) return;
    QString error;
    if (post(db(), tipOf(a), nroOf(a), &error))
        services().status(QString());
    else
        services().error(error);
}

QString depotName(int depot) {
    auto& st = db().prepare(QStringLiteral("stock_depot_name"),
                            QStringLiteral("SELECT [Des_deposi] FROM [DEPOSI] WITH (NOLOCK) WHERE "
                                           "([Cod_deposi] = ?) "));
    st.bind(0, Value(depot));
    const QString name = st.fetchFirst() == data::kRow ? st.str(0) : QString();
    st.close();
    return name;
}

struct ShownLine {
    Line line;
    QString description;
};

std::vector<ShownLine> describedLines(const QString& tip, int nro) {
    auto& st = db().prepare(
        QStringLiteral("stock_lines_described"),
        QStringLiteral("SELECT T1.[Cod_prod], T1.[TraCantid], T1.[TraPrecio], T2.[Des_prod] FROM "
                       "[TRALIN] T1 WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON "
                       "T2.[Cod_prod] = T1.[Cod_prod] WHERE (T1.[RasiTip] = ?) AND "
                       "(T1.[RasiNro] = ?) ORDER BY T1.[RasiTip], T1.[RasiNro], T1.[TraLin] "));
    st.bindAll({Value(Text(7, tip)), Value(nro)});
    std::vector<ShownLine> out;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        out.push_back({{st.num(0, 0), st.num(1, 4), st.num(2, 5)}, st.str(3)});
    st.close();
    return out;
}

QString statusText(int status) {
    return status == -1 ? u("Sin confirmar") : u("Confirmado");
}

// The copy of a transfer: its header and its lines.
docform::Form copyForm(const Transfer& t) {
    docform::Form f;
    f.title(QStringLiteral("Trasiego %1 %2").arg(t.tip.trimmed()).arg(t.nro));
    f.text(10, 10, 120, 8, session().company, {14, true});
    f.text(10, 20, 190, 7, QStringLiteral("Trasiego %1 %2").arg(t.tip.trimmed()).arg(t.nro),
           {12, true});
    f.text(10, 28, 190, 5,
           QStringLiteral("Fecha %1 %2   %3").arg(formatDate(t.fch), t.hora, statusText(t.status)));
    f.text(10, 34, 190, 5,
           QStringLiteral("Origen %1 %2   Destino %3 %4")
               .arg(t.depoOr)
               .arg(depotName(t.depoOr))
               .arg(t.depoDe)
               .arg(depotName(t.depoDe)));
    if (!t.afcTip.trimmed().isEmpty())
        f.text(10, 40, 190, 5,
               QStringLiteral("Asociado %1 %2").arg(t.afcTip.trimmed()).arg(t.afcNro));
    f.text(10, 46, 190, 5, t.coment);
    auto& tab = f.table(10, 56, 190, 220)
                    .column("Producto", 35, docform::Align::Right)
                    .column(u("Descripción"), 85)
                    .column("Cantidad", 35, docform::Align::Right)
                    .column("Valor unitario", 35, docform::Align::Right)
                    .ruled();
    for (const ShownLine& l : describedLines(t.tip, t.nro))
        tab.row({l.line.prod.toString(), l.description, l.line.qty.toString(),
                 l.line.price.toString()});
    f.text(150, 285, 50, 5, u("Página {page} de {pages}"));
    return f;
}

// The printer RASISU names for the type at the branch: the confirmed
// transfers' or the unconfirmed ones'.
QString transferPrinter(const QString& tip, int branch, bool confirmed) {
    const QString sql = QStringLiteral(
                            "SELECT i.[ImprComCap] FROM [RASISU] r WITH (NOLOCK) JOIN [IMPRES] i "
                            "WITH (NOLOCK) ON i.[ImprCod] = r.[%1] WHERE (r.[RasiTip] = ?) AND "
                            "(r.[SucuCod] = ?) ")
                            .arg(confirmed ? u("RasiImprRe") : u("RasiImprDi"));
    auto& st =
        db().prepare(confirmed ? QStringLiteral("psprint_re") : QStringLiteral("psprint_di"), sql);
    st.bindAll({Value(Text(7, tip)), Value(branch)});
    const QString name = st.fetchFirst() == data::kRow ? st.str(0) : QString();
    st.close();
    return name;
}

// psprint: type, number, 5, status. A copy on the type's printer of the
// branch, else on the default printer, saying so; the status goes back as
// it came.
void psprint(Args& a) {
    Transfer t;
    if (!haveDb() || !found(a, &t)) return;
    const int branch = session().branch;
    const QString name = transferPrinter(t.tip, branch, t.status >= 0);
    const docform::Form f = copyForm(t);
    if (name.isEmpty())
        services().messageBox(QStringLiteral("No hay impresora de Trasiegos asignada a la "
                                             "sucursal %1: se imprime en la impresora "
                                             "predeterminada")
                                  .arg(branch),
                              f.docTitle(), kMsgInfo);
    docform::issue(f, Output::toPrinter(name));
}

// rtrasrep: type, number. The transfer as a report on the screen preview.
void rtrasrep(Args& a) {
    Transfer t;
    if (!haveDb() || !found(a, &t)) return;
    std::vector<report::Row> rows;
    for (const ShownLine& l : describedLines(t.tip, t.nro))
        rows.push_back({Value(l.line.prod), Value(Text(40, l.description)), Value(l.line.qty),
                        Value(l.line.price), Value((l.line.qty * l.line.price).rounded(2))});
    Report r(QStringLiteral("Trasiego %1 %2").arg(t.tip.trimmed()).arg(t.nro));
    r.param("Fecha", QStringLiteral("%1 %2").arg(formatDate(t.fch), t.hora))
        .param("Origen", QStringLiteral("%1 %2").arg(t.depoOr).arg(depotName(t.depoOr)))
        .param("Destino", QStringLiteral("%1 %2").arg(t.depoDe).arg(depotName(t.depoDe)))
        .param("Estado", statusText(t.status))
        .rows(std::move(rows))
        .column("Producto", 15, QStringLiteral("999999999999999"), 0)
        .column(u("Descripción"), 40, QString(), 1)
        .column("Cantidad", 14, QStringLiteral("999999999.9999"), 2)
        .column("Valor unitario", 16, QStringLiteral("9999999999.99999"), 3)
        .column("Importe", 15, QStringLiteral("999999999999.99"), 4)
        .sum()
        .grandTotal(QStringLiteral("Total"));
    r.run(Output::fromCode(QStringLiteral("SCR")));
}

// prexplorar: type, number. The transfer, its lines, its associated
// document and the transfers associated with it.
void prexplorar(Args& a) {
    Transfer t;
    if (!haveDb() || !found(a, &t)) return;
    std::vector<report::Row> rows;
    const auto add = [&rows](const QString& what, const QString& detail) {
        rows.push_back({Value(Text(20, what)), Value(Text(80, detail))});
    };
    add(u("Trasiego"), QStringLiteral("%1 %2 del %3, %4 a %5, %6")
                           .arg(t.tip.trimmed())
                           .arg(t.nro)
                           .arg(formatDate(t.fch))
                           .arg(t.depoOr)
                           .arg(t.depoDe)
                           .arg(statusText(t.status)));
    for (const ShownLine& l : describedLines(t.tip, t.nro))
        add(u("Línea"), QStringLiteral("%1 %2 x %3")
                            .arg(l.line.prod.toString(), l.description, l.line.qty.toString()));
    if (!t.afcTip.trimmed().isEmpty())
        add(u("Asociado a"), QStringLiteral("%1 %2").arg(t.afcTip.trimmed()).arg(t.afcNro));
    if (!t.carpTipo.trimmed().isEmpty())
        add(u("Carpeta"), QStringLiteral("%1 %2").arg(t.carpTipo.trimmed()).arg(t.carpNro));
    if (t.nasie > 0) add(u("Asiento"), QString::number(t.nasie));
    auto& st = db().prepare(
        QStringLiteral("prexplorar_assoc"),
        QStringLiteral("SELECT [RasiTip], [RasiNro], [RasiFch], [RasiStatus] FROM [TRASIE] WITH "
                       "(NOLOCK) WHERE ([RasiAfcTip] = ?) AND ([RasiAfcNro] = ?) ORDER BY "
                       "[RasiTip], [RasiNro] "));
    st.bindAll({Value(Text(7, t.tip)), Value(t.nro)});
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        add(u("Asociado"), QStringLiteral("%1 %2 del %3, %4")
                               .arg(st.str(0))
                               .arg(st.integer(1))
                               .arg(formatDate(st.date(2)))
                               .arg(statusText(int(st.integer(3)))));
    st.close();
    Report r(QStringLiteral("Explorar Trasiego %1 %2").arg(t.tip.trimmed()).arg(t.nro));
    r.rows(std::move(rows))
        .column("", 20, QString(), 0)
        .column("", 80, QString(), 1)
        .noGrandTotal();
    r.run(Output::fromCode(QStringLiteral("SCR")));
}

}  // namespace

Value launchArg(const ui::Screen& s, size_t i) {
    const Args* a = s.launcherArguments();
    return a && i < a->size() ? (*a)[i] : Value();
}

void registerTransferPrograms() {
    addPrograms({{"PGetSuDe", pgetsude},
                 {"PTAfecta", ptafecta},
                 {"PDelRaSi", pdelrasi},
                 {"PAsiStok", pasistok},
                 {"PSPrint", psprint},
                 {"RTrasRep", rtrasrep},
                 {"PRExplorar", prexplorar}});
}

}  // namespace vuk::stock
