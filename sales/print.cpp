// The paper print programs of sales documents: pvprint, ppruvfmt, rimpvpa,
// pkimpr and pvsendpdf, on the positioned forms of framework/docform.h.

#include "sales/print.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include "data/database.h"
#include "data/writer.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/mail.h"
#include "framework/output/output.h"
#include "sales/cfe_print.h"
#include "sales/document.h"
#include "sales/entry.h"
#include "sales/parts.h"
#include "values/mask.h"

namespace vuk::sales {

using data::prep;
using data::typeValue;

namespace print {

namespace {

using docform::Align;
using docform::Form;
using docform::Style;

const char* const kExportLegend =
    "Exportación de bienes: operación exenta de IVA. Importes expresados en %1.";

// What the layouts need to know of one document, filled in one go by readDoc. invoiceForm and
// ticket then work from it without touching the database; receipt still queries what the payment
// was applied to.
struct Doc {
    QString tip;
    int nro = 0;
    Date emi;
    int customer = 0;
    int currency = 1;
    Num total = Num::fromRaw(0, 2);
    // Below zero means unconfirmed, which headerBlocks prints as a mark under the date.
    int status = 0;
    // The document this one affects: a reference line on the invoice, the ticket number on the
    // roll, and what a receipt falls back on when no applications are found.
    QString afcTip;
    int afcNro = 0;
    Num dto1 = Num::fromRaw(0, 2), dto2 = Num::fromRaw(0, 2);
    // The folder matters for its prefix: CE together with an FC type makes an export invoice.
    QString comment, folder;
    QString custName, custRuc, custAddress, custMail;
    QString curName, curSymbol;
    std::vector<docs::StoredLine> lines;
};

struct Issuer {
    QString name, ruc, address, city, department;
};

// Fails only when the header cannot be read, and writes *error only then. The document prints even
// if its currency has no row or it has no lines, so the layouts have to cope with both.
bool readDoc(data::Database& db, const QString& tip, int nro, Doc* d, QString* error) {
    docs::Stored h;
    if (docs::readStored(db, tip, nro, docs::Lock::None, &h) != data::kRow) {
        *error = docs::noSuchDocument(tip, nro);
        return false;
    }
    d->tip = h.tip;
    d->nro = nro;
    d->emi = h.emi;
    d->customer = h.deudor;
    d->currency = h.moneda;
    d->total = h.total;
    d->status = h.status;
    d->afcTip = h.afcTip;
    d->afcNro = h.afcNro;
    d->dto1 = h.dto1;
    d->dto2 = h.dto2;
    d->comment = h.coment;
    d->folder = h.carpTipo;
    const docs::Customer c = docs::readCustomer(db, h.deudor);
    d->custName = c.name;
    d->custRuc = c.ruc;
    d->custAddress = c.address;
    d->custMail = c.mail;
    auto& m = prep(db, "prt_moneda",
                   "SELECT [Nom_moneda], [Simbolo_mo] FROM [MONEDA] WITH (NOLOCK) WHERE "
                   "([Cod_moneda] = ?) ");
    // Without a currency row both the name and the symbol stay empty, and currencyName supplies
    // the text instead.
    m.bind(0, Value(h.moneda));
    if (m.fetchFirst() == data::kRow) {
        d->curName = m.str(0);
        d->curSymbol = m.str(1);
    }
    m.close();
    d->lines = docs::storedLines(db, tip, nro);
    return true;
}

// The issuer as the tax authority knows it, else the installation's company.
Issuer readIssuer(data::Database& db) {
    // Only the name falls through from one source to the next. RUC and address come from CFEEMI
    // alone, so without that row the header leaves them out and closes up the space.
    Issuer i;
    auto& e = prep(db, "prt_cfeemi",
                   "SELECT [CEmiRzn], [CEmiRuc], [CEmiDom], [CEmiCiu], [CEmiDep] FROM [CFEEMI] "
                   "WITH (NOLOCK) WHERE ([CEmiCod] = 1) ");
    if (e.fetchFirst() == data::kRow) {
        i.name = e.str(0);
        i.ruc = e.str(1);
        i.address = e.str(2);
        i.city = e.str(3);
        i.department = e.str(4);
    }
    e.close();
    if (i.name.isEmpty()) {
        auto& c = prep(db, "prt_vukins",
                       "SELECT [InsEmpNom] FROM [VUKINS] WITH (NOLOCK) WHERE ([Global] = 0) ");
        if (c.fetchFirst() == data::kRow) i.name = c.str(0);
        c.close();
    }
    if (i.name.isEmpty()) i.name = Context::instance().session().company.trimmed();
    return i;
}

QString day(const Date& d) {
    return d.isEmpty() ? QString() : d.qdate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The trim removes any padding the mask gives, so that the column's own alignment places the
// amount.
QString money(const Num& n) {
    static const Mask m(QStringLiteral("999,999,999,999.99"));
    return m.format(Value(n)).trimmed();
}

QString quantity(const Num& n) {
    // Whole quantities without their decimals; others with what they carry.
    QString s = n.toString();
    // Zeros are stripped only after a decimal point: 12.00 becomes 12 and 2.50 becomes 2.5, while
    // 100 has no point and keeps its zeros. The point itself goes last, once nothing is left
    // behind it.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}

QString rateText(const Num& r) {
    return quantity(r) + QStringLiteral("%");
}

QString kindName(const QString& tip) {
    struct Kind {
        const char* prefix;
        const char* name;
    };
    // The first matching prefix wins, so a longer prefix must stand before the shorter one it
    // begins with: with FC ahead of FCRE, a credit invoice would be titled FACTURA. A type that
    // matches none is a COMPROBANTE.
    static const Kind kinds[] = {
        {"FCRE", "FACTURA CRÉDITO"},
        {"FC", "FACTURA"},
        {"NC", "NOTA DE CRÉDITO"},
        {"DC", "NOTA DE DÉBITO"},
        {"PEDI", "PEDIDO"},
        {"PRESUP", "PRESUPUESTO"},
        {"DEVO", "DEVOLUCIÓN"},
        {"PA", "RECIBO"},
        {"CC", "CANCELACIÓN CONTADO"},
        {"SE", "SEÑA"},
        {"OC", "ORDEN DE COBRO"},
        {"ER", "REMITO"},
    };
    for (const Kind& k : kinds) {
        if (tip.startsWith(QString::fromUtf8(k.prefix))) return QString::fromUtf8(k.name);
    }
    return QStringLiteral("COMPROBANTE");
}

// Always gives some text, since it also stands in for a missing symbol beside the totals: an
// unnamed currency 1 reads PESOS, an unnamed 2 reads MONEDA 2.
QString currencyName(const Doc& d) {
    if (!d.curName.isEmpty()) return d.curName;
    return d.currency == 1 ? QStringLiteral("PESOS") : QStringLiteral("MONEDA %1").arg(d.currency);
}

// The company at the top left, the document's kind, number and date in a
// box at the top right, the customer in a box below: the same on every page.
void headerBlocks(Form& f, const Issuer& is, const Doc& d, const QString& kind) {
    f.text(10, 10, 105, 8, is.name, {14, true});
    // The lines under the name close up: the address prints at 24 when there is a RUC above it and
    // at 19 when there is none.
    double y = 19;
    if (!is.ruc.isEmpty()) {
        f.text(10, y, 105, 5, QStringLiteral("RUC %1").arg(is.ruc));
        y += 5;
    }
    // The filter keeps the parts that hold something other than spaces, so a blank city does not
    // leave two dashes in a row.
    const QString place = QStringList{is.address, is.city, is.department}
                              .filter(QRegularExpression(QStringLiteral("\\S")))
                              .join(QStringLiteral(" - "));
    if (!place.isEmpty()) f.text(10, y, 105, 5, place);

    f.box(120, 10, 80, 30, 0.3);
    f.text(122, 12, 76, 8, kind, {13, true, Align::Center});
    f.text(122, 21, 76, 5, QStringLiteral("%1  Nº %2").arg(d.tip).arg(d.nro),
           {10, true, Align::Center});
    f.text(122, 27, 38, 5, QStringLiteral("Fecha %1").arg(day(d.emi)));
    f.text(160, 27, 38, 5, currencyName(d), {9, false, Align::Right});
    if (d.status < 0)
        f.text(122, 33, 76, 5, QStringLiteral("SIN CONFIRMAR"), {9, true, Align::Center});

    // The box ends at 67 and both the invoice and the receipt start their table at 72, so a taller
    // box means moving those tables too. Its rows are fixed: without a RUC its place stays empty.
    f.box(10, 45, 190, 22, 0.2);
    f.text(12, 47, 186, 5, QStringLiteral("Cliente: %1  %2").arg(d.customer).arg(d.custName),
           {10, true});
    if (!d.custRuc.isEmpty()) f.text(12, 53, 186, 5, QStringLiteral("RUC: %1").arg(d.custRuc));
    if (!d.custAddress.isEmpty())
        f.text(12, 59, 186, 5, QStringLiteral("Dirección: %1").arg(d.custAddress));
    f.text(140, 287, 60, 4, QStringLiteral("Página {page} de {pages}"), {7, false, Align::Right});
}

Form invoiceForm(const Issuer& is, const Doc& d, int mode) {
    // Every mode other than kExportMode gives the common form, so an unexpected number passed to
    // pvprint still prints.
    const bool exportForm = mode == kExportMode;
    Form f;
    f.title(QStringLiteral("%1 %2").arg(d.tip).arg(d.nro));
    headerBlocks(f, is, d, exportForm ? QStringLiteral("FACTURA DE EXPORTACIÓN") : kindName(d.tip));

    // From 72 down 205 the table reaches 277, which keeps it clear of the page number at 287.
    auto& t = f.table(10, 72, 190, 205);
    // The widths add up to the table's 190 in both forms: the description takes 80 on the export
    // form, where there is no IVA column, and 67 on the common one, which gives the other 13 to
    // IVA. A change to one column has to be made up in another.
    t.column(QStringLiteral("Código"), 25)
        .column(QStringLiteral("Descripción"), exportForm ? 80 : 67);
    t.column(QStringLiteral("Cantidad"), 20, Align::Right)
        .column(QStringLiteral("Precio"), 25, Align::Right)
        .column(QStringLiteral("Bonif."), 15, Align::Right);
    if (!exportForm) t.column(QStringLiteral("IVA"), 13, Align::Right);
    t.column(QStringLiteral("Importe"), 25, Align::Right);
    std::vector<docs::Line> lines;
    for (const docs::StoredLine& l : d.lines) {
        QStringList row{l.line.prod.toString(), l.name, quantity(l.line.qty), money(l.line.price),
                        l.line.bonus.isZero() ? QString() : money(l.line.bonus)};
        // Must follow the same condition as the IVA column above, or the amount would land under
        // the wrong heading.
        if (!exportForm) row << rateText(l.line.rate);
        row << money(documents::lineAmount(l.line));
        t.row(row);
        lines.push_back(l.line);
    }
    // The totals are worked out again from the lines just printed and the two discounts, so they
    // agree with the rows above them. The stored total is used further down only for a document
    // without lines.
    const docs::Totals tot = docs::totals(lines, d.dto1, d.dto2);

    // Below the lines: discounts, the totals by VAT rate, the total, legends.
    double y = 4;
    // Captures y by reference and moves it down 5 at each call, so the order of the calls is the
    // order on paper. The texts are marked after(), which is why y starts again at 4 here: it
    // counts from the end of the table, not from the top of the page.
    const auto amountLine = [&](const QString& label, const QString& value, bool bold = false) {
        f.text(110, y, 60, 5, label, {9, bold, Align::Right}).after();
        f.text(170, y, 29, 5, value, {9, bold, Align::Right}).after();
        y += 5;
    };
    // A discount shows its percentage and no amount; its effect is already in the totals that
    // follow.
    if (!d.dto1.isZero())
        amountLine(QStringLiteral("Descuento %1%").arg(quantity(d.dto1)), QString());
    if (!d.dto2.isZero())
        amountLine(QStringLiteral("Descuento %1%").arg(quantity(d.dto2)), QString());
    const QString sym = d.curSymbol.isEmpty() ? currencyName(d) : d.curSymbol;
    if (exportForm) {
        y += 1;
        f.line(110, y - 1, 200, y - 1).after();
        // The export form totals the net, without VAT. With no lines there is nothing to add up,
        // so the header's total is printed.
        amountLine(QStringLiteral("Total %1").arg(sym), money(d.lines.empty() ? d.total : tot.net),
                   true);
        f.text(10, y + 4, 190, 10, QString::fromUtf8(kExportLegend).arg(currencyName(d)),
               {9, false, Align::Left, true})
            .after();
        // The legend starts 4 below y and is 10 high, so 14 puts whatever follows just under it.
        y += 14;
    } else {
        // A zero rate gets its subtotal but no VAT line. With rates 22 and 0 and no discounts,
        // three lines take y from 4 to 19, the rule is drawn at 19 and the total at 20.
        for (const auto& [rate, rt] : tot.byRate) {
            amountLine(QStringLiteral("Subtotal gravado %1").arg(rateText(rate)), money(rt.base));
            if (!rate.isZero())
                amountLine(QStringLiteral("IVA %1").arg(rateText(rate)), money(rt.vat));
        }
        y += 1;
        f.line(110, y - 1, 200, y - 1).after();
        amountLine(QStringLiteral("Total %1").arg(sym),
                   money(d.lines.empty() ? d.total : tot.total), true);
    }
    if (!d.comment.isEmpty()) {
        f.text(10, y + 2, 190, 10, d.comment, {9, false, Align::Left, true}).after();
        // Covers the gap of 2 and the 10 of the comment's box, so that the reference line does not
        // print over it.
        y += 12;
    }
    if (d.afcNro != 0 && !d.afcTip.isEmpty())
        f.text(10, y + 2, 190, 5, QStringLiteral("Referencia: %1 %2").arg(d.afcTip).arg(d.afcNro),
               {8})
            .after();
    return f;
}

struct Applied {
    QString tip;
    int nro = 0;
    Date emi;
    Num amount = Num::fromRaw(0, 2);
};

// What a payment paid: its applications to due dates, else the document it
// affects for its whole total.
std::vector<Applied> appliedBy(data::Database& db, const Doc& d) {
    // Rows are grouped by document, so an invoice paid over three due dates appears once with the
    // sum. The left join keeps an application whose document has no DOCUME row, and max() is there
    // because the issue date is not part of the grouping.
    std::vector<Applied> out;
    auto& a = db.prepare(
        QStringLiteral("prt_applied"),
        QStringLiteral("SELECT v.[DocuTip], v.[DocuNro], sum(%1), max(d.[DocuFchEmi]) "
                       "FROM [VENCIM] v WITH (NOLOCK) "
                       "LEFT JOIN [DOCUME] d WITH (NOLOCK) ON d.[DocuTip] = v.[DocuTip] AND "
                       "d.[DocuNro] = v.[DocuNro] "
                       "WHERE (v.[DocuAsoTip] = ?) AND (v.[DocuAsoNro] = ?) AND NOT %2 "
                       "GROUP BY v.[DocuTip], v.[DocuNro] ORDER BY v.[DocuTip], v.[DocuNro] ")
            .arg(docs::appliedAmount(QStringLiteral("v.")), docs::ownDueRow(QStringLiteral("v."))));
    a.bind(0, typeValue(d.tip)).bind(1, Value(d.nro));
    // Columns 2 and 3 are taken crosswise: the query gives the amount before the date, while
    // Applied holds the date first.
    for (int r = a.fetchFirst(); r == data::kRow; r = a.fetchNext())
        out.push_back({a.str(0), int(a.integer(1)), a.date(3), a.num(2, 2)});
    a.close();
    // Only when there are no applications at all. The affected document then takes the payment's
    // whole total, so receipt finds nothing left over and prints no "A cuenta". With no affected
    // document either, the list stays empty and the whole total is on account.
    if (out.empty() && !d.afcTip.isEmpty() && d.afcNro != 0) {
        auto& e = prep(db, "prt_affected",
                       "SELECT [DocuFchEmi] FROM [DOCUME] WITH (NOLOCK) WHERE ([DocuTip] = ?) AND "
                       "([DocuNro] = ?) ");
        e.bind(0, typeValue(d.afcTip)).bind(1, Value(d.afcNro));
        Date emi;
        if (e.fetchFirst() == data::kRow) emi = e.date(0);
        e.close();
        out.push_back({d.afcTip, d.afcNro, emi, d.total});
    }
    return out;
}

Form receipt(data::Database& db, const Issuer& is, const Doc& d) {
    Form f;
    f.title(QStringLiteral("%1 %2").arg(d.tip).arg(d.nro));
    headerBlocks(f, is, d, kindName(d.tip));
    auto& t = f.table(10, 72, 190, 205)
                  .column(QStringLiteral("Comprobante"), 60)
                  .column(QStringLiteral("Número"), 35, Align::Right)
                  .column(QStringLiteral("Fecha"), 35, Align::Center)
                  .column(QStringLiteral("Importe"), 60, Align::Right);
    // Adds up what was applied, to be set against the payment's own total. A payment of 1000 with
    // 700 applied prints a total of 1000 and 300 as "A cuenta"; when the sum reaches the total,
    // that line is left out.
    Num sum = Num::fromRaw(0, 2);
    for (const Applied& a : appliedBy(db, d)) {
        t.row({a.tip, QString::number(a.nro), day(a.emi), money(a.amount)});
        sum += a.amount;
    }
    const QString sym = d.curSymbol.isEmpty() ? currencyName(d) : d.curSymbol;
    // The offsets below the table are fixed, unlike the invoice's, because the number of lines is
    // known: total at 4, on account at 9, comment from 16 to 26, signature at 40. Anything added
    // has to fit between them.
    f.line(110, 3, 200, 3).after();
    f.text(110, 4, 60, 5, QStringLiteral("Total recibido %1").arg(sym), {9, true, Align::Right})
        .after();
    f.text(170, 4, 29, 5, money(d.total), {9, true, Align::Right}).after();
    if (sum < d.total)
        f.text(110, 9, 60, 5, QStringLiteral("A cuenta"), {9, false, Align::Right}).after();
    if (sum < d.total)
        f.text(170, 9, 29, 5, money(d.total - sum), {9, false, Align::Right}).after();
    if (!d.comment.isEmpty())
        f.text(10, 16, 190, 10, d.comment, {9, false, Align::Left, true}).after();
    f.line(130, 40, 200, 40).after();
    f.text(130, 41, 70, 5, QStringLiteral("Firma"), {8, false, Align::Center}).after();
    return f;
}

Form ticket(const Issuer& is, const Doc& d) {
    // The roll is 80 wide and texts keep a margin of 3 on each side, hence the 74 used throughout;
    // the three columns of 40, 12 and 22 add up to it.
    Form f = Form::ticket(80);
    f.title(QStringLiteral("%1 %2").arg(d.tip).arg(d.nro));
    f.text(3, 3, 74, 6, is.name, {11, true, Align::Center});
    double y = 10;
    if (!is.ruc.isEmpty()) {
        f.text(3, y, 74, 4, QStringLiteral("RUC %1").arg(is.ruc), {8, false, Align::Center});
        y += 4;
    }
    f.text(3, y, 74, 5, QStringLiteral("%1 %2 Nº %3").arg(kindName(d.tip), d.tip).arg(d.nro),
           {9, true, Align::Center});
    y += 5;
    f.text(3, y, 37, 4, day(d.emi), {8});
    // Shares its row with the date, so y moves on only after both.
    if (d.afcNro != 0)
        f.text(40, y, 37, 4, QStringLiteral("Ticket %1").arg(d.afcNro), {8, false, Align::Right});
    y += 4;
    // Customer 0 means none was given, and the row is dropped instead of printing a 0.
    if (d.customer != 0) {
        f.text(3, y, 74, 4, QStringLiteral("%1 %2").arg(d.customer).arg(d.custName), {8});
        y += 4;
    }
    auto& t = f.table(3, y + 1, 74, 0)
                  .column(QStringLiteral("Artículo"), 40)
                  .column(QStringLiteral("Cant."), 12, Align::Right)
                  .column(QStringLiteral("Importe"), 22, Align::Right)
                  .bodyStyle({8})
                  .ruled(false);
    std::vector<docs::Line> lines;
    for (const docs::StoredLine& l : d.lines) {
        // There is no code column on the roll, so an article without a name shows its product code
        // here.
        t.row({l.name.isEmpty() ? l.line.prod.toString() : l.name, quantity(l.line.qty),
               money(documents::lineAmount(l.line))});
        lines.push_back(l.line);
    }
    const docs::Totals tot = docs::totals(lines, d.dto1, d.dto2);
    double a = 2;
    f.line(3, 1, 77, 1).after();
    for (const auto& [rate, rt] : tot.byRate) {
        // The roll lists the tax and not the taxable base, so a zero rate has nothing to show,
        // whereas the invoice prints its subtotal.
        if (rate.isZero()) continue;
        f.text(3, a, 50, 4, QStringLiteral("IVA %1").arg(rateText(rate)), {8}).after();
        f.text(53, a, 24, 4, money(rt.vat), {8, false, Align::Right}).after();
        a += 4;
    }
    const QString sym = d.curSymbol.isEmpty() ? currencyName(d) : d.curSymbol;
    f.text(3, a, 50, 5, QStringLiteral("TOTAL %1").arg(sym), {10, true}).after();
    // The box starts further left than those of the tax amounts but ends at the same 77, since 43
    // + 34 and 53 + 24 agree, so the figures line up on the right.
    f.text(43, a, 34, 5, money(d.lines.empty() ? d.total : tot.total), {10, true, Align::Right})
        .after();
    return f;
}

// --- The programs

QString tipArg(const Args& a) {
    return arg(a, 0).str().trimmed();
}

int nroArg(const Args& a) {
    return int(arg(a, 1).toInt());
}

// Decides between receipt and document form for both ppruvfmt and sendPdf, so what is mailed is of
// the same kind as what is printed.
bool paymentKind(const QString& tip) {
    return tip.startsWith(QLatin1String("PA")) || tip.startsWith(QLatin1String("CC"));
}

// printDocument in printrule.cpp makes the same test on the screen's own fields to choose between
// modes 4 and 5; the two have to change together.
bool exportInvoice(const Doc& d) {
    return d.folder.startsWith(QLatin1String("CE")) && d.tip.startsWith(QLatin1String("FC"));
}

// Printed on the sales printer of the workstation's branch; without one the
// default printer, saying so.
void toSalesPrinter(const Form& f) {
    documents::printOnSystemPrinter(f, QStringLiteral("VEN"), QStringLiteral("Ventas"));
}

// The form to the sales printer; no form, why there is none to the error
// window.
void toSalesPrinter(const std::optional<Form>& f, const QString& err) {
    if (f)
        toSalesPrinter(*f);
    else
        services().error(err);
}

// Comes first in the programs that print, before anything calls db(). pvsendpdf does without it,
// because its caller may want a code and not a window.
bool ready() {
    if (Context::instance().hasDb()) return true;
    services().error(QStringLiteral("No hay conexión con la base de datos"));
    return false;
}

// pvprint: type, number, print mode, status, a text. Printing leaves the
// status as it is, an unconfirmed document included (it prints marked).
void pvprint(Args& a) {
    if (!ready()) return;
    QString err;
    const int mode = int(arg(a, 2).toInt());
    // err is taken by reference, so toSalesPrinter reads it after documentForm has written it,
    // whatever order the arguments are evaluated in. Passed by value, it could be copied while
    // still empty.
    toSalesPrinter(documentForm(db(), tipArg(a), nroArg(a), mode, &err), err);
}

// ppruvfmt: type, number, a text. A payment or cash cancellation prints its
// receipt; any other document its printed form, the export one for an
// invoice of an export folder.
void ppruvfmt(Args& a) {
    if (!ready()) return;
    QString err;
    const QString tip = tipArg(a);
    std::optional<Form> f;
    if (paymentKind(tip)) {
        f = receiptForm(db(), tip, nroArg(a), &err);
    } else {
        // The document is read here instead of through documentForm because the mode depends on
        // its folder, which is known only once it has been read.
        Doc d;
        if (readDoc(db(), tip, nroArg(a), &d, &err))
            f = invoiceForm(readIssuer(db()), d, exportInvoice(d) ? kExportMode : kCommonMode);
    }
    toSalesPrinter(f, err);
}

// rimpvpa: type, number, destination.
void rimpvpa(Args& a) {
    if (!ready()) return;
    QString err;
    Doc d;
    // Reads the document itself, not through receiptForm, since the mail branch also needs the
    // customer's address and the document's kind.
    if (!readDoc(db(), tipArg(a), nroArg(a), &d, &err)) {
        services().error(err);
        return;
    }
    const Form f = receipt(db(), readIssuer(db()), d);
    Output out = Output::fromCode(arg(a, 2).str());
    // A printer destination goes to the branch's sales printer like the other programs; the
    // remaining destinations are left to docform::issue.
    if (out.kind == Output::Kind::Printer) {
        toSalesPrinter(f);
        return;
    }
    if (out.kind == Output::Kind::Mail) {
        out.mailTo = d.custMail;
        out.mailSubject = QStringLiteral("%1 %2 %3").arg(kindName(d.tip), d.tip).arg(d.nro);
    }
    docform::issue(f, out);
}

// pkimpr: type, number.
void pkimpr(Args& a) {
    if (!ready()) return;
    QString err;
    toSalesPrinter(ticketForm(db(), tipArg(a), nroArg(a), &err), err);
}

// The type's DGI code through pgete2; 0 for a paper document.
int dgiCode(const QString& tip) {
    // The type is padded to seven characters for the test. If pgete2 is not registered there is
    // nobody to ask, and the document counts as paper, so sendPdf mails its paper form.
    if (!docs::isElectronic(tip.leftJustified(7, QLatin1Char(' '))) ||
        !Registry::instance().has(QStringLiteral("pgete2")))
        return 0;
    // pgete2 answers through this slot; left unwritten it stays 0, which again means paper.
    Value code{0};
    call(QStringLiteral("pgete2"), {Value(Text(7, tip)), code});
    return int(code.toInt());
}

// One text for the whole program, kept because the error slot carries just a number. Each
// pvsendpdf overwrites it, so a caller must read sendError before sending again.
QString& lastSendLine() {
    static QString line;
    return line;
}

// The document's PDF written into the export directory and mailed to the
// customer; the code of what failed, with its line.
int sendPdf(const QString& tip, int nro, QString* path, QString* line) {
    if (!Context::instance().hasDb()) {
        *line = QStringLiteral("No hay conexión con la base de datos");
        return kNoDocument;
    }
    Doc d;
    if (!readDoc(db(), tip, nro, &d, line)) return kNoDocument;
    // Checked before the PDF is built, so a customer without an address leaves no file behind.
    if (d.custMail.trimmed().isEmpty()) {
        *line = QString::fromUtf8(mail::kNoAddress);
        return kNoAddress;
    }
    const Issuer is = readIssuer(db());
    const QString name = QStringLiteral("%1_%2.pdf").arg(d.tip).arg(d.nro);
    const QString file = resolveExportPath(name, OutputFormat::Pdf, line);
    if (file.isEmpty()) return kNoPdf;
    // An electronic document goes in its printed CFE, as rimpcfe shows it;
    // a payment as its receipt, any other as its paper form.
    QByteArray bytes;
    // The payment test comes before the question to pgete2: a payment goes as its receipt even if
    // its type has a DGI code.
    if (paymentKind(d.tip)) {
        bytes = docform::pdf(receipt(db(), is, d), line);
    } else if (dgiCode(d.tip) != 0) {
        bytes = printedCfePdf(db(), d.tip, d.nro, line);
    } else {
        bytes =
            docform::pdf(invoiceForm(is, d, exportInvoice(d) ? kExportMode : kCommonMode), line);
    }
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves an earlier PDF of that name untouched. The conditions stop at the first failure, and
    // with no bytes the file is not even opened.
    QSaveFile out(file);
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !out.commit()) {
        *line = QStringLiteral("No se pudo grabar el archivo %1").arg(file);
        return kNoPdf;
    }
    *path = file;
    // By now the file is written and its path handed back, so after kMailFailed the PDF is still
    // there for the caller to use.
    mail::Message m;
    m.to = d.custMail.trimmed();
    m.subject = QStringLiteral("%1 %2 %3").arg(kindName(d.tip), d.tip).arg(d.nro);
    m.body = QStringLiteral("Adjuntamos %1 %2 de %3.").arg(d.tip).arg(d.nro).arg(is.name);
    // The attachment carries the bytes already in memory, under the short name without the
    // directory.
    m.attachments.push_back({name, QStringLiteral("application/pdf"), bytes});
    if (!mail::send(m, line)) return kMailFailed;
    return kSent;
}

// pvsendpdf: type, number, copies, destination, file, error. Hands back the
// PDF's path and 0, or the code of what failed; a caller that passes the
// error slot shows the line itself (sendError), any other is shown it here.
void pvsendpdf(Args& a) {
    QString path, line;
    const int code = sendPdf(tipArg(a), nroArg(a), &path, &line);
    // Set on success as well, to blank, so that sendError never repeats the failure of an earlier
    // send.
    lastSendLine() = code == kSent ? QString() : line;
    // The sizes are tested so that shorter calls work too. With just type and number no slot is
    // written and a failure opens the error window; with six arguments a missing address hands
    // back 2 in the last one and no window opens.
    if (a.size() > 4) a[4] = Value(Text(200, path));
    if (a.size() > 5)
        a[5] = Value(code);
    else if (code != kSent && !line.isEmpty())
        services().error(line);
}

}  // namespace

// Takes the mode as given and does not check it against the folder: choosing the export form is up
// to the caller.
std::optional<Form> documentForm(data::Database& db, const QString& tip, int nro, int mode,
                                 QString* error) {
    Doc d;
    if (!readDoc(db, tip, nro, &d, error)) return std::nullopt;
    return invoiceForm(readIssuer(db), d, mode);
}

std::optional<Form> receiptForm(data::Database& db, const QString& tip, int nro, QString* error) {
    Doc d;
    if (!readDoc(db, tip, nro, &d, error)) return std::nullopt;
    return receipt(db, readIssuer(db), d);
}

// Lays out any document as a ticket, without checking that it came from one; printDocument does
// that by looking for TICK in DocuAfcTip before it calls pkimpr.
std::optional<Form> ticketForm(data::Database& db, const QString& tip, int nro, QString* error) {
    Doc d;
    if (!readDoc(db, tip, nro, &d, error)) return std::nullopt;
    return ticket(readIssuer(db), d);
}

QString sendError() {
    return lastSendLine();
}

}  // namespace print

void registerPrintPrograms() {
    // The programs are reached by name with arguments by position: printDocument, for one, passes
    // pvprint its type, number, mode, status and a text. The compiler therefore does not notice
    // when a name or the order of the arguments changes on one side only.
    addPrograms({{"PVPrint", print::pvprint},
                 {"PPruvFmt", print::ppruvfmt},
                 {"RImpVPa", print::rimpvpa},
                 {"PKImpr", print::pkimpr},
                 {"PVSendPdf", print::pvsendpdf}});
}

}  // namespace vuk::sales
