// wmodelos, "Trabajar con Modelos": the models of one brand, with their
// record screen tmodelo, the model's products wpromode, the screen that adds
// products to a model tpromod, and the models report pemimode.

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

constexpr const char* kPickModel = "Debe Seleccionar un Modelo";

// The model programs act on the row's model code, whatever it holds.
ListFn onModel(const char* program) {
    return [program](ListScreen& s) { s.call(QString::fromUtf8(program), {s["Cod_modelo"]}); };
}

// 'IMPRIMIR': the destination from wmedio "S"; every code but the screen,
// the printer and Excel is taken as a file.
void printModels(OutputChoice& c) {
    if (!askDestination(QStringLiteral("Modelos"), true, c)) return;
    const QString k = c.out.str().trimmed().toUpper();
    if (k != QLatin1String("SCR") && k != QLatin1String("PRN") && k != QLatin1String("MSE"))
        c.out = Value(Text(3, u"XLS"));
    runReport(QStringLiteral("pemimode"), {}, c, TailForm::FileFormatDest);
}

OutputChoice& modelsChoice() {
    return keptChoice("wmodelos");
}

ListDef models() {
    ListDef d("wmodelos", "WModelos", "Trabajar con Modelos", 262363);
    d.filter("Marca", txt(10), caps(10), "Marca  =").upper().help("Marca").picker("wselmark");
    d.filter("Model", txt(15), caps(15), "Modelo ::").upper().help("Model");
    d.loadOnDemand();
    d.statement(
        "SELECT [MarkCod], [Des_modelo], [Cod_modelo] FROM [COMODE] WITH (NOLOCK) WHERE "
        "([MarkCod] = ?) AND ([Cod_modelo] LIKE ?) ORDER BY [MarkCod], [Cod_modelo] ",
        {Param::field("Marca"), Param::prefix("Model", 15)});
    d.optionColumn(" Op. ");
    d.column(QString::fromUtf8(" Código "), "Cod_modelo", txt(15), chars(15)).helpContext(327718);
    d.column(QString::fromUtf8(kDescription), "Des_modelo", txt(30), chars(30));
    d.keep("MarkCod", txt(10));
    // Each fetched row is tested again on its code and the typed prefix.
    d.filterRows([](ListScreen& s) {
        return likeMatch(s["Cod_modelo"].text().trimmed(),
                         s["Model"].text().trimmed() + QLatin1Char('%'));
    });
    d.pattern(Pattern::Classic).hide({"Eliminar"});
    d.tooltip("Agregar", "Agregar modelos");
    d.tooltip("Editar", "1=Editar modelos");
    d.tooltip("Visualizar", "2=Ver productos del modelo");
    d.tooltip("Elegir", "Seleccionar modelo - F4");
    d.tooltip("Confirmar", "Confirmar");
    d.tooltip("Imprimir", "Imprime reporte");
    d.addButton("Productos", "Producto", "3=Agregar productos", "AGREGAR PRODUCTOS");
    std::rotate(d.buttons.end() - 2, d.buttons.end() - 1, d.buttons.end());
    d.menuOrder = {"PANEL ID ON/OFF", "IMPRIMIR",          "ELEGIR",  "AGREGAR", "EDITAR",
                   "VISUALIZAR",      "AGREGAR PRODUCTOS", "ELIMINAR"};
    // Every walk ends with the grid read again from the first row.
    d.walkWith({QString::fromUtf8(kUnknownOption), false, WalkReload::OnceTop});
    d.option('1', onModel("tmodelo"));
    d.option('2', onModel("wpromode"));
    d.option('3', onModel("tpromod"));
    d.on("START", [](ListScreen&) { modelsChoice() = OutputChoice{}; });
    d.on("AGREGAR", [](ListScreen& s) { s.call("tmodelo", {" "}); });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("EDITAR", onModel("tmodelo"));
    d.on("VISUALIZAR", onModel("wpromode"));
    d.on("AGREGAR PRODUCTOS", onModel("tpromod"));
    d.on("IMPRIMIR", [](ListScreen&) { printModels(modelsChoice()); });
    return d;
}

RecordDef model() {
    RecordDef d("tmodelo", "TModelo", "Modelos", 9105);
    d.args({"Cod_modelo"});
    d.newWhenBlank();
    d.section(1, "COMODE")
        .title(" Modelos ")
        .check("MODPRO", "Cod_modelo", {"Cod_prod"}, " Productos del Modelo ")
        .keyRule([](RecordScreen& s) {
            if (!s["Cod_modelo"].str().isEmpty()) return true;
            s.error(QString::fromUtf8("El Código de Modelo no Puede ser Nulo"));
            return false;
        });
    d.key("Cod_modelo", txt(15), caps(15), QString::fromUtf8("Código de Modelo"))
        .upper()
        .helpContext(327718);
    d.header();
    d.field("MarkCod", txt(10), caps(10), "Marca").upper().picker("wselmark").handCurrent();
    d.field("Des_modelo", txt(30), chars(30), QString::fromUtf8("Descripción"))
        .check([](Screen& s) { return described(s, "Des_modelo"); });
    d.confirmField();
    return d;
}

// ---------------------------------------------------------------- a model's products

// The model's code and description above its products; a blank code closes
// the screen with a message.
void modelFields(ListDef& d) {
    d.argument();
    d.field("Cod_modelo", txt(15), chars(15), "Modelo").readOnly().upper();
    d.field("Des_modelo", txt(30), chars(30)).readOnly();
    d.field("MarkCod", txt(10), chars(10), "Marca").readOnly().upper();
    d.statement(
        "SELECT T1.[Cod_prod], T2.[Des_prod] FROM [MODPRO] T1 WITH (NOLOCK) LEFT JOIN "
        "[PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = T1.[Cod_prod] WHERE "
        "(T1.[Cod_modelo] = ?) ORDER BY T1.[Cod_modelo], T1.[Cod_prod] ",
        {Param::field("Cod_modelo")});
    d.on("START", [](ListScreen& s) {
        s["Cod_modelo"] = Value(Text(15, s.argument().str()));
        if (s["Cod_modelo"].str().isEmpty()) {
            s.error(QString::fromUtf8(kPickModel));
            s.release();
            return;
        }
        if (!Context::instance().hasDb()) return;
        auto& st = db().prepare("wpromode_modelo",
                                "SELECT [Des_modelo], [MarkCod] FROM [COMODE] WITH (NOLOCK) "
                                "WHERE ([Cod_modelo] = ?) ");
        st.bind(0, s["Cod_modelo"]);
        if (st.fetchFirst() == data::kRow) {
            s["Des_modelo"] = Value(st.text(0, 30));
            s["MarkCod"] = Value(st.text(1, 10));
        }
        st.close();
    });
}

// wpromode: model. Its products, shown.
ListDef productsOfModel() {
    ListDef d = viewList("wpromode", "WProMode", "Productos del Modelo", 0);
    modelFields(d);
    productColumns(d);
    return d;
}

// tpromod: model. Products are added through the product picker and taken
// out with "6".
ListDef addToModel() {
    ListDef d("tpromod", "TProMod", "Agregar Productos al Modelo", 0);
    modelFields(d);
    const auto add = [](ListScreen& s, const Value& code) {
        auto& st = db().prepare("tpromod_has",
                                "SELECT [Cod_prod] FROM [MODPRO] WITH (NOLOCK) WHERE "
                                "([Cod_modelo] = ?) AND ([Cod_prod] = ?) ");
        st.bind(0, s["Cod_modelo"]).bind(1, code);
        const bool there = st.fetchFirst() == data::kRow;
        st.close();
        if (there) {
            s.error(QString::fromUtf8("El producto ya está en el modelo"));
            return;
        }
        if (write("tpromod_add", "INSERT INTO [MODPRO] ([Cod_modelo], [Cod_prod]) VALUES (?, ?)",
                  {s["Cod_modelo"], code}))
            s.setReload(2);
    };
    productMembers(d, {"Agregar Producto al Modelo ->F6", "Quitar Producto del Modelo (6)", add,
                       [](ListScreen& s, const Value& code) {
                           return write("tpromod_del",
                                        "DELETE FROM [MODPRO] WHERE ([Cod_modelo] = ?) AND "
                                        "([Cod_prod] = ?) ",
                                        {s["Cod_modelo"], code});
                       }});
    return d;
}

// ---------------------------------------------------------------- pemimode

// pemimode: file, format, destination. The models by brand with the count
// of their products.
void modelsReport(Args& a) {
    Report r(QStringLiteral("Listado de Modelos"));
    r.footer(issuedBy())
        .query(QStringLiteral("pemimode.rows"),
               QStringLiteral("SELECT T1.[MarkCod], T1.[Cod_modelo], T1.[Des_modelo], (SELECT "
                              "COUNT(*) FROM [MODPRO] T2 WITH (NOLOCK) WHERE T2.[Cod_modelo] = "
                              "T1.[Cod_modelo]) AS Productos FROM [COMODE] T1 WITH (NOLOCK) "
                              "ORDER BY T1.[MarkCod], T1.[Cod_modelo] "))
        .column(QStringLiteral("Marca"), 10, QString(), 0)
        .hidden()
        .column(QStringLiteral("Modelo"), 15, QString(), 1)
        .count()
        .align(report::Align::Left)
        .column(QString::fromUtf8("Descripción"), 30, QString(), 2)
        .column(QStringLiteral("Productos"), 9, QStringLiteral("999,999"), 3)
        .sum()
        .group({0},
               [](const report::Row& v) {
                   const QString brand = v[0].str().trimmed();
                   return brand.isEmpty() ? QStringLiteral("Sin marca")
                                          : QStringLiteral("Marca %1").arg(brand);
               })
        .grandTotal(QStringLiteral("Total de modelos"))
        .carry(false);
    r.run(outputFromArgs(a, TailForm::FileFormatDest));
}

}  // namespace

void registerModels() {
    registerList(models());
    registerRecord(model());
    registerList(productsOfModel());
    registerList(addToModel());
    Registry::instance().add("pemimode", modelsReport, "PEmiMode");
}

}  // namespace vuk::catalogue
