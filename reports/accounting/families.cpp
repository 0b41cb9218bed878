// pexvtsfa: the taxes on the sales of a period by product family and
// sub-family. Each document's figures are spread over its lines, so the
// families add up to the documents to the cent.

#include <map>

#include "documents/lookups.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/output/report.h"
#include "reports/accounting/fold.h"
#include "reports/accounting/parts.h"

namespace vuk::accounting {

namespace {

const char* const kAmount = "-999,999,999.99";
const Num kZero = Num::fromRaw(0, 2);

// The figures a line can take, in the report's order.
enum Part { Exempt, Export, NetMin, VatMin, NetBasic, VatBasic, Other, kParts };
using Parts = std::array<Num, kParts>;

Parts zero() {
    Parts p;
    p.fill(kZero);
    return p;
}

// Where the CFE puts a line, by its indicator (by its rate without one).
int bucketOf(const cfe::Line& l) {
    int ind = l.indFact;
    if (ind == 0) {
        const Num r = l.vatRate.rounded(2);
        ind = r.isZero() ? 1 : r == Num(10) ? 2 : r == Num(22) ? 3 : 4;
    }
    switch (ind) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 3:
            return 2;
        case 10:
            return 3;
        default:
            return 4;
    }
}

// `amount` over the lines of `members` in proportion to `weights`, each
// share to the cent, the remainder cent to the largest line.
void spread(const Num& amount, const std::vector<size_t>& members, const std::vector<Num>& weights,
            std::vector<Parts>& lines, Part part) {
    if (amount.isZero() || members.empty()) return;
    Num sum = kZero;
    size_t largest = members.front();
    for (size_t i : members) {
        sum += weights[i];
        if (weights[largest] < weights[i]) largest = i;
    }
    Num given = kZero;
    if (!sum.isZero()) {
        for (size_t i : members) {
            const Num share = Num::divide(amount * weights[i], sum, 2);
            lines[i][part] += share;
            given += share;
        }
    }
    lines[largest][part] += amount - given;
}

// The document's figures on its lines.
std::vector<Parts> spreadOver(const Folded& d, const Figures& f) {
    std::vector<Parts> lines(d.lines.size(), zero());
    if (d.lines.empty()) return lines;
    std::vector<Num> weights;
    std::array<std::vector<size_t>, 5> buckets;
    std::vector<size_t> all;
    for (size_t i = 0; i < d.lines.size(); ++i) {
        const cfe::Line& l = d.lines[i];
        Num w = (l.quantity * l.price - l.discountAmount).rounded(2);
        if (w < kZero) w = -w;
        weights.push_back(w);
        buckets[size_t(bucketOf(l))].push_back(i);
        all.push_back(i);
    }
    // A figure whose kind of line the document lacks goes on all its lines.
    const auto of = [&](int b) -> const std::vector<size_t>& {
        return buckets[size_t(b)].empty() ? all : buckets[size_t(b)];
    };
    spread(f.exempt, of(0), weights, lines, Exempt);
    spread(f.netMin, of(1), weights, lines, NetMin);
    spread(f.vatMin, of(1), weights, lines, VatMin);
    spread(f.netBasic, of(2), weights, lines, NetBasic);
    spread(f.vatBasic, of(2), weights, lines, VatBasic);
    spread(f.exports, of(3), weights, lines, Export);
    spread(f.other, of(4), weights, lines, Other);
    return lines;
}

// The depot of each branch's sales ("VEN").
std::map<int, int> salesDepots(data::Database& db) {
    std::map<int, int> depots;
    auto& st = db.prepare(QStringLiteral("pexvtsfa.depots"),
                          QStringLiteral("SELECT [SucuCod], [Cod_deposi] FROM [SISUC] WITH "
                                         "(NOLOCK) WHERE [Global] = 0 AND [SisCod] = 'VEN' "
                                         "ORDER BY [SucuCod]"));
    for (int s = st.fetchFirst(); s == data::kRow; s = st.fetchNext())
        depots[int(st.integer(0))] = int(st.integer(1));
    st.close();
    return depots;
}

QString nameOf(data::Database& db, const QString& name, const QString& sql,
               std::vector<Value> params) {
    auto& st = db.prepare(name, sql);
    st.bindAll(params);
    QString s;
    if (st.fetchFirst() == data::kRow) s = st.str(0).trimmed();
    st.close();
    return s;
}

// from, to, first and last family, first and last sub-family, currency,
// first and last depot, first and last branch, convert ("S"/"N"), then
// file, format, destination.
void byFamily(Args& a) {
    if (!Context::instance().hasDb()) return;
    data::Database& db = Context::instance().db();
    Selection sel;
    sel.from = arg(a, 0).date();
    sel.to = arg(a, 1).date();
    const int famFrom = int(arg(a, 2).toInt()), famTo = int(arg(a, 3).toInt());
    const int subFrom = int(arg(a, 4).toInt()), subTo = int(arg(a, 5).toInt());
    const int moneda = int(arg(a, 6).toInt());
    const int depFrom = int(arg(a, 7).toInt()), depTo = int(arg(a, 8).toInt());
    sel.firstBranch = int(arg(a, 9).toInt());
    sel.lastBranch = int(arg(a, 10).toInt());
    const bool convert = arg(a, 11).str().trimmed().toUpper() == QLatin1String("S");
    if (!convert) sel.currency = moneda;
    sel.withFamilies = true;
    const Output out = outputFromArgs(a, TailForm::FileFormatDest);
    if (!outputUsable(out)) return;
    const std::map<int, int> depots = salesDepots(db);
    std::map<std::pair<int, Date>, Num> rates;
    const auto rate = [&](int m, const Date& day) {
        if (m == 1) return Num(1);
        auto it = rates.find({m, day});
        if (it == rates.end())
            it = rates.emplace(std::pair{m, day}, documents::rateOn(db, m, day)).first;
        return it->second;
    };
    std::map<std::pair<int, int>, Parts> families;
    DocumentReader reader(db, QStringLiteral("pexvtsfa"), sel);
    reader.start();
    for (Folded d; reader.next(d);) {
        const auto dep = depots.find(d.sucu);
        const int depot = dep == depots.end() ? 0 : dep->second;
        if (depot < depFrom || depot > depTo) continue;
        Figures f = d.figures;
        if (convert && d.moneda != moneda) {
            const Num from = rate(d.moneda, d.emi), to = rate(moneda, d.emi);
            for (const auto& [m, r] : {std::pair{d.moneda, from}, std::pair{moneda, to}}) {
                if (r <= Num(0))
                    return services().error(
                        QStringLiteral("No hay cotización de la moneda %1 al %2")
                            .arg(m)
                            .arg(dayText(d.emi)));
            }
            f = f.times(Num::divide(from, to, 10));
        }
        const std::vector<Parts> lines = spreadOver(d, f);
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto [fam, sub] = d.families[i];
            if (fam < famFrom || fam > famTo || sub < subFrom || sub > subTo) continue;
            auto it = families.find({fam, sub});
            if (it == families.end()) it = families.emplace(std::pair{fam, sub}, zero()).first;
            for (int p = 0; p < kParts; ++p) it->second[size_t(p)] += lines[i][size_t(p)];
        }
    }
    if (reader.failed()) return services().error(reader.error());
    std::vector<report::Row> rows;
    for (const auto& [key, parts] : families) {
        report::Row row{
            Value(key.first),
            Value(nameOf(db, QStringLiteral("pexvtsfa.fam"),
                         QStringLiteral("SELECT [Des_famili] FROM [FAMILI] WITH (NOLOCK) WHERE "
                                        "[Cod_famili] = ?"),
                         {Value(key.first)})),
            Value(key.second),
            Value(nameOf(db, QStringLiteral("pexvtsfa.sfam"),
                         QStringLiteral("SELECT [SFamDes] FROM [SUBFAM] WITH (NOLOCK) WHERE "
                                        "[Cod_famili] = ? AND [SFamCod] = ?"),
                         {Value(key.first), Value(key.second)}))};
        Num total = kZero;
        for (const Num& v : parts) {
            row.emplace_back(v);
            total += v;
        }
        row.emplace_back(total);
        rows.push_back(std::move(row));
    }
    Report r(QStringLiteral("Impuestos Ventas por Familias"));
    r.param(QString::fromUtf8("Período"), periodText(sel.from, sel.to))
        .param("Familias", QStringLiteral("%1 a %2").arg(famFrom).arg(famTo))
        .param("SubFamilias", QStringLiteral("%1 a %2").arg(subFrom).arg(subTo))
        .param(QString::fromUtf8("Depósitos"), QStringLiteral("%1 a %2").arg(depFrom).arg(depTo))
        .param("Sucursales", QStringLiteral("%1 a %2").arg(sel.firstBranch).arg(sel.lastBranch))
        .param("Moneda",
               QStringLiteral("%1%2").arg(moneda).arg(
                   convert ? QString::fromUtf8(" (otras monedas convertidas)") : QString()))
        .rows(std::move(rows))
        .column("Familia", 7, "999", 0)
        .column("Nombre", 20, "", 1)
        .column("SubFamilia", 10, "999", 2)
        .column("Nombre", 20, "", 3);
    const char* heads[] = {"Exento",      "Exportación", "Neto Mínima", "IVA Mínima",
                           "Neto Básica", "IVA Básica",  "Otros",       "Total"};
    for (int i = 0; i < 8; ++i) r.column(QString::fromUtf8(heads[i]), 15, kAmount, 4 + i).sum();
    r.run(out);
}

}  // namespace

void registerFamilyReport() {
    Registry::instance().add(QStringLiteral("pexvtsfa"), byFamily, QStringLiteral("PExvtsfa"));
}

}  // namespace vuk::accounting
