// The export folders shipped in a period, without costs (pcarcum) or with
// their associated documents (pcaexeb), and the export refunds since a
// shipment date (pcexprein).

#include <map>

#include "data/database.h"
#include "folders/exports.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "values/mask.h"
#include "reports/folders/common.h"
#include "reports/folders/parts.h"

namespace vuk::folderreports {

namespace {

bool yes(const Value& v) {
    return v.str().trimmed().toUpper() == QLatin1String("S");
}

// The export folders of the type at status 1 or 2 shipped in the period, in
// type and shipment order.
QString shippedSql() {
    return QStringLiteral("SELECT ") + folderColumns(QStringLiteral("F")) +
           QStringLiteral(" FROM [FOLDER] F WITH (NOLOCK)") + folderJoins(QStringLiteral("F")) +
           QStringLiteral(" WHERE ") + typeCondition(QStringLiteral("F")) +
           QStringLiteral(
               " AND (F.[CarpFch2] >= ?) AND (F.[CarpFch2] <= ?) AND (F.[CarpStat] "
               ">= 1) AND (F.[CarpStat] <= 2) ORDER BY F.[CarpTipo], F.[CarpFch2], "
               "F.[CarpNro]");
}

Runs shippedRuns(const QString& type, const Date& from, const Date& to) {
    return typeRuns(type, Blank::Export, {Value(from), Value(upperBound(to))});
}

// pcarcum: first and last shipment dates, type, then file, format,
// destination.
void shippedPlain(Args& a) {
    if (!Context::instance().hasDb() || a.size() < 6) return;
    Output out;
    if (!outputOf(a, TailForm::FileFormatDest, &out)) return;
    const QString type = a[2].str();
    Report r(QStringLiteral("Carpetas de Exportación Embarcadas"));
    r.param(typeLine(type, Blank::Export))
        .param(QStringLiteral("Embarcadas"), periodText(a[0].date(), a[1].date()));
    streamRows(r, QStringLiteral("pcarcum_rows"), shippedSql(),
               shippedRuns(type, a[0].date(), a[1].date()));
    folderReportColumns(r, {"contar", "embarque", "estado", "documento", "cierre"});
    r.grandTotal(QStringLiteral("Total de Carpetas"));
    r.run(out);
}

// ---------------------------------------------------------------- pcaexeb

// One line under a folder: what it is, the document, its date, a name or
// description, the currency and the amount.
report::Row detail(const report::Row& folder, const QString& what, const QString& tip, int64_t nro,
                   const Date& day, const QString& text, int currency, const Value& amount) {
    report::Row x = folder;
    x.insert(x.end(),
             {Value(Text(20, what)), Value(Text(7, tip)), nro ? Value(Num(nro)) : blank(),
              Value(day), Value(Text(40, text)), currency ? Value(currency) : blank(), amount});
    return x;
}

// The cash-journal lines (journal 2) whose cost centre is the folder, in
// pesos: debit less credit.
void cashOf(data::Database& d, const report::Row& f, std::vector<report::Row>& shown,
            std::map<int, Num>& totals) {
    auto& st = d.prepare(
        QStringLiteral("pcaexeb_cash"),
        QStringLiteral("SELECT T1.[Nro_asient], T2.[Fecha_asie], T1.[LAsiConcep], T1.[LAsiDebe], "
                       "T1.[LAsiHaber] FROM [LINAST] T1 WITH (NOLOCK) JOIN [CABAST] T2 WITH "
                       "(NOLOCK) ON T2.[Nro_asient] = T1.[Nro_asient] WHERE (T1.[CarpTipo] = ?) "
                       "AND (T1.[CarpNro] = ?) AND (T2.[Tipo_diari] = 2) ORDER BY T1.[CarpTipo], "
                       "T1.[CarpNro], T1.[Nro_asient], T1.[LAsiLin] "));
    st.bind(0, f[FTipo]).bind(1, f[FNro]);
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        const Num amount = st.num(3, 2) - st.num(4, 2);
        shown.push_back(detail(f, u("Caja"), QStringLiteral("ASTO"), st.integer(0), st.date(1),
                               st.str(2), 1, Value(amount)));
        totals[1] += amount;
    }
    st.close();
}

void lineRows(const report::Row& f, const std::vector<DocLine>& lines,
              std::vector<report::Row>& shown) {
    for (const DocLine& l : lines)
        shown.push_back(detail(f, u("  Línea"), QString(), l.prod.toInt(), Date(),
                               QStringLiteral("%1 x %2 %3")
                                   .arg(l.qty.toString(), l.price.toString(), l.desc.trimmed()),
                               0, Value(l.amount)));
}

struct Switches {
    bool sales = false, purchases = false, cash = false, lines = false;
};

void expandFolder(const report::Row& f, const Switches& w, std::vector<report::Row>& shown) {
    data::Database& d = db();
    std::map<int, Num> sales, purchases, cash;
    if (w.sales) {
        for (const FolderDoc& doc : folderSales(d, f, Date(9999, 12, 31))) {
            shown.push_back(detail(f, u("Venta"), doc.tip, doc.nro, doc.day, doc.name, doc.currency,
                                   Value(doc.total)));
            sales[doc.currency] += doc.total;
            if (w.lines) lineRows(f, salesLines(d, doc.tip, int(doc.nro)), shown);
        }
    }
    if (w.purchases) {
        for (const FolderDoc& doc : folderPurchases(d, f)) {
            shown.push_back(detail(f, u("Compra"), doc.tip, doc.nro, doc.day, doc.name,
                                   doc.currency, Value(doc.total)));
            purchases[doc.currency] += doc.total;
            if (w.lines) lineRows(f, purchaseLines(d, doc.tip, int(doc.nro), doc.supplier), shown);
        }
    }
    if (w.cash) cashOf(d, f, shown, cash);
    const auto totalsOf = [&](const char* what, const std::map<int, Num>& by) {
        for (const auto& [currency, total] : by)
            shown.push_back(
                detail(f, u(what), QString(), 0, Date(), QString(), currency, Value(total)));
    };
    totalsOf("Total ventas", sales);
    totalsOf("Total compras", purchases);
    totalsOf("Total caja", cash);
    const folders::ExportResult res =
        folders::exportResult(d, f[FTipo].str(), int(f[FNro].toInt()));
    shown.push_back(
        detail(f, QStringLiteral("Costo"), QString(), 0, Date(), QString(), 1, Value(res.cost)));
    shown.push_back(detail(f, QStringLiteral("Reintegro"), QString(), 0, Date(), QString(), 1,
                           Value(res.refund)));
    shown.push_back(detail(f, QStringLiteral("Resultado"), QString(), 0, Date(),
                           u("ventas - costo + reintegro"), 1, Value(res.result())));
}

// pcaexeb: first and last shipment dates, type, the four switches (sales,
// purchases, cash, lines), then file, format, destination.
void shippedWithDocuments(Args& a) {
    if (!Context::instance().hasDb() || a.size() < 10) return;
    Output out;
    if (!outputOf(a, TailForm::FileFormatDest, &out)) return;
    const QString type = a[2].str();
    const Switches w{yes(a[3]), yes(a[4]), yes(a[5]), yes(a[6])};
    Report r(QStringLiteral("Carpetas de Exportación Embarcadas con Comprobantes"));
    r.param(typeLine(type, Blank::Export))
        .param(QStringLiteral("Embarcadas"), periodText(a[0].date(), a[1].date()));
    QStringList with;
    if (w.sales) with << QStringLiteral("ventas");
    if (w.purchases) with << QStringLiteral("compras");
    if (w.cash) with << QStringLiteral("pagos y cobros simples");
    if (w.lines) with << u("líneas");
    if (!with.isEmpty()) r.param(QStringLiteral("Incluye"), with.join(QStringLiteral(", ")));
    streamRows(
        r, QStringLiteral("pcaexeb_rows"), shippedSql(),
        shippedRuns(type, a[0].date(), a[1].date()),
        [w](const report::Row& f, std::vector<report::Row>& shown) { expandFolder(f, w, shown); });
    folderReportColumns(r, {"embarque", "estado", "documento", "cierre"}, true);
    const int at = kFolderColumns;
    r.column(QStringLiteral("Concepto"), 16, QString(), at)
        .column(QStringLiteral("Tipo"), 7, QString(), at + 1)
        .column(u("Número"), 15, QStringLiteral("999999999999999"), at + 2)
        .column(QStringLiteral("Fecha"), 10, QStringLiteral("99/99/9999"), at + 3)
        .column(QStringLiteral("Detalle"), 40, QString(), at + 4)
        .column(QStringLiteral("Mon"), 3, QStringLiteral("99"), at + 5)
        .column(QStringLiteral("Importe"), 16, QStringLiteral("-999,999,999.99"), at + 6);
    r.group({0, 1},
            [](const report::Row& v) {
                return QStringLiteral("%1 %2 %3  Embarque %4  %5  %6 %7")
                    .arg(v[0].str(), QString::number(v[1].toInt()), v[2].str().trimmed(),
                         formatDate(v[3].date()), v[4].str(), v[5].str(), v[6].str())
                    .trimmed();
            })
        .headerOnly()
        .noGrandTotal();
    r.run(out);
}

// ---------------------------------------------------------------- pcexprein

// pcexprein: shipped since, "S" for the detail by product, currency, then
// file, format, destination. The refunds, held in pesos, in the currency at
// the rate of each folder's shipment date.
void refunds(Args& a) {
    if (!Context::instance().hasDb() || a.size() < 6) return;
    const Date since = a[0].date();
    const bool byProduct = yes(a[1]);
    const int currency = int(a[2].toInt());
    const QString sql =
        QStringLiteral("SELECT ") + folderColumns(QStringLiteral("F")) +
        QStringLiteral(" FROM [FOLDER] F WITH (NOLOCK)") + folderJoins(QStringLiteral("F")) +
        QStringLiteral(" WHERE ") + typeCondition(QStringLiteral("F")) +
        QStringLiteral(
            " AND (F.[CarpFch2] >= ?) AND (F.[CarpFch2] <= ?) AND (F.[CarpStat] >= 1) "
            "AND (F.[CarpStat] <= 2) ORDER BY F.[CarpTipo], F.[CarpFch2], F.[CarpNro]");
    const Runs runs = typeRuns(QString(), Blank::Export, {Value(since), Value(upperBound(Date()))});

    // Every shipment day's rate first: a day without one refuses the whole
    // report before anything is printed or written.
    auto rates = std::make_shared<std::map<Date, Num>>();
    {
        eachRow(QStringLiteral("pcexprein_days"),
                QStringLiteral("SELECT F.[CarpFch2] FROM [FOLDER] F WITH (NOLOCK) WHERE ") +
                    typeCondition(QStringLiteral("F")) +
                    QStringLiteral(" AND (F.[CarpFch2] >= ?) AND (F.[CarpFch2] <= ?) AND "
                                   "(F.[CarpStat] >= 1) AND (F.[CarpStat] <= 2) ORDER BY "
                                   "F.[CarpTipo], F.[CarpFch2]"),
                runs, [&rates](const report::Row& x) { (*rates)[x[0].date()] = Num(); });
        for (auto& [day, rate] : *rates) {
            const auto got = pesosRate(db(), currency, day);
            if (!got) {
                services().error(u("No hay cotización de la moneda %1 al %2")
                                     .arg(currency)
                                     .arg(formatDate(day)));
                return;
            }
            rate = *got;
        }
    }
    Output out;
    if (!outputOf(a, TailForm::FileFormatDest, &out)) return;
    Report r(QStringLiteral("Reintegros de Exportaciones"));
    r.param(QStringLiteral("Embarcadas desde"),
            since.isEmpty() ? u("(sin fecha)") : formatDate(since))
        .param(QStringLiteral("Moneda"), QString::number(currency));
    const auto inCurrency = [rates](const Num& pesos, const Date& day) {
        auto it = rates->find(day);
        const Num rate = it == rates->end() ? Num(1) : it->second;
        return Num::divide(pesos, rate, 2);
    };
    streamRows(
        r, QStringLiteral("pcexprein_rows"), sql, runs,
        [byProduct, inCurrency](const report::Row& f, std::vector<report::Row>& shown) {
            const Date day = f[FFch2].date();
            const auto products =
                folders::storedProducts(db(), f[FTipo].str(), int(f[FNro].toInt()));
            const auto row = [&](const Value& prod, const QString& desc, const Value& qty,
                                 const Num& sales, const Num& refund) {
                report::Row x = f;
                x.insert(x.end(), {prod, Value(Text(40, desc)), qty, Value(inCurrency(sales, day)),
                                   Value(inCurrency(refund, day))});
                shown.push_back(std::move(x));
            };
            if (!byProduct || products.empty()) {
                Num sales = Num::fromRaw(0, 2), refund = Num::fromRaw(0, 2);
                for (const auto& p : products) {
                    sales += p.sales;
                    refund += p.refund;
                }
                row(blank(), QString(), blank(), sales, refund);
                return;
            }
            auto& name = db().prepare(QStringLiteral("pcexprein_product"),
                                      QStringLiteral("SELECT [Des_prod] FROM [PRODUC] WITH "
                                                     "(NOLOCK) WHERE ([Cod_prod] = ?) "));
            for (const auto& p : products) {
                name.bind(0, Value(p.prod));
                const QString desc = name.fetchFirst() == data::kRow ? name.str(0) : QString();
                name.close();
                row(Value(p.prod), desc, Value(p.qty), p.sales, p.refund);
            }
        });
    folderReportColumns(r, {"embarque", "documento"}, byProduct);
    const int at = kFolderColumns;
    if (byProduct) {
        r.column(QStringLiteral("Producto"), 15, QStringLiteral("999999999999999"), at)
            .column(u("Descripción"), 40, QString(), at + 1)
            .column(QStringLiteral("Cantidad"), 14, QStringLiteral("-999,999,999.9999"), at + 2);
    }
    r.column(QStringLiteral("Ventas"), 16, QStringLiteral("-999,999,999.99"), at + 3)
        .sum()
        .column(QStringLiteral("Reintegro"), 16, QStringLiteral("-999,999,999.99"), at + 4)
        .sum();
    if (byProduct)
        r.group({0, 1}, [](const report::Row& v) {
            return QStringLiteral("%1 %2 %3  Embarque %4  %5 %6")
                .arg(v[0].str(), QString::number(v[1].toInt()), v[2].str().trimmed(),
                     formatDate(v[3].date()), v[4].str(), v[5].str())
                .trimmed();
        });
    r.grandTotal(QStringLiteral("Total"));
    r.run(out);
}

}  // namespace

void registerShipped() {
    auto& reg = Registry::instance();
    reg.add(QStringLiteral("pcarcum"), shippedPlain, QStringLiteral("PCarCum"));
    reg.add(QStringLiteral("pcaexeb"), shippedWithDocuments, QStringLiteral("PCaExEb"));
    reg.add(QStringLiteral("pcexprein"), refunds, QStringLiteral("PCExpRein"));
}

}  // namespace vuk::folderreports
