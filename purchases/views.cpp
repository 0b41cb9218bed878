// The small views of one purchase document that the console and the viewer
// open: its header and lines (wcvercab, display-only), its lines
// (wcverlin), its due dates (wcvervenc), what it applied (wcvervaf) and the
// deliveries of a purchase order (wocentr).

#include <map>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/field.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "purchases/document.h"
#include "purchases/parts.h"
#include "values/utf8.h"

namespace vuk::purchases {

using namespace vuk::ui;

namespace {

std::vector<Param> keyParams() {
    return {Param::field(u("Tip")), Param::field(u("Nro")), Param::field(u("Acr"))};
}

// wcvercab: type, number, supplier. The header and its lines, display-only.
void registerHeaderViewer() {
    RecordDef d(u("wcvercab"), u("WCVerCab"), u("Cabezal del Comprobante de Compra"), 1013);
    d.args({u("CDocuTip"), u("CDocuNro"), u("Nro_acreed")}).fixedMode(u("DSP"));
    d.section(10131, u("CDOCUM"))
        .title(u(" Comprobante de Compra "))
        .lookup(u("ACREED"), u("Nro_acreed"), u("Nro_acreed"), u("Nom_acreed"), u("Nom_acreed"))
        .lookup(u("MONEDA"), u("Cod_moneda"), u("CDocuMoned"), u("Simbolo_mo"), u("Simbolo_mo"));
    d.field(u("CDocuTip"), txt(7), caps(7), u("Tipo"));
    d.field(u("CDocuNro"), num(), Mask(u("9999999")), u("Número"));
    d.key(u("Nro_acreed"), num(), Mask(u("999999")), u("Proveedor"));
    d.readout(u("Nom_acreed"), txt(30), chars(30));
    d.header();
    d.field(u("CDocuFchEm"), date(), Mask(u("99/99/9999")), u("Fecha"));
    d.field(u("CDocuMoned"), num(), Mask(u("99")), u("Moneda"));
    d.readout(u("Simbolo_mo"), txt(5), chars(5));
    d.field(u("CDocuAfcTi"), txt(7), caps(7), u("Afecta a"));
    d.beside(u("CDocuAfcNr"), num(), Mask(u("9999999")), u("Número"));
    d.field(u("CDocuComen"), txt(60), chars(60), u("Comentario"));
    d.field(u("CarpTipo"), txt(4), caps(4), u("Carpeta"));
    d.beside(u("CarpNro"), num(), Mask(u("999999999")), u("Número"));
    d.field(u("CDocuTotal"), num(2), Mask(u("999999999.99")), u("Total"));
    d.field(u("CDocuStatu"), num(), Mask(u("-9")), u("Estado"));
    d.field(u("C_NCRF_Nro"), num(), Mask(u("999999")), u("Asiento"));
    d.confirmField();
    d.section(10132, u("CDOCLI")).title(u(" Líneas ")).heading(u("Líneas del Comprobante"));
    lineFields(d);
    registerRecord(d);
}

// wcverlin: type, number, supplier. The lines in line order.
void registerLines() {
    ListDef d("wcverlin", "WCVerLin", u("Líneas del Comprobante de Compra"), 1021);
    documentHead(d);
    d.statement(u("SELECT T1.[CLinNro], T1.[Cod_prod], T2.[Des_prod], T1.[CLinCant], "
                  "T1.[CLinPrec], T1.[CLinIva], T1.[CLinBoni] FROM [CDOCLI] T1 WITH (NOLOCK) "
                  "LEFT JOIN [PRODUC] T2 WITH (NOLOCK) ON T2.[Cod_prod] = T1.[Cod_prod] "
                  "WHERE (T1.[CDocuTip] = ?) AND (T1.[CDocuNro] = ?) AND (T1.[Nro_acreed] = ?) "
                  "ORDER BY T1.[CDocuTip], T1.[CDocuNro], T1.[Nro_acreed], T1.[CLinNro] "),
                keyParams());
    d.column(u(" Línea "), "CLinNro", num(), Mask(u("9999")));
    d.column(" Producto ", "Cod_prod", num(), Mask(u("999999999999999")));
    d.column(u(" Descripción "), "Des_prod", txt(40), chars(40));
    d.column(" Cantidad ", "CLinCant", num(4), Mask(u("999999999.9999")));
    d.column(" Precio ", "CLinPrec", num(5), Mask(u("-999999999.99999")));
    d.column(" IVA % ", "CLinIva", num(2), Mask(u("99.99")));
    d.column(u(" Bonificación "), "CLinBoni", num(2), Mask(u("999999999.99")));
    registerList(d);
}

// wcvervenc: type, number, supplier. The document's due dates, each with
// what is still open on it.
void registerDueDates() {
    ListDef d("wcvervenc", "WCVerVenc", u("Vencimientos del Comprobante de Compra"), 1022);
    documentHead(d);
    d.statement(u("SELECT [CVenFch], sum([CVenMonto]) AS [CVenPend] FROM [CVENCI] WITH (NOLOCK) "
                  "WHERE ([CDocuTip] = ?) AND ([CDocuNro] = ?) AND ([Nro_acreed] = ?) GROUP BY "
                  "[CVenFch] ORDER BY [CVenFch] "),
                keyParams());
    d.column(u(" Vencimiento "), "CVenFch", date(), Mask(u("99/99/9999")));
    d.column(u(" Pendiente "), "CVenPend", num(2), Mask(u("-999999999.99")));
    registerList(d);
}

// wcvervaf: type, number, supplier. What a payment-kind document or a
// credit note applied, document by document.
void registerApplied() {
    ListDef d("wcvervaf", "WCVerVAf", u("Documentos Afectados"), 1023);
    documentHead(d);
    d.statement(u("SELECT T1.[CDocuTip] AS [AfcTip], T1.[CDocuNro] AS [AfcNro], "
                  "sum(0 - T1.[CVenMonto]) AS [AfcMonto] FROM [CVENCI] T1 WITH (NOLOCK) WHERE "
                  "(T1.[Nro_acreed] = ?) AND (T1.[CVenAsoTi] = ?) AND (T1.[CVenAsoNr] = ?) "
                  "GROUP BY T1.[CDocuTip], T1.[CDocuNro] ORDER BY T1.[CDocuTip], T1.[CDocuNro] "),
                {Param::field(u("Acr")), Param::field(u("Tip")), Param::field(u("Nro"))});
    d.column(" Tipo ", "AfcTip", txt(7), chars(7));
    d.column(u(" Número "), "AfcNro", num(), Mask(u("9999999")));
    d.column(" Aplicado ", "AfcMonto", num(2), Mask(u("-999999999.99")));
    registerList(d);
}

// wocentr: type, number, supplier of a purchase order, 1. Each product of
// the order: what was ordered, what the confirmed documents that affect the
// order received and what is still to come.
void registerDeliveries() {
    ListDef d("wocentr", "WOCEntr", u("Entregas de la Orden de Compra"), 1024);
    documentHead(d);
    d.fillFromList();
    d.column(" Producto ", "Cod_prod", num(), Mask(u("999999999999999")));
    d.column(u(" Descripción "), "Des_prod", txt(40), chars(40));
    d.column(" Pedido ", "EntPed", num(4), Mask(u("-999999999.9999")));
    d.column(" Recibido ", "EntRec", num(4), Mask(u("-999999999.9999")));
    d.column(" Pendiente ", "EntPen", num(4), Mask(u("-999999999.9999")));
    d.onLoad([](ListScreen& s) {
        if (!Context::instance().hasDb()) return 1;
        const Key k{s.str("Tip").trimmed(), int(s.integer("Nro")), int(s.integer("Acr"))};
        struct Row {
            QString name;
            Num ordered = Num::fromRaw(0, 4), received = Num::fromRaw(0, 4);
        };
        std::map<Num, Row> rows;
        for (const StoredLine& l : storedLines(db(), k)) {
            Row& r = rows[l.line.prod];
            r.name = l.name;
            r.ordered += l.line.qty;
        }
        auto& st = db().prepare(
            u("wocentr_received"),
            u("SELECT T2.[Cod_prod], sum(T2.[CLinCant]) FROM [CDOCUM] T1 WITH (NOLOCK) INNER "
              "JOIN [CDOCLI] T2 WITH (NOLOCK) ON T2.[CDocuTip] = T1.[CDocuTip] AND "
              "T2.[CDocuNro] = T1.[CDocuNro] AND T2.[Nro_acreed] = T1.[Nro_acreed] WHERE "
              "(T1.[Nro_acreed] = ?) AND (T1.[CDocuAfcTi] = ?) AND (T1.[CDocuAfcNr] = ?) AND "
              "(T1.[CDocuStatu] >= 0) AND (T2.[CLinAjus] <> 'S') GROUP BY T2.[Cod_prod] "));
        st.bindAll({Value(k.acreed), typeValue(k.tip), Value(k.nro)});
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
            auto it = rows.find(st.num(0, 0));
            if (it != rows.end()) it->second.received += st.num(1, 4);
        }
        st.close();
        for (const auto& [prod, r] : rows) {
            if (prod.isZero() && r.ordered.isZero()) continue;
            s["Cod_prod"] = Value(prod);
            s["Des_prod"] = Value(Text(40, r.name));
            s["EntPed"] = Value(r.ordered);
            s["EntRec"] = Value(r.received);
            s["EntPen"] = Value((r.ordered - r.received).rounded(4));
            if (s.append() == 2) return 2;
        }
        return 1;
    });
    registerList(d);
}

}  // namespace

void lineFields(RecordDef& d, std::function<bool(Screen&)> productCheck) {
    d.key(u("CLinNro"), num(), Mask(u("9999")), u("Línea"));
    d.field(u("Cod_prod"), num(), Mask(u("999999999999999")), u("Producto"))
        .check(std::move(productCheck));
    d.field(u("CLinCant"), num(4), Mask(u("999999999.9999")), u("Cantidad"));
    d.field(u("CLinPrec"), num(5), Mask(u("9999999999.99999")), u("Precio"));
    d.field(u("CLinIva"), num(2), Mask(u("99.99")), u("IVA %"));
    d.field(u("CLinBoni"), num(2), Mask(u("999999999.99")), u("Bonificación"));
    d.confirmField();
}

void documentHead(ListDef& d) {
    d.field("Tip", txt(7), Mask(u("XXXXXXX")), u("Tipo")).readOnly();
    d.field("Nro", num(), Mask(u("9999999")), u("Número")).readOnly();
    d.field("Acr", num(), Mask(u("999,999")), u("Proveedor")).readOnly();
    d.field("Nom_acreed", txt(30), chars(30)).readOnly();
    d.displayOnly();
    d.argumentsInto({u("Tip"), u("Nro"), u("Acr")});
    d.on("START", [](ListScreen& s) {
        if (Context::instance().hasDb())
            s["Nom_acreed"] = Value(Text(30, supplierName(db(), int(s.integer("Acr")))));
    });
}

void registerViews() {
    registerHeaderViewer();
    registerLines();
    registerDueDates();
    registerApplied();
    registerDeliveries();
}

}  // namespace vuk::purchases
