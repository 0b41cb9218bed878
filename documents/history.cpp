#include "documents/history.h"

#include <algorithm>

#include "values/utf8.h"

namespace vuk::documents {

QString amountText(const Num& n) {
    return n.rounded(2).toString();
}

QString statusText(int status) {
    return status >= 0 ? u("Confirmado") : u("Sin confirmar");
}

std::vector<report::Row> historyRows(const HistoryOf& d, std::vector<Relation> related) {
    std::vector<report::Row> rows;
    auto row = [&](const Date& day, const QString& what, const QString& tip, int nro,
                   const QString& amount) {
        rows.push_back({Value(day), Value(Text::of(what)), Value(Text::of(tip)),
                        Value(Text::of(nro ? QString::number(nro) : QString())),
                        Value(Text::of(amount))});
    };
    row(d.emi, u("Emisión"), d.tip, d.nro, amountText(d.total));
    row(Date(), statusText(d.status), {}, 0, {});
    std::stable_sort(related.begin(), related.end(), [](const Relation& x, const Relation& y) {
        if (x.kind != y.kind) return x.kind < y.kind;
        return x.emi < y.emi;
    });
    for (const Relation& r : related) {
        QString what = kindText(r.kind);
        if (r.status < 0) what += u(" (sin confirmar)");
        row(r.emi, what, r.tip, r.nro, r.applied.isZero() ? QString() : amountText(r.applied));
    }
    if (d.entry > 0) row(Date(), u("Asiento contable"), {}, d.entry, {});
    row(Date(), u("Pendiente"), {}, 0, amountText(d.pending));
    return rows;
}

void showHistory(const QString& title, std::vector<report::Row> rows,
                 const std::function<void(Report&)>& describe) {
    Report r(title);
    describe(r);
    r.rows(std::move(rows))
        .column(u("Fecha"), 10, u("99/99/9999"), 0)
        .column(u("Suceso"), 28, QString(), 1)
        .column(u("Tipo"), 7, QString(), 2)
        .column(u("Número"), 7, QString(), 3)
        .align(report::Align::Right)
        .column(u("Importe"), 14, QString(), 4)
        .align(report::Align::Right)
        .noGrandTotal();
    r.run(Output::screen());
}

void appliedColumns(Report& r) {
    r.column(u("Tipo"), 7, QString(), 0)
        .column(u("Número"), 7, u("9999999"), 1)
        .column(u("Emisión"), 10, u("99/99/9999"), 2)
        .column(u("Vencimiento"), 11, u("99/99/9999"), 3)
        .column(u("Total"), 14, u("-99,999,999.99"), 4)
        .column(u("Aplicado"), 14, u("-99,999,999.99"),
                [](const report::Row& row) { return Value((-row[5].num()).rounded(2)); })
        .sum()
        .grandTotal(u("Total Aplicado"));
}

}  // namespace vuk::documents
