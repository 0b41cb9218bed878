// The VAT and withholding codes: the list wtraiva, the record screen of a
// code with its items and its percentages by date (tivas), its viewer
// (wveriva) and the report of every code (rivas).

#include "accounts/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/indicators.h"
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

constexpr const char* kPickCode = "Debe indicar un código de Impuesto/Retención";

// Every item of the codes at or above a bound whose description begins so;
// an item is listed with a blank group name when its account or group is
// missing, and only when its code exists.
constexpr const char* kItemsSql =
    "SELECT T1.[IvaEqDGI], T4.[Nom_rubro], T1.[Cod_imputa], T1.[ItemIVA], T3.[Des_res_iv], "
    "T1.[Cod_iva] FROM [IVAS2] T1 WITH (NOLOCK) LEFT OUTER JOIN [IMPUTA] T2 WITH (NOLOCK) ON "
    "T2.[Cod_imputa] = T1.[Cod_imputa] LEFT OUTER JOIN [RUBROS] T4 WITH (NOLOCK) ON "
    "T4.[Cod_rubro] = T2.[Cod_rubro] INNER JOIN [IVAS] T3 WITH (NOLOCK) ON T3.[Cod_iva] = "
    "T1.[Cod_iva] WHERE (T1.[Cod_iva] >= ?) AND (T3.[Des_res_iv] LIKE ?) ORDER BY "
    "T1.[Cod_iva], T1.[ItemIVA] ";

std::vector<std::pair<QString, QString>> indicatorChoices() {
    std::vector<std::pair<QString, QString>> out;
    for (const auto& [v, t] : invoicingIndicators()) out.emplace_back(QString::number(v), t);
    return out;
}

// A row's action on its code; code 0 counts as no row.
ListFn onCode(const char* program, bool reload) {
    return [program, reload](ListScreen& s) {
        if (s["Cod_iva"].toInt() == 0) {
            s.error(u8(kPickCode));
            return;
        }
        s.call(QString::fromLatin1(program), {s["Cod_iva"]});
        if (reload) s.setReload(2);
    };
}

ListDef taxCodes() {
    ListDef d("wtraiva", "WTraIVA", "Trabajar con Impuestos y Retenciones", 263862);
    d.filter("Codiva", num(), Mask("999"), u8("Código >=")).help("Codiva");
    d.filter("Desiva", txt(10), caps(10), u8("Descripción ::")).upper().help("Desiva");
    d.statement("W17182", kItemsSql, {Param::field("Codiva"), Param::prefix("Desiva", 10)});
    d.optionColumn(" Op ").helpContext(263862);
    d.column(u8(" Código "), "Cod_iva", num(), Mask("999")).helpContext(327783);
    d.column(" Desc. ", "Des_res_iv", txt(10), caps(10)).upper().helpContext(327784);
    d.column(" Item ", "ItemIVA", txt(2), caps(2)).upper().helpContext(329560);
    d.column(u8(" Imputación "), "Cod_imputa", accountShape(), Mask(kAccountMask))
        .helpContext(327701);
    d.column(" Nombre Rubro ", "Nom_rubro", txt(30), caps(30)).upper().helpContext(327700);
    d.column(" Equivalente DGI (IndFact) ", "IvaEqDGI", num(), Mask("99"))
        .choices(indicatorChoices())
        .blankWhenUnknown()
        .width(34)
        .helpContext(263862);
    d.bannerPicture("bansupv");

    d.pattern(Pattern::Newer);
    d.disable({"Eliminar", "Elegir"});
    d.menuOrder = {"PANEL ID ON/OFF", "AGREGAR", "VISUALIZAR", "ELIMINAR",
                   "IMPRIMIR",        "ELEGIR",  "EDITAR"};
    // Each code is cleared as the walk passes; only "1" asks for a reload.
    d.walkWith({QString(), true, WalkReload::None});
    d.option(
        '1', u8("Modifica el código"), [](ListScreen& s) { s.call("tivas", {s["Cod_iva"]}); }, 2);
    d.option('2', u8("Ver el código"), [](ListScreen& s) { s.call("wveriva", {s["Cod_iva"]}); });
    d.option('6', u8("Nada"), [](ListScreen&) {});
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tivas", {0});
        s.setReload(2);
    });
    d.on("EDITAR", onCode("tivas", true));
    d.on("VISUALIZAR", onCode("wveriva", false));
    d.on("IMPRIMIR", [](ListScreen& s) {
        Value& out = s.declare("Out", txt(3));
        out = Value(Text(3));
        s.call("wmedio", {"Impuestos y Retenciones", "N", out});
        if (out.str().isEmpty())
            s.error(u8(kNoDestination));
        else
            s.call("rivas", {out});
    });
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });
    d.on("ELEGIR", [](ListScreen&) {});
    return d;
}

// Deleting a code takes its percentages along; its items go by the
// cascade, in the same transaction.
bool dropRates(RecordScreen& s, int section) {
    if (s.sectionMode(section) != QLatin1String("DLT")) return true;
    auto& st = db().prepare(QStringLiteral("tivas_drop_rates"),
                            QStringLiteral("DELETE FROM [IVAPOR] WHERE ([Cod_iva] = ?) "));
    st.bind(0, Value(Num(s["Cod_iva"].toInt())));
    if (st.execute() == data::kRow) return true;
    s.error(st.lastError());
    return false;
}

RecordDef taxCode(const char* program, const char* display, int number, bool view) {
    RecordDef d(u8(program), u8(display), "Impuestos y Retenciones", 263862);
    d.number = number;
    d.args({"Cod_iva"});
    if (view)
        d.fixedMode("DSP");
    else
        d.newWhenBlank();
    const int top = number * 10 + 1;
    d.section(top, "IVAS")
        .title(" Impuestos y Retenciones ")
        .heading(u8("Impuesto / Retención"))
        .check("PRODPR", "Pcod_iva", {"Cod_prod"}, " Productos ")
        .cascade()
        .confirmRule([top](RecordScreen& s) { return dropRates(s, top); })
        .keyRule([](RecordScreen& s) {
            if (s["Cod_iva"].toInt() > 0) return true;
            s.error(u8("El Código no puede ser Nulo"));
            return false;
        });
    d.key("Cod_iva", num(), Mask("999"), u8("Código")).helpContext(327783);
    d.header();
    d.field("Des_res_iv", txt(10), caps(10), u8("Descripción")).upper().helpContext(327784);
    d.confirmField();

    d.var("Rubro_item", num());
    d.section(top + 1, "IVAS2", top)
        .title(" Items ")
        .heading("Items")
        .lookup("IMPUTA", "Cod_imputa", "Cod_imputa", "Cod_rubro", "Rubro_item")
        .lookup("RUBROS", "Cod_rubro", "Rubro_item", "Nom_rubro", "Nom_rubro")
        .keyRule([](RecordScreen& s) {
            if (!s["ItemIVA"].str().isEmpty()) return true;
            s.error(u8("El Item no puede ser Nulo"));
            return false;
        });
    d.key("ItemIVA", txt(2), caps(2), "Item").upper().helpContext(329560);
    d.field("Cod_imputa", accountShape(), Mask(kAccountMask), u8("Imputación"))
        .helpContext(327701)
        .check([](Screen& s) {
            auto& r = static_cast<RecordScreen&>(s);
            r["Nom_rubro"] = Value(Text(30));
            if (!r.lookup("Rubro_item")) return r.missing(u8("Imputación"));
            r.lookup("Nom_rubro");
            return true;
        });
    d.readout("Nom_rubro", txt(30), chars(30)).upper();
    // A new item has no indicator until one is chosen.
    d.field("IvaEqDGI", num(), Mask("99"), "Equivalente DGI (IndFact)")
        .choices(indicatorChoices())
        .start(Value(Num(0)));

    d.section(top + 2, "IVAPOR", top).title(" Porcentajes ").heading("Porcentajes por Fecha");
    d.key("IvaFchDes", date(), Mask("99/99/9999"), "Vigente desde");
    d.field("IvaPorc", num(2), Mask("999.99"), "Porcentaje");
    return d;
}

// rivas: destination. Every code with its items, accounts and indicators.
void taxCodesReport(Args& a) {
    Report r(QStringLiteral("Impuestos y Retenciones"));
    r.query(QStringLiteral("rivas.rows"),
            QStringLiteral(
                "SELECT T1.[Cod_iva], T3.[Des_res_iv], T1.[ItemIVA], T1.[Cod_imputa], "
                "T4.[Nom_rubro], T1.[IvaEqDGI] FROM [IVAS2] T1 WITH (NOLOCK) LEFT OUTER JOIN "
                "[IMPUTA] T2 WITH (NOLOCK) ON T2.[Cod_imputa] = T1.[Cod_imputa] LEFT OUTER JOIN "
                "[RUBROS] T4 WITH (NOLOCK) ON T4.[Cod_rubro] = T2.[Cod_rubro] INNER JOIN [IVAS] "
                "T3 WITH (NOLOCK) ON T3.[Cod_iva] = T1.[Cod_iva] ORDER BY T1.[Cod_iva], "
                "T1.[ItemIVA] "))
        .column(QString::fromUtf8("Código"), 6, QStringLiteral("999"), 0)
        .hidden()
        .column(QStringLiteral("Desc."), 10, QString(), 1)
        .hidden()
        .column(QStringLiteral("Item"), 4, QString(), 2)
        .column(QString::fromUtf8("Imputación"), 10, QString::fromLatin1(kAccountMask), 3)
        .column(QStringLiteral("Nombre Rubro"), 30, QString(), 4)
        .column(QStringLiteral("Equivalente DGI"), 34, QString(),
                [](const report::Row& v) {
                    return Value(Text(34, invoicingIndicatorText(int(v[5].toInt()))));
                })
        .group({0, 1},
               [](const report::Row& v) {
                   return QStringLiteral("%1  %2").arg(Mask("999").format(v[0]),
                                                       v[1].str().toUpper());
               })
        .noGrandTotal();
    r.run(Output::fromCode(a.empty() ? QString() : a[0].str()));
}

}  // namespace

void registerTaxCodes() {
    registerList(taxCodes());
    registerRecord(taxCode("tivas", "TIvas", 12105, false));
    registerRecord(taxCode("wveriva", "WVerIva", 12106, true));
    Registry::instance().add(QStringLiteral("rivas"), taxCodesReport, QStringLiteral("RIvas"));
}

}  // namespace vuk::accounts
