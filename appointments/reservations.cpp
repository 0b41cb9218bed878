// The reservations table, the seeded health-card doctor, the reservation
// list prehmcarga, the doctor check pvalmedico and the deletion pelimhrm.

#include "appointments/appointments.h"
#include "appointments/parts.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"

namespace vuk {

namespace appointments {

using namespace data;

namespace {

void seedCardDoctor(Database& d) {
    auto& st = d.prepare(u("seed.rehome.doctor"),
                         u("SELECT [MediCod] FROM [MEDICO] WHERE ([MediCod] = ?) "));
    st.bind(0, Value(Num(kCardDoctor)));
    const bool there = st.fetchFirst() == kRow;
    st.close();
    if (there) return;
    auto& ins = d.prepare(u("seed.rehome.insert"),
                          u("INSERT INTO [MEDICO] ([MediCod], [MediNom], [MediEspCod], [MediEsp]) "
                            "VALUES (?, ?, ?, ?)"));
    ins.bindAll({Value(Num(kCardDoctor)), Value(Text(50, u("Carnet de Salud"))), Value(Text(1)),
                 Value(Text(30))});
    ins.execute();
}

}  // namespace

void registerTables() {
    Catalogue& cat = Catalogue::instance();
    // ReHMLugar is the place among the doctor's numbers of the day, given
    // once by the unique index; ReHMEstado 1 a health card, 2 a doctor's.
    cat.add(table("REHOME",
                  {date("ReHMFecRes"), numeric("ReHMHrsRes", 5, 2), integer("MediCod", 6),
                   integer("ReHMCedula", 8), integer("REHMNumero", 8), integer("ReHMTikNum", 8),
                   smallint("ReHMEstado", 1), smallint("ReHMLugar", 2), text("ReHMApell", 33)},
                  {"ReHMFecRes", "ReHMHrsRes", "MediCod", "ReHMCedula"},
                  {Index{"REHOME_LUGAR", {"ReHMFecRes", "MediCod", "ReHMLugar"}, true},
                   Index{"REHOME_CED", {"ReHMCedula", "ReHMFecRes"}}}));
    cat.addSeed(u("rehome_card_doctor"), seedCardDoctor);
}

QString checkRefusal(int result, const Num& value, int numbers) {
    if (result == 0) return u(kCheckDoctor);
    if (value.sign() <= 0) return u(kNoConsultation);
    if (numbers <= 0) return u(kNoNumbers);
    return {};
}

Num placeHour(const Num& firstHour, int minutes, int place) {
    const int64_t hundredths = firstHour.rounded(2).raw();
    const int64_t start = hundredths / 100 * 60 + hundredths % 100;
    const int64_t at = start + int64_t(place - 1) * minutes;
    return Num::fromRaw(at / 60 * 100 + at % 60, 2);
}

DoctorDay doctorDay(int64_t doctor, const Date& day) {
    DoctorDay d;
    auto& st = db().prepare(u("pvalmedico.doctor"),
                            u("SELECT [MediNom], [MediEsp], [MediEspCod] FROM [MEDICO] WITH "
                              "(NOLOCK) WHERE ([MediCod] = ?) "));
    st.bind(0, Value(Num(doctor)));
    d.known = st.fetchFirst() == kRow;
    if (d.known) {
        d.name = st.str(0);
        d.speciality = st.str(1);
        d.specialityCode = st.str(2);
    }
    st.close();
    if (!d.known || day.isEmpty() || !day.isValid()) return d;
    auto& c = db().prepare(u("pvalmedico.consultation"),
                           u("SELECT [MCoHora], [MCoMinutos], [MCoNumeros], [MCoValor] FROM "
                             "[MEDCONS] WITH (NOLOCK) WHERE ([MediCod] = ?) AND ([MCoDia] = ?) "));
    c.bind(0, Value(Num(doctor))).bind(1, Value(day.qdate().dayOfWeek()));
    if (c.fetchFirst() == kRow) {
        d.firstHour = c.value(0).num();
        d.minutes = int(c.integer(1));
        d.numbers = int(c.integer(2));
        d.value = c.value(3).num();
    }
    c.close();
    return d;
}

// Every booking of the doctor takes its turn on his row, held to the end
// of its transaction; the highest place is read after it. A lock on the
// day's last row would hand a desk that waited for it the place the other
// desk had just taken, and an empty day has no row to wait for.
int lastPlace(data::Database& db, const Date& day, int64_t doctor, QString* error) {
    auto& turn = db.prepare(u("rehome.doctorturn"),
                            u("SELECT [MediCod] FROM [MEDICO] WITH (UPDLOCK) WHERE ([MediCod] = "
                              "?) "));
    turn.waitForLock();
    turn.bind(0, Value(Num(doctor)));
    const int held = turn.fetchFirst();
    turn.close();
    if (held != kRow && held != kNoMoreRows) {
        *error = turn.lastError().isEmpty() ? u(data::kHeldMessage) : turn.lastError();
        return -1;
    }
    auto& st = db.prepare(u("rehome.lastplace"),
                          u("SELECT TOP 1 [ReHMLugar] FROM [REHOME] WITH (NOLOCK) WHERE "
                            "([ReHMFecRes] = ?) AND ([MediCod] = ?) ORDER BY [ReHMFecRes] DESC, "
                            "[MediCod] DESC, [ReHMLugar] DESC "));
    st.bind(0, Value(day)).bind(1, Value(Num(doctor)));
    const int r = st.fetchFirst();
    const int last = r == kRow ? int(st.integer(0)) : 0;
    st.close();
    if (r != kRow && r != kNoMoreRows) {
        *error = st.lastError();
        return -1;
    }
    return last;
}

namespace {

// prehmcarga: day, status, first doctor, last doctor, list, count.
constexpr int kListColumns = 7;

void reservationList(Args& a) {
    if (a.size() < 6) a.resize(6);
    // Literals: a day screen asks for its list at every reload.
    auto& st = db().prepare(
        QStringLiteral("prehmcarga"),
        QStringLiteral(
            "SELECT [ReHMFecRes], [ReHMHrsRes], [ReHMLugar], [ReHMCedula], [ReHMApell], "
            "[REHMNumero], [MediCod] FROM [REHOME] WITH (NOLOCK) WHERE ([ReHMFecRes] = ?) AND "
            "([MediCod] >= ?) AND ([MediCod] <= ?) AND ([ReHMEstado] = ?) ORDER BY [ReHMFecRes], "
            "[MediCod], [ReHMLugar] "));
    st.bind(0, Value(a[0].date()))
        .bind(1, Value(Num(a[2].toInt())))
        .bind(2, Value(Num(a[3].toInt())))
        .bind(3, Value(Num(a[1].toInt())));
    // Each column read as REHOME declares it (what value() gives) into the
    // cells, which the list then takes over whole: no cell is made blank
    // or copied. Room for a day of 64 places, more as they come.
    std::vector<Value> cells;
    cells.reserve(size_t(kListColumns) * 64);
    int n = 0;
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
        ++n;
        cells.emplace_back(st.date(0));
        cells.emplace_back(st.num(1, 2));
        for (int c : {2, 3}) cells.emplace_back(Num(st.integer(c)));
        cells.emplace_back(st.text(4, 33));
        for (int c : {5, 6}) cells.emplace_back(Num(st.integer(c)));
    }
    st.close();
    Array list = n > 0 ? Array(kListColumns, std::move(cells)) : Array();
    a[4] = Value(std::move(list));
    a[5] = Value(n);
}

// pvalmedico: doctor, name, speciality, speciality code, day, value,
// numbers, result; every output is set whatever it held.
void doctorCheck(Args& a) {
    if (a.size() < 8) a.resize(8);
    const DoctorDay d = doctorDay(a[0].toInt(), a[4].date());
    a[1] = Value(Text(50, d.name));
    a[2] = Value(Text(30, d.speciality));
    a[3] = Value(Text(1, d.specialityCode));
    a[5] = Value(d.value.rounded(2));
    a[6] = Value(d.numbers);
    a[7] = Value(d.known ? 1 : 0);
}

// pelimhrm: day, hour, doctor, cédula.
void deleteReservation(Args& a) {
    if (a.size() < 4) return;
    const std::vector<Value> key{Value(a[0].date()), Value(a[1].num().rounded(2)),
                                 Value(Num(a[2].toInt())), Value(Num(a[3].toInt()))};
    Transaction tx(db());
    auto& st = db().prepare(u("pelimhrm.read"),
                            u("SELECT [ReHMCedula] FROM [REHOME] WITH (UPDLOCK) WHERE "
                              "([ReHMFecRes] = ?) AND ([ReHMHrsRes] = ?) AND ([MediCod] = ?) AND "
                              "([ReHMCedula] = ?) "));
    st.bindAll(key);
    const int r = st.fetchFirst();
    st.close();
    if (r != kRow) {
        services().error(r == kNoMoreRows ? u(kGone)
                                          : QString::fromUtf8(kHeldMessage) + u(": la reserva"));
        return;
    }
    auto& del = db().prepare(u("pelimhrm.delete"),
                             u("DELETE FROM [REHOME] WHERE ([ReHMFecRes] = ?) AND ([ReHMHrsRes] = "
                               "?) AND ([MediCod] = ?) AND ([ReHMCedula] = ?)"));
    del.bindAll(key);
    if (del.execute() != kRow || !tx.commit())
        services().error(u("No se pudo eliminar la reserva: %1").arg(db().lastError()));
}

}  // namespace

void registerPrograms() {
    Registry& r = Registry::instance();
    r.add("prehmcarga", reservationList, "PReHMCarga");
    r.add("pvalmedico", doctorCheck, "PValMedico");
    r.add("pelimhrm", deleteReservation, "PElimHRM");
}

}  // namespace appointments

void register_appointments() {
    appointments::registerTables();
    appointments::registerPrograms();
    appointments::registerBooking();
    appointments::registerChanges();
    appointments::registerPrints();
    appointments::registerBook();
    appointments::registerCards();
}

}  // namespace vuk
