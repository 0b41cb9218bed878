// The point-of-sale report programs. Each reads the documents of a period
// and a range of branches through an index, adds up in exact decimals and
// hands the rows to the report engine; amounts are kept per currency and
// never added across currencies.

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "data/database.h"
#include "documents/lookups.h"
#include "documents/totals.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/output/report.h"
#include "pos/parts.h"
#include "values/utf8.h"

namespace vuk::pos {

using report::Row;

namespace {

const Num kZero = Num::fromRaw(0, 2);
const Num kZeroQty = Num::fromRaw(0, 4);
const char* kAmount = "99,999,999.99";
const char* kQuantity = "9,999,999.9999";

// The period and branches every report takes first; an empty date is open
// on its side.
struct Range {
    Date from, to;
    int firstBranch = 0, lastBranch = 999;

    static Range of(const Args& a) {
        Range r;
        if (a.size() < 4) return r;
        r.from = a[0].date();
        r.to = a[1].date();
        r.firstBranch = int(a[2].toInt());
        r.lastBranch = int(a[3].toInt());
        return r;
    }
    Value low() const { return Value(from.isEmpty() ? Date::empty() : from); }
    Value high() const { return Value(to.isEmpty() ? Date(9999, 12, 31) : to); }
    std::vector<Value> params() const {
        return {low(), high(), Value(firstBranch), Value(lastBranch)};
    }
    QString line() const {
        const auto day = [](const Date& d) { return d.isEmpty() ? QString() : formatDate(d); };
        return u("Período %1 - %2   Sucursales %3 - %4")
            .arg(day(from), day(to))
            .arg(firstBranch)
            .arg(lastBranch);
    }
};

Value txt(const QString& s, int width) {
    return Value(Text(width, s));
}

// Runs a read and hands each row to `row`; false with the error shown.
bool read(const QString& name, const QString& sql, const std::vector<Value>& params,
          const std::function<void(data::Statement&)>& row) {
    auto& st = db().prepare(name, sql);
    st.bindAll(params);
    int r = st.fetchFirst();
    for (; r == data::kRow; r = st.fetchNext()) row(st);
    st.close();
    if (r == data::kNoMoreRows) return true;
    services().error(st.lastError());
    return false;
}

// A read of tickets, once per ticket type stored, so that each reads the
// period's days of its type through DOCUME_TIPFCH: the type is its first
// parameter.
bool readTickets(const QString& name, const QString& sql, const Range& r,
                 const std::function<void(data::Statement&)>& row) {
    QStringList types;
    QString error;
    if (!documents::storedTypes(db(), u("TICK"), u("TICL"), false, &types, &error)) {
        services().error(error);
        return false;
    }
    for (const QString& tip : types) {
        std::vector<Value> params{txt(tip, 7)};
        for (const Value& v : r.params()) params.push_back(v);
        if (!read(name, sql, params, row)) return false;
    }
    return true;
}

// The confirmed tickets' lines of the range, through DOCUME_TIPFCH and the
// DOCULI key, with the family of each line's product.
struct TicketLine {
    QString tip;
    int nro = 0;
    int branch = 0;
    Date day;
    int currency = 0;
    Num product = Num::fromRaw(0, 0);
    QString description;
    int family = 0;
    QString familyName;
    Num qty = kZeroQty;
    Num amount = kZero;
};

const char* kTicketLines =
    "SELECT D.[DocuTip], D.[DocuNro], D.[SucuCod], D.[DocuFchEmi], D.[DocuMoneda], L.[Cod_prod], "
    "L.[DocuCantid], L.[Precio], L.[DocuBoniLi], P.[Des_prod], P.[Cod_famili], F.[Des_famili] "
    "FROM [DOCUME] D WITH (NOLOCK) INNER JOIN [DOCULI] L WITH (NOLOCK) ON (L.[DocuTip] = "
    "D.[DocuTip]) AND (L.[DocuNro] = D.[DocuNro]) LEFT OUTER JOIN [PRODUC] P WITH (NOLOCK) ON "
    "P.[Cod_prod] = L.[Cod_prod] LEFT OUTER JOIN [FAMILI] F WITH (NOLOCK) ON F.[Cod_famili] = "
    "P.[Cod_famili] WHERE (D.[DocuTip] = ?) AND (D.[DocuFchEmi] >= ?) AND (D.[DocuFchEmi] <= ?) "
    "AND (D.[SucuCod] >= ?) AND (D.[SucuCod] <= "
    "?) AND (D.[DocuStatus] >= 0) ";

bool ticketLines(const QString& name, const Range& r, std::vector<TicketLine>& out) {
    return readTickets(name, QString::fromLatin1(kTicketLines), r, [&](data::Statement& st) {
        TicketLine l;
        l.tip = st.str(0);
        l.nro = int(st.integer(1));
        l.branch = int(st.integer(2));
        l.day = st.date(3);
        l.currency = int(st.integer(4));
        l.product = st.num(5, 0);
        documents::Line line;
        line.qty = st.num(6, 4);
        line.price = st.num(7, 5);
        line.bonus = st.num(8, 2);
        l.qty = line.qty;
        l.amount = documents::lineAmount(line);
        l.description = st.str(9);
        l.family = int(st.integer(10));
        l.familyName = st.str(11);
        out.push_back(std::move(l));
    });
}

// The tickets themselves, through DOCUME_TIPFCH.
struct Doc {
    QString tip;
    int nro = 0;
    Date day;
    int branch = 0;
    int customer = 0;
    int currency = 0;
    Num total = kZero;
    int status = 0;
    QString afcTip;
    Num dto1 = kZero, dto2 = kZero;
    QString name;
};

const char* kDocColumns =
    "SELECT [DocuTip], [DocuNro], [DocuFchEmi], [SucuCod], [Nro_deudor], [DocuMoneda], "
    "[DocuTotal], [DocuStatus], [DocuAfcTip], [DocuDto1], [DocuDto2] FROM [DOCUME] WITH (NOLOCK) ";

Doc docOf(data::Statement& st) {
    Doc d;
    d.tip = st.str(0);
    d.nro = int(st.integer(1));
    d.day = st.date(2);
    d.branch = int(st.integer(3));
    d.customer = int(st.integer(4));
    d.currency = int(st.integer(5));
    d.total = st.num(6, 2);
    d.status = int(st.integer(7));
    d.afcTip = st.str(8);
    d.dto1 = st.num(9, 2);
    d.dto2 = st.num(10, 2);
    return d;
}

bool tickets(const QString& name, const Range& r, bool confirmedOnly, std::vector<Doc>& out) {
    const QString sql =
        QString::fromLatin1(kDocColumns) +
        u("WHERE ([DocuTip] = ?) AND ([DocuFchEmi] >= ?) AND ([DocuFchEmi] <= ?) AND "
          "([SucuCod] >= ?) AND ([SucuCod] <= ?) ");
    return readTickets(name, sql, r, [&](data::Statement& st) {
        Doc d = docOf(st);
        if (!confirmedOnly || d.status >= 0) out.push_back(std::move(d));
    });
}

// The confirmed documents of the days of the range, through DOCUME_DIA. Its
// order is the index's, so that an engine weighing the day's range against
// the branches' (DOCUME_PEDI, which leads with the branch) reads the days.
bool dayDocuments(const QString& name, const Range& r, std::vector<Doc>& out) {
    const QString sql = QString::fromLatin1(kDocColumns) +
                        u("WHERE ([DocuFchEmi] >= ?) AND ([DocuFchEmi] <= ?) AND ([SucuCod] >= ?) "
                          "AND ([SucuCod] <= ?) AND ([DocuStatus] >= 0) ORDER BY [DocuFchEmi], "
                          "[DocuTip], [DocuNro] ");
    return read(name, sql, r.params(), [&](data::Statement& st) { out.push_back(docOf(st)); });
}

QString customerName(int code) {
    auto& st = db().prepare(QStringLiteral("pos.customer"),
                            QStringLiteral("SELECT [Nom_deudor] FROM [DEUDOR] WITH (NOLOCK) WHERE "
                                           "([Nro_deudor] = ?) "));
    st.bind(0, Value(code));
    const QString name = st.fetchFirst() == data::kRow ? st.str(0) : QString();
    st.close();
    return name;
}

bool isTicket(const QString& tip) {
    return documents::beginsWith(tip, {"TICK"});
}

// Labels of the groups: the branch, the day, the currency.
report::Label branchLabel(int at) {
    return [at](const Row& r) { return u("Sucursal %1").arg(r[at].toInt(), 3, 10, QChar('0')); };
}
report::Label dayLabel(int at) {
    return [at](const Row& r) { return u("Día %1").arg(formatDate(r[at].date())); };
}
report::Label currencyLabel(int at) {
    return [at](const Row& r) { return u("Moneda %1").arg(r[at].toInt()); };
}

Num average(const Num& amount, int64_t count) {
    return count ? Num::divide(amount, Num(count), 2) : kZero;
}

void runTo(Report& rep, const Args& a, TailForm form) {
    rep.run(outputFromArgs(a, form));
}

// A report of the range's rows, with the range's line under the title and
// no totals carried from page to page.
Report rangeReport(const QString& title, const Range& r, std::vector<Row> rows) {
    Report rep(title);
    rep.param(r.line()).rows(std::move(rows)).carry(false);
    return rep;
}

// The rows' first values, the branch and (`andDay`) the day: hidden
// columns, each a group level heading its rows with no subtotal, the
// amounts under it being of several currencies.
Report& byBranch(Report& rep, bool andDay = false) {
    rep.column("Sucursal", 3, "999", 0).hidden().group({0}, branchLabel(0)).headerOnly();
    if (andDay)
        rep.column("Fecha", 10, "99/99/9999", 1).hidden().group({1}, dayLabel(1)).headerOnly();
    return rep;
}

// The currency at `at`, the innermost level where `subtotalled`.
Report& currencyColumn(Report& rep, int at, bool subtotalled) {
    rep.column("Moneda", 6, "99", at);
    return subtotalled ? rep.group({at}, currencyLabel(at)) : rep;
}

// ---------------------------------------------------------------- pkpap

void pkpap(Args& a) {
    const Range r = Range::of(a);
    std::vector<Doc> docs;
    if (!dayDocuments(QStringLiteral("pkpap.docs"), r, docs)) return;
    std::vector<Row> rows;
    std::sort(docs.begin(), docs.end(), [](const Doc& x, const Doc& y) {
        return std::tie(x.branch, x.day, x.currency, x.tip, x.nro) <
               std::tie(y.branch, y.day, y.currency, y.tip, y.nro);
    });
    for (const Doc& d : docs) {
        if (!documents::beginsWith(d.tip, {"PAGO", "SEÑA", "CCDO"})) continue;
        rows.push_back({Value(d.branch), Value(d.day), Value(d.currency), txt(d.tip, 7),
                        Value(d.nro), Value(d.customer), txt(customerName(d.customer), 30),
                        Value(d.total)});
    }
    Report rep = rangeReport(QStringLiteral("Papeles de pago"), r, std::move(rows));
    currencyColumn(byBranch(rep, true), 2, true)
        .column("Tipo", 7, QString(), 3)
        .column(u("Número"), 8, "9999999", 4)
        .column("Cliente", 7, "999999", 5)
        .column("Nombre", 30, QString(), 6)
        .column("Importe", 14, kAmount, 7)
        .sum()
        .noGrandTotal();
    runTo(rep, a, TailForm::FileFormat);
}

// ---------------------------------------------------------------- pkresdix, pktickets

struct CountTotal {
    int64_t count = 0;
    Num total = kZero;
};
using DayKey = std::tuple<int, int, Date>;  // branch, currency, day

std::map<DayKey, CountTotal> ticketsByDay(const std::vector<Doc>& docs) {
    std::map<DayKey, CountTotal> by;
    for (const Doc& d : docs) {
        CountTotal& c = by[{d.branch, d.currency, d.day}];
        ++c.count;
        c.total += d.total;
    }
    return by;
}

Report& dayReport(Report& rep, bool withAverage) {
    currencyColumn(byBranch(rep), 1, true)
        .column("Fecha", 10, "99/99/9999", 2)
        .column("Tickets", 8, "9999999", 3)
        .sum()
        .column("Importe", 14, kAmount, 4)
        .sum()
        .noGrandTotal();
    if (withAverage) rep.column("Promedio", 12, "9,999,999.99", 5);
    return rep;
}

void ticketsReport(Args& a, const char* title, const char* name, bool withAverage, TailForm form) {
    const Range r = Range::of(a);
    std::vector<Doc> docs;
    if (!tickets(QString::fromLatin1(name), r, true, docs)) return;
    std::vector<Row> rows;
    for (const auto& [k, c] : ticketsByDay(docs))
        rows.push_back({Value(std::get<0>(k)), Value(std::get<1>(k)), Value(std::get<2>(k)),
                        Value(Num(c.count)), Value(c.total), Value(average(c.total, c.count))});
    Report rep = rangeReport(u(title), r, std::move(rows));
    dayReport(rep, withAverage);
    runTo(rep, a, form);
}

// ---------------------------------------------------------------- pkresext

// The kinds of sale, in the order they are shown.
enum Kind { Ticket, CashInvoice, CreditInvoice, DebitNote, CreditNote, Other };
const char* const kKindNames[] = {"Tickets", "Facturas Contado", "Facturas Crédito",
                                  "Notas de Débito", "Notas de Crédito"};

Kind kindOf(const Doc& d) {
    if (isTicket(d.tip)) return Ticket;
    if (documents::beginsWith(d.tip, {"FCDO"})) return CashInvoice;
    if (documents::beginsWith(d.tip, {"FC"})) return CreditInvoice;
    if (documents::beginsWith(d.tip, {"DC"})) return DebitNote;
    if (documents::beginsWith(d.tip, {"NC"})) return CreditNote;
    return Other;
}

void pkresext(Args& a) {
    const Range r = Range::of(a);
    std::vector<Doc> docs;
    if (!tickets(QStringLiteral("pkresext.tickets"), r, true, docs)) return;
    std::vector<Doc> others;
    if (!dayDocuments(QStringLiteral("pkresext.docs"), r, others)) return;
    for (Doc& d : others)
        // A cash invoice made from a ticket is counted once, as the ticket.
        if (!isTicket(d.tip) && !(kindOf(d) == CashInvoice && isTicket(d.afcTip)))
            docs.push_back(std::move(d));
    std::map<std::tuple<int, Date, int, int>, CountTotal> by;  // branch, day, currency, kind
    std::map<std::tuple<int, Date, int>, Num> net;
    for (const Doc& d : docs) {
        const Kind k = kindOf(d);
        if (k == Other) continue;
        CountTotal& c = by[{d.branch, d.day, d.currency, int(k)}];
        ++c.count;
        c.total += d.total;
        Num& n = net.try_emplace({d.branch, d.day, d.currency}, kZero).first->second;
        n = k == CreditNote ? n - d.total : n + d.total;
    }
    std::vector<Row> rows;
    for (const auto& [key, total] : net) {
        const auto [branch, day, currency] = key;
        for (int k = Ticket; k <= CreditNote; ++k) {
            auto it = by.find({branch, day, currency, k});
            if (it == by.end()) continue;
            rows.push_back({Value(branch), Value(day), Value(currency), txt(u(kKindNames[k]), 20),
                            Value(Num(it->second.count)), Value(it->second.total)});
        }
        rows.push_back({Value(branch), Value(day), Value(currency), txt(u("Neto del día"), 20),
                        Value(Text(7)), Value(total)});
    }
    Report rep = rangeReport(u("Resumen del día discriminado por ventas"), r, std::move(rows));
    currencyColumn(byBranch(rep, true), 2, false)
        .column("Venta", 20, QString(), 3)
        .column("Cantidad", 8, "9999999", 4)
        .column("Importe", 14, kAmount, 5)
        .noGrandTotal();
    runTo(rep, a, TailForm::FileFormat);
}

// ---------------------------------------------------------------- pkresex2

void pkresex2(Args& a) {
    const Range r = Range::of(a);
    std::vector<TicketLine> lines;
    if (!ticketLines(QStringLiteral("pkresex2.lines"), r, lines)) return;
    struct Sum {
        QString name;
        Num qty = kZeroQty, amount = kZero;
    };
    std::map<std::tuple<int, Date, int, int>, Sum> by;  // branch, day, currency, family
    for (const TicketLine& l : lines) {
        Sum& s = by[{l.branch, l.day, l.currency, l.family}];
        s.name = l.familyName;
        s.qty += l.qty;
        s.amount += l.amount;
    }
    std::vector<Row> rows;
    rows.reserve(by.size());
    for (const auto& [k, s] : by)
        rows.push_back({Value(std::get<0>(k)), Value(std::get<1>(k)), Value(std::get<2>(k)),
                        Value(std::get<3>(k)), txt(s.name, 30), Value(s.qty), Value(s.amount)});
    Report rep = rangeReport(QStringLiteral("Resumen extendido"), r, std::move(rows));
    currencyColumn(byBranch(rep, true), 2, true)
        .column("Familia", 7, "999", 3)
        .column("Nombre", 30, QString(), 4)
        .column("Cantidad", 14, kQuantity, 5)
        .sum()
        .column("Importe", 14, kAmount, 6)
        .sum()
        .noGrandTotal();
    runTo(rep, a, TailForm::FileFormat);
}

// ---------------------------------------------------------------- paudpos

void paudpos(Args& a) {
    const Range r = Range::of(a);
    std::vector<Doc> docs;
    if (!tickets(QStringLiteral("paudpos.tickets"), r, false, docs)) return;
    std::map<std::pair<QString, int>, std::vector<documents::Line>> lines;
    const QString sql =
        u("SELECT L.[DocuTip], L.[DocuNro], L.[DocuCantid], L.[Precio], L.[Por_iva], "
          "L.[DocuBoniLi] FROM [DOCUME] D WITH (NOLOCK) INNER JOIN [DOCULI] L WITH (NOLOCK) ON "
          "(L.[DocuTip] = D.[DocuTip]) AND (L.[DocuNro] = D.[DocuNro]) WHERE (D.[DocuTip] = ?) AND "
          "(D.[DocuFchEmi] >= ?) AND (D.[DocuFchEmi] <= ?) AND (D.[SucuCod] >= ?) AND "
          "(D.[SucuCod] <= ?) ");
    const bool ok = readTickets(QStringLiteral("paudpos.lines"), sql, r, [&](data::Statement& st) {
        documents::Line l;
        l.qty = st.num(2, 4);
        l.price = st.num(3, 5);
        l.rate = st.num(4, 2);
        l.bonus = st.num(5, 2);
        lines[{st.str(0), int(st.integer(1))}].push_back(l);
    });
    if (!ok) return;
    std::sort(docs.begin(), docs.end(), [](const Doc& x, const Doc& y) {
        return std::tie(x.day, x.branch, x.tip, x.nro) < std::tie(y.day, y.branch, y.tip, y.nro);
    });
    std::vector<Row> rows;
    for (const Doc& d : docs) {
        const auto it = lines.find({d.tip, d.nro});
        const Num computed =
            it == lines.end() ? kZero : documents::totals(it->second, d.dto1, d.dto2).total;
        const bool differs = computed != d.total;
        if (!differs && d.status >= 0) continue;
        rows.push_back({txt(d.tip, 7), Value(d.nro), Value(d.day), Value(d.branch), Value(d.total),
                        Value(computed), Value(d.total - computed),
                        txt(d.status < 0 ? u("Sin confirmar") : QString(), 13)});
    }
    Report rep = rangeReport(QStringLiteral("Auditoria POS-VUK"), r, std::move(rows));
    rep.column("Tipo", 7, QString(), 0)
        .column(u("Número"), 8, "9999999", 1)
        .column("Fecha", 10, "99/99/9999", 2)
        .column("Sucursal", 8, "999", 3)
        .column("Total", 14, kAmount, 4)
        .column("Calculado", 14, kAmount, 5)
        .column("Diferencia", 14, kAmount, 6)
        .column("Estado", 13, QString(), 7)
        .count()
        .grandTotal(QStringLiteral("Tickets observados"));
    // No destination comes with it: the preview, which prints and exports.
    rep.run(Output::screen());
}

// ---------------------------------------------------------------- pkprefac

QString orderStatus(int status) {
    return status == -1 ? QStringLiteral("NC") : status == 2 ? QStringLiteral("TF") : u("OK");
}

void pkprefac(Args& a) {
    const Range r = Range::of(a);
    const bool withDocuments = a.size() > 4 && a[4].str().trimmed() == QLatin1String("S");
    const QString levan = a.size() > 5 ? a[5].str().trimmed().toUpper() : QStringLiteral("A");
    // Every document that carries an order's key, through DOCUME_PEDI: the
    // orders and what was made for them.
    const QString sql =
        QString::fromLatin1(kDocColumns)
            .replace(u("[DocuDto2] FROM"), u("[DocuDto2], [PediFch], [PediNro] FROM")) +
        u("WHERE ([SucuCod] >= ?) AND ([SucuCod] <= ?) AND ([PediFch] >= ?) AND "
          "([PediFch] <= ?) AND ([PediNro] > 0) ");
    struct Keyed {
        Doc doc;
        Date deliver;
        int order = 0;
    };
    std::map<std::tuple<int, Date, int>, std::vector<Keyed>> made;
    std::vector<Keyed> orders;
    const bool ok = read(QStringLiteral("pkprefac.docs"), sql,
                         {Value(r.firstBranch), Value(r.lastBranch), r.low(), r.high()},
                         [&](data::Statement& st) {
                             Keyed k{docOf(st), st.date(11), int(st.integer(12))};
                             if (documents::beginsWith(k.doc.tip, {"PEDI"}))
                                 orders.push_back(std::move(k));
                             else
                                 made[{k.doc.branch, k.deliver, k.order}].push_back(std::move(k));
                         });
    if (!ok) return;
    std::sort(orders.begin(), orders.end(), [](const Keyed& x, const Keyed& y) {
        return std::tie(x.doc.branch, x.deliver, x.order) <
               std::tie(y.doc.branch, y.deliver, y.order);
    });
    std::vector<Row> rows;
    for (const Keyed& o : orders) {
        const bool raised = o.doc.status == 2;
        if ((levan == QLatin1String("S") && !raised) || (levan == QLatin1String("N") && raised))
            continue;
        rows.push_back({Value(o.doc.branch), Value(o.deliver), Value(o.order),
                        txt(o.doc.tip.trimmed() + u(" ") + QString::number(o.doc.nro), 16),
                        Value(o.doc.customer), txt(customerName(o.doc.customer), 30),
                        Value(o.doc.currency), Value(o.doc.total),
                        txt(orderStatus(o.doc.status), 2)});
        if (!withDocuments || !raised) continue;
        auto it = made.find({o.doc.branch, o.deliver, o.order});
        if (it == made.end()) continue;
        for (const Keyed& m : it->second)
            rows.push_back(
                {Value(o.doc.branch), Value(o.deliver), Value(o.order),
                 txt(u("  ") + m.doc.tip.trimmed() + u(" ") + QString::number(m.doc.nro), 16),
                 Value(m.doc.customer), txt(customerName(m.doc.customer), 30),
                 Value(m.doc.currency), Value(m.doc.total), txt(QString(), 2)});
    }
    Report rep = rangeReport(u("Prefacturación"), r, std::move(rows));
    rep.column("Sucursal", 8, "999", 0)
        .column("Entrega", 10, "99/99/9999", 1)
        .column("Pedido", 7, "999999", 2)
        .column("Documento", 16, QString(), 3)
        .column("Cliente", 7, "999999", 4)
        .column("Nombre", 30, QString(), 5)
        .column("Moneda", 6, "99", 6)
        .column("Total", 14, kAmount, 7)
        .column("Estado", 6, QString(), 8)
        .noGrandTotal();
    runTo(rep, a, TailForm::FileFormatDest);
}

// ---------------------------------------------------------------- pkpelvaro

void pkpelvaro(Args& a) {
    const Range r = Range::of(a);
    std::vector<TicketLine> lines;
    if (!ticketLines(QStringLiteral("pkpelvaro.lines"), r, lines)) return;
    struct Sum {
        QString name;
        Num qty = kZeroQty, amount = kZero;
    };
    std::map<std::tuple<int, int, Num>, Sum> by;  // branch, currency, product
    for (const TicketLine& l : lines) {
        Sum& s = by[{l.branch, l.currency, l.product}];
        s.name = l.description;
        s.qty += l.qty;
        s.amount += l.amount;
    }
    std::vector<Row> rows;
    for (const auto& [k, s] : by)
        rows.push_back({Value(std::get<0>(k)), Value(std::get<1>(k)), Value(std::get<2>(k)),
                        txt(s.name, 40), Value(s.qty), Value(s.amount)});
    Report rep = rangeReport(QStringLiteral("Pelvaro"), r, std::move(rows));
    currencyColumn(byBranch(rep), 1, true)
        .column("Producto", 15, "999999999999999", 2)
        .column(u("Descripción"), 40, QString(), 3)
        .column("Cantidad", 14, kQuantity, 4)
        .sum()
        .column("Importe", 14, kAmount, 5)
        .sum()
        .noGrandTotal();
    runTo(rep, a, TailForm::FileFormatDest);
}

// ---------------------------------------------------------------- pkftickets

void pkftickets(Args& a) {
    const Range r = Range::of(a);
    const int firstFamily = a.size() > 4 ? int(a[4].toInt()) : 0;
    const int lastFamily = a.size() > 5 ? int(a[5].toInt()) : 999;
    std::vector<TicketLine> lines;
    if (!ticketLines(QStringLiteral("pkftickets.lines"), r, lines)) return;
    struct Sum {
        QString name;
        std::set<std::pair<QString, int>> tickets;
        Num qty = kZeroQty, amount = kZero;
    };
    std::map<std::tuple<int, int, int>, Sum> by;  // branch, currency, family
    for (const TicketLine& l : lines) {
        if (l.family < firstFamily || l.family > lastFamily) continue;
        Sum& s = by[{l.branch, l.currency, l.family}];
        s.name = l.familyName;
        s.tickets.insert({l.tip, l.nro});
        s.qty += l.qty;
        s.amount += l.amount;
    }
    std::vector<Row> rows;
    for (const auto& [k, s] : by) {
        const int64_t n = int64_t(s.tickets.size());
        rows.push_back({Value(std::get<0>(k)), Value(std::get<1>(k)), Value(std::get<2>(k)),
                        txt(s.name, 30), Value(Num(n)), Value(s.qty), Value(s.amount),
                        Value(average(s.amount, n))});
    }
    Report rep = rangeReport(u("Estadística Tickets x Rango de Familias"), r, std::move(rows));
    rep.param(u("Familias %1 - %2").arg(firstFamily).arg(lastFamily));
    currencyColumn(byBranch(rep), 1, false)
        .column("Familia", 7, "999", 2)
        .column("Nombre", 30, QString(), 3)
        .column("Tickets", 8, "9999999", 4)
        .column("Cantidad", 14, kQuantity, 5)
        .column("Importe", 14, kAmount, 6)
        .column("Promedio", 12, "9,999,999.99", 7)
        .noGrandTotal();
    runTo(rep, a, TailForm::FileFormatDest);
}

// ---------------------------------------------------------------- pcantick

void pcantick(Args& a) {
    const Range r = Range::of(a);
    std::vector<Doc> docs;
    if (!tickets(QStringLiteral("pcantick.tickets"), r, true, docs)) return;
    std::map<std::pair<int, Date>, int64_t> by;
    for (const Doc& d : docs) ++by[{d.branch, d.day}];
    std::vector<Row> rows;
    for (const auto& [k, n] : by) rows.push_back({Value(k.first), Value(k.second), Value(Num(n))});
    Report rep = rangeReport(QStringLiteral("Cantidad de Tickets del POS"), r, std::move(rows));
    rep.column("Sucursal", 8, "999", 0)
        .column("Fecha", 10, "99/99/9999", 1)
        .column("Tickets", 8, "9999999", 2)
        .sum()
        .group({0}, branchLabel(0))
        .grandTotal(QStringLiteral("Total General"));
    runTo(rep, a, TailForm::FileFormatDest);
}

}  // namespace

void registerReports() {
    auto& reg = Registry::instance();
    reg.add("pkpap", pkpap, "PKPap");
    reg.add(
        "pkresdix",
        [](Args& a) {
            ticketsReport(a, "Resumen del día", "pkresdix.tickets", false, TailForm::FileFormat);
        },
        "PKResDix");
    reg.add("pkresext", pkresext, "PKResExt");
    reg.add("pkresex2", pkresex2, "PKResEx2");
    reg.add("paudpos", paudpos, "PAudPos");
    reg.add("pkprefac", pkprefac, "PKPreFac");
    reg.add("pkpelvaro", pkpelvaro, "PKPelVaro");
    reg.add(
        "pktickets",
        [](Args& a) {
            ticketsReport(a, "Estadística de Tickets", "pktickets.tickets", true,
                          TailForm::FileFormatDest);
        },
        "PKTickets");
    reg.add("pkftickets", pkftickets, "PKFTickets");
    reg.add("pcantick", pcantick, "PCanTick");
}

}  // namespace vuk::pos
