// The stored sales document (see document.h).

#include "sales/document.h"

#include "data/writer.h"
#include "values/utf8.h"

namespace vuk::sales::docs {

using namespace data::writing;

QString ownDueRow(const QString& a) {
    return QStringLiteral(
               "((%1[DocuAsoTip] = '') OR ((%1[DocuAsoTip] = %1[DocuTip]) AND "
               "(%1[DocuAsoNro] = %1[DocuNro])))")
        .arg(a);
}

QString appliedAmount(const QString& a) {
    return QStringLiteral("abs(%1[DocuMonto])").arg(a);
}

QString openPart(const QString& a) {
    return QStringLiteral("CASE WHEN %2 THEN %1[DocuMonto] ELSE -abs(%1[DocuMonto]) END")
        .arg(a, ownDueRow(a));
}

QString appliedByStatement() {
    return QStringLiteral(
               "SELECT [DocuTip] AS [AfcTip], [DocuNro] AS [AfcNro], [DocuFchVto], "
               "-(%1) AS [DocuMonto] FROM [VENCIM] WITH (NOLOCK) WHERE ([DocuAsoTip] = "
               "?) AND ([DocuAsoNro] = ?) AND NOT %2 ORDER BY [DocuTip], [DocuNro], "
               "[DocuFchVto] ")
        .arg(appliedAmount(), ownDueRow());
}

QString openByDueDateStatement() {
    return QStringLiteral(
               "SELECT [DocuFchVto], sum(%1) AS [VencPend] FROM [VENCIM] WITH (NOLOCK) "
               "WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) GROUP BY [DocuFchVto] ORDER BY "
               "[DocuFchVto] ")
        .arg(openPart());
}

QString ordinaryDueType(data::Database& db, int deudor) {
    auto& st = db.prepare(u("docs_due_class"),
                          u("SELECT T3.[MPagClase] FROM [DEUDOR] T1 WITH (NOLOCK) INNER JOIN "
                            "[PERFIL] T2 WITH (NOLOCK) ON T2.[PlazCod] = T1.[PlazCod] INNER JOIN "
                            "[KMPAG] T3 WITH (NOLOCK) ON T3.[MPagCod] = T2.[MPagCod] WHERE "
                            "(T1.[Nro_deudor] = ?) "));
    st.bind(0, Value(deudor));
    QString cls;
    if (st.fetchFirst() == kRow) cls = st.str(0);
    st.close();
    if (cls != QLatin1String("P") && cls != QLatin1String("R")) cls = QStringLiteral("N");
    return QStringLiteral("  ") + cls;
}

QString noSuchDocument(const QString& tip, int nro) {
    return QStringLiteral("No existe el comprobante %1 %2").arg(tip.trimmed()).arg(nro);
}

int readStored(data::Database& db, const QString& tip, int nro, Lock lock, Stored* d,
               QString* error) {
    const QString cols =
        u("SELECT [DocuFchEmi], [Nro_deudor], [DocuMoneda], [DocuTotal], [DocuPend], "
          "[DocuStatus], [DocuAfcTip], [DocuAfcNro], [DocuDto1], [DocuDto2], [DocuComent], "
          "[DocuNAsie], [DocuStatDG], [CarpTipo], [SucuCod], [PediFch], [PediNro] FROM [DOCUME] ");
    const QString where = u(" WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) ");
    auto& st =
        lock == Lock::None ? db.prepare(u("docs_read"), cols + u("WITH (NOLOCK)") + where)
        : lock == Lock::AtOnce
            ? db.prepare(u("docs_lock"), cols + u("WITH (UPDLOCK)") + where)
            : db.prepare(u("docs_lock_wait"), cols + u("WITH (UPDLOCK)") + where).waitForLock();
    st.bind(0, typeValue(tip)).bind(1, Value(nro));
    const int r = st.fetchFirst();
    if (r == kRow) {
        d->tip = tip.trimmed();
        d->nro = nro;
        d->emi = st.date(0);
        d->deudor = int(st.integer(1));
        d->moneda = int(st.integer(2));
        d->total = st.num(3, 2);
        d->pend = st.num(4, 2);
        d->status = int(st.integer(5));
        d->afcTip = st.str(6);
        d->afcNro = int(st.integer(7));
        d->dto1 = st.num(8, 2);
        d->dto2 = st.num(9, 2);
        d->coment = st.str(10);
        d->nasie = int(st.integer(11));
        d->statDG = int(st.integer(12));
        d->carpTipo = st.str(13);
        d->sucu = int(st.integer(14));
        d->pediFch = st.date(15);
        d->pediNro = int(st.integer(16));
    } else if (error) {
        *error = r == kHeld         ? u(data::kHeldMessage)
                 : r == kNoMoreRows ? noSuchDocument(tip, nro)
                                    : st.lastError();
    }
    st.close();
    return r;
}

std::vector<StoredLine> storedLines(data::Database& db, const QString& tip, int nro) {
    auto& st =
        db.prepare(u("docs_lines"),
                   u("SELECT T1.[DocuNroLin], T1.[Cod_prod], T1.[DocuCantid], T1.[Precio], "
                     "T1.[Por_iva], T1.[DocuBoniLi], T1.[DocuORDEN], T2.[Des_prod] FROM [DOCULI] "
                     "T1 WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = "
                     "T1.[Cod_prod] WHERE (T1.[DocuTip] = ?) AND (T1.[DocuNro] = ?) ORDER BY "
                     "T1.[DocuTip], T1.[DocuNro], T1.[DocuNroLin] "));
    st.bind(0, typeValue(tip)).bind(1, Value(nro));
    std::vector<StoredLine> out;
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
        out.push_back({int(st.integer(0)),
                       {st.num(1, 0), st.num(2, 4), st.num(3, 5), st.num(4, 2), st.num(5, 2),
                        int(st.integer(6))},
                       st.isNull(7) ? QString() : st.str(7)});
    st.close();
    return out;
}

std::vector<Line> linesOf(const std::vector<StoredLine>& lines) {
    std::vector<Line> out;
    out.reserve(lines.size());
    for (const StoredLine& l : lines) out.push_back(l.line);
    return out;
}

QString Customer::taxDigits() const {
    QString d;
    for (const QChar c : ruc)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}

Customer readCustomer(data::Database& db, int deudor) {
    Customer c;
    auto& st = db.prepare(u("docs_deudor"),
                          u("SELECT [Nom_deudor], [Ruc_deudor], [Dir_deudor], [DeudMail] FROM "
                            "[DEUDOR] WITH (NOLOCK) WHERE ([Nro_deudor] = ?) "));
    st.bind(0, Value(deudor));
    if (st.fetchFirst() == kRow) {
        c.found = true;
        c.name = st.str(0);
        c.ruc = st.str(1);
        c.address = st.str(2);
        c.mail = st.str(3);
    }
    st.close();
    return c;
}

}  // namespace vuk::sales::docs
