// Purchase documents as business operations (see entry.h).

#include "purchases/entry.h"

#include <algorithm>

#include "data/series.h"
#include "data/writer.h"
#include "documents/applications.h"
#include "documents/lookups.h"
#include "framework/core/context.h"
#include "framework/core/ledger.h"
#include "framework/core/registry.h"
#include "framework/core/session.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::purchases::docs {

using namespace data::writing;

namespace {

const Num kZero2 = Num::fromRaw(0, 2);
// The purchases journal of the accounts library's journal types.
constexpr int kPurchasesJournal = 5;

data::FaultHook faults;

// The stored row a writer works on, read under lock. Empty when read, else
// the message to show.
QString readLocked(Database& db, const Key& k, Stored* s) {
    QString error;
    return readStored(db, k, Lock::Waiting, s, &error) == kRow ? QString() : error;
}

bool unconfirmed(int status) {
    return status < 0;
}

bool writeLines(Database& db, const Key& k, const std::vector<Line>& lines) {
    auto& add =
        prep(db, "cdocs_line_add",
             "INSERT INTO [CDOCLI] ([CDocuTip], [CDocuNro], [Nro_acreed], [CLinNro], [Cod_prod], "
             "[CLinCant], [CLinPrec], [CLinIva], [CLinBoni], [CLinAjus]) VALUES (?, ?, ?, ?, ?, ?, "
             "?, ?, ?, '')");
    int n = 0;
    for (const Line& l : lines) {
        add.bindAll({typeValue(k.tip), Value(k.nro), Value(k.acreed), Value(++n),
                     Value(l.prod.rounded(0)), Value(l.qty.rounded(4)), Value(l.price.rounded(5)),
                     Value(l.rate.rounded(2)), Value(l.bonus.rounded(2))});
        if (add.execute() != kRow) return false;
    }
    return true;
}

bool setTotal(Database& db, const Key& k, const Num& total) {
    auto& st = prep(db, "cdocs_total_set",
                    "UPDATE [CDOCUM] SET [CDocuTotal] = ? WHERE ([CDocuTip] = ?) AND "
                    "([CDocuNro] = ?) AND ([Nro_acreed] = ?) ");
    st.bindAll({Value(total.rounded(2)), typeValue(k.tip), Value(k.nro), Value(k.acreed)});
    return st.execute() == kRow;
}

// Whether another document names this one as the one it affects.
bool affectedBy(Database& db, const Key& k) {
    auto& st = prep(db, "cdocs_affected_by",
                    "SELECT count(*) FROM [CDOCUM] WITH (NOLOCK) WHERE ([Nro_acreed] = ?) AND "
                    "([CDocuAfcTi] = ?) AND ([CDocuAfcNr] = ?) ");
    st.bindAll({Value(k.acreed), typeValue(k.tip), Value(k.nro)});
    const bool found = st.fetchFirst() == kRow && st.integer(0) > 0;
    st.close();
    return found;
}

QString refused() {
    return QString::fromUtf8("Eliminación no válida, hay información en %1")
        .arg(u(kDocumentsTitle));
}

// Deletes the document's lines, due dates and header.
bool removeRows(Database& db, const Key& k, QString* error) {
    auto& lines = prep(db, "cdocs_del_lines",
                       "DELETE FROM [CDOCLI] WHERE ([CDocuTip] = ?) AND ([CDocuNro] = ?) AND "
                       "([Nro_acreed] = ?) ");
    auto& dues = prep(db, "cdocs_del_dues",
                      "DELETE FROM [CVENCI] WHERE ([CDocuTip] = ?) AND ([CDocuNro] = ?) AND "
                      "([Nro_acreed] = ?) ");
    auto& head = prep(db, "cdocs_del_head",
                      "DELETE FROM [CDOCUM] WHERE ([CDocuTip] = ?) AND ([CDocuNro] = ?) AND "
                      "([Nro_acreed] = ?) ");
    for (Statement* st : {&lines, &dues, &head}) {
        st->bindAll(keyValues(k));
        if (st->execute() != kRow || !faults.ask("delete"))
            return fail(
                error,
                QStringLiteral("No se pudo eliminar el comprobante: %1").arg(st->lastError()));
    }
    return true;
}

// Applies up to the total of `by` to the open due dates of the document it
// affects, oldest first: a row of its own under that document for each
// due date it takes from, associated with `by`.
bool applyToAffected(Database& db, const Stored& by, QString* error) {
    const Key to{by.afcTip, by.afcNro, by.key.acreed};
    Stored target;
    const QString e = readLocked(db, to, &target);
    if (!e.isEmpty()) return fail(error, e);
    if (unconfirmed(target.status))
        return fail(error, u("El comprobante afectado no ha sido confirmado"));
    std::vector<documents::OpenDue> dues;
    auto& open = prep(db, "cdocs_due_open",
                      "SELECT [CVenFch], sum([CVenMonto]) FROM [CVENCI] WITH (NOLOCK) WHERE "
                      "([CDocuTip] = ?) AND ([CDocuNro] = ?) AND ([Nro_acreed] = ?) GROUP BY "
                      "[CVenFch] ORDER BY [CVenFch] ");
    open.bindAll(keyValues(to));
    for (int r = open.fetchFirst(); r == kRow; r = open.fetchNext())
        dues.push_back({open.date(0), open.num(1, 2)});
    open.close();
    auto& add = prep(db, "cdocs_apply_add",
                     "INSERT INTO [CVENCI] ([CDocuTip], [CDocuNro], [Nro_acreed], [CVenAsoTi], "
                     "[CVenAsoNr], [CVenFch], [CVenMonto]) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const documents::Applied& p : documents::allocate(by.total, dues)) {
        add.bindAll({typeValue(to.tip), Value(to.nro), Value(to.acreed), typeValue(by.key.tip),
                     Value(by.key.nro), Value(p.date), Value((-p.amount).rounded(2))});
        if (add.execute() != kRow || !faults.ask("apply")) return fail(error, add.lastError());
    }
    return true;
}

}  // namespace

void setWriteFault(std::function<bool(const QString& step)> fault) {
    faults.set(std::move(fault));
}

bool knownType(Database& db, const QString& tip, QString* error) {
    if (tip.trimmed().isEmpty()) return fail(error, u("Debe ingresar el tipo de comprobante"));
    if (typeRow(db, tip, nullptr)) return true;
    return fail(error, QStringLiteral("No existe el tipo de comprobante %1").arg(tip.trimmed()));
}

bool affectedExists(Database& db, const Header& h, QString* error) {
    if (h.afcTip.trimmed().isEmpty() && h.afcNro == 0) return true;
    Stored target;
    QString e;
    const int r =
        readStored(db, {h.afcTip.trimmed(), h.afcNro, h.acreed}, Lock::Waiting, &target, &e);
    if (r == kRow) return true;
    if (r == kNoMoreRows)
        e = QStringLiteral("El proveedor %1 no tiene el comprobante %2 %3")
                .arg(h.acreed)
                .arg(h.afcTip.trimmed())
                .arg(h.afcNro);
    return fail(error, e);
}

bool folderOpen(Database& db, const QString& carpTipo, int carpNro, QString* error) {
    if (carpTipo.trimmed().isEmpty()) return true;
    auto& st = prep(db, "cdocs_folder_lock",
                    "SELECT [CarpStat] FROM [FOLDER] WITH (UPDLOCK) WHERE ([CarpTipo] = ?) AND "
                    "([CarpNro] = ?) ")
                   .waitForLock();
    st.bind(0, Value(Text(4, carpTipo.trimmed()))).bind(1, Value(carpNro));
    const int r = st.fetchFirst();
    const int status = r == kRow ? int(st.integer(0)) : 0;
    const QString why = st.lastError();
    st.close();
    const QString folder = QStringLiteral("%1 %2").arg(carpTipo.trimmed()).arg(carpNro);
    if (r == kHeld) return fail(error, u(data::kHeldMessage));
    if (r == kNoMoreRows) return fail(error, QStringLiteral("No existe la carpeta %1").arg(folder));
    if (r != kRow) return fail(error, why);
    if (status == 2) return fail(error, QStringLiteral("La carpeta %1 está cerrada").arg(folder));
    return true;
}

int drawNumber(Database& db, const QString& tip, QString* error) {
    const QString t = tip.trimmed();
    data::Series s;
    s.name = QStringLiteral("cdocs_series");
    s.table = QStringLiteral("CTIPDO");
    s.last = QStringLiteral("CTipUlt");
    s.key = {{QStringLiteral("CDocuTip"), typeValue(t)}};
    s.documents = QStringLiteral("CDOCUM");
    s.number = QStringLiteral("CDocuNro");
    s.documentKey = {{QStringLiteral("CDocuTip"), typeValue(t)}};
    // A type of a kind (a series "FCRE A" of "FCRE") gets its own row, with
    // the accounts of its kind's.
    s.make = [t](Database& on, int64_t start, QString* why) -> int {
        TypeRow kind;
        if (!typeRow(on, t, &kind)) return knownType(on, t, why), kFailed;
        auto& add = prep(on, "cdocs_series_add",
                         "INSERT INTO [CTIPDO] ([CDocuTip], [CTipDes], [CTipCtaPro], [CTipCtaCom], "
                         "[CTipCtaIva], [CTipUlt]) VALUES (?, ?, ?, ?, ?, ?)");
        add.bindAll({typeValue(t), Value(Text(20, kind.des)), Value(kind.payable),
                     Value(kind.purchases), Value(kind.vat), Value(Num(start))});
        const int r = add.execute();
        if (r == kFailed) fail(why, add.lastError());
        return r;
    };
    return data::draw(db, s, error);
}

bool saveNew(Database& db, Header& h, const std::vector<Line>& lines, QString* error) {
    h.tip = h.tip.trimmed();
    data::Transaction tx(db);
    if (!knownType(db, h.tip, error) || !affectedExists(db, h, error) ||
        !folderOpen(db, h.carpTipo, h.carpNro, error))
        return false;
    const bool drawn = h.nro == 0;
    if (drawn && (h.nro = drawNumber(db, h.tip, error)) == 0) return false;
    const Totals t = documents::totals(lines);
    auto& st = prep(db, "cdocs_head_add",
                    "INSERT INTO [CDOCUM] ([CDocuTip], [CDocuNro], [Nro_acreed], [CDocuFchEm], "
                    "[CDocuMoned], [CDocuTotal], [CDocuStatu], [CDocuComen], [CDocuAfcTi], "
                    "[CDocuAfcNr], [CarpTipo], [CarpNro], [C_NCRF_Nro]) VALUES (?, ?, ?, ?, ?, ?, "
                    "-1, ?, ?, ?, ?, ?, 0)");
    st.bindAll({typeValue(h.tip), Value(h.nro), Value(h.acreed), Value(h.emi), Value(h.moneda),
                Value(t.total), Value(Text(60, h.coment)), typeValue(h.afcTip), Value(h.afcNro),
                Value(Text(4, h.carpTipo.trimmed())), Value(h.carpNro)});
    const int r = st.execute();
    const Key k{h.tip, h.nro, h.acreed};
    if (r == kDuplicate) {
        if (drawn) h.nro = 0;
        return fail(error, u("Ya existe el registro"));
    }
    if (r != kRow || !writeLines(db, k, lines) || !faults.ask("save") || !tx.commit()) {
        if (drawn) h.nro = 0;
        return fail(error,
                    QStringLiteral("No se pudo grabar el comprobante: %1").arg(db.lastError()));
    }
    return true;
}

Num retotal(Database& db, const Key& k, QString* error) {
    Stored s;
    const QString e = readLocked(db, k, &s);
    if (!e.isEmpty()) {
        fail(error, e);
        return kZero2;
    }
    const Num total = documents::totals(linesOf(storedLines(db, k))).total;
    if (!setTotal(db, k, total)) fail(error, db.lastError());
    return total;
}

bool confirm(Database& db, const Key& k, QString* error) {
    data::Transaction tx(db);
    Stored s;
    const QString e = readLocked(db, k, &s);
    if (!e.isEmpty()) return fail(error, e);
    if (!unconfirmed(s.status)) return fail(error, u("El Comprobante ya fue confirmado"));
    if (hasOwnDueDate(k.tip) && !s.total.isZero()) {
        auto& due = prep(db, "cdocs_due_add",
                         "INSERT INTO [CVENCI] ([CDocuTip], [CDocuNro], [Nro_acreed], [CVenAsoTi], "
                         "[CVenAsoNr], [CVenFch], [CVenMonto]) VALUES (?, ?, ?, '', 0, ?, ?)");
        due.bindAll(
            {typeValue(k.tip), Value(k.nro), Value(k.acreed), Value(s.emi), Value(s.total)});
        if (due.execute() != kRow) return fail(error, due.lastError());
    }
    if (appliesToAffected(k.tip) && !s.afcTip.isEmpty() && s.afcNro != 0 &&
        !applyToAffected(db, s, error))
        return false;
    auto& st = prep(db, "cdocs_confirm",
                    "UPDATE [CDOCUM] SET [CDocuStatu] = 0 WHERE ([CDocuTip] = ?) AND "
                    "([CDocuNro] = ?) AND ([Nro_acreed] = ?) ");
    st.bindAll(keyValues(k));
    if (st.execute() != kRow || !faults.ask("confirm") || !tx.commit())
        return fail(error,
                    QStringLiteral("No se pudo confirmar el comprobante: %1").arg(db.lastError()));
    return true;
}

bool adjust(Database& db, const Key& k, const Num& paper, Num* adjustment, QString* error) {
    if (!isInvoiceOrNote(k.tip)) return fail(error, u(kOnlyInvoices));
    data::Transaction tx(db);
    Stored s;
    const QString e = readLocked(db, k, &s);
    if (!e.isEmpty()) return fail(error, e);
    if (!unconfirmed(s.status)) return fail(error, u(kConfirmed));
    std::vector<Line> lines;
    int last = 0;
    for (const StoredLine& l : storedLines(db, k)) {
        last = std::max(last, l.lin);
        if (!l.adjustment) lines.push_back(l.line);
    }
    const Num diff = (paper.rounded(2) - documents::totals(lines).total).rounded(2);
    const Num most = *Num::parse(QString::fromLatin1(kMaxAdjustment), 2);
    if (diff > most || -diff > most)
        return fail(error, QStringLiteral("La diferencia con el total de las líneas (%1) es mayor "
                                          "que %2")
                               .arg(diff.toString(), most.toString()));
    auto& del = prep(db, "cdocs_adjust_del",
                     "DELETE FROM [CDOCLI] WHERE ([CDocuTip] = ?) AND ([CDocuNro] = ?) AND "
                     "([Nro_acreed] = ?) AND ([CLinAjus] = 'S') ");
    del.bindAll(keyValues(k));
    if (del.execute() != kRow) return fail(error, del.lastError());
    if (!diff.isZero()) {
        auto& add = prep(db, "cdocs_adjust_add",
                         "INSERT INTO [CDOCLI] ([CDocuTip], [CDocuNro], [Nro_acreed], [CLinNro], "
                         "[Cod_prod], [CLinCant], [CLinPrec], [CLinIva], [CLinBoni], [CLinAjus]) "
                         "VALUES (?, ?, ?, ?, 0, 1, ?, 0, 0, 'S')");
        add.bindAll({typeValue(k.tip), Value(k.nro), Value(k.acreed), Value(last + 1),
                     Value(diff.rounded(5))});
        if (add.execute() != kRow) return fail(error, add.lastError());
        lines.push_back({Num::fromRaw(0, 0), Num(1), diff.rounded(5), kZero2, kZero2, 0});
    }
    if (!setTotal(db, k, documents::totals(lines).total) || !faults.ask("adjust") || !tx.commit())
        return fail(error, QStringLiteral("No se pudo grabar el ajuste: %1").arg(db.lastError()));
    if (adjustment) *adjustment = diff;
    return true;
}

bool post(Database& db, const Key& k, QString* error) {
    data::Transaction tx(db);
    Stored s;
    const QString e = readLocked(db, k, &s);
    if (!e.isEmpty()) return fail(error, e);
    if (unconfirmed(s.status)) return fail(error, u(kNotConfirmed));
    if (!isInvoiceOrNote(k.tip)) return fail(error, u(kPostKind));
    if (const QString why = postingRefusal(s.emi, lockDate(), s.nasie); !why.isEmpty())
        return fail(error, why);
    if (s.total.isZero())
        return fail(error,
                    QStringLiteral("El comprobante %1 no tiene importe: no se genera asiento")
                        .arg(nameOf(k)));
    TypeRow type;
    if (!typeRow(db, k.tip, &type) || type.payable.isZero() || type.purchases.isZero() ||
        type.vat.isZero())
        return fail(error, QStringLiteral("No hay cuentas de asiento para el tipo %1").arg(k.tip));

    // Pesos at the rate in force on the issue date: the total and each
    // rate's VAT rounded to cents, the net what they leave, so debit and
    // credit stay equal to the cent.
    Num rate = Num(1);
    if (s.moneda != 1) {
        rate = documents::rateOn(db, s.moneda, s.emi);
        if (rate.sign() <= 0)
            return fail(error, QStringLiteral("No hay cotización de la moneda %1 al %2")
                                   .arg(s.moneda)
                                   .arg(formatDate(s.emi)));
    }
    const auto pesos = [&](const Num& amount) { return Num::multiply(amount, rate, 2); };
    const Num total = pesos(s.total);
    std::vector<Num> vats;
    Num vatSum = kZero2;
    for (const auto& [pct, r] : documents::totals(linesOf(storedLines(db, k))).byRate) {
        if (r.vat.isZero()) continue;
        vats.push_back(pesos(r.vat));
        vatSum += vats.back();
    }
    const Num net = (total - vatSum).rounded(2);
    LedgerEntry le{.journal = kPurchasesJournal,
                   .day = s.emi,
                   .branch = session().branch,
                   .total = total,
                   .memo = QStringLiteral("%1 %2 Prov. %3").arg(k.tip).arg(k.nro).arg(k.acreed),
                   .checked = {type.purchases, type.vat, type.payable}};
    // An invoice or debit note debits purchases and VAT and credits the
    // supplier; a credit note the other way round.
    const bool credit = isCreditNote(k.tip);
    const auto put = [&](const Num& account, const Num& amount, bool debit) {
        if (credit) debit = !debit;
        le.lines.push_back({account, debit ? amount.rounded(2) : kZero2,
                            debit ? kZero2 : amount.rounded(2), s.carpTipo, s.carpNro});
    };
    put(type.purchases, net, true);
    for (const Num& v : vats) put(type.vat, v, true);
    put(type.payable, total, false);
    const int entry = postEntry(db, le, faults, error);
    if (entry == 0) return false;
    auto& mark = prep(db, "cdocs_post_mark",
                      "UPDATE [CDOCUM] SET [C_NCRF_Nro] = ? WHERE ([CDocuTip] = ?) AND "
                      "([CDocuNro] = ?) AND ([Nro_acreed] = ?) ");
    mark.bindAll({Value(entry), typeValue(k.tip), Value(k.nro), Value(k.acreed)});
    if (mark.execute() != kRow || !faults.ask("mark") || !tx.commit())
        return fail(error, QStringLiteral("No se pudo grabar el asiento: %1").arg(db.lastError()));
    return true;
}

bool remove(Database& db, const Key& k, QString* error) {
    data::Transaction tx(db);
    Stored s;
    const QString e = readLocked(db, k, &s);
    if (!e.isEmpty()) return fail(error, e);
    const bool deletable =
        s.status == -1 || s.status == -9 || (isPaymentOrder(k.tip) && s.status <= 0);
    if (!deletable) return fail(error, u(kConfirmedDelete));
    if (s.nasie > 0) return fail(error, u(kHasEntry));
    if (affectedBy(db, k)) return fail(error, refused());
    if (!removeRows(db, k, error)) return false;
    if (!tx.commit()) return fail(error, db.lastError());
    return true;
}

bool removeOrder(Database& db, const Key& k, QString* error) {
    if (!isOrder(k.tip)) return fail(error, u("Sólo Órdenes de Compra"));
    data::Transaction tx(db);
    Stored s;
    const QString e = readLocked(db, k, &s);
    if (!e.isEmpty()) return fail(error, e);
    if (affectedBy(db, k)) return fail(error, refused());
    if (!removeRows(db, k, error)) return false;
    if (!tx.commit()) return fail(error, db.lastError());
    return true;
}

bool dissociate(Database& db, const Key& k, QString* error) {
    if (!isPayment(k.tip)) return fail(error, u(kOnlyPayments));
    data::Transaction tx(db);
    Stored s;
    const QString e = readLocked(db, k, &s);
    if (!e.isEmpty()) return fail(error, e);
    if (unconfirmed(s.status)) return fail(error, u(kOnlyConfirmed));
    // The documents it applied to, each held while its rows go.
    std::vector<Key> targets;
    auto& st = prep(db, "cdocs_applied_to",
                    "SELECT [CDocuTip], [CDocuNro] FROM [CVENCI] WITH (NOLOCK) WHERE "
                    "([Nro_acreed] = ?) AND ([CVenAsoTi] = ?) AND ([CVenAsoNr] = ?) GROUP BY "
                    "[CDocuTip], [CDocuNro] ORDER BY [CDocuTip], [CDocuNro] ");
    st.bindAll({Value(k.acreed), typeValue(k.tip), Value(k.nro)});
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
        targets.push_back({st.str(0).trimmed(), int(st.integer(1)), k.acreed});
    st.close();
    if (targets.empty()) return fail(error, u(kNothingApplied));
    for (const Key& t : targets) {
        Stored other;
        const QString held = readLocked(db, t, &other);
        if (!held.isEmpty()) return fail(error, held);
    }
    auto& del = prep(db, "cdocs_applied_del",
                     "DELETE FROM [CVENCI] WHERE ([Nro_acreed] = ?) AND ([CVenAsoTi] = ?) AND "
                     "([CVenAsoNr] = ?) ");
    del.bindAll({Value(k.acreed), typeValue(k.tip), Value(k.nro)});
    if (del.execute() != kRow || !faults.ask("dissociate") || !tx.commit())
        return fail(error,
                    QStringLiteral("No se pudo desasociar el comprobante: %1").arg(db.lastError()));
    return true;
}

}  // namespace vuk::purchases::docs
