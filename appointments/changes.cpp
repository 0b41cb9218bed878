// The health card's changes: welimrhm (deletes the appointment or gives it
// another cédula or doctor) and remicsalud (issues the card, numbered once).

#include "appointments/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "framework/output/destination.h"
#include "framework/output/report.h"

namespace vuk::appointments {

using namespace ui;

namespace {

constexpr const char* kCardSeries = "CSAL";

struct Stored {
    int status = data::kNoMoreRows;
    int64_t number = 0, ticket = 0, place = 0, state = 0;
    QString surnames;
};

std::vector<Value> keyOf(const Value& day, const Value& hour, const Value& doctor,
                         const Value& cedula) {
    return {Value(day.date()), Value(hour.num().rounded(2)), Value(Num(doctor.toInt())),
            Value(Num(cedula.toInt()))};
}

// The reservation under lock, in the caller's transaction.
Stored lockReservation(const std::vector<Value>& key) {
    auto& st = db().prepare(
        u("rehome.lock"), u("SELECT [REHMNumero], [ReHMTikNum], [ReHMLugar], [ReHMEstado], "
                            "[ReHMApell] FROM [REHOME] WITH (UPDLOCK) WHERE ([ReHMFecRes] = ?) "
                            "AND ([ReHMHrsRes] = ?) AND ([MediCod] = ?) AND ([ReHMCedula] = ?) "));
    st.waitForLock();
    st.bindAll(key);
    Stored s;
    s.status = st.fetchFirst();
    if (s.status == data::kRow) {
        s.number = st.integer(0);
        s.ticket = st.integer(1);
        s.place = st.integer(2);
        s.state = st.integer(3);
        s.surnames = st.str(4);
    }
    st.close();
    return s;
}

bool found(const Stored& s) {
    if (s.status == data::kRow) return true;
    services().error(s.status == data::kNoMoreRows
                         ? u(kGone)
                         : QString::fromUtf8(data::kHeldMessage) + u(": la reserva"));
    return false;
}

bool run(const char* name, const char* sql, const std::vector<Value>& values,
         int* result = nullptr) {
    auto& st = db().prepare(u(name), u(sql));
    st.bindAll(values);
    const int r = st.execute();
    if (result) *result = r;
    return r == data::kRow;
}

constexpr const char* kDelete =
    "DELETE FROM [REHOME] WHERE ([ReHMFecRes] = ?) AND ([ReHMHrsRes] = ?) AND ([MediCod] = ?) "
    "AND ([ReHMCedula] = ?)";

}  // namespace

// Deletes the reservation (remove) or moves it to the new cédula, surnames
// and doctor, keeping its numbers; the new key goes back into the values.
bool changeCard(Value& day, Value& hour, Value& doctor, Value& cedula, Value& surnames, bool remove,
                int64_t newCedula, const QString& newSurnames, int64_t newDoctor) {
    const std::vector<Value> key = keyOf(day, hour, doctor, cedula);
    data::Transaction tx(db());
    const Stored s = lockReservation(key);
    if (!found(s)) return false;
    if (s.number > 0 && s.ticket > 0) {
        services().error(u(kGuarded));
        return false;
    }
    if (!run("welimrhm.delete", kDelete, key)) {
        services().error(db().lastError());
        return false;
    }
    if (remove) {
        if (tx.commit()) return true;
        services().error(db().lastError());
        return false;
    }
    Num newHour = key[1].num();
    int64_t place = s.place, state = s.state;
    if (newDoctor != doctor.toInt()) {
        // Another doctor: his next place of the day, as his appointment.
        const DoctorDay d = doctorDay(newDoctor, day.date());
        const QString refusal = checkRefusal(d.known ? 1 : 0, d.value, d.numbers);
        if (!refusal.isEmpty()) {
            services().error(refusal);
            return false;
        }
        QString error;
        const int last = lastPlace(db(), day.date(), newDoctor, &error);
        if (last < 0) {
            services().error(error);
            return false;
        }
        place = last + 1;
        newHour = placeHour(d.firstHour, d.minutes, int(place));
        state = newDoctor == kCardDoctor ? kStatusCard : kStatusDoctor;
    }
    const QString names = newSurnames.trimmed().isEmpty() ? s.surnames : newSurnames;
    int r = 0;
    run("welimrhm.insert",
        "INSERT INTO [REHOME] ([ReHMFecRes], [ReHMHrsRes], [MediCod], [ReHMCedula], [REHMNumero], "
        "[ReHMTikNum], [ReHMEstado], [ReHMLugar], [ReHMApell]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {key[0], Value(newHour), Value(Num(newDoctor)), Value(Num(newCedula)), Value(Num(s.number)),
         Value(Num(s.ticket)), Value(Num(state)), Value(Num(place)),
         Value(Text(33, names.toUpper()))},
        &r);
    if (r != data::kRow) {
        services().error(r == data::kDuplicate ? u(kTaken) : db().lastError());
        return false;
    }
    if (!tx.commit()) {
        services().error(db().lastError());
        return false;
    }
    hour.receive(Value(newHour));
    doctor.receive(Value(Num(newDoctor)));
    cedula.receive(Value(Num(newCedula)));
    surnames.receive(Value(Text(33, names.toUpper())));
    return true;
}

namespace {

// The card's number, drawn from the clinic series at its first issue.
int64_t cardNumber(const std::vector<Value>& key) {
    data::Transaction tx(db());
    const Stored s = lockReservation(key);
    if (!found(s)) return 0;
    if (s.number > 0) return s.number;
    auto& st =
        db().prepare(u("remicsalud.series"),
                     u("SELECT [SerUlt] FROM [CLISER] WITH (UPDLOCK) WHERE ([SerCod] = ?) "));
    st.waitForLock();
    st.bind(0, Value(Text(4, u(kCardSeries))));
    const int r = st.fetchFirst();
    const int64_t next = (r == data::kRow ? st.integer(0) : 0) + 1;
    st.close();
    if (r != data::kRow && r != data::kNoMoreRows) {
        services().error(QString::fromUtf8(data::kHeldMessage) + u(": serie ") + u(kCardSeries));
        return 0;
    }
    std::vector<Value> numbered{Value(Num(next))};
    numbered.insert(numbered.end(), key.begin(), key.end());
    const bool ok =
        (r == data::kRow
             ? run("remicsalud.next", "UPDATE [CLISER] SET [SerUlt] = ? WHERE ([SerCod] = ?)",
                   {Value(Num(next)), Value(Text(4, u(kCardSeries)))})
             : run("remicsalud.first", "INSERT INTO [CLISER] ([SerCod], [SerUlt]) VALUES (?, ?)",
                   {Value(Text(4, u(kCardSeries))), Value(Num(next))})) &&
        run("remicsalud.number",
            "UPDATE [REHOME] SET [REHMNumero] = ? WHERE ([ReHMFecRes] = ?) AND ([ReHMHrsRes] = ?) "
            "AND ([MediCod] = ?) AND ([ReHMCedula] = ?)",
            numbered) &&
        tx.commit();
    if (ok) return next;
    services().error(u("No se pudo numerar el carnet: %1").arg(db().lastError()));
    return 0;
}

QString hourText(const Num& h) {
    return h.rounded(2).toString().rightJustified(5, QLatin1Char('0'));
}

// remicsalud: day, hour, doctor, cédula.
void issueCard(Args& a) {
    if (a.size() < 4) return;
    OutputChoice c;
    if (!askDestination(u("Carnet de Salud"), false, c)) return;
    const std::vector<Value> key = keyOf(a[0], a[1], a[2], a[3]);
    const int64_t number = cardNumber(key);
    if (number == 0) return;
    auto& st = db().prepare(u("remicsalud.read"),
                            u("SELECT [ReHMApell] FROM [REHOME] WITH (NOLOCK) WHERE ([ReHMFecRes] "
                              "= ?) AND ([ReHMHrsRes] = ?) AND ([MediCod] = ?) AND ([ReHMCedula] "
                              "= ?) "));
    st.bindAll(key);
    const QString surnames = st.fetchFirst() == data::kRow ? st.str(0) : QString();
    st.close();
    Report r(u("Carnet de Salud"));
    r.param(u("Empresa"), Context::instance().session().company.trimmed())
        .param(u("Apellidos"), surnames)
        .param(u("Cédula"), QString::number(key[3].toInt()))
        .param(u("Fecha"), key[0].date().qdate().toString(QStringLiteral("dd/MM/yyyy")))
        .param(u("Hora"), hourText(key[1].num()))
        .param(u("Carnet"), QString::number(number))
        .rows(std::vector<report::Row>{})
        .column(u("Carnet"), 8, "99999999", 0)
        .noGrandTotal();
    r.run(Output::fromCode(c.out.str()));
}

void registerChangeDialog() {
    DialogDef d("welimrhm", "WElimRHM", u("Eliminar o Cambiar Cédula o Médico"), 264370);
    d.arguments({"Fecha", "Hora", "Medico", "Cedula", "Apellidos"});
    d.field("Fecha", date(), Mask("99/99/9999"), "Fecha").readOnly();
    d.field("Hora", num(2), Mask("99.99"), "Hora").readOnly();
    d.field("Medico", num(), Mask("999999"), u("Médico")).readOnly();
    d.field("Cedula", num(), Mask("99999999"), u("Cédula")).readOnly();
    d.field("Apellidos", txt(33), caps(33), "Apellidos").readOnly().upper();
    d.field("NuevaCed", num(), Mask("99999999"), u("Nueva Cédula"));
    d.field("NuevoApe", txt(33), caps(33), "Nuevos Apellidos").upper();
    d.field("NuevoMed", num(), Mask("999999"), u("Nuevo Médico")).picker("wselmedco");
    d.on("START", [](DialogScreen& s) {
        s["NuevaCed"] = Value(Num(s["Cedula"].toInt()));
        s["NuevoMed"] = Value(Num(s["Medico"].toInt()));
    });
    // Confirmar gives the new cédula or doctor; Eliminar deletes.
    d.on("ENTER", [](DialogScreen& s) {
        if (changeCard(s["Fecha"], s["Hora"], s["Medico"], s["Cedula"], s["Apellidos"], false,
                       s["NuevaCed"].toInt(), s["NuevoApe"].str(), s["NuevoMed"].toInt()))
            s.close();
    });
    d.addButton("Eliminar", "Eliminar", u("Eliminar la Reserva"), "ELIMINAR");
    d.on("ELIMINAR", [](DialogScreen& s) {
        if (services().messageBox(u("¿Realmente desea eliminar la reserva?"), s.caption(),
                                  kMsgYesNoDefNo) != kAnswerYes)
            return;
        if (changeCard(s["Fecha"], s["Hora"], s["Medico"], s["Cedula"], s["Apellidos"], true, 0, {},
                       0))
            s.close();
    });
    registerDialog(d);
}

}  // namespace

void registerChanges() {
    registerChangeDialog();
    Registry::instance().add("remicsalud", issueCard, "REmiCSalud");
}

}  // namespace vuk::appointments
