// The agency's writers: a folder confirmed or cancelled, a payment cancelled,
// the folder's payments invoiced and its credit notes, and the folder check
// pfixgestor. Each writer is one transaction that re-reads what it changes
// under lock and leaves a history line with the change.

#include "agency/parts.h"
#include "data/database.h"
#include "data/keyread.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "sales/entry.h"

namespace vuk::agency {

using data::Database;
using data::Statement;

namespace {

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

QString readError(int r, Database& db) {
    if (r == data::kHeld) return u(data::kHeldMessage);
    if (r == data::kNoMoreRows) return u(kFolderGone);
    return db.lastError();
}

// Sets the folder's status (and, for a cancellation, its cancellation date)
// in the caller's transaction, with its history line.
bool setStatus(Database& db, const Folder& f, int stat, const QString& line, QString* error) {
    Statement& st = db.prepare(QStringLiteral("agency_folder_status"),
                               QStringLiteral("UPDATE [FOLDER] SET [CarpStat] = ?, [CarpFch1] = ? "
                                              "WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) "));
    const Date fch1 = stat == 2 ? Date(services().today()) : f.fch1;
    st.bindAll({Value(stat), Value(fch1), type4(f.tipo), Value(f.nro)});
    if (st.execute() != data::kRow) return fail(error, st.lastError());
    if (!writeHistory(db, f.tipo, f.nro, line)) return fail(error, db.lastError());
    return true;
}

}  // namespace

int readFolder(Database& db, const QString& tipo, int nro, bool lock, Folder* f) {
    Statement& st = db.prepare(
        lock ? QStringLiteral("agency_folder_read_lock") : QStringLiteral("agency_folder_read"),
        QStringLiteral("SELECT [CarpCli], [CarpAcr], [CarpCor], [CarpStat], [CarpDes1], "
                       "[CarpNro1], [CarpNro4], [CarpFchIni], [CarpFch1] FROM [FOLDER] WITH (%1) "
                       "WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ")
            .arg(lock ? QStringLiteral("UPDLOCK") : QStringLiteral("NOLOCK")));
    if (lock) st.waitForLock();
    st.bindAll({type4(tipo), Value(nro)});
    const int r = st.fetchFirst();
    if (r == data::kRow) {
        f->tipo = Text(4, tipo).padded();
        f->nro = nro;
        f->cli = int(st.integer(0));
        f->acr = int(st.integer(1));
        f->cor = int(st.integer(2));
        f->stat = int(st.integer(3));
        f->des = st.str(4);
        f->nro1 = st.str(5);
        f->nro4 = st.str(6);
        f->ini = st.date(7);
        f->fch1 = st.date(8);
    }
    st.close();
    return r;
}

bool readSettings(Database& db, const QString& tipo, TypeSettings* t) {
    // Asked for every folder some lists load: kept while a page loads.
    static data::KeyRead read(
        QStringLiteral("agency_type_settings"),
        data::KeySql::table(
            QStringLiteral("GESTIP"), {QStringLiteral("CarpTipo")},
            {QStringLiteral("GTipFact"), QStringLiteral("GTipNC"), QStringLiteral("Cod_prod")}));
    const data::Row* row = read.find(db, type4(tipo));
    if (!row) return false;
    t->invoice = (*row)[0].str();
    t->credit = (*row)[1].str();
    t->product = (*row)[2].num().rounded(0);
    return true;
}

bool confirmFolder(Database& db, const QString& tipo, int nro, QString* error) {
    data::Transaction tx(db);
    Folder f;
    const int r = readFolder(db, tipo, nro, true, &f);
    if (r != data::kRow) return fail(error, readError(r, db));
    if (f.stat != 0) return fail(error, u("La carpeta ya está confirmada"));
    if (!setStatus(db, f, 1, u("Confirmación de la carpeta"), error)) return false;
    return tx.commit() || fail(error, db.lastError());
}

bool cancelFolder(Database& db, const QString& tipo, int nro, QString* error) {
    data::Transaction tx(db);
    Folder f;
    const int r = readFolder(db, tipo, nro, true, &f);
    if (r != data::kRow) return fail(error, readError(r, db));
    if (f.stat == 2) return fail(error, u("La carpeta ya está dada de baja"));
    if (!setStatus(db, f, 2, u("Baja de la carpeta"), error)) return false;
    return tx.commit() || fail(error, db.lastError());
}

bool cancelPayment(Database& db, const QString& tipo, int nro, int line, int user, QString* error) {
    data::Transaction tx(db);
    Statement& st =
        db.prepare(QStringLiteral("agency_payment_lock"),
                   QStringLiteral("SELECT [GPagStat], [DocuNro] FROM [GESPAG] WITH (UPDLOCK) WHERE "
                                  "([CarpTipo] = ?) AND ([CarpNro] = ?) AND ([GPagLin] = ?) "));
    st.waitForLock();
    st.bindAll({type4(tipo), Value(nro), Value(line)});
    const int r = st.fetchFirst();
    const int stat = r == data::kRow ? int(st.integer(0)) : 0;
    const int64_t doc = r == data::kRow ? st.integer(1) : 0;
    st.close();
    if (r != data::kRow)
        return fail(error, r == data::kNoMoreRows ? u(kPaymentGone) : readError(r, db));
    if (stat != 0) return fail(error, u("El pago ya está anulado"));
    if (doc != 0) return fail(error, u(kPaymentInvoiced));
    Statement& upd =
        db.prepare(QStringLiteral("agency_payment_cancel"),
                   QStringLiteral("UPDATE [GESPAG] SET [GPagStat] = -1, [GPagUsuA] = ? WHERE "
                                  "([CarpTipo] = ?) AND ([CarpNro] = ?) AND ([GPagLin] = ?) "));
    upd.bindAll({Value(user), type4(tipo), Value(nro), Value(line)});
    if (upd.execute() != data::kRow) return fail(error, upd.lastError());
    if (!writeHistory(db, tipo, nro, u("Anulación del pago %1").arg(line)))
        return fail(error, db.lastError());
    return tx.commit() || fail(error, db.lastError());
}

namespace {

bool documentExists(Database& db, const QString& tip, int nro) {
    Statement& st = db.prepare(QStringLiteral("agency_document_exists"),
                               QStringLiteral("SELECT [DocuNro] FROM [DOCUME] WITH (NOLOCK) WHERE "
                                              "([DocuTip] = ?) AND ([DocuNro] = ?) "));
    st.bindAll({Value(Text(7, tip)), Value(nro)});
    const bool found = st.fetchFirst() == data::kRow;
    st.close();
    return found;
}

bool linkDocument(Database& db, const Folder& f, const QString& tip, int nro, QString* error) {
    Statement& st = db.prepare(QStringLiteral("agency_doccar_add"),
                               QStringLiteral("INSERT INTO [DOCCAR] ([DocuTip], [DocuNro], "
                                              "[CarpTipo], [CarpNro]) VALUES (?, ?, ?, ?)"));
    st.bindAll({Value(Text(7, tip)), Value(nro), type4(f.tipo), Value(f.nro)});
    return st.execute() == data::kRow || fail(error, st.lastError());
}

// The folder of a new document, read under lock with its customer and the
// type's settings: the guards every document made for a folder shares.
bool documentFolder(Database& db, const QString& tipo, int nro, Folder* f, TypeSettings* t,
                    QString* error) {
    if (!readSettings(db, tipo, t))
        return fail(
            error,
            u("El tipo de gestoría %1 no tiene su facturación definida").arg(tipo.trimmed()));
    const int r = readFolder(db, tipo, nro, true, f);
    if (r != data::kRow) return fail(error, readError(r, db));
    if (f->cli == 0) return fail(error, u("La carpeta no tiene cliente"));
    return true;
}

sales::docs::Line lineOf(const TypeSettings& t, const Num& amount, int orden) {
    sales::docs::Line l;
    l.prod = t.product;
    l.qty = Num::fromRaw(10000, 4);
    l.price = amount.rounded(5);
    l.orden = orden;
    return l;
}

}  // namespace

bool invoiceFolder(Database& db, const QString& tipo, int nro, Made* made, QString* error) {
    data::Transaction tx(db);
    Folder f;
    TypeSettings t;
    if (!documentFolder(db, tipo, nro, &f, &t, error)) return false;
    if (t.invoice.isEmpty()) return fail(error, u("El tipo de gestoría no tiene tipo de factura"));
    Statement& st = db.prepare(
        QStringLiteral("agency_payments_to_invoice"),
        QStringLiteral("SELECT [GPagLin], [GPagMone], [GPagImpo], [DocuTip], [DocuNro] FROM "
                       "[GESPAG] WITH (UPDLOCK) WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) AND "
                       "([GPagStat] = 0) ORDER BY [CarpTipo], [CarpNro], [GPagLin] "));
    st.waitForLock();
    st.bindAll({type4(f.tipo), Value(f.nro)});
    struct Pay {
        int line;
        int mone;
        Num amount;
    };
    std::vector<Pay> pays;
    int r = st.fetchFirst();
    std::vector<std::pair<QString, int>> invoicedIn;
    for (; r == data::kRow; r = st.fetchNext()) {
        pays.push_back({int(st.integer(0)), int(st.integer(1)), st.num(2, 2)});
        invoicedIn.emplace_back(st.str(3), int(st.integer(4)));
    }
    st.close();
    if (r != data::kNoMoreRows) return fail(error, readError(r, db));
    // A payment is invoiced once; one whose unconfirmed invoice was deleted
    // since is to invoice again.
    for (size_t i = pays.size(); i-- > 0;)
        if (invoicedIn[i].second != 0 &&
            documentExists(db, invoicedIn[i].first, invoicedIn[i].second))
            pays.erase(pays.begin() + std::ptrdiff_t(i));
    // One invoice is in one currency: the first payment's; the others wait
    // for an invoice of their own.
    const int mone = pays.empty() ? 0 : pays.front().mone;
    std::erase_if(pays, [mone](const Pay& p) { return p.mone != mone; });
    if (pays.empty()) return fail(error, u(kNothingToInvoice));
    sales::docs::Header h;
    h.tip = t.invoice;
    h.emi = Date(services().today());
    h.deudor = f.cli;
    h.moneda = pays.front().mone;
    h.sucu = session().branch;
    h.carpTipo = f.tipo;
    std::vector<sales::docs::Line> lines;
    for (const Pay& p : pays) lines.push_back(lineOf(t, p.amount, int(lines.size()) + 1));
    if (!sales::docs::saveNew(db, h, lines, error)) return false;
    Statement& mark =
        db.prepare(QStringLiteral("agency_payment_invoiced"),
                   QStringLiteral("UPDATE [GESPAG] SET [DocuTip] = ?, [DocuNro] = ? WHERE "
                                  "([CarpTipo] = ?) AND ([CarpNro] = ?) AND ([GPagLin] = ?) "));
    for (const Pay& p : pays) {
        mark.bindAll(
            {Value(Text(7, h.tip)), Value(h.nro), type4(f.tipo), Value(f.nro), Value(p.line)});
        if (mark.execute() != data::kRow) return fail(error, mark.lastError());
    }
    if (!linkDocument(db, f, h.tip, h.nro, error)) return false;
    if (!writeHistory(db, f.tipo, f.nro, u("Factura %1 %2").arg(h.tip.trimmed()).arg(h.nro)))
        return fail(error, db.lastError());
    if (!tx.commit()) return fail(error, db.lastError());
    made->tip = h.tip;
    made->nro = h.nro;
    return true;
}

int lastInvoice(Database& db, const QString& tipo, int nro, Invoice* inv) {
    TypeSettings t;
    if (!readSettings(db, tipo, &t)) return data::kNoMoreRows;
    Statement& st = db.prepare(
        QStringLiteral("agency_last_invoice"),
        QStringLiteral("SELECT T1.[DocuTip], T1.[DocuNro], T1.[DocuMoneda], T1.[DocuPend] FROM "
                       "[DOCUME] T1 WITH (NOLOCK) JOIN [DOCCAR] T2 WITH (NOLOCK) ON T2.[DocuTip] "
                       "= T1.[DocuTip] AND T2.[DocuNro] = T1.[DocuNro] WHERE (T2.[CarpTipo] = ?) "
                       "AND (T2.[CarpNro] = ?) AND (T1.[DocuTip] = ?) AND (T1.[DocuStatus] >= 0) "
                       "ORDER BY T1.[DocuFchEmi] DESC, T1.[DocuNro] DESC "));
    st.setRowLimit(1);
    st.bindAll({type4(tipo), Value(nro), Value(Text(7, t.invoice))});
    const int r = st.fetchFirst();
    if (r == data::kRow) {
        inv->tip = st.str(0);
        inv->nro = int(st.integer(1));
        inv->moneda = int(st.integer(2));
        inv->pend = st.num(3, 2);
    }
    st.close();
    return r;
}

bool creditFolder(Database& db, const QString& tipo, int nro, const Num& amount, Made* made,
                  QString* error) {
    if (amount <= Num(0)) return fail(error, u("El importe debe ser mayor que cero"));
    data::Transaction tx(db);
    Folder f;
    TypeSettings t;
    if (!documentFolder(db, tipo, nro, &f, &t, error)) return false;
    if (t.credit.isEmpty())
        return fail(error, u("El tipo de gestoría no tiene tipo de nota de crédito"));
    Invoice inv;
    const int r = lastInvoice(db, f.tipo, f.nro, &inv);
    if (r != data::kRow)
        return fail(error, r == data::kNoMoreRows ? u(kNoInvoice) : db.lastError());
    sales::docs::Header h;
    h.tip = t.credit;
    h.emi = Date(services().today());
    h.deudor = f.cli;
    h.moneda = inv.moneda;
    h.sucu = session().branch;
    h.afcTip = inv.tip;
    h.afcNro = inv.nro;
    h.carpTipo = f.tipo;
    if (!sales::docs::saveNew(db, h, {lineOf(t, amount, 1)}, error)) return false;
    if (!linkDocument(db, f, h.tip, h.nro, error)) return false;
    if (!writeHistory(db, f.tipo, f.nro,
                      u("Nota de crédito %1 %2 a %3 %4")
                          .arg(h.tip.trimmed())
                          .arg(h.nro)
                          .arg(inv.tip.trimmed())
                          .arg(inv.nro)))
        return fail(error, db.lastError());
    if (!tx.commit()) return fail(error, db.lastError());
    made->tip = h.tip;
    made->nro = h.nro;
    made->afcTip = inv.tip;
    made->afcNro = inv.nro;
    return true;
}

bool invoicedAmount(Database& db, const QString& tipo, int nro, int line, Num* amount) {
    Statement& st = db.prepare(
        QStringLiteral("agency_invoiced_payment"),
        QStringLiteral("SELECT [GPagImpo] FROM [GESPAG] WITH (NOLOCK) WHERE ([CarpTipo] = ?) AND "
                       "([CarpNro] = ?) AND ([GPagLin] = ?) AND ([GPagStat] = 0) AND ([DocuNro] "
                       "<> 0) "));
    st.bindAll({type4(tipo), Value(nro), Value(line)});
    const bool found = st.fetchFirst() == data::kRow;
    if (found) *amount = st.num(0, 2);
    st.close();
    if (!found) services().error(u("El pago %1 no está facturado").arg(line));
    return found;
}

int checkFolder(Database& db, const QString& tipo, int nro) {
    Folder f;
    const int r = readFolder(db, tipo, nro, false, &f);
    if (r != data::kRow) return 1;
    auto exists = [&db](const char* name, const char* sql, int code) {
        Statement& st = db.prepare(QString::fromLatin1(name), QString::fromLatin1(sql));
        st.bindAll({Value(code)});
        const bool found = st.fetchFirst() == data::kRow;
        st.close();
        return found;
    };
    if (f.cli != 0 &&
        !exists("pfixgestor_customer",
                "SELECT [Nro_deudor] FROM [DEUDOR] WITH (NOLOCK) WHERE ([Nro_deudor] = ?) ", f.cli))
        return 2;
    if (f.acr != 0 &&
        !exists("pfixgestor_supplier",
                "SELECT [Nro_acreed] FROM [ACREED] WITH (NOLOCK) WHERE ([Nro_acreed] = ?) ", f.acr))
        return 3;
    if (f.cor != 0 &&
        !exists("pfixgestor_broker",
                "SELECT [CorrCod] FROM [CORRED] WITH (NOLOCK) WHERE ([CorrCod] = ?) ", f.cor))
        return 4;
    Statement& st = db.prepare(
        QStringLiteral("pfixgestor_invoices"),
        QStringLiteral("SELECT T1.[GPagLin] FROM [GESPAG] T1 WITH (NOLOCK) LEFT JOIN [DOCUME] T2 "
                       "WITH (NOLOCK) ON T2.[DocuTip] = T1.[DocuTip] AND T2.[DocuNro] = "
                       "T1.[DocuNro] WHERE (T1.[CarpTipo] = ?) AND (T1.[CarpNro] = ?) AND "
                       "(T1.[DocuNro] <> 0) AND (T2.[DocuNro] IS NULL) "));
    st.setRowLimit(1);
    st.bindAll({type4(f.tipo), Value(f.nro)});
    const bool gone = st.fetchFirst() == data::kRow;
    st.close();
    return gone ? 5 : 0;
}

namespace {

QString typeArg(const Args& a) {
    return a.empty() ? QString() : a[0].text().padded();
}

int numberArg(const Args& a) {
    return a.size() > 1 ? int(a[1].toInt()) : 0;
}

void show(bool ok, const QString& error) {
    if (!ok) services().error(error);
}

void openMade(const Made& m) {
    call(QStringLiteral("peditar"), {Value(Text(7, m.tip)), Value(Num(m.nro)), 1,
                                     Value(Text(7, m.afcTip)), Value(Num(m.afcNro))});
}

// wgesfact (type, number).
void invoiceProgram(Args& a) {
    if (!Context::instance().hasDb()) return;
    Made m;
    QString error;
    if (!invoiceFolder(db(), typeArg(a), numberArg(a), &m, &error)) {
        services().error(error);
        return;
    }
    openMade(m);
}

// The credit notes: the amount each one credits, false when none.
void creditProgram(Args& a, const std::function<bool(const Invoice&, Num*)>& amountOf) {
    if (!Context::instance().hasDb()) return;
    const QString tipo = typeArg(a);
    const int nro = numberArg(a);
    Invoice inv;
    const int r = lastInvoice(db(), tipo, nro, &inv);
    if (r != data::kRow) {
        services().error(r == data::kNoMoreRows ? u(kNoInvoice) : db().lastError());
        return;
    }
    Num amount;
    if (!amountOf(inv, &amount)) return;
    Made m;
    QString error;
    if (!creditFolder(db(), tipo, nro, amount, &m, &error)) {
        services().error(error);
        return;
    }
    openMade(m);
}

// pfixgestor (type, number, "N", "", 0, 0, error code).
void checkProgram(Args& a) {
    if (a.size() < 7) return;
    a[6] = Value(Context::instance().hasDb() ? checkFolder(db(), typeArg(a), numberArg(a)) : 1);
}

}  // namespace

void registerWriters() {
    Registry& r = Registry::instance();
    r.add(QStringLiteral("wgesfact"), invoiceProgram, QStringLiteral("WGesFact"));
    r.add(
        QStringLiteral("wgesncge"),
        [](Args& a) {
            creditProgram(a, [](const Invoice&, Num* amount) {
                Value typed = Value(Num::fromRaw(0, 2));
                call(QStringLiteral("wgesimpo"), {typed});
                *amount = typed.num();
                return *amount > Num(0);
            });
        },
        QStringLiteral("WGesNCGe"));
    r.add(
        QStringLiteral("wgesncfc"),
        [](Args& a) {
            creditProgram(a, [](const Invoice& inv, Num* amount) {
                if (inv.pend <= Num(0)) {
                    services().error(u("La factura %1 %2 no tiene saldo pendiente")
                                         .arg(inv.tip.trimmed())
                                         .arg(inv.nro));
                    return false;
                }
                *amount = inv.pend;
                return true;
            });
        },
        QStringLiteral("WGesNCFc"));
    r.add(
        QStringLiteral("wgesncre"),
        [](Args& a) {
            const Value tipo = a.empty() ? Value(Text(4)) : a[0];
            const Value nro = a.size() > 1 ? a[1] : Value(0);
            creditProgram(a, [&](const Invoice&, Num* amount) {
                Value t = tipo, n = nro, line(0);
                call(QStringLiteral("wselgpag"), {t, n, line, "F"});
                if (line.toInt() == 0) return false;
                return invoicedAmount(db(), tipo.text().padded(), int(nro.toInt()),
                                      int(line.toInt()), amount);
            });
        },
        QStringLiteral("WGesNCRe"));
    r.add(
        QStringLiteral("wgescanc"),
        [](Args& a) {
            if (!Context::instance().hasDb()) return;
            if (services().messageBox(
                    u("¿Da de baja la carpeta %1 %2?").arg(typeArg(a).trimmed()).arg(numberArg(a)),
                    u("Baja de Carpeta"), kMsgYesNoDefNo) != kAnswerYes)
                return;
            QString error;
            show(cancelFolder(db(), typeArg(a), numberArg(a), &error), error);
        },
        QStringLiteral("WGesCanc"));
    r.add(QStringLiteral("pfixgestor"), checkProgram, QStringLiteral("PFixGestor"));
}

}  // namespace vuk::agency
