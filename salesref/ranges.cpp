// Named ranges: the table RANGOS, the list wtrarano "Trabajar con Rangos
// Nombrados" by kind, and the record screen trangos it hands a range to.

#include "data/schema.h"
#include "framework/frames/list.h"
#include "framework/frames/record.h"
#include "salesref/parts.h"

namespace vuk::salesref {

using namespace ui;

namespace {

constexpr const char* kPickRange = "Debe Seleccionar un Rango";

// The kinds of range, in the order of the kind box.
const std::vector<std::pair<QString, QString>>& kinds() {
    static const std::vector<std::pair<QString, QString>> k{
        {"P", QString::fromUtf8("Políticas comerciales")},
        {"F", QString::fromUtf8("Familias de productos")},
        {"S", QString::fromUtf8("Subfamilias de productos")},
        {"R", QString::fromUtf8("Productos")},
        {"V", QString::fromUtf8("Perfiles de vencimientos")},
        {"D", QString::fromUtf8("Días en el mes o semana")},
        {"H", QString::fromUtf8("Horas en el día")},
        {"G", QString::fromUtf8("Depósitos")},
    };
    return k;
}

ListFn range(const char* mode) {
    return [mode](ListScreen& s) { s.call("trangos", {s["RangCod"], QString(), mode}); };
}

ListFn currentRange(const char* mode) {
    return [mode](ListScreen& s) {
        if (s["RangCod"].str().trimmed().isEmpty()) {
            s.error(QString::fromUtf8(kPickRange));
            return;
        }
        range(mode)(s);
        s.setReload(2);
    };
}

ListDef ranges() {
    ListDef d("wtrarano", "WTraRaNo", "Trabajar con Rangos Nombrados", 263713);
    d.filter("Codran", txt(6), Mask("XXXXXX"), QString::fromUtf8("Código >=")).upper();
    d.filter("Desran", txt(30), caps(30), "Detalle ::").upper();
    d.filter("Tipran", txt(1), Mask(), "Tipo =").choices(kinds()).start(Value(Text(1, u"P")));
    d.statement(
        "SELECT [RangCod], [RangDes], [RangValor] FROM [RANGOS] WITH (NOLOCK) WHERE ([RangCod] >= "
        "?) AND ([RangDes] like ? and [RangTipo] = ?) ORDER BY [RangCod]",
        {Param::field("Codran"), Param::prefix("Desran", 30), Param::field("Tipran")});
    d.optionColumn(" Op ").upper();
    d.column(QString::fromUtf8(" Código "), "RangCod", txt(6), caps(6)).upper();
    d.column(QString::fromUtf8(" Descripción "), "RangDes", txt(30), caps(30)).upper();
    d.column(QString::fromUtf8(" Definición "), "RangValor", txt(80), chars(80))
        .helpContext(329702);
    d.pattern(Pattern::Newer).disable({"Visualizar", "Elegir", "Imprimir"});
    d.tooltip("Confirmar", "Modifica el Item Seleccionado");
    // Unknown codes pass in silence, every code is cleared, and the grid
    // reloads once on the row it had when some row called trangos.
    d.walkWith({QString(), /*clear*/ true, WalkReload::ActedKeep});
    d.option('1', range("UPD"));
    d.option('6', range("DLT"));
    d.on("EDITAR", currentRange("UPD"));
    d.on("ELIMINAR", currentRange("DLT"));
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("trangos", {QString(), QString(), "INS"});
        s.setReload(2);
    });
    d.on("VISUALIZAR", [](ListScreen&) {});
    d.on("IMPRIMIR", [](ListScreen&) {});
    d.on("ELEGIR", [](ListScreen&) {});
    return d;
}

// trangos: code, a text it leaves alone, mode.
RecordDef rangeRecord() {
    RecordDef d("trangos", "TRangos", "Rangos Nombrados", 0);
    d.args({"RangCod"}, 2);
    d.newWhenBlank();
    d.section(1, "RANGOS").keyRule([](RecordScreen& s) {
        if (!s["RangCod"].str().trimmed().isEmpty()) return true;
        s.error(QString::fromUtf8("El Código de Rango no Puede ser Nulo"));
        return false;
    });
    d.key("RangCod", txt(6), caps(6), QString::fromUtf8("Código de Rango")).upper();
    d.header();
    d.field("RangDes", txt(30), caps(30), QString::fromUtf8("Descripción")).upper();
    d.field("RangTipo", txt(1), Mask("!"), "Tipo").choices(kinds()).start(Value(Text(1, u"P")));
    d.field("RangValor", txt(80), chars(80), QString::fromUtf8("Definición"));
    d.confirmField();
    return d;
}

}  // namespace

void registerRanges() {
    data::Catalogue::instance().add(
        data::table("RANGOS",
                    {data::text("RangCod", 6), data::text("RangDes", 30, true),
                     data::text("RangValor", 80), data::text("RangTipo", 1)},
                    {"RangCod"}));
    registerList(ranges());
    registerRecord(rangeRecord());
}

}  // namespace vuk::salesref
