// The health-card appointments wtrbcsalud: the day's reservations of status
// 1 under the health-card doctor, loaded on demand, with the removal guard.

#include "appointments/desk.h"
#include "appointments/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/services.h"

namespace vuk::appointments {

using namespace ui;

namespace {

constexpr const char* kCaption = "Trabajar con Carnet de Salud";

bool selected(ListScreen& s) {
    if (!s["ReHMFecRes"].date().isEmpty()) return true;
    s.error(u("Debe Seleccionar un Carnet"));
    return false;
}

std::vector<Arg> rowKey(ListScreen& s) {
    return {s["ReHMFecRes"], s["ReHMHrsRes"], s["MediCod"], s["ReHMCedula"]};
}

void edit(ListScreen& s) {
    s.call(QStringLiteral("tcsalud"),
           {s["ReHMFecRes"], s["ReHMHrsRes"], s["MediCod"], s["ReHMCedula"], "UPD"});
}

// 'VALIDAELIM': "N" once the reservation has both its number and its ticket.
void removalGuard(ListScreen& s) {
    Value& answer = s["Guard"];
    answer = Value(Text(1, QStringLiteral("S")));
    auto& st = db().prepare(
        u("wtrbcsalud.validaelim"),
        u("SELECT [ReHMCedula], [MediCod], [ReHMHrsRes], [ReHMFecRes], [ReHMTikNum], "
          "[REHMNumero] FROM [REHOME] WITH (NOLOCK) WHERE ([ReHMFecRes] = ?) AND ([ReHMHrsRes] = "
          "?) AND ([MediCod] = ?) AND ([ReHMCedula] = ?) ORDER BY [ReHMFecRes], [ReHMHrsRes], "
          "[MediCod], [ReHMCedula] "));
    st.bind(0, Value(s["ReHMFecRes"].date()))
        .bind(1, Value(s["ReHMHrsRes"].num().rounded(2)))
        .bind(2, Value(Num(s["MediCod"].toInt())))
        .bind(3, Value(Num(s["ReHMCedula"].toInt())));
    if (st.fetchFirst() == data::kRow && st.integer(5) > 0 && st.integer(4) > 0)
        answer = Value(Text(1, QStringLiteral("N")));
    st.close();
}

// Runs the guard; true when welimrhm was called.
bool guardedRemove(ListScreen& s) {
    removalGuard(s);
    if (s["Guard"].str() != QLatin1String("S")) {
        s.error(u(kGuarded));
        return false;
    }
    s.call(QStringLiteral("welimrhm"),
           {s["ReHMFecRes"], s["ReHMHrsRes"], s["MediCod"], s["ReHMCedula"], s["ReHMApell"]});
    return true;
}

}  // namespace

void registerCards() {
    ConsoleDef d("wtrbcsalud", "WTrbCSalud", u(kCaption), 264370);
    deskButtons(d);
    d.dayList().day(deskDay(true));
    d.onDemand = true;
    d.fillFromList();
    d.optionColumn(" Op ");
    d.column(" Fecha ", "ReHMFecRes", date(), Mask("99/99/9999"));
    d.column(" Hora ", "ReHMHrsRes", num(2), Mask("99.99"));
    d.column(" # ", "ReHMLugar", num(), Mask("99"));
    d.column(u(" Cédula "), "ReHMCedula", num(), Mask("99999999"));
    d.column(" Apellidos ", "ReHMApell", txt(33), chars(33)).upper();
    d.column(" Carnet ", "REHMNumero", num(), Mask("99999999"));
    d.column(u(" Médico "), "MediCod", num(), Mask("999999"));
    d.on("START", [](ListScreen& s) {
        declareDeskValues(s);
        s.declare(QStringLiteral("Dmedico"), num()) = Value(kCardDoctor);
        s.declare(QStringLiteral("Medinom"), txt(50));
        s.declare(QStringLiteral("Espmeddet"), txt(30));
        s.declare(QStringLiteral("DayCount"), num());
        s.declare(QStringLiteral("Guard"), txt(1));
        s["Status"] = Value(kStatusCard);
    });
    d.on("REFRESH", [](ListScreen& s) {
        s["Dmedico"] = Value(kCardDoctor);
        s["LastDoctor"] = Value(kCardDoctor);
        s.call(QStringLiteral("prehmcarga"), {s["Fecha"], s["Status"], s["Dmedico"],
                                              s["LastDoctor"], s["ResList"], s["ResCount"]});
    });
    d.onLoad([](ListScreen& s) {
        s["DayCount"] = s["ResCount"];
        return loadReservations(s, {"ReHMFecRes", "ReHMHrsRes", "ReHMLugar", "ReHMCedula",
                                    "ReHMApell", "REHMNumero", "MediCod"});
    });
    d.onQuiet("VALIDAELIM", removalGuard);
    d.walkWith({QString(), true, WalkReload::None});
    d.option('1', edit, 1);
    d.option('2', [](ListScreen& s) { s.call(QStringLiteral("wvercsalud"), rowKey(s)); });
    d.option('4', [](ListScreen& s) { s.call(QStringLiteral("remicsalud"), rowKey(s)); });
    d.option(
        '6',
        [](ListScreen& s) {
            if (!guardedRemove(s)) s.notActed();
        },
        1);
    d.on("AGREGAR", [](ListScreen& s) {
        if (pastDay(s, QStringLiteral("Fecha"))) return;
        if (!doctorCheck(s, QStringLiteral("Dmedico"), QStringLiteral("Fecha"),
                         QStringLiteral("Medinom"), QStringLiteral("Espmeddet")))
            return;
        if (s["DayCount"].toInt() + 1 > s["Numeros"].toInt() && !quotaAccepted(s)) return;
        Value hour(Num::fromRaw(0, 2));
        Value cedula(0);
        s.call(QStringLiteral("tcsalud"), {s["Fecha"], hour, s["Dmedico"], cedula, "INS"});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (!selected(s)) return;
        edit(s);
        s.setReload(1);
    });
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (selected(s)) s.call(QStringLiteral("wvercsalud"), rowKey(s));
    });
    d.on("ELIMINAR", [](ListScreen& s) {
        if (selected(s) && guardedRemove(s)) s.setReload(1);
    });
    d.on("IMPRIMIR", [](ListScreen& s) { s.call(QStringLiteral("wrepcsal"), {s["Status"]}); });
    d.on("ELEGIR", [](ListScreen& s) { s.call(QStringLiteral("wrehmbuscar"), {s["Fecha"]}); });
    d.on("ETIQUETA", [](ListScreen& s) { s.call(QStringLiteral("wcsaleti"), {}); });
    d.on("CARNET SALUD", [](ListScreen& s) {
        if (selected(s)) s.call(QStringLiteral("remicsalud"), rowKey(s));
    });
    d.picture("Elegir", "Buscar");
    d.tooltip("Elegir", u("Buscar por Cédula ->F4"));
    d.tooltip("Imprimir", "Emite Carnet de Salud (4)");
    d.addButton("Etiqueta", "Etiquetas", "Emite Etiquetas -> F7", "ETIQUETA");
    d.addButton("Reportes", "Reportes", "Emite Reportes ->F3", "IMPRIMIR");
    d.key(Key::F7, "ETIQUETA");
    d.key(Key::F8, KeyAction::next());
    registerConsole(d);
}

}  // namespace vuk::appointments
