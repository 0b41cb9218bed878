// The document programs that write: posting, deleting, dissociating, the
// point-of-sale queue and the end of a document entry. Each works on the
// stored row under lock, whatever the caller read at its last reload.

#include "data/database.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "sales/docparts.h"
#include "sales/entry.h"

namespace vuk::sales {

namespace {

QString tipOf(const Args& a) {
    return arg(a, 0).str();
}

int nroOf(const Args& a) {
    return int(arg(a, 1).toInt());
}

bool haveDb() {
    return Context::instance().hasDb();
}

void audit(const QString& line) {
    call(QStringLiteral("paudit"), {Value(Num(session().user)), Value(line)});
}

// pasiven2: type, number.
void postDocument(Args& a) {
    if (!haveDb()) return;
    QString error;
    if (docs::post(db(), tipOf(a), nroOf(a), &error))
        services().status(QString());
    else
        services().error(error);
}

// wdeldocu: type, number, user code, user name.
void deleteDocument(Args& a) {
    if (!haveDb()) return;
    const QString tip = tipOf(a);
    const int nro = nroOf(a);
    if (services().messageBox(QStringLiteral("¿Elimina el comprobante %1 %2?").arg(tip).arg(nro),
                              QStringLiteral("VUK Ventas"), kMsgYesNo) != kAnswerYes)
        return;
    QString error;
    if (!docs::remove(db(), tip, nro, &error)) {
        services().error(error);
        return;
    }
    audit(QStringLiteral("Eliminó comprobante %1 %2").arg(tip).arg(nro));
}

// wdelpedi: branch, delivery date, order number, user code, user name. The
// order's documents (types beginning "PEDI") and its delivery row go
// together, after the same guard as any other document.
void deleteOrder(Args& a) {
    if (!haveDb()) return;
    data::Database& d = db();
    const Value sucu = Value(Num(arg(a, 0).toInt()));
    const Value fch = Value(arg(a, 1).date());
    const Value nro = Value(Num(arg(a, 2).toInt()));
    if (services().messageBox(QStringLiteral("¿Elimina el pedido %1?").arg(nro.toInt()),
                              QStringLiteral("VUK Ventas"), kMsgYesNo) != kAnswerYes)
        return;
    data::Transaction tx(d);
    auto& st = d.prepare(QStringLiteral("wdelpedi_docs"),
                         QStringLiteral("SELECT [DocuTip], [DocuNro] FROM [DOCUME] WITH (NOLOCK) "
                                        "WHERE ([SucuCod] = ?) AND ([PediFch] = ?) AND "
                                        "([PediNro] = ?) AND ([DocuTip] LIKE 'PEDI%') "));
    st.bind(0, sucu).bind(1, fch).bind(2, nro);
    std::vector<std::pair<QString, int>> found;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        found.emplace_back(st.str(0), int(st.integer(1)));
    st.close();
    QString error;
    for (const auto& [tip, n] : found)
        if (!docs::remove(d, tip, n, &error)) {
            services().error(error);
            return;
        }
    auto& sped = d.prepare(QStringLiteral("wdelpedi_sped"),
                           QStringLiteral("DELETE FROM [SPED] WHERE ([SucuCod] = ?) AND "
                                          "([PediFch] = ?) AND ([PediNro] = ?) "));
    sped.bind(0, sucu).bind(1, fch).bind(2, nro);
    if (sped.execute() != data::kRow || !tx.commit()) {
        services().error(QStringLiteral("No se pudo eliminar el pedido: %1").arg(d.lastError()));
        return;
    }
    audit(QStringLiteral("Eliminó pedido %1").arg(nro.toInt()));
}

// pvdesven: type, number, user code.
void dissociatePayment(Args& a) {
    if (!haveDb()) return;
    QString error;
    if (!docs::dissociate(db(), tipOf(a), nroOf(a), &error)) {
        services().error(error);
        return;
    }
    audit(QStringLiteral("Desasoció comprobante %1 %2").arg(tipOf(a)).arg(nroOf(a)));
}

// pikventa: type, number, kind (0 an order, -4 a collection order),
// customer, 0, "", "", "", " ", workstation name, currency, reference, " ",
// 0, total in pesos, total in another currency, branch. The document goes
// into the queue afresh, its earlier lines dropped; each value is stored as
// handed, the reference whole.
void queueDocument(Args& a) {
    if (!haveDb()) return;
    data::Database& d = db();
    const Value tip = Value(Text(7, arg(a, 0).str()));
    const Value nro = Value(Num(arg(a, 1).toInt()));
    data::Transaction tx(d);
    auto& lines =
        d.prepare(QStringLiteral("pikventa_dellin"),
                  QStringLiteral("DELETE FROM [KCOLALI] WHERE ([KTip] = ?) AND ([KNro] = ?) "));
    auto& head =
        d.prepare(QStringLiteral("pikventa_del"),
                  QStringLiteral("DELETE FROM [KCOLA] WHERE ([KTip] = ?) AND ([KNro] = ?) "));
    auto& add = d.prepare(
        QStringLiteral("pikventa_add"),
        QStringLiteral("INSERT INTO [KCOLA] ([KTip], [KNro], [KClaDoc], [Nro_deudor], [KPuesto], "
                       "[KMoneda], [KRefe], [KTotal], [KTotalME], [SucuCod]) VALUES (?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?)"));
    lines.bind(0, tip).bind(1, nro);
    head.bind(0, tip).bind(1, nro);
    add.bindAll({tip, nro, Value(Num(arg(a, 2).toInt())), Value(Num(arg(a, 3).toInt())),
                 Value(Text(10, arg(a, 9).str())), Value(Num(arg(a, 10).toInt())),
                 Value(Text::of(arg(a, 11).str())), Value(arg(a, 14).num().rounded(2)),
                 Value(arg(a, 15).num().rounded(2)), Value(Num(arg(a, 16).toInt()))});
    if (lines.execute() != data::kRow || head.execute() != data::kRow ||
        add.execute() != data::kRow || !tx.commit())
        services().error(
            QStringLiteral("No se pudo pasar al punto de venta: %1").arg(d.lastError()));
}

// pikvent1: type, number, line, product, quantity, price, VAT rate, 0, "V",
// "N", order, user, 0, line discount, branch.
void queueLine(Args& a) {
    if (!haveDb()) return;
    auto& add = db().prepare(
        QStringLiteral("pikvent1_add"),
        QStringLiteral("INSERT INTO [KCOLALI] ([KTip], [KNro], [KLin], [Cod_prod], [KCantid], "
                       "[KPrecio], [KPorIva], [KClase], [KOrden], [UsuaCod], [KBoni]) VALUES (?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    add.bindAll({Value(Text(7, arg(a, 0).str())), Value(Num(arg(a, 1).toInt())),
                 Value(Num(arg(a, 2).toInt())), Value(arg(a, 3).num().rounded(0)),
                 Value(arg(a, 4).num().rounded(4)), Value(arg(a, 5).num().rounded(5)),
                 Value(arg(a, 6).num().rounded(2)), Value(Text(1, arg(a, 8).str())),
                 Value(Num(arg(a, 10).toInt())), Value(Num(arg(a, 11).toInt())),
                 Value(arg(a, 13).num().rounded(2))});
    if (add.execute() != data::kRow)
        services().error(
            QStringLiteral("No se pudo pasar la línea al punto de venta: %1").arg(add.lastError()));
}

// preservar: type, number. Whatever an entry screen left uncommitted is
// undone, so an abandoned document never half-exists.
void endEntry(Args&) {
    if (haveDb() && db().inTransaction()) db().rollback();
}

// wnopuede: text, number.
void notHere(Args&) {
    services().error(QStringLiteral("Los pagos se ingresan por el sistema de Caja y Fondos"));
}

// wvbuscar: type, number, day. The document of that type and number, or
// the first after it in the type, gives back its type, number and issue
// day, so the console shows that day from it on.
void findDocument(Args& a) {
    if (a.size() < 3 || !haveDb()) return;
    auto& st = db().prepare(
        QStringLiteral("wvbuscar_read"),
        QStringLiteral("SELECT [DocuTip], [DocuNro], [DocuFchEmi] FROM [DOCUME] WITH (NOLOCK) "
                       "WHERE ([DocuTip] = ?) AND ([DocuNro] >= ?) ORDER BY [DocuTip], "
                       "[DocuNro] "));
    st.setRowLimit(1);
    st.bind(0, Value(Text(7, tipOf(a)))).bind(1, Value(Num(nroOf(a))));
    if (st.fetchFirst() == data::kRow) {
        a[0] = Value(Text(7, st.str(0)));
        a[1] = Value(Num(st.integer(1)));
        a[2] = Value(st.date(2));
    } else {
        services().error(
            QStringLiteral("No existe el comprobante %1 %2").arg(tipOf(a)).arg(nroOf(a)));
    }
    st.close();
}

}  // namespace

void registerDocumentPrograms() {
    addPrograms({{"PAsiVen2", postDocument},
                 {"WDelDocu", deleteDocument},
                 {"WDelPedi", deleteOrder},
                 {"PVDesVen", dissociatePayment},
                 {"PIKVenta", queueDocument},
                 {"PIKVent1", queueLine},
                 {"PReservar", endEntry},
                 {"WNoPuede", notHere},
                 {"WVBuscar", findDocument}});
}

}  // namespace vuk::sales
