#include "reports/accounting/fold.h"

#include "documents/lookups.h"
#include "documents/totals.h"
#include "sales/figures.h"

namespace vuk::accounting {

namespace fig = vuk::sales::figures;

namespace {

const Num kZero = Num::fromRaw(0, 2);

Num cents(const Num& n) {
    return n.rounded(2);
}

}  // namespace

Figures& Figures::operator+=(const Figures& o) {
    exempt += o.exempt;
    exports += o.exports;
    netMin += o.netMin;
    vatMin += o.vatMin;
    netBasic += o.netBasic;
    vatBasic += o.vatBasic;
    other += o.other;
    vatOther += o.vatOther;
    total += o.total;
    return *this;
}

Figures Figures::times(const Num& rate) const {
    Figures f;
    f.exempt = cents(exempt * rate);
    f.exports = cents(exports * rate);
    f.netMin = cents(netMin * rate);
    f.vatMin = cents(vatMin * rate);
    f.netBasic = cents(netBasic * rate);
    f.vatBasic = cents(vatBasic * rate);
    f.other = cents(other * rate);
    f.vatOther = cents(vatOther * rate);
    f.total = cents(total * rate);
    return f;
}

Figures Figures::negated() const {
    return times(Num(-1));
}

Figures fold(int sign, std::vector<cfe::Line> lines, const Num& dto1, const Num& dto2) {
    cfe::Document d;
    // Every kind the VAT reports count takes the document's discounts as an
    // e-Factura does; the CFE type changes nothing else in the totals.
    d.type = 111;
    d.discount1 = dto1;
    d.discount2 = dto2;
    for (cfe::Line& l : lines) {
        if (l.indFact != 0) continue;
        const Num r = l.vatRate.rounded(2);
        l.indFact = r == kZero ? 1 : r == Num(10) ? 2 : r == Num(22) ? 3 : 4;
    }
    d.lines = std::move(lines);
    const cfe::Totals t = cfe::totals(d);
    Figures f;
    f.exempt = t.exempt;
    f.exports = t.exports;
    f.netMin = t.netMin;
    f.vatMin = t.vatMin;
    f.netBasic = t.netBasic;
    f.vatBasic = t.vatBasic;
    f.other = t.netOther + t.vatOther + t.perceived + t.suspended;
    f.vatOther = t.vatOther;
    f.total = t.total;
    return sign < 0 ? f.negated() : f;
}

namespace {

QString conditions(const Selection& sel) {
    const QString t1 = QStringLiteral("T1");
    QString c = QStringLiteral(
                    "T1.[DocuFchEmi] BETWEEN ? AND ? AND T1.[DocuStatus] = 0 AND %1 AND "
                    "T1.[SucuCod] BETWEEN ? AND ?")
                    .arg(fig::counted(t1, fig::Financial::With));
    if (sel.invoicesOnly) c += QStringLiteral(" AND ") + fig::isInvoice(t1);
    if (sel.which == QLatin1Char('P'))
        c += QStringLiteral(" AND (T1.[CarpTipo] IS NULL OR T1.[CarpTipo] NOT LIKE 'GE%')");
    else if (sel.which == QLatin1Char('D'))
        c += QStringLiteral(" AND T1.[CarpTipo] LIKE 'GE%'");
    if (sel.currency != 0) c += QStringLiteral(" AND T1.[DocuMoneda] = ?");
    return c;
}

std::vector<Value> params(const Selection& sel) {
    std::vector<Value> p{Value(sel.from), Value(sel.to.isEmpty() ? Date(9999, 12, 31) : sel.to),
                         Value(sel.firstBranch), Value(sel.lastBranch)};
    if (sel.currency != 0) p.emplace_back(sel.currency);
    return p;
}

QString variant(const QString& statement, const Selection& sel) {
    return QStringLiteral("%1.%2%3%4%5%6%7")
        .arg(statement, QString(sel.which), sel.byBranch ? QStringLiteral("s") : QString(),
             sel.currency ? QStringLiteral("m") : QString(),
             sel.byCurrency ? QStringLiteral("c") : QString(),
             sel.invoicesOnly ? QStringLiteral("f") : QString(),
             sel.withFamilies ? QStringLiteral("p") : QString());
}

// The billing indicator of each tax code, the first item's, read once.
std::map<int, int> indicators(data::Database& db) {
    std::map<int, int> ind;
    auto& st = db.prepare(QStringLiteral("acc.ivas2"),
                          QStringLiteral("SELECT [Cod_iva], [IvaEqDGI] FROM [IVAS2] WITH (NOLOCK) "
                                         "ORDER BY [Cod_iva], [ItemIVA]"));
    for (int s = st.fetchFirst(); s == data::kRow; s = st.fetchNext())
        ind.emplace(int(st.integer(0)), int(st.integer(1)));
    st.close();
    return ind;
}

}  // namespace

DocumentReader::DocumentReader(data::Database& db, QString statement, Selection sel)
    : db_(db), name_(std::move(statement)), sel_(std::move(sel)) {}

void DocumentReader::start() {
    error_.clear();
    if (!st_) {
        indicators_ = indicators(db_);
        QString order = QStringLiteral("T1.[DocuFchEmi], T1.[DocuTip], T1.[DocuNro]");
        if (sel_.byBranch) order.prepend(QStringLiteral("T1.[SucuCod], "));
        if (sel_.byCurrency) order.prepend(QStringLiteral("T1.[DocuMoneda], "));
        st_ = &db_.prepare(
            variant(name_, sel_),
            QStringLiteral(
                "SELECT T1.[DocuTip], T1.[DocuNro], T1.[DocuFchEmi], T1.[Nro_deudor], "
                "T1.[DocuMoneda], T1.[SucuCod], T1.[DocuTotal], T1.[DocuDto1], T1.[DocuDto2], "
                "T2.[DocuNroLin], T2.[Cod_prod], T2.[DocuCantid], T2.[Precio], T2.[Por_iva], "
                "T2.[DocuBoniLi], T3.[Pcod_iva], T4.[Nom_deudor], %5%3 FROM [DOCUME] T1 WITH "
                "(NOLOCK) "
                "LEFT JOIN [DOCULI] T2 WITH (NOLOCK) ON T2.[DocuTip] = T1.[DocuTip] AND "
                "T2.[DocuNro] = T1.[DocuNro] LEFT JOIN [PRODPR] T3 WITH (NOLOCK) ON "
                "T3.[Cod_lista] = 1 AND T3.[Cod_prod] = T2.[Cod_prod] LEFT JOIN [DEUDOR] T4 WITH "
                "(NOLOCK) ON T4.[Nro_deudor] = T1.[Nro_deudor]%4 WHERE %1 ORDER BY %2, "
                "T2.[DocuNroLin]")
                .arg(conditions(sel_), order,
                     sel_.withFamilies ? QStringLiteral(", T5.[Cod_famili], T5.[SFamCod]")
                                       : QString(),
                     sel_.withFamilies ? QStringLiteral(" LEFT JOIN [PRODUC] T5 WITH (NOLOCK) ON "
                                                        "T5.[Cod_prod] = T2.[Cod_prod]")
                                       : QString(),
                     fig::signOf(QStringLiteral("T1"))));
        st_->setFetchSize(1000).setReadsToEnd();
    }
    st_->bindAll(params(sel_));
    status_ = st_->fetchFirst();
    if (status_ == data::kFailed) error_ = st_->lastError();
}

bool DocumentReader::next(Folded& doc) {
    if (!st_ || status_ != data::kRow) return false;
    doc = Folded{};
    doc.tip = st_->str(0);
    doc.nro = int(st_->integer(1));
    doc.emi = st_->date(2);
    doc.deudor = int(st_->integer(3));
    doc.moneda = int(st_->integer(4));
    doc.sucu = int(st_->integer(5));
    doc.stored = st_->num(6, 2);
    doc.dto1 = st_->num(7, 2);
    doc.dto2 = st_->num(8, 2);
    doc.name = st_->str(16);
    doc.sign = int(st_->integer(17));
    do {
        if (st_->isNull(9)) continue;  // a document without lines
        cfe::Line l;
        l.number = int(doc.lines.size()) + 1;
        l.code = st_->num(10, 0).toString();
        l.quantity = st_->num(11, 4);
        l.price = st_->num(12, 5);
        l.vatRate = st_->num(13, 2);
        l.discountAmount = st_->num(14, 2);
        if (!st_->isNull(15)) {
            const auto it = indicators_.find(int(st_->integer(15)));
            if (it != indicators_.end()) l.indFact = it->second;
        }
        doc.lines.push_back(l);
        doc.vatCodes.push_back(st_->isNull(15) ? -1 : int(st_->integer(15)));
        if (sel_.withFamilies)
            doc.families.emplace_back(int(st_->integer(18)), int(st_->integer(19)));
    } while ((status_ = st_->fetchNext()) == data::kRow && int(st_->integer(1)) == doc.nro &&
             st_->str(0) == doc.tip);
    if (status_ == data::kFailed) {
        error_ = st_->lastError();
        return false;
    }
    if (status_ != data::kRow) st_->close();
    doc.figures = fold(doc.sign, doc.lines, doc.dto1, doc.dto2);
    return true;
}

void DocumentReader::stop() {
    if (st_ && status_ == data::kRow) st_->close();
    status_ = data::kNoMoreRows;
}

bool Rates::load(data::Database& db, const QString& statement, const Selection& sel,
                 QString* error) {
    rates_.clear();
    auto& st = db.prepare(variant(statement, sel) + QStringLiteral(".rates"),
                          QStringLiteral("SELECT T1.[DocuMoneda], T1.[DocuFchEmi] FROM [DOCUME] T1 "
                                         "WITH (NOLOCK) WHERE %1 AND T1.[DocuMoneda] <> 1 GROUP BY "
                                         "T1.[DocuMoneda], T1.[DocuFchEmi] ORDER BY "
                                         "T1.[DocuMoneda], T1.[DocuFchEmi]")
                              .arg(conditions(sel)));
    st.setFetchSize(1000).setReadsToEnd();
    st.bindAll(params(sel));
    std::vector<std::pair<int, Date>> days;
    int s = st.fetchFirst();
    for (; s == data::kRow; s = st.fetchNext()) days.emplace_back(int(st.integer(0)), st.date(1));
    const bool failed = s == data::kFailed;
    if (failed) *error = st.lastError();
    st.close();
    if (failed) return false;
    for (const auto& [moneda, day] : days)
        if (on(db, moneda, day, error).isZero()) return false;
    return true;
}

Num Rates::on(data::Database& db, int moneda, const Date& day, QString* error) {
    if (moneda == 1) return Num(1);
    const auto it = rates_.find({moneda, day});
    if (it != rates_.end()) return it->second;
    const Num r = documents::rateOn(db, moneda, day);
    if (r <= Num(0)) {
        *error = QStringLiteral("No hay cotización de la moneda %1 al %2")
                     .arg(moneda)
                     .arg(day.qdate().toString(QStringLiteral("dd/MM/yyyy")));
        return Num(0);
    }
    rates_[{moneda, day}] = r;
    return r;
}

Num Rates::of(int moneda, const Date& day) const {
    if (moneda == 1) return Num(1);
    const auto it = rates_.find({moneda, day});
    return it == rates_.end() ? Num(0) : it->second;
}

QString periodText(const Date& from, const Date& to) {
    const auto day = [](const Date& d) { return d.qdate().toString(QStringLiteral("dd/MM/yyyy")); };
    return QStringLiteral("%1 a %2").arg(from.isEmpty() ? QStringLiteral("el inicio") : day(from),
                                         to.isEmpty() ? QStringLiteral("el final") : day(to));
}

}  // namespace vuk::accounting
