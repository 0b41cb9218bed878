// The chart of accounts: the list wplan, the record screens of groups
// (tplanct, tpplan) and accounts (timputa), and the chart's report wplcuent.

#include "accounts/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/record.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"

namespace vuk::accounts {

using namespace ui;

namespace {

QString u8(const char* s) {
    return QString::fromUtf8(s);
}

// The chart's statement: every account beside its group, in group order.
constexpr const char* kChartSql =
    "SELECT T2.[RubCeCoEs], T2.[CarpTip], T2.[RubrCarpAb], T2.[Nom_rubro], T1.[Cod_rubro], "
    "T1.[Cod_imputa] FROM [IMPUTA] T1 WITH (NOLOCK) LEFT OUTER JOIN [RUBROS] T2 WITH (NOLOCK) "
    "ON T2.[Cod_rubro] = T1.[Cod_rubro] WHERE (T1.[Cod_rubro] >= ?) AND (T2.[Nom_rubro] LIKE ?) "
    "AND (T1.[Cod_imputa] >= ?) ORDER BY T1.[Cod_rubro] ";

ListFn openGroup() {
    return [](ListScreen& s) { s.call("tpplan", {s["Cod_rubro"]}); };
}

ListDef chartList() {
    ListDef d("wplan", "WPlan", "Trabajar con Plan de Cuentas", 262567);
    chartFilters(d);
    d.loadOnDemand();
    d.statement("W04232", kChartSql,
                {Param::field("Rubro"), Param::prefix("Nombre", 30), Param::field("Imputa")});
    d.filterRows(chartRowPasses);
    d.optionColumn(" Op. ");
    d.column(" Imputac. ", "Cod_imputa", accountShape(), Mask(kAccountMask));
    d.column(" Rubro ", "Cod_rubro", num(), Mask(kGroupMask));
    d.column(" Nombre Rubro ", "Nom_rubro", txt(30), chars(30)).upper();
    d.column(" Aux. ", "RubrCarpAb", txt(1), Mask("!"));
    d.column(" Carpeta ", "CarpTip", txt(4), caps(4)).upper();
    d.column(" Estructural ", "RubCeCoEs", txt(1), Mask("!"));
    d.systemColours = true;
    d.bannerPicture("bansupv");

    d.pattern(Pattern::Classic);
    d.tooltip("Agregar", "Ingresar Rubros - F6");
    d.tooltip("Editar", "1 = Modificar Rubro");
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Imprimir", "Emite Reporte - F3").picture("Imprimir", "reporte");
    d.addButton("Ingreso de Imputacion", "Imputacion", "Ingresar Imputaciones - F7",
                "INGRESO DE IMPUTACIONES");
    // Ayuda closes the column, after the account entry.
    for (size_t i = 0; i + 1 < d.buttons.size(); ++i)
        if (d.buttons[i].name == QLatin1String("Ayuda")) {
            std::rotate(d.buttons.begin() + ptrdiff_t(i), d.buttons.begin() + ptrdiff_t(i) + 1,
                        d.buttons.end());
            break;
        }
    d.hide({"Eliminar", "Visualizar", "Elegir"});
    d.key(Key::F7, "INGRESO DE IMPUTACIONES");
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR", "INGRESO DE IMPUTACIONES",
                   "IMPRIMIR",        "EDITAR",  "VISUALIZAR",
                   "ELIMINAR",        "ELEGIR"};

    // Every visited row asks for the grid from the top, which is what
    // blanks the codes.
    d.walkWith({u8(kUnknownOption), false, WalkReload::EveryTop});
    d.option('1', u8("Modificar el rubro de la imputación"), openGroup());
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tplanct", {0});
        s.setReload(1);
    });
    d.on("INGRESO DE IMPUTACIONES", [](ListScreen& s) {
        s.call("timputa", {0});
        s.setReload(1);
    });
    d.on("IMPRIMIR", [](ListScreen& s) { s.call("wplcuent"); });
    d.on("EDITAR", openGroup());
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", [](ListScreen&) {});
    return d;
}

// A group: its code, name, currency, folder type and the two marks.
RecordDef groupRecord(const char* program, const char* display, int number, bool fresh) {
    RecordDef d(u8(program), u8(display), "Rubros", 262567);
    d.number = number;
    d.args({"Cod_rubro"});
    if (fresh) d.newWhenBlank();
    d.section(number * 10 + 1, "RUBROS")
        .title(" Rubros ")
        .heading("Rubro")
        .check("IMPUTA", "Cod_rubro", {"Cod_imputa"}, " Imputaciones ")
        .lookup("MONEDA", "Cod_moneda", "Cod_moneda", "Nom_moneda", "Nom_moneda")
        .lookup("CARPTI", "CarpTipo", "CarpTip", "CarpTipoDe", "CarpTipoDe")
        .keyRule([](RecordScreen& s) {
            if (s["Cod_rubro"].toInt() > 0) return true;
            s.error(u8("El Código de Rubro no puede ser Nulo"));
            return false;
        });
    d.key("Cod_rubro", num(), Mask(kGroupMask), "Rubro").helpContext(327699);
    d.header();
    d.field("Nom_rubro", txt(30), caps(30), "Nombre").upper().helpContext(327700);
    d.field("Cod_moneda", num(), Mask("99"), "Moneda")
        .picker("wselmone")
        .handCurrent()
        .check([](Screen& s) {
            auto& r = static_cast<RecordScreen&>(s);
            return r.lookup("Nom_moneda") || r.missing("Moneda");
        });
    d.readout("Nom_moneda", txt(15), chars(15));
    d.field("CarpTip", txt(4), caps(4), "Tipo de Carpeta")
        .upper()
        .picker("wselctipo")
        .handCurrent()
        .check([](Screen& s) {
            auto& r = static_cast<RecordScreen&>(s);
            if (r["CarpTip"].str().isEmpty()) {
                r["CarpTipoDe"] = Value(Text(30));
                return true;
            }
            return r.lookup("CarpTipoDe") || r.missing("Tipo de Carpeta");
        });
    d.readout("CarpTipoDe", txt(30), chars(30));
    d.field("RubrCarpAb", txt(1), Mask("!"), "Auxiliar").upper();
    d.field("RubCeCoEs", txt(1), Mask("!"), "Estructural").upper();
    d.confirmField();
    return d;
}

// The postable accounts, each under an existing group.
RecordDef accountRecord() {
    RecordDef d("timputa", "TImputa", "Imputaciones", 262568);
    d.number = 12103;
    d.args({"Cod_imputa"});
    d.newWhenBlank();
    d.section(121031, "IMPUTA")
        .title(" Imputaciones ")
        .heading(u8("Imputación"))
        .check("LINAST", "Cod_imputa", {"Nro_asient"}, " Asientos ")
        .check("IVAS2", "Cod_imputa", {"Cod_iva"}, " Impuestos y Retenciones ")
        .check("AUXRUB", "Cod_imputa", {"AuxCodigo"}, u8(" Imputaciones por Moneda "))
        .check("IMESI", "Cod_imputa", {"Cod_imesi"}, " IMESI ")
        .check("CAPROF", "Cod_imputa", {"CodCaPro"}, " Caja de Profesionales ")
        .lookup("RUBROS", "Cod_rubro", "Cod_rubro", "Nom_rubro", "Nom_rubro")
        .keyRule([](RecordScreen& s) {
            if (s["Cod_imputa"].num() > Num(0)) return true;
            s.error(u8("El Código de Imputación no puede ser Nulo"));
            return false;
        });
    d.key("Cod_imputa", accountShape(), Mask(kAccountMask), u8("Imputación")).helpContext(327701);
    d.header();
    d.field("Cod_rubro", num(), Mask(kGroupMask), "Rubro").helpContext(327699).check([](Screen& s) {
        auto& r = static_cast<RecordScreen&>(s);
        return r.lookup("Nom_rubro") || r.missing("Rubro");
    });
    d.readout("Nom_rubro", txt(30), chars(30)).upper();
    d.confirmField();
    return d;
}

// ---------------------------------------------------------------- wplcuent

Report chartReport() {
    Report r(QStringLiteral("Plan de Cuentas"));
    r.query(QStringLiteral("wplcuent.rows"),
            QStringLiteral(
                "SELECT T1.[Cod_rubro], T1.[Nom_rubro], T1.[Cod_moneda], T1.[CarpTip], "
                "T1.[RubrCarpAb], T1.[RubCeCoEs], T2.[Cod_imputa] FROM [RUBROS] T1 WITH (NOLOCK) "
                "LEFT OUTER JOIN [IMPUTA] T2 WITH (NOLOCK) ON T2.[Cod_rubro] = T1.[Cod_rubro] "
                "ORDER BY T1.[Cod_rubro], T2.[Cod_imputa] "))
        .column(QStringLiteral("Rubro"), 13, QString::fromLatin1(kGroupMask), 0)
        .hidden()
        .column(QStringLiteral("Nombre"), 30, QString(), 1)
        .hidden()
        .column(QStringLiteral("Moneda"), 6, QStringLiteral("99"), 2)
        .hidden()
        .column(QStringLiteral("Carpeta"), 7, QString(), 3)
        .hidden()
        .column(QStringLiteral("Aux."), 4, QString(), 4)
        .hidden()
        .column(QStringLiteral("Estructural"), 11, QString(), 5)
        .hidden()
        // A group without accounts shows its heading over a blank line.
        .column(QString::fromUtf8("Imputación"), 10, QString(),
                [](const report::Row& v) {
                    const Num code = v.size() > 6 ? v[6].num() : Num(0);
                    return code == Num(0) ? Value(Text(7))
                                          : Value(Text(7, Mask(kAccountMask).format(Value(code))));
                })
        .align(report::Align::Right)
        .group({0, 1, 2, 3, 4, 5},
               [](const report::Row& v) {
                   return QStringLiteral("%1  %2  Moneda %3  Carpeta %4  Aux. %5  Estructural %6")
                       .arg(Mask(kGroupMask).format(v[0]), v[1].str().toUpper())
                       .arg(v[2].toInt())
                       .arg(v[3].str().toUpper(), v[4].str(), v[5].str());
               })
        .noGrandTotal();
    return r;
}

}  // namespace

void chartFilters(ListDef& d) {
    d.filter("Imputa", accountShape(), Mask(kAccountMask), u8("Imputación >=")).help("Codimput");
    d.filter("Rubro", num(), Mask(kGroupMask), "Rubro >=").help("Codrubro");
    d.filter("Nombre", txt(30), caps(30), "Nombre ::").upper().help("Nomrubro");
}

bool chartRowPasses(ListScreen& s) {
    if (!likeMatch(s["Nom_rubro"].str(), s["Nombre"].str() + QLatin1Char('%'))) return false;
    // The code as the exact two-decimal number it is: the bound itself stays.
    return s["Cod_imputa"].num().rounded(2) >= s["Imputa"].num().rounded(2);
}

QString groupNameOf(const Value& account) {
    if (!Context::instance().hasDb()) return QString();
    auto& st = db().prepare(
        QStringLiteral("accounts_group_name"),
        QStringLiteral("SELECT T2.[Nom_rubro] FROM [IMPUTA] T1 WITH (NOLOCK) INNER JOIN [RUBROS] "
                       "T2 WITH (NOLOCK) ON T2.[Cod_rubro] = T1.[Cod_rubro] WHERE "
                       "(T1.[Cod_imputa] = ?) "));
    st.bind(0, Value(account.num().rounded(2)));
    QString name;
    if (st.fetchFirst() == data::kRow) name = st.str(0);
    st.close();
    return name;
}

void registerChart() {
    registerList(chartList());
    registerRecord(groupRecord("tplanct", "TPlanCt", 12101, true));
    registerRecord(groupRecord("tpplan", "TPPlan", 12102, false));
    registerRecord(accountRecord());
    Registry::instance().add(
        QStringLiteral("wplcuent"),
        [](Args&) {
            static OutputChoice choice;
            issueReport(QStringLiteral("Plan de Cuentas"), true, choice, chartReport);
        },
        QStringLiteral("WPlCuent"));
}

}  // namespace vuk::accounts
