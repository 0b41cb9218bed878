// The internal-audit extractions dialog (weai): one extraction code, laid
// out by 'CHEQUEAR' as a period, a single date or the stock inventory, to a
// file or to Excel.

#include "framework/frames/param.h"
#include "reports/accounting/parts.h"
#include "values/utf8.h"

namespace vuk::accounting {

using namespace ui;

namespace {

// Offers the audit extraction codes in one parameter dialog and turns the chosen code into a
// report program and its arguments. The code acts at two moments: CHEQUEAR shows the fields its
// layout needs, and POSTENTER splits it into InfTit and InfSti, from which runOf names the
// program. ENTER fixes the output to XLS and goes on to POSTENTER, where the checks must pass
// before the dispatch.
enum class Layout { Period, DateOnly, Inventory };

// A code outside these three, an empty one included, counts as a period, so a new code needs a
// line here only when its layout differs.
Layout layoutOf(const QString& code) {
    if (code == QLatin1String("0701") || code == QLatin1String("0702")) return Layout::DateOnly;
    if (code == QLatin1String("0402")) return Layout::Inventory;
    return Layout::Period;
}

QString code(DialogScreen& s) {
    return s.str(QStringLiteral("extrae")).trimmed();
}

// Hidden fields keep their values, so a layout shown again shows them.
void chequear(DialogScreen& s) {
    const Layout l = layoutOf(code(s));
    // The layouts without a period work with one date: DFch stays as that date under another
    // label, and HFch is hidden.
    if (Field* f = s.field(QStringLiteral("DFch")))
        f->label = l == Layout::Period ? u("Período") : u("A la Fecha");
    if (Field* f = s.field(QStringLiteral("HFch"))) f->visible = l == Layout::Period;
    for (const char* name : {"CMon", "Crit"})
        if (Field* f = s.field(QString::fromLatin1(name))) f->visible = l == Layout::Inventory;
    s.notify(Repaint);
}

// Chooses by the first two digits and, for 04 and 07, also by the last two. The listed names are
// the fields handed over, in the order the program reads them: 0103 gives peai0100 with DFch, HFch
// and InfSti 03, and there 03 selects the suppliers.
ParamRun runOf(DialogScreen& s, const QString&) {
    const QString tit = s.str(QStringLiteral("InfTit")), sti = s.str(QStringLiteral("InfSti"));
    const QStringList period{"DFch", "HFch"};
    if (tit == QLatin1String("01")) return {QStringLiteral("peai0100"), {"DFch", "HFch", "InfSti"}};
    if (tit == QLatin1String("02")) return {QStringLiteral("peai0201"), period};
    if (tit == QLatin1String("03")) return {QStringLiteral("peai0301"), period};
    if (tit == QLatin1String("04"))
        return sti == QLatin1String("01")
                   ? ParamRun{QStringLiteral("peai0401"), period}
                   : ParamRun{QStringLiteral("peai0402"), {"DFch", "CMon", "Crit"}};
    if (tit == QLatin1String("05")) return {QStringLiteral("peai0500"), period};
    if (tit == QLatin1String("06")) return {QStringLiteral("peai0600"), period};
    if (tit == QLatin1String("07"))
        return {
            // DFch is the only argument ahead of the output ones, which is why settlement looks
            // for its output from the second argument on.
            sti == QLatin1String("01") ? QStringLiteral("peai0701") : QStringLiteral("peai0702"),
            {"DFch"}};
    return {};
}

void weai() {
    ParamDef d("weai", "WEAI", u("Extracciones Auditoría Interna"), 262406);
    d.field("extrae", txt(4), Mask(), "Extraer :")
        .help("Extraer")
        .choices({{"0101", "Productos"},
                  {"0102", "Clientes"},
                  {"0103", "Proveedores"},
                  {"0104", "Stocks"},
                  {"0105", "Contabilidad"},
                  {"0701", u("Cancelación Facturas Ventas")},
                  {"0702", u("Cancelación Facturas Compras")},
                  {"0201", "Comercial - Ventas"},
                  {"0301", "Compras"},
                  {"0401", "Stock - Movimientos"},
                  {"0402", "Stock - Inventario"},
                  {"0501", "Personal"},
                  {"0601", "Asientos"}})
        .start(Value(Text(4, QStringLiteral("0101"))))
        .onChoose("CHEQUEAR");
    // Taking the day of the month away from today lands on the last day of the month before: on 15
    // May the dialog offers 1 January to 30 April.
    d.period("DFch", "HFch", u("Período"), [](const QDate& today) {
        return std::pair<Date, Date>{Date(today.year(), 1, 1), Date(today.addDays(-today.day()))};
    });
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    d.field("CMon", num(), Mask("99"), "Moneda").help("Cmon").picker("wselmone");
    d.field("Crit", txt(4), Mask(), "Criterio")
        .help("Crit")
        .choices({{"POND", "Ponderado"}, {"UCOM", "Ultima Compra"}})
        .start(Value(Text(4, QStringLiteral("POND"))));
    d.declareVar("InfTit", txt(2));
    d.declareVar("InfSti", txt(2));
    d.hide({"Pantalla", "Impresora"});
    d.exportsOnly();
    d.on("ENTER", [](DialogScreen& s) {
        s["out"] = Value(Text(3, QStringLiteral("XLS")));
        s.runEvent(QStringLiteral("POSTENTER"));
    });
    d.onQuiet("CHEQUEAR", chequear);
    // The period is checked only where the code has one: the single date's
    // hidden end reaches no program.
    d.check(
        [](DialogScreen& s) {
            // True means the check has failed and the message applies. Equal dates pass, so a
            // period of one day is accepted.
            return layoutOf(code(s)) == Layout::Period &&
                   s[QStringLiteral("HFch")].date() < s[QStringLiteral("DFch")].date();
        },
        u("Verificar Período"));
    d.reportBy(runOf);
    d.onQuiet("POSTENTER", [](DialogScreen& s) {
        const QString c = code(s);
        // 0402 becomes InfTit 04 and InfSti 02. Both must be set before the dispatch, since runOf
        // reads them and not extrae.
        s["InfTit"] = Value(Text(2, c.left(2)));
        s["InfSti"] = Value(Text(2, c.mid(2, 2)));
        const auto& def = static_cast<const ParamDef&>(s.def());
        if (paramChecksPass(s, def)) paramDispatch(s, def);
    });
    d.onStart([](DialogScreen& s) {
        s["CMon"] = 1;
        s["out"] = Value(Text(3, QStringLiteral("XLS")));
        // Run once at the start so that the visible fields agree with the opening code 0101, whose
        // layout hides CMon and Crit.
        s.runEvent(QStringLiteral("CHEQUEAR"));
    });
    registerParamDialog(d);
}

}  // namespace

void registerAuditDialog() {
    weai();
}

}  // namespace vuk::accounting
