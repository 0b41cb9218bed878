// The due-date profiles: the list wperfil, the record screen of a profile
// with its instalments (tkplazo) and the report of every profile (rplazos).

#include "collections/parts.h"
#include "framework/core/registry.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::collections {

using namespace vuk::ui;

namespace {

constexpr int kHelp = 262672;

const std::vector<std::pair<QString, QString>>& profileTypes() {
    static const std::vector<std::pair<QString, QString>> types{
        {"F", "Fecha de Factura"}, {"C", "Comercial"}, {"X", "Fijo"}, {"T", "por Cierre"}};
    return types;
}

QString typeText(const QString& code) {
    for (const auto& [v, t] : profileTypes())
        if (v == code) return t;
    return code;
}

ListDef profilesList() {
    ListDef d("wperfil", "WPerfil", u("Trabajar con Perfiles de Venc."), kHelp);
    d.filter("CodPlaz", num(), Mask(u("999")), u("Código >=")).help(u("Plazcod"));
    d.statement(u("W05282"),
                u("SELECT [PERFIL].[MPagCod], [KMPAG].[MPagDesc], [PERFIL].[PlazDesc], "
                  "[PERFIL].[PlazTip], [PERFIL].[PlazCod] FROM [PERFIL] WITH (NOLOCK) LEFT OUTER "
                  "JOIN [KMPAG] WITH (NOLOCK) ON [KMPAG].[MPagCod] = [PERFIL].[MPagCod] WHERE "
                  "([PERFIL].[PlazCod] >= ?) ORDER BY [PERFIL].[PlazCod] "),
                {Param::field("CodPlaz")});
    d.optionColumn(u(" Op ")).helpContext(kHelp);
    d.column(u(" Código "), "PlazCod", num(), Mask(u("999"))).helpContext(327703);
    d.column(u(" Tipo "), "PlazTip", txt(1), chars(1))
        .choices(profileTypes())
        .width(16)
        .helpContext(327821);
    d.column(u(" Descripción "), "PlazDesc", txt(30), chars(30)).helpContext(kHelp);
    d.column(u(" Modo de Pago "), "MPagDesc", txt(30), chars(30)).upper().helpContext(kHelp);
    d.keep("MPagCod", num());

    // An unknown code says so and the walk goes on; every visited row asks
    // for the reload that keeps the current row.
    d.walkWith({u("Verificar Opción"), false, WalkReload::EveryKeep});
    d.option('1', u("Modifica el perfil"),
             [](ListScreen& s) { s.call(u("tkplazo"), {s[u("PlazCod")]}); });
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(u("tkplazo"), {0});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (s.rowCount() == 0) return;
        s.call(u("tkplazo"), {s[u("PlazCod")]});
        s.setReload(2);
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        Value& out = s.declare(u("Medio"), txt(3));
        out = Value(Text(3));
        s.call(u("wmedio"), {u("Haberes y Descuentos Fijos por Cargo"), "N", out});
        if (out.str().trimmed().isEmpty())
            s.error(u(kNoDestination));
        else
            s.call(u("rplazos"), {out});
    });
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("ELEGIR", [](ListScreen&) {});
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });

    d.tooltip("Agregar", u("Ingresar de Perfiles ->F6"))
        .tooltip("Eliminar", u("Eliminar Información (6)"))
        .tooltip("Editar", u("Editar"))
        .tooltip("Visualizar", u("Ver Información (2)"))
        .tooltip("Elegir", u("Seleccionar ->F4"))
        .tooltip("Confirmar", u("1=Modifica el Item Seleccionado"))
        .tooltip("Salir", u("Vuelve al Diálogo Anterior"))
        .tooltip("Renovar", u("Refrescar Pantalla"))
        .tooltip("Imprimir", u("Emite Reportes de Perfiles ->F3"))
        .tooltip("Ayuda", u("Ayuda sobre este Diálogo"));
    d.hide({"Visualizar", "Eliminar", "Elegir"});
    d.key(Key::F3, u("IMPRIMIR")).key(Key::F4, u("ELEGIR")).key(Key::F6, u("AGREGAR"));
    return d;
}

// A payment mode may have no row: the profile keeps it all the same.
RecordDef profileRecord() {
    RecordDef d("tkplazo", "TKPlazo", u("Perfiles de Vencimiento"), kHelp);
    d.number = 5283;
    d.args({"PlazCod"});
    d.newWhenBlank();
    d.section(52831, "PERFIL")
        .title(u(" Perfiles de Vencimiento "))
        .heading(u("Perfil de Vencimientos"))
        .check("DEUDOR", "PlazCod", {"Nro_deudor"}, u(" Clientes "))
        .cascade()
        .lookup("KMPAG", "MPagCod", "MPagCod", "MPagDesc", "MPagDesc")
        .keyRule([](RecordScreen& s) {
            if (s[u("PlazCod")].toInt() > 0) return true;
            s.error(u("El Código no puede ser Nulo"));
            return false;
        });
    d.key("PlazCod", num(), Mask(u("999")), u("Código")).picker(u("wselplaz")).helpContext(327703);
    d.header();
    d.field("PlazDesc", txt(30), chars(30), u("Descripción")).helpContext(kHelp);
    d.field("PlazTip", txt(1), chars(1), u("Tipo"))
        .choices(profileTypes())
        .start(Value(Text(1, u"F")))
        .helpContext(327821);
    d.field("MPagCod", num(), Mask(u("9999")), u("Modo de Pago"))
        .helpContext(kHelp)
        .check([](Screen& s) {
            auto& r = static_cast<RecordScreen&>(s);
            r[u("MPagDesc")] = Value(Text(30));
            return s[u("MPagCod")].toInt() == 0 || r.lookup(u("MPagDesc")) ||
                   r.missing(u("Modo de Pago"));
        });
    d.readout("MPagDesc", txt(30), chars(30)).upper();
    d.confirmField();

    d.section(52832, "PLAZVT").title(u(" Cuotas ")).heading(u("Cuotas del Perfil"));
    d.key("PVtoCuota", num(), Mask(u("99")), u("Cuota")).helpContext(kHelp);
    d.field("PVtoDias", num(), Mask(u("9999")), u("Días")).helpContext(kHelp);
    d.field("PVtoPorc", num(2), Mask(u("999.99")), u("Porcentaje"))
        .helpContext(kHelp)
        .check([](Screen& s) {
            const Num p = s[u("PVtoPorc")].num();
            return (p.sign() >= 0 && p <= Num(100)) ||
                   static_cast<RecordScreen&>(s).outOfRange(u("PVtoPorc"));
        });
    return d;
}

// rplazos: destination. Every profile with its type, payment mode and
// instalments, in code order.
void profilesReport(Args& a) {
    Report r(u("Perfiles de Vencimiento"));
    r.query(u("rplazos.rows"),
            u("SELECT T1.[PlazCod], T1.[PlazDesc], T1.[PlazTip], T1.[MPagCod], T2.[MPagDesc], "
              "T3.[PVtoCuota], T3.[PVtoDias], T3.[PVtoPorc] FROM [PERFIL] T1 WITH (NOLOCK) LEFT "
              "OUTER JOIN [KMPAG] T2 WITH (NOLOCK) ON T2.[MPagCod] = T1.[MPagCod] LEFT OUTER JOIN "
              "[PLAZVT] T3 WITH (NOLOCK) ON T3.[PlazCod] = T1.[PlazCod] ORDER BY T1.[PlazCod], "
              "T3.[PVtoCuota] "))
        .column(u("Código"), 6, u("999"), 0)
        .hidden()
        .column(u("Descripción"), 30, QString(), 1)
        .hidden()
        .column(
            u("Tipo"), 16, QString(),
            [](const report::Row& v) { return Value(Text(16, typeText(v[2].str().trimmed()))); })
        .column(u("Modo de Pago"), 30, QString(),
                [](const report::Row& v) {
                    return Value(
                        Text(30, QStringLiteral("%1 %2").arg(Mask(u("9999")).format(v[3]).trimmed(),
                                                             v[4].str().toUpper())));
                })
        .column(u("Cuota"), 5, u("99"), 5)
        .column(u("Días"), 5, u("9999"), 6)
        .column(u("Porcentaje"), 10, u("999.99"), 7)
        .group({0, 1},
               [](const report::Row& v) {
                   return QStringLiteral("%1  %2").arg(Mask(u("999")).format(v[0]),
                                                       v[1].str().toUpper());
               })
        .noGrandTotal();
    r.run(Output::fromCode(a.empty() ? QString() : a[0].str()));
}

}  // namespace

void registerProfiles() {
    registerList(profilesList());
    registerRecord(profileRecord());
    Registry::instance().add(u("rplazos"), profilesReport, u("RPlazos"));
}

}  // namespace vuk::collections
