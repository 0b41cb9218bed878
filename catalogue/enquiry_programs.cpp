// What the product enquiry leads to: the dated prices of a list, a
// product's models and brands, its notes and its picture, and the look-up
// of a product by its alternative code or barcode.

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "catalogue/lists.h"
#include "catalogue/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"

namespace vuk::catalogue {

using namespace ui;

namespace {

constexpr int kNotesWidth = 4000;

// A product's code and description at the top of the screens about it.
void productFields(ListDef& d) {
    d.field("Codprod", num(), Mask("999999999999999"), "Producto").readOnly();
    d.field("Desprod", txt(40), chars(40)).readOnly().upper();
}

void takeProduct(ListScreen& s) {
    s["Codprod"] = Value(launchArg(s, 0).num().rounded(0));
    s["Desprod"] = Value(Text(40, launchArg(s, 1).str()));
}

// wverprec: the dated prices of a list, the latest first for each product.
ListDef listPrices() {
    ListDef d = viewList("wverprec", "WVerPrec", "Precios de Lista", 0);
    d.filter("Codlis", num(), Mask("999999"), "Lista =").start(Value(1));
    d.filter("Codprod", num(), Mask("999999999999999"), QString::fromUtf8("Producto >="));
    d.statement(
        "SELECT T1.[Cod_prod], T2.[Des_prod], T1.[Fecha_prec], T1.[Precio_lis] FROM [FECHAP] T1 "
        "WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = T1.[Cod_prod] "
        "WHERE (T1.[Cod_lista] = ?) AND (T1.[Cod_prod] >= ?) ORDER BY T1.[Cod_lista], "
        "T1.[Cod_prod], T1.[Fecha_prec] DESC ",
        {Param::field("Codlis"), Param::field("Codprod")});
    d.column(" Producto ", "Cod_prod", num(), Mask("999999999999999"));
    d.column(QString::fromUtf8(" Descripción del Producto "), "Des_prod", txt(40), chars(40))
        .upper();
    d.column(" Desde ", "Fecha_prec", date(), Mask("99/99/9999"));
    d.column(" Precio ", "Precio_lis", num(4), Mask("9999999999.9999"));
    return d;
}

// wwprod4: product, description, 0. The models the product belongs to,
// with their brands.
ListDef modelsOfProduct() {
    ListDef d = viewList("wwprod4", "WWProd4", "Modelos y Marcas del Producto", 0);
    d.argument();
    productFields(d);
    d.statement(
        "SELECT T2.[MarkCod], T1.[Cod_modelo], T2.[Des_modelo] FROM [MODPRO] T1 WITH (NOLOCK) "
        "LEFT JOIN [COMODE] T2 WITH (NOLOCK) ON T2.[Cod_modelo] = T1.[Cod_modelo] WHERE "
        "(T1.[Cod_prod] = ?) ORDER BY T1.[Cod_prod], T1.[Cod_modelo] ",
        {Param::field("Codprod")});
    d.column(" Marca ", "MarkCod", txt(10), chars(10)).upper();
    d.column(" Modelo ", "Cod_modelo", txt(15), chars(15)).upper();
    d.column(QString::fromUtf8(kDescription), "Des_modelo", txt(30), chars(30)).upper();
    d.on("START", takeProduct);
    return d;
}

// wprodobs: product. Its notes, kept in PROOBS; Confirmar writes them.
DialogDef productNotes() {
    DialogDef d("wprodobs", "WProdObs", "Observaciones del Producto", 0);
    d.arguments({"Cod_prod"});
    d.field("Cod_prod", num(), Mask("999999999999999"), "Producto").readOnly();
    d.field("Des_prod", txt(40), chars(40)).readOnly().upper();
    d.field("ProdObs", txt(kNotesWidth), {}, "Observaciones").field().kind = FieldKind::Memo;
    d.on("START", [](DialogScreen& s) {
        if (!Context::instance().hasDb()) return s.close();
        const Value code(s["Cod_prod"].num().rounded(0));
        auto& st = db().prepare("wprodobs_read",
                                "SELECT T1.[Des_prod], T2.[ProdObs] FROM [PRODUC] T1 WITH "
                                "(NOLOCK) LEFT JOIN [PROOBS] T2 WITH (NOLOCK) ON T2.[Cod_prod] = "
                                "T1.[Cod_prod] WHERE (T1.[Cod_prod] = ?) ");
        st.bind(0, code);
        const bool found = st.fetchFirst() == data::kRow;
        if (found) {
            s["Des_prod"] = Value(st.text(0, 40));
            s["ProdObs"] = Value(Text(kNotesWidth, st.str(1)));
        }
        st.close();
        if (!found) {
            s.error(QStringLiteral("No existe el producto %1").arg(code.toInt()));
            return s.close();
        }
        s.focusOn("ProdObs");
    });
    d.on("ENTER", [](DialogScreen& s) {
        const Value code(s["Cod_prod"].num().rounded(0));
        const QString notes = s.str("ProdObs");
        data::Transaction tx(db());
        bool ok = write("wprodobs_del", "DELETE FROM [PROOBS] WHERE ([Cod_prod] = ?) ", {code});
        if (ok && !notes.isEmpty())
            ok = write("wprodobs_add", "INSERT INTO [PROOBS] ([Cod_prod], [ProdObs]) VALUES (?, ?)",
                       {code, Value(Text::of(notes))});
        if (!ok) return;
        if (!tx.commit()) {
            s.error(QStringLiteral("No se pudieron grabar las observaciones: %1")
                        .arg(db().lastError()));
            return;
        }
        s.close();
    });
    return d;
}

// wwprfoto: product. The picture named after the code, in the directory
// of the local setting "fotosProductos".
void productPicture(Args& a) {
    const int64_t code = a.empty() ? 0 : a[0].num().toInt();
    QSettings settings(QStringLiteral("VUK"), QStringLiteral("vuk"));
    const QString dir = settings.value(QStringLiteral("fotosProductos")).toString().trimmed();
    if (code > 0 && !dir.isEmpty()) {
        for (const char* ext : {"jpg", "jpeg", "png", "bmp"}) {
            const QString path =
                QDir(dir).filePath(QStringLiteral("%1.%2").arg(code).arg(QLatin1String(ext)));
            if (QFileInfo::exists(path)) {
                services().openWithDesktop(path);
                return;
            }
        }
    }
    services().error(QStringLiteral("No existe la imagen del producto %1").arg(code));
}

// wingcbar: code. Asks for an alternative code or barcode and gives back
// the product that carries it; Salir leaves the code as it came.
DialogDef barcode() {
    DialogDef d("wingcbar", "WIngCBar", QString::fromUtf8("Código Alternativo"), 0);
    d.arguments({"Cod_prod"});
    d.declareVar("Cod_prod", num());
    d.field("Codbar", txt(15), caps(15), QString::fromUtf8("Código alternativo o de barras"))
        .upper();
    d.on("START", [](DialogScreen& s) { s.focusOn("Codbar"); });
    d.on("ENTER", [](DialogScreen& s) {
        const QString typed = s["Codbar"].text().trimmed();
        if (typed.isEmpty()) {
            s.error(QString::fromUtf8("Debe ingresar un código"));
            return;
        }
        auto& st = db().prepare("wingcbar_read",
                                "SELECT [Cod_prod] FROM [PRODUC] WITH (NOLOCK) WHERE "
                                "([ProdCodAlt] = ?) ORDER BY [ProdCodAlt], [Cod_prod] ");
        st.setRowLimit(1);
        st.bind(0, Value(Text(15, typed)));
        const bool found = st.fetchFirst() == data::kRow;
        const Num code = found ? st.num(0, 0) : Num(0);
        st.close();
        if (!found) {
            s.error(QString::fromUtf8("No existe un producto con el código %1").arg(typed));
            return;
        }
        s["Cod_prod"] = Value(code);
        s.close();
    });
    return d;
}

}  // namespace

void registerEnquiryPrograms() {
    registerList(listPrices());
    registerList(modelsOfProduct());
    registerDialog(productNotes());
    registerDialog(barcode());
    Registry::instance().add("wwprfoto", productPicture, "WWPrFoto");
}

}  // namespace vuk::catalogue
