// The collection reports: the collection sheet of a date by collector, the
// collection orders of a period with the due dates they paid, the
// collections of scheduled and negotiable due dates, and the export of the
// credit sales by instalments.
//
// A due date is open when its document is confirmed and its own amount,
// less what other documents applied to it, is above 0. Amounts of different
// currencies never add up: the currency is the outermost group, so its
// totals are the overall ones.

#include <deque>

#include "credit/parts.h"
#include "data/database.h"
#include "data/keyread.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/services.h"
#include "framework/output/report.h"

namespace vuk::credit {

namespace {

// An open-ended period or sheet date becomes 31/12/9999, so a BETWEEN or a comparison with this
// limit still works and takes in whatever has a later date. A lower bound needs no such step and
// is bound as it comes.
Value endOf(const Date& to) {
    return Value(to.isEmpty() ? Date(9999, 12, 31) : to);
}

// The mask groups thousands and holds eight whole digits and two decimals. It is 14 characters
// long and goes into columns 15 wide.
const char* const kAmount = "-99,999,999.99";

// The reports below test hasDb() on entry, before anything here asks for the connection; a new
// caller has to do the same.
data::Database& db() {
    return Context::instance().db();
}

// The currencies in code order: the passes of a report whose outermost
// group is the currency.
std::vector<int> currencies() {
    // The list is read to its end and the statement closed before any report starts its own reads.
    // With no currencies it comes back empty, and the reports that make passes over it then end at
    // the first call of their fill.
    std::vector<int> out;
    auto& st = db().prepare(QStringLiteral("credit.monedas"),
                            QStringLiteral("SELECT [Cod_moneda] FROM [MONEDA] WITH (NOLOCK) "
                                           "ORDER BY [Cod_moneda] "));
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        out.push_back(int(st.integer(0)));
    st.close();
    return out;
}

// The documents a report reads ahead of their due dates.
constexpr size_t kPageRows = 500;

// One own due date of a document with what was applied to it.
struct Due {
    // One entry gathers the rows of a document that share a due date. Both amounts are kept
    // positive: own is what fell due, paid is what other documents took off it.
    Date vto;
    QChar cls;  // the third character of the own row's VencTipo
    Num own = Num::fromRaw(0, 2);
    Num paid = Num::fromRaw(0, 2);
    // Stays false when the date has nothing but applications from other documents; dueDates drops
    // such entries at the end.
    bool hasOwn = false;
    Num open() const {
        // What is left never goes below zero. With own 100.00 and paid 120.00 the answer is 0.00,
        // so an overpaid due date takes nothing off the other sums.
        const Num left = own - paid;
        return left > Num::fromRaw(0, 2) ? left : Num::fromRaw(0, 2);
    }
};

// A document's own due dates, in due-date order, through the VENCIM key.
// An own row has no associated document or the document itself;
// applications are the negative rows of another document.
std::vector<Due> dueDates(const QString& tip, int nro) {
    // Asked for every document a report lists: a page of documents reads
    // its due dates at once.
    static data::KeyRead read(
        QStringLiteral("credit.vencim"),
        {QStringLiteral("[VENCIM] WITH (NOLOCK)"),
         {QStringLiteral("[DocuTip]"), QStringLiteral("[DocuNro]")},
         {QStringLiteral("[DocuFchVto]"), QStringLiteral("[DocuAsoTip]"),
          QStringLiteral("[DocuAsoNro]"), QStringLiteral("[VencTipo]"),
          QStringLiteral("[DocuMonto]")},
         {},
         QStringLiteral("[DocuTip], [DocuNro], [DocuFchVto], [DocuAsoTip], [DocuAsoNro]")},
        data::KeyRead::Rows::All);
    std::vector<Due> out;
    // Trimmed once here to be compared with the associated type of each row, while the key itself
    // is bound as seven-character text.
    const QString self = tip.trimmed();
    for (const data::Row& r : read.findAll(db(), {Value(Text(7, tip)), Value(nro)})) {
        const Date vto = r[0].date();
        // The rows come ordered by due date, so comparing with the last entry is enough to gather
        // a date. Without that order the same date would open several entries and the count of
        // instalments would be wrong.
        if (out.empty() || out.back().vto != vto) out.push_back(Due{vto, QChar(' ')});
        Due& d = out.back();
        const QString aso = r[1].str();
        const Num amount = r[4].num().rounded(2);
        // An own row of 1000.00 with applications of -300.00 and -200.00 gives own 1000.00, paid
        // 500.00 and 500.00 open. A row associated to another document with an amount of zero or
        // more counts on neither side.
        if (aso.isEmpty() || (aso == self && r[2].toInt() == nro)) {
            d.own = d.own + amount;
            d.hasOwn = true;
            const QString type = r[3].str();
            // A type shorter than three characters leaves the class blank. When a date has several
            // own rows their amounts add up, but the class is that of the last one read.
            d.cls = type.size() > 2 ? type.at(2) : QChar(' ');
        } else if (amount < Num::fromRaw(0, 2)) {
            // The amount is negative, so subtracting it makes paid grow.
            d.paid = d.paid - amount;
        }
    }
    // Applications have to be gathered first, because an own row may come after them within its
    // date. Only now is it known which dates have none.
    std::erase_if(out, [](const Due& d) { return !d.hasOwn; });
    return out;
}

// Rows made a batch at a time by `fill`, which answers false when there is
// no more; `reset` starts it again for another pass.
void stream(Report& r, std::function<bool(std::deque<report::Row>&)> fill,
            std::function<void()> reset) {
    // Both callbacks hold the same queue, and the shared pointer keeps it alive for as long as the
    // report keeps them, after this function has returned.
    auto queue = std::make_shared<std::deque<report::Row>>();
    r.rows(
        [queue, fill](report::Row& row) {
            // A true answer from fill means "ask again", not "there are rows": a customer with
            // nothing open or the end of a pass adds none. The loop goes on until a row appears or
            // fill answers false, so a fill that adds nothing and never answers false would hang
            // here.
            while (queue->empty())
                if (!fill(*queue)) return false;
            row = std::move(queue->front());
            queue->pop_front();
            return true;
        },
        [queue, reset] {
            // Rows left over from an unfinished pass would otherwise come out ahead of those of
            // the new one.
            queue->clear();
            reset();
        });
}

// The statement's first row at the start of a pass, its next row after.
int step(data::Statement& st, bool& started, const std::vector<Value>& params) {
    // The caller keeps the flag. Setting it back to false after the last row makes the next call
    // bind the parameters again and reopen the query, which is how one statement serves several
    // passes.
    if (started) return st.fetchNext();
    started = true;
    st.bindAll(params);
    return st.fetchFirst();
}

// An empty date gives an empty text; the collection sheet relies on it to print "el final" in
// place of a date.
QString day(const Date& d) {
    return d.isEmpty() ? QString() : d.qdate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The currency's group, in column 0 and outermost: its totals are the
// overall ones. A running total across pages would add the currencies.
Report& byCurrency(Report& r) {
    // Rows must carry the currency in column 0. Callers add their own groups after this call, so
    // that those fall inside the currency. The report is returned so that calls can be chained.
    return r
        .group(
            {0}, [](const report::Row& v) { return QStringLiteral("Moneda %1").arg(v[0].toInt()); },
            [](const report::Row& v) {
                return QStringLiteral("Total Moneda %1").arg(v[0].toInt());
            })
        .noGrandTotal()
        .carry(false);
}

// A day's group, in the column given.
Report& byDay(Report& r, int col) {
    // The column number is captured by value, since the report calls these functions after byDay
    // has returned. The caller supplies the rows by day within the outer groups, as a day split in
    // two would show two totals.
    return r.group(
        {col}, [col](const report::Row& v) { return u("Día %1").arg(day(v[col].date())); },
        [col](const report::Row& v) { return u("Total Día %1").arg(day(v[col].date())); });
}

// ---------------------------------------------------------------- rplacob2

// The bound a range starts at: a customer without the code (0) is taken
// in when the range starts at 0 or 1.
int lowest(const Value& from) {
    // A start of 1 becomes 0, while 2 stays 2 and a negative start such as -3 stays -3.
    const int f = int(from.toInt());
    return f <= 1 ? std::min(f, 0) : f;
}

// rplacob2: date, customers, brokers, departments, localities (from, to),
// detail, destination, collectors (from, to), zones (from, to).
void collectionSheet(Args& a) {
    // Without a database the program ends here, before a report is built or a destination opened.
    if (!Context::instance().hasDb()) return;
    const Date at = arg(a, 0).date();
    const bool detail = yes(a, 9);
    const Value limit = endOf(at);
    // The order is that of the question marks in the customer query: collector, customer, broker,
    // department, locality, zone. It differs from the order of the arguments, so a change in one
    // has to be matched by hand. The customer's own number is not widened by lowest, as it is the
    // key and not a code that may be absent.
    const std::vector<Value> customerParams{
        Value(lowest(arg(a, 11))),        Value(int(arg(a, 12).toInt())),
        Value(int(arg(a, 1).toInt())),    Value(int(arg(a, 2).toInt())),
        Value(lowest(arg(a, 3))),         Value(int(arg(a, 4).toInt())),
        Value(lowest(arg(a, 5))),         Value(int(arg(a, 6).toInt())),
        Value(lowest(arg(a, 7))),         Value(int(arg(a, 8).toInt())),
        Value(Text(4, arg(a, 13).str())), Value(Text(4, arg(a, 14).str()))};
    // Shared by fill and reset, which run long after this function has set them up. A collector of
    // -1 stands for none read yet, and main remembers the open statement so that reset can close
    // it.
    struct State {
        std::vector<int> monedas;
        size_t pass = 0;
        bool started = false;
        int collector = -1;
        QString collectorName;
        data::Statement* main = nullptr;
    };
    auto st = std::make_shared<State>();
    st->monedas = currencies();
    // Each call deals with one customer for the current currency. The whole customer range is run
    // through again for each currency, which keeps the rows in the order the groups need:
    // currency, collector, customer.
    const auto fill = [st, customerParams, at, limit, detail](std::deque<report::Row>& q) {
        // Asked for by name at each call. The reading depends on getting the same statement back
        // with its cursor where the last call left it, because step goes on with fetchNext.
        auto& cust = db().prepare(
            QStringLiteral("rplacob2"),
            QStringLiteral("SELECT [DeudCobr], [Nro_deudor], [Nom_deudor], [Dir_deudor], "
                           "[Tel_fax_de] FROM [DEUDOR] WITH (NOLOCK) WHERE [DeudCobr] BETWEEN ? "
                           "AND ? AND [Nro_deudor] BETWEEN ? AND ? AND [DeudCorr] BETWEEN ? AND ? "
                           "AND [Cod_dep] BETWEEN ? AND ? AND [Cod_loc] BETWEEN ? AND ? AND "
                           "[ZonaCod] BETWEEN ? AND ? ORDER BY [DeudCobr], [Nro_deudor] "));
        cust.setFetchSize(200).setReadsToEnd();
        st->main = &cust;
        // Reached when there are no currencies, or when fill is asked again after the last pass.
        if (st->pass >= st->monedas.size()) return false;
        const int r = step(cust, st->started, customerParams);
        // The customers have run out for this currency. Clearing started makes step run the query
        // again in the next pass, and the answer is true with an empty queue as long as a currency
        // remains.
        if (r != data::kRow) {
            cust.close();
            st->started = false;
            ++st->pass;
            return st->pass < st->monedas.size();
        }
        const int moneda = st->monedas[st->pass];
        const int collector = int(cust.integer(0));
        // Customers come ordered by collector, so the name is looked up when the code changes and
        // not for each customer. A collector without a row of its own gets a blank name.
        if (collector != st->collector) {
            st->collector = collector;
            auto& name = db().prepare(QStringLiteral("rplacob2.cobrad"),
                                      QStringLiteral("SELECT [NomCobrad] FROM [COBRAD] WITH "
                                                     "(NOLOCK) WHERE [CodCobrad] = ? ORDER BY "
                                                     "[CodCobrad] "));
            name.bind(0, Value(collector));
            st->collectorName = name.fetchFirst() == data::kRow ? name.str(0) : QString();
            name.close();
        }
        const int cli = int(cust.integer(1));
        // These values fill columns 0 to 6 of both layouts. What is added behind them differs, so
        // column 7 is the document type in the detail and the open amount in the summary.
        const report::Row head{Value(moneda),     Value(collector),   Value(st->collectorName),
                               Value(cli),        Value(cust.str(2)), Value(cust.str(3)),
                               Value(cust.str(4))};
        auto& docs = db().prepare(
            QStringLiteral("rplacob2.docume"),
            QStringLiteral("SELECT [DocuTip], [DocuNro], [DocuFchEmi] FROM [DOCUME] WITH (NOLOCK) "
                           "WHERE [Nro_deudor] = ? AND [DocuMoneda] = ? AND [DocuStatus] >= 0 "
                           "ORDER BY [Nro_deudor], [DocuMoneda], [DocuFchEmi], [DocuTip], "
                           "[DocuNro] "));
        docs.bindAll({Value(cli), Value(moneda)});
        struct Doc {
            QString tip;
            int nro;
            Date emi;
        };
        // The documents are copied and their statement closed before dueDates is called for them,
        // so that cursor is not held open during the further reads.
        std::vector<Doc> list;
        for (int k = docs.fetchFirst(); k == data::kRow; k = docs.fetchNext())
            list.push_back({docs.str(0), int(docs.integer(1)), docs.date(2)});
        docs.close();
        const Num zero = Num::fromRaw(0, 2);
        Num open = zero, overdue = zero;
        for (const Doc& d : list) {
            for (const Due& due : dueDates(d.tip, d.nro)) {
                // Drops what is fully paid and what falls due after the date of the sheet. With an
                // empty date the limit is 31/12/9999.
                if (due.open() <= zero || due.vto > limit.date()) continue;
                // A due date of 01/03 on a sheet of 31/03 is 30 days late; one that falls on the
                // date itself has 0. Without a date there is nothing to count from, so the days
                // are 0 and the overdue amount stays at zero.
                const int days =
                    at.isEmpty() || due.vto >= at ? 0 : int(due.vto.qdate().daysTo(at.qdate()));
                open = open + due.open();
                // Overdue is a part of open, not an addition to it: 100.00 late and 50.00 due on
                // the day give open 150.00 and overdue 100.00.
                if (days > 0) overdue = overdue + due.open();
                if (!detail) continue;
                report::Row row = head;
                row.insert(row.end(), {Value(d.tip), Value(d.nro), Value(d.emi), Value(due.vto),
                                       Value(due.open()), Value(days)});
                q.push_back(std::move(row));
            }
        }
        // The summary has one row per customer and currency, and none when nothing is open. In the
        // detail the rows were already queued one by one.
        if (!detail && open > zero) {
            report::Row row = head;
            row.insert(row.end(), {Value(open), Value(overdue)});
            q.push_back(std::move(row));
        }
        return true;
    };
    // Closes a cursor that may have been left halfway and goes back to the first currency.
    // Forgetting the collector makes its name be read again.
    const auto reset = [st] {
        if (st->main) st->main->close();
        st->pass = 0;
        st->started = false;
        st->collector = -1;
    };
    Report r(u("Planilla de Cobros"));
    // Prints the pair as it was given. A start of 1 shows as 1, although lowest makes the query
    // begin at 0.
    const auto range = [&a](size_t i) {
        return QStringLiteral("%1 a %2").arg(arg(a, i).toInt()).arg(arg(a, i + 1).toInt());
    };
    r.param("Al", day(at).isEmpty() ? u("el final") : day(at))
        .param("Clientes", range(1))
        .param("Corredores", range(3))
        .param("Cobradores", range(11))
        .param("Departamentos", range(5))
        .param("Localidades", range(7))
        .param("Zonas", QStringLiteral("%1 a %2").arg(arg(a, 13).str().trimmed(),
                                                      arg(a, 14).str().trimmed()));
    stream(r, fill, reset);
    // The last number of each column is its index in the row built by fill. The hidden ones feed
    // the group headings and do not take up room on the lines.
    r.column("Moneda", 2, "99", 0)
        .hidden()
        .column("Cobrador", 3, "999", 1)
        .hidden()
        .column("Nombre Cobrador", 30, "", 2)
        .hidden();
    // The customer's data goes into the heading of its own group here, so its columns are hidden.
    // The currency is taken twice from index 0, hidden for the group and visible on each line.
    if (detail) {
        r.column("Cliente", 6, "999999", 3)
            .hidden()
            .column("Nombre", 30, "", 4)
            .hidden()
            .column(u("Dirección"), 40, "", 5)
            .hidden()
            .column(u("Teléfono"), 30, "", 6)
            .hidden()
            .column("Tipo", 7, "", 7)
            .column(u("Número"), 7, "9999999", 8)
            .column(u("Emisión"), 10, "99/99/9999", 9)
            .column("Vencimiento", 10, "99/99/9999", 10)
            .column("Mon", 3, "99", 0)
            .column("Pendiente", 15, kAmount, 11)
            .sum()
            .column(u("Días"), 5, "99999", 12);
    } else {
        r.column("Cliente", 6, "999999", 3)
            .column("Nombre", 30, "", 4)
            .column(u("Dirección"), 40, "", 5)
            .column(u("Teléfono"), 20, "", 6)
            .column("Pendiente", 15, kAmount, 7)
            .sum()
            .column("Vencido", 15, kAmount, 8)
            .sum();
    }
    // The groups are added from the outside in: currency, collector and, with detail, customer.
    // That is the order in which fill delivers the rows.
    byCurrency(r)
        .newPage()
        .group(
            {1, 2},
            [](const report::Row& v) {
                return QStringLiteral("Cobrador %1 %2").arg(v[1].toInt()).arg(v[2].str().trimmed());
            },
            [](const report::Row& v) {
                return QStringLiteral("Total Cobrador %1").arg(v[1].toInt());
            })
        .newPage();
    if (detail)
        r.group(
            {3, 4, 5, 6},
            [](const report::Row& v) {
                return QStringLiteral("Cliente %1 %2 - %3 - %4")
                    .arg(v[3].toInt())
                    .arg(v[4].str().trimmed(), v[5].str().trimmed(), v[6].str().trimmed());
            },
            [](const report::Row& v) {
                return QStringLiteral("Total Cliente %1").arg(v[3].toInt());
            });
    // The destination stands among the values, before the collectors.
    r.run(Output::fromCode(arg(a, 10).str().trimmed()));
}

// ---------------------------------------------------------------- procobc

// procobc: from, to, then file, format, destination.
void collectionOrders(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    // The orders of a few days among every series: through the day's
    // index, in its order, one pass per currency, a page of orders at a
    // time with what each applied.
    struct State {
        std::vector<int> monedas;
        size_t pass = 0;
        data::PagedRows pages{kPageRows};
        data::Statement* main = nullptr;
    };
    auto st = std::make_shared<State>();
    // Read once when the report is set up, so a second pass goes through the same currencies as
    // the first.
    st->monedas = currencies();
    // Types from OCOB up to but not including OCOC are those that begin with OCOB, whatever
    // follows. The currency is missing here because it changes from pass to pass.
    const std::vector<Value> params{Value(from), endOf(to), Value(Text(7, QStringLiteral("OCOB"))),
                                    Value(Text(7, QStringLiteral("OCOC")))};
    // Each call turns one page of orders into rows, and a page that comes back empty closes the
    // current currency.
    const auto fill = [st, params](std::deque<report::Row>& q) {
        auto& main = db().prepare(
            QStringLiteral("procobc"),
            QStringLiteral("SELECT d.[DocuMoneda], d.[DocuFchEmi], d.[DocuTip], d.[DocuNro], "
                           "d.[Nro_deudor], c.[Nom_deudor], d.[DocuTotal] FROM [DOCUME] d WITH "
                           "(NOLOCK) LEFT OUTER JOIN [DEUDOR] c WITH (NOLOCK) ON c.[Nro_deudor] = "
                           "d.[Nro_deudor] WHERE d.[DocuFchEmi] BETWEEN ? AND ? AND d.[DocuTip] "
                           ">= ? AND d.[DocuTip] < ? AND d.[DocuMoneda] = ? AND d.[DocuStatus] = "
                           "0 ORDER BY d.[DocuFchEmi], d.[DocuTip], d.[DocuNro] "));
        main.setFetchSize(200).setReadsToEnd();
        st->main = &main;
        if (st->pass >= st->monedas.size()) return false;
        // The currency goes last, as the fifth value, where the query has its last question mark.
        std::vector<Value> p = params;
        p.emplace_back(st->monedas[st->pass]);
        data::RowsPage& page = st->pages.page;
        // No page can mean the end or a failure. The failure is asked for and reported before the
        // statement is closed, and it ends the report even if currencies remain, so that a broken
        // read is not taken for a short one.
        if (!st->pages.next(main, p)) {
            const bool failed = st->pages.failed();
            if (failed) services().error(main.lastError());
            main.close();
            ++st->pass;
            return !failed && st->pass < st->monedas.size();
        }
        // What another document applied to an order: its due dates paid.
        static data::KeyRead applied(
            QStringLiteral("procobc.aplic"),
            {QStringLiteral("[VENCIM] WITH (NOLOCK)"),
             {QStringLiteral("[DocuAsoTip]"), QStringLiteral("[DocuAsoNro]")},
             {QStringLiteral("[DocuTip]"), QStringLiteral("[DocuNro]"),
              QStringLiteral("[DocuFchVto]"), QStringLiteral("[DocuMonto]")},
             QStringLiteral("NOT ([DocuAsoTip] = [DocuTip] AND [DocuAsoNro] = [DocuNro])"),
             QStringLiteral("[DocuAsoTip], [DocuAsoNro], [DocuTip], [DocuNro], [DocuFchVto]")},
            data::KeyRead::Rows::All);
        // Has to live for the whole loop: it tells the keyed reads which page is being worked on,
        // so the applications can be read for many orders at once. The loop advances page.current
        // itself to mark the order in hand.
        const data::ServingPage serving(db(), page);
        for (; page.current < page.rows.size(); ++page.current) {
            const data::Row& m = page.rows[page.current];
            const Value mon(int(m[0].toInt()));
            const Value emi(m[1].date());
            const QString tip = m[2].str();
            const int nro = int(m[3].toInt());
            // The order's own line leaves columns 7 to 9 blank, as they belong to the applications
            // that follow it.
            q.push_back({mon, emi, Value(tip), Value(nro), Value(int(m[4].toInt())),
                         Value(m[5].str()), Value(m[6].num().rounded(2)), Value(QString()),
                         Value(Date()), Value(QString())});
            // These lines repeat the currency and the day so that they stay in the groups of their
            // order, and leave the total blank so that it is not added again. The amount is shown
            // without its sign.
            for (const data::Row& ap : applied.findAll(db(), {Value(Text(7, tip)), Value(nro)}))
                q.push_back({mon, emi, Value(QString()), Value(QString()), Value(QString()),
                             Value(QString()), Value(QString()),
                             Value(QStringLiteral("%1 %2").arg(ap[0].str()).arg(ap[1].toInt())),
                             Value(ap[2].date()), Value(ap[3].num().rounded(2).abs())});
            // Checked after the rows because a failed read can look like an order with no
            // applications. Moving the pass to the end makes a later call of fill stop as well.
            if (!applied.error().isEmpty()) {
                services().error(applied.error());
                main.close();
                st->pass = st->monedas.size();
                return false;
            }
        }
        return true;
    };
    const auto reset = [st] {
        if (st->main) st->main->close();
        st->pass = 0;
        st->pages.restart();
    };
    Report r(u("Reporte de Ordenes de Cobranza"));
    r.param(u("Período"), periodText(from, to));
    stream(r, fill, reset);
    r.column("Moneda", 2, "99", 0)
        .hidden()
        .column("Fecha", 10, "99/99/9999", 1)
        .column("Tipo", 7, "", 2)
        .column(u("Número"), 7, "9999999", 3)
        .column("Cliente", 6, "999999", 4)
        .column("Nombre", 30, "", 5)
        .column("Mon", 3, "99", 0)
        .column("Total", 15, kAmount, 6)
        .sum()
        .column("Pagado", 15, "", 7)
        .column("Vencimiento", 10, "99/99/9999", 8)
        .column("Importe", 15, kAmount, 9);
    // Currency outside, day inside, matching the passes by currency and the query's order by date.
    byDay(byCurrency(r), 1);
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// ---------------------------------------------------------------- pcobrpn

// pcobrpn: from, to, then file, format, destination. One pass per currency
// and class, each over the paying documents of the period by day.
void scheduledCollections(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    struct State {
        std::vector<std::pair<int, QChar>> passes;
        size_t pass = 0;
        bool started = false;
        data::Statement* main = nullptr;
    };
    auto st = std::make_shared<State>();
    // Currencies 1 and 2 give the passes (1,P), (1,N), (2,P), (2,N), so rows arrive by currency
    // and then by class without being sorted here.
    for (int m : currencies())
        for (QChar c : {QChar('P'), QChar('N')}) st->passes.emplace_back(m, c);
    const std::vector<Value> period{Value(from), endOf(to)};
    const auto fill = [st, period](std::deque<report::Row>& q) {
        auto& main = db().prepare(
            QStringLiteral("pcobrpn"),
            QStringLiteral("SELECT d.[DocuFchEmi], d.[DocuTip], d.[DocuNro], d.[Nro_deudor], "
                           "c.[Nom_deudor], d.[DocuMoneda] FROM [DOCUME] d WITH (NOLOCK) LEFT "
                           "OUTER JOIN [DEUDOR] c WITH (NOLOCK) ON c.[Nro_deudor] = d.[Nro_deudor] "
                           "WHERE d.[DocuFchEmi] BETWEEN ? AND ? AND d.[DocuStatus] >= 0 ORDER BY "
                           "d.[DocuFchEmi], d.[DocuTip], d.[DocuNro] "));
        main.setFetchSize(200).setReadsToEnd();
        st->main = &main;
        if (st->pass >= st->passes.size()) return false;
        // The period is the only thing bound, so each pass reads the same documents and the
        // currency and class are sifted below.
        const int r = step(main, st->started, period);
        if (r != data::kRow) {
            main.close();
            st->started = false;
            ++st->pass;
            return st->pass < st->passes.size();
        }
        const auto [moneda, cls] = st->passes[st->pass];
        // A document in another currency is passed over with a true answer and no rows, and stream
        // asks for the next one.
        if (main.integer(5) != moneda) return true;
        const Date emi = main.date(0);
        const QString tip = main.str(1);
        const int nro = int(main.integer(2));
        const int cli = int(main.integer(3));
        const QString name = main.str(4);
        auto& apl = db().prepare(
            QStringLiteral("pcobrpn.aplic"),
            QStringLiteral("SELECT [DocuTip], [DocuNro], [DocuFchVto], [DocuMonto] FROM [VENCIM] "
                           "WITH (NOLOCK) WHERE [DocuAsoTip] = ? AND [DocuAsoNro] = ? AND NOT "
                           "([DocuAsoTip] = [DocuTip] AND [DocuAsoNro] = [DocuNro]) ORDER BY "
                           "[DocuAsoTip], [DocuAsoNro] "));
        apl.bindAll({Value(Text(7, tip)), Value(nro)});
        struct Paid {
            QString tip;
            int nro;
            Date vto;
            Num amount;
        };
        std::vector<Paid> paid;
        // Only negative rows are payments. They are kept as positive amounts and the statement is
        // closed before the class of each one is looked up.
        for (int k = apl.fetchFirst(); k == data::kRow; k = apl.fetchNext())
            if (apl.num(3, 2) < Num::fromRaw(0, 2))
                paid.push_back({apl.str(0), int(apl.integer(1)), apl.date(2), apl.num(3, 2).abs()});
        apl.close();
        for (const Paid& p : paid) {
            // The class belongs to the due date that was paid, not to the paying document, so it
            // is read from the own row of that document and date. One row is enough.
            auto& own = db().prepare(
                QStringLiteral("pcobrpn.clase"),
                QStringLiteral("SELECT [VencTipo] FROM [VENCIM] WITH (NOLOCK) WHERE [DocuTip] = ? "
                               "AND [DocuNro] = ? AND [DocuFchVto] = ? AND ([DocuAsoTip] = '' OR "
                               "([DocuAsoTip] = [DocuTip] AND [DocuAsoNro] = [DocuNro])) ORDER BY "
                               "[DocuTip], [DocuNro], [DocuFchVto] "));
            own.setRowLimit(1);
            own.bindAll({Value(Text(7, p.tip)), Value(p.nro), Value(p.vto)});
            const QString type = own.fetchFirst() == data::kRow ? own.str(0) : QString();
            own.close();
            // A type such as "ABP" has P at index 2 and is listed in the P pass alone. A payment
            // whose due date has no own row, or a type shorter than three characters, appears in
            // neither class.
            if (type.size() < 3 || type.at(2) != cls) continue;
            q.push_back({Value(moneda), Value(QString(cls == QChar('P') ? "1" : "2")), Value(emi),
                         Value(tip), Value(nro), Value(cli), Value(name), Value(p.tip),
                         Value(p.nro), Value(p.vto), Value(p.amount)});
        }
        return true;
    };
    const auto reset = [st] {
        if (st->main) st->main->close();
        st->pass = 0;
        st->started = false;
    };
    Report r(u("Cobranza Pautados/Negociables"));
    r.param(u("Período"), periodText(from, to));
    stream(r, fill, reset);
    r.column("Moneda", 2, "99", 0)
        .hidden()
        .column("Clase", 1, "", 1)
        .hidden()
        .column("Fecha", 10, "99/99/9999", 2)
        .hidden()
        .column("Tipo", 7, "", 3)
        .column(u("Número"), 7, "9999999", 4)
        .column("Cliente", 6, "999999", 5)
        .column("Nombre", 30, "", 6)
        .column("Pagado", 7, "", 7)
        .column(u("Número"), 7, "9999999", 8)
        .column("Vencimiento", 10, "99/99/9999", 9)
        .column("Mon", 3, "99", 0)
        .column("Cobrado", 15, kAmount, 10)
        .sum();
    // Class goes between currency and day, the same nesting as the passes and the query's order by
    // date. The "1" and "2" in column 1 are turned into headings here.
    byCurrency(r).group(
        {1},
        [](const report::Row& v) {
            return v[1].str() == QLatin1String("1") ? u("Pautado") : u("Negociable");
        },
        [](const report::Row& v) {
            return v[1].str() == QLatin1String("1") ? u("Total Pautado") : u("Total Negociable");
        });
    byDay(r, 2);
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// ---------------------------------------------------------------- pvtscuot

// pvtscuot: from, to, currency, folders flag ("0" every sale, "1" those
// without a folder), file, format. One row per instalment of every
// confirmed credit invoice with two or more own due dates; one invoice's
// due dates held at a time.
void instalmentSales(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const bool withFolders = arg(a, 3).str().trimmed() != QLatin1String("1");
    struct State {
        data::PagedRows pages{kPageRows};
        data::Statement* main = nullptr;
    };
    auto st = std::make_shared<State>();
    // The types taken are those from FC up to but not including FD, less those from FCDO up to but
    // not including FCDP. The values follow the order of the question marks.
    const std::vector<Value> params{Value(from),
                                    endOf(to),
                                    Value(int(arg(a, 2).toInt())),
                                    Value(Text(7, QStringLiteral("FC"))),
                                    Value(Text(7, QStringLiteral("FD"))),
                                    Value(Text(7, QStringLiteral("FCDO"))),
                                    Value(Text(7, QStringLiteral("FCDP")))};
    // The %1 after the status condition receives the folder condition or nothing; it adds no
    // question mark, so the same parameters serve both forms.
    const QString sql =
        QStringLiteral(
            "SELECT d.[DocuTip], d.[DocuNro], d.[DocuFchEmi], d.[Nro_deudor], "
            "c.[Nom_deudor], d.[DocuMoneda], d.[DocuTotal], d.[CarpTipo] FROM [DOCUME] "
            "d WITH (NOLOCK) LEFT OUTER JOIN [DEUDOR] c WITH (NOLOCK) ON c.[Nro_deudor] "
            "= d.[Nro_deudor] WHERE d.[DocuFchEmi] BETWEEN ? AND ? AND d.[DocuMoneda] "
            "= ? AND d.[DocuTip] >= ? AND d.[DocuTip] < ? AND NOT (d.[DocuTip] >= ? "
            "AND d.[DocuTip] < ?) AND d.[DocuStatus] >= 0%1 ORDER BY d.[DocuFchEmi], "
            "d.[DocuTip], d.[DocuNro] ")
            .arg(withFolders ? QString() : QStringLiteral(" AND d.[CarpTipo] = ''"));
    // Statements are asked for by name, so the two texts need two names; under a shared one the
    // query of the other choice could be taken for this one.
    const QString name = withFolders ? QStringLiteral("pvtscuot") : QStringLiteral("pvtscuot.1");
    // A page of sales at a time, their due dates read with them.
    const auto fill = [st, params, sql, name](std::deque<report::Row>& q) {
        auto& main = db().prepare(name, sql);
        main.setFetchSize(200).setReadsToEnd();
        st->main = &main;
        data::RowsPage& page = st->pages.page;
        // A single currency is read, so there is no next pass: the end and a failure both finish
        // the export, and the failure is reported first.
        if (!st->pages.next(main, params)) {
            if (st->pages.failed()) services().error(main.lastError());
            main.close();
            return false;
        }
        const data::ServingPage serving(db(), page);
        for (; page.current < page.rows.size(); ++page.current) {
            const data::Row& m = page.rows[page.current];
            const QString tip = m[0].str();
            const int nro = int(m[1].toInt());
            const std::vector<Due> dues = dueDates(tip, nro);
            // dueDates joins own rows of the same date, so two rows on one date count as a single
            // instalment and the sale is left out.
            if (dues.size() < 2) continue;
            const report::Row head{Value(tip),
                                   Value(nro),
                                   Value(m[2].date()),
                                   Value(int(m[3].toInt())),
                                   Value(m[4].str()),
                                   Value(int(m[5].toInt())),
                                   Value(m[6].num().rounded(2)),
                                   Value(int(dues.size()))};
            // The instalments are numbered from 1 in due-date order. A sale with three due dates
            // gives three rows, 1 to 3, each with 3 in the count column; a paid one is listed too,
            // with 0.00 pending.
            int n = 0;
            for (const Due& d : dues) {
                report::Row row = head;
                row.insert(row.end(), {Value(++n), Value(d.vto), Value(d.own), Value(d.open()),
                                       Value(m[7].str())});
                q.push_back(std::move(row));
            }
        }
        return true;
    };
    const auto reset = [st] {
        if (st->main) st->main->close();
        st->pages.restart();
    };
    Report r(u("Ventas Crédito por Cuotas"));
    r.param(u("Período"), periodText(from, to))
        .param("Moneda", QString::number(arg(a, 2).toInt()))
        .param("Carpetas", withFolders ? u("Incluidas") : u("Excluidas"));
    stream(r, fill, reset);
    // Without thousands separators the mask is 12 characters long, exactly the width of the amount
    // columns.
    const char* const amount = "-99999999.99";
    r.column("Tipo", 7, "", 0)
        .column(u("Número"), 7, "9999999", 1)
        .column("Fecha", 10, "99/99/9999", 2)
        .column("Cliente", 6, "999999", 3)
        .column("Nombre", 30, "", 4)
        .column("Moneda", 2, "99", 5)
        .column("Total", 12, amount, 6)
        .column("Cuotas", 2, "99", 7)
        .column("Cuota", 2, "99", 8)
        .column("Vencimiento", 10, "99/99/9999", 9)
        .column("Importe", 12, amount, 10)
        .column("Pendiente", 12, amount, 11)
        .column("Carpeta", 4, "", 12)
        .noGrandTotal();
    r.run(outputFromArgs(a, TailForm::FileFormat));
}

}  // namespace

// The names are what the programs are called by; the functions themselves cannot be reached from
// outside their unnamed namespace.
void registerCollectionReports() {
    addPrograms({{"RPlaCob2", collectionSheet},
                 {"PRoCobC", collectionOrders},
                 {"PCobrPN", scheduledCollections},
                 {"PVtsCuot", instalmentSales}});
}

}  // namespace vuk::credit
