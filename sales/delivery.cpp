// The delivery side of the sales documents: a document's packing list and
// labels, the labels of a day, what the day's orders ask to prepare, the
// day's deliveries by truck and time slot, a document's folder data and the
// document as plain text.

#include "sales/delivery.h"

#include "data/database.h"
#include "framework/core/context.h"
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

namespace vuk::sales {

using namespace vuk::ui;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

Value arg(const Args& a, size_t i) {
    return i < a.size() ? a[i] : Value();
}

Value tipArg(const Args& a) {
    return Value(Text(7, arg(a, 0).str()));
}

Value nroArg(const Args& a) {
    return Value(Num(arg(a, 1).toInt()));
}

QString docName(const QString& tip, int64_t nro) {
    return QStringLiteral("%1 %2").arg(tip.trimmed()).arg(nro);
}

// The customer of a stored document, or false when there is none.
bool documentCustomer(const Value& tip, const Value& nro, QString* name) {
    auto& st = db().prepare(
        q("delivery_doc"),
        q("SELECT T1.[Nro_deudor], T2.[Nom_deudor] FROM [DOCUME] T1 WITH (NOLOCK) LEFT JOIN "
          "[DEUDOR] T2 WITH (NOLOCK) ON T2.[Nro_deudor] = T1.[Nro_deudor] WHERE (T1.[DocuTip] = "
          "?) AND (T1.[DocuNro] = ?) "));
    st.bind(0, tip).bind(1, nro);
    const bool found = st.fetchFirst() == data::kRow;
    if (found && name) *name = QStringLiteral("%1 %2").arg(st.integer(0)).arg(st.str(1));
    st.close();
    if (!found) services().error(q(kNoDocument).arg(docName(tip.str(), nro.toInt())));
    return found;
}

// ---------------------------------------------------------------- ppacking

// ppacking: type, number. The lines summed per product, by family, so
// the products of one family are packed together.
void packingList(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Value tip = tipArg(a), nro = nroArg(a);
    QString customer;
    if (!documentCustomer(tip, nro, &customer)) return;
    Report r(q("Lista de Empaque"));
    r.param(q("Comprobante"), docName(tip.str(), nro.toInt()))
        .param(q("Cliente"), customer)
        .query(q("ppacking_lines"),
               q("SELECT coalesce(T2.[Cod_famili], 0) AS [Cod_famili], T1.[Cod_prod], "
                 "coalesce(T2.[Des_prod], '') AS [Des_prod], sum(T1.[DocuCantid]) AS "
                 "[EmpCant] FROM [DOCULI] T1 WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) "
                 "ON T2.[Cod_prod] = T1.[Cod_prod] WHERE (T1.[DocuTip] = ?) AND (T1.[DocuNro] = "
                 "?) GROUP BY T2.[Cod_famili], T1.[Cod_prod], T2.[Des_prod] ORDER BY "
                 "coalesce(T2.[Cod_famili], 0), T1.[Cod_prod] "),
               {tip, nro})
        .column(q("Familia"), 3, q("999"), "Cod_famili")
        .hidden()
        .column(q("Producto"), 15, q("999999999999999"), "Cod_prod")
        .column(q("Descripción"), 40, QString(), "Des_prod")
        .column(q("Cantidad"), 16, q("999,999,999.9999"), "EmpCant")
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
    Report r(title);
    r.query(name,
            q("SELECT T1.[DocuTip], T1.[DocuNro], T1.[Nro_deudor], coalesce(T2.[Nom_deudor], "
              "'') AS [Nom_deudor], coalesce(T2.[Dir_deudor], '') AS [Dir_deudor], "
              "coalesce(T3.[EntrFamiNo], '') AS [EntrFamiNo], coalesce(T3.[EntrDir], '') AS "
              "[EntrDir], coalesce(T3.[EntrEntre], '') AS [EntrEntre], (SELECT count(*) FROM "
              "[DOCULI] T4 WITH (NOLOCK) WHERE T4.[DocuTip] = T1.[DocuTip] AND T4.[DocuNro] = "
              "T1.[DocuNro]) AS [Bultos] FROM [DOCUME] T1 WITH (NOLOCK) LEFT JOIN [DEUDOR] T2 "
              "WITH (NOLOCK) ON T2.[Nro_deudor] = T1.[Nro_deudor] LEFT JOIN [SPED] T3 WITH "
              "(NOLOCK) ON T3.[SucuCod] = T1.[SucuCod] AND T3.[PediFch] = T1.[PediFch] AND "
              "T3.[PediNro] = T1.[PediNro] WHERE ") +
                where + q(" ORDER BY T1.[DocuTip], T1.[DocuNro] "),
            std::move(params));
    // Row positions of the statement.
    enum { Tip, Nro, Deudor, Nom, Dir, Fami, EDir, Entre, Bultos };
    const auto delivered = [](const report::Row& row) { return !row[EDir].str().isEmpty(); };
    r.column(
         q("Comprobante"), 15, QString(),
         [](const report::Row& row) { return Value(docName(row[Tip].str(), row[Nro].toInt())); })
        .column(q("Cliente"), 6, q("999999"), int(Deudor))
        .column(q("Destinatario"), 30, QString(),
                [delivered](const report::Row& row) {
                    const bool family = delivered(row) && !row[Fami].str().isEmpty();
                    return Value(family ? row[Fami].str() : row[Nom].str());
                })
        .column(q("Dirección"), 40, QString(),
                [delivered](const report::Row& row) {
                    return Value(delivered(row) ? row[EDir].str() : row[Dir].str());
                })
        .column(q("Entre"), 30, QString(),
                [delivered](const report::Row& row) {
                    return Value(delivered(row) ? row[Entre].str() : QString());
                })
        .column(q("Bultos"), 6, q("99,999"), int(Bultos))
        .sum();
    r.grandTotal(q("Total de Bultos"));
    return r;
}

// rrotulo: type, number, destination.
void documentLabels(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Value tip = tipArg(a), nro = nroArg(a);
    if (!documentCustomer(tip, nro, nullptr)) return;
    Report r = labels(q("Rótulos"), q("rrotulo_rows"),
                      q("(T1.[DocuTip] = ?) AND (T1.[DocuNro] = ?)"), {tip, nro});
    r.param(q("Comprobante"), docName(tip.str(), nro.toInt()));
    r.run(outputFromArgs(a, TailForm::Dest));
}

// rrotuwks: day, destination. Every document issued that day.
void dayLabels(Args& a) {
    if (!Context::instance().hasDb()) return;
    const Date day = arg(a, 0).date();
    Report r =
        labels(q("Rótulos del Día"), q("rrotuwks_rows"), q("(T1.[DocuFchEmi] = ?)"), {Value(day)});
    r.param(q("Fecha"), formatDate(day));
    r.run(outputFromArgs(a, TailForm::Dest));
}

// ---------------------------------------------------------------- welabwks

// welabwks: what the orders issued on the day ask for, summed per product.
void registerElaboration() {
    ConsoleDef d(q("welabwks"), q("WElabWks"), q("Elaboración del Día"), 5325);
    d.dayList().day();
    d.statement(q("SELECT T2.[Cod_prod], coalesce(T3.[Des_prod], '') AS [Des_prod], "
                  "sum(T2.[DocuCantid]) AS [ElabCant] FROM [DOCUME] T1 WITH (NOLOCK) INNER JOIN "
                  "[DOCULI] T2 WITH (NOLOCK) ON T2.[DocuTip] = T1.[DocuTip] AND T2.[DocuNro] = "
                  "T1.[DocuNro] LEFT JOIN [PRODUC] T3 WITH (NOLOCK) ON T3.[Cod_prod] = "
                  "T2.[Cod_prod] WHERE (T1.[DocuFchEmi] = ?) AND (T1.[DocuTip] LIKE 'PEDI%') "
                  "GROUP BY T2.[Cod_prod], T3.[Des_prod] ORDER BY T2.[Cod_prod] "),
                {Param::field(q("Fecha"))});
    d.column(q(" Producto "), q("Cod_prod"), num(), Mask(q("999999999999999")));
    d.column(q(" Descripción "), q("Des_prod"), txt(40), chars(40));
    d.column(q(" Cantidad "), q("ElabCant"), num(4), Mask(q("999,999,999.9999")));
    d.pattern(Pattern::None);
    registerConsole(d);
}

// ---------------------------------------------------------------- wreparto

// wreparto: day, by reference. The day's documents by truck and time slot;
// the day last shown goes back to the caller.
void registerDeliveryDay() {
    ConsoleDef d(q("wreparto"), q("WReparto"), q("Reparto del Día"), 5326);
    d.dayList().day();
    d.argument();
    d.on(q("START"), [](ListScreen& s) {
        const Date given = s.argument().date();
        if (given.isEmpty() || !given.isValid()) return;
        Field* f = s.field(q("Fecha"));
        f->value = Value(given);
        f->old = f->value;
    });
    d.statement(
        q("SELECT T1.[DocuTip], T1.[DocuNro], T1.[Nro_deudor], coalesce(T2.[Nom_deudor], '') AS "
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
            const Value day = Value(s[q("Fecha")].date());
            s.argument() = day;
            return day;
        })});
    d.column(q(" Camión "), q("CamiCod"), num(), Mask(q("999")));
    d.column(q(" Descripción "), q("CamiDesc"), txt(15), chars(15));
    d.column(q(" Horario "), q("HoraDesc"), txt(20), chars(20));
    d.column(q(" Tipo "), q("DocuTip"), txt(7), chars(7));
    d.column(q(" Número "), q("DocuNro"), num(), Mask(q("9999999")));
    d.column(q(" Cliente "), q("Nro_deudor"), num(), Mask(q("999999")));
    d.column(q(" Nombre "), q("Nom_deudor"), txt(30), chars(30));
    d.column(q(" Dirección de Entrega "), q("EntrDir"), txt(30), chars(30));
    d.keep(q("HoraCod"), num());
    d.pattern(Pattern::None);
    registerConsole(d);
}

// ---------------------------------------------------------------- tgesmodcg

bool posted(RecordScreen& s) {
    // The stored row, whatever the screen shows: the key read holds its
    // lock, and a posting elsewhere waits for it.
    auto& st = db().prepare(q("tgesmodcg_posted"),
                            q("SELECT [DocuNAsie] FROM [DOCUME] WITH (UPDLOCK) WHERE "
                              "([DocuTip] = ?) AND ([DocuNro] = ?) "));
    st.bind(0, Value(Text(7, s.str(q("DocuTip"))))).bind(1, Value(Num(s.integer(q("DocuNro")))));
    const int found = st.fetchFirst();
    const int64_t entry = found == data::kRow ? st.integer(0) : 0;
    st.close();
    if (found == data::kHeld) {
        s.error(QString::fromUtf8(data::kHeldMessage));
        return true;
    }
    if (entry <= 0) return false;
    s.error(q(kPostedDocument));
    return true;
}

// tgesmodcg: type, number. The folder the document belongs to; a posted
// document keeps the one it was posted with.
void registerFolderData() {
    RecordDef d(q("tgesmodcg"), q("TGesModCG"), q("Carpeta del Comprobante"), 5327);
    d.args({q("DocuTip"), q("DocuNro")}).openOnKey();
    d.var(q("DocuTip"), txt(7))
        .var(q("DocuPend"), num(2))
        .var(q("DocuStatDG"), num())
        .var(q("DocuAfcTip"), txt(7))
        .var(q("DocuAfcNro"), num())
        .var(q("DocuDto1"), num(2))
        .var(q("DocuDto2"), num(2))
        .var(q("DocuComent"), txt(60))
        .var(q("SucuCod"), num())
        .var(q("PediFch"), date())
        .var(q("PediNro"), num());
    const auto rule = [](RecordScreen& s) {
        if (s.sectionMode(s.currentSection()) == QLatin1String("INS"))
            return s.missing(q("Comprobante"));
        return !posted(s);
    };
    d.section(53271, q("DOCUME"))
        .notNavigable()
        .title(q(" Comprobante "))
        .keyRule([rule](RecordScreen& s) {
            if (rule(s)) return true;
            // A document refused is not held: the key read's lock goes now.
            if (db().inTransaction()) db().commit();
            return false;
        })
        .confirmRule(rule)
        .lookup(q("DEUDOR"), q("Nro_deudor"), q("Nro_deudor"), q("Nom_deudor"), q("Nom_deudor"));
    d.key(q("DocuNro"), num(), Mask(q("9999999")), q("Número"));
    d.header();
    d.field(q("DocuFchEmi"), date(), Mask(q("99/99/9999")), q("Fecha")).readOnly();
    d.field(q("Nro_deudor"), num(), Mask(q("999999")), q("Cliente")).readOnly();
    d.readout(q("Nom_deudor"), txt(30), chars(30));
    d.field(q("DocuMoneda"), num(), Mask(q("99")), q("Moneda")).readOnly();
    d.field(q("DocuTotal"), num(2), Mask(q("999999999.99")), q("Total")).readOnly();
    d.field(q("DocuStatus"), num(), Mask(q("-9")), q("Estado")).readOnly();
    d.field(q("DocuNAsie"), num(), Mask(q("999999")), q("Asiento")).readOnly();
    d.field(q("CarpTipo"), txt(4), caps(4), q("Tipo de Carpeta"))
        .upper()
        .picker(q("wselctipo"))
        .handCurrent();
    d.prompt(q("CarpTipo"));
    d.confirmField();
    registerRecord(d);
}

// ---------------------------------------------------------------- wvdocrtftxt

// wvdocrtftxt: type, number. The document as text, a line per grid row.
void registerDocumentText() {
    ListDef d("wvdocrtftxt", "WVDocRtfTxt", q("Comprobante en Texto"), 5328);
    d.filter("Tip", txt(7), caps(7), q("Tipo ="));
    d.filter("Nro", num(), Mask(q("9999999")), q("Número ="));
    d.on("START", [](ListScreen& s) {
        const Args* a = s.launcherArguments();
        if (!a) return;
        s[q("Tip")] = tipArg(*a);
        s[q("Nro")] = nroArg(*a);
        for (const char* f : {"Tip", "Nro"}) s.field(q(f))->old = s[q(f)];
    });
    d.fillFromList();
    d.column(q(" Texto "), q("Linea"), txt(kTextWidth), chars(kTextWidth));
    d.onLoad([](ListScreen& s) {
        if (!Context::instance().hasDb()) return 1;
        for (const QString& line : documentText(db(), s.str(q("Tip")), int(s.integer(q("Nro"))))) {
            s[q("Linea")] = Value(Text(kTextWidth, line));
            if (s.append() == 2) return 2;
        }
        return 1;
    });
    // The text as shown, to the destination the clerk chooses: the preview,
    // a printer or a file (RTF and TXT among them).
    d.on("IMPRIMIR", [](ListScreen& s) {
        std::vector<report::Row> rows;
        const int at = s.rowVarIndex(q("Linea"));
        for (int r = 0; r < s.rowCount(); ++r) rows.push_back({s.cell(r, at)});
        OutputChoice c;
        issueReport(q("Comprobante"), true, c, [&] {
            Report r(q("Comprobante ") + docName(s.str(q("Tip")), s.integer(q("Nro"))));
            r.rows(std::move(rows), {q("Linea")})
                .column(QString(), kTextWidth, QString(), 0)
                .noGrandTotal();
            return r;
        });
    });
    d.without({q("Agregar"), q("Eliminar"), q("Editar"), q("Visualizar"), q("Elegir")});
    d.pattern(Pattern::None);
    registerList(d);
}

}  // namespace

// ---------------------------------------------------------------- the text

namespace {

QString right(const QString& s, int width) {
    return s.rightJustified(width, QLatin1Char(' '));
}

QString amount(const Num& n, const char* mask = "-999,999,999.99") {
    return Mask(q(mask)).format(Value(n)).trimmed();
}

}  // namespace

QStringList documentText(data::Database& d, const QString& tip, int nro) {
    const Value vtip = Value(Text(7, tip)), vnro = Value(Num(nro));
    auto& head = d.prepare(
        q("wvdocrtftxt_head"),
        q("SELECT T1.[DocuFchEmi], T1.[Nro_deudor], coalesce(T2.[Nom_deudor], '') AS "
          "[Nom_deudor], T1.[DocuMoneda], coalesce(T3.[Simbolo_mo], '') AS [Simbolo_mo], "
          "T1.[DocuDto1], T1.[DocuDto2], T1.[DocuTotal], T1.[DocuComent], T1.[DocuAfcTip], "
          "T1.[DocuAfcNro], T1.[DocuStatus] FROM [DOCUME] T1 WITH (NOLOCK) LEFT JOIN [DEUDOR] T2 "
          "WITH (NOLOCK) ON T2.[Nro_deudor] = T1.[Nro_deudor] LEFT JOIN [MONEDA] T3 WITH "
          "(NOLOCK) ON T3.[Cod_moneda] = T1.[DocuMoneda] WHERE (T1.[DocuTip] = ?) AND "
          "(T1.[DocuNro] = ?) "));
    head.bind(0, vtip).bind(1, vnro);
    if (head.fetchFirst() != data::kRow) {
        head.close();
        return {q(kNoDocument).arg(docName(tip, nro))};
    }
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
    out << docName(tip, nro).leftJustified(kTextWidth - 18) + q("Fecha: ") + formatDate(emi);
    out << q("Cliente: %1 %2").arg(deudor).arg(nom);
    out << q("Moneda: %1 %2").arg(moneda).arg(simbolo).trimmed();
    out << q("Estado: %1").arg(status < 0 ? q("No Confirmado") : q("Confirmado"));
    if (!afcTip.isEmpty() || afcNro != 0) out << q("Afecta a: ") + docName(afcTip, afcNro);
    if (!coment.isEmpty()) out << q("Comentario: ") + coment;
    out << rule;
    out << q("Producto").leftJustified(16) + q("Descripción").leftJustified(25) +
               right(q("Cantidad"), 12) + right(q("Precio"), 12) + right(q("IVA %"), 7) +
               right(q("Importe"), 14);
    const std::vector<docs::StoredLine> lines = docs::storedLines(d, tip, nro);
    for (const docs::StoredLine& sl : lines) {
        const docs::Line& l = sl.line;
        const Num each = Num::multiply(l.qty, l.price, 2) - l.bonus;
        out << l.prod.toString().leftJustified(16) + sl.name.left(24).leftJustified(25) +
                   right(amount(l.qty, "-999,999.9999"), 12) +
                   right(amount(l.price, "-9,999,999.99999"), 12) +
                   right(amount(l.rate, "99.99"), 7) + right(amount(each), 14);
        if (!l.bonus.isZero())
            out << QString(16, QLatin1Char(' ')) + q("Bonificación ") + amount(l.bonus);
    }
    out << rule;
    const docs::Totals t = docs::totals(docs::linesOf(lines), dto1, dto2);
    const auto totalLine = [&](const QString& label, const Num& n) {
        out << right(label, kTextWidth - 20) + right(amount(n), 20);
    };
    if (!dto1.isZero()) totalLine(q("Descuento 1 %"), dto1);
    if (!dto2.isZero()) totalLine(q("Descuento 2 %"), dto2);
    totalLine(q("Neto"), t.net);
    for (const auto& [rate, part] : t.byRate)
        if (!part.vat.isZero()) totalLine(q("IVA %1 %").arg(amount(rate, "99.99")), part.vat);
    totalLine(q("Total ") + simbolo, total);
    return out;
}

void registerDeliveryPrograms() {
    Registry& r = Registry::instance();
    r.add(q("ppacking"), packingList, q("PPacking"));
    r.add(q("rrotulo"), documentLabels, q("RRotulo"));
    r.add(q("rrotuwks"), dayLabels, q("RRotuWks"));
    registerElaboration();
    registerDeliveryDay();
    registerFolderData();
    registerDocumentText();
    registerDocumentTypePicker();
}

}  // namespace vuk::sales
