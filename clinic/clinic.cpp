// The clinic's tables, the patient's name pgetnopa, the doctors' picker
// wselmedco and the doctor's record tmedico.

#include "clinic/clinic.h"

#include "clinic/parts.h"
#include "data/database.h"
#include "data/keyread.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/frames/picker.h"
#include "framework/frames/record.h"

namespace vuk {

namespace clinic {

using namespace data;
using namespace ui;

QString dayText(const Date& d) {
    return d.isEmpty() ? QString() : d.qdate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString patientName(int64_t patient) {
    // Asked for every row of the clinic's lists: a page of rows reads its
    // patients at once. A patient under several accounts is named by the
    // one in force.
    static data::KeyRead read(
        u("pgetnopa"),
        data::KeySql::table(
            u("SUBCLI"), {u("SCliCed")}, {u("SCliNom")},
            u("CASE WHEN [SCliStatus] IN (2, -2) THEN 0 ELSE 1 END, [Nro_deudor], [SCliNro]")));
    const data::Row* row = read.find(db(), Value(Num(patient)));
    return row ? row->front().str() : QString();
}

void registerTables() {
    Catalogue& cat = Catalogue::instance();
    cat.add(table("MEDICO",
                  {integer("MediCod", 6), text("MediNom", 50, true), text("MediEspCod", 1),
                   text("MediEsp", 30)},
                  {"MediCod"}));
    // The doctor's weekly consultations (weekday 1 Monday ... 7 Sunday): the
    // appointment desk draws its hours and numbers from them.
    cat.add(
        table("MEDCONS",
              {integer("MediCod", 6), smallint("MCoDia", 1), numeric("MCoHora", 5, 2),
               smallint("MCoMinutos", 3), smallint("MCoNumeros", 2), numeric("MCoValor", 12, 2)},
              {"MediCod", "MCoDia"}));
    // The key serves the annotations list: a patient's from a date on.
    cat.add(table("HCLINI",
                  {integer("HCliPaci", 8), date("HCliFech"), integer("MediCod", 6),
                   integer("HCliAutori", 6), memo("HCliTexto")},
                  {"HCliPaci", "HCliFech", "MediCod"}, {Index{"HCLINI_MEDI", {"MediCod"}}}));
    // Medication-repetition cards; RepCarnet is 0 until the card is first
    // emitted. The two card reports read by either date.
    cat.add(table(
        "REPMED",
        {integer("RepPaci", 8), integer("MediCod", 6), date("RepFchExp"), smallint("RepUsua", 3),
         text("RepDato", 30), date("RepFchVig"), integer("RepCarnet", 8)},
        {"RepPaci", "MediCod", "RepFchExp"},
        {Index{"REPMED_EXP", {"RepFchExp"}}, Index{"REPMED_VIG", {"RepFchVig"}},
         Index{"REPMED_MEDI", {"MediCod"}}}));
    cat.add(table(
        "REPMEDLI",
        {integer("RepPaci", 8), integer("MediCod", 6), date("RepFchExp"), smallint("RepLin", 4),
         text("RepMedic", 40), text("RepDosis", 40), integer("RepCant", 5)},
        {"RepPaci", "MediCod", "RepFchExp", "RepLin"}));
    // Whether a patient presents a medical certificate.
    cat.add(table(
        "CONSMED",
        {integer("ConsPaci", 8), text("ConsPres", 1), date("ConsFch"), smallint("ConsUsua", 3)},
        {"ConsPaci"}));
    // The clinic's number series: the card numbers, the health cards.
    cat.add(table("CLISER", {text("SerCod", 4), integer("SerUlt", 9)}, {"SerCod"}));
}

namespace {

// pgetnopa: patient, name (30).
void getPatientName(Args& a) {
    if (a.size() < 2) a.resize(2);
    a[1] = Value(Text(30, patientName(a[0].toInt())));
}

}  // namespace

void registerDoctors() {
    registerPicker("wselmedco", "WSelMedCo", u("Seleccionar Médico"), "MEDICO", "MediCod", "999999",
                   "MediNom", 50);
    RecordDef d("tmedico", "TMedico", u("Médicos"), 264214);
    d.number = 15100;
    d.args({"MediCod"}).openOnKey();
    d.section(151001, "MEDICO")
        .title(u(" Médicos "))
        .keyPicker("wselmedco")
        .check("HCLINI", "MediCod", {"HCliPaci"}, " Anotaciones ")
        .check("REPMED", "MediCod", {"RepPaci"}, " Tarjetas de Medicamentos ")
        .check("REHOME", "MediCod", {"ReHMCedula"}, " Reservas ")
        .cascade();
    // A check of the typed key rather than a rule of the key read: opened
    // from the menu with no doctor, the screen waits for the code instead of
    // refusing the 0 it was handed and closing.
    d.key("MediCod", num(), Mask("999999"), u("Médico")).check([](Screen& s) {
        if (s["MediCod"].toInt() > 0) return true;
        s.error(u("El Código de Médico no Puede ser Nulo"));
        return false;
    });
    d.header();
    d.field("MediNom", txt(50), caps(50), "Nombre").upper();
    d.field("MediEspCod", txt(1), caps(1), u("Código de Especialidad")).upper();
    d.field("MediEsp", txt(30), caps(30), "Especialidad").upper();
    d.confirmField();
    // The weekly consultations: the appointment desk's hours and numbers.
    d.section(151002, "MEDCONS", 151001).title(" Consultas ").heading("Consultas del Médico");
    d.key("MCoDia", num(), Mask("9"), u("Día (1 Lunes ... 7 Domingo)")).check([](Screen& s) {
        const int64_t day = s["MCoDia"].toInt();
        if (day >= 1 && day <= 7) return true;
        s.error(u("El día debe ser de 1 (Lunes) a 7 (Domingo)"));
        return false;
    });
    d.field("MCoHora", num(2), Mask("99.99"), "Primera Hora");
    d.field("MCoMinutos", num(), Mask("999"), u("Minutos por Número"));
    d.field("MCoNumeros", num(), Mask("99"), u("Números del Día"));
    d.field("MCoValor", num(2), Mask("9,999,999.99"), "Valor de la Consulta");
    registerRecord(d);
    Registry::instance().add("pgetnopa", getPatientName, "PGetNoPa");
}

}  // namespace clinic

void register_clinic() {
    clinic::registerTables();
    clinic::registerDoctors();
    clinic::registerAnnotations();
    clinic::registerCards();
    clinic::registerCardPrograms();
    clinic::registerReports();
    clinic::registerPatients();
}

}  // namespace vuk
