// The writers of sales documents that collections call by name: a number
// drawn for a type (pgetdnum), a document with its one line (pnewdocu), a
// due date or an application to one (pvencim), a line of a collection order
// (pnewocob), the deletion of a document (pdeldocu), a document's pending
// amount from its due dates (pajust2) and a surcharge note completed
// (pfixdocu). Each joins the
// caller's open transaction, re-reads under lock what it changes, and shows
// why it failed in the error window, leaving nothing of its own written; a
// caller that gathers several of them into one transaction rolls it all back.

#include <QElapsedTimer>
#include <QThread>

#include "data/database.h"
#include "data/writer.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "sales/docparts.h"
#include "sales/document.h"
#include "sales/entry.h"

namespace vuk::sales {

using namespace data::writing;
using docs::stepAllowed;

namespace {

constexpr int kSeriesWaitMs = 2000;

bool haveDb() {
    if (Context::instance().hasDb()) return true;
    services().error(QStringLiteral("No hay conexión con la base de datos"));
    return false;
}

// The failure of a writer: its line in the error window; its part of the
// transaction goes with its Transaction.
bool failed(const QString& line) {
    services().error(line);
    return false;
}

QString notWritten(const QString& tip, int nro, const QString& why) {
    return QStringLiteral("No se pudo grabar el comprobante %1 %2: %3")
        .arg(tip.trimmed())
        .arg(nro)
        .arg(why);
}

// The next number of a type at a branch in the open transaction, waiting a
// while for a series another workstation holds; 0 when none was drawn.
int drawWaiting(data::Database& db, const QString& tip, int sucu, QString* error) {
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        error->clear();
        const int nro = docs::drawNumber(db, tip, sucu, error);
        if (nro > 0 || *error != QLatin1String(data::kHeldMessage) ||
            waited.elapsed() >= kSeriesWaitMs)
            return nro;
        QThread::msleep(50);
    }
}

// The document's header under lock: kRow, kNoMoreRows, or a failure shown.
int lockDocument(data::Database& db, const QString& tip, int nro, docs::Stored* s) {
    QString error;
    const int r = docs::readStored(db, tip, nro, docs::Lock::Waiting, s, &error);
    if (r != kRow && r != kNoMoreRows) failed(error);
    return r;
}

// What is open on one due date of a document: its own amount less what
// was applied to it.
Num openOn(data::Database& db, const QString& tip, int nro, const Date& due) {
    auto& st =
        db.prepare(QStringLiteral("writers_due_open"),
                   QStringLiteral("SELECT sum(%1) FROM [VENCIM] WITH (NOLOCK) WHERE "
                                  "([DocuTip] = ?) AND ([DocuNro] = ?) AND ([DocuFchVto] = ?) ")
                       .arg(docs::openPart()));
    st.bind(0, typeValue(tip)).bind(1, Value(nro)).bind(2, Value(due));
    Num open = Num::fromRaw(0, 2);
    if (st.fetchFirst() == kRow && !st.isNull(0)) open = st.num(0, 2);
    st.close();
    return open;
}

// A VENCIM row, or its amount added to the row of the same key.
bool putDueRow(data::Database& db, const QString& tip, int nro, const Date& due,
               const QString& asoTip, int asoNro, const QString& type, const Num& amount,
               int profile, const Date& day) {
    auto& add = db.prepare(
        QStringLiteral("writers_due_add"),
        QStringLiteral("INSERT INTO [VENCIM] ([DocuTip], [DocuNro], [DocuFchVto], [DocuAsoTip], "
                       "[DocuAsoNro], [VencTipo], [DocuMonto], [PlazCod], [VencFecha]) VALUES (?, "
                       "?, ?, ?, ?, ?, ?, ?, ?)"));
    add.bindAll({typeValue(tip), Value(nro), Value(due), typeValue(asoTip), Value(asoNro),
                 Value(Text(3, type)), Value(amount.rounded(2)), Value(profile), Value(day)});
    const int r = add.execute();
    if (r == kRow) return true;
    if (r != kDuplicate) return failed(notWritten(tip, nro, add.lastError()));
    auto& more = db.prepare(
        QStringLiteral("writers_due_more"),
        QStringLiteral("UPDATE [VENCIM] SET [DocuMonto] = [DocuMonto] + ? WHERE ([DocuTip] = ?) "
                       "AND ([DocuNro] = ?) AND ([DocuFchVto] = ?) AND ([DocuAsoTip] = ?) AND "
                       "([DocuAsoNro] = ?) "));
    more.bindAll({Value(amount.rounded(2)), typeValue(tip), Value(nro), Value(due),
                  typeValue(asoTip), Value(asoNro)});
    if (more.execute() != kRow) return failed(notWritten(tip, nro, more.lastError()));
    return true;
}

bool addToDocument(data::Database& db, const QString& tip, int nro, const Num& total,
                   const Num& pend) {
    auto& st = db.prepare(QStringLiteral("writers_doc_add"),
                          QStringLiteral("UPDATE [DOCUME] SET [DocuTotal] = [DocuTotal] + ?, "
                                         "[DocuPend] = [DocuPend] + ? WHERE ([DocuTip] = ?) AND "
                                         "([DocuNro] = ?) "));
    st.bindAll({Value(total.rounded(2)), Value(pend.rounded(2)), typeValue(tip), Value(nro)});
    if (st.execute() == kRow && st.rowsAffected() == 1) return true;
    return failed(notWritten(tip, nro, st.lastError()));
}

QString stepFailed() {
    return QStringLiteral("falló la grabación");
}

// pgetdnum: branch, type, number (0 in). The number comes back above 0
// when one was drawn, in the caller's transaction: the series stays held
// until that one ends.
void pgetdnum(Args& a) {
    if (a.size() < 3) return;
    a[2] = Value(0);
    if (!haveDb()) return;
    data::Database& db = vuk::db();
    const QString tip = arg(a, 1).str();
    data::Transaction tx(db);
    QString error;
    const int nro =
        stepAllowed("pgetdnum") ? drawWaiting(db, tip, int(arg(a, 0).toInt()), &error) : 0;
    if (nro <= 0 || !tx.commit()) {
        failed(QStringLiteral("No se pudo obtener un número para %1: %2")
                   .arg(tip, error.isEmpty() ? db.lastError() : error));
        return;
    }
    a[2] = Value(nro);
}

// pvfixit: type, number, 0, 0. Once a number is drawn under the series'
// lock inside the caller's transaction, no other workstation can take it
// and nothing is left to mend: the program is kept for its callers.
void pvfixit(Args&) {}

// pnewdocu: type, number, customer, date, currency, amount, branch, 0, a
// code, comment, associated type, associated number, VAT factor, VAT code,
// " ", 0. A confirmed document with the amount as its total, and one line
// without product that posts it: its price the amount without VAT, its rate
// the factor's (code 3: none).
void pnewdocu(Args& a) {
    if (a.size() < 14 || !haveDb()) return;
    data::Database& db = vuk::db();
    docs::Header h;
    h.tip = arg(a, 0).str();
    h.nro = int(arg(a, 1).toInt());
    h.deudor = int(arg(a, 2).toInt());
    h.emi = arg(a, 3).date();
    h.moneda = int(arg(a, 4).toInt());
    const Num amount = arg(a, 5).num().rounded(2);
    h.sucu = int(arg(a, 6).toInt());
    h.coment = arg(a, 9).str();
    h.afcTip = arg(a, 10).str();
    h.afcNro = int(arg(a, 11).toInt());
    Num factor = arg(a, 12).num();
    if (arg(a, 13).toInt() == 3 || factor.sign() <= 0) factor = Num(1);
    data::Transaction tx(db);
    docs::Stored s;
    const int found = lockDocument(db, h.tip, h.nro, &s);
    if (found == kRow) return void(failed(QStringLiteral("Ya existe el registro")));
    if (found != kNoMoreRows) return;
    // A credit note is pending for what its applications, written first,
    // have not taken yet.
    Num pend = amount;
    if (h.tip.startsWith(QLatin1String("NC"))) {
        auto& st = db.prepare(QStringLiteral("pnewdocu_applied"),
                              QStringLiteral("SELECT sum(%1) FROM [VENCIM] WITH (NOLOCK) WHERE "
                                             "([DocuAsoTip] = ?) AND ([DocuAsoNro] = ?) AND NOT %2")
                                  .arg(docs::appliedAmount(), docs::ownDueRow()));
        st.bind(0, typeValue(h.tip)).bind(1, Value(h.nro));
        if (st.fetchFirst() == kRow && !st.isNull(0)) pend -= st.num(0, 2);
        st.close();
    }
    QString error;
    if (!stepAllowed("pnewdocu header"))
        return void(failed(notWritten(h.tip, h.nro, stepFailed())));
    const int r = docs::insertHeader(db, h, 0, amount, pend, &error);
    if (r == kDuplicate) return void(failed(QStringLiteral("Ya existe el registro")));
    if (r != kRow) return void(failed(notWritten(h.tip, h.nro, error)));
    docs::Line line;
    line.qty = Num::fromRaw(10000, 4);
    line.price = Num::divide(amount, factor, 5);
    line.rate = Num::multiply(factor - Num(1), Num(100), 2);
    if (!stepAllowed("pnewdocu line")) return void(failed(notWritten(h.tip, h.nro, stepFailed())));
    if (!docs::writeLines(db, h.tip, h.nro, {line}, &error) ||
        !docs::storeNets(db, h.tip, h.nro, h.dto1, h.dto2, &error))
        return void(failed(notWritten(h.tip, h.nro, error)));
    if (!tx.commit()) failed(notWritten(h.tip, h.nro, db.lastError()));
}

// pvencim: type, number, associated type, associated number, due date,
// amount, profile, due type, a date. With the document itself as
// associated document, one of its own due dates; otherwise an application
// to that due date, which lowers what the associated document, if it is
// written already, has pending. The profile and the date are kept with it.
void pvencim(Args& a) {
    if (a.size() < 9 || !haveDb()) return;
    data::Database& db = vuk::db();
    const QString tip = arg(a, 0).str();
    const int nro = int(arg(a, 1).toInt());
    const QString asoTip = arg(a, 2).str();
    const int asoNro = int(arg(a, 3).toInt());
    const Date due = arg(a, 4).date();
    const Num amount = arg(a, 5).num().rounded(2);
    const bool own = asoTip == tip && asoNro == nro;
    data::Transaction tx(db);
    docs::Stored owner, aso;
    // A document's own due dates may come before its header; an
    // application is made to a document that exists.
    const int ownerFound = lockDocument(db, tip, nro, &owner);
    if (ownerFound != kRow && ownerFound != kNoMoreRows) return;
    if (ownerFound != kRow && !own) return void(failed(docs::noSuchDocument(tip, nro)));
    const int asoFound = own ? kNoMoreRows : lockDocument(db, asoTip, asoNro, &aso);
    if (asoFound != kRow && asoFound != kNoMoreRows) return;
    if (!stepAllowed("pvencim")) return void(failed(notWritten(tip, nro, stepFailed())));
    if (!putDueRow(db, tip, nro, due, asoTip, asoNro, arg(a, 7).text().padded(), amount,
                   int(arg(a, 6).toInt()), arg(a, 8).date()))
        return;
    if (asoFound == kRow && !addToDocument(db, asoTip, asoNro, Num::fromRaw(0, 2), -amount)) return;
    if (!tx.commit()) failed(notWritten(tip, nro, db.lastError()));
}

// A new collection order's header, issued on the workstation's date at its
// branch, with nothing collected yet; its number, 0 when none was written.
int newOrder(data::Database& db, const QString& tip, int deudor, int moneda) {
    docs::Header h;
    h.tip = tip;
    h.emi = Date(services().today());
    h.deudor = deudor;
    h.moneda = moneda;
    h.sucu = session().branch;
    QString error;
    h.nro = drawWaiting(db, tip, h.sucu, &error);
    if (h.nro <= 0) {
        failed(QStringLiteral("No se pudo obtener un número para %1: %2").arg(tip, error));
        return 0;
    }
    if (!stepAllowed("pnewocob header")) {
        failed(notWritten(tip, h.nro, stepFailed()));
        return 0;
    }
    const Num zero = Num::fromRaw(0, 2);
    if (docs::insertHeader(db, h, 0, zero, zero, &error) != kRow) {
        failed(notWritten(tip, h.nro, error));
        return 0;
    }
    return h.nro;
}

// A document's header under lock that must be there; false when it is not
// (said) or cannot be read.
bool lockExisting(data::Database& db, const QString& tip, int nro, docs::Stored* s) {
    const int r = lockDocument(db, tip, nro, s);
    if (r == kNoMoreRows) failed(docs::noSuchDocument(tip, nro));
    return r == kRow;
}

// pnewocob: order type, order number (0: a new order, handed back), customer,
// due date, document type, document number, document date, due type,
// currency, amount, line flag (1 back when written). The line applies the
// amount to that due date, up to what is open on it; what it collects beyond
// stays pending on the order.
void pnewocob(Args& a) {
    if (a.size() < 11) return;
    a[10] = Value(0);
    if (!haveDb()) return;
    data::Database& db = vuk::db();
    const QString orderTip = arg(a, 0).str();
    int orderNro = int(arg(a, 1).toInt());
    const Date due = arg(a, 3).date();
    const QString tip = arg(a, 4).str();
    const int nro = int(arg(a, 5).toInt());
    const Num amount = arg(a, 9).num().rounded(2);
    data::Transaction tx(db);
    if (orderNro <= 0)
        orderNro = newOrder(db, orderTip, int(arg(a, 2).toInt()), int(arg(a, 8).toInt()));
    docs::Stored order, paid;
    if (orderNro <= 0 || !lockExisting(db, orderTip, orderNro, &order) ||
        !lockExisting(db, tip, nro, &paid))
        return;
    if (paid.status < 0)
        return void(
            failed(QStringLiteral("El comprobante %1 %2 no ha sido confirmado").arg(tip).arg(nro)));
    const Num applied = std::max(std::min(amount, openOn(db, tip, nro, due)), Num::fromRaw(0, 2));
    if (applied.sign() > 0) {
        if (!stepAllowed("pnewocob line"))
            return void(failed(notWritten(orderTip, orderNro, stepFailed())));
        if (!putDueRow(db, tip, nro, due, orderTip, orderNro, QStringLiteral("APL"), -applied, 0,
                       Date()) ||
            !addToDocument(db, tip, nro, Num::fromRaw(0, 2), -applied))
            return;
    }
    if (!stepAllowed("pnewocob pending"))
        return void(failed(notWritten(orderTip, orderNro, stepFailed())));
    if (!addToDocument(db, orderTip, orderNro, amount, amount - applied)) return;
    if (!tx.commit()) return void(failed(notWritten(orderTip, orderNro, db.lastError())));
    a[1] = Value(orderNro);
    a[10] = Value(1);
}

// pajust2: type, number. The document's pending amount again from its due
// dates, what they own less what was applied to them, under lock; a
// document without due dates is left as it is.
void pajust2(Args& a) {
    if (a.size() < 2 || !haveDb()) return;
    data::Database& db = vuk::db();
    const QString tip = arg(a, 0).str();
    const int nro = int(arg(a, 1).toInt());
    data::Transaction tx(db);
    docs::Stored s;
    if (!lockExisting(db, tip, nro, &s)) return;
    auto& st = db.prepare(QStringLiteral("pajust2_open"),
                          QStringLiteral("SELECT sum(%1) FROM [VENCIM] WITH (NOLOCK) WHERE "
                                         "([DocuTip] = ?) AND ([DocuNro] = ?) ")
                              .arg(docs::openPart()));
    st.bind(0, typeValue(tip)).bind(1, Value(nro));
    const int r = st.fetchFirst();
    const bool some = r == kRow && !st.isNull(0);
    const Num open = some ? st.num(0, 2) : Num::fromRaw(0, 2);
    st.close();
    if (r != kRow) return void(failed(notWritten(tip, nro, st.lastError())));
    if (!some) return;
    auto& set = db.prepare(QStringLiteral("pajust2_set"),
                           QStringLiteral("UPDATE [DOCUME] SET [DocuPend] = ? WHERE ([DocuTip] = "
                                          "?) AND ([DocuNro] = ?) "));
    set.bindAll({Value(open.rounded(2)), typeValue(tip), Value(nro)});
    if (!stepAllowed("pajust2") || set.execute() != kRow)
        return void(failed(notWritten(tip, nro, stepFailed())));
    if (!tx.commit()) failed(notWritten(tip, nro, db.lastError()));
}

// pfixdocu: type, number, amount, "S" or "N". With "S" the document's own
// due dates, each stored in cents, are brought to add up to the amount in
// cents: the difference goes on the last one. With "N" the amount is the
// document's total and pending.
void pfixdocu(Args& a) {
    if (a.size() < 4 || !haveDb()) return;
    data::Database& db = vuk::db();
    const QString tip = arg(a, 0).str();
    const int nro = int(arg(a, 1).toInt());
    const Num amount = arg(a, 2).num().rounded(2);
    const bool dues = arg(a, 3).str().trimmed() == QLatin1String("S");
    data::Transaction tx(db);
    docs::Stored s;
    if (!lockExisting(db, tip, nro, &s)) return;
    if (!stepAllowed("pfixdocu")) return void(failed(notWritten(tip, nro, stepFailed())));
    if (dues) {
        auto& st = db.prepare(
            QStringLiteral("pfixdocu_dues"),
            QStringLiteral("SELECT sum([DocuMonto]), max([DocuFchVto]) FROM [VENCIM] WITH "
                           "(NOLOCK) WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) AND "
                           "([DocuAsoTip] = ?) AND ([DocuAsoNro] = ?) "));
        st.bindAll({typeValue(tip), Value(nro), typeValue(tip), Value(nro)});
        const int r = st.fetchFirst();
        const bool some = r == kRow && !st.isNull(0);
        const Num sum = some ? st.num(0, 2) : Num::fromRaw(0, 2);
        const Date last = some ? st.date(1) : Date();
        st.close();
        if (r != kRow) return void(failed(notWritten(tip, nro, st.lastError())));
        const Num diff = (amount - sum).rounded(2);
        if (some && !diff.isZero()) {
            auto& fix = db.prepare(
                QStringLiteral("pfixdocu_last"),
                QStringLiteral("UPDATE [VENCIM] SET [DocuMonto] = [DocuMonto] + ? WHERE "
                               "([DocuTip] = ?) AND ([DocuNro] = ?) AND ([DocuFchVto] = ?) AND "
                               "([DocuAsoTip] = ?) AND ([DocuAsoNro] = ?) "));
            fix.bindAll(
                {Value(diff), typeValue(tip), Value(nro), Value(last), typeValue(tip), Value(nro)});
            if (fix.execute() != kRow) return void(failed(notWritten(tip, nro, fix.lastError())));
        }
    } else {
        auto& set = db.prepare(QStringLiteral("pfixdocu_total"),
                               QStringLiteral("UPDATE [DOCUME] SET [DocuTotal] = ?, [DocuPend] = "
                                              "? WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) "));
        set.bindAll({Value(amount), Value(amount), typeValue(tip), Value(nro)});
        if (set.execute() != kRow) return void(failed(notWritten(tip, nro, set.lastError())));
    }
    if (!tx.commit()) failed(notWritten(tip, nro, db.lastError()));
}

// pdeldocu: type, number. The sales deletion, which also takes a document
// that collections wrote while nothing has paid it.
void pdeldocu(Args& a) {
    if (a.size() < 2 || !haveDb()) return;
    QString error;
    if (!docs::remove(db(), arg(a, 0).str(), int(arg(a, 1).toInt()), &error)) failed(error);
}

}  // namespace

void registerCollectionWriters() {
    addPrograms({{"PGetDNum", pgetdnum},
                 {"PVFixIt", pvfixit},
                 {"PNewDocu", pnewdocu},
                 {"PVencim", pvencim},
                 {"PNewOCob", pnewocob},
                 {"PDelDocu", pdeldocu},
                 {"PAjust2", pajust2},
                 {"PFixDocu", pfixdocu}});
}

}  // namespace vuk::sales
