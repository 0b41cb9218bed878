// The record screens of one reservation: trehome (a doctor's appointment,
// wverrehm in "DSP") and tcsalud (a health card, wvercsalud in "DSP"). A new
// reservation takes its place and hour when it is written.

#include "appointments/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/record.h"

namespace vuk::appointments {

using namespace ui;

namespace {

constexpr int kSection = 161011;

bool inserting(RecordScreen& s) {
    return s["Modo"].str().toUpper() == QLatin1String("INS");
}

// The day and doctor booked are checked again: the screen's check may be
// another day's or another doctor's.
bool bookable(RecordScreen& s) {
    const Date day = s["ReHMFecRes"].date();
    if (day.qdate() < services().today()) {
        s.error(u(kPastDay));
        return false;
    }
    const DoctorDay d = doctorDay(s["MediCod"].toInt(), day);
    const QString refusal = checkRefusal(d.known ? 1 : 0, d.value, d.numbers);
    if (!refusal.isEmpty()) {
        s.error(refusal);
        return false;
    }
    // Read without locks: the clerk types while the screen is open.
    auto& st =
        db().prepare(u("rehome.opencount"),
                     u("SELECT COUNT(*) FROM [REHOME] WITH (NOLOCK) WHERE ([ReHMFecRes] = ?) "
                       "AND ([MediCod] = ?) "));
    st.bind(0, Value(day)).bind(1, Value(Num(s["MediCod"].toInt())));
    s["OpenCount"] = Value(st.fetchFirst() == data::kRow ? st.integer(0) : 0);
    st.close();
    return true;
}

// Drawn in the writing transaction: the doctor's next place of the day and
// its hour; asked again when another desk took the last number meanwhile.
bool drawPlace(RecordScreen& s) {
    const Date day = s["ReHMFecRes"].date();
    const int64_t doctor = s["MediCod"].toInt();
    const DoctorDay d = doctorDay(doctor, day);
    QString error;
    const int last = lastPlace(db(), day, doctor, &error);
    if (last < 0) {
        s.error(error);
        return false;
    }
    const int place = last + 1;
    if (place > d.numbers && s["OpenCount"].toInt() < d.numbers &&
        services().messageBox(u(kQuota), s.caption(), kMsgYesNoDefNo) != kAnswerYes)
        return false;
    s["ReHMLugar"] = Value(place);
    s["ReHMHrsRes"] = Value(placeHour(d.firstHour, d.minutes, place));
    auto& st = db().prepare(u("rehome.taken"),
                            u("SELECT [ReHMCedula] FROM [REHOME] WITH (NOLOCK) WHERE "
                              "([ReHMFecRes] = ?) AND ([ReHMHrsRes] = ?) AND ([MediCod] = ?) AND "
                              "([ReHMCedula] = ?) "));
    st.bind(0, Value(day))
        .bind(1, s["ReHMHrsRes"])
        .bind(2, Value(Num(doctor)))
        .bind(3, Value(Num(s["ReHMCedula"].toInt())));
    const bool taken = st.fetchFirst() == data::kRow;
    st.close();
    if (!taken) return true;
    s.error(u(kTaken));
    return false;
}

void proposeSurnames(RecordScreen& s) {
    if (!s["ReHMApell"].str().isEmpty() || s["ReHMCedula"].toInt() <= 0) return;
    Value name(Text(30));
    s.call(QStringLiteral("pgetnopa"), {s["ReHMCedula"], name});
    s["ReHMApell"] = Value(Text(33, name.str()));
}

RecordDef reservationRecord(const char* program, const char* display, const char* caption, int help,
                            int number, int status, bool ticket) {
    RecordDef d(QString::fromLatin1(program), QString::fromLatin1(display), u(caption), help);
    d.number = number;
    d.section(kSection, "REHOME")
        .notNavigable()
        .title(" Reservas ")
        .admit("ReHMEstado", Value(status))
        // A new reservation's surnames are proposed once the cédula is read.
        .keyRule([](RecordScreen& s) {
            if (s.sectionMode(kSection) == QLatin1String("INS")) proposeSurnames(s);
            return true;
        })
        .newKey(drawPlace);
    const auto shownOnly = [](Screen& screen) {
        return inserting(static_cast<RecordScreen&>(screen));
    };
    d.field("ReHMFecRes", date(), Mask("99/99/9999"), "Fecha").readOnly();
    d.field("MediCod", num(), Mask("999999"), u("Médico")).readOnly();
    d.field("ReHMHrsRes", num(2), Mask("99.99"), "Hora").readOnly();
    d.key("ReHMCedula", num(), Mask("99999999"), u("Cédula")).field().enterable = shownOnly;
    d.header();
    d.field("ReHMApell", txt(33), caps(33), "Apellidos").upper();
    d.field("ReHMLugar", num(), Mask("99"), u("Número")).readOnly();
    d.field("REHMNumero", num(), Mask("99999999"), "Carnet").readOnly();
    d.field("ReHMTikNum", num(), Mask("99999999"), "Ticket").readOnly(!ticket);
    d.field("ReHMEstado", num(), Mask("9")).hidden().start(Value(status));
    d.confirmField();
    d.var("Modo", txt(3)).var("OpenCount", num());
    d.hide({"Eliminar"});
    return d;
}

void refuseUnbookable(RecordScreen& s) {
    if (!inserting(s)) return;
    if (!bookable(s)) s.release();
}

}  // namespace

void registerBooking() {
    RecordDef book = reservationRecord("trehome", "TReHome", "Reserva de Horas", 264428, 16101,
                                       kStatusDoctor, false);
    book.var("Espec", txt(30)).var("EspCod", txt(1)).var("ConsValor", num(2)).var("Numeros", num());
    book.args({"ReHMFecRes", "ReHMHrsRes", "MediCod", "ReHMCedula", "Espec", "EspCod", "ConsValor",
               "Numeros", "Modo"},
              8)
        .openOnKey();
    book.on("START", refuseUnbookable);
    registerRecord(book);
    RecordDef card = reservationRecord("tcsalud", "TCSalud", "Carnet de Salud", 264370, 16102,
                                       kStatusCard, true);
    card.args({"ReHMFecRes", "ReHMHrsRes", "MediCod", "ReHMCedula", "Modo"}, 4).openOnKey();
    card.on("START", refuseUnbookable);
    registerRecord(card);

    RecordDef bookShown = reservationRecord("wverrehm", "WVerReHM", "Reserva de Horas", 264428,
                                            16103, kStatusDoctor, false);
    bookShown.args({"ReHMFecRes", "ReHMHrsRes", "MediCod", "ReHMCedula"})
        .openOnKey()
        .fixedMode("DSP");
    registerRecord(bookShown);
    RecordDef cardShown = reservationRecord("wvercsalud", "WVerCSalud", "Carnet de Salud", 264370,
                                            16104, kStatusCard, true);
    cardShown.args({"ReHMFecRes", "ReHMHrsRes", "MediCod", "ReHMCedula"})
        .openOnKey()
        .fixedMode("DSP");
    registerRecord(cardShown);
}

}  // namespace vuk::appointments
