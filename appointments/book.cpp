// The doctors' appointment book wtrbrehme: one doctor's reservations of one
// day, loaded at once, the doctor checked by his field's validation.

#include "appointments/desk.h"
#include "appointments/parts.h"
#include "framework/core/services.h"

namespace vuk::appointments {

using namespace ui;

namespace {

constexpr const char* kCaption = "Trabajar con Reserva de Horas";
constexpr const char* kNoReservation = "Debe Seleccionar una reserva";

bool selected(ListScreen& s) {
    if (!s["ReHMHrsRes"].num().isZero()) return true;
    s.error(u(kNoReservation));
    return false;
}

bool deleteConfirmed(ListScreen& s) {
    const int answer = services().messageBox(u("¿Realmente desea eliminar la reserva?"),
                                             s.caption(), kMsgYesNoDefNo);
    s["Answer"] = Value(answer);
    return answer == kAnswerYes;
}

void edit(ListScreen& s) {
    s.call(QStringLiteral("trehome"),
           {s["Fecha"], s["ReHMHrsRes"], s["Dmedico"], s["ReHMCedula"], s["Espmeddet"], s["EspCod"],
            s["ConsValor"], s["Numeros"], "UPD"});
}

void view(ListScreen& s) {
    s.call(QStringLiteral("wverrehm"),
           {s["Fecha"], s["ReHMHrsRes"], s["Dmedico"], s["ReHMCedula"]});
}

void remove(ListScreen& s) {
    s.call(QStringLiteral("pelimhrm"),
           {s["Fecha"], s["ReHMHrsRes"], s["Dmedico"], s["ReHMCedula"]});
}

void print(ListScreen& s) {
    s.call(QStringLiteral("pemreshmedico"),
           {s["Fecha"], s["Fecha"], s["Dmedico"], s["Dmedico"], s["Status"], "", "", s["Destino"]});
}

// The doctor field's validation: code 0 keeps the focus without a word.
bool checkDoctor(Screen& screen) {
    auto& s = static_cast<ListScreen&>(screen);
    if (s["Dmedico"].toInt() == 0) return false;
    s["CheckResult"] = Value(0);
    s["ConsValor"] = Value(Num::fromRaw(0, 2));
    s["Numeros"] = Value(0);
    if (!doctorCheck(s, QStringLiteral("Dmedico"), QStringLiteral("Fecha"),
                     QStringLiteral("Medinom"), QStringLiteral("Espmeddet")))
        return false;
    s.setReload(1);
    return true;
}

}  // namespace

void registerBook() {
    ConsoleDef d("wtrbrehme", "WTrbReHMe", u(kCaption), 264428);
    deskButtons(d);
    d.dayList().day(deskDay(false));
    d.field("Dmedico", num(), Mask("999999"), u("Médico")).check(checkDoctor);
    d.field("Medinom", txt(50), caps(50)).upper().readOnly();
    d.field("Espmeddet", txt(30), caps(30)).upper().readOnly();
    d.fillFromList();
    d.optionColumn(" Op ");
    d.column(" Hora ", "ReHMHrsRes", Value(Num::fromRaw(0, 2)), Mask("99.99"));
    d.column(" # ", "ReHMLugar", num(), Mask("99"));
    d.column(u(" Cédula "), "ReHMCedula", num(), Mask("99999999"));
    d.column(" Apellidos ", "ReHMApell", txt(33), chars(33)).upper();
    d.keep("ReHMFecRes", date());
    d.keep("REHMNumero", num());
    d.keep("MediCod", num());
    d.on("START", [](ListScreen& s) {
        declareDeskValues(s);
        s.declare(QStringLiteral("Destino"), txt(3)) = Value(Text(3));
        s["Status"] = Value(kStatusDoctor);
    });
    d.on("REFRESH", [](ListScreen& s) {
        s["LastDoctor"] = s["Dmedico"];
        s.call(QStringLiteral("prehmcarga"), {s["Fecha"], s["Status"], s["Dmedico"],
                                              s["LastDoctor"], s["ResList"], s["ResCount"]});
    });
    d.onLoad([](ListScreen& s) {
        return loadReservations(s, {"ReHMFecRes", "ReHMHrsRes", "ReHMLugar", "ReHMCedula",
                                    "ReHMApell", "REHMNumero", "MediCod"});
    });
    d.walkWith({QString(), true, WalkReload::None});
    d.option('1', edit, 1);
    d.option('2', view);
    d.option('4', print);
    d.option(
        '6',
        [](ListScreen& s) {
            if (deleteConfirmed(s))
                remove(s);
            else
                s.notActed();
        },
        1);
    d.on("AGREGAR", [](ListScreen& s) {
        if (s["CheckResult"].toInt() != 1) return s.error(u(kCheckDoctor));
        if (pastDay(s, QStringLiteral("Fecha"))) return;
        if (s["ResCount"].toInt() + 1 > s["Numeros"].toInt() && !quotaAccepted(s)) return;
        Value hour(Num::fromRaw(0, 2));
        Value cedula(0);
        s.call(QStringLiteral("trehome"), {s["Fecha"], hour, s["Dmedico"], cedula, s["Espmeddet"],
                                           s["EspCod"], s["ConsValor"], s["Numeros"], "INS"});
        s.setReload(1);
    });
    d.on("EDITAR", [](ListScreen& s) {
        if (!selected(s)) return;
        edit(s);
        s.setReload(1);
    });
    d.on("VISUALIZAR", [](ListScreen& s) {
        if (selected(s)) view(s);
    });
    d.on("ELIMINAR", [](ListScreen& s) {
        if (!selected(s) || !deleteConfirmed(s)) return;
        remove(s);
        s.setReload(1);
    });
    d.on("IMPRIMIR", [](ListScreen& s) {
        if (selected(s)) print(s);
    });
    d.on("ELEGIR", [](ListScreen& s) {
        if (s.underCursor().compare(QLatin1String("Dmedico"), Qt::CaseInsensitive) != 0)
            return s.error(u("Solo se permite elegir el médico"));
        Value picked(0);
        s.call(QStringLiteral("wselmedco"), {picked});
        s["Dmedico"] = Value(Num(picked.toInt()));
    });
    d.on("REPORTES", [](ListScreen& s) { s.call(QStringLiteral("wrepcsal"), {s["Status"]}); });
    d.addButton("Reportes", "Reportes", "Emite Reportes ->F3", "REPORTES");
    d.tooltip("Elegir", "Elegir");
    d.tooltip("Imprimir", "Emite Lista de Reservas (4)");
    d.key(Key::F3, "REPORTES");
    d.key(Key::F7, KeyAction::previous());
    d.key(Key::F8, KeyAction::next());
    registerConsole(d);
}

}  // namespace vuk::appointments
