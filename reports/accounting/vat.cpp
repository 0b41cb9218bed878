// The VAT reports of sales by branch, without detail (rresume3) and with it
// (rresum5), in pesos.

#include <array>

#include "documents/totals.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/services.h"
#include "framework/output/report.h"
#include "reports/accounting/fold.h"
#include "reports/accounting/parts.h"

namespace vuk::accounting {

namespace {

const char* const kAmount = "-999,999,999.99";

// The figures' columns from row position `at` on.
void figureColumns(Report& r, int at) {
    const char* heads[] = {"Exento",      "Exportación", "Neto Mínima", "IVA Mínima",
                           "Neto Básica", "IVA Básica",  "Otros",       "Total"};
    for (int i = 0; i < 8; ++i) r.column(QString::fromUtf8(heads[i]), 15, kAmount, at + i).sum();
}

void appendFigures(report::Row& row, const Figures& f) {
    for (const Num& n :
         {f.exempt, f.exports, f.netMin, f.vatMin, f.netBasic, f.vatBasic, f.other, f.total})
        row.emplace_back(n);
}

Selection selectionOf(const Args& a, bool byBranch) {
    Selection s;
    s.from = arg(a, 0).date();
    s.to = arg(a, 1).date();
    s.firstBranch = int(arg(a, 2).toInt());
    s.lastBranch = int(arg(a, 3).toInt());
    s.byBranch = byBranch;
    return s;
}

QString branchesText(const Selection& s) {
    return QStringLiteral("%1 a %2").arg(s.firstBranch).arg(s.lastBranch);
}

// rresume3: from, to, first and last branch, destination.
void summary(Args& a) {
    if (!Context::instance().hasDb()) return;
    data::Database& db = Context::instance().db();
    const Selection sel = selectionOf(a, false);
    const Output out = outputFromArgs(a, TailForm::Dest);
    if (!outputUsable(out)) return;
    // Every figure is summed before the output: a missing rate refuses
    // the report as it comes, with nothing written.
    Rates rates;
    QString error;
    std::map<int, std::pair<int, Figures>> branches;
    DocumentReader reader(db, QStringLiteral("rresume3"), sel);
    reader.start();
    for (Folded d; reader.next(d);) {
        const Num rate = rates.on(db, d.moneda, d.emi, &error);
        if (!error.isEmpty()) break;
        auto& [count, figures] = branches[d.sucu];
        ++count;
        figures += d.figures.times(rate);
    }
    reader.stop();
    if (!error.isEmpty()) return services().error(error);
    if (reader.failed()) return services().error(reader.error());
    std::vector<report::Row> rows;
    for (const auto& [sucu, v] : branches) {
        report::Row row{Value(sucu), Value(v.first)};
        appendFigures(row, v.second);
        rows.push_back(std::move(row));
    }
    Report r(QStringLiteral("IVA Ventas por Sucursal"));
    r.param(QString::fromUtf8("Período"), periodText(sel.from, sel.to))
        .param("Sucursales", branchesText(sel))
        .param("Moneda", "Pesos")
        .rows(std::move(rows))
        .column("Sucursal", 8, "999", 0)
        .column("Documentos", 10, "9,999,999", 1)
        .sum();
    figureColumns(r, 2);
    r.run(out);
}

const char* choiceText(QChar c) {
    return c == QLatin1Char('P') ? "Propios" : c == QLatin1Char('D') ? "De Terceros" : "Todos";
}

// rresum5: from, to, first and last branch, documents, file, destination.
void detail(Args& a) {
    if (!Context::instance().hasDb()) return;
    data::Database& db = Context::instance().db();
    Selection sel = selectionOf(a, true);
    const QString which = arg(a, 4).str().trimmed().toUpper();
    sel.which = which.isEmpty() ? QLatin1Char('T') : which.at(0);
    const Output out = outputFromArgs(a, TailForm::FileDest);
    if (!outputUsable(out)) return;
    auto rates = std::make_shared<Rates>();
    QString error;
    if (!rates->load(db, QStringLiteral("rresum5"), sel, &error)) return services().error(error);
    auto reader = std::make_shared<DocumentReader>(db, QStringLiteral("rresum5"), sel);
    Report r(QStringLiteral("IVA Ventas Detallado"));
    r.param(QString::fromUtf8("Período"), periodText(sel.from, sel.to))
        .param("Sucursales", branchesText(sel))
        .param("Documentos", QString::fromUtf8(choiceText(sel.which)))
        .param("Moneda", "Pesos")
        .rows(
            [reader, rates](report::Row& row) {
                Folded d;
                if (!reader->next(d)) return false;
                row = {Value(d.sucu), Value(d.emi),    Value(d.tip),
                       Value(d.nro),  Value(d.deudor), Value(d.name)};
                appendFigures(row, d.figures.times(rates->of(d.moneda, d.emi)));
                return true;
            },
            [reader] { reader->start(); })
        .column("Sucursal", 8, "999", 0)
        .hidden()
        .column("Fecha", 10, "", 1)
        .column("Tipo", 7, "", 2)
        .column(QString::fromUtf8("Número"), 8, "9999999", 3)
        .column("Cliente", 7, "999999", 4)
        .column("Nombre", 24, "", 5);
    figureColumns(r, 6);
    r.group(
        {0}, [](const report::Row& v) { return QStringLiteral("Sucursal %1").arg(v[0].str()); },
        [](const report::Row& v) { return QStringLiteral("Total Sucursal %1").arg(v[0].str()); });
    reader->start();
    r.run(out);
    if (reader->failed()) services().error(reader->error());
}

// rresume2: from, to, first and last branch, basic and minimum rate, then
// file, format, destination. Per branch and day, each document's totals by
// rate as the stored document takes them.
void byRate(Args& a) {
    if (!Context::instance().hasDb()) return;
    data::Database& db = Context::instance().db();
    const Selection sel = selectionOf(a, true);
    const Num basic = arg(a, 4).num().rounded(2), minimum = arg(a, 5).num().rounded(2);
    const Output out = outputFromArgs(a, TailForm::FileFormatDest);
    if (!outputUsable(out)) return;
    // Summed before the output, as rresume3.
    Rates rates;
    QString error;
    // exempt, net and VAT basic, net and VAT minimum, other, total
    std::map<std::pair<int, Date>, std::array<Num, 7>> days;
    DocumentReader reader(db, QStringLiteral("rresume2"), sel);
    reader.start();
    for (Folded d; reader.next(d);) {
        const Num r = rates.on(db, d.moneda, d.emi, &error);
        if (!error.isEmpty()) break;
        std::vector<documents::Line> lines;
        for (const cfe::Line& l : d.lines) {
            documents::Line x;
            x.qty = l.quantity;
            x.price = l.price;
            x.rate = l.vatRate;
            x.bonus = l.discountAmount;
            lines.push_back(x);
        }
        const documents::Totals t = documents::totals(lines, d.dto1, d.dto2);
        std::array<Num, 7> f;
        f.fill(Num::fromRaw(0, 2));
        for (const auto& [rate, rt] : t.byRate) {
            if (rate.isZero()) {
                f[0] += rt.base + rt.vat;
            } else if (rate == basic) {
                f[1] += rt.base;
                f[2] += rt.vat;
            } else if (rate == minimum) {
                f[3] += rt.base;
                f[4] += rt.vat;
            } else {
                f[5] += rt.base + rt.vat;
            }
        }
        f[6] = t.total;
        const Num sign(d.sign);
        auto it = days.find({d.sucu, d.emi});
        if (it == days.end()) {
            std::array<Num, 7> zero;
            zero.fill(Num::fromRaw(0, 2));
            it = days.emplace(std::pair{d.sucu, d.emi}, zero).first;
        }
        for (size_t i = 0; i < f.size(); ++i) it->second[i] += (f[i] * r * sign).rounded(2);
    }
    reader.stop();
    if (!error.isEmpty()) return services().error(error);
    if (reader.failed()) return services().error(reader.error());
    std::vector<report::Row> rows;
    for (const auto& [key, f] : days) {
        report::Row row{Value(key.first), Value(key.second)};
        for (const Num& v : f) row.emplace_back(v);
        rows.push_back(std::move(row));
    }
    Report r(QStringLiteral("Resumen Discriminado por %"));
    r.param(QString::fromUtf8("Período"), periodText(sel.from, sel.to))
        .param("Sucursales", branchesText(sel))
        .param(QStringLiteral("IVA Básico %1% - IVA Mínimo %2%")
                   .arg(basic.toString(), minimum.toString()))
        .param("Moneda", "Pesos")
        .rows(std::move(rows))
        .column("Sucursal", 8, "999", 0)
        .hidden()
        .column("Fecha", 10, "", 1);
    const char* heads[] = {"Exento",     "Neto Básico", "IVA Básico", "Neto Mínimo",
                           "IVA Mínimo", "Otras Tasas", "Total"};
    for (int i = 0; i < 7; ++i) r.column(QString::fromUtf8(heads[i]), 15, kAmount, 2 + i).sum();
    r.group(
        {0}, [](const report::Row& v) { return QStringLiteral("Sucursal %1").arg(v[0].str()); },
        [](const report::Row& v) { return QStringLiteral("Total Sucursal %1").arg(v[0].str()); });
    r.run(out);
}

}  // namespace

void registerVatReports() {
    addPrograms({{"RResume3", summary}, {"RResum5", detail}, {"RResume2", byRate}});
}

}  // namespace vuk::accounting
