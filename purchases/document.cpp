/*
 * Reads a stored purchase document and what hangs from it: lines, related documents, pending
 * amount, supplier name and type row, and tells the families of types apart by their first
 * letters. Nearly all reads start from one key of type, number and supplier, which keyValues turns
 * into bound values in that order. Only readStored can take a lock; the other reads use NOLOCK and
 * may see changes not yet committed. relations goes back through readStored for the other
 * documents.
 */
#include "purchases/document.h"

#include "documents/relations.h"
#include "framework/core/args.h"
#include "values/utf8.h"

namespace vuk::purchases {

using data::kHeld;
using data::kNoMoreRows;
using data::kRow;
using documents::beginsWith;

// The type loses its blanks here; typeValue gives it its stored form again when it is bound.
Key keyOf(const Args& a) {
    return {arg(a, 0).str().trimmed(), int(arg(a, 1).toInt()), int(arg(a, 2).toInt())};
}

QString nameOf(const Key& k) {
    return QStringLiteral("%1 %2 prov. %3").arg(k.tip.trimmed()).arg(k.nro).arg(k.acreed);
}

// The order must be that of the placeholders in each statement that uses it: type, number,
// supplier.
std::vector<Value> keyValues(const Key& k) {
    return {typeValue(k.tip), Value(k.nro), Value(k.acreed)};
}

QString noSuchDocument(const Key& k) {
    return QStringLiteral("No existe el comprobante %1").arg(nameOf(k));
}

// Fills d only when the result is kRow; otherwise d stays as it was and error, if given, says why.
// An update lock lasts until the transaction ends, so a caller that locks needs one open.
int readStored(data::Database& db, const Key& k, Lock lock, Stored* d, QString* error) {
    const QString cols =
        u("SELECT [CDocuFchEm], [CDocuMoned], [CDocuTotal], [CDocuStatu], [CDocuComen], "
          "[CDocuAfcTi], [CDocuAfcNr], [CarpTipo], [CarpNro], [C_NCRF_Nro] FROM [CDOCUM] ");
    const QString where = u(" WHERE ([CDocuTip] = ?) AND ([CDocuNro] = ?) AND ([Nro_acreed] = ?) ");
    // The two locking statements have the same text and differ only in waiting for the lock, so
    // each has its own name.
    auto& st =
        lock == Lock::None ? db.prepare(u("cdocs_read"), cols + u("WITH (NOLOCK)") + where)
        : lock == Lock::AtOnce
            ? db.prepare(u("cdocs_lock"), cols + u("WITH (UPDLOCK)") + where)
            : db.prepare(u("cdocs_lock_wait"), cols + u("WITH (UPDLOCK)") + where).waitForLock();
    st.bindAll(keyValues(k));
    const int r = st.fetchFirst();
    if (r == kRow) {
        d->key = {k.tip.trimmed(), k.nro, k.acreed};
        d->emi = st.date(0);
        d->moneda = int(st.integer(1));
        d->total = st.num(2, 2);
        d->status = int(st.integer(3));
        d->coment = st.str(4);
        d->afcTip = st.str(5).trimmed();
        d->afcNro = int(st.integer(6));
        d->carpTipo = st.str(7).trimmed();
        d->carpNro = int(st.integer(8));
        d->nasie = int(st.integer(9));
    } else if (error) {
        *error = r == kHeld         ? u(data::kHeldMessage)
                 : r == kNoMoreRows ? noSuchDocument(k)
                                    : st.lastError();
    }
    // Closed only now because lastError is still read from the statement above.
    st.close();
    return r;
}

std::vector<StoredLine> storedLines(data::Database& db, const Key& k) {
    auto& st = db.prepare(
        u("cdocs_lines"),
        u("SELECT T1.[CLinNro], T1.[Cod_prod], T1.[CLinCant], T1.[CLinPrec], T1.[CLinIva], "
          "T1.[CLinBoni], T1.[CLinAjus], T2.[Des_prod] FROM [CDOCLI] T1 WITH (NOLOCK) LEFT JOIN "
          "[PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = T1.[Cod_prod] WHERE (T1.[CDocuTip] = ?) "
          "AND (T1.[CDocuNro] = ?) AND (T1.[Nro_acreed] = ?) ORDER BY T1.[CDocuTip], "
          "T1.[CDocuNro], T1.[Nro_acreed], T1.[CLinNro] "));
    st.bindAll(keyValues(k));
    std::vector<StoredLine> out;
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
        StoredLine l;
        l.lin = int(st.integer(0));
        l.line = {st.num(1, 0), st.num(2, 4), st.num(3, 5), st.num(4, 2), st.num(5, 2), 0};
        // Only "S" marks an adjustment; blank or anything else is an ordinary line.
        l.adjustment = st.str(6).trimmed() == QLatin1String("S");
        // Null when the left join found no product: the line is kept, with an empty name.
        l.name = st.isNull(7) ? QString() : st.str(7);
        out.push_back(l);
    }
    st.close();
    return out;
}

std::vector<documents::Line> linesOf(const std::vector<StoredLine>& lines) {
    std::vector<documents::Line> out;
    out.reserve(lines.size());
    for (const StoredLine& l : lines) out.push_back(l.line);
    return out;
}

std::vector<documents::Relation> relations(data::Database& db, const Stored& d) {
    const Key& k = d.key;
    // Supplier first, unlike keyValues, because the two statements that use it test the supplier
    // first.
    const std::vector<Value> associated{Value(k.acreed), typeValue(k.tip), Value(k.nro)};
    // Three ways to be related: due-date rows of others that name this document, its own rows that
    // name others, and documents that give it as their affected one.
    const documents::RelationSources from{
        d.afcTip,
        d.afcNro,
        {u("cdocs_rel_applied_by"),
         u("SELECT [CDocuTip], [CDocuNro], sum([CVenMonto]) FROM [CVENCI] WITH (NOLOCK) WHERE "
           "([Nro_acreed] = ?) AND ([CVenAsoTi] = ?) AND ([CVenAsoNr] = ?) GROUP BY [CDocuTip], "
           "[CDocuNro] "),
         associated},
        {u("cdocs_rel_applied_to"),
         u("SELECT [CVenAsoTi], [CVenAsoNr], sum([CVenMonto]) FROM [CVENCI] WITH (NOLOCK) WHERE "
           "([CDocuTip] = ?) AND ([CDocuNro] = ?) AND ([Nro_acreed] = ?) AND ([CVenAsoTi] <> '') "
           "GROUP BY [CVenAsoTi], [CVenAsoNr] "),
         keyValues(k)},
        {u("cdocs_rel_naming"),
         u("SELECT [CDocuTip], [CDocuNro] FROM [CDOCUM] WITH (NOLOCK) WHERE ([Nro_acreed] = ?) AND "
           "([CDocuAfcTi] = ?) AND ([CDocuAfcNr] = ?) "),
         associated},
        true};
    // Each related document is looked up under this document's supplier, without a lock.
    return documents::readRelations<Stored>(
        db, from, [&](const documents::Relation& r, Stored* other) {
            return readStored(db, {r.tip, r.nro, k.acreed}, Lock::None, other) == kRow;
        });
}

Num pendingOf(data::Database& db, const Key& k) {
    auto& st = db.prepare(u("cdocs_pending"),
                          u("SELECT sum([CVenMonto]) FROM [CVENCI] WITH (NOLOCK) WHERE "
                            "([CDocuTip] = ?) AND ([CDocuNro] = ?) AND ([Nro_acreed] = ?) "));
    st.bindAll(keyValues(k));
    Num sum = Num::fromRaw(0, 2);
    // A sum over no rows still returns one row, holding null; the null test leaves the result at
    // 0.00.
    if (st.fetchFirst() == kRow && !st.isNull(0)) sum = st.num(0, 2);
    st.close();
    return sum;
}

QString supplierName(data::Database& db, int acreed) {
    auto& st =
        db.prepare(u("cdocs_acreed"),
                   u("SELECT [Nom_acreed] FROM [ACREED] WITH (NOLOCK) WHERE ([Nro_acreed] = ?) "));
    st.bind(0, Value(acreed));
    QString name;
    if (st.fetchFirst() == kRow) name = st.str(0);
    st.close();
    return name;
}

// Looks for the most exact row first: for FCA1B it tries FCA1B, then FCA1, then FC, and the first
// found wins. row may be null when only existence matters.
bool typeRow(data::Database& db, const QString& tip, TypeRow* row) {
    auto& st = db.prepare(u("cdocs_type"),
                          u("SELECT [CDocuTip], [CTipDes], [CTipCtaPro], [CTipCtaCom], "
                            "[CTipCtaIva] FROM [CTIPDO] WITH (NOLOCK) WHERE ([CDocuTip] = ?) "));
    const QString t = tip.trimmed();
    for (const QString& key : {t, t.left(4), t.left(2)}) {
        // A blank type is never looked up and gives false.
        if (key.trimmed().isEmpty()) continue;
        st.bind(0, typeValue(key));
        const bool found = st.fetchFirst() == kRow;
        if (found && row) {
            row->tip = st.str(0).trimmed();
            row->des = st.str(1);
            row->payable = st.num(2, 2);
            row->purchases = st.num(3, 2);
            row->vat = st.num(4, 2);
        }
        st.close();
        if (found) return true;
    }
    return false;
}

bool isOrder(const QString& tip) {
    return beginsWith(tip, {"ORDC"});
}
bool isPaymentOrder(const QString& tip) {
    return beginsWith(tip, {"OPAG"});
}
// OPAG is not a payment here, as it begins with OP.
bool isPayment(const QString& tip) {
    return beginsWith(tip, {"PA", "CC"});
}
bool isInvoiceOrNote(const QString& tip) {
    return beginsWith(tip, {"FC", "NC", "DC"});
}
bool isCreditNote(const QString& tip) {
    return beginsWith(tip, {"NC"});
}
bool hasOwnDueDate(const QString& tip) {
    return beginsWith(tip, {"FC", "DC"});
}
// The payments and the credit notes. An NC is thus true here and in isInvoiceOrNote, but false in
// hasOwnDueDate.
bool appliesToAffected(const QString& tip) {
    return beginsWith(tip, {"PA", "CC", "NC"});
}

}  // namespace vuk::purchases
