// "Trabajar Con Asientos Caja": the cash entries from a date on. Adding an
// entry, editing one and issuing its daily cash sheet start with a fresh
// sign-in, and only the entry's own cashier may edit it or issue its sheet.

#include "cash/entries.h"
#include "cash/parts.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"
#include "framework/output/destination.h"

namespace vuk::cash {

using namespace ui;

namespace {

const char* const kEntrySql =
    "SELECT [CABAST].[UsuaCod], [CABAST].[Tipo_diari], [USUARI].[UsuaNom], [CABAST].[Tmn_haber], "
    "[CABAST].[Tmn_debe], [CABAST].[CSucuCod], [CABAST].[Fecha_asie], [CABAST].[Nro_asient] "
    "FROM [CABAST] WITH (NOLOCK) "
    "LEFT JOIN [USUARI] WITH (NOLOCK) ON [USUARI].[UsuaCod] = [CABAST].[UsuaCod] "
    "WHERE ([CABAST].[Fecha_asie] >= ?) AND ([CABAST].[Tipo_diari] = 2) "
    "ORDER BY [CABAST].[Fecha_asie] ";

const char* const kOtherCashier = "El Asiento es de otro Cajero";
const char* const kNoEntry = "Debe seleccionar un asiento.";

// The screen's own values, kept for as long as it exists.
const QString kLock = QStringLiteral("Bloqueo");
const QString kBranch = QStringLiteral("SucAsiento");
const QString kNewDate = QStringLiteral("FechaNueva");
const QString kNewNumber = QStringLiteral("NroNuevo");
const QString kSignedIn = QStringLiteral("Relogin");
const QString kArc = QStringLiteral("Arc");
const QString kFmt = QStringLiteral("Fmt");

bool selected(ListScreen& s) {
    if (s.integer(u("Nro_asient")) != 0) return true;
    s.error(u(kNoEntry));
    return false;
}

// The session header's user: its field, not the row's cashier of a name
// that differs only in case.
Value& headerUser(ListScreen& s) {
    return s.field(u("Ucod"))->value;
}
Value& headerName(ListScreen& s) {
    return s.field(u("Usuanom"))->value;
}

// The user who signs in again becomes the screen's user, whoever he is.
bool signedIn(ListScreen& s) {
    s[kSignedIn] = Value(0);
    s.call(u("wrelogin"), {headerUser(s), headerName(s), s[kSignedIn]});
    return s.integer(kSignedIn) == 1;
}

bool entrysCashier(ListScreen& s) {
    if (signedIn(s) && headerUser(s).toInt() == s.integer(u("UsuaCod"))) return true;
    s.error(u(kOtherCashier));
    return false;
}

void view(ListScreen& s) {
    s.call(u("wasver"), {s[u("Nro_asient")], s[u("Tipo_diari")]});
}

bool edit(ListScreen& s) {
    if (!entrysCashier(s)) return false;
    s.call(u("wjconsol"), {s[u("Fecha_asie")], s[u("Nro_asient")]});
    return true;
}

void dailySheet(ListScreen& s) {
    if (!entrysCashier(s)) return;
    s.call(u("riplacaj"), {s[u("Fecha_asie")], s[u("Fecha_asie")], 1, 999, 1, 99, headerUser(s),
                           headerUser(s), "S", "SCR"});
}

// Screen and printer go to the entry's print, everything else to its
// export; the file's name and format are offered again next time.
void print(ListScreen& s) {
    OutputChoice c;
    c.arc = s[kArc];
    c.fmt = s[kFmt];
    if (!askDestination(u("Asiento Contable"), true, c)) return;
    const QString k = c.out.str().trimmed().toUpper();
    const bool paper = k == QLatin1String("SCR") || k == QLatin1String("PRN");
    std::vector<Arg> args{s[u("Nro_asient")], s[u("Nro_asient")], s[u("Tipo_diari")]};
    if (paper)
        runReport(u("rlscoas"), std::move(args), c, TailForm::Dest);
    else
        runReport(u("pexpasi"), std::move(args), c, TailForm::FileFormatDest);
    s[kArc].receive(c.arc);
    s[kFmt].receive(c.fmt);
}

// The new entry's number and header in one transaction, committed before
// the editor opens: a number is never drawn twice, a header never half
// exists.
bool newEntry(ListScreen& s) {
    if (!Context::instance().hasDb()) return false;
    data::Transaction tx(db());
    s.call(u("pgenras"), {s[kNewNumber]});
    const int n = int(s.integer(kNewNumber));
    if (n <= 0) {
        s.error(u(kNoNumber));
        return false;
    }
    s.call(u("pgrcaas"),
           {s[kNewNumber], s[kNewDate], kCashJournal, 0, 0, 0, 0, 0, 0, 0, 0, s[kBranch]});
    if (!isCashEntry(db(), n)) return false;  // pgrcaas said why
    if (!tx.commit()) {
        s.error(QStringLiteral("No se pudo grabar el asiento: %1").arg(db().lastError()));
        return false;
    }
    return true;
}

void add(ListScreen& s) {
    s.setReload(1);
    if (!signedIn(s)) return;
    s[kNewDate] = Value(Date());
    s.call(u("wpidefch"), {s[u("Today")], "del Asiento", s[kNewDate]});
    const Date day = s[kNewDate].date();
    if (day.isEmpty()) return;
    const Date today = s[u("Today")].date();
    if (day == today) s.call(u("pbscoco"), {2, s[kNewDate]});
    if (day > today || day < s[kLock].date()) {
        s.error(u("La Fecha Indicada no es Válida"));
        return;
    }
    if (!newEntry(s)) return;
    s.call(u("wjconsol"), {s[kNewDate], s[kNewNumber]});
    s.call(u("presras"), {s[kNewNumber]});
}

}  // namespace

void registerEntryList() {
    ListDef d("wjtrabas", "WjTrabAs", u("Trabajar Con Asientos Caja"), 262800);
    d.argument();
    d.filter(u("Fecha"), date(), Mask(u("99/99/9999")), u("Fecha >="));
    d.loadOnDemand();
    d.statement(u(kEntrySql), {Param::field(u("Fecha"))});
    d.optionColumn(u(" Op. "));
    d.column(u(" Número "), u("Nro_asient"), num(), Mask(u("999999"))).helpContext(328575);
    d.column(u(" Fecha "), u("Fecha_asie"), date(), Mask(u("99/99/9999"))).helpContext(328418);
    d.column(u(" Suc. "), u("CSucuCod"), num(), Mask(u("999"))).helpContext(328602);
    d.column(u(" Total Debe "), u("Tmn_debe"), num(2), Mask(u("99999,999,999.99")));
    d.column(u(" Total Haber "), u("Tmn_haber"), num(2), Mask(u("99999,999,999.99")));
    d.column(u(" Usuario "), u("UsuaNom"), txt(10), Mask(u("XXXXXXXXXX"))).upper();
    d.keep(u("Tipo_diari"), num());
    d.keep(u("UsuaCod"), num());

    d.pattern(Pattern::None);
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Renovar", "Refrescar Pantalla");
    d.tooltip("Ayuda", "Ayuda sobre este Dialogo");
    d.tooltip("Agregar", "Ingresar Datos");
    d.tooltip("Eliminar", u("Eliminar Información (6)"));
    d.tooltip("Editar", "3=Editar");
    d.tooltip("Visualizar", u("1=Ver Información"));
    d.tooltip("Elegir", "Seleccionar ->F4");
    d.tooltip("Imprimir", "Listar Rango");
    d.addButton(u("Planilla"), u("placaj"), u("5=Emite planilla de caja"), u("PLACAJ"));
    d.hide({"Eliminar", "Elegir"});

    // Any code but "1" to "5" does nothing and says nothing; the grid is
    // read again from its first row after the walk.
    d.walkWith({QString(), false, WalkReload::OnceTop});
    d.option('1', u("Ver el asiento"), view);
    d.option('2', u("Editar el asiento, su cajero"), [](ListScreen& s) { edit(s); });
    d.option('3', u("Editar el asiento, su cajero"), [](ListScreen& s) { edit(s); });
    d.option('4', u("Imprimir o exportar el asiento"), print);
    d.option('5', u("Planilla diaria de caja del asiento, su cajero"), dailySheet);

    d.on("START", [](ListScreen& s) {
        const Date today(services().today());
        s[u("Fecha")] = Value(today.addDays(-3));
        s.declare(kLock, date()) = Value(today);
        s.declare(kBranch, num()) = Value(0);
        s.declare(kNewDate, date()) = Value(today);
        s.declare(kNewNumber, num()) = Value(1);
        s.declare(kSignedIn, num());
        s.declare(kArc, txt(kExportNameWidth));
        s.declare(kFmt, txt(3));
        s.call(u("pconpref"), {s[kLock], s[kBranch], " "});
    });
    d.on("AGREGAR", add);
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (selected(s)) view(s);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (selected(s) && edit(s)) s.setReload(1);
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        if (selected(s)) print(s);
    });
    d.on("PLACAJ", [](ListScreen& s) {
        if (selected(s)) dailySheet(s);
    });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", [](ListScreen&) {});
    registerList(d);
}

}  // namespace vuk::cash
