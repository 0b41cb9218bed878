// What the console and the product enquiry show of transfers and stock:
// a transfer's lines, a product's stock per depot and its movements, and
// the two small dialogs, the change of a transfer's associated document
// and the search for a transfer.

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/codelist.h"
#include "framework/frames/dialog.h"
#include "stock/parts.h"
#include "stock/transfer.h"
#include "values/utf8.h"

namespace vuk::stock {

using namespace vuk::ui;

namespace {

// wverlitr: type, number. The transfer's lines with each product's
// description.
ListDef transferLines() {
    ListDef d = viewList("wverlitr", "WVerLiTr", "Líneas del Trasiego", 13105);
    d.field("RasiTip", txt(7), caps(7), "Tipo").readOnly();
    d.field("RasiNro", num(), Mask("9999999"), u("Número")).readOnly();
    d.statement(u("SELECT T1.[TraLin], T1.[Cod_prod], T2.[Des_prod], T1.[TraCantid], "
                  "T1.[TraPrecio] FROM [TRALIN] T1 WITH (NOLOCK) LEFT JOIN [PRODUC] T2 WITH "
                  "(NOLOCK) ON T2.[Cod_prod] = T1.[Cod_prod] WHERE (T1.[RasiTip] = ?) AND "
                  "(T1.[RasiNro] = ?) ORDER BY T1.[RasiTip], T1.[RasiNro], T1.[TraLin] "),
                {Param::field("RasiTip"), Param::field("RasiNro")});
    d.column(u(" Línea "), "TraLin", num(), Mask("9999"));
    d.column(" Producto ", "Cod_prod", num(), Mask("999999999999999"));
    d.column(u(" Descripción "), "Des_prod", txt(40), chars(40)).upper();
    d.column(" Cantidad ", "TraCantid", num(4), Mask("999999999.9999"));
    d.column(" Valor unitario ", "TraPrecio", num(5), Mask("9999999999.99999"));
    d.on("START", [](ListScreen& s) {
        s["RasiTip"] = Value(Text(7, launchArg(s, 0).str()));
        s["RasiNro"] = Value(Num(launchArg(s, 1).toInt()));
        if (!Context::instance().hasDb()) return;
        Transfer t;
        if (read(db(), s.str("RasiTip"), int(s.integer("RasiNro")), false, &t) != data::kRow) {
            s.error(QString::fromUtf8(kNoTransfer).arg(s.str("RasiTip")).arg(s.integer("RasiNro")));
            s.release();
        }
    });
    return d;
}

void productFields(ListDef& d) {
    d.field("Codprod", num(), Mask("999999999999999"), "Producto").readOnly();
    d.field("Desprod", txt(40), chars(40)).readOnly().upper();
    d.on("START", [](ListScreen& s) {
        s["Codprod"] = Value(launchArg(s, 0).num().rounded(0));
        s["Desprod"] = Value(Text(40, launchArg(s, 1).str()));
    });
}

// wwprod1: product, description, 0. The product's stock in each depot (the
// depots are its locations).
ListDef productStock() {
    ListDef d = viewList("wwprod1", "WWProd1", "Stock del Producto por Depósito", 9121);
    productFields(d);
    d.statement(u("SELECT T1.[ExisNro], T2.[Des_deposi], T1.[ExisCant] FROM [EXISTE] T1 WITH "
                  "(NOLOCK) LEFT JOIN [DEPOSI] T2 WITH (NOLOCK) ON T2.[Cod_deposi] = "
                  "T1.[ExisNro] WHERE (T1.[Cod_prod] = ?) AND (T1.[ExisTipo] = 'D') ORDER BY "
                  "T1.[Cod_prod], T1.[ExisTipo], T1.[ExisNro] "),
                {Param::field("Codprod")});
    d.column(u(" Depósito "), "ExisNro", num(), Mask("999"));
    d.column(" Nombre ", "Des_deposi", txt(30), chars(30)).upper();
    d.column(" Cantidad ", "ExisCant", num(4), Mask("-999999999.9999"));
    return d;
}

// wwprod2: product, description, 0. The product's movements per movement
// type: how many, the quantity in and out, and the last date.
ListDef productMovements() {
    ListDef d = viewList("wwprod2", "WWProd2", "Movimientos del Producto", 9122);
    productFields(d);
    d.statement(
        u("SELECT [MovTip], count(*) AS [MovCuenta], sum(CASE WHEN [MovDeTip] <> '' THEN "
          "[MovCant] ELSE 0 END) AS [MovEntra], sum(CASE WHEN [MovOrTip] <> '' THEN [MovCant] "
          "ELSE 0 END) AS [MovSale], max([MovFch]) AS [MovUltima] FROM [STKMOV] WITH (NOLOCK) "
          "WHERE ([Cod_prod] = ?) GROUP BY [MovTip] ORDER BY [MovTip] "),
        {Param::field("Codprod")});
    d.column(" Tipo ", "MovTip", txt(7), chars(7)).upper();
    d.column(" Movimientos ", "MovCuenta", num(), Mask("9999999"));
    d.column(" Entradas ", "MovEntra", num(4), Mask("999999999.9999"));
    d.column(" Salidas ", "MovSale", num(4), Mask("999999999.9999"));
    d.column(u(" Último "), "MovUltima", date(), Mask("99/99/9999"));
    return d;
}

// wcamdatr: type, number, associated type, associated number, flag. The
// new associated document of an unconfirmed transfer comes back in the
// third and fourth; the flag as it came.
DialogDef changeAssociated() {
    DialogDef d("wcamdatr", "WCamDaTr", u("Cambiar Asociado del Trasiego"), 13106);
    d.arguments({"RasiTip", "RasiNro", "AfcTip", "AfcNro", "Flag"});
    d.field("RasiTip", txt(7), caps(7), "Trasiego").readOnly();
    d.field("RasiNro", num(), Mask("9999999"), u("Número")).readOnly();
    d.field("AfcTip", txt(7), caps(7), "Asociado");
    d.field("AfcNro", num(), Mask("9999999"), u("Número Asociado"));
    d.declareVar("Flag", num()).declareVar("OldTip", txt(7)).declareVar("OldNro", num());
    d.on("START", [](DialogScreen& s) {
        s["OldTip"] = Value(Text(7, s.str("AfcTip")));
        s["OldNro"] = s["AfcNro"];
        s.focusOn("AfcTip");
    });
    d.on("ENTER", [](DialogScreen& s) {
        if (!Context::instance().hasDb()) return;
        QString error;
        if (!reassociate(db(), s.str("RasiTip"), int(s.integer("RasiNro")), s.str("AfcTip"),
                         int(s.integer("AfcNro")), &error)) {
            s.error(error);
            s["AfcTip"] = Value(Text(7, s.str("OldTip")));
            s["AfcNro"] = s["OldNro"];
        }
        s.close();
    });
    // Left without confirming, the associated document goes back as it came.
    d.leaveCheck = [](DialogScreen& s) {
        s["AfcTip"] = Value(Text(7, s.str("OldTip")));
        s["AfcNro"] = s["OldNro"];
        return true;
    };
    return d;
}

// wsbuscar: type, number, day. The transfer of that type and number, or the
// first after it in the type, hands back its type, number and date.
DialogDef findTransfer() {
    DialogDef d("wsbuscar", "WSBuscar", u("Buscar Trasiego"), 13107);
    d.arguments({"Tip", "Nro", "Fecha"});
    d.field("Tip", txt(7), caps(7), "Tipo");
    d.field("Nro", num(), Mask("9999999"), u("Número"));
    d.declareVar("Fecha", date()).declareVar("OldTip", txt(7)).declareVar("OldNro", num());
    d.on("START", [](DialogScreen& s) {
        s["OldTip"] = Value(Text(7, s.str("Tip")));
        s["OldNro"] = s["Nro"];
        s.focusOn("Tip");
    });
    d.on("ENTER", [](DialogScreen& s) {
        if (!Context::instance().hasDb()) return;
        auto& st = db().prepare(
            u("wsbuscar_read"),
            u("SELECT [RasiTip], [RasiNro], [RasiFch] FROM [TRASIE] WITH (NOLOCK) WHERE "
              "([RasiTip] = ?) AND ([RasiNro] >= ?) ORDER BY [RasiTip], [RasiNro] "));
        st.setRowLimit(1);
        st.bindAll({Value(Text(7, s.str("Tip"))), Value(Num(s.integer("Nro")))});
        if (st.fetchFirst() == data::kRow) {
            s["Tip"] = Value(Text(7, st.str(0)));
            s["Nro"] = Value(Num(st.integer(1)));
            s["Fecha"] = Value(st.date(2));
            st.close();
            s.close();
            return;
        }
        st.close();
        s.error(QString::fromUtf8(kNoTransfer).arg(s.str("Tip")).arg(s.integer("Nro")));
    });
    d.leaveCheck = [](DialogScreen& s) {
        s["Tip"] = Value(Text(7, s.str("OldTip")));
        s["Nro"] = s["OldNro"];
        return true;
    };
    return d;
}

}  // namespace

void registerTransferViews() {
    registerList(transferLines());
    registerList(productStock());
    registerList(productMovements());
    registerDialog(changeAssociated());
    registerDialog(findTransfer());
}

}  // namespace vuk::stock
