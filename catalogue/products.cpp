// wprodalt, "Trabajar con productos": the products by lowest code and
// description, and tproduc, the record screen of a product, whose family
// must exist and whose sub-family must be one of that family's.

#include "catalogue/lists.h"
#include "catalogue/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/frames/record.h"

namespace vuk::catalogue {

using namespace ui;

namespace {

bool familyExists(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    return s.lookup("Des_famili") || s.missing("Familia");
}

// The sub-family of the product's family; its description beside it.
bool subfamilyExists(Screen& scr) {
    auto& s = static_cast<RecordScreen&>(scr);
    if (!Context::instance().hasDb()) return true;
    auto& st = db().prepare("tproduc_sfam",
                            "SELECT [SFamDes] FROM [SUBFAM] WITH (NOLOCK) WHERE ([Cod_famili] = "
                            "?) AND ([SFamCod] = ?) ");
    st.bind(0, s["Cod_famili"]).bind(1, s["SFamCod"]);
    const bool found = st.fetchFirst() == data::kRow;
    s["SFamDes"] = Value(found ? st.text(0, 30) : Text(30));
    st.close();
    return found || s.missing("SubFamilia");
}

RecordDef product() {
    RecordDef d("tproduc", "TProduc", "Productos", 9101);
    d.args({"Cod_prod"});
    d.newWhenBlank();
    d.section(1, "PRODUC")
        .title(" Productos ")
        .stampsCreation("ProdFchAlt")
        .lookup("FAMILI", "Cod_famili", "Cod_famili", "Des_famili", "Des_famili")
        .loaded([](RecordScreen& s) { subfamilyExists(s); })
        .check("DOCULI", "Cod_prod", {"DocuTip", "DocuNro"}, " Líneas de Comprobantes ")
        .check("PRODPR", "Cod_prod", {"Cod_lista", "Cod_prod"}, " Productos por Lista ")
        .keyRule([](RecordScreen& s) {
            if (s["Cod_prod"].num().sign() > 0) return true;
            s.error(QString::fromUtf8("El Código de Producto no Puede ser Nulo"));
            return false;
        });
    d.key("Cod_prod", num(), Mask("999999999999999"), QString::fromUtf8("Código de Producto"))
        .picker("wselprod", {PickArg::self(), PickArg::lit(Value("VEN"))})
        .handCurrent();
    d.header();
    d.field("Des_prod", txt(40), caps(40), QString::fromUtf8("Descripción"))
        .upper()
        .check([](Screen& s) { return described(s, "Des_prod"); });
    d.field("ProdCodAlt", txt(15), caps(15), "Alternativo").upper();
    d.field("ProdStkMed", num(2), Mask("9999999.99"), QString::fromUtf8("Stock Crítico"));
    d.field("Cod_famili", num(), Mask("999"), "Familia")
        .picker("wselfami")
        .handCurrent()
        .check(familyExists);
    d.readout("Des_famili", txt(30), chars(30)).upper();
    d.field("SFamCod", num(), Mask("999"), "SubFamilia")
        .picker("wselsfam", {PickArg::of("Cod_famili"), PickArg::self()})
        .handCurrent()
        .check(subfamilyExists);
    d.readout("SFamDes", txt(30), chars(30)).upper();
    d.confirmField();
    return d;
}

ListDef products() {
    ListDef d("wprodalt", "WProdAlt", "Trabajar con productos", 0);
    d.argument();
    d.filter("Codprod", num(), Mask("999999999999999"), QString::fromUtf8("Código >="));
    d.filter("Desprod", txt(40), caps(40), QString::fromUtf8("Descripción ::")).upper();
    d.statement(
        "SELECT [Cod_prod], [Des_prod], [ProdCodAlt], [Cod_famili], [SFamCod] FROM "
        "[PRODUC] WITH (NOLOCK) WHERE ([Cod_prod] >= ?) AND ([Des_prod] LIKE ?) ORDER "
        "BY [Cod_prod] ",
        {Param::field("Codprod"), Param::prefix("Desprod", 40)});
    d.optionColumn(" Op. ");
    d.column(" Producto ", "Cod_prod", num(), Mask("999999999999999"));
    d.column(QString::fromUtf8(" Descripción del Producto "), "Des_prod", txt(40), chars(40))
        .upper();
    d.column(" Alternativo ", "ProdCodAlt", txt(15), chars(15)).upper();
    d.column(" Fam. ", "Cod_famili", num(), Mask("999"));
    d.column(" Subfam. ", "SFamCod", num(), Mask("999"));
    d.pattern(Pattern::Classic).hide({"Eliminar", "Visualizar", "Elegir", "Imprimir"});
    d.tooltip("Agregar", "Ingresar Producto -> F6");
    d.tooltip("Editar", "1=Editar Producto");
    d.key(Key::F3, KeyAction::none());
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR", "EDITAR"};
    d.walkWith({QString::fromUtf8(kUnknownOption), false, WalkReload::OnceKeep});
    d.option('1', [](ListScreen& s) { s.call("tproduc", {s["Cod_prod"]}); });
    d.on("EDITAR", [](ListScreen& s) {
        if (s["Cod_prod"].num().sign() <= 0) {
            s.error("Debe Seleccionar un Producto");
            return;
        }
        s.call("tproduc", {s["Cod_prod"]});
        s.setReload(2);
    });
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tproduc", {0});
        s.setReload(2);
    });
    d.on("ELEGIR", [](ListScreen&) {});
    return d;
}

}  // namespace

void registerProducts() {
    registerRecord(product());
    registerList(products());
}

}  // namespace vuk::catalogue
