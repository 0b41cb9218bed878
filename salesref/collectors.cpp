// The collectors: their list (classic pattern), their record screen, the
// directory of each collector's customers and the collectors' accounts by
// currency.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "salesref/parts.h"
#include "values/utf8.h"

namespace vuk::salesref {

using namespace ui;

namespace {

inline constexpr int kHelp = 262463;
inline constexpr const char* kNoRight = "No tiene permiso para modificar imputación";

// The collector's code handed to a program; what comes back goes into the
// row's code cell alone.
ListFn withCode(const char* program) {
    // The closure keeps the pointer and not a copy of the text, so the name must outlive the list;
    // the string literals used below do.
    return [program](ListScreen& s) {
        s.call(u(program), {s["CodCobrad"]});
        s.saveTemp();
    };
}

// Defines the list and ties its events to programs by name. "tcobrad" and "wcobcli" take the row's
// code through withCode, whereas "tauxruco" gets no argument.
ListDef collectorList() {
    ListDef d("wtracobr", "WTraCobr", "Trabajar con Cobradores", kHelp);
    d.argument();
    d.filter("Codigo", num(), Mask("999"), u("Código >=")).help("Codcobra").helpContext(kHelp);
    d.filter("Nombre", txt(30), caps(30), "Nombre ::").upper().help("Nomcobra").helpContext(kHelp);
    // Codigo sets the lowest code and Nombre the beginning of the name, bound in that order. The
    // name is first in the SELECT although the screen shows the code first, because columns are
    // matched by variable name.
    d.statement(
        "SELECT [NomCobrad], [CodCobrad] FROM [COBRAD] WITH (NOLOCK) WHERE ([CodCobrad] >= ?) "
        "AND ([NomCobrad] LIKE ?) ORDER BY [CodCobrad] ",
        {Param::field("Codigo"), Param::prefix("Nombre", 30)});
    d.optionColumn(" Op. ");
    d.column(u(" Código "), "CodCobrad", num(), Mask("999")).helpContext(328012);
    d.column(" Nombre ", "NomCobrad", txt(30), chars(30)).upper().helpContext(328013);

    d.pattern(Pattern::Classic);
    d.tooltip("Agregar", "Ingresar Cobradores");
    d.tooltip("Editar", "1=Editar Cobradores");
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Imprimir", "2=Emite Reporte Agenda de Cliente por Cobrador")
        .picture("Imprimir", "agenda");
    d.addButton("Imputacion", "Imputacion", "Imputacion", "IMPUTACION");
    d.arrange({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Confirmar", "Salir",
               "Renovar", "Imprimir", "Imputacion", "Ayuda"});
    d.hide({"Eliminar", "Visualizar", "Elegir"});
    for (Key k : {Key::F9, Key::F10, Key::F11, Key::F12}) d.key(k, KeyAction::none());
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR",  "IMPRIMIR", "EDITAR",
                   "VISUALIZAR",      "ELIMINAR", "ELEGIR",   "IMPUTACION"};

    // The walk leaves the codes: the one reload after it brings them back blank.
    d.walkWith({u(kUnknownOption), false, WalkReload::OnceTop});
    d.option('1', withCode("tcobrad"));
    // Option 2 and the Imprimir button share one action, the directory of the row's collector,
    // just as option 1 and Editar share the record screen.
    d.option('2', withCode("wcobcli"));
    d.on("AGREGAR", [](ListScreen& s) {
        // Code 0 opens the record screen for a new collector, and the reload then shows him in the
        // list.
        s.call("tcobrad", {0});
        s.setReload(1);
    });
    d.on("EDITAR", withCode("tcobrad"));
    d.on("IMPRIMIR", withCode("wcobcli"));
    d.on("IMPUTACION", [](ListScreen& s) {
        Value& right = s.declare("Permiso", num());
        // The answer comes back through this variable. It is set to 0 before the call so that an
        // earlier grant cannot linger: if the program leaves it alone, the result is a refusal.
        right = Value(Num(0));
        s.call("ptienepermiso", {98, 4, right});
        if (right.toInt() == 0) {
            s.error(u(kNoRight));
            return;
        }
        // The row's collector is not passed on; he is chosen inside the screen, where the key has
        // a picker.
        s.call("tauxruco");
    });
    d.on("VISUALIZAR", nothing);
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", nothing);
    return d;
}

// ---------------------------------------------------------------- tcobrad

bool named(Screen& s, const QString& var) {
    // The value is trimmed before the test, so a name of blanks alone is refused like an empty
    // one.
    if (!s[var].str().trimmed().isEmpty()) return true;
    s.error(u("Debe Indicarse el Nombre"));
    return false;
}

// A collector's accounts go with him.
bool dropAccounts(RecordScreen& s) {
    auto& st = db().prepare(QStringLiteral("tcobrad.accounts"),
                            "DELETE FROM [COBIMP] WHERE [CodCobrad] = ? ");
    st.bindAll({s["CodCobrad"]});
    // Only a negative result is a failure. A collector without accounts deletes 0 rows, and that
    // counts as success.
    if (st.execute() >= 0) return true;
    s.error(st.lastError());
    return false;
}

// The screen for one collector. The key must be above 0 and the name not blank, and his rows in
// COBIMP are removed through dropAccounts when he is deleted.
RecordDef collector() {
    RecordDef d("tcobrad", "TCobrad", "Cobradores", kHelp);
    d.number = 9203;
    d.args({"CodCobrad"});
    d.newWhenBlank();
    // Customers hold their collector in DeudCobr, not in a column named like the key, hence the
    // different name in the check.
    d.section(92031, "COBRAD")
        .title(" Cobradores ")
        .keyRule(codeRequired())
        .check("DEUDOR", "DeudCobr", {"Nro_deudor"}, " Clientes ")
        .deletesAlso(dropAccounts);
    d.key("CodCobrad", num(), Mask("999"), u("Código")).helpContext(328012);
    d.header();
    d.field("NomCobrad", txt(30), caps(30), "Nombre")
        .upper()
        .helpContext(328013)
        .check([](Screen& s) { return named(s, "NomCobrad"); });
    d.confirmField();
    return d;
}

// ---------------------------------------------------------------- tauxruco

// A collector's account in each currency: the collector on top, shown only,
// and his accounts by currency under him.
RecordDef collectorAccounts() {
    RecordDef d("tauxruco", "TAuxRuCo", u("Imputación de Cobradores"), kHelp);
    d.number = 9204;
    // The list opens it with no collector; a caller may hand one.
    d.args({"CodCobrad"});
    // Never shown: it carries the result of one lookup to the next. The account code finds
    // Cod_rubro in IMPUTA, and Cod_rubro finds Nom_rubro in RUBROS.
    d.var("Cod_rubro", num());
    // This section picks a collector and must not create one. Mode INS means that the key typed
    // has no record yet, so it is answered with the message for a missing collector; the other
    // modes pass.
    d.section(92041, "COBRAD").notNavigable().title(" Cobradores ").keyRule([](RecordScreen& s) {
        if (s.sectionMode(s.currentSection()) != QLatin1String("INS")) return true;
        return s.missing(QStringLiteral("Cobrador"));
    });
    d.key("CodCobrad", num(), Mask("999"), "Cobrador").picker("wselcobr").handCurrent();
    d.header();
    d.readout("NomCobrad", txt(30), chars(30)).upper();
    d.confirmField();
    // One row for each currency of the collector above. The key rule asks for the currency in
    // MONEDA, and the message comes up only when that lookup finds nothing.
    d.section(92042, "COBIMP")
        .title(u(" Imputación de Cobradores "))
        .heading(u("Imputación por Moneda"))
        .lookup("MONEDA", "Cod_moneda", "Cod_moneda", "Nom_moneda", "Nom_moneda")
        .lookup("IMPUTA", "Cod_imputa", "Cod_imputa", "Cod_rubro", "Cod_rubro")
        .lookup("RUBROS", "Cod_rubro", "Cod_rubro", "Nom_rubro", "Nom_rubro")
        .keyRule([](RecordScreen& s) {
            return s.lookup(QStringLiteral("Nom_moneda")) || s.missing(QStringLiteral("Moneda"));
        });
    d.key("Cod_moneda", num(), Mask("99"), "Moneda").picker("wselmone").handCurrent();
    d.readout("Nom_moneda", txt(15), chars(15));
    // The order matters: the first lookup fills Cod_rubro, which the second one uses as its key.
    // An account not found in IMPUTA is refused, while the result of the second lookup is ignored,
    // since it only refreshes the name shown beside the account.
    d.field("Cod_imputa", num(2), Mask("9999.99"), u("Imputación")).check([](Screen& sc) {
        // The check is handed a plain Screen, but lookup and missing are used here as members of
        // RecordScreen. The cast holds because the field belongs to a RecordDef.
        auto& s = static_cast<RecordScreen&>(sc);
        if (!s.lookup(QStringLiteral("Cod_rubro"))) return s.missing(u("Imputación"));
        s.lookup(QStringLiteral("Nom_rubro"));
        return true;
    });
    d.readout("Nom_rubro", txt(30), caps(30)).upper();
    d.confirmField();
    return d;
}

// ---------------------------------------------------------------- wcobcli

QString collectorName(int64_t code) {
    auto& st =
        db().prepare(QStringLiteral("wcobcli.name"),
                     "SELECT [NomCobrad] FROM [COBRAD] WITH (NOLOCK) WHERE [CodCobrad] = ? ");
    st.bindAll({Value(Num(code))});
    // No row and a failed read both give an empty name, without a message; the report then shows
    // the code alone. The text is taken out before the statement is closed.
    const QString name = st.fetchFirst() == data::kRow ? st.str(0).trimmed() : QString();
    st.close();
    return name;
}

// The collector's name is read while the report is being built, for the parameter line: code 7
// named NORTE prints "7 NORTE". The customers come from a separate query bound to the same code,
// in customer number order, and are counted under Nombre.
Report directory(int64_t code) {
    Report r(QStringLiteral("Agenda de Clientes por Cobrador"));
    r.footer(issuedBy())
        .param(QStringLiteral("Cobrador"),
               QStringLiteral("%1 %2").arg(code).arg(collectorName(code)))
        .query(QStringLiteral("wcobcli.rows"),
               "SELECT [Nro_deudor], [Nom_deudor], [Dir_deudor], [Tel_fax_de], [DeudMail] FROM "
               "[DEUDOR] WITH (NOLOCK) WHERE [DeudCobr] = ? ORDER BY [DeudCobr], [Nro_deudor] ",
               {Value(Num(code))})
        .column(QStringLiteral("Cliente"), 7, QStringLiteral("999,999"), 0)
        .column(QStringLiteral("Nombre"), 30, QString(), 1)
        .count()
        .column(u("Dirección"), 40, QString(), 2)
        .column(u("Teléfono"), 30, QString(), 3)
        .column(QStringLiteral("E-mail"), 40, QString(), 4)
        .grandTotal(QStringLiteral("Total de clientes"))
        .carry(false);
    return r;
}

// wcobcli(code): the code goes back as it came.
void customersOfCollector(Args& a) {
    static OutputChoice kept;
    // Called without arguments it uses code 0, that is, the customers whose DeudCobr is 0. Working
    // on a copy leaves the caller's value untouched.
    const int64_t code = a.empty() ? 0 : a[0].toInt();
    // The builder captures the code by value, so it does not depend on the argument list when
    // issueReport calls it.
    issueReport(QStringLiteral("Agenda de Clientes por Cobrador"), true, kept,
                [code] { return directory(code); });
}

}  // namespace

void registerCollectors() {
    // Describes COBIMP before the accounts screen that has a section on it is registered. The key
    // is the pair of collector and currency, so a collector has at most one account in each
    // currency.
    data::Catalogue::instance().add(
        data::table("COBIMP",
                    {data::smallint("CodCobrad", 3), data::smallint("Cod_moneda", 2),
                     data::numeric("Cod_imputa", 7, 2)},
                    {"CodCobrad", "Cod_moneda"}));
    registerList(collectorList());
    registerRecord(collector());
    registerRecord(collectorAccounts());
    Registry::instance().add("wcobcli", customersOfCollector, "WCobCli");
}

}  // namespace vuk::salesref
