// The card programs: the card list ptrepmed, the card's record ttarreme
// (wvercrepm in "DSP"), its medications trepmed, its delete pelimtarreme and
// its emission pemitrm.

#include <QDate>

#include "clinic/parts.h"
#include "data/database.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/record.h"
#include "framework/output/report.h"

namespace vuk::clinic {

using namespace ui;

namespace {

constexpr const char* kNotOnRoll = "El paciente no pertenece al padrón del servicio médico";
constexpr const char* kCardSeries = "CARN";

Value patientOf(const Value& v) {
    return Value(Num(v.toInt()));
}

// ptrepmed: patient, name, issued from, roll status, roll message, card
// list, card count, "S", a number.
void cardList(Args& a) {
    if (a.size() < 9) a.resize(9);
    const Value patient = patientOf(a[0]);
    a[1] = Value(Text(30, patientName(patient.toInt())));
    auto& roll = db().prepare(
        u("ptrepmed.roll"),
        u("SELECT COUNT(*) FROM [SUBCLI] T1 WITH (NOLOCK) INNER JOIN [DEUDOR] T2 WITH (NOLOCK) "
          "ON T2.[Nro_deudor] = T1.[Nro_deudor] WHERE (T1.[SCliCed] = ?) AND (T1.[SCliStatus] = "
          "2) AND (T2.[DeudAbre] = 'S') "));
    roll.bind(0, patient);
    const bool onRoll = roll.fetchFirst() == data::kRow && roll.integer(0) > 0;
    roll.close();
    a[3] = Value(onRoll ? 0 : 1);
    a[4] = Value(Text(80, onRoll ? QString() : u(kNotOnRoll)));
    auto& st = db().prepare(
        u("ptrepmed.cards"),
        u("SELECT T1.[MediCod], T2.[MediNom], T1.[RepFchExp], T1.[RepUsua], T1.[RepDato], "
          "T1.[RepFchVig], T1.[RepCarnet] FROM [REPMED] T1 WITH (NOLOCK) LEFT JOIN [MEDICO] T2 "
          "WITH (NOLOCK) ON T2.[MediCod] = T1.[MediCod] WHERE (T1.[RepPaci] = ?) AND "
          "(T1.[RepFchExp] >= ?) ORDER BY T1.[RepFchExp] DESC, T1.[MediCod] "));
    st.bind(0, patient).bind(1, Value(a[2].date()));
    // Grown cell by cell, so that each column takes the shape of its first
    // value: an array made 7 wide at the start holds numbers only.
    Array list;
    int n = 0;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
        ++n;
        for (int c = 0; c < 7; ++c) list.set(n, c + 1, st.value(c));
    }
    st.close();
    a[5] = Value(std::move(list));
    a[6] = Value(n);
    a[8] = Value(0);
}

struct StoredCard {
    int status = data::kNoMoreRows;
    Date issued, validUntil;
    int64_t number = 0;
};

// The stored card, under lock, inside the caller's transaction.
StoredCard lockCard(const char* name, const Args& a) {
    auto& st =
        db().prepare(u(name), u("SELECT [RepFchExp], [RepFchVig], [RepCarnet] FROM [REPMED] WITH "
                                "(UPDLOCK) WHERE ([RepPaci] = ?) AND ([MediCod] = ?) AND "
                                "([RepFchExp] = ?) "));
    st.waitForLock();
    st.bind(0, patientOf(a[0])).bind(1, patientOf(a[1])).bind(2, Value(a[2].date()));
    StoredCard c;
    c.status = st.fetchFirst();
    if (c.status == data::kRow) {
        c.issued = st.value(0).date();
        c.validUntil = st.value(1).date();
        c.number = st.integer(2);
    }
    st.close();
    return c;
}

bool cardFound(const StoredCard& c) {
    if (c.status == data::kRow) return true;
    services().error(c.status == data::kNoMoreRows
                         ? u("La tarjeta ya no existe: otro puesto la eliminó")
                         : QString::fromUtf8(data::kHeldMessage) + u(": la tarjeta"));
    return false;
}

bool execute(const char* name, const char* sql, const std::vector<Value>& values) {
    auto& st = db().prepare(u(name), u(sql));
    st.bindAll(values);
    return st.execute() == data::kRow;
}

std::vector<Value> cardKey(const Args& a) {
    return {patientOf(a[0]), patientOf(a[1]), Value(a[2].date())};
}

// pelimtarreme: patient, doctor, issue date.
void deleteCard(Args& a) {
    if (a.size() < 3) return;
    data::Transaction tx(db());
    const StoredCard c = lockCard("pelimtarreme.card", a);
    if (!cardFound(c)) return;
    if (!(c.issued == Date(services().today()))) {
        services().error(u("Solo se permiten eliminar tarjetas expedidas el día de hoy"));
        return;
    }
    if (c.number > 0) {
        services().error(u("No se permiten eliminar tarjetas emitidas"));
        return;
    }
    const bool ok = execute("pelimtarreme.lines",
                            "DELETE FROM [REPMEDLI] WHERE ([RepPaci] = ?) AND ([MediCod] = ?) AND "
                            "([RepFchExp] = ?)",
                            cardKey(a)) &&
                    execute("pelimtarreme.delete",
                            "DELETE FROM [REPMED] WHERE ([RepPaci] = ?) AND ([MediCod] = ?) AND "
                            "([RepFchExp] = ?)",
                            cardKey(a));
    if (!ok || !tx.commit())
        services().error(u("No se pudo eliminar la tarjeta: %1").arg(db().lastError()));
}

}  // namespace

// The next number of a clinic series, inside the caller's transaction; 0
// when it could not be drawn (said in *error).
int64_t nextClinicNumber(const QString& series, QString* error) {
    auto& st = db().prepare(
        u("cliser.read"), u("SELECT [SerUlt] FROM [CLISER] WITH (UPDLOCK) WHERE ([SerCod] = ?) "));
    st.waitForLock();
    st.bind(0, Value(Text(4, series)));
    const int r = st.fetchFirst();
    const int64_t last = r == data::kRow ? st.integer(0) : 0;
    st.close();
    if (r != data::kRow && r != data::kNoMoreRows) {
        *error = QString::fromUtf8(data::kHeldMessage) + u(": serie ") + series;
        return 0;
    }
    const bool ok =
        r == data::kRow
            ? execute("cliser.update", "UPDATE [CLISER] SET [SerUlt] = ? WHERE ([SerCod] = ?)",
                      {Value(Num(last + 1)), Value(Text(4, series))})
            : execute("cliser.insert", "INSERT INTO [CLISER] ([SerCod], [SerUlt]) VALUES (?, ?)",
                      {Value(Text(4, series)), Value(Num(1))});
    if (!ok) {
        *error = db().lastError();
        return 0;
    }
    return last + 1;
}

namespace {

// pemitrm: patient, doctor, issue date, destination.
void emitCard(Args& a) {
    if (a.size() < 4) return;
    int64_t number = 0;
    {
        data::Transaction tx(db());
        const StoredCard c = lockCard("pemitrm.card", a);
        if (!cardFound(c)) return;
        if (c.validUntil.qdate() < services().today()) {
            services().error(u("No se permite imprimir una tarjeta vencida"));
            return;
        }
        number = c.number;
        if (number == 0) {
            // Numbered once, at its first emission, in the same transaction.
            QString error;
            number = nextClinicNumber(u(kCardSeries), &error);
            std::vector<Value> values{Value(Num(number))};
            for (const Value& k : cardKey(a)) values.push_back(k);
            if (number == 0 ||
                !execute("pemitrm.number",
                         "UPDATE [REPMED] SET [RepCarnet] = ? WHERE ([RepPaci] = ?) AND "
                         "([MediCod] = ?) AND ([RepFchExp] = ?)",
                         values) ||
                !tx.commit()) {
                services().error(u("No se pudo numerar la tarjeta: %1")
                                     .arg(error.isEmpty() ? db().lastError() : error));
                return;
            }
        }
    }
    auto& st = db().prepare(
        u("pemitrm.head"),
        u("SELECT T1.[RepDato], T1.[RepFchVig], T2.[MediNom] FROM [REPMED] T1 WITH (NOLOCK) "
          "LEFT JOIN [MEDICO] T2 WITH (NOLOCK) ON T2.[MediCod] = T1.[MediCod] WHERE "
          "(T1.[RepPaci] = ?) AND (T1.[MediCod] = ?) AND (T1.[RepFchExp] = ?) "));
    st.bindAll(cardKey(a));
    QString datum, doctor;
    Date valid;
    if (st.fetchFirst() == data::kRow) {
        datum = st.str(0);
        valid = st.value(1).date();
        doctor = st.str(2);
    }
    st.close();
    Report r(u("Tarjeta de Repetición de Medicamentos"));
    r.param("Paciente",
            QStringLiteral("%1 %2").arg(a[0].toInt()).arg(patientName(a[0].toInt()).trimmed()))
        .param(u("Médico"), QStringLiteral("%1 %2").arg(a[1].toInt()).arg(doctor.trimmed()))
        .param(u("Expedida"), dayText(a[2].date()))
        .param(u("Válida hasta"), dayText(valid))
        .param(u("Carné"), QString::number(number))
        .param(u("Dato clínico"), datum.trimmed())
        .query("pemitrm.lines",
               "SELECT RepLin, RepMedic, RepDosis, RepCant FROM REPMEDLI WITH (NOLOCK) WHERE "
               "RepPaci = ? AND MediCod = ? AND RepFchExp = ? ORDER BY RepLin",
               cardKey(a))
        .column(u("Línea"), 4, "9999", "RepLin")
        .column("Medicamento", 40, "", "RepMedic")
        .column("Dosis", 40, "", "RepDosis")
        .column("Cantidad", 6, "99,999", "RepCant")
        .noGrandTotal();
    r.run(outputFromArgs(a, TailForm::Dest));
}

void cardPatientName(RecordScreen& s) {
    s["NomPaci"] = Value(Text(30, patientName(s["RepPaci"].toInt())));
}

bool knownDoctor(RecordScreen& s) {
    if (s.focus().kind == Focus::None && s["MediCod"].toInt() == 0) return true;
    cardPatientName(s);
    return s.lookup(QStringLiteral("MediNom")) || s.missing(u("Médico"));
}

RecordDef cardRecord(const char* program, const char* display) {
    RecordDef d(QString::fromLatin1(program), QString::fromLatin1(display),
                u("Tarjeta de Repetición de Medicamentos"), 264115);
    d.number = 15102;
    d.section(151021, "REPMED")
        .title(" Tarjetas de Medicamentos ")
        .lookup("MEDICO", "MediCod", "MediCod", "MediNom", "MediNom")
        .check("REPMEDLI", QString(), {"RepLin"}, " Medicamentos ")
        .keyRule([](RecordScreen& s) { return knownDoctor(s); })
        .loaded(cardPatientName)
        .confirmRule([](RecordScreen& s) {
            if (s.sectionMode(151021) != QLatin1String("DLT"))
                s["RepUsua"] = Value(Num(Context::instance().session().user));
            return true;
        });
    d.field("RepPaci", num(), Mask("99999999"), "Paciente").check([](Screen& s) {
        cardPatientName(static_cast<RecordScreen&>(s));
        return true;
    });
    d.readout("NomPaci", txt(30), caps(30)).upper();
    d.field("MediCod", num(), Mask("999999"), u("Médico")).picker("wselmedco").handCurrent();
    d.prompt("MediCod");
    d.readout("MediNom", txt(50), caps(50)).upper();
    d.key("RepFchExp", date(), Mask("99/99/9999"), u("Expedición"));
    d.header();
    d.field("RepFchVig", date(), Mask("99/99/9999"), "Vigencia").check([](Screen& s) {
        if (!(s["RepFchVig"].date().qdate() < s["RepFchExp"].date().qdate())) return true;
        s.error(u("La vigencia no puede ser anterior a la expedición"));
        return false;
    });
    d.field("RepDato", txt(30), chars(30), u("Dato Clínico"));
    d.field("RepCarnet", num(), Mask("99999999"), "Carnet").readOnly();
    d.field("RepUsua", num(), Mask("999"), "Usuario").readOnly();
    d.confirmField();
    return d;
}

void registerCardRecords() {
    RecordDef edit = cardRecord("ttarreme", "TTarReme");
    edit.args({"RepPaci", "MediCod", "RepFchExp", "PaciArg", "Modo"}, 4).openOnKey();
    edit.var("PaciArg", num()).var("Modo", txt(3));
    edit.on("START", [](RecordScreen& s) {
        if (s["Modo"].str().trimmed().toUpper() != QLatin1String("INS")) return;
        if (s["PaciArg"].toInt() > 0) s["RepPaci"] = Value(Num(s["PaciArg"].toInt()));
        if (s["RepFchExp"].date().isEmpty()) s["RepFchExp"] = Value(Date(services().today()));
        if (s["RepFchVig"].date().isEmpty()) s["RepFchVig"] = s["RepFchExp"];
        if (Context::instance().hasDb()) cardPatientName(s);
    });
    edit.onClosing([](RecordScreen& s) { s["PaciArg"] = Value(Num(s["RepPaci"].toInt())); });
    registerRecord(edit);
    RecordDef shown = cardRecord("wvercrepm", "WVerCRepM");
    shown.number = 15105;
    shown.args({"RepPaci", "MediCod", "RepFchExp"}).openOnKey().fixedMode("DSP");
    registerRecord(shown);

    // trepmed: the card shown, its medication lines below it.
    RecordDef m("trepmed", "TRepMed", u("Medicamentos de la Tarjeta"), 264115);
    m.number = 15103;
    m.args({"RepPaci", "MediCod", "RepFchExp"}).openOnKey();
    m.section(151031, "REPMED")
        .notNavigable()
        .title(" Tarjetas de Medicamentos ")
        .lookup("MEDICO", "MediCod", "MediCod", "MediNom", "MediNom")
        .keyRule([](RecordScreen& s) {
            cardPatientName(s);
            return !s.inserted(151031) || s.missing("Tarjeta");
        });
    m.field("RepPaci", num(), Mask("99999999"), "Paciente").readOnly();
    m.readout("NomPaci", txt(30), caps(30)).upper();
    m.field("MediCod", num(), Mask("999999"), u("Médico")).readOnly();
    m.readout("MediNom", txt(50), caps(50)).upper();
    m.key("RepFchExp", date(), Mask("99/99/9999"), u("Expedición")).readOnly();
    m.header();
    m.field("RepDato", txt(30), chars(30), u("Dato Clínico")).readOnly();
    m.confirmField();
    m.section(151032, "REPMEDLI").title(" Medicamentos ").heading("Medicamentos");
    m.key("RepLin", num(), Mask("9999"), u("Línea"));
    m.field("RepMedic", txt(40), caps(40), "Medicamento").upper();
    m.field("RepDosis", txt(40), chars(40), "Dosis");
    m.field("RepCant", num(), Mask("99,999"), "Cantidad");
    registerRecord(m);
}

}  // namespace

void registerCardPrograms() {
    registerCardRecords();
    Registry& r = Registry::instance();
    r.add("ptrepmed", cardList, "PTRepMed");
    r.add("pelimtarreme", deleteCard, "PElimTarReme");
    r.add("pemitrm", emitCard, "PEmiTRM");
}

}  // namespace vuk::clinic
