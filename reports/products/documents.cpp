// The reports over whole documents: rclivent and pexpclvt (a customer's
// sales), ptotvecl (the totals per branch and customer) and rrpxcli and
// rexprpxc (the delivery notes still waiting for their invoice).

#include "framework/core/registry.h"
#include "reports/products/parts.h"
#include "sales/figures.h"

namespace vuk::reports::products {

namespace {

namespace fig = vuk::sales::figures;
using report::Row;

// Reads whole documents from DOCUME and turns them into reports for screen, printer or file. A run
// function takes its values by position, puts SQL and parameters into a Stream, reshapes each
// record into a Row in `make`, then declares columns and groups over that Row and runs the report.
// Three pairs of orders must agree: placeholders with params, SQL columns with `make`, and Row
// positions with the indexes in key, summed, columns and groups. registerDocumentReports enters
// the programs under the names the dialogs call.
const QString kAmount = QStringLiteral("999,999,999.99");

// A counted document's columns: 0 currency, 1 customer, 2 name, 3 date,
// 4 type, 5 number, 6 net, 7 total, 8 sign, 9 branch, 10 branch name.
QString documentsSql(bool currency, const QString& order) {
    // The placeholders run customer from, customer to, date from, date to, then the currency if
    // asked for; callers fill params in that order. Both joins are LEFT with ISNULL on the name,
    // so a document whose customer or branch has no record is still listed, with an empty name.
    QString sql =
        u("SELECT D.[DocuMoneda], D.[Nro_deudor], ISNULL(C.[Nom_deudor], '') AS Nom_deudor, "
          "D.[DocuFchEmi], D.[DocuTip], D.[DocuNro], D.[DocuNeto], D.[DocuTotal], ");
    sql += fig::signOf(u("D"));
    sql +=
        u(" AS Signo, D.[SucuCod], ISNULL(S.[SucuNom], '') AS SucuNom FROM [DOCUME] D WITH "
          "(NOLOCK) LEFT JOIN [DEUDOR] C WITH (NOLOCK) ON C.[Nro_deudor] = D.[Nro_deudor] LEFT "
          "JOIN [SUCU] S WITH (NOLOCK) ON S.[SucuCod] = D.[SucuCod] WHERE (D.[Nro_deudor] >= ?) "
          "AND (D.[Nro_deudor] <= ?) AND (D.[DocuFchEmi] >= ?) AND (D.[DocuFchEmi] <= ?) AND ");
    sql += fig::counted(u("D"));
    if (currency) sql += u(" AND (D.[DocuMoneda] = ?)");
    return sql + u(" ORDER BY ") + order;
}

// Works only on documentsSql's columns, where 8 is the sign. An amount of 150.00 with sign -1
// comes out as -150.00, so sums can add the rows as they are.
Num signedOf(data::Statement& st, int column) {
    return st.num(column, 2) * Num(int(st.integer(8)));
}

// rclivent's and pexpclvt's five values: customers, period, currency.
void runCustomerSales(const Args& a, bool detail, const Output& out) {
    const int cliFrom = int(arg(a, 0).toInt()), cliTo = int(arg(a, 1).toInt());
    const Date from = arg(a, 2).date(), to = arg(a, 3).date();
    const int moneda = int(arg(a, 4).toInt());
    // The bounds go to the SQL, while the plain dates are kept for the period printed in the
    // heading.
    const auto [f, t] = fig::bounds(from, to);
    Stream s;
    // The name tells the two SQL texts apart: currency 2 gives "rclivent.1", currency 0 gives
    // "rclivent.0".
    s.name = QStringLiteral("rclivent.%1").arg(moneda != 0);
    // A currency of 0 means all of them. The order then starts with the currency, so a customer's
    // documents in one currency stay together; with a single currency the customer is enough.
    s.sql = documentsSql(moneda != 0,
                         u(moneda ? "" : "D.[DocuMoneda], ") +
                             u("D.[Nro_deudor], D.[DocuFchEmi], D.[DocuTip], D.[DocuNro]"));
    s.params = {Value(cliFrom), Value(cliTo), Value(f), Value(t)};
    if (moneda) s.params.push_back(Value(moneda));
    // 0 currency, 1 customer, 2 name, [3 date, 4 type, 5 number,] net, total.
    s.make = [detail](data::Statement& st, Row& r) {
        r = {Value(int(st.integer(0))), Value(int(st.integer(1))), Value(st.str(2))};
        if (detail)
            r.insert(r.end(), {Value(st.date(3)), Value(st.str(4)), Value(int(st.integer(5)))});
        r.insert(r.end(), {Value(signedOf(st, 6)), Value(signedOf(st, 7))});
    };
    // Position of the net in the Row, with the total right after it. Three leading values put it
    // at 3; date, type and number push it to 6. It must follow any change to `make`.
    const size_t k = detail ? 6 : 3;
    if (!detail) {
        // Without detail, the documents of one currency and customer fold into one row with net
        // and total added up. Two documents of 100.00 and 50.00 give 150.00.
        s.key = {0, 1};
        s.summed = {k, k + 1};
    }
    Report r(u("Ventas por Cliente"));
    r.param(u("Período"), sales::periodText(from, to));
    r.param(u("Clientes"), sales::rangeText(cliFrom, cliTo));
    // The stream is moved away here, so its key, sums and `make` have to be complete before this
    // line.
    streamInto(r, std::move(s));
    r.column(u("Moneda"), 4, QString(), 0).hidden();
    r.column(u("Cliente"), 7, u("999,999"), 1);
    // hidden() acts on the column declared just before it, so it must stay directly below that
    // column. Under detail the group heading already carries customer and name.
    if (detail) r.hidden();
    r.column(u("Nombre"), 30, QString(), 2);
    if (detail) {
        r.hidden();
        r.column(u("Fecha"), 10, u("99/99/9999"), 3);
        r.column(u("Tipo"), 7, QString(), 4);
        r.column(u("Número"), 7, u("9999999"), 5);
    }
    r.column(u("Neto"), 16, kAmount, int(k)).sum();
    r.column(u("Total"), 16, kAmount, int(k + 1)).sum();
    currencyParam(r, moneda);
    // Without detail each row is already a customer's total, and a group would only repeat it.
    if (detail)
        r.group(
            {0, 1}, [](const Row& v) { return customerLabel(v, 1, 2); },
            [](const Row& v) { return u("Total Cliente ") + QString::number(v[1].toInt()); });
    r.run(out);
}

// rclivent: customers, period, currency, detail, destination.
void rclivent(Args& a) {
    // Only an "S", with surrounding blanks ignored, asks for the documents; other text gives one
    // row per customer.
    runCustomerSales(a, arg(a, 5).str().trimmed() == QLatin1String("S"),
                     outputFromArgs(a, TailForm::Dest));
}

// pexpclvt: the same five values, then file and format: the documents.
void pexpclvt(Args& a) {
    // Detail is fixed to true and index 5 is not read as a flag, because the file name stands
    // there in this program.
    runCustomerSales(a, true, outputFromArgs(a, TailForm::FileFormat));
}

// ptotvecl: period, branches, customers, then file, format, destination.
// Per currency and branch, a row per customer; financial documents out.
void ptotvecl(Args& a) {
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const int sucFrom = int(arg(a, 2).toInt()), sucTo = int(arg(a, 3).toInt());
    const int cliFrom = int(arg(a, 4).toInt()), cliTo = int(arg(a, 5).toInt());
    const auto [f, t] = fig::bounds(from, to);
    QString sql = documentsSql(false, u("D.[DocuMoneda], D.[SucuCod], D.[Nro_deudor]"));
    // The branch condition is slipped in just before the ordering, behind the other conditions.
    // Its two placeholders are therefore the last, and params ends with the branches although the
    // arguments bring them before the customers.
    sql.replace(u(" ORDER BY"), u(" AND (D.[SucuCod] BETWEEN ? AND ?) ORDER BY"));
    Stream s;
    s.name = u("ptotvecl");
    s.sql = sql;
    s.params = {Value(cliFrom), Value(cliTo), Value(f), Value(t), Value(sucFrom), Value(sucTo)};
    // 0 currency, 1 branch, 2 its name, 3 customer, 4 name, 5 net, 6 total.
    s.make = [](data::Statement& st, Row& r) {
        r = {Value(int(st.integer(0))), Value(int(st.integer(9))), Value(st.str(10)),
             Value(int(st.integer(1))), Value(st.str(2)),          Value(signedOf(st, 6)),
             Value(signedOf(st, 7))};
    };
    // These are positions in the Row built above, not SQL columns: currency, branch and customer.
    // The SQL sorts by the same three, so the rows to be added up arrive together.
    s.key = {0, 1, 3};
    s.summed = {5, 6};
    Report r(u("Total de Ventas por Cliente (No incluye documentos financieros)"));
    r.param(u("Período"), sales::periodText(from, to));
    r.param(u("Sucursales"), sales::rangeText(sucFrom, sucTo));
    r.param(u("Clientes"), sales::rangeText(cliFrom, cliTo));
    streamInto(r, std::move(s));
    r.column(u("Moneda"), 4, QString(), 0).hidden();
    r.column(u("Sucursal"), 4, u("999"), 1).hidden();
    r.column(u("Nombre Sucursal"), 15, QString(), 2).hidden();
    r.column(u("Cliente"), 7, u("999,999"), 3);
    r.column(u("Nombre"), 30, QString(), 4);
    r.column(u("Neto"), 16, kAmount, 5).sum();
    r.column(u("Total"), 16, kAmount, 6).sum();
    // The currency group is declared before the branch group, whose key repeats the currency:
    // branch 3 with sales in two currencies gets two totals.
    sales::groupByCurrency(r, 0);
    r.group(
        {0, 1},
        [](const Row& v) {
            return QStringLiteral("Sucursal %1 %2").arg(v[1].toInt()).arg(v[2].str());
        },
        [](const Row& v) { return u("Total Sucursal ") + QString::number(v[1].toInt()); });
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

// The pending delivery notes: confirmed notes ("REMI...") of the period
// that no confirmed invoice names as its affected document. Period and
// customers first.
void runPending(const Args& a, const Output& out) {
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const int cliFrom = int(arg(a, 2).toInt()), cliTo = int(arg(a, 3).toInt());
    const auto [f, t] = fig::bounds(from, to);
    Stream s;
    s.name = u("rrpxcli");
    // The invoice is matched by type and number alone, with no limit on its date, so one issued
    // after the period also takes the note off the list. An invoice with a status below 0 does not
    // count, and its note stays pending.
    s.sql =
        u("SELECT D.[Nro_deudor], ISNULL(C.[Nom_deudor], '') AS Nom_deudor, D.[DocuMoneda], "
          "D.[DocuFchEmi], D.[DocuTip], D.[DocuNro], D.[DocuTotal] FROM [DOCUME] D WITH (NOLOCK) "
          "LEFT JOIN [DEUDOR] C WITH (NOLOCK) ON C.[Nro_deudor] = D.[Nro_deudor] WHERE "
          "(D.[Nro_deudor] >= ?) AND (D.[Nro_deudor] <= ?) AND (D.[DocuFchEmi] >= ?) AND "
          "(D.[DocuFchEmi] <= ?) AND (D.[DocuTip] LIKE 'REMI%') AND (D.[DocuStatus] >= 0) AND NOT "
          "EXISTS (SELECT 1 FROM [DOCUME] F WITH (NOLOCK) WHERE F.[DocuAfcTip] = D.[DocuTip] AND "
          "F.[DocuAfcNro] = D.[DocuNro] AND F.[DocuTip] LIKE 'FC%' AND F.[DocuStatus] >= 0) "
          "ORDER BY D.[Nro_deudor], D.[DocuMoneda], D.[DocuFchEmi], D.[DocuTip], D.[DocuNro]");
    s.params = {Value(cliFrom), Value(cliTo), Value(f), Value(t)};
    // 0 customer, 1 name, 2 currency, 3 date, 4 type, 5 number, 6 total.
    s.make = [](data::Statement& st, Row& r) {
        r = {Value(int(st.integer(0))), Value(st.str(1)), Value(int(st.integer(2))),
             Value(st.date(3)),         Value(st.str(4)), Value(int(st.integer(5))),
             Value(st.num(6, 2))};
    };
    Report r(u("Remitos Pendientes x Clientes"));
    r.param(u("Período"), sales::periodText(from, to));
    r.param(u("Clientes"), sales::rangeText(cliFrom, cliTo));
    streamInto(r, std::move(s));
    r.column(u("Cliente"), 7, u("999,999"), 0).hidden();
    r.column(u("Nombre"), 30, QString(), 1).hidden();
    r.column(u("Moneda"), 4, QString(), 2).hidden();
    r.column(u("Fecha"), 10, u("99/99/9999"), 3);
    r.column(u("Tipo"), 7, QString(), 4);
    r.column(u("Número"), 8, u("9999999"), 5).count();
    r.column(u("Total"), 16, kAmount, 6).sum();
    // The currencies of a customer do not add up: each is counted and
    // summed alone.
    r.group({0, 1}, [](const Row& v) { return customerLabel(v, 0, 1); });
    // Applies to the customer group declared just before. It gets a heading but no total, as its
    // sum would mix currencies.
    r.headerOnly();
    r.group(
        {0, 1, 2}, [](const Row& v) { return u("Moneda: ") + sales::currencyName(v[2].toInt()); },
        [](const Row& v) { return u("Total Moneda ") + sales::currencyName(v[2].toInt()); });
    // A total over all customers would mix currencies in the same way.
    r.noGrandTotal();
    r.run(out);
}

// Called by wrpxcli for screen and printer, with the destination alone after the four values.
void rrpxcli(Args& a) {
    runPending(a, outputFromArgs(a, TailForm::Dest));
}

// Called for the other outputs, with file, format and destination after the same four values.
void rexprpxc(Args& a) {
    runPending(a, outputFromArgs(a, TailForm::FileFormatDest));
}

}  // namespace

// The names are looked up as text, so they must match those in the dialogs' report and reportBy
// entries letter by letter.
void registerDocumentReports() {
    auto& reg = Registry::instance();
    reg.add("rclivent", rclivent);
    reg.add("pexpclvt", pexpclvt);
    reg.add("ptotvecl", ptotvecl);
    reg.add("rrpxcli", rrpxcli);
    reg.add("rexprpxc", rexprpxc);
}

}  // namespace vuk::reports::products
