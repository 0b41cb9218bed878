// The delivery side of the sales documents: a document's packing list and
// labels, the labels of a day, what the day's orders ask to prepare, the
// day's deliveries by truck and time slot, a document's folder data and the
// document as plain text.

#include "sales/delivery.h"

#include "data/database.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/console.h"
#include "framework/frames/field.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "framework/output/destination.h"
#include "framework/output/output.h"
#include "framework/output/report.h"
#include "sales/docparts.h"
#include "sales/document.h"
#include "sales/entry.h"
#include "values/utf8.h"

namespace vuk::sales {

using namespace vuk::ui;

namespace {

// Set into the seven places of DocuTip, so that the value bound in the statements has the width of
// the column.
Value tipArg(const Args& a) {
    return Value(Text(7, arg(a, 0).str()));
}

// The number as a whole number, from the second argument. The programs here that take a type and a
// number share this order.
Value nroArg(const Args& a) {
    return Value(Num(arg(a, 1).toInt()));
}

// The blanks of the type go, so a type FC with its padding and number 123 reads FC 123.
QString docName(const QString& tip, int64_t nro) {
    return QStringLiteral("%1 %2").arg(tip.trimmed()).arg(nro);
}

// The customer of a stored document, or false when there is none.
bool documentCustomer(const Value& tip, const Value& nro, QString* name) {
    // Serves as an existence check too: name may be null, as documentLabels passes it. The
    // customer comes by a LEFT join, so a document whose customer row is missing still counts as
    // found. Anything but a row from the fetch counts as no document.
    auto& st = db().prepare(
        u("delivery_doc"),
        u("SELECT T1.[Nro_deudor], T2.[Nom_deudor] FROM [DOCUME] T1 WITH (NOLOCK) LEFT JOIN "
          "[DEUDOR] T2 WITH (NOLOCK) ON T2.[Nro_deudor] = T1.[Nro_deudor] WHERE (T1.[DocuTip] = "
          "?) AND (T1.[DocuNro] = ?) "));
    st.bind(0, tip).bind(1, nro);
    const bool found = st.fetchFirst() == data::kRow;
    // Taken before the statement is closed, as the values belong to the current row.
    if (found && name) *name = QStringLiteral("%1 %2").arg(st.integer(0)).arg(st.str(1));
    st.close();
    // The message comes after the close, so the statement isn't left open while the clerk reads
    // it.
    if (!found) services().error(u(kNoDocument).arg(docName(tip.str(), nro.toInt())));
    return found;
}

// ---------------------------------------------------------------- ppacking

// ppacking: type, number. The lines summed per product, by family, so
// the products of one family are packed together.
void packingList(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Value tip = tipArg(a), nro = nroArg(a);
    QString customer;
    // A document that doesn't exist ends here, its message already shown, and no empty list
    // follows.
    if (!documentCustomer(tip, nro, &customer)) return;
    Report r(u("Lista de Empaque"));
    // Two lines of one product with 2 and 3 units print as a single row of 5. Family is column 0,
    // hidden but used by the grouping, and the statement sorts by it first so that the rows of a
    // family stand together. A product without a family falls under family 0.
    r.param(u("Comprobante"), docName(tip.str(), nro.toInt()))
        .param(u("Cliente"), customer)
        .query(u("ppacking_lines"),
               u("SELECT coalesce(T2.[Cod_famili], 0) AS [Cod_famili], T1.[Cod_prod], "
                 "coalesce(T2.[Des_prod], '') AS [Des_prod], sum(T1.[DocuCantid]) AS "
                 "[EmpCant] FROM [DOCULI] T1 WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) "
                 "ON T2.[Cod_prod] = T1.[Cod_prod] WHERE (T1.[DocuTip] = ?) AND (T1.[DocuNro] = "
                 "?) GROUP BY T2.[Cod_famili], T1.[Cod_prod], T2.[Des_prod] ORDER BY "
                 "coalesce(T2.[Cod_famili], 0), T1.[Cod_prod] "),
               {tip, nro})
        .column(u("Familia"), 3, u("999"), "Cod_famili")
        .hidden()
        .column(u("Producto"), 15, u("999999999999999"), "Cod_prod")
        .column(u("Descripción"), 40, QString(), "Des_prod")
        .column(u("Cantidad"), 16, u("999,999,999.9999"), "EmpCant")
        .sum()
        .group({0});
    r.run(Output::screen());
}

// ---------------------------------------------------------------- labels

// One label per document: who receives it and where (the order's
// delivery data when it has them, else the customer's), the document and
// its packages, one per line.
Report labels(const QString& title, const QString& name, const QString& where,
              std::vector<Value> params) {
    // The condition is joined into the statement text as it stands, so it must use the alias T1
    // and hold as many question marks as params has values, in the same order. The two callers
    // give different statement names along with their different conditions.
    Report r(title);
    r.query(name,
            u("SELECT T1.[DocuTip], T1.[DocuNro], T1.[Nro_deudor], coalesce(T2.[Nom_deudor], "
              "'') AS [Nom_deudor], coalesce(T2.[Dir_deudor], '') AS [Dir_deudor], "
              "coalesce(T3.[EntrFamiNo], '') AS [EntrFamiNo], coalesce(T3.[EntrDir], '') AS "
              "[EntrDir], coalesce(T3.[EntrEntre], '') AS [EntrEntre], (SELECT count(*) FROM "
              "[DOCULI] T4 WITH (NOLOCK) WHERE T4.[DocuTip] = T1.[DocuTip] AND T4.[DocuNro] = "
              "T1.[DocuNro]) AS [Bultos] FROM [DOCUME] T1 WITH (NOLOCK) LEFT JOIN [DEUDOR] T2 "
              "WITH (NOLOCK) ON T2.[Nro_deudor] = T1.[Nro_deudor] LEFT JOIN [SPED] T3 WITH "
              "(NOLOCK) ON T3.[SucuCod] = T1.[SucuCod] AND T3.[PediFch] = T1.[PediFch] AND "
              "T3.[PediNro] = T1.[PediNro] WHERE ") +
                where + u(" ORDER BY T1.[DocuTip], T1.[DocuNro] "),
            std::move(params));
    // Row positions of the statement.
    enum { Tip, Nro, Deudor, Nom, Dir, Fami, EDir, Entre, Bultos };
    // The delivery address alone decides whether the order's data are used. The column functions
    // copy this one, because they run after labels has returned its report.
    const auto delivered = [](const report::Row& row) { return !row[EDir].str().isEmpty(); };
    r.column(
         u("Comprobante"), 15, QString(),
         [](const report::Row& row) { return Value(docName(row[Tip].str(), row[Nro].toInt())); })
        .column(u("Cliente"), 6, u("999999"), int(Deudor))
        .column(u("Destinatario"), 30, QString(),
                [delivered](const report::Row& row) {
                    // The delivery name needs the delivery address as well: an order with a name
                    // but no address is labelled with the customer's name and address, so the two
                    // never come from different sources. With an address but no name, the
                    // customer's name stands over the delivery address.
                    const bool family = delivered(row) && !row[Fami].str().isEmpty();
                    return Value(family ? row[Fami].str() : row[Nom].str());
                })
        .column(u("Dirección"), 40, QString(),
                [delivered](const report::Row& row) {
                    return Value(delivered(row) ? row[EDir].str() : row[Dir].str());
                })
        .column(u("Entre"), 30, QString(),
                [delivered](const report::Row& row) {
                    // This belongs to the delivery address, so it stays blank when the customer's
                    // own address is printed.
                    return Value(delivered(row) ? row[Entre].str() : QString());
                })
        .column(u("Bultos"), 6, u("99,999"), int(Bultos))
        .sum();
    r.grandTotal(u("Total de Bultos"));
    return r;
}

// rrotulo: type, number, destination.
void documentLabels(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Value tip = tipArg(a), nro = nroArg(a);
    // Only the existence matters here, hence the null name; a missing document gives its message
    // instead of an empty report.
    if (!documentCustomer(tip, nro, nullptr)) return;
    Report r = labels(u("Rótulos"), u("rrotulo_rows"),
                      u("(T1.[DocuTip] = ?) AND (T1.[DocuNro] = ?)"), {tip, nro});
    r.param(u("Comprobante"), docName(tip.str(), nro.toInt()));
    // The destination is taken from the end of the arguments, after the type and number here and
    // after the day in dayLabels.
    r.run(outputFromArgs(a, TailForm::Dest));
}

// rrotuwks: day, destination. Every document issued that day.
void dayLabels(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date day = arg(a, 0).date();
    // There is no existence check as in documentLabels: a day without documents goes on to the
    // report with no rows.
    Report r =
        labels(u("Rótulos del Día"), u("rrotuwks_rows"), u("(T1.[DocuFchEmi] = ?)"), {Value(day)});
    r.param(u("Fecha"), formatDate(day));
    r.run(outputFromArgs(a, TailForm::Dest));
}

// ---------------------------------------------------------------- welabwks

// welabwks: what the orders issued on the day ask for, summed per product.
void registerElaboration() {
    ConsoleDef d(u("welabwks"), u("WElabWks"), u("Elaboración del Día"), 5325);
    d.dayList().day();
    // The INNER join leaves out orders without lines, while a product missing from PRODUC still
    // appears, with an empty description. Orders of 2 and 5 units of one product give one row of
    // 7.
    d.statement(u("SELECT T2.[Cod_prod], coalesce(T3.[Des_prod], '') AS [Des_prod], "
                  "sum(T2.[DocuCantid]) AS [ElabCant] FROM [DOCUME] T1 WITH (NOLOCK) INNER JOIN "
                  "[DOCULI] T2 WITH (NOLOCK) ON T2.[DocuTip] = T1.[DocuTip] AND T2.[DocuNro] = "
                  "T1.[DocuNro] LEFT JOIN [PRODUC] T3 WITH (NOLOCK) ON T3.[Cod_prod] = "
                  "T2.[Cod_prod] WHERE (T1.[DocuFchEmi] = ?) AND (T1.[DocuTip] LIKE 'PEDI%') "
                  "GROUP BY T2.[Cod_prod], T3.[Des_prod] ORDER BY T2.[Cod_prod] "),
                {Param::field(u("Fecha"))});
    d.column(u(" Producto "), u("Cod_prod"), num(), Mask(u("999999999999999")));
    d.column(u(" Descripción "), u("Des_prod"), txt(40), chars(40));
    d.column(u(" Cantidad "), u("ElabCant"), num(4), Mask(u("999,999,999.9999")));
    d.pattern(Pattern::None);
    registerConsole(d);
}

// ---------------------------------------------------------------- wreparto

// wreparto: day, by reference. The day's documents by truck and time slot;
// the day last shown goes back to the caller.
void registerDeliveryDay() {
    ConsoleDef d(u("wreparto"), u("WReparto"), u("Reparto del Día"), 5326);
    d.dayList().day();
    d.argument();
    // The caller's day replaces the console's own only when it is a real date; an empty or invalid
    // one leaves the filter as it was.
    d.on(u("START"), [](ListScreen& s) {
        const Date given = s.argument().date();
        if (given.isEmpty() || !given.isValid()) return;
        Field* f = s.field(u("Fecha"));
        f->value = Value(given);
        // Old follows value, so the day given by the caller doesn't stand as a difference between
        // the two.
        f->old = f->value;
    });
    // Documents of any type are listed, not only orders. Those without a truck or a time slot have
    // 0 there and sort first.
    d.statement(
        u("SELECT T1.[DocuTip], T1.[DocuNro], T1.[Nro_deudor], coalesce(T2.[Nom_deudor], '') AS "
          "[Nom_deudor], coalesce(T3.[EntrDir], '') AS [EntrDir], coalesce(T3.[CamiCod], 0) AS "
          "[CamiCod], coalesce(T4.[CamiDesc], '') AS [CamiDesc], coalesce(T3.[HoraCod], 0) AS "
          "[HoraCod], coalesce(T5.[HoraDesc], '') AS [HoraDesc] FROM [DOCUME] T1 WITH (NOLOCK) "
          "LEFT JOIN [DEUDOR] T2 WITH (NOLOCK) ON T2.[Nro_deudor] = T1.[Nro_deudor] LEFT JOIN "
          "[SPED] T3 WITH (NOLOCK) ON T3.[SucuCod] = T1.[SucuCod] AND T3.[PediFch] = "
          "T1.[PediFch] AND T3.[PediNro] = T1.[PediNro] LEFT JOIN [CAMION] T4 WITH (NOLOCK) ON "
          "T4.[CamiCod] = T3.[CamiCod] LEFT JOIN [HORE] T5 WITH (NOLOCK) ON T5.[HoraCod] = "
          "T3.[HoraCod] WHERE (T1.[DocuFchEmi] = ?) ORDER BY coalesce(T3.[CamiCod], 0), "
          "coalesce(T3.[HoraCod], 0), T1.[DocuTip], T1.[DocuNro] "),
        {Param::of([](ListScreen& s) {
            // Computing the parameter also stores the day in the argument. This is how the caller
            // gets the last day shown, so it must stay even though the query needs only the
            // returned value.
            const Value day = Value(s[u("Fecha")].date());
            s.argument() = day;
            return day;
        })});
    d.column(u(" Camión "), u("CamiCod"), num(), Mask(u("999")));
    d.column(u(" Descripción "), u("CamiDesc"), txt(15), chars(15));
    d.column(u(" Horario "), u("HoraDesc"), txt(20), chars(20));
    d.column(u(" Tipo "), u("DocuTip"), txt(7), chars(7));
    d.column(u(" Número "), u("DocuNro"), num(), Mask(u("9999999")));
    d.column(u(" Cliente "), u("Nro_deudor"), num(), Mask(u("999999")));
    d.column(u(" Nombre "), u("Nom_deudor"), txt(30), chars(30));
    d.column(u(" Dirección de Entrega "), u("EntrDir"), txt(30), chars(30));
    // The rows sort by the slot's code while the grid shows its description, so the code is kept
    // without a column.
    d.keep(u("HoraCod"), num());
    d.pattern(Pattern::None);
    registerConsole(d);
}

// ---------------------------------------------------------------- tgesmodcg

bool posted(RecordScreen& s) {
    // The stored row, whatever the screen shows: the key read holds its
    // lock, and a posting elsewhere waits for it.
    auto& st = db().prepare(u("tgesmodcg_posted"),
                            u("SELECT [DocuNAsie] FROM [DOCUME] WITH (UPDLOCK) WHERE "
                              "([DocuTip] = ?) AND ([DocuNro] = ?) "));
    // True means the document can't be changed and the reason has been shown: it is posted, or
    // somebody else holds the row. A row that isn't found reads as entry 0 and gives false.
    st.bind(0, Value(Text(7, s.str(u("DocuTip"))))).bind(1, Value(Num(s.integer(u("DocuNro")))));
    const int found = st.fetchFirst();
    const int64_t entry = found == data::kRow ? st.integer(0) : 0;
    st.close();
    // A row held elsewhere may be in the middle of a posting, so it is refused like a posted one,
    // with a message of its own.
    if (found == data::kHeld) {
        s.error(QString::fromUtf8(data::kHeldMessage));
        return true;
    }
    if (entry <= 0) return false;
    s.error(u(kPostedDocument));
    return true;
}

// tgesmodcg: type, number. The folder the document belongs to; a posted
// document keeps the one it was posted with.
void registerFolderData() {
    // Only CarpTipo can be changed; the other fields shown are read only. The same rule is asked
    // when the key is read and again on confirming.
    RecordDef d(u("tgesmodcg"), u("TGesModCG"), u("Carpeta del Comprobante"), 5327);
    d.args({u("DocuTip"), u("DocuNro")}).openOnKey();
    d.var(u("DocuTip"), txt(7))
        .var(u("DocuPend"), num(2))
        .var(u("DocuStatDG"), num())
        .var(u("DocuAfcTip"), txt(7))
        .var(u("DocuAfcNro"), num())
        .var(u("DocuDto1"), num(2))
        .var(u("DocuDto2"), num(2))
        .var(u("DocuComent"), txt(60))
        .var(u("SucuCod"), num())
        .var(u("PediFch"), date())
        .var(u("PediNro"), num());
    // True lets the document through, the opposite of posted, hence the negation. In INS mode
    // there is no stored row to ask about, so the answer of missing stands.
    const auto rule = [](RecordScreen& s) {
        if (s.sectionMode(s.currentSection()) == QLatin1String("INS"))
            return s.missing(u("Comprobante"));
        return !posted(s);
    };
    d.section(53271, u("DOCUME"))
        .notNavigable()
        .title(u(" Comprobante "))
        .keyRule([rule](RecordScreen& s) {
            // When the rule passes, the transaction stays open and the lock with it, which keeps a
            // posting out while the clerk chooses the folder.
            if (rule(s)) return true;
            // A document refused is not held: the key read's lock goes now.
            if (db().inTransaction()) db().commit();
            return false;
        })
        .confirmRule(rule)
        .lookup(u("DEUDOR"), u("Nro_deudor"), u("Nro_deudor"), u("Nom_deudor"), u("Nom_deudor"));
    d.key(u("DocuNro"), num(), Mask(u("9999999")), u("Número"));
    d.header();
    d.field(u("DocuFchEmi"), date(), Mask(u("99/99/9999")), u("Fecha")).readOnly();
    d.field(u("Nro_deudor"), num(), Mask(u("999999")), u("Cliente")).readOnly();
    d.readout(u("Nom_deudor"), txt(30), chars(30));
    d.field(u("DocuMoneda"), num(), Mask(u("99")), u("Moneda")).readOnly();
    d.field(u("DocuTotal"), num(2), Mask(u("999999999.99")), u("Total")).readOnly();
    d.field(u("DocuStatus"), num(), Mask(u("-9")), u("Estado")).readOnly();
    d.field(u("DocuNAsie"), num(), Mask(u("999999")), u("Asiento")).readOnly();
    d.field(u("CarpTipo"), txt(4), caps(4), u("Tipo de Carpeta"))
        .upper()
        .picker(u("wselctipo"))
        .handCurrent();
    d.prompt(u("CarpTipo"));
    d.confirmField();
    registerRecord(d);
}

// ---------------------------------------------------------------- wvdocrtftxt

// wvdocrtftxt: type, number. The document as text, a line per grid row.
void registerDocumentText() {
    ListDef d("wvdocrtftxt", "WVDocRtfTxt", u("Comprobante en Texto"), 5328);
    d.filter("Tip", txt(7), caps(7), u("Tipo ="));
    d.filter("Nro", num(), Mask(u("9999999")), u("Número ="));
    d.on("START", [](ListScreen& s) {
        // Opened without launcher arguments, the screen keeps its filters as they are.
        const Args* a = s.launcherArguments();
        if (!a) return;
        // The same conversions as in the called programs, so type and number have the same form
        // here.
        s[u("Tip")] = tipArg(*a);
        s[u("Nro")] = nroArg(*a);
        for (const char* f : {"Tip", "Nro"}) s.field(u(f))->old = s[u(f)];
    });
    d.fillFromList();
    d.column(u(" Texto "), u("Linea"), txt(kTextWidth), chars(kTextWidth));
    d.onLoad([](ListScreen& s) {
        // The loader answers 1 when it is done and passes on a 2 from append, which stops the
        // filling before the text ends.
        if (!Context::instance().hasDb()) return 1;
        // For a document that doesn't exist documentText returns its message as the only line, so
        // the grid shows that instead of staying empty.
        for (const QString& line : documentText(db(), s.str(u("Tip")), int(s.integer(u("Nro"))))) {
            s[u("Linea")] = Value(Text(kTextWidth, line));
            if (s.append() == 2) return 2;
        }
        return 1;
    });
    // The text as shown, to the destination the clerk chooses: the preview,
    // a printer or a file (RTF and TXT among them).
    d.on("IMPRIMIR", [](ListScreen& s) {
        // Rows are copied from the grid, so the print has what the clerk sees even if the document
        // has changed since it was loaded.
        std::vector<report::Row> rows;
        const int at = s.rowVarIndex(u("Linea"));
        for (int r = 0; r < s.rowCount(); ++r) rows.push_back({s.cell(r, at)});
        OutputChoice c;
        issueReport(u("Comprobante"), true, c, [&] {
            Report r(u("Comprobante ") + docName(s.str(u("Tip")), s.integer(u("Nro"))));
            // The rows are moved into the report, so this function can supply them only once; a
            // second call would find the list empty.
            r.rows(std::move(rows), {u("Linea")})
                .column(QString(), kTextWidth, QString(), 0)
                .noGrandTotal();
            return r;
        });
    });
    // The rows are lines of text and not records, so the actions that work on a record are taken
    // away.
    d.without({u("Agregar"), u("Eliminar"), u("Editar"), u("Visualizar"), u("Elegir")});
    d.pattern(Pattern::None);
    registerList(d);
}

}  // namespace

// ---------------------------------------------------------------- the text

namespace {

// Pads only: a text longer than the width comes back whole and pushes what follows to the right.
QString right(const QString& s, int width) {
    return s.rightJustified(width, QLatin1Char(' '));
}

// The mask's leading blanks are trimmed off, so the caller sets the width with right. With the
// default mask 1234.5 gives 1,234.50.
QString amount(const Num& n, const char* mask = "-999,999,999.99") {
    return Mask(u(mask)).format(Value(n)).trimmed();
}

}  // namespace

// Builds the text from top to bottom: head, lines, then totals. It works on the database it is
// given and returns the lines without showing anything, so even a missing document is reported in
// the result.
QStringList documentText(data::Database& d, const QString& tip, int nro) {
    const Value vtip = Value(Text(7, tip)), vnro = Value(Num(nro));
    auto& head = d.prepare(
        u("wvdocrtftxt_head"),
        u("SELECT T1.[DocuFchEmi], T1.[Nro_deudor], coalesce(T2.[Nom_deudor], '') AS "
          "[Nom_deudor], T1.[DocuMoneda], coalesce(T3.[Simbolo_mo], '') AS [Simbolo_mo], "
          "T1.[DocuDto1], T1.[DocuDto2], T1.[DocuTotal], T1.[DocuComent], T1.[DocuAfcTip], "
          "T1.[DocuAfcNro], T1.[DocuStatus] FROM [DOCUME] T1 WITH (NOLOCK) LEFT JOIN [DEUDOR] T2 "
          "WITH (NOLOCK) ON T2.[Nro_deudor] = T1.[Nro_deudor] LEFT JOIN [MONEDA] T3 WITH "
          "(NOLOCK) ON T3.[Cod_moneda] = T1.[DocuMoneda] WHERE (T1.[DocuTip] = ?) AND "
          "(T1.[DocuNro] = ?) "));
    head.bind(0, vtip).bind(1, vnro);
    if (head.fetchFirst() != data::kRow) {
        head.close();
        return {u(kNoDocument).arg(docName(tip, nro))};
    }
    // Everything needed from the head is copied out here, since it is closed before the lines are
    // read.
    const Date emi = head.date(0);
    const int64_t deudor = head.integer(1);
    const QString nom = head.str(2);
    const int64_t moneda = head.integer(3);
    const QString simbolo = head.str(4);
    const Num dto1 = head.num(5, 2), dto2 = head.num(6, 2), total = head.num(7, 2);
    const QString coment = head.str(8), afcTip = head.str(9);
    const int64_t afcNro = head.integer(10), status = head.integer(11);
    head.close();

    QStringList out;
    const QString rule(kTextWidth, QLatin1Char('-'));
    // The document's name takes all but the last 18 places, which are left for the date and its
    // label.
    out << docName(tip, nro).leftJustified(kTextWidth - 18) + u("Fecha: ") + formatDate(emi);
    out << u("Cliente: %1 %2").arg(deudor).arg(nom);
    out << u("Moneda: %1 %2").arg(moneda).arg(simbolo).trimmed();
    // The same test as in the sales console: below 0 is unconfirmed, 0 and above confirmed.
    out << u("Estado: %1").arg(status < 0 ? u("No Confirmado") : u("Confirmado"));
    // Either a type or a number is enough to print the affected document.
    if (!afcTip.isEmpty() || afcNro != 0) out << u("Afecta a: ") + docName(afcTip, afcNro);
    if (!coment.isEmpty()) out << u("Comentario: ") + coment;
    out << rule;
    // The widths 16, 25, 12, 12, 7 and 14, 86 in all, are repeated in the row of each line below;
    // changing one here without the other breaks the alignment.
    out << u("Producto").leftJustified(16) + u("Descripción").leftJustified(25) +
               right(u("Cantidad"), 12) + right(u("Precio"), 12) + right(u("IVA %"), 7) +
               right(u("Importe"), 14);
    const std::vector<docs::StoredLine> lines = docs::storedLines(d, tip, nro);
    for (const docs::StoredLine& sl : lines) {
        const docs::Line& l = sl.line;
        // Quantity by price, brought to two decimals, less the line's bonus: 3 units at 10.50 with
        // a bonus of 1.50 give 30.00. The bonus line printed below only explains the amount and
        // isn't to be subtracted again.
        const Num each = Num::multiply(l.qty, l.price, 2) - l.bonus;
        // The name is cut to 24 in a column of 25, so a blank remains before the quantity.
        out << l.prod.toString().leftJustified(16) + sl.name.left(24).leftJustified(25) +
                   right(amount(l.qty, "-999,999.9999"), 12) +
                   right(amount(l.price, "-9,999,999.99999"), 12) +
                   right(amount(l.rate, "99.99"), 7) + right(amount(each), 14);
        if (!l.bonus.isZero())
            out << QString(16, QLatin1Char(' ')) + u("Bonificación ") + amount(l.bonus);
    }
    out << rule;
    // Net and VAT are worked out from the lines and the two discounts, whereas the total printed
    // at the end is the one stored in the head.
    const docs::Totals t = docs::totals(docs::linesOf(lines), dto1, dto2);
    const auto totalLine = [&](const QString& label, const Num& n) {
        // Label and amount together fill the text width, with the amounts in the last 20 places,
        // one under another.
        out << right(label, kTextWidth - 20) + right(amount(n), 20);
    };
    if (!dto1.isZero()) totalLine(u("Descuento 1 %"), dto1);
    if (!dto2.isZero()) totalLine(u("Descuento 2 %"), dto2);
    totalLine(u("Neto"), t.net);
    // One line per VAT rate, leaving out a rate whose VAT comes to zero, as with exempt products.
    for (const auto& [rate, part] : t.byRate)
        if (!part.vat.isZero()) totalLine(u("IVA %1 %").arg(amount(rate, "99.99")), part.vat);
    totalLine(u("Total ") + simbolo, total);
    return out;
}

// The first three are plain functions entered in the program table; the rest register screens of
// their own. The sales console reaches them by name, so a program left out here would be missing
// behind its option, key or event.
void registerDeliveryPrograms() {
    addPrograms({{"PPacking", packingList}, {"RRotulo", documentLabels}, {"RRotuWks", dayLabels}});
    registerElaboration();
    registerDeliveryDay();
    registerFolderData();
    registerDocumentText();
    registerDocumentTypePicker();
}

}  // namespace vuk::sales
