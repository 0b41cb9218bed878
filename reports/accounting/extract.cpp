// The internal-audit extractions (peai0100 to peai0702): one row per record,
// the columns named as their headings, to a file or to Excel. The master
// tables give every column their declaration has, in key order.

#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/services.h"
#include "framework/output/report.h"
#include "reports/accounting/fold.h"
#include "reports/accounting/parts.h"

namespace vuk::accounting {

namespace {

// Builds each extraction as one SELECT whose column list and report columns grow together in
// Extract, and runs it with its dates bound as parameters. Each program reads its own arguments
// from the front of the list and tells run where the output arguments begin. Values are bound by
// position, so their order has to follow the question marks from the select list through the joins
// to the WHERE. masters, headerAndLines and settlement each serve several extractions, and
// registerExtractions ties the program names to them.
Date orLast(const Date& d) {
    // An empty end date leaves the period open, since comparisons up to 31/12/9999 let every later
    // record through.
    return d.isEmpty() ? Date(9999, 12, 31) : d;
}

// The columns of the tables in `from`, each once, as "A.[col]" and as the
// report's columns by name.
struct Extract {
    Report report;
    // Has to grow in step with the report's columns, because amount finds its value by the
    // position it took in this list.
    QStringList select;
    // Lower-cased names already taken by columnsOf. The methods also and amount neither consult
    // nor fill it, so their callers must choose names that do not clash.
    QSet<QString> seen;

    explicit Extract(const QString& title) : report(title) {}

    // The first table to bring a name keeps it. With CABAST as T1 and LINAST as T2, Nro_asient is
    // read from T1 and skipped in T2, so the order of the calls decides which side of a join
    // supplies a shared column.
    Extract& columnsOf(const QString& table, const QString& alias) {
        const data::Table* t = data::Catalogue::instance().table(table);
        // A table the catalogue does not know adds no columns, and the chain of calls goes on.
        if (!t) return *this;
        for (const data::Column& c : t->columns) {
            if (seen.contains(c.name.toLower())) continue;
            seen.insert(c.name.toLower());
            select << QStringLiteral("%1.[%2]").arg(alias, c.name);
            // Dates get 10 places; the rest get two more than their digits and at least 6, so 3
            // digits give 6 and 12 give 14. The method add then cuts at 40.
            add(c.name, c.type == data::ColType::Date ? 10 : std::max(c.digits + 2, 6));
        }
        return *this;
    }
    // A computed or joined column of the statement.
    Extract& also(const QString& expr, const QString& name, int width,
                  const QString& mask = QString()) {
        select << QStringLiteral("%1 AS [%2]").arg(expr, name);
        add(name, width, mask);
        return *this;
    }
    // An amount the statement computes, shown to the cent.
    Extract& amount(const QString& expr, const QString& name) {
        // Taken before the expression is appended, so it is the index the new column is about to
        // have.
        const size_t at = size_t(select.size());
        select << QStringLiteral("%1 AS [%2]").arg(expr, name);
        // The function reads the cell by its position in the row, where add goes by name, and
        // rounds to two decimals before the mask is applied. Nothing may be inserted earlier in
        // select afterwards, or the position would point to another column.
        report.column(name, 15, QStringLiteral("-999,999,999.99"),
                      [at](const report::Row& row) { return Value(row[at].num().rounded(2)); });
        return *this;
    }
    void add(const QString& name, int width, const QString& mask = QString()) {
        report.column(name, std::min(width, 40), mask, name);
    }
    // Finishes the statement by putting the select list before rest, which starts at FROM. The
    // output arguments start at tailAt: 3 after two dates and an item, 2 after two dates, 1 after
    // a single date. The list must hold at least that many arguments.
    void run(const QString& statement, const QString& rest, std::vector<Value> params,
             const Args& a, size_t tailAt) {
        const Output out = outputFromArgs(std::vector<Value>(a.begin() + long(tailAt), a.end()),
                                          TailForm::FileFormatDest);
        // An output that cannot be used ends the run here, before any query is set up.
        if (!outputUsable(out)) return;
        report.query(statement, QStringLiteral("SELECT %1 %2").arg(select.join(", "), rest),
                     std::move(params));
        report.run(out);
    }
};

QString periodOf(const Args& a) {
    // Shows the dates as they were given: an empty end is not replaced by the far date the query
    // uses.
    return periodText(arg(a, 0).date(), arg(a, 1).date());
}

// peai0100: from, to, item ("01" products, "02" customers, "03" suppliers,
// "04" stocks, "05" accounts), then file, format, destination.
void masters(Args& a) {
    if (!Context::instance().hasDb()) return;
    // The dates reach the statement only for the accounts, and for the products the end alone. The
    // other items list their whole table whatever the period, which then serves just as a printed
    // parameter.
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    const QString item = arg(a, 2).str().trimmed();
    // Lists one table as the catalogue declares it, for items that need no join.
    const auto plain = [&](const char* table, const char* title) {
        Extract e(QString::fromUtf8(title));
        e.report.param(QString::fromUtf8("Período"), periodOf(a));
        e.columnsOf(QString::fromLatin1(table), QStringLiteral("T1"));
        const data::Table* t = data::Catalogue::instance().table(QString::fromLatin1(table));
        QStringList key;
        // Orders by the catalogue's key. With no table or no key the list stays empty and the
        // ORDER BY is left out, since an empty one would not be valid SQL.
        for (const QString& k : t ? t->key : QStringList()) key << QStringLiteral("T1.[%1]").arg(k);
        e.run(QStringLiteral("peai0100.%1").arg(item),
              QStringLiteral("FROM [%1] T1 WITH (NOLOCK)%2")
                  .arg(QString::fromLatin1(table),
                       key.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + key.join(", ")),
              {}, a, 3);
    };
    if (item == QLatin1String("02")) return plain("DEUDOR", "Clientes");
    if (item == QLatin1String("03")) return plain("ACREED", "Proveedores");
    if (item == QLatin1String("04")) {
        Extract e(QStringLiteral("Stocks"));
        e.report.param(QString::fromUtf8("Período"), periodOf(a));
        // The product's description comes through a LEFT JOIN, so a stock row whose product is
        // absent still appears, with no description.
        e.columnsOf(QStringLiteral("EXISTE"), QStringLiteral("T1"))
            .also(QStringLiteral("T2.[Des_prod]"), QStringLiteral("Des_prod"), 40);
        return e.run(QStringLiteral("peai0100.04"),
                     QStringLiteral("FROM [EXISTE] T1 WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH "
                                    "(NOLOCK) ON T2.[Cod_prod] = T1.[Cod_prod] WHERE T1.[ExisTipo] "
                                    "= 'D' ORDER BY T1.[ExisTipo], T1.[ExisNro], T1.[Cod_prod]"),
                     {}, a, 3);
    }
    if (item == QLatin1String("05")) {
        Extract e(QStringLiteral("Contabilidad"));
        e.report.param(QString::fromUtf8("Período"), periodOf(a));
        // The period is tested inside the sum and not in a WHERE, so an account with no entries in
        // it keeps its row, with zeros. Amounts of 100 inside the period and 50 outside add up to
        // 100.
        const QString in =
            QStringLiteral("CASE WHEN T4.[Fecha_asie] BETWEEN ? AND ? THEN T3.[%1] ELSE 0 END");
        e.also(QStringLiteral("T1.[Cod_imputa]"), QStringLiteral("Cod_imputa"), 10)
            .also(QStringLiteral("T1.[Cod_rubro]"), QStringLiteral("Cod_rubro"), 10)
            .also(QStringLiteral("T2.[Nom_rubro]"), QStringLiteral("Nom_rubro"), 30)
            .amount(QStringLiteral("coalesce(sum(%1), 0)").arg(in.arg(QStringLiteral("LAsiDebe"))),
                    QStringLiteral("Debe"))
            .amount(QStringLiteral("coalesce(sum(%1), 0)").arg(in.arg(QStringLiteral("LAsiHaber"))),
                    QStringLiteral("Haber"))
            .amount(
                QStringLiteral("coalesce(sum(%1), 0) - coalesce(sum(%2), 0)")
                    .arg(in.arg(QStringLiteral("LAsiDebe")), in.arg(QStringLiteral("LAsiHaber"))),
                QStringLiteral("Saldo"));
        const Value f(from), t(orLast(to));
        // Each use of the CASE takes a from and a to: one for Debe, one for Haber and two for
        // Saldo, which makes the four pairs bound below. Another amount built on it needs another
        // pair.
        return e.run(
            QStringLiteral("peai0100.05"),
            QStringLiteral("FROM [IMPUTA] T1 WITH (NOLOCK) LEFT JOIN [RUBROS] T2 WITH "
                           "(NOLOCK) ON T2.[Cod_rubro] = T1.[Cod_rubro] LEFT JOIN [LINAST] "
                           "T3 WITH (NOLOCK) ON T3.[Cod_imputa] = T1.[Cod_imputa] LEFT "
                           "JOIN [CABAST] T4 WITH (NOLOCK) ON T4.[Nro_asient] = "
                           "T3.[Nro_asient] GROUP BY T1.[Cod_imputa], T1.[Cod_rubro], "
                           "T2.[Nom_rubro] ORDER BY T1.[Cod_imputa]"),
            {f, t, f, t, f, t, f, t}, a, 3);
    }
    // "01": the products with their family's and sub-family's names, the VAT
    // rate and the list-1 price in force at the end of the period.
    Extract e(QStringLiteral("Productos"));
    e.report.param(QString::fromUtf8("Período"), periodOf(a));
    // Reached by 01 and also by any item not matched above. The joined columns are null where a
    // product has no family, rate or price.
    e.columnsOf(QStringLiteral("PRODUC"), QStringLiteral("T1"))
        .also(QStringLiteral("T2.[Des_famili]"), QStringLiteral("Des_famili"), 30)
        .also(QStringLiteral("T3.[SFamDes]"), QStringLiteral("SFamDes"), 30)
        .also(QStringLiteral("T4.[Pcod_iva]"), QStringLiteral("Pcod_iva"), 6)
        .also(QStringLiteral("T5.[IvaPorc]"), QStringLiteral("IvaPorc"), 8)
        .also(QStringLiteral("T6.[Precio_lis]"), QStringLiteral("Precio_lis"), 15);
    // Bound twice, once to find the latest rate and once to find the latest price. With prices
    // dated 1 March and 1 June and an end of 31 May, the March price is the one shown.
    const Value end(orLast(to));
    e.run(QStringLiteral("peai0100.01"),
          QStringLiteral(
              "FROM [PRODUC] T1 WITH (NOLOCK) LEFT JOIN [FAMILI] T2 WITH (NOLOCK) ON "
              "T2.[Cod_famili] = T1.[Cod_famili] LEFT JOIN [SUBFAM] T3 WITH (NOLOCK) ON "
              "T3.[Cod_famili] = T1.[Cod_famili] AND T3.[SFamCod] = T1.[SFamCod] LEFT JOIN "
              "[PRODPR] T4 WITH (NOLOCK) ON T4.[Cod_lista] = 1 AND T4.[Cod_prod] = T1.[Cod_prod] "
              "LEFT JOIN [IVAPOR] T5 WITH (NOLOCK) ON T5.[Cod_iva] = T4.[Pcod_iva] AND "
              "T5.[IvaFchDes] = (SELECT max(X.[IvaFchDes]) FROM [IVAPOR] X WITH (NOLOCK) WHERE "
              "X.[Cod_iva] = T4.[Pcod_iva] AND X.[IvaFchDes] <= ?) LEFT JOIN [FECHAP] T6 WITH "
              "(NOLOCK) ON T6.[Cod_lista] = 1 AND T6.[Cod_prod] = T1.[Cod_prod] AND "
              "T6.[Fecha_prec] = (SELECT max(Y.[Fecha_prec]) FROM [FECHAP] Y WITH (NOLOCK) WHERE "
              "Y.[Cod_lista] = 1 AND Y.[Cod_prod] = T1.[Cod_prod] AND Y.[Fecha_prec] <= ?) ORDER "
              "BY T1.[Cod_prod]"),
          {end, end}, a, 3);
}

// A header table and its lines in the period: from, to, file, format,
// destination.
void headerAndLines(Args& a, const char* program, const char* title, const char* header,
                    const char* lines, const QString& join, const QString& dateColumn,
                    const QString& order) {
    if (!Context::instance().hasDb()) return;
    Extract e(QString::fromUtf8(title));
    e.report.param(QString::fromUtf8("Período"), periodOf(a));
    // The header goes first, so columns shared with the lines come from T1. Its values repeat on
    // each line of the same document.
    e.columnsOf(QString::fromLatin1(header), QStringLiteral("T1"));
    // A null name means the table stands alone; the caller then passes an empty join and orders by
    // T1 only.
    if (lines) e.columnsOf(QString::fromLatin1(lines), QStringLiteral("T2"));
    // The join, date column and order are pasted into the SQL as text, so they must be constants
    // from the callers; only the two dates travel as parameters. BETWEEN includes both ends.
    e.run(QString::fromLatin1(program),
          QStringLiteral("FROM [%1] T1 WITH (NOLOCK)%2 WHERE T1.[%3] BETWEEN ? AND ? ORDER BY %4")
              .arg(QString::fromLatin1(header), join, dateColumn, order),
          {Value(arg(a, 0).date()), Value(orLast(arg(a, 1).date()))}, a, 2);
}

// The INNER JOIN gives one row per line, so a document without lines does not appear. The same
// holds for purchaseLines and entries.
void salesLines(Args& a) {
    headerAndLines(a, "peai0201", "Comercial - Ventas", "DOCUME", "DOCULI",
                   QStringLiteral(" INNER JOIN [DOCULI] T2 WITH (NOLOCK) ON T2.[DocuTip] = "
                                  "T1.[DocuTip] AND T2.[DocuNro] = T1.[DocuNro]"),
                   QStringLiteral("DocuFchEmi"),
                   QStringLiteral("T1.[DocuFchEmi], T1.[DocuTip], T1.[DocuNro], T2.[DocuNroLin]"));
}

// The supplier is part of the match, since the join identifies a purchase document by type, number
// and supplier together; without it, equal numbers from two suppliers would mix their lines.
void purchaseLines(Args& a) {
    headerAndLines(
        a, "peai0301", "Compras", "CDOCUM", "CDOCLI",
        QStringLiteral(" INNER JOIN [CDOCLI] T2 WITH (NOLOCK) ON T2.[CDocuTip] = T1.[CDocuTip] AND "
                       "T2.[CDocuNro] = T1.[CDocuNro] AND T2.[Nro_acreed] = T1.[Nro_acreed]"),
        QStringLiteral("CDocuFchEm"),
        QStringLiteral("T1.[CDocuFchEm], T1.[CDocuTip], T1.[CDocuNro], T1.[Nro_acreed], "
                       "T2.[CLinNro]"));
}

void stockMovements(Args& a) {
    // Movements need no second table: the null and the empty join leave a plain select from
    // STKMOV.
    headerAndLines(a, "peai0401", "Stock - Movimientos", "STKMOV", nullptr, QString(),
                   QStringLiteral("MovFch"),
                   QStringLiteral("T1.[MovFch], T1.[MovTip], T1.[MovNro], T1.[MovLin]"));
}

void entries(Args& a) {
    headerAndLines(a, "peai0600", "Asientos", "CABAST", "LINAST",
                   QStringLiteral(" INNER JOIN [LINAST] T2 WITH (NOLOCK) ON T2.[Nro_asient] = "
                                  "T1.[Nro_asient]"),
                   QStringLiteral("Fecha_asie"),
                   QStringLiteral("T1.[Fecha_asie], T1.[Nro_asient], T2.[LAsiLin]"));
}

// peai0500: each employee with the payroll movements of the runs dated in
// the period.
void personnel(Args& a) {
    if (!Context::instance().hasDb()) return;
    Extract e(QStringLiteral("Personal"));
    e.report.param(QString::fromUtf8("Período"), periodOf(a));
    e.columnsOf(QStringLiteral("PERSON"), QStringLiteral("T1"))
        .columnsOf(QStringLiteral("LIQMOV"), QStringLiteral("T2"));
    // The period belongs to the ON of the join. In a WHERE it would drop the employees with no
    // movements in the period, who now keep one row with the payroll columns null.
    e.run(QStringLiteral("peai0500"),
          QStringLiteral("FROM [PERSON] T1 WITH (NOLOCK) LEFT JOIN [LIQMOV] T2 WITH (NOLOCK) ON "
                         "T2.[Cod_per] = T1.[Cod_per] AND T2.[Fech_liq] BETWEEN ? AND ? ORDER BY "
                         "T1.[Cod_per], T2.[Fech_liq], T2.[Liq_tipo], T2.[Cod_hade]"),
          {Value(arg(a, 0).date()), Value(orLast(arg(a, 1).date()))}, a, 2);
}

// peai0701 and peai0702: each invoice issued up to the date with its total,
// what was applied to it up to that date and what was pending at it.
void settlement(Args& a, bool sales) {
    if (!Context::instance().hasDb()) return;
    // With an empty date every issue date up to the year 9999 counts, while the heading below
    // still prints the argument as received.
    const Date day = orLast(arg(a, 0).date());
    Extract e(sales ? QString::fromUtf8("Cancelación Facturas Ventas")
                    : QString::fromUtf8("Cancelación Facturas Compras"));
    e.report.param(QStringLiteral("A la Fecha"),
                   arg(a, 0).date().qdate().toString(QStringLiteral("dd/MM/yyyy")));
    // The sign is turned, so applications stored as negative amounts come out positive. What
    // counts is the date of the associated document in T3: with -300 applied before the day and
    // -200 after it, the result is 300. An invoice with nothing applied gives 0.
    const QString applied =
        sales ? QStringLiteral(
                    "coalesce(-sum(CASE WHEN T3.[DocuFchEmi] <= ? THEN T2.[DocuMonto] "
                    "ELSE 0 END), 0)")
              : QStringLiteral(
                    "coalesce(-sum(CASE WHEN T3.[CDocuFchEm] <= ? THEN T2.[CVenMonto] "
                    "ELSE 0 END), 0)");
    // These columns must match the GROUP BY in rest, because the statement also sums; adding one
    // here means adding it there.
    if (sales) {
        for (const char* c :
             {"DocuTip", "DocuNro", "DocuFchEmi", "Nro_deudor", "DocuMoneda", "DocuTotal"})
            e.also(QStringLiteral("T1.[%1]").arg(QString::fromLatin1(c)), QString::fromLatin1(c),
                   12);
    } else {
        for (const char* c :
             {"CDocuTip", "CDocuNro", "Nro_acreed", "CDocuFchEm", "CDocuMoned", "CDocuTotal"})
            e.also(QStringLiteral("T1.[%1]").arg(QString::fromLatin1(c)), QString::fromLatin1(c),
                   12);
    }
    // Pending is the total less the same expression: 1000 with 300 applied leaves 700. Using it in
    // both columns puts two question marks in the select list.
    e.amount(applied, QStringLiteral("Aplicado"))
        .amount(QStringLiteral("T1.[%1] - %2").arg(sales ? "DocuTotal" : "CDocuTotal", applied),
                QStringLiteral("Pendiente"));
    // The LEFT JOINs keep invoices nothing was applied to, and for that reason the test for an
    // associated document stands in the ON and not in the WHERE.
    const QString rest =
        sales ? QStringLiteral(
                    "FROM [DOCUME] T1 WITH (NOLOCK) LEFT JOIN [VENCIM] T2 WITH (NOLOCK) ON "
                    "T2.[DocuTip] = T1.[DocuTip] AND T2.[DocuNro] = T1.[DocuNro] AND "
                    "T2.[DocuAsoTip] <> '' LEFT JOIN [DOCUME] T3 WITH (NOLOCK) ON T3.[DocuTip] = "
                    "T2.[DocuAsoTip] AND T3.[DocuNro] = T2.[DocuAsoNro] WHERE T1.[DocuTip] LIKE "
                    "'FC%' AND T1.[DocuStatus] = 0 AND T1.[DocuFchEmi] <= ? GROUP BY T1.[DocuTip], "
                    "T1.[DocuNro], T1.[DocuFchEmi], T1.[Nro_deudor], T1.[DocuMoneda], "
                    "T1.[DocuTotal] ORDER BY T1.[DocuFchEmi], T1.[DocuTip], T1.[DocuNro]")
              : QStringLiteral(
                    "FROM [CDOCUM] T1 WITH (NOLOCK) LEFT JOIN [CVENCI] T2 WITH (NOLOCK) ON "
                    "T2.[CDocuTip] = T1.[CDocuTip] AND T2.[CDocuNro] = T1.[CDocuNro] AND "
                    "T2.[Nro_acreed] = T1.[Nro_acreed] AND T2.[CVenAsoTi] <> '' LEFT JOIN [CDOCUM] "
                    "T3 WITH (NOLOCK) ON T3.[CDocuTip] = T2.[CVenAsoTi] AND T3.[CDocuNro] = "
                    "T2.[CVenAsoNr] AND T3.[Nro_acreed] = T2.[Nro_acreed] WHERE T1.[CDocuTip] LIKE "
                    "'FC%' AND T1.[CDocuStatu] = 0 AND T1.[CDocuFchEm] <= ? GROUP BY "
                    "T1.[CDocuTip], T1.[CDocuNro], T1.[Nro_acreed], T1.[CDocuFchEm], "
                    "T1.[CDocuMoned], T1.[CDocuTotal] ORDER BY T1.[CDocuFchEm], T1.[CDocuTip], "
                    "T1.[CDocuNro], T1.[Nro_acreed]");
    // The day is bound three times: for the applied amount, for the one inside the pending amount,
    // and for the issue date in the WHERE.
    e.run(sales ? QStringLiteral("peai0701") : QStringLiteral("peai0702"), rest,
          {Value(day), Value(day), Value(day)}, a, 1);
}

}  // namespace

void registerExtractions() {
    Registry& r = Registry::instance();
    addPrograms({{"PEAI0100", masters},
                 {"PEAI0201", salesLines},
                 {"PEAI0301", purchaseLines},
                 {"PEAI0401", stockMovements},
                 {"PEAI0500", personnel},
                 {"PEAI0600", entries}});
    // Sales and purchases share settlement, so each name gets a small function that fixes the
    // flag; the programs above can be listed directly because they take nothing but the arguments.
    r.add(
        QStringLiteral("peai0701"), [](Args& a) { settlement(a, true); },
        QStringLiteral("PEAI0701"));
    r.add(
        QStringLiteral("peai0702"), [](Args& a) { settlement(a, false); },
        QStringLiteral("PEAI0702"));
}

}  // namespace vuk::accounting
