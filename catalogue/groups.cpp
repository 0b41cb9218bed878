// wgrupos, "Trabajar con Grupos", with the groups' record screen tprodgr,
// the products of a group wprogrup and the groups report wrepgrup.

#include "catalogue/lists.h"
#include "catalogue/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/record.h"
#include "framework/output/report.h"

namespace vuk::catalogue {

using namespace ui;

namespace {

ListDef groups() {
    ListDef d("wgrupos", "WGrupos", "Trabajar con Grupos", 262343);
    d.argument();
    d.filter("Codgrup", num(), Mask("999"), QString::fromUtf8("Código>="));
    d.filter("Nomgrup", txt(30), caps(30), "Nombre::").upper();
    d.statement(
        "SELECT [ProdGrupDe], [ProdGrupCo] FROM [GRUPOS] WITH (NOLOCK) WHERE "
        "([ProdGrupCo] >= ?) AND ([ProdGrupDe] LIKE ?) ORDER BY [ProdGrupCo] ",
        {Param::field("Codgrup"), Param::prefix("Nomgrup", 30)});
    d.column(QString::fromUtf8(" Código "), "ProdGrupCo", num(), Mask("999")).helpContext(327776);
    d.column(QString::fromUtf8(kDescription), "ProdGrupDe", txt(30), chars(30)).upper();
    d.noEnter();
    d.pattern(Pattern::Newer).hide({"Eliminar", "Editar", "Visualizar", "Elegir"});
    d.tooltip("Agregar", "Ingresar Grupos de Productos");
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Imprimir", "Emite Reportes de Grupos de Productos").picture("Imprimir", "reporte");
    d.addButton("Productos", "Producto", "Trabajar con Productos por Grupos", "PRODUCTOS");
    // Productos stands above Ayuda.
    std::rotate(d.buttons.end() - 2, d.buttons.end() - 1, d.buttons.end());
    d.menuOrder = {"AGREGAR", "ELIMINAR", "EDITAR",    "VISUALIZAR",
                   "ELEGIR",  "IMPRIMIR", "PRODUCTOS", "PANEL ID ON/OFF"};
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tprodgr", {0});
        s.setReload(1);
    });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("EDITAR", [](ListScreen& s) { s.setReload(2); });
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("ELEGIR", [](ListScreen&) {});
    d.on("IMPRIMIR", [](ListScreen& s) { s.call("wrepgrup", {0}); });
    // The description tells a group from the blank row: code 0 is a group.
    d.on("PRODUCTOS", [](ListScreen& s) {
        if (s["ProdGrupDe"].str().isEmpty()) {
            s.error(QStringLiteral("Debe Seleccionar un Grupo"));
            return;
        }
        s.call("wprogrup", {s["ProdGrupCo"]});
    });
    return d;
}

RecordDef group() {
    RecordDef d("tprodgr", "TProdGr", "Grupos de Productos", 9104);
    d.args({"ProdGrupCo"});
    d.newWhenBlank();
    d.section(1, "GRUPOS")
        .title(" Grupos ")
        .check("GRUPRO", "ProdGrupCo", {"Cod_prod"}, " Productos por Grupo ");
    d.key("ProdGrupCo", num(), Mask("999"), QString::fromUtf8("Código de Grupo"))
        .helpContext(327776);
    d.header();
    d.field("ProdGrupDe", txt(30), caps(30), QString::fromUtf8("Descripción"))
        .upper()
        .check([](Screen& s) { return described(s, "ProdGrupDe"); });
    d.confirmField();
    return d;
}

// ---------------------------------------------------------------- wprogrup

// The group a product is in, -1 when none.
int groupOf(const Value& product) {
    auto& st = db().prepare("wprogrup_of",
                            "SELECT [ProdGrupCo] FROM [GRUPRO] WITH (NOLOCK) WHERE ([Cod_prod] = "
                            "?) ");
    st.bind(0, product);
    const int group = st.fetchFirst() == data::kRow ? int(st.integer(0)) : -1;
    st.close();
    return group;
}

// A product chosen in the picker joins the group; one in another group
// moves when the user says so.
void addProduct(ListScreen& s, const Value& code) {
    const Value group(Num(s["ProdGrupCo"].toInt()));
    const int now = groupOf(code);
    if (now == group.toInt()) {
        s.error(QString::fromUtf8("El producto ya está en el grupo"));
        return;
    }
    if (now >= 0) {
        const QString question =
            QString::fromUtf8("El producto está en el grupo %1. ¿Lo pasa a este grupo?").arg(now);
        if (services().messageBox(question, s.caption(), kMsgYesNo) != kAnswerYes) return;
        if (write("wprogrup_move", "UPDATE [GRUPRO] SET [ProdGrupCo] = ? WHERE ([Cod_prod] = ?) ",
                  {group, code}))
            s.setReload(2);
        return;
    }
    if (write("wprogrup_add", "INSERT INTO [GRUPRO] ([Cod_prod], [ProdGrupCo]) VALUES (?, ?)",
              {code, group}))
        s.setReload(2);
}

// wprogrup: group. Its products; the group comes back as it came.
ListDef productsOfGroup() {
    ListDef d("wprogrup", "WProGrup", "Trabajar con Productos por Grupos", 0);
    d.argument();
    d.field("ProdGrupCo", num(), Mask("999"), "Grupo").readOnly();
    d.field("ProdGrupDe", txt(30), chars(30)).readOnly().upper();
    d.statement(
        "SELECT T1.[Cod_prod], T2.[Des_prod] FROM [GRUPRO] T1 WITH (NOLOCK) LEFT JOIN "
        "[PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = T1.[Cod_prod] WHERE "
        "(T1.[ProdGrupCo] = ?) ORDER BY T1.[ProdGrupCo], T1.[Cod_prod] ",
        {Param::field("ProdGrupCo")});
    productMembers(d, {"Agregar Producto al Grupo ->F6", "Quitar Producto del Grupo (6)",
                       addProduct, [](ListScreen& s, const Value& code) {
                           return write("wprogrup_del",
                                        "DELETE FROM [GRUPRO] WHERE ([Cod_prod] = ?) AND "
                                        "([ProdGrupCo] = ?) ",
                                        {code, Value(Num(s["ProdGrupCo"].toInt()))});
                       }});
    d.on("START", [](ListScreen& s) {
        s["ProdGrupCo"] = Value(Num(s.argument().toInt()));
        if (!Context::instance().hasDb()) return;
        auto& st = db().prepare("wprogrup_grupo",
                                "SELECT [ProdGrupDe] FROM [GRUPOS] WITH (NOLOCK) WHERE "
                                "([ProdGrupCo] = ?) ");
        st.bind(0, s["ProdGrupCo"]);
        if (st.fetchFirst() == data::kRow) s["ProdGrupDe"] = Value(st.text(0, 30));
        st.close();
    });
    return d;
}

// ---------------------------------------------------------------- wrepgrup

Report groupsReport() {
    Report r(QStringLiteral("Listado de Grupos de Productos"));
    r.footer(issuedBy())
        .query(QStringLiteral("wrepgrup.rows"),
               QStringLiteral("SELECT T1.[ProdGrupCo], T1.[ProdGrupDe], ISNULL(T2.[Cod_prod], -1) "
                              "AS Cod_prod, ISNULL(T3.[Des_prod], '') AS Des_prod FROM [GRUPOS] "
                              "T1 WITH (NOLOCK) LEFT JOIN [GRUPRO] T2 WITH (NOLOCK) ON "
                              "T2.[ProdGrupCo] = T1.[ProdGrupCo] LEFT JOIN [PRODUC] T3 WITH "
                              "(NOLOCK) ON T3.[Cod_prod] = T2.[Cod_prod] ORDER BY "
                              "T1.[ProdGrupCo], T2.[Cod_prod] "))
        .column(QStringLiteral("Grupo"), 3, QStringLiteral("999"), 0)
        .hidden()
        .column(QString::fromUtf8("Descripción"), 30, QString(), 1)
        .hidden()
        .column(QStringLiteral("Producto"), 15, QString(), detail(2, 2, Value(QString())))
        .column(QString::fromUtf8("Descripción del Producto"), 40, QString(),
                detail(2, 3, Value(QStringLiteral("(sin productos)"))))
        .group({0, 1}, codeAndName(QStringLiteral("Grupo")),
               [](const report::Row&) { return QString(); })
        .carry(false);
    return r;
}

void groupsReportProgram(Args&) {
    issueReport(QStringLiteral("Grupos"), true, keptChoice("wrepgrup"), &groupsReport);
}

}  // namespace

void registerGroups() {
    registerList(groups());
    registerRecord(group());
    registerList(productsOfGroup());
    Registry::instance().add("wrepgrup", groupsReportProgram, "WRepGrup");
}

}  // namespace vuk::catalogue
