// wfamilia, "Trabajar con Familias", with the family's record screen
// tfamili, its sub-families wsubfam and their record screen tsubfam, and the
// families report wmrepfam.

#include "catalogue/lists.h"
#include "catalogue/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/record.h"
#include "framework/output/report.h"

namespace vuk::catalogue {

using namespace ui;

namespace {

constexpr const char* kPickFamily = "Debe Seleccionar una Familia";
const std::vector<std::pair<QString, QString>> kOnSale{{"S", "Si"}, {"N", "No"}};

// ---------------------------------------------------------------- wfamilia

// 'EDITAR' and 'VISUALIZAR' act on the current row's family, never on 0.
ListFn currentFamily(const char* program, int reload) {
    return [program, reload](ListScreen& s) {
        if (s["Cod_famili"].toInt() == 0) {
            s.error(QString::fromUtf8(kPickFamily));
            return;
        }
        s.call(QString::fromUtf8(program), {s["Cod_famili"]});
        if (reload) s.setReload(reload);
    };
}

ListDef families() {
    ListDef d("wfamilia", "WFamilia", "Trabajar con Familias", 262339);
    d.filter("Codfami", num(), Mask("999"), QString::fromUtf8("Código >="));
    d.filter("Nomfami", txt(30), caps(30), "Nombre ::").upper();
    d.statement(
        "SELECT [Des_famili], [Cod_famili] FROM [FAMILI] WITH (NOLOCK) WHERE "
        "([Cod_famili] >= ?) AND ([Des_famili] LIKE ?) ORDER BY [Cod_famili] ",
        {Param::field("Codfami"), Param::prefix("Nomfami", 30)});
    d.optionColumn(" Op. ");
    d.column(QString::fromUtf8(" Código "), "Cod_famili", num(), Mask("999")).helpContext(327761);
    d.column(QString::fromUtf8(kDescription), "Des_famili", txt(30), chars(30)).upper();
    d.pattern(Pattern::Classic).hide({"Eliminar", "Elegir"});
    d.tooltip("Agregar", "Ingresar Familia -> F6");
    d.tooltip("Editar", "1=Editar Familia");
    d.tooltip("Visualizar", "2=Trabajar con SubFamilias").picture("Visualizar", "subfam");
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Imprimir", "Emite Reporte de Familia -> F3");
    d.menuOrder = {"PANEL ID ON/OFF", "IMPRIMIR", "AGREGAR", "EDITAR",
                   "VISUALIZAR",      "ELIMINAR", "ELEGIR"};
    // The codes stay in their rows; one reload from the first row after a
    // walk in which some row ran tfamili.
    d.walkWith({QString::fromUtf8(kUnknownOption), false, WalkReload::None});
    d.option('1', [](ListScreen& s) {
        s.call("tfamili", {s["Cod_famili"]});
        s.setReload(1);
    });
    d.option('2', [](ListScreen& s) { s.call("wsubfam", {s["Cod_famili"]}); });
    d.on("EDITAR", currentFamily("tfamili", 1));
    d.on("VISUALIZAR", currentFamily("wsubfam", 0));
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tfamili", {0});
        s.setReload(1);
    });
    d.on("IMPRIMIR", [](ListScreen& s) { s.call("wmrepfam", {0}); });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", [](ListScreen&) {});
    return d;
}

RecordDef family() {
    RecordDef d("tfamili", "TFamili", "Familias", 9102);
    d.args({"Cod_famili"});
    d.newWhenBlank();
    d.section(1, "FAMILI")
        .title(" Familias ")
        .check("SUBFAM", "Cod_famili", {"Cod_famili", "SFamCod"}, " SubFamilias ")
        .check("PRODUC", "Cod_famili", {"Cod_prod"}, " Productos ");
    d.key("Cod_famili", num(), Mask("999"), QString::fromUtf8("Código de Familia"))
        .picker("wselfami")
        .handCurrent()
        .helpContext(327761);
    d.header();
    d.field("Des_famili", txt(30), caps(30), QString::fromUtf8("Descripción"))
        .upper()
        .check([](Screen& s) { return described(s, "Des_famili"); });
    // The family's commission on its net sales, 0 when it earns none.
    d.field("FamiComis", num(2), Mask("999.99"), QString::fromUtf8("Comisión %"));
    d.confirmField();
    return d;
}

// ---------------------------------------------------------------- wsubfam

// wsubfam: family. Its sub-families; the family comes back as it came.
ListDef subfamilies() {
    ListDef d("wsubfam", "WSubFam", "Trabajar con SubFamilias", 0);
    d.argument();
    d.field("Cod_famili", num(), Mask("999"), "Familia").readOnly();
    d.field("Des_famili", txt(30), chars(30)).readOnly().upper();
    d.statement(
        "SELECT [SFamCod], [SFamDes], [VenActua], [SFamTipo] FROM [SUBFAM] WITH "
        "(NOLOCK) WHERE ([Cod_famili] = ?) ORDER BY [Cod_famili], [SFamCod] ",
        {Param::field("Cod_famili")});
    d.optionColumn(" Op. ");
    d.column(QString::fromUtf8(" Código "), "SFamCod", num(), Mask("999"));
    d.column(QString::fromUtf8(kDescription), "SFamDes", txt(30), chars(30)).upper();
    d.column(" En venta ", "VenActua", txt(1)).choices(kOnSale).width(8);
    d.column(" Tipo ", "SFamTipo", txt(2), caps(2)).upper();
    d.pattern(Pattern::Classic).hide({"Eliminar", "Visualizar", "Elegir", "Imprimir"});
    d.tooltip("Agregar", "Ingresar SubFamilia -> F6");
    d.tooltip("Editar", "1=Editar SubFamilia");
    d.key(Key::F3, KeyAction::none());
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR", "EDITAR"};
    d.walkWith({QString::fromUtf8(kUnknownOption), false, WalkReload::OnceKeep});
    const auto edit = [](ListScreen& s) { s.call("tsubfam", {s["Cod_famili"], s["SFamCod"]}); };
    d.option('1', edit);
    d.on("START", [](ListScreen& s) {
        s["Cod_famili"] = Value(Num(s.argument().toInt()));
        if (!Context::instance().hasDb()) return;
        auto& st = db().prepare("wsubfam_fam",
                                "SELECT [Des_famili] FROM [FAMILI] WITH (NOLOCK) WHERE "
                                "([Cod_famili] = ?) ");
        st.bind(0, s["Cod_famili"]);
        if (st.fetchFirst() == data::kRow) s["Des_famili"] = Value(st.text(0, 30));
        st.close();
    });
    d.on("EDITAR", [edit](ListScreen& s) {
        if (s.rowCount() == 0) {
            s.error("Debe Seleccionar una SubFamilia");
            return;
        }
        edit(s);
        s.setReload(2);
    });
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tsubfam", {s["Cod_famili"], 0});
        s.setReload(2);
    });
    d.on("ELEGIR", [](ListScreen&) {});
    return d;
}

// tsubfam: family, sub-family; it opens on the family's first sub-family at
// or after the one handed, or for a new one when there is none.
RecordDef subfamily() {
    RecordDef d("tsubfam", "TSubFam", "SubFamilias", 9103);
    d.args({"Cod_famili", "SFamCod"});
    d.section(1, "SUBFAM")
        .title(" SubFamilias ")
        .lookup("FAMILI", "Cod_famili", "Cod_famili", "Des_famili", "Des_famili")
        .check("PRODUC", QString(), {"Cod_prod"}, " Productos ")
        .keyRule([](RecordScreen& s) {
            if (s.lookup("Des_famili")) return true;
            return s.missing("Familia");
        });
    d.field("Cod_famili", num(), Mask("999"), "Familia").readOnly();
    d.readout("Des_famili", txt(30), chars(30)).upper();
    d.key("SFamCod", num(), Mask("999"), QString::fromUtf8("Código de SubFamilia"))
        .picker("wselsfam", {PickArg::of("Cod_famili"), PickArg::self()})
        .handCurrent();
    d.header();
    d.field("SFamDes", txt(30), caps(30), QString::fromUtf8("Descripción"))
        .upper()
        .check([](Screen& s) { return described(s, "SFamDes"); });
    d.field("VenActua", txt(1), Mask("!"), "En venta").choices(kOnSale).start(Value(Text(1, u"S")));
    d.field("SFamTipo", txt(2), caps(2), "Tipo").upper().tooltip("CJ: cajones y cajas");
    d.confirmField();
    return d;
}

// ---------------------------------------------------------------- wmrepfam

Report familiesReport() {
    Report r(QStringLiteral("Listado de Familias y SubFamilias"));
    r.footer(issuedBy())
        .query(QStringLiteral("wmrepfam.rows"),
               QStringLiteral("SELECT T1.[Cod_famili], T1.[Des_famili], ISNULL(T2.[SFamCod], -1) "
                              "AS SFamCod, ISNULL(T2.[SFamDes], '') AS SFamDes, "
                              "ISNULL(T2.[VenActua], '') AS VenActua, ISNULL(T2.[SFamTipo], '') "
                              "AS SFamTipo FROM [FAMILI] T1 WITH "
                              "(NOLOCK) LEFT JOIN [SUBFAM] T2 WITH (NOLOCK) ON T2.[Cod_famili] = "
                              "T1.[Cod_famili] ORDER BY T1.[Cod_famili], T2.[SFamCod] "))
        .column(QStringLiteral("Fam."), 3, QStringLiteral("999"), 0)
        .hidden()
        .column(QStringLiteral("Familia"), 30, QString(), 1)
        .hidden()
        // A family without sub-families still shows, with one line that says so.
        .column(QStringLiteral("Sub."), 4, QString(), detail(2, 2, Value(QString())))
        .column(QString::fromUtf8("Descripción"), 30, QString(),
                detail(2, 3, Value(QStringLiteral("(sin subfamilias)"))))
        .column(QStringLiteral("En venta"), 8, QString(),
                [](const report::Row& row) {
                    if (row[2].toInt() < 0) return Value(QString());
                    return Value(row[4].str() == QLatin1String("S") ? QStringLiteral("Si")
                                                                    : QStringLiteral("No"));
                })
        .column(QStringLiteral("Tipo"), 4, QString(), 5)
        .group({0, 1}, codeAndName(QStringLiteral("Familia")),
               [](const report::Row&) { return QString(); })
        .carry(false);
    return r;
}

// wmrepfam: a dummy number. The destination from wmedio, every one offered.
void familiesReportProgram(Args&) {
    issueReport(QStringLiteral("Familias"), true, keptChoice("wmrepfam"), &familiesReport);
}

}  // namespace

void registerFamilies() {
    registerList(families());
    registerRecord(family());
    registerList(subfamilies());
    registerRecord(subfamily());
    Registry::instance().add("wmrepfam", familiesReportProgram, "WMRepFam");
}

}  // namespace vuk::catalogue
