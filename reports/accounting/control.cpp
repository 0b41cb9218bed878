// The VAT control of the sales invoices (rdiavenc) and the sales summary in
// the documents' own currency (rresuvmo with net and VAT apart, rresuvmt the
// total alone).

#include <map>

#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/screen.h"
#include "framework/output/report.h"
#include "reports/accounting/fold.h"
#include "reports/accounting/parts.h"

namespace vuk::accounting {

namespace {

// Fifteen characters long, the same as the width given to the amount columns below.
const char* const kAmount = "-999,999,999.99";

// Reads the four leading arguments that the three programs share. The currency, argument 4,
// belongs to originalCurrency alone and is read there.
Selection rangeOf(const Args& a) {
    Selection s;
    s.from = arg(a, 0).date();
    s.to = arg(a, 1).date();
    s.firstBranch = int(arg(a, 2).toInt());
    s.lastBranch = int(arg(a, 3).toInt());
    return s;
}

QString branchesText(const Selection& s) {
    return QStringLiteral("%1 a %2").arg(s.firstBranch).arg(s.lastBranch);
}

// The percentage in force for a tax code on a day, as the catalogue gives
// it, asked once per code and day.
class VatInForce {
  public:
    // Works through the program pgetiva, which hands its result back in the fourth argument. That
    // argument starts as zero with two decimals, so zero comes out if the call leaves it
    // untouched. The result is rounded to two decimals before it is kept, ready to be compared
    // with a line's rounded rate.
    Num of(int code, const Date& day) {
        const auto key = std::pair{code, day};
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
        Value c{Num(code)}, d1{day}, d2{day}, pct{Num::fromRaw(0, 2)};
        call(QStringLiteral("pgetiva"), {c, d1, d2, pct});
        return cache_[key] = pct.num().rounded(2);
    }

  private:
    // Lives as long as the object, which vatControl makes anew for each run, so a changed rate is
    // seen by the next report.
    std::map<std::pair<int, Date>, Num> cache_;
};

// rdiavenc: from, to, first and last branch, file, format, destination.
// Each invoice in its own currency: the stored total, the total of its
// lines, the difference, and "*" where a line's VAT is not its product's.
void vatControl(Args& a) {
    if (!Context::instance().hasDb()) return;
    data::Database& db = Context::instance().db();
    Selection sel = rangeOf(a);
    sel.invoicesOnly = true;
    sel.byCurrency = true;
    const Output out = outputFromArgs(a, TailForm::FileFormatDest);
    if (!outputUsable(out)) return;
    // Held by shared pointers because the row and start lambdas are stored in the report and must
    // work on the same reader and the same cache.
    auto reader = std::make_shared<DocumentReader>(db, QStringLiteral("rdiavenc"), sel);
    auto vat = std::make_shared<VatInForce>();
    Report r(QStringLiteral("Control IVA Facturas de Ventas"));
    r.param(QString::fromUtf8("Período"), periodText(sel.from, sel.to))
        .param("Sucursales", branchesText(sel))
        .rows(
            [reader, vat](report::Row& row) {
                Folded d;
                if (!reader->next(d)) return false;
                bool marked = false;
                // vatCodes runs parallel to lines, and a negative code leaves its line unchecked.
                // The loop stops at the first mismatch: a line at 22.00 whose code gives 10.00
                // that day marks the whole invoice.
                for (size_t i = 0; i < d.lines.size() && !marked; ++i)
                    if (d.vatCodes[i] >= 0)
                        marked = d.lines[i].vatRate.rounded(2) != vat->of(d.vatCodes[i], d.emi);
                // Positive when the stored total is the larger: 1220.00 stored against 1219.99
                // from the lines gives 0.01, enough to count the invoice as observed even without
                // a VAT mark.
                const Num diff = d.stored - d.figures.total;
                // The positions here are the indexes named by the columns below, 0 to 11, so a
                // value added in the middle shifts the ones after it. The last value is 1 or 0,
                // and its column sum is the number of observed invoices.
                row = {Value(d.moneda),
                       Value(d.sucu),
                       Value(d.emi),
                       Value(d.tip),
                       Value(d.nro),
                       Value(d.deudor),
                       Value(d.name),
                       Value(d.stored),
                       Value(d.figures.total),
                       Value(diff),
                       Value(Text(1, marked ? QStringLiteral("*") : QString())),
                       Value(marked || !diff.isZero() ? 1 : 0)};
                return true;
            },
            [reader] { reader->start(); })
        .column("Moneda", 6, "99", 0)
        .hidden()
        .column("Suc.", 4, "999", 1)
        .column("Fecha", 10, "", 2)
        .column("Tipo", 7, "", 3)
        .column(QString::fromUtf8("Número"), 8, "9999999", 4)
        .count()
        .column("Cliente", 7, "999999", 5)
        .column("Nombre", 24, "", 6)
        .column("Total Documento", 15, kAmount, 7)
        .sum()
        .column("Total Calculado", 15, kAmount, 8)
        .sum()
        .column("Diferencia", 15, kAmount, 9)
        .sum()
        .column("IVA", 3, "", 10)
        .column("Observadas", 10, "9,999,999", 11)
        .sum();
    // Column 0 is the hidden currency. The selection asked for byCurrency, so that each currency's
    // invoices come together.
    byCurrency(r, 0);
    reader->start();
    r.run(out);
    // The row lambda returns false both at the end and on a read error, so only this test, made
    // after the run, tells them apart.
    if (reader->failed()) services().error(reader->error());
}

// rresuvmo and rresuvmt: from, to, first and last branch, currency, file,
// format, destination. Per branch and day, the documents of the currency
// as issued.
void originalCurrency(Args& a, bool apart) {
    // A cancel at the dialog's currency look-up: lowered here, nothing made.
    if (ui::userCancelled()) {
        ui::setUserCancel(false);
        return;
    }
    if (!Context::instance().hasDb()) return;
    data::Database& db = Context::instance().db();
    Selection sel = rangeOf(a);
    sel.currency = int(arg(a, 4).toInt());
    sel.byBranch = true;
    const Output out = outputFromArgs(a, TailForm::FileFormatDest);
    if (!outputUsable(out)) return;
    // An argument that is absent or not a number would also have to pass here: currency zero is
    // refused before the database is read.
    if (sel.currency == 0) return services().error(QStringLiteral("Código de Moneda Desconocido"));
    struct Day {
        Num net{Num::fromRaw(0, 2)}, vat{Num::fromRaw(0, 2)}, total{Num::fromRaw(0, 2)};
        int count = 0;
    };
    // The map sorts by branch and then by day, so the rows come out in the order the branch group
    // needs, whatever order the documents are read in.
    std::map<std::pair<int, Date>, Day> days;
    DocumentReader reader(db, apart ? QStringLiteral("rresuvmo") : QStringLiteral("rresuvmt"), sel);
    reader.start();
    for (Folded d; reader.next(d);) {
        Day& day = days[{d.sucu, d.emi}];
        const Figures& f = d.figures;
        const Num vat = f.vatMin + f.vatBasic + f.vatOther;
        day.vat += vat;
        // Net is what remains of the total once the three VAT amounts are taken off: 122.00 with
        // 22.00 of VAT adds 100.00. Amounts without VAT therefore fall into the net as well.
        day.net += f.total - vat;
        day.total += f.total;
        ++day.count;
    }
    // The documents are folded completely before a report exists, so a read error prints nothing
    // instead of a partial summary.
    if (reader.failed()) return services().error(reader.error());
    std::vector<report::Row> rows;
    for (const auto& [key, d] : days) {
        report::Row row{Value(key.first), Value(key.second), Value(d.count)};
        // Net and VAT go in ahead of the total, which puts the total at index 5 when they are
        // shown and at 3 when they are not.
        if (apart) row.insert(row.end(), {Value(d.net), Value(d.vat)});
        row.emplace_back(d.total);
        rows.push_back(std::move(row));
    }
    Report r(QStringLiteral("Resumen de Ventas en Moneda Original"));
    r.param(QString::fromUtf8("Período"), periodText(sel.from, sel.to))
        .param("Sucursales", branchesText(sel))
        .param("Moneda", QString::number(sel.currency))
        .rows(std::move(rows))
        .column("Sucursal", 8, "999", 0)
        .hidden()
        .column("Fecha", 10, "", 1)
        .column("Documentos", 10, "9,999,999", 2)
        .sum();
    // Follows the row layout built above: the two optional columns take 3 and 4 and move at on to
    // 5 for the total.
    int at = 3;
    if (apart) {
        r.column("Neto", 15, kAmount, at++).sum();
        r.column("IVA", 15, kAmount, at++).sum();
    }
    r.column("Total", 15, kAmount, at).sum();
    r.group(
        {0}, [](const report::Row& v) { return QStringLiteral("Sucursal %1").arg(v[0].str()); },
        [](const report::Row& v) { return QStringLiteral("Total Sucursal %1").arg(v[0].str()); });
    r.run(out);
}

}  // namespace

// rresuvmo and rresuvmt run the same function; the flag alone decides whether net and VAT have
// their own columns.
void registerControlReports() {
    Registry& r = Registry::instance();
    r.add(QStringLiteral("rdiavenc"), vatControl, QStringLiteral("RDiaVenc"));
    r.add(
        QStringLiteral("rresuvmo"), [](Args& a) { originalCurrency(a, true); },
        QStringLiteral("RResuVMo"));
    r.add(
        QStringLiteral("rresuvmt"), [](Args& a) { originalCurrency(a, false); },
        QStringLiteral("RResuVMt"));
}

}  // namespace vuk::accounting
