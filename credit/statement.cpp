// The account statement's reader and its report layouts.

#include "credit/statement.h"

#include "data/database.h"
#include "documents/totals.h"
#include "framework/core/context.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::credit {

using documents::AccountSide;

namespace {

const Num kZero = Num::fromRaw(0, 2);

// The last day a period with an empty end runs to.
Date endOf(const Date& to) {
    return to.isEmpty() ? Date(9999, 12, 31) : to;
}

QString money(const Num& n) {
    return Mask(QStringLiteral("-99,999,999.99")).format(Value(n)).trimmed();
}

QString dayText(const Date& d) {
    return d.isEmpty() ? QString() : d.qdate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The class a due type's third position tells.
QString dueClass(const QString& type) {
    const QChar c = type.leftJustified(3, QLatin1Char(' ')).at(2);
    if (c == QLatin1Char('P')) return u("Pautado");
    if (c == QLatin1Char('N')) return u("Negociable");
    if (c == QLatin1Char('R')) return u("Retención");
    if (c == QLatin1Char('$')) return u("Retención en Curso");
    return type.trimmed();
}

QString sides() {
    return QStringLiteral("(%1 OR %2)")
        .arg(documents::accountSideCondition(AccountSide::Debit, QStringLiteral("d.[DocuTip]")),
             documents::accountSideCondition(AccountSide::Credit, QStringLiteral("d.[DocuTip]")));
}

}  // namespace

struct StatementReader::State {
    StatementOptions o;
    data::Database* db = nullptr;
    data::Statement* customers = nullptr;
    data::Statement* balances = nullptr;
    data::Statement* docs = nullptr;
    int customerRow = data::kNoMoreRows, balanceRow = data::kNoMoreRows, docRow = data::kNoMoreRows;

    void open() {
        db = &Context::instance().db();
        const Value first(o.firstCustomer), last(o.lastCustomer), mon(o.currency);
        // Members only in the members' format.
        customers = &db->prepare(
            QStringLiteral("rctacte.customers.%1").arg(o.format == 4),
            QStringLiteral("SELECT [Nro_deudor], [Nom_deudor], [Dir_deudor], [Ruc_deudor], "
                           "[DeudMail] FROM [DEUDOR] WITH (NOLOCK) WHERE [Nro_deudor] BETWEEN ? "
                           "AND ? %1ORDER BY [Nro_deudor] ")
                .arg(o.format == 4 ? QStringLiteral("AND [CateTip] = 2 ") : QString()));
        customers->bindAll({first, last});
        customerRow = customers->fetchFirst();
        balances = &db->prepare(
            QStringLiteral("rctacte.previous"),
            QStringLiteral("SELECT d.[Nro_deudor], SUM(CASE WHEN %1 THEN d.[DocuTotal] ELSE "
                           "-d.[DocuTotal] END) FROM [DOCUME] d WITH (NOLOCK) WHERE "
                           "d.[Nro_deudor] BETWEEN ? AND ? AND d.[DocuMoneda] = ? AND "
                           "d.[DocuFchEmi] < ? AND d.[DocuStatus] >= 0 AND %2 GROUP BY "
                           "d.[Nro_deudor] ORDER BY d.[Nro_deudor] ")
                .arg(documents::accountSideCondition(AccountSide::Debit,
                                                     QStringLiteral("d.[DocuTip]")),
                     sides()));
        balances->bindAll({first, last, mon, Value(o.from)});
        balanceRow = balances->fetchFirst();
        docs = &db->prepare(
            QStringLiteral("rctacte.documents"),
            QStringLiteral("SELECT d.[Nro_deudor], d.[DocuFchEmi], d.[DocuTip], d.[DocuNro], "
                           "d.[DocuTotal], d.[DocuPend], d.[DocuComent], d.[CarpTipo] FROM "
                           "[DOCUME] d WITH (NOLOCK) WHERE d.[Nro_deudor] BETWEEN ? AND ? AND "
                           "d.[DocuMoneda] = ? AND d.[DocuFchEmi] BETWEEN ? AND ? AND "
                           "d.[DocuStatus] >= 0 AND %1 ORDER BY d.[Nro_deudor], d.[DocuMoneda], "
                           "d.[DocuFchEmi], d.[DocuTip], d.[DocuNro] ")
                .arg(sides()));
        docs->bindAll({first, last, mon, Value(o.from), Value(endOf(o.to))});
        docRow = docs->fetchFirst();
    }

    void closeAll() {
        for (data::Statement* st : {customers, balances, docs})
            if (st) st->close();
        customers = balances = docs = nullptr;
    }

    // Whether the previous balance shows in this statement.
    bool showsPrevious() const { return o.balances || (o.format == 3 && o.previous); }

    void history(StatementLine& doc, AccountSide side, std::vector<StatementLine>& out) {
        auto& st =
            side == AccountSide::Debit
                ? db->prepare(
                      QStringLiteral("rctacte.paidby"),
                      QStringLiteral("SELECT [DocuAsoTip], [DocuAsoNro], [DocuFchVto], [DocuMonto] "
                                     "FROM [VENCIM] WITH (NOLOCK) WHERE [DocuTip] = ? AND "
                                     "[DocuNro] = ? AND [DocuAsoTip] <> '' AND NOT ([DocuAsoTip] = "
                                     "[DocuTip] AND [DocuAsoNro] = [DocuNro]) ORDER BY [DocuTip], "
                                     "[DocuNro], [DocuFchVto], [DocuAsoTip], [DocuAsoNro] "))
                : db->prepare(
                      QStringLiteral("rctacte.paid"),
                      QStringLiteral("SELECT [DocuTip], [DocuNro], [DocuFchVto], [DocuMonto] FROM "
                                     "[VENCIM] WITH (NOLOCK) WHERE [DocuAsoTip] = ? AND "
                                     "[DocuAsoNro] = ? AND NOT ([DocuAsoTip] = [DocuTip] AND "
                                     "[DocuAsoNro] = [DocuNro]) ORDER BY [DocuAsoTip], "
                                     "[DocuAsoNro] "));
        st.bindAll({Value(Text(7, doc.tip)), Value(doc.nro)});
        const QString how = side == AccountSide::Debit ? u("Pagado por") : u("Aplicado a");
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
            StatementLine l;
            l.kind = StatementLine::Note;
            l.detail = QStringLiteral("%1 %2 %3 vto. %4 %5")
                           .arg(how, st.str(0).trimmed())
                           .arg(st.integer(1))
                           .arg(dayText(st.date(2)), money(st.num(3, 2).abs()));
            out.push_back(l);
        }
        st.close();
    }

    void openDues(CustomerStatement& c) {
        auto& st = db->prepare(
            QStringLiteral("rctacte.opendues"),
            QStringLiteral("SELECT v.[DocuFchVto], v.[DocuTip], v.[DocuNro], SUM(v.[DocuMonto]), "
                           "MAX(CASE WHEN v.[DocuAsoTip] = '' OR (v.[DocuAsoTip] = v.[DocuTip] "
                           "AND v.[DocuAsoNro] = v.[DocuNro]) THEN v.[VencTipo] ELSE '' END) FROM "
                           "[VENCIM] v WITH (NOLOCK) INNER JOIN [DOCUME] d WITH (NOLOCK) ON "
                           "d.[DocuTip] = v.[DocuTip] AND d.[DocuNro] = v.[DocuNro] WHERE "
                           "d.[Nro_deudor] = ? AND d.[DocuMoneda] = ? AND d.[DocuStatus] >= 0 "
                           "GROUP BY v.[DocuFchVto], v.[DocuTip], v.[DocuNro] HAVING "
                           "SUM(v.[DocuMonto]) > 0 ORDER BY v.[DocuFchVto], v.[DocuTip], "
                           "v.[DocuNro] "));
        st.bindAll({Value(c.number), Value(o.currency)});
        bool first = true;
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
            if (first) {
                StatementLine h;
                h.kind = StatementLine::Note;
                h.detail = u("Vencimientos pendientes");
                c.closing.push_back(h);
                first = false;
            }
            StatementLine l;
            l.kind = StatementLine::Note;
            l.detail = QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(dayText(st.date(0)), st.str(1).trimmed())
                           .arg(st.integer(2))
                           .arg(money(st.num(3, 2)), dueClass(st.str(4)));
            c.closing.push_back(l);
        }
        st.close();
    }

    void note(std::vector<StatementLine>& out, const QString& text) {
        StatementLine l;
        l.kind = StatementLine::Note;
        l.detail = text;
        out.push_back(l);
    }

    bool next(CustomerStatement& c) {
        while (customerRow == data::kRow) {
            c = CustomerStatement{};
            c.number = int(customers->integer(0));
            c.name = customers->str(1).trimmed();
            c.address = customers->str(2).trimmed();
            c.ruc = customers->str(3).trimmed();
            c.mail = customers->str(4).trimmed();
            customerRow = customers->fetchNext();
            while (balanceRow == data::kRow && balances->integer(0) < c.number)
                balanceRow = balances->fetchNext();
            if (balanceRow == data::kRow && balances->integer(0) == c.number) {
                c.previous = balances->num(1, 2).rounded(2);
                balanceRow = balances->fetchNext();
            }
            while (docRow == data::kRow && docs->integer(0) < c.number) docRow = docs->fetchNext();
            Num running = o.format == 3 && o.previous ? c.previous : kZero;
            if (o.format == 3 && o.previous) {
                StatementLine l;
                l.kind = StatementLine::Note;
                l.detail = u("Saldo anterior");
                l.balance = running;
                l.hasBalance = true;
                c.lines.push_back(l);
            }
            bool any = false;
            while (docRow == data::kRow && docs->integer(0) == c.number) {
                any = true;
                StatementLine l;
                l.date = docs->date(1);
                l.tip = docs->str(2).trimmed();
                l.nro = int(docs->integer(3));
                const AccountSide side = documents::accountSide(l.tip);
                const Num sign = side == AccountSide::Debit ? Num(1) : Num(-1);
                const Num total = docs->num(4, 2).rounded(2);
                const Num pend = docs->num(5, 2).rounded(2);
                const QString comment = docs->str(6).trimmed();
                l.folderType = docs->str(7).trimmed();
                if (side == AccountSide::Debit)
                    c.debits = c.debits + total;
                else
                    c.credits = c.credits + total;
                if (o.format == 2 || o.format == 3) {
                    l.first = side == AccountSide::Debit ? total : kZero;
                    l.second = side == AccountSide::Debit ? kZero : total;
                } else {
                    l.first = (total * sign).rounded(2);
                    l.second = (pend * sign).rounded(2);
                }
                c.total = (c.total + total * sign).rounded(2);
                c.pending = (c.pending + pend * sign).rounded(2);
                if (o.format == 3) {
                    running = (running + total * sign).rounded(2);
                    l.balance = running;
                    l.hasBalance = true;
                }
                docRow = docs->fetchNext();
                c.lines.push_back(l);
                if (o.comments && !comment.isEmpty()) note(c.lines, comment);
                if (o.history) history(c.lines.back(), side, c.lines);
            }
            const Num final = (c.previous + c.debits - c.credits).rounded(2);
            if (!any && !(showsPrevious() && c.previous != kZero)) continue;
            const Num judged = o.format == 2 || o.format == 3 ? final : c.pending;
            if (judged.abs() < o.disregard) continue;
            if (o.balances) {
                note(c.closing, u("Saldo anterior: ") + money(c.previous));
                note(c.closing, u("Débitos del período: ") + money(c.debits));
                note(c.closing, u("Créditos del período: ") + money(c.credits));
                note(c.closing, u("Saldo final: ") + money(final));
            }
            if (o.openDues) openDues(c);
            if (!o.message.trimmed().isEmpty()) note(c.closing, o.message.trimmed());
            return true;
        }
        return false;
    }
};

StatementReader::StatementReader(StatementOptions o) : s_(std::make_unique<State>()) {
    s_->o = std::move(o);
    s_->open();
}

StatementReader::~StatementReader() {
    s_->closeAll();
}

bool StatementReader::next(CustomerStatement& c) {
    return s_->next(c);
}

void StatementReader::restart() {
    s_->closeAll();
    s_->open();
}

// ---------------------------------------------------------------- the report

namespace {

// The row every format shares, by position.
enum Col {
    kCustomer,
    kName,
    kHead,
    kDate,
    kTip,
    kNro,
    kFolderType,
    kFolderNro,
    kFirst,
    kSecond,
    kBalance,
    kDetail,
    kCols
};

QString formatTitle(int format) {
    switch (format) {
        case 2:
            return u("Debe y Haber");
        case 3:
            return u("Debe Haber Saldo");
        case 4:
            return u("Tot. Pend. Socios");
        case 5:
            return u("Con Carpeta");
        default:
            return u("Totales y Pendientes");
    }
}

QString headOf(const StatementOptions& o, const CustomerStatement& c) {
    QString h = QStringLiteral("Cliente %1 %2").arg(c.number).arg(c.name);
    if (o.format == 4 && !c.ruc.isEmpty()) h += QStringLiteral("  C.I. %1").arg(c.ruc);
    if (o.letterHead && !c.address.isEmpty()) h += QStringLiteral("  %1").arg(c.address);
    return h;
}

report::Row rowOf(const StatementOptions& o, const CustomerStatement& c, const StatementLine& l) {
    report::Row r(kCols);
    r[kCustomer] = Value(c.number);
    r[kName] = Value(c.name);
    r[kHead] = Value(headOf(o, c));
    const bool doc = l.kind == StatementLine::Document;
    r[kDate] = doc ? Value(l.date) : Value(QString());
    r[kTip] = Value(doc ? l.tip : QString());
    r[kNro] = doc ? Value(l.nro) : Value(QString());
    r[kFolderType] = Value(doc ? l.folderType : QString());
    r[kFolderNro] = doc && l.folderNro ? Value(l.folderNro) : Value(QString());
    // A line with no such amount leaves its cell empty in every output.
    r[kFirst] = doc ? Value(l.first) : Value(QString());
    r[kSecond] = doc && l.hasSecond ? Value(l.second) : Value(QString());
    r[kBalance] = l.hasBalance ? Value(l.balance) : Value(QString());
    r[kDetail] = Value(l.detail);
    return r;
}

// A customer's totals line, when the documents are not detailed.
report::Row totalsRow(const StatementOptions& o, const CustomerStatement& c) {
    StatementLine l;
    const bool debitCredit = o.format == 2 || o.format == 3;
    l.first = debitCredit ? c.debits : c.total;
    l.second = debitCredit ? c.credits : c.pending;
    if (o.format == 3) {
        l.balance = (c.previous + c.debits - c.credits).rounded(2);
        l.hasBalance = true;
    }
    report::Row r = rowOf(o, c, l);
    r[kDate] = Value(QString());
    r[kNro] = Value(QString());
    return r;
}

void declareColumns(Report& r, const StatementOptions& o) {
    const bool debitCredit = o.format == 2 || o.format == 3;
    const QString amount = QStringLiteral("-99,999,999.99");
    r.column("Cliente", 6, "999999", int(kCustomer)).hidden();
    r.column("Nombre", 30, "", int(kName)).hidden();
    r.column("Cabezal", 60, "", int(kHead)).hidden();
    if (o.details) {
        r.column("Fecha", 10, "99/99/9999", int(kDate));
        r.column("Tipo", 7, "", int(kTip));
        r.column(u("Número"), 7, "9999999", int(kNro));
        if (o.format == 5) {
            r.column("Carpeta", 4, "", int(kFolderType));
            r.column(u("Nro. Carpeta"), 9, "999999999", int(kFolderNro));
        }
    } else {
        r.column("Cliente", 6, "999999", int(kCustomer));
        r.column("Nombre", 30, "", int(kName));
    }
    r.column(debitCredit ? u("Debe") : u("Total"), 15, amount, int(kFirst)).sum();
    r.column(debitCredit ? u("Haber") : u("Pendiente"), 15, amount, int(kSecond)).sum();
    if (o.format == 3) r.column("Saldo", 15, amount, int(kBalance));
    if (o.details) r.column("Detalle", 40, "", int(kDetail));
    if (o.details) {
        r.group(
            {0, 1, 2}, [](const report::Row& v) { return v[2].str(); },
            [](const report::Row& v) {
                return QStringLiteral("Total Cliente %1").arg(v[0].str());
            });
        if (o.letterHead) r.newPage();
        r.noGrandTotal();
    }
}

void declareHeader(Report& r, const StatementOptions& o) {
    r.param(u("Formato"), formatTitle(o.format))
        .param(u("Período"),
               QStringLiteral("%1 a %2").arg(o.from.isEmpty() ? u("el inicio") : dayText(o.from),
                                             o.to.isEmpty() ? u("el final") : dayText(o.to)))
        .param("Clientes", QStringLiteral("%1 a %2").arg(o.firstCustomer).arg(o.lastCustomer))
        .param("Moneda", QString::number(o.currency));
    if (o.disregard != kZero) r.param(u("Desp. <"), money(o.disregard));
}

// The rows of a customer, in the order they print.
void rowsOf(const StatementOptions& o, const CustomerStatement& c, std::vector<report::Row>& out) {
    if (!o.details) {
        out.push_back(totalsRow(o, c));
        return;
    }
    for (const StatementLine& l : c.lines) out.push_back(rowOf(o, c, l));
    for (const StatementLine& l : c.closing) out.push_back(rowOf(o, c, l));
}

}  // namespace

Report statementReport(const StatementOptions& o) {
    Report r(u("Resumen de Cuenta"));
    declareHeader(r, o);
    // One customer's rows at a time.
    struct Feed {
        StatementOptions o;
        std::unique_ptr<StatementReader> reader;
        std::vector<report::Row> pending;
        size_t at = 0;
    };
    auto feed = std::make_shared<Feed>();
    feed->o = o;
    r.rows(
        [feed](report::Row& row) {
            if (!feed->reader) feed->reader = std::make_unique<StatementReader>(feed->o);
            while (feed->at >= feed->pending.size()) {
                CustomerStatement c;
                if (!feed->reader->next(c)) return false;
                feed->pending.clear();
                feed->at = 0;
                rowsOf(feed->o, c, feed->pending);
            }
            row = std::move(feed->pending[feed->at++]);
            return true;
        },
        [feed] {
            feed->reader.reset();
            feed->pending.clear();
            feed->at = 0;
        });
    declareColumns(r, o);
    return r;
}

Report customerReport(const StatementOptions& o, const CustomerStatement& c) {
    Report r(u("Resumen de Cuenta"));
    declareHeader(r, o);
    std::vector<report::Row> rows;
    rowsOf(o, c, rows);
    r.rows(std::move(rows));
    declareColumns(r, o);
    return r;
}

}  // namespace vuk::credit
