/*
 * Collects a period and options for three sales jobs and runs them: a list of invoices by branch,
 * a batch confirmation of cash invoices, and a list of cash documents still pending. Each dialog
 * refuses bad combinations, then hands its variables by position to a program, so the order in the
 * dialog and the argument numbers read in the program must change together. The two lists only
 * read and build a report; the batch confirms one document after another. Dialogs and programs
 * meet by program name and share the cash type pattern and the open database.
 */
#include "sales/dialogs.h"

#include "data/database.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/program_table.h"
#include "framework/core/services.h"
#include "framework/frames/param.h"
#include "framework/output/report.h"
#include "sales/entry.h"
#include "values/utf8.h"

namespace vuk::sales {

using namespace ui;

namespace {

// Cash sales are the invoices of the "FCDO" types; the other invoices are
// on credit.
const char* const kCash = "FCDO%";

// ---------------------------------------------------------------- wctrlfact

void wctrlfact() {
    ParamDef d("wctrlfact", "WCtrlFact", u("Panel de Control Facturación"), 262307,
               ParamKind::OldForm);
    d.period("DesdeF", "HastaF");
    d.field("DSuc", num(), Mask("999"), "Sucursales").help("Dsuc").picker("wselsucu");
    d.field("HSuc", num(), Mask("999"), "-").help("Hsuc").picker("wselsucu");
    d.field("tip", num(), Mask(), "Tipo:")
        .help("Tip")
        .choices({{"1", "Contado"}, {"2", u("Crédito")}});
    d.field("ICConf", txt(1), Mask(), " Incluye Comprobantes Confirmados")
        .help("Icconf")
        .checkBox();
    d.field("ICNoCo", txt(1), Mask(), " Incluye Comprobantes No Confirmados")
        .help("Icnoconf")
        .checkBox();
    d.tooltip("Elegir", "Seleccionar Sucursal");
    d.checkEmptyDate("HastaF", "Debe Especificarse la Fecha Final");
    d.checkPeriod("DesdeF", "HastaF", "La Fecha Final debe ser Igual o Posterior");
    d.checkRange("DSuc", "HSuc", "Verificar Rango de Sucursales");
    // A check function returns true when the values must be refused. With both boxes off rctrlfac
    // would add no status condition and list every status, so the run is stopped here.
    d.check(
        [](DialogScreen& s) {
            return s.str("ICConf") != QLatin1String("S") && s.str("ICNoCo") != QLatin1String("S");
        },
        "No Existen Comprobantes que Cumplan las Condiciones");
    // This order is rctrlfac's argument order: tip arrives as argument 4, ICConf as 5 and ICNoCo
    // as 6.
    d.report("rctrlfac", {"DesdeF", "HastaF", "DSuc", "HSuc", "tip", "ICConf", "ICNoCo"});
    // An untouched dialog passes the branch and box checks. Branches from 100 up stay out until
    // the user raises HSuc.
    d.onStart([](DialogScreen& s) {
        s["DSuc"] = 0;
        s["HSuc"] = 99;
        s["tip"] = 1;
        s["ICConf"] = Value(Text(1, u"S"));
        s["ICNoCo"] = Value(Text(1, u"S"));
    });
    d.helpTopics({{"DesdeF", "Desdefch"}, {"HastaF", "Hastafch"}});
    registerParamDialog(d);
}

// rctrlfac: from, to, first and last branch, kind (1 cash, 2 credit), the
// confirmed and the unconfirmed ("S"/"N"), destination.
void rctrlfac(Args& a) {
    // Any text but "S" counts as off, and any kind but 2 counts as cash, so a kind of 0 gives the
    // cash list.
    const bool conf = arg(a, 5).str() == QLatin1String("S");
    const bool noConf = arg(a, 6).str() == QLatin1String("S");
    const bool cash = arg(a, 4).toInt() != 2;
    // A condition is added only when the two flags differ: confirmed alone asks for status 0,
    // unconfirmed alone for -1 or -8. With equal flags the text stays empty and all statuses are
    // listed.
    QString status;
    if (conf && !noConf) status = u(" AND DocuStatus = 0");
    if (noConf && !conf) status = u(" AND DocuStatus IN (-1, -8)");
    // "FC%" also matches the cash types, so credit needs a second pattern to take them out: a type
    // starting "FCDO" passes the first test and fails the second.
    const QString kind = cash ? u("DocuTip LIKE ?") : u("DocuTip LIKE ? AND DocuTip NOT LIKE ?");
    // Values are bound by position: dates, branches, then one pattern for cash or two for credit,
    // as the question marks stand in the query. The status text holds literals and needs no value.
    std::vector<Value> params{Value(arg(a, 0).date()), Value(arg(a, 1).date()),
                              Value(arg(a, 2).toInt()), Value(arg(a, 3).toInt())};
    if (cash) {
        params.push_back(Value(Text::of(u(kCash))));
    } else {
        params.push_back(Value(Text::of(u("FC%"))));
        params.push_back(Value(Text::of(u(kCash))));
    }
    // The SQL text varies with the three switches, so the statement name carries them too: cash
    // with confirmed only gives "rctrlfac.1.10". One fixed name would stand for several texts.
    const QString name = QStringLiteral("rctrlfac.%1.%2%3").arg(cash).arg(conf).arg(noConf);
    // The report groups on its first, hidden column, so the query must sort by branch first to
    // keep each branch's rows together.
    Report r(u("Control de Facturación"));
    r.param(u("Período"),
            QStringLiteral("%1 a %2")
                .arg(arg(a, 0).date().isEmpty() ? u("el inicio") : arg(a, 0).text().padded())
                .arg(arg(a, 1).text().padded()))
        .param("Sucursales",
               QStringLiteral("%1 a %2").arg(arg(a, 2).toInt()).arg(arg(a, 3).toInt()))
        .param("Tipo", cash ? u("Contado") : u("Crédito"))
        .query(name,
               u("SELECT SucuCod, DocuFchEmi, DocuTip, DocuNro, Nro_deudor, DocuMoneda, "
                 "DocuTotal, DocuStatus FROM DOCUME WITH (NOLOCK) WHERE DocuFchEmi BETWEEN ? "
                 "AND ? AND SucuCod BETWEEN ? AND ? AND ") +
                   kind + status + u(" ORDER BY SucuCod, DocuFchEmi, DocuTip, DocuNro"),
               params)
        .column("Sucursal", 3, "999", "SucuCod")
        .hidden()
        .column("Fecha", 10, "99/99/9999", "DocuFchEmi")
        .column("Tipo", 7, "", "DocuTip")
        .column(u("Número"), 7, "9999999", "DocuNro")
        .column("Cliente", 6, "999999", "Nro_deudor")
        .column("Mon", 3, "99", "DocuMoneda")
        .column("Total", 14, "99,999,999.99", "DocuTotal")
        .sum()
        .column("Estado", 13, "",
                [](const report::Row& row) {
                    // Index 7, counted from 0, is DocuStatus in the SELECT list; a column added
                    // before it shifts the index. Any status but 0 prints as not confirmed.
                    return Value(row[7].toInt() == 0 ? u("Confirmado") : u("No Confirmado"));
                })
        .group({0});
    r.run(outputFromArgs(a, TailForm::Dest));
}

// ---------------------------------------------------------------- wvprnbat

void wvprnbat() {
    const auto today = [](const QDate& d) { return std::pair<Date, Date>(Date(d), Date(d)); };
    ParamDef d("wvprnbat", "WvPrnBat", u("Confirmación Automática FCDOs"), 262493);
    d.period("DFch", "HFch", u("Período"), today);
    d.helpTopics({{"DFch", "Dfch"}, {"HFch", "Hfch"}});
    d.checkPeriod("DFch", "HFch", u("Verificar Período"));
    d.report("pvprnbat", {"DFch", "HFch"});
    d.closesAfterRun();
    // Only the Excel button shows, and it does nothing, as every output here.
    d.hide({"Pantalla", "Impresora", "Archivo"});
    for (const char* ev : {"PANTALLA", "IMPRESORA", "ARCHIVO", "EXCEL", "ELEGIR"})
        d.on(ev, [](DialogScreen&) {});
    // ENTER runs the confirmation itself, with no question and no output.
    d.on("ENTER", [](DialogScreen& s) {
        // The period is tested again because this handler calls the program itself. Equal dates
        // pass and give a period of one day.
        if (s["HFch"].date() < s["DFch"].date()) {
            s.notify(Repaint);
            s.error(u("Verificar Período"));
            return;
        }
        s.call("pvprnbat", {s["DFch"], s["HFch"]});
        s.close();
    });
    registerParamDialog(d);
}

// pvprnbat: confirms each unconfirmed cash invoice of the period, one
// transaction per document (confirm re-reads it under lock), and says how
// many it confirmed.
void pvprnbat(Args& a) {
    if (!Context::instance().hasDb()) return;
    auto& db = Context::instance().db();
    struct Doc {
        QString tip;
        int nro;
    };
    // The list is read to its end and the statement closed before the first confirm, since
    // confirming changes the very status the query filters on.
    std::vector<Doc> docs;
    // NOLOCK can return rows another session is still changing, so these are only candidates;
    // confirm decides on each.
    auto& st = db.prepare(QStringLiteral("pvprnbat.pending"),
                          u("SELECT DocuTip, DocuNro FROM DOCUME WITH (NOLOCK) WHERE DocuFchEmi "
                            "BETWEEN ? AND ? AND DocuTip LIKE ? AND DocuStatus IN (-1, -8) "
                            "ORDER BY DocuFchEmi, DocuTip, DocuNro"));
    st.bindAll({Value(arg(a, 0).date()), Value(arg(a, 1).date()), Value(Text::of(u(kCash)))});
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        docs.push_back({st.str(0), int(st.integer(1))});
    st.close();
    int done = 0;
    QStringList failed;
    for (const Doc& d : docs) {
        // Cancelling is offered between documents, so none is cut in half. After a cancel at the
        // fourth of ten, the first three keep their result and the count is still shown.
        if (offerCancel()) break;
        // A refused document does not stop the batch: its type, number and reason are kept for one
        // joint message at the end.
        QString error;
        if (docs::confirm(db, d.tip, d.nro, &error))
            ++done;
        else
            failed << QStringLiteral("%1 %2: %3").arg(d.tip.trimmed()).arg(d.nro).arg(error);
    }
    if (!failed.isEmpty()) services().error(failed.join(u("; ")));
    services().messageBox(QStringLiteral("Comprobantes confirmados: %1").arg(done),
                          u("Confirmación Automática FCDOs"), 64);
}

// ---------------------------------------------------------------- wconpen

void wconpen() {
    // The start lies five days before the given day and both ends count: day 15 gives 10 to 15,
    // six days.
    const auto lastDays = [](const QDate& d) {
        return std::pair<Date, Date>(Date(d.addDays(-5)), Date(d));
    };
    ParamDef d("wconpen", "WConPen", u("Emisión de Contados Pendientes"), 262738,
               ParamKind::OldForm);
    d.period("DFec", "HFec", u("Período"), lastDays);
    d.helpTopics({{"DFec", "Dfec"}, {"HFec", "Hfec"}});
    const std::vector<std::pair<QString, QString>> yesNo{{"N", "No"}, {"S", "Si"}};
    d.field("Comp", txt(1), Mask(), "Compras").help("Comp").choices(yesNo);
    d.field("Vent", txt(1), Mask(), "Ventas").help("Vent").choices(yesNo);
    d.tooltip("Pantalla", "Emitir por Pantalla");
    // Builds the refusal test for one variable. The name is captured by value because the test
    // runs after wconpen has returned.
    const auto notSN = [](const QString& var) {
        return [var](DialogScreen& s) {
            const QString v = s.str(var);
            return v != QLatin1String("S") && v != QLatin1String("N");
        };
    };
    d.check([](DialogScreen& s) { return s["HFec"].date() < s["DFec"].date(); },
            u("Verificar Período"));
    d.check(notSN("Comp"), "Verificar Compras");
    d.check(notSN("Vent"), "Verificar Ventas");
    // Both choices start as "N", so the user must switch at least one to "S" before the list can
    // run.
    d.check(
        [](DialogScreen& s) {
            return s.str("Comp") == QLatin1String("N") && s.str("Vent") == QLatin1String("N");
        },
        "Debe Seleccionar Ventas y/o Compras");
    d.check(
        [](DialogScreen& s) {
            const QString p = s.str("poi");
            return p != QLatin1String("P") && p != QLatin1String("I");
        },
        u("Verificar Medio de Emisión"));
    d.report("rconpen", {"DFec", "HFec", "Comp", "Vent"});
    d.closesAfterRun();
    d.onStart([](DialogScreen& s) {
        s["Comp"] = Value(Text(1, u"N"));
        s["Vent"] = Value(Text(1, u"N"));
    });
    registerParamDialog(d);
}

// rconpen: from, to, purchases and sales wanted ("S"/"N"), destination. The
// pending cash documents are the cash invoices ("FCDO" types) of the period
// not confirmed yet, of customers and of suppliers.
void rconpen(Args& a) {
    const Date from = arg(a, 0).date(), to = arg(a, 1).date();
    std::vector<report::Row> rows;
    // Runs one query and appends its rows, marked with their side. Both queries must return date,
    // type, number, account, currency and total in this order, because the columns are read by
    // position and the report names them once for both.
    const auto read = [&](const char* name, const QString& sql, const QString& side) {
        auto& st = Context::instance().db().prepare(QString::fromLatin1(name), sql);
        st.bindAll({Value(from), Value(to), Value(Text::of(u(kCash)))});
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            rows.push_back({Value(side), Value(st.date(0)), Value(st.str(1)), Value(st.integer(2)),
                            Value(st.integer(3)), Value(st.integer(4)), Value(st.num(5, 2))});
        st.close();
    };
    // Sales is argument 3 and purchases argument 2, yet sales are read first. Each side is
    // appended whole, which keeps the groups on "Origen" unbroken without a sort.
    if (arg(a, 3).str() == QLatin1String("S"))
        read("rconpen.sales",
             u("SELECT DocuFchEmi, DocuTip, DocuNro, Nro_deudor, DocuMoneda, DocuTotal FROM "
               "DOCUME WITH (NOLOCK) WHERE DocuFchEmi BETWEEN ? AND ? AND DocuTip LIKE ? AND "
               "DocuStatus < 0 ORDER BY DocuFchEmi, DocuTip, DocuNro"),
             u("Ventas"));
    if (arg(a, 2).str() == QLatin1String("S"))
        read("rconpen.purchases",
             u("SELECT CDocuFchEm, CDocuTip, CDocuNro, Nro_acreed, CDocuMoned, CDocuTotal FROM "
               "CDOCUM WITH (NOLOCK) WHERE CDocuFchEm BETWEEN ? AND ? AND CDocuTip LIKE ? AND "
               "CDocuStatu < 0 ORDER BY CDocuFchEm, CDocuTip, CDocuNro"),
             u("Compras"));
    // With an empty start date the heading says "el inicio" in place of a date.
    Report r(u("Contados Pendientes"));
    r.param(u("Período"), QStringLiteral("%1 a %2")
                              .arg(from.isEmpty() ? u("el inicio") : arg(a, 0).text().padded())
                              .arg(arg(a, 1).text().padded()))
        .rows(std::move(rows), {"Origen", "Fecha", "Tipo", "Numero", "Cuenta", "Moneda", "Total"})
        .column("Origen", 7, "", "Origen")
        .hidden()
        .column("Fecha", 10, "99/99/9999", "Fecha")
        .column("Tipo", 7, "", "Tipo")
        .column(u("Número"), 7, "9999999", "Numero")
        .column("Cuenta", 6, "999999", "Cuenta")
        .column("Mon", 3, "99", "Moneda")
        .column("Total", 14, "99,999,999.99", "Total")
        .sum()
        .group({0});
    r.run(outputFromArgs(a, TailForm::Dest));
}

}  // namespace

// The dialogs name their programs as text, so a program renamed here must be renamed in its dialog
// as well.
void registerDialogs() {
    wctrlfact();
    wvprnbat();
    wconpen();
    addPrograms({{"RCtrlFac", rctrlfac}, {"PvPrnBat", pvprnbat}, {"RConPen", rconpen}});
}

}  // namespace vuk::sales
