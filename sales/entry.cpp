// Sales documents as business operations (see entry.h).

#include "sales/entry.h"

#include <algorithm>

#include "data/series.h"
#include "data/writer.h"
#include "documents/applications.h"
#include "framework/core/context.h"
#include "framework/core/ledger.h"
#include "framework/core/registry.h"
#include "framework/core/session.h"
#include "sales/document.h"
#include "values/utf8.h"

namespace vuk::sales::docs {

using namespace data::writing;

namespace {

const Num kZero2 = Num::fromRaw(0, 2);

data::FaultHook faults;

using documents::beginsWith;

// The stored row a writer works on, read under lock. Empty when read, else
// the message to show.
QString readLocked(Database& db, const QString& tip, int nro, Stored* s) {
    QString error;
    return readStored(db, tip, nro, Lock::Waiting, s, &error) == kRow ? QString() : error;
}

std::vector<Line> readLines(Database& db, const QString& tip, int nro) {
    return linesOf(storedLines(db, tip, nro));
}

}  // namespace

bool writeLines(Database& db, const QString& tip, int nro, const std::vector<Line>& lines,
                QString* error) {
    auto& del = prep(db, "docs_lines_del",
                     "DELETE FROM [DOCULI] WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) ");
    del.bind(0, typeValue(tip)).bind(1, Value(nro));
    if (del.execute() != kRow) return fail(error, del.lastError());
    auto& add = prep(db, "docs_lines_add",
                     "INSERT INTO [DOCULI] ([DocuTip], [DocuNro], [DocuNroLin], [Cod_prod], "
                     "[DocuCantid], [Precio], [Por_iva], [DocuBoniLi], [DocuORDEN]) VALUES (?, ?, "
                     "?, ?, ?, ?, ?, ?, ?)");
    int n = 0;
    for (const Line& l : lines) {
        add.bindAll({typeValue(tip), Value(nro), Value(++n), Value(l.prod.rounded(0)),
                     Value(l.qty.rounded(4)), Value(l.price.rounded(5)), Value(l.rate.rounded(2)),
                     Value(l.bonus.rounded(2)), Value(l.orden)});
        if (add.execute() != kRow) return fail(error, add.lastError());
    }
    return true;
}

bool storeNets(Database& db, const QString& tip, int nro, const Num& dto1, const Num& dto2,
               QString* error, Totals* out) {
    const std::vector<StoredLine> stored = storedLines(db, tip, nro);
    const Totals t = totals(linesOf(stored), dto1, dto2);
    if (out) *out = t;
    auto& head = prep(db, "docs_net_set",
                      "UPDATE [DOCUME] SET [DocuNeto] = ? WHERE ([DocuTip] = ?) AND ([DocuNro] = "
                      "?) ");
    head.bindAll({Value(t.net), typeValue(tip), Value(nro)});
    if (head.execute() != kRow) return fail(error, head.lastError());
    auto& line = prep(db, "docs_line_net_set",
                      "UPDATE [DOCULI] SET [DocuNetLi] = ? WHERE ([DocuTip] = ?) AND ([DocuNro] "
                      "= ?) AND ([DocuNroLin] = ?) ");
    for (size_t i = 0; i < stored.size(); ++i) {
        line.bindAll({Value(t.lineNets[i]), typeValue(tip), Value(nro), Value(stored[i].lin)});
        if (line.execute() != kRow) return fail(error, line.lastError());
    }
    return true;
}

void seedNets(Database& db) {
    auto& all = prep(db, "docs_net_seed",
                     "SELECT [DocuTip], [DocuNro], [DocuDto1], [DocuDto2] FROM [DOCUME] ORDER BY "
                     "[DocuTip], [DocuNro] ");
    struct Doc {
        QString tip;
        int nro;
        Num d1, d2;
    };
    std::vector<Doc> docs;
    for (int r = all.fetchFirst(); r == kRow; r = all.fetchNext())
        docs.push_back({all.str(0), int(all.integer(1)), all.num(2, 2), all.num(3, 2)});
    all.close();
    for (const Doc& d : docs) storeNets(db, d.tip, d.nro, d.d1, d.d2);
}

namespace {

// The due dates of a confirmed document: the customer's profile gives each
// instalment's days and share; the last one takes what the shares leave, so
// the due dates add up to the total to the cent. No profile: one due date on
// the issue date.
bool writeDueDates(Database& db, const Stored& s) {
    struct Part {
        int days;
        Num pct;
    };
    std::vector<Part> parts;
    auto& prof = prep(db, "docs_profile",
                      "SELECT T2.[PVtoDias], T2.[PVtoPorc] FROM [DEUDOR] T1 WITH (NOLOCK) "
                      "INNER JOIN [PLAZVT] T2 WITH (NOLOCK) ON T2.[PlazCod] = T1.[PlazCod] "
                      "WHERE (T1.[Nro_deudor] = ?) ORDER BY T2.[PlazCod], T2.[PVtoCuota] ");
    prof.bind(0, Value(s.deudor));
    for (int r = prof.fetchFirst(); r == kRow; r = prof.fetchNext())
        parts.push_back({int(prof.integer(0)), prof.num(1, 2)});
    prof.close();
    if (parts.empty()) parts.push_back({0, Num::fromRaw(10000, 2)});
    auto& add = prep(db, "docs_due_add",
                     "INSERT INTO [VENCIM] ([DocuTip], [DocuNro], [DocuFchVto], [DocuAsoTip], "
                     "[DocuAsoNro], [VencTipo], [DocuMonto]) VALUES (?, ?, ?, '', 0, ?, ?)");
    const Value dueType = Value(Text(3, ordinaryDueType(db, s.deudor)));
    Num left = s.total;
    std::map<QDate, Num> byDate;  // two instalments on one day make one due date
    for (size_t i = 0; i < parts.size(); ++i) {
        const Num amount =
            i + 1 == parts.size() ? left : Num::divide(s.total * parts[i].pct, Num(100), 2);
        left -= amount;
        const QDate d = s.emi.qdate().addDays(parts[i].days);
        byDate[d] = (byDate.count(d) ? byDate[d] : kZero2) + amount;
    }
    for (const auto& [d, amount] : byDate) {
        add.bindAll(
            {typeValue(s.tip), Value(s.nro), Value(Date(d)), dueType, Value(amount.rounded(2))});
        if (add.execute() != kRow) return false;
    }
    return true;
}

bool setPending(Database& db, const QString& tip, int nro, const Num& pend) {
    auto& st =
        prep(db, "docs_pend_set",
             "UPDATE [DOCUME] SET [DocuPend] = ? WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) ");
    st.bindAll({Value(pend.rounded(2)), typeValue(tip), Value(nro)});
    return st.execute() == kRow && st.rowsAffected() == 1;
}

// Applies up to `amount` of the document `by` to the pending amount and due
// dates of `to`, oldest due date first; each application is a due-date row of
// its own under `by`. Returns the amount applied, or a negative on failure.
Num applyTo(Database& db, const Stored& by, const QString& toTip, int toNro, const Num& amount,
            QString* error) {
    Stored to;
    const QString e = readLocked(db, toTip, toNro, &to);
    if (!e.isEmpty()) {
        fail(error, e);
        return Num(-1);
    }
    if (to.status < 0) {
        fail(error, u("El comprobante afectado no ha sido confirmado"));
        return Num(-1);
    }
    Num applied = std::min(amount, to.pend);
    if (applied.sign() <= 0) return kZero2;
    std::vector<documents::OpenDue> dues;
    auto& st = db.prepare(QStringLiteral("docs_due_open"),
                          QStringLiteral("SELECT [DocuFchVto], sum(%1) FROM [VENCIM] WITH (NOLOCK) "
                                         "WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) GROUP BY "
                                         "[DocuFchVto] ORDER BY [DocuFchVto] ")
                              .arg(openPart()));
    st.bind(0, typeValue(toTip)).bind(1, Value(toNro));
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
        dues.push_back({st.date(0), st.num(1, 2)});
    st.close();
    auto& add = prep(db, "docs_apply_add",
                     "INSERT INTO [VENCIM] ([DocuTip], [DocuNro], [DocuFchVto], [DocuAsoTip], "
                     "[DocuAsoNro], [VencTipo], [DocuMonto]) VALUES (?, ?, ?, ?, ?, 'APL', ?)");
    for (const documents::Applied& part : documents::allocate(applied, dues)) {
        add.bindAll({typeValue(toTip), Value(toNro), Value(part.date), typeValue(by.tip),
                     Value(by.nro), Value((-part.amount).rounded(2))});
        if (add.execute() != kRow) {
            fail(error, add.lastError());
            return Num(-1);
        }
    }
    if (!setPending(db, toTip, toNro, to.pend - applied)) {
        fail(error, db.lastError());
        return Num(-1);
    }
    return applied;
}

}  // namespace

int insertHeader(Database& db, const Header& h, int status, const Num& total, const Num& pend,
                 QString* error) {
    auto& st = prep(db, "docs_head_add",
                    "INSERT INTO [DOCUME] ([DocuTip], [DocuNro], [DocuFchEmi], [Nro_deudor], "
                    "[DocuMoneda], [DocuTotal], [DocuPend], [DocuStatus], [DocuStatDG], "
                    "[DocuAfcTip], [DocuAfcNro], [DocuDto1], [DocuDto2], [DocuComent], "
                    "[CarpTipo], [SucuCod], [PediFch], [PediNro], [DocuNAsie]) VALUES (?, ?, ?, "
                    "?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, convert(DATETIME, '17530101', 112), "
                    "0, 0)");
    st.bindAll({typeValue(h.tip), Value(h.nro), Value(h.emi), Value(h.deudor), Value(h.moneda),
                Value(total.rounded(2)), Value(pend.rounded(2)), Value(status), typeValue(h.afcTip),
                Value(h.afcNro), Value(h.dto1.rounded(2)), Value(h.dto2.rounded(2)),
                Value(Text(60, h.coment)), Value(Text(4, h.carpTipo)), Value(h.sucu)});
    const int r = st.execute();
    if (r == kFailed) fail(error, st.lastError());
    return r;
}

void setPostingFault(std::function<bool(const QString& step)> fault) {
    faults.set(std::move(fault));
}

bool stepAllowed(const char* step) {
    return faults.ask(step);
}

bool isElectronic(const QString& tip) {
    return tip.size() > 4 && tip.at(4) != QLatin1Char(' ');
}

bool hasDueDates(const QString& tip) {
    return beginsWith(tip, {"FC", "DC"});
}

bool applies(const QString& tip) {
    return beginsWith(tip, {"PA", "SE", "CC", "OC", "NC"});
}

bool writtenByCollections(const QString& tip) {
    const QString t = type7(tip).trimmed();
    return t == QLatin1String("DCDOT") || t == QLatin1String("NCRF") ||
           t == QLatin1String("DCRE") || t.startsWith(QLatin1String("OCOB"));
}

bool saveNew(Database& db, Header& h, const std::vector<Line>& lines, QString* error) {
    h.tip = h.tip.trimmed();
    if (h.tip.isEmpty()) return fail(error, u("Debe ingresar el tipo de comprobante"));
    data::Transaction tx(db);
    const Totals t = totals(lines, h.dto1, h.dto2);
    const int status = isElectronic(type7(h.tip)) ? -8 : -1;
    // A number taken meanwhile by a document entered by other means is
    // drawn again.
    int result = kDuplicate;
    for (int tries = 0; tries < 1000 && result == kDuplicate; ++tries) {
        h.nro = drawNumber(db, h.tip, h.sucu, error);
        if (h.nro == 0) return false;
        result = insertHeader(db, h, status, t.total, kZero2);
    }
    if (result != kRow || !writeLines(db, h.tip, h.nro, lines) ||
        !storeNets(db, h.tip, h.nro, h.dto1, h.dto2) || !tx.commit()) {
        h.nro = 0;
        return fail(error,
                    QStringLiteral("No se pudo grabar el comprobante: %1").arg(db.lastError()));
    }
    return true;
}

int drawNumber(Database& db, const QString& tip, int sucu, QString* error) {
    data::Series s;
    s.name = QStringLiteral("docs_series");
    s.table = QStringLiteral("NUMDOC");
    s.last = QStringLiteral("NDocUlt");
    s.key = {{QStringLiteral("DocuTip"), typeValue(tip)}, {QStringLiteral("SucuCod"), Value(sucu)}};
    s.documents = QStringLiteral("DOCUME");
    s.number = QStringLiteral("DocuNro");
    s.documentKey = {{QStringLiteral("DocuTip"), typeValue(tip)}};
    return data::draw(db, s, error);
}

Num retotal(Database& db, const QString& tip, int nro, QString* error) {
    Stored s;
    const QString e = readLocked(db, tip, nro, &s);
    if (!e.isEmpty()) {
        fail(error, e);
        return kZero2;
    }
    Totals t;
    if (!storeNets(db, tip, nro, s.dto1, s.dto2, error, &t)) return t.total;
    auto& st =
        prep(db, "docs_total_set",
             "UPDATE [DOCUME] SET [DocuTotal] = ? WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) ");
    st.bindAll({Value(t.total), typeValue(tip), Value(nro)});
    if (st.execute() != kRow) fail(error, st.lastError());
    return t.total;
}

bool update(Database& db, const Header& h, const std::vector<Line>& lines, QString* error) {
    data::Transaction tx(db);
    Stored s;
    const QString e = readLocked(db, h.tip, h.nro, &s);
    if (!e.isEmpty()) return fail(error, e);
    if (s.status >= 0) return fail(error, u("No se puede modificar un Comprobante Confirmado"));
    const Totals t = totals(lines, h.dto1, h.dto2);
    auto& st =
        prep(db, "docs_head_set",
             "UPDATE [DOCUME] SET [DocuFchEmi] = ?, [Nro_deudor] = ?, [DocuMoneda] = ?, "
             "[DocuTotal] = ?, [DocuDto1] = ?, [DocuDto2] = ?, [DocuComent] = ?, "
             "[DocuAfcTip] = ?, [DocuAfcNro] = ? WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) ");
    st.bindAll({Value(h.emi), Value(h.deudor), Value(h.moneda), Value(t.total),
                Value(h.dto1.rounded(2)), Value(h.dto2.rounded(2)), Value(Text(60, h.coment)),
                typeValue(h.afcTip), Value(h.afcNro), typeValue(h.tip), Value(h.nro)});
    if (st.execute() != kRow || !writeLines(db, h.tip, h.nro, lines) ||
        !storeNets(db, h.tip, h.nro, h.dto1, h.dto2) || !tx.commit())
        return fail(error,
                    QStringLiteral("No se pudo grabar el comprobante: %1").arg(db.lastError()));
    return true;
}

namespace {

bool confirmIn(Database& db, const QString& tip, int nro, QString* error) {
    Stored s;
    const QString e = readLocked(db, tip, nro, &s);
    if (!e.isEmpty()) return fail(error, e);
    if (s.status != -1 && s.status != -8) return fail(error, u("El Comprobante ya fue confirmado"));
    Num pend = s.total;
    if (applies(type7(tip)) && !s.afcTip.isEmpty() && s.afcNro != 0) {
        const Num applied = applyTo(db, s, s.afcTip, s.afcNro, s.total, error);
        if (applied.sign() < 0) return false;
        pend -= applied;
    }
    auto& st = prep(db, "docs_confirm",
                    "UPDATE [DOCUME] SET [DocuStatus] = 0, [DocuPend] = ? WHERE ([DocuTip] = ?) "
                    "AND ([DocuNro] = ?) ");
    st.bindAll({Value(pend.rounded(2)), typeValue(tip), Value(nro)});
    if (st.execute() != kRow) return fail(error, st.lastError());
    if (hasDueDates(type7(tip)) && !writeDueDates(db, s)) return fail(error, db.lastError());
    return true;
}

}  // namespace

bool confirm(Database& db, const QString& tip, int nro, QString* error) {
    data::Transaction tx(db);
    if (!confirmIn(db, tip, nro, error)) return false;
    if (!tx.commit()) return fail(error, db.lastError());
    return true;
}

bool saveConfirmed(Database& db, Header& h, const std::vector<Line>& lines, QString* error) {
    data::Transaction tx(db);
    if (!saveNew(db, h, lines, error)) return false;
    if (!confirmIn(db, h.tip, h.nro, error)) {
        h.nro = 0;
        return false;
    }
    if (!tx.commit()) {
        h.nro = 0;
        return fail(error, db.lastError());
    }
    return true;
}

namespace {

// Whether another document applied anything to this one's due dates.
bool paidBy(Database& db, const QString& tip, int nro) {
    auto& st = db.prepare(QStringLiteral("docs_paid_by"),
                          QStringLiteral("SELECT count(*) FROM [VENCIM] WITH (NOLOCK) WHERE "
                                         "([DocuTip] = ?) AND ([DocuNro] = ?) AND NOT %1")
                              .arg(ownDueRow()));
    st.bind(0, typeValue(tip)).bind(1, Value(nro));
    const bool paid = st.fetchFirst() == kRow && st.integer(0) > 0;
    st.close();
    return paid;
}

bool dissociateIn(Database& db, const Stored& s, QString* error) {
    struct Applied {
        QString tip;
        int nro;
        Num amount;
    };
    std::vector<Applied> done;
    // A document's own due dates may name it as associated: they are no
    // application.
    auto& st = db.prepare(QStringLiteral("docs_applied"),
                          QStringLiteral("SELECT [DocuTip], [DocuNro], sum(%1) FROM [VENCIM] WITH "
                                         "(NOLOCK) WHERE ([DocuAsoTip] = ?) AND ([DocuAsoNro] = ?) "
                                         "AND NOT %2 GROUP BY [DocuTip], [DocuNro] ORDER BY "
                                         "[DocuTip], [DocuNro] ")
                              .arg(appliedAmount(), ownDueRow()));
    st.bind(0, typeValue(s.tip)).bind(1, Value(s.nro));
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
        done.push_back({st.str(0), int(st.integer(1)), st.num(2, 2)});
    st.close();
    Num back = kZero2;
    for (const Applied& a : done) {
        Stored to;
        const QString e = readLocked(db, a.tip, a.nro, &to);
        if (!e.isEmpty()) return fail(error, e);
        if (!setPending(db, a.tip, a.nro, to.pend + a.amount)) return fail(error, db.lastError());
        back += a.amount;
    }
    auto& del = db.prepare(QStringLiteral("docs_applied_del"),
                           QStringLiteral("DELETE FROM [VENCIM] WHERE ([DocuAsoTip] = ?) AND "
                                          "([DocuAsoNro] = ?) AND NOT %1")
                               .arg(ownDueRow()));
    del.bind(0, typeValue(s.tip)).bind(1, Value(s.nro));
    if (del.execute() != kRow) return fail(error, del.lastError());
    return setPending(db, s.tip, s.nro, std::min(s.total, s.pend + back)) ||
           fail(error, db.lastError());
}

}  // namespace

bool dissociate(Database& db, const QString& tip, int nro, QString* error) {
    data::Transaction tx(db);
    Stored s;
    const QString e = readLocked(db, tip, nro, &s);
    if (!e.isEmpty()) return fail(error, e);
    if (s.status < 0) return fail(error, u("Solo se permite desasociar Comprobantes confirmados"));
    if (!dissociateIn(db, s, error)) return false;
    if (!tx.commit()) return fail(error, db.lastError());
    return true;
}

bool remove(Database& db, const QString& tip, int nro, QString* error) {
    data::Transaction tx(db);
    Stored s;
    const QString e = readLocked(db, tip, nro, &s);
    if (!e.isEmpty()) return fail(error, e);
    const bool order = type7(tip).startsWith(QLatin1String("OCOB"));
    const bool collections = s.status >= 0 && writtenByCollections(tip);
    if (!(s.status == -1 || s.status == -8 || (s.status == 0 && order) || collections))
        return fail(error, u("No se puede Eliminar un Comprobante Confirmado"));
    if (s.nasie > 0) return fail(error, u("El comprobante tiene asiento contable"));
    if (collections && paidBy(db, s.tip, s.nro))
        return fail(error, u("No se puede Eliminar un Comprobante con pagos aplicados"));
    if (s.status >= 0 && !dissociateIn(db, s, error)) return false;
    auto& lines = prep(db, "docs_del_lines",
                       "DELETE FROM [DOCULI] WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) ");
    auto& dues = prep(db, "docs_del_dues",
                      "DELETE FROM [VENCIM] WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) ");
    auto& head = prep(db, "docs_del_head",
                      "DELETE FROM [DOCUME] WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) ");
    // The folder it was made for no longer counts it among its documents.
    auto& folder = prep(db, "docs_del_folder",
                        "DELETE FROM [DOCCAR] WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) ");
    for (Statement* st : {&lines, &dues, &head, &folder}) {
        st->bind(0, typeValue(tip)).bind(1, Value(nro));
        if (st->execute() != kRow) return fail(error, st->lastError());
    }
    if (!tx.commit()) return fail(error, db.lastError());
    return true;
}

namespace {

// The receivable and sales accounts of a type: its own row, else the row
// of its first two characters.
bool accountsOf(Database& db, const QString& tip, Num* receivable, Num* sales) {
    auto& st = prep(db, "docs_post_accounts",
                    "SELECT [AsieCtaDeu], [AsieCtaVta] FROM [VTASIE] WITH (NOLOCK) WHERE "
                    "([DocuTip] = ?) ");
    for (const QString& key : {tip.trimmed(), tip.left(2)}) {
        st.bind(0, typeValue(key));
        const bool found = st.fetchFirst() == kRow;
        if (found) {
            *receivable = st.num(0, 2);
            *sales = st.num(1, 2);
        }
        st.close();
        if (found) return true;
    }
    return false;
}

// The account of a VAT rate: the item of the tax code whose percentage in
// force on the day is the rate.
bool vatAccount(Database& db, const Num& rate, const Date& day, Num* account) {
    auto& st = prep(db, "docs_post_vat",
                    "SELECT T2.[Cod_imputa], T1.[IvaFchDes] FROM [IVAPOR] T1 WITH (NOLOCK) "
                    "INNER JOIN [IVAS2] T2 WITH (NOLOCK) ON T2.[Cod_iva] = T1.[Cod_iva] "
                    "WHERE (T1.[IvaPorc] = ?) AND (T1.[IvaFchDes] <= ?) "
                    "ORDER BY T1.[IvaFchDes] DESC, T2.[Cod_iva], T2.[ItemIVA] ");
    st.setRowLimit(1);
    st.bind(0, Value(rate.rounded(2))).bind(1, Value(day));
    const bool found = st.fetchFirst() == kRow;
    if (found) *account = st.num(0, 2);
    st.close();
    return found;
}

}  // namespace

bool post(Database& db, const QString& tip, int nro, QString* error) {
    const QString t7 = type7(tip);
    data::Transaction tx(db);
    Stored s;
    const QString e = readLocked(db, tip, nro, &s);
    if (!e.isEmpty()) return fail(error, e);
    if (s.status < 0) return fail(error, u("El Comprobante no ha sido confirmado"));
    if (!beginsWith(t7, {"FC", "NC", "DC"}))
        return fail(error, u("No se permite generar asiento de este tipo de comprobante"));
    if (const QString why = postingRefusal(s.emi, lockDate(), s.nasie); !why.isEmpty())
        return fail(error, why);

    Num receivable, sales;
    if (!accountsOf(db, t7, &receivable, &sales))
        return fail(error,
                    QStringLiteral("No hay cuentas de asiento para el tipo %1").arg(tip.trimmed()));
    const Totals t = totals(readLines(db, tip, nro), s.dto1, s.dto2);
    struct Entry {
        Num account;
        Num amount;  // credit side of an invoice
    };
    std::vector<Entry> credits;
    Num vat = kZero2;
    for (const auto& [rate, r] : t.byRate) {
        if (r.vat.isZero()) continue;
        Num account;
        if (!vatAccount(db, rate, s.emi, &account))
            return fail(
                error, QStringLiteral("No hay cuenta de IVA para la tasa %1").arg(rate.toString()));
        credits.push_back({account, r.vat});
        vat += r.vat;
    }
    credits.insert(credits.begin(), Entry{sales, (s.total - vat).rounded(2)});
    LedgerEntry le{.journal = 3,
                   .day = s.emi,
                   .branch = s.sucu,
                   .total = s.total,
                   .memo = QStringLiteral("%1 %2").arg(tip.trimmed()).arg(nro)};
    // An invoice debits the customer and credits sales and VAT; a credit
    // note the other way round.
    const bool credit = t7.startsWith(QLatin1String("NC"));
    const auto put = [&](const Num& account, const Num& debit, const Num& creditAmount) {
        le.checked.push_back(account);
        le.lines.push_back({account, debit.rounded(2), creditAmount.rounded(2)});
    };
    credit ? put(receivable, kZero2, s.total) : put(receivable, s.total, kZero2);
    for (const Entry& c : credits)
        credit ? put(c.account, c.amount, kZero2) : put(c.account, kZero2, c.amount);
    const int entry = postEntry(db, le, faults, error);
    if (entry == 0) return false;
    auto& mark =
        prep(db, "docs_post_mark",
             "UPDATE [DOCUME] SET [DocuNAsie] = ? WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) ");
    mark.bindAll({Value(entry), typeValue(tip), Value(nro)});
    if (mark.execute() != kRow || !faults.ask("mark") || !tx.commit())
        return fail(error, QStringLiteral("No se pudo grabar el asiento: %1").arg(db.lastError()));
    return true;
}

}  // namespace vuk::sales::docs
