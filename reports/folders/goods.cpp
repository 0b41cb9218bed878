// pmerimpp: the goods imported in a period, with each folder's freight and
// insurance spread over its goods to the cent.

#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "values/mask.h"
#include "reports/folders/common.h"
#include "reports/folders/parts.h"

namespace vuk::folderreports {

namespace {

Num cents(const Num& n) {
    return n.rounded(2);
}

// The parts of `total` in proportion to `weights`, each to the cent; the
// remainder cent goes on the largest weight (the first of equals), so the
// parts add up to the total exactly.
std::vector<Num> spreadOnLargest(const Num& total, const std::vector<Num>& weights) {
    std::vector<Num> parts(weights.size(), Num::fromRaw(0, 2));
    if (weights.empty()) return parts;
    Num sum = Num::fromRaw(0, 2);
    size_t largest = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        sum += weights[i];
        if (weights[i] > weights[largest]) largest = i;
    }
    Num given = Num::fromRaw(0, 2);
    if (sum.sign() != 0) {
        for (size_t i = 0; i < weights.size(); ++i) {
            parts[i] = Num::divide(Num::multiply(total, weights[i], 6), sum, 2);
            given += parts[i];
        }
    }
    parts[largest] += cents(total) - given;
    return parts;
}

struct Rates {
    std::map<std::pair<int, Date>, Num> known;
    QString missing;  // the first currency and day without a rate
    Num of(int currency, const Date& day) {
        const auto key = std::make_pair(currency, day);
        if (auto it = known.find(key); it != known.end()) return it->second;
        const auto got = pesosRate(db(), currency, day);
        if (!got && missing.isEmpty())
            missing =
                u("No hay cotización de la moneda %1 al %2").arg(currency).arg(formatDate(day));
        return known[key] = got.value_or(Num(1));
    }
};

struct Params {
    Date from, to;
    int64_t freight = 0, insurance = 0;
};

// The folder's item amount in pesos at `day`: its CARRUB rows under the code.
Num itemPesos(data::Database& d, const report::Row& f, int64_t item, const Date& day,
              Rates& rates) {
    if (item == 0) return Num::fromRaw(0, 2);
    auto& st = d.prepare(QStringLiteral("pmerimpp_item"),
                         QStringLiteral("SELECT [CRubImpo], [CRubMone] FROM [CARRUB] WITH (NOLOCK) "
                                        "WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) AND "
                                        "([CRubCod] = ?) "));
    st.bind(0, Value(Text(4, f[FTipo].str()))).bind(1, f[FNro]).bind(2, Value(Num(item)));
    std::vector<std::pair<Num, int>> amounts;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        amounts.emplace_back(st.num(0, 2), int(st.integer(1)));
    st.close();
    Num pesos = Num::fromRaw(0, 2);
    for (const auto& [amount, currency] : amounts)
        pesos += cents(Num::multiply(amount, rates.of(currency, day), 6));
    return pesos;
}

// One folder's goods: the lines of its confirmed invoices dated in the
// period, FOB in pesos at each invoice's rate, with freight and insurance
// spread over them. Nothing for a folder without such invoices.
void folderGoods(const report::Row& f, const Params& p, Rates& rates,
                 std::vector<report::Row>& shown) {
    data::Database& d = db();
    auto& st = d.prepare(
        QStringLiteral("pmerimpp_invoices"),
        QStringLiteral("SELECT [CDocuTip], [CDocuNro], [Nro_acreed], [CDocuFchEm], [CDocuMoned] "
                       "FROM [CDOCUM] WITH (NOLOCK) WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) "
                       "AND ([CDocuTip] LIKE 'FC%') AND ([CDocuStatu] >= 0) AND ([CDocuFchEm] >= "
                       "?) AND ([CDocuFchEm] <= ?) ORDER BY [CarpTipo], [CarpNro] "));
    st.bind(0, Value(Text(4, f[FTipo].str())))
        .bind(1, f[FNro])
        .bind(2, Value(p.from))
        .bind(3, Value(upperBound(p.to)));
    struct Invoice {
        QString tip;
        int nro, supplier;
        Date day;
        int currency;
    };
    std::vector<Invoice> invoices;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        invoices.push_back(
            {st.str(0), int(st.integer(1)), int(st.integer(2)), st.date(3), int(st.integer(4))});
    st.close();
    if (invoices.empty()) return;
    std::sort(invoices.begin(), invoices.end(), [](const Invoice& x, const Invoice& y) {
        return std::tie(x.day, x.tip, x.nro) < std::tie(y.day, y.tip, y.nro);
    });
    std::vector<DocLine> goods;
    std::vector<Num> fob;
    for (const Invoice& inv : invoices) {
        const Num rate = rates.of(inv.currency, inv.day);
        for (const DocLine& l : purchaseLines(d, inv.tip, inv.nro, inv.supplier)) {
            goods.push_back(l);
            fob.push_back(cents(Num::multiply(l.amount, rate, 6)));
        }
    }
    if (goods.empty()) return;
    const Date last = invoices.back().day;
    const auto freight = spreadOnLargest(itemPesos(d, f, p.freight, last, rates), fob);
    const auto insurance = spreadOnLargest(itemPesos(d, f, p.insurance, last, rates), fob);
    for (size_t i = 0; i < goods.size(); ++i) {
        report::Row x = f;
        x.insert(x.end(), {Value(goods[i].prod), Value(Text(40, goods[i].desc)),
                           Value(goods[i].qty), Value(fob[i]), Value(freight[i]),
                           Value(insurance[i]), Value(fob[i] + freight[i] + insurance[i])});
        shown.push_back(std::move(x));
    }
}

// pmerimpp: first and last day, type, freight and insurance items, then
// file, format, destination.
void importedGoods(Args& a) {
    if (!Context::instance().hasDb() || a.size() < 8) return;
    const QString type = a[2].str();
    const Params p{a[0].date(), a[1].date(), a[3].toInt(), a[4].toInt()};
    const QString sql = QStringLiteral("SELECT ") + folderColumns(QStringLiteral("F")) +
                        QStringLiteral(" FROM [FOLDER] F WITH (NOLOCK)") +
                        folderJoins(QStringLiteral("F")) + QStringLiteral(" WHERE ") +
                        typeCondition(QStringLiteral("F")) +
                        QStringLiteral(" ORDER BY F.[CarpTipo], F.[CarpNro]");
    const Runs runs = typeRuns(type, Blank::Import);
    auto rates = std::make_shared<Rates>();

    // Every rate the report needs first: a currency without one on a day
    // refuses the report before anything is printed or written.
    {
        std::vector<report::Row> dropped;
        eachRow(QStringLiteral("pmerimpp_rows"), sql, runs, [&](const report::Row& f) {
            folderGoods(f, p, *rates, dropped);
            dropped.clear();
        });
        if (!rates->missing.isEmpty()) {
            services().error(rates->missing);
            return;
        }
    }
    Output out;
    if (!outputOf(a, TailForm::FileFormatDest, &out)) return;
    Report r(QStringLiteral("Mercadería Importada por Período"));
    r.param(typeLine(type, Blank::Import))
        .param(u("Período"), periodText(p.from, p.to))
        .param(QStringLiteral("Flete"), QString::number(p.freight))
        .param(QStringLiteral("Seguro"), QString::number(p.insurance));
    streamRows(r, QStringLiteral("pmerimpp_rows"), sql, runs,
               [p, rates](const report::Row& f, std::vector<report::Row>& shown) {
                   folderGoods(f, p, *rates, shown);
               });
    folderReportColumns(r, {"documento"}, true);
    const int at = kFolderColumns;
    const QString money = QStringLiteral("-999,999,999.99");
    r.column(QStringLiteral("Producto"), 15, QStringLiteral("999999999999999"), at)
        .column(u("Descripción"), 30, QString(), at + 1)
        .column(QStringLiteral("Cantidad"), 14, QStringLiteral("-999,999,999.9999"), at + 2)
        .sum()
        .column(QStringLiteral("FOB"), 15, money, at + 3)
        .sum()
        .column(QStringLiteral("Flete"), 15, money, at + 4)
        .sum()
        .column(QStringLiteral("Seguro"), 15, money, at + 5)
        .sum()
        .column(QStringLiteral("CIF"), 15, money, at + 6)
        .sum();
    r.group(
        {0, 1},
        [](const report::Row& v) {
            return QStringLiteral("%1 %2 %3  %4 %5")
                .arg(v[0].str(), QString::number(v[1].toInt()), v[2].str().trimmed(), v[3].str(),
                     v[4].str())
                .trimmed();
        },
        [](const report::Row& v) {
            return QStringLiteral("Total carpeta %1 %2").arg(v[0].str()).arg(v[1].toInt());
        });
    r.grandTotal(QStringLiteral("Total General"));
    r.run(out);
}

}  // namespace

void registerGoods() {
    Registry::instance().add(QStringLiteral("pmerimpp"), importedGoods, QStringLiteral("PMerImpP"));
}

}  // namespace vuk::folderreports
