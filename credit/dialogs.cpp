// The four credit-control dialogs: the account statement, pending credits,
// documents by type and collection control.

#include "credit/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"

namespace vuk::credit {

using namespace ui;

namespace {

// Blanks around the variable do not count, but upper and lower case do. A box is ticked when its
// variable holds "S".
bool is(DialogScreen& s, const char* var, const char* value) {
    return s.str(QString::fromLatin1(var)).trimmed() == QLatin1String(value);
}

// Returns nothing so that a validation can leave with "return refuse(...)". The repaint is asked
// for first, so values the check has changed are shown along with the message.
void refuse(DialogScreen& s, const QString& message) {
    s.notify(Repaint);
    s.error(message);
}

// Reads one row by a key of the dialog's own, without locks: whether it
// exists and, when asked, its second column.
bool readRow(const QString& name, const QString& sql, const Value& key, QString* second = nullptr) {
    // No database gives the same answer as no row, so the currency check of the statement refuses
    // in both cases.
    if (!Context::instance().hasDb()) return false;
    auto& st = Context::instance().db().prepare(name, sql);
    st.setRowLimit(1);
    st.bind(0, key);
    const bool found = st.fetchFirst() == data::kRow;
    // The query must select at least two columns when the second is asked for. Without a row the
    // caller's text is left untouched, and the statement is closed either way.
    if (found && second) *second = st.str(1);
    st.close();
    return found;
}

// ---------------------------------------------------------------- wctacte

// The file name the export file dialog gave, with ".txt" unless it already
// ends so: the dialog hands the name back with its extension, and a name
// accepted again must not grow.
QString txtName(const QString& name) {
    // "abril" becomes "abril.txt" and "Abril.TXT" stays as it is. A blank name would become
    // ".txt", so the caller tests for that before.
    const QString t = name.trimmed();
    return t.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? t : t + QLatin1String(".txt");
}

// The checks run in order and the first that fails shows its message and ends the run, so no
// report starts with values that were refused. After them the output and the format decide which
// program is called.
void validateStatement(DialogScreen& s) {
    // Equal ends are accepted here and in the period, for a single customer or a single day.
    if (s["HastaCli"].num() < s["DesdeCli"].num())
        return refuse(s, u("Verificar Rango de Clientes"));
    if (s["HastaFch"].date() < s["DesdeFch"].date()) return refuse(s, u("Verificar Período"));
    if (is(s, "IDDocs", "N") && is(s, "IComent", "S"))
        return refuse(s, u("No se Puede Incluir Comentario sin Detalle de Comprobantes"));
    if (!readRow(QStringLiteral("wctacte.moneda"),
                 QStringLiteral("SELECT [Cod_moneda] FROM [MONEDA] WITH (NOLOCK) WHERE "
                                "([Cod_moneda] = ?) ORDER BY [Cod_moneda] "),
                 Value(int(s["Mon"].toInt()))))
        return refuse(s, u("Código de Moneda Desconocido"));
    // Offered as the long loops offer it; its answer stops nothing here.
    offerCancel();
    // The program gets the flag itself, not a copy, and writes its answer there. It starts at 0,
    // so an answer that is not written counts as not enabled.
    Value flag(0);
    s.call(QStringLiteral("pifsist"), {Arg::byValue(text(3, "CYF")), flag});
    if (is(s, "ICtaD", "S") && flag.toInt() == 0) {
        // The box is cleared before refusing, so accepting the dialog again is not stopped by the
        // same check.
        s["ICtaD"] = text(1, "N");
        return refuse(s, u("No está Habilitada Cuenta Documentada"));
    }
    const QString out = s.str(QStringLiteral("out")).trimmed();
    // The screen output never carries the correspondence heading. The variable itself is changed,
    // so the box stays cleared in the dialog afterwards.
    if (out == QLatin1String("SCR")) s["ICCorr"] = text(1, "N");
    if (out == QLatin1String("TXT")) {
        // The file dialog writes the chosen name into CFileN. If it comes back blank the name is
        // left alone, and the test on CFileN further down then keeps the export from running.
        s.call(QStringLiteral("wexpxls"), {s["CFileN"], Arg::byValue(text(3, "TXT"))});
        if (!s.str(QStringLiteral("CFileN")).trimmed().isEmpty())
            s["CFileN"] =
                Value(Text(kStatementFileWidth, txtName(s.str(QStringLiteral("CFileN")))));
    }
    const bool paper = out == QLatin1String("SCR") || out == QLatin1String("PRN");
    // Passes the dialog's variables themselves and not copies, in the order of the names given.
    // The called programs take them by position, so each list has to follow its own program's
    // order.
    const auto vars = [&s](std::initializer_list<const char*> names) {
        std::vector<Arg> a;
        for (const char* n : names) a.emplace_back(s[QString::fromLatin1(n)]);
        return a;
    };
    const int fmt = int(s["Fmt"].toInt());
    if (fmt == 1) {
        // Format 1 is the only one that can be mailed or written to a file. pctactex takes the
        // message and two of the boxes before the output and rctacte takes them after it, so the
        // two lists are not interchangeable.
        if (out == QLatin1String("SND") ||
            (out == QLatin1String("TXT") && !s.str(QStringLiteral("CFileN")).trimmed().isEmpty()))
            s.call(QStringLiteral("pctactex"),
                   vars({"Mon", "DesdeFch", "HastaFch", "DesdeCli", "HastaCli", "IDDocs", "IBSald",
                         "IHAfct", "ICCorr", "CMsg", "ICtaD", "IComent", "out", "CFileN", "Resp",
                         "Despreciar"}));
        else if (paper)
            s.call(QStringLiteral("rctacte"),
                   vars({"Mon", "DesdeFch", "HastaFch", "DesdeCli", "HastaCli", "IDDocs", "IBSald",
                         "IHAfct", "ICCorr", "out", "CMsg", "ICtaD", "IComent", "Resp",
                         "Despreciar"}));
    } else if (!paper) {
        // Formats other than 1 go to the screen or the printer only. For a file this comes after
        // the name has been asked for.
        refuse(s, u("Este formato de reporte no es exportable"));
        return;
    } else if (fmt == 3) {
        // This format alone receives ISaFaAn, placed between ICCorr and the output.
        s.call(QStringLiteral("rctact3"),
               vars({"Mon", "DesdeFch", "HastaFch", "DesdeCli", "HastaCli", "IDDocs", "IBSald",
                     "IHAfct", "ICCorr", "ISaFaAn", "out", "CMsg", "ICtaD", "IComent", "Resp",
                     "Despreciar"}));
    } else {
        // Format 2 runs rctact2 and 4 runs rctact6; what remains, which among the choices offered
        // is 5, runs rctacte5.
        const char* program = fmt == 2 ? "rctact2" : fmt == 4 ? "rctact6" : "rctacte5";
        s.call(QString::fromLatin1(program),
               vars({"Mon", "DesdeFch", "HastaFch", "DesdeCli", "HastaCli", "IDDocs", "IBSald",
                     "IHAfct", "ICCorr", "out", "CMsg", "ICtaD", "IComent", "Resp", "Despreciar"}));
    }
    s.notify(Repaint);
}

// Describes the dialog and hands it over for registration. The output buttons do not run a report
// directly: they set the output and go through VALIDAR, so that the checks apply to each of them.
void wctacte() {
    ParamDef d("wctacte", "WCtaCte", u("Resumen de Cuenta"), 262303);
    d.field("DesdeCli", num(), Mask("999,999"), "Clientes").picker("wseldeud");
    d.field("HastaCli", num(), Mask("999,999"), "-").picker("wseldeud");
    d.period("DesdeFch", "HastaFch");
    d.field("Mon", num(), Mask("99"), "Moneda").picker("wselmone");
    d.field("Despreciar", num(2), Mask("99.99"), "Desp. <");
    d.field("Fmt", num(), Mask(), "Formato")
        .choices({{"1", "Totales y Pendientes"},
                  {"2", "Debe y Haber"},
                  {"3", "Debe Haber Saldo"},
                  {"4", "Tot. Pend. Socios"},
                  {"5", "Con Carpeta"}});
    const std::pair<const char*, const char*> boxes[] = {
        {"IDDocs", " Detalle de Comprobantes"},
        {"IComent", " Comentario de Comprobantes "},
        {"IHAfct", " Historia de Afectación "},
        {"IBSald", " Balance de Saldos"},
        {"ICtaD", " Cuenta Documentada "},
        {"ICCorr", " Cabezal Para Correspondencia"},
        {"ISaFaAn", " Incluye Saldo Previo de Comprobantes (Solo Debe, Haber y Saldo)"},
    };
    d.field("Incluye", txt(1), Mask(), "Incluye:").labelOnly();
    for (const auto& [var, caption] : boxes)
        d.field(QString::fromLatin1(var), txt(1), Mask(), u(caption)).checkBox();
    d.field("CMsg", txt(40), chars(40), "Mensaje");
    // These two have no field on the screen, but the validation passes them to the report programs
    // and the file dialog, so they need a type and a width.
    d.declareVar("CFileN", txt(kStatementFileWidth));
    d.declareVar("Resp", txt(1));
    // Each field's topic is its own name.
    for (const char* f :
         {"DesdeCli", "HastaCli", "DesdeFch", "HastaFch", "Mon", "Despreciar", "Fmt", "IDDocs",
          "IComent", "IHAfct", "IBSald", "ICtaD", "ICCorr", "ISaFaAn", "CMsg"})
        d.helpTopics({{f, f}});
    // Accepting today as the start makes the period today alone.
    if (Field* f = d.findField("DesdeFch")) {
        // Adjusts and never refuses: it answers true in each case. If the start is another day the
        // end is left as typed.
        f->check = [](Screen& s) {
            if (s["DesdeFch"].date() == Date(services().today())) {
                s["HastaFch"] = s["DesdeFch"];
                s.notify(Repaint);
            }
            return true;
        };
    }
    d.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "MAIL"});
    d.tooltip("Elegir", "Seleccionar Moneda y Cliente");
    d.hide({"Excel"});
    // Makes the handler for one output code. It keeps just the pointer, which is valid because the
    // codes passed are string literals and live as long as the program.
    const auto ask = [](const char* out) {
        return [out](DialogScreen& s) {
            s["out"] = text(3, out);
            s.runEvent(QStringLiteral("VALIDAR"));
        };
    };
    d.on("ENTER", ask("SCR"));
    d.on("PANTALLA", ask("SCR"));
    d.on("IMPRESORA", ask("PRN"));
    d.on("ARCHIVO", ask("TXT"));
    d.on("MAIL", ask("SND"));
    d.on("EXCEL", [](DialogScreen&) {});
    d.onQuiet("VALIDAR", validateStatement);
    d.menuOrder = {"PANEL ID ON/OFF", "PANTALLA", "ARCHIVO", "EXCEL",
                   "IMPRESORA",       "MAIL",     "ELEGIR"};
    // Gives the starting values each time the dialog opens. The output is emptied, as the button
    // pressed will set it.
    d.onStart([](DialogScreen& s) {
        s["out"] = Value(Text(3));
        QString message;
        // The stored message is copied into the dialog when its row exists; otherwise CMsg keeps
        // what it had.
        if (readRow(QStringLiteral("prefve_prefcctems"),
                    QStringLiteral("SELECT [PrefCod], [PrefCCteMs] FROM [PREFVE] WITH (NOLOCK) "
                                   "WHERE [PrefCod] = 0 ORDER BY [PrefCod] "),
                    Value(), &message)) {
            s["CMsg"] = Value(Text(40, message));
            offerCancel();
        }
        s["Mon"] = 1;
        s["DesdeCli"] = 1;
        s["HastaCli"] = 999999;
        s["IDDocs"] = text(1, "S");
        s["IHAfct"] = text(1, "N");
        s["ICCorr"] = text(1, "N");
        s["IBSald"] = text(1, "S");
        s["ICtaD"] = text(1, "N");
        s["IComent"] = text(1, "N");
        // pgetctip writes the description of type COAC into this variable. If there is one the
        // dialog starts with format 5, and if it stays blank with format 1.
        Value description(Text(30));
        s.call(QStringLiteral("pgetctip"), {Arg::byValue(text(4, "COAC")), description});
        s["Fmt"] = description.str().trimmed().isEmpty() ? 1 : 5;
        s["ISaFaAn"] = text(1, "N");
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wvcredpend

void wvcredpend() {
    // The range handed to the period is open at the start and closed at today.
    const auto lockToToday = [](const QDate& today) {
        return std::pair<Date, Date>(Date(), Date(today));
    };
    ParamDef d("wvcredpend", "WVCredPend", u("Créditos Pendientes Clientes"), 263854);
    d.period("DFch", "HFch", u("Período"), lockToToday);
    d.field("darea", num(), Mask("9999"), "Areas").help("Darea").picker("wselarea");
    d.field("harea", num(), Mask("9999"), "-").help("Harea").picker("wselarea");
    d.field("Despre", num(2), Mask("99.99"), "Despreciar <").help("Despreciar");
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    d.outputs({"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "GRAPHIC"});
    d.without({"Graphic"});
    d.tooltip("Pantalla", "Emitir por Pantalla");
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.checkRange("darea", "harea", u("Verificar rango de areas"));
    d.reportBy([](DialogScreen&, const QString& out) {
        // The graph has nothing defined to show.
        if (out == QLatin1String("GRP")) return ParamRun{QString(), {}, TailForm::FileFormatDest};
        return ParamRun{QStringLiteral("pvcredpend"),
                        {"DFch", "HFch", "darea", "harea", "Despre"},
                        TailForm::FileFormatDest};
    });
    d.onStart([](DialogScreen& s) {
        // The start date is emptied and then passed to pfecbloq as the variable itself, so the
        // program can fill it in.
        s["DFch"] = Value(Date());
        s.call(QStringLiteral("pfecbloq"), {s["DFch"]});
        s["darea"] = 0;
        s["harea"] = 9999;
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wrexti2

}  // namespace

// The list is built at the first call and kept, so the reference stays valid for the caller. The
// numbers are the stored codes and have gaps; new entries need their real code, not the next
// position.
const std::vector<std::pair<int, const char*>>& collectorChoices() {
    static const std::vector<std::pair<int, const char*>> list{
        {0, "TODOS"},
        {1, "OFICINA"},
        {2, "OCA"},
        {3, "VISA"},
        {4, "MASTER"},
        {5, "CABAL"},
        {7, "CREDITEL"},
        {8, "BANCO CENTRAL"},
        {9, "COBRADOR"},
        {10, "BROU"},
        {11, "RED DE COBRANZA"},
        {13, "OPP"},
        {14, "PRESIDENCIA"},
        {18, "ISUSA"},
        {25, "CREDITOS DIRECTOS"},
        {26, "PASSCARD"},
        {27, "AUTE"},
        {29, "AMERICAN EXPRESS"},
        {32, "PODER JUDICIAL"},
        {33, "SUTEL"},
        {34, "BPS - ONAJPU"},
        {36, "HABERES"},
        {37, "HUMANA"},
        {38, "SCOTIABANK"},
        {39, "MINISTERIO DE SALUD PUBLICA"},
        {41, "EMPOLE"},
        {43, "ANTEL"},
        {102, "OCA BL "},
        {103, "VISA BL "},
        {104, "MASTER BL"},
        {105, "CABAL BL "},
        {107, "CREDITEL BL"},
        {125, "CRED DIR BL"},
        {126, "PASSCARD BL"},
        {202, "OCA PR"},
        {203, "VISA PR"},
        {204, "MASTER PR"},
        {205, "CABAL PR"},
        {207, "CREDITEL PR "},
        {225, "CRED. DIR. PR   "},
        {226, "PASSCARD PR"},
        {302, "OCA PP"},
        {303, "VISA PP"},
        {304, "MASTERCARD PP"},
        {305, "CABAL PP"},
        {307, "CREDITEL PP"},
        {325, "CREDITOS DIRECTOS PP"},
        {326, "PASSCARD PP"},
        {402, "OCA SP AC SGURO "},
        {403, "VISA SP AC SEGURO"},
        {404, "MASTER SP AC SEGURO"},
        {405, "CABAL SP AC SEG PESOS"},
        {406, "CABAL SP AC SEG DOLARES"},
        {407, "CREDITEL SP AC SEGURO"},
    };
    return list;
}

namespace {

void wrexti2() {
    ParamDef d("wrexti2", "WReXTi2", u("Panel de Reporte por Tipos"), 262424);
    d.period("DesdeF", "HastaF");
    d.field("Tip", txt(7), caps(7), "Tipo").upper().picker("wseltdoc");
    d.field("HTip", txt(7), caps(7), "-").help("Htip").upper().picker("wseltdoc");
    d.field("Cli", num(), Mask("999,999"), "Cliente").picker("wseldeud");
    // The field wants pairs of texts, so each code is turned into its digits and the value chosen
    // is still the code.
    std::vector<std::pair<QString, QString>> collectors;
    for (const auto& [code, name] : collectorChoices())
        collectors.emplace_back(QString::number(code), u(name));
    d.field("DCob", num(), Mask(), "Cobrador").help("Dcob").choices(std::move(collectors));
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    // A single type is typed once: leaving the first copies it to the last.
    if (Field* f = d.findField("Tip")) {
        // Each time the first type is left the last one is overwritten, so a range has to be typed
        // from left to right.
        f->check = [](Screen& s) {
            s["HTip"] = s["Tip"];
            s.notify(Repaint);
            return true;
        };
    }
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Elegir", "Seleccionar Tipo o Cliente");
    d.tooltip("Pantalla", "Emitir por Pantalla");
    const QString noType = u("Debe Indicarse Tipo de Comprobante");
    d.check([](DialogScreen& s) { return s.str("Tip").trimmed().isEmpty(); }, noType);
    d.check([](DialogScreen& s) { return s.str("HTip").trimmed().isEmpty(); }, noType);
    d.checkEmptyDate("HastaF", u("Debe Indicarse la Fecha Final"));
    d.checkPeriod("DesdeF", "HastaF", u("La Fecha Final debe ser Igual o Posterior"));
    // With a customer the report that runs is rreporti, which is given a destination but no file
    // or format, so the two file outputs are refused beforehand.
    d.check(
        [](DialogScreen& s) {
            const QString out = s.str("out").trimmed();
            return s["Cli"].toInt() > 0 &&
                   (out == QLatin1String("FIL") || out == QLatin1String("MSE"));
        },
        u("Si se indica un cliente los medios son pantalla o impresora"));
    // A customer above 0 selects the report of that customer, which receives the first type and
    // the period but neither the last type nor the collector. With 0 the range of types and the
    // collector are used.
    d.reportBy([](DialogScreen& s, const QString&) {
        if (s["Cli"].toInt() > 0)
            return ParamRun{
                QStringLiteral("rreporti"), {"Cli", "Tip", "DesdeF", "HastaF"}, TailForm::Dest};
        return ParamRun{QStringLiteral("rrexti3"),
                        {"Tip", "HTip", "DesdeF", "HastaF", "DCob"},
                        TailForm::DestFileFormat};
    });
    d.excelTitle(u("Reporte por Tipos"));
    // Sets the output before raising the event, because the check on customer and output reads it.
    d.on("ARCHIVO", [](DialogScreen& s) {
        s["out"] = text(3, "FIL");
        s.runEvent(QStringLiteral("POSTENTER"));
    });
    d.onStart([](DialogScreen& s) {
        s["Tip"] = Value(Text(7));
        s["HTip"] = Value(Text(7));
        s["Cli"] = 0;
        s["DCob"] = 0;
    });
    registerParamDialog(d);
}

// ---------------------------------------------------------------- wctrlcob

bool collectionType(const QString& t) {
    // The comparison is exact and over the whole text. The names go through u() because one of
    // them has a letter outside ASCII.
    for (const char* c : {"PAGO", "SEÑA", "NCRF", "DEVO", "CCDO"})
        if (t == u(c)) return true;
    return false;
}

void wctrlcob() {
    ParamDef d("wctrlcob", "WCtrlCob", u("Panel de Control de Cobranza"), 262306);
    d.period("DesdeF", "HastaF");
    d.field("DSuc", num(), Mask("999"), "Sucursales").help("Dsuc").picker("wselsucu");
    d.field("HSuc", num(), Mask("999"), "-").help("Hsuc").picker("wselsucu");
    d.field("Mon", num(), Mask(), "Moneda")
        .help("Mon")
        .choices({{"1", "Pesos"}, {"2", u("Dólares")}})
        .picker("wselmone")
        .handing(Value(1));
    d.field("ICConf", txt(1), Mask(), " Incluye Comprobantes Confirmados")
        .help("Icconf")
        .checkBox();
    d.field("ICNoCo", txt(1), Mask(), " Incluye Comprobantes No Confirmados")
        .help("Icnoconf")
        .checkBox();
    d.field("IDocAs", txt(1), Mask(), " Incluye Documentos de Pago").help("Idocaso").checkBox();
    d.field("T", txt(4), caps(4), u("Tipo de Comprobante (´´=Todos)")).help("T").upper();
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Elegir", "Elegir Moneda o Sucursal");
    d.check([](DialogScreen& s) { return s["Mon"].toInt() < 1 || s["Mon"].toInt() > 2; },
            u("Debe Especificarse la Moneda"));
    d.checkEmptyDate("HastaF", u("Debe Especificarse la Fecha Final"));
    d.checkPeriod("DesdeF", "HastaF", u("La Fecha Final debe ser Igual o Posterior"));
    d.checkRange("DSuc", "HSuc", u("Verificar Rango de Sucursales"));
    // At least one of the two boxes must be ticked, as with neither no document could qualify.
    d.check([](DialogScreen& s) { return !is(s, "ICConf", "S") && !is(s, "ICNoCo", "S"); },
            u("No Existen Comprobantes que Cumplan las Condiciones"));
    // Only four blanks mean every type; anything else is compared whole.
    d.check(
        [](DialogScreen& s) {
            const QString t = s.str("T");
            // The text is padded to four characters before the comparison: "PAG" becomes "PAG "
            // and is refused, while "PAGO" passes.
            return !t.trimmed().isEmpty() && !collectionType(t.leftJustified(4, QLatin1Char(' ')));
        },
        u("Sólo PAGOs, SEÑAs, NCRFs, DEVOs y CCDOs"));
    // Two choices pick among four programs. Without a type it is rctrlcob on paper or screen and
    // pexctrco for the rest; with a type, rctrcobd and pexctrcd.
    d.reportBy([](DialogScreen& s, const QString& out) {
        const bool all = s.str("T").trimmed().isEmpty();
        const bool paper = out == QLatin1String("SCR") || out == QLatin1String("PRN");
        QStringList values{"DesdeF", "HastaF", "DSuc", "HSuc", "Mon", "ICConf", "ICNoCo"};
        // The type goes in just before IDocAs, and only for the programs that take it. Since
        // values are passed by position, adding it elsewhere would shift the others.
        if (!all) values << "T";
        values << "IDocAs";
        const char* program =
            all ? (paper ? "rctrlcob" : "pexctrco") : (paper ? "rctrcobd" : "pexctrcd");
        return ParamRun{QString::fromLatin1(program), values,
                        paper ? TailForm::Dest : TailForm::FileFormatDest};
    });
    // Both confirmation boxes start ticked and the type blank, so accepting the dialog unchanged
    // meets those two checks.
    d.onStart([](DialogScreen& s) {
        s["DSuc"] = 1;
        s["HSuc"] = 99;
        s["Mon"] = 1;
        s["ICConf"] = text(1, "S");
        s["ICNoCo"] = text(1, "S");
        s["T"] = Value(Text(4));
    });
    registerParamDialog(d);
}

}  // namespace

// Each call builds its dialog's definition and registers it; none of them depends on another
// having run first.
void registerDialogs() {
    wctacte();
    wvcredpend();
    wrexti2();
    wctrlcob();
}

}  // namespace vuk::credit
