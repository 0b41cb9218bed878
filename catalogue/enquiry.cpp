// wwprod7, "Consulta de productos": the saleable products by lowest code,
// alternative-code prefix and description prefix, each priced in list 1 on
// the workstation's date with VAT; links from the current product to its
// models, notes, stock and picture; the sales console for those who hold
// its right.

#include "catalogue/parts.h"
#include "catalogue/price.h"
#include "framework/core/services.h"
#include "framework/frames/list.h"

namespace vuk::catalogue {

using namespace ui;

namespace {

constexpr int kHelp = 263276;
constexpr int kDarkRed = 0x8b0000;
constexpr const char* kNoConsole = "El usuario no tiene permiso para la consola de ventas";
const QString kPriceDay = QStringLiteral("Fechap");
const QString kConsoleRight = QStringLiteral("Consright");

// The links act on the current product only; "Precios de lista" always.
ListFn onProduct(std::function<void(ListScreen&)> act) {
    return [act = std::move(act)](ListScreen& s) {
        if (s["Cod_prod"].num().sign() > 0) act(s);
    };
}

ListFn withDescription(const char* program) {
    return onProduct([program](ListScreen& s) {
        s.call(QString::fromUtf8(program), {s["Cod_prod"], s["Des_prod"], 0});
    });
}

ListFn codeOnly(const char* program) {
    return onProduct(
        [program](ListScreen& s) { s.call(QString::fromUtf8(program), {s["Cod_prod"]}); });
}

// LOAD: each row priced in list 1 on the price date of this load. The row
// variables are found once per screen, not by name on every row.
int priceRow(ListScreen& s) {
    static RowVars<2> row({"Cod_prod", "Precio"});
    if (row.bind(s)) row[1] = Value(priceWithVat(1, row[0].num(), s[kPriceDay].date()));
    return s.append();
}

ListDef enquiry() {
    ListDef d("wwprod7", "WWProd7", "Consulta de productos", kHelp);
    d.header = Header::None;
    d.bannerPicture("bansupg");
    d.labelsOverFilters();
    d.filter("Codprod", num(), Mask("999999999999999"), QString::fromUtf8("Código >="))
        .help("Cod_prod");
    d.filter("Altcod", txt(15), caps(15), "Alternativo ::").upper().help("Prodcodalt");
    d.filter("Desprod", txt(40), caps(40), QString::fromUtf8("Descripción ::"))
        .upper()
        .help("Des_prod");
    d.loadOnDemand();
    d.statement(
        saleableSelect("T1.[Cod_prod], T2.[VenActua], T1.[SFamCod], T1.[Cod_famili], "
                       "T1.[ProdStkMed], T1.[Des_prod], T1.[ProdCodAlt]",
                       "(T1.[Cod_prod] >= ?) AND (T1.[Des_prod] LIKE ?) AND "
                       "(T1.[ProdCodAlt] LIKE ?)"),
        {Param::field("Codprod"), Param::prefix("Desprod", 40), Param::prefix("Altcod", 15)});
    d.column(" Producto ", "Cod_prod", num(), Mask("999999999999999")).helpContext(327711);
    d.column(" Alternativo ", "ProdCodAlt", txt(15), chars(15)).upper().helpContext(327713);
    d.column(QString::fromUtf8(" Descripción del Producto "), "Des_prod", txt(40), chars(40))
        .upper()
        .helpContext(327712);
    d.column(QString::fromUtf8(" Stock Crítico "), "ProdStkMed", num(2), Mask("9999999.99"))
        .colour(kDarkRed)
        .tooltip("Click para Resumen Movimiento de Stock")
        .onClick("MOVIMIENTOS");
    d.column(" Fam. ", "Cod_famili", num(), Mask("999")).helpContext(327761);
    d.column(" Subfam. ", "SFamCod", num(), Mask("999")).helpContext(327774);
    d.column(" Vigente ( 1) ", "Precio", num(2), Mask("999999999.99"));
    d.keep("VenActua", txt(1));
    d.noEnter();
    d.onLoad(priceRow);

    d.link("Precios de lista", "Ver precios de lista", "PRECIOS");
    d.link("Modelos y marcas", "Ver Modelos y Marcas", "MODELOS");
    d.link("Observaciones", "Ver observaciones del producto", "OBSERVACIONES");
    d.link("Stock y ubicaciones", QString::fromUtf8("Ver Stock de Producto en Depósitos"), "STOCK");
    d.link("Imagen", QString(), "IMAGEN");

    d.without({"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Confirmar", "Imprimir"});
    d.captionButton("Consola", "Consola de ventas", "Consola de ventas", "VCONSOL");
    d.row({"Salir", "Consola", "Renovar", "Ayuda"});
    d.tooltip("Salir", "Vuelve al Dialogo Anterior");
    d.tooltip("Renovar", "Refrescar Pantalla").picture("Renovar", "Renovar");
    d.tooltip("Ayuda", QString::fromUtf8("Ayuda sobre este Diálogo"));

    for (Key k : {Key::F3, Key::F4, Key::F6}) d.key(k, KeyAction::none());
    d.key(Key::F8, QStringLiteral("TRABAJAR CON PRODUCTOS"));
    d.key(Key::F9, QStringLiteral("ALTERNATIVO"));
    d.menuOrder = {"PANEL ID ON/OFF", "VCONSOL", "TRABAJAR CON PRODUCTOS", "ALTERNATIVO"};
    d.menuPads({"vconsol", "Trabajar con productos", "Alternativo"});

    d.on("START", [](ListScreen& s) {
        if (Field* f = s.field(QStringLiteral("Pgmname"))) f->visible = false;
        s.declare(kPriceDay, date()) = Value(Date(services().today()));
        Value& right = s.declare(kConsoleRight, num());
        right = Value(0);
        s.call("ptienepermiso", {11, 13, right});
    });
    // Every load from the first row prices at the workstation's date then.
    d.on("REFRESH",
         [](ListScreen& s) { s.declare(kPriceDay, date()) = Value(Date(services().today())); });
    d.on("VCONSOL", [](ListScreen& s) {
        if (s.declare(kConsoleRight, num()).toInt() == 0) {
            s.error(QString::fromUtf8(kNoConsole));
            return;
        }
        s.call("wvconsol");
    });
    d.on("TRABAJAR CON PRODUCTOS", [](ListScreen& s) { s.call("wprodalt", {0}); });
    d.on("ALTERNATIVO", [](ListScreen& s) {
        if (s.underCursor().compare(QStringLiteral("Codprod"), Qt::CaseInsensitive) == 0)
            s.call("wingcbar", {s["Codprod"]});
    });
    d.onQuiet("PRECIOS", [](ListScreen& s) { s.call("wverprec"); });
    d.onQuiet("MODELOS", withDescription("wwprod4"));
    d.onQuiet("OBSERVACIONES", codeOnly("wprodobs"));
    d.onQuiet("STOCK", withDescription("wwprod1"));
    d.onQuiet("IMAGEN", codeOnly("wwprfoto"));
    d.onQuiet("MOVIMIENTOS", withDescription("wwprod2"));
    return d;
}

}  // namespace

void registerEnquiry() {
    registerList(enquiry());
}

}  // namespace vuk::catalogue
