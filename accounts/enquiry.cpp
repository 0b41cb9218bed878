// wcuentas, "Trabajar con Cuentas": the postable accounts with their groups,
// and the way from an account to its ledger, lines and balances.

#include "accounts/parts.h"

namespace vuk::accounts {

using namespace ui;

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

constexpr const char* kEnquirySql =
    "SELECT T2.[CarpTip], T2.[Cod_moneda], T2.[Nom_rubro], T1.[Cod_rubro], T1.[Cod_imputa] "
    "FROM [IMPUTA] T1 WITH (NOLOCK) LEFT OUTER JOIN [RUBROS] T2 WITH (NOLOCK) ON "
    "T2.[Cod_rubro] = T1.[Cod_rubro] WHERE (T1.[Cod_rubro] >= ?) AND (T2.[Nom_rubro] LIKE ?) "
    "AND (T1.[Cod_imputa] >= ?) ORDER BY T1.[Cod_rubro] ";

// A program given the row's account code, which comes back into the row.
ListFn onAccount(const char* program) {
    return [program](ListScreen& s) { s.call(QString::fromLatin1(program), {s["Cod_imputa"]}); };
}

ListDef enquiry() {
    ListDef d("wcuentas", "WCuentas", "Trabajar con Cuentas", 262744);
    chartFilters(d);
    d.loadOnDemand();
    d.statement("W06002", kEnquirySql,
                {Param::field("Rubro"), Param::prefix("Nombre", 30), Param::field("Imputa")});
    d.filterRows(chartRowPasses);
    d.optionColumn(" Op. ").helpContext(262744);
    d.column(u8(" Imputación "), "Cod_imputa", accountShape(), Mask(kAccountMask))
        .helpContext(327701);
    d.column(" Rubro ", "Cod_rubro", num(), Mask(kGroupMask)).helpContext(327699);
    d.column(" Nombre Rubro ", "Nom_rubro", txt(30), chars(30)).upper().helpContext(327700);
    d.column(" Moneda ", "Cod_moneda", num(), Mask("99")).helpContext(327729);
    d.column(" C.Costos ", "CarpTip", txt(4), caps(4)).upper().helpContext(262744);

    d.pattern(Pattern::Classic);
    d.tooltip("Editar", "1 = Modifica Rubro");
    d.tooltip("Visualizar", "3 = Ver Renglones").picture("Visualizar", "verlinea");
    d.tooltip("Imprimir", "Emite Plan de Cuentas - F3");
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Agregar", QString()).tooltip("Eliminar", QString()).tooltip("Elegir", QString());
    d.addButton("Mayor", "mayor", "2 = Ver Mayores", "MAYOR", true);
    d.addButton("Saldo", "saldo1", "4 = Saldos por Sucursal o Tipos de Diarios", "SALDO", true);
    d.addButton("Saldo del Mes", "saldo2", "5 = Ver Saldo del Mes", "SALDO MES", true);
    d.addButton("Balance", "reportes", "Balances de Centros de Costos", "BALANCE", true);
    d.row({"Mayor", "Saldo", "Saldo del Mes", "Balance"});
    d.hide({"Agregar", "Eliminar", "Elegir"});
    d.menuOrder = {"PANEL ID ON/OFF", "IMPRIMIR", "EDITAR",  "MAYOR",    "VISUALIZAR", "SALDO",
                   "SALDO MES",       "BALANCE",  "AGREGAR", "ELIMINAR", "ELEGIR"};

    d.walkWith({u8(kUnknownOption), false, WalkReload::EveryTop});
    d.option('1', u8("Modifica el rubro"),
             [](ListScreen& s) { s.call("tpplan", {s["Cod_rubro"]}); });
    d.option('2', u8("Ver mayores"), onAccount("wmayorpa"));
    d.option('3', u8("Ver renglones"), onAccount("wpases"));
    d.option('4', u8("Saldos por sucursal o tipos de diarios"), onAccount("wsaldos"));
    d.option('5', u8("Ver saldo del mes"), onAccount("wsaldmen"));
    d.on("IMPRIMIR", [](ListScreen& s) { s.call("wplcuent"); });
    d.on("EDITAR", [](ListScreen& s) { s.call("tpplan", {s["Cod_rubro"]}); });
    d.on("MAYOR", onAccount("wcualmay"));
    d.on("VISUALIZAR", onAccount("wpases"));
    d.on("SALDO", onAccount("wsaldos"));
    d.on("SALDO MES", onAccount("wsaldmen"));
    d.on("BALANCE", onAccount("wcualbal"));
    d.on("AGREGAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", [](ListScreen&) {});
    return d;
}

}  // namespace

void registerEnquiry() {
    registerList(enquiry());
}

}  // namespace vuk::accounts
