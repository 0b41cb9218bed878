// The due-date profiles: the list wperfil, the record screen of a profile
// with its instalments (tkplazo) and the report of every profile (rplazos).

#include "collections/parts.h"
#include "framework/core/registry.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"
#include "values/mask.h"

namespace vuk::collections {

using namespace vuk::ui;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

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
    ListDef d("wperfil", "WPerfil", q("Trabajar con Perfiles de Venc."), kHelp);
    d.filter("CodPlaz", num(), Mask(q("999")), q("Código >=")).help(q("Plazcod"));
    d.statement(q("W05282"),
                q("SELECT [PERFIL].[MPagCod], [KMPAG].[MPagDesc], [PERFIL].[PlazDesc], "
                  "[PERFIL].[PlazTip], [PERFIL].[PlazCod] FROM [PERFIL] WITH (NOLOCK) LEFT OUTER "
                  "JOIN [KMPAG] WITH (NOLOCK) ON [KMPAG].[MPagCod] = [PERFIL].[MPagCod] WHERE "
                  "([PERFIL].[PlazCod] >= ?) ORDER BY [PERFIL].[PlazCod] "),
                {Param::field("CodPlaz")});
    d.optionColumn(q(" Op ")).helpContext(kHelp);
    d.column(q(" Código "), "PlazCod", num(), Mask(q("999"))).helpContext(327703);
    d.column(q(" Tipo "), "PlazTip", txt(1), chars(1))
        .choices(profileTypes())
        .width(16)
        .helpContext(327821);
    d.column(q(" Descripción "), "PlazDesc", txt(30), chars(30)).helpContext(kHelp);
    d.column(q(" Modo de Pago "), "MPagDesc", txt(30), chars(30)).upper().helpContext(kHelp);
    d.keep("MPagCod", num());

    // An unknown code says so and the walk goes on; every visited row asks
    // for the reload that keeps the current row.
    d.walkWith({q("Verificar Opción"), false, WalkReload::EveryKeep});
    d.option('1', q("Modifica el perfil"),
             [](ListScreen& s) { s.call(q("tkplazo"), {s[q("PlazCod")]}); });
    d.on("AGREGAR", [](ListScreen& s) {
        s.call(q("tkplazo"), {0});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (s.rowCount() == 0) return;
        s.call(q("tkplazo"), {s[q("PlazCod")]});
        s.setReload(2);
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        Value& out = s.declare(q("Medio"), txt(3));
        out = Value(Text(3));
        s.call(q("wmedio"), {q("Haberes y Descuentos Fijos por Cargo"), "N", out});
        if (out.str().trimmed().isEmpty())
            s.error(q(kNoDestination));
        else
            s.call(q("rplazos"), {out});
    });
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("ELEGIR", [](ListScreen&) {});
    d.on("ELIMINAR", [](ListScreen& s) { s.setReload(2); });

    d.tooltip("Agregar", q("Ingresar de Perfiles ->F6"))
        .tooltip("Eliminar", q("Eliminar Información (6)"))
        .tooltip("Editar", q("Editar"))
        .tooltip("Visualizar", q("Ver Información (2)"))
        .tooltip("Elegir", q("Seleccionar ->F4"))
        .tooltip("Confirmar", q("1=Modifica el Item Seleccionado"))
        .tooltip("Salir", q("Vuelve al Diálogo Anterior"))
        .tooltip("Renovar", q("Refrescar Pantalla"))
        .tooltip("Imprimir", q("Emite Reportes de Perfiles ->F3"))
        .tooltip("Ayuda", q("Ayuda sobre este Diálogo"));
    d.hide({"Visualizar", "Eliminar", "Elegir"});
    d.key(Key::F3, q("IMPRIMIR")).key(Key::F4, q("ELEGIR")).key(Key::F6, q("AGREGAR"));
    return d;
}

// A payment mode may have no row: the profile keeps it all the same.
RecordDef profileRecord() {
    RecordDef d("tkplazo", "TKPlazo", q("Perfiles de Vencimiento"), kHelp);
    d.number = 5283;
    d.args({"PlazCod"});
    d.newWhenBlank();
    d.section(52831, "PERFIL")
        .title(q(" Perfiles de Vencimiento "))
        .heading(q("Perfil de Vencimientos"))
        .check("DEUDOR", "PlazCod", {"Nro_deudor"}, q(" Clientes "))
        .cascade()
        .lookup("KMPAG", "MPagCod", "MPagCod", "MPagDesc", "MPagDesc")
        .keyRule([](RecordScreen& s) {
            if (s[q("PlazCod")].toInt() > 0) return true;
            s.error(q("El Código no puede ser Nulo"));
            return false;
        });
    d.key("PlazCod", num(), Mask(q("999")), q("Código")).picker(q("wselplaz")).helpContext(327703);
    d.header();
    d.field("PlazDesc", txt(30), chars(30), q("Descripción")).helpContext(kHelp);
    d.field("PlazTip", txt(1), chars(1), q("Tipo"))
        .choices(profileTypes())
        .start(Value(Text(1, u"F")))
        .helpContext(327821);
    d.field("MPagCod", num(), Mask(q("9999")), q("Modo de Pago"))
        .helpContext(kHelp)
        .check([](Screen& s) {
            auto& r = static_cast<RecordScreen&>(s);
            r[q("MPagDesc")] = Value(Text(30));
            return s[q("MPagCod")].toInt() == 0 || r.lookup(q("MPagDesc")) ||
                   r.missing(q("Modo de Pago"));
        });
    d.readout("MPagDesc", txt(30), chars(30)).upper();
    d.confirmField();

    d.section(52832, "PLAZVT").title(q(" Cuotas ")).heading(q("Cuotas del Perfil"));
    d.key("PVtoCuota", num(), Mask(q("99")), q("Cuota")).helpContext(kHelp);
    d.field("PVtoDias", num(), Mask(q("9999")), q("Días")).helpContext(kHelp);
    d.field("PVtoPorc", num(2), Mask(q("999.99")), q("Porcentaje"))
        .helpContext(kHelp)
        .check([](Screen& s) {
            const Num p = s[q("PVtoPorc")].num();
            return (p.sign() >= 0 && p <= Num(100)) ||
                   static_cast<RecordScreen&>(s).outOfRange(q("PVtoPorc"));
        });
    return d;
}

// rplazos: destination. Every profile with its type, payment mode and
// instalments, in code order.
void profilesReport(Args& a) {
    Report r(q("Perfiles de Vencimiento"));
    r.query(q("rplazos.rows"),
            q("SELECT T1.[PlazCod], T1.[PlazDesc], T1.[PlazTip], T1.[MPagCod], T2.[MPagDesc], "
              "T3.[PVtoCuota], T3.[PVtoDias], T3.[PVtoPorc] FROM [PERFIL] T1 WITH (NOLOCK) LEFT "
              "OUTER JOIN [KMPAG] T2 WITH (NOLOCK) ON T2.[MPagCod] = T1.[MPagCod] LEFT OUTER JOIN "
              "[PLAZVT] T3 WITH (NOLOCK) ON T3.[PlazCod] = T1.[PlazCod] ORDER BY T1.[PlazCod], "
              "T3.[PVtoCuota] "))
        .column(q("Código"), 6, q("999"), 0)
        .hidden()
        .column(q("Descripción"), 30, QString(), 1)
        .hidden()
        .column(
            q("Tipo"), 16, QString(),
            [](const report::Row& v) { return Value(Text(16, typeText(v[2].str().trimmed()))); })
        .column(q("Modo de Pago"), 30, QString(),
                [](const report::Row& v) {
                    return Value(
                        Text(30, QStringLiteral("%1 %2").arg(Mask(q("9999")).format(v[3]).trimmed(),
                                                             v[4].str().toUpper())));
                })
        .column(q("Cuota"), 5, q("99"), 5)
        .column(q("Días"), 5, q("9999"), 6)
        .column(q("Porcentaje"), 10, q("999.99"), 7)
        .group({0, 1},
               [](const report::Row& v) {
                   return QStringLiteral("%1  %2").arg(Mask(q("999")).format(v[0]),
                                                       v[1].str().toUpper());
               })
        .noGrandTotal();
    r.run(Output::fromCode(a.empty() ? QString() : a[0].str()));
}

}  // namespace

void registerProfiles() {
    registerList(profilesList());
    registerRecord(profileRecord());
    Registry::instance().add(q("rplazos"), profilesReport, q("RPlazos"));
}

}  // namespace vuk::collections
