// A patient's annotations: the list's walk, its row events, the add keeping
// the insert date, the from-date, the patient's name; the record thclinica.

#include "framework/frames/list.h"
#include "tests/clinic/fixture.h"

namespace vuk::clinic::test {
namespace {

class AnnotationsTest : public vuk::test::Arranged<ClinicTest> {
  protected:
    void arrange() override {
        addDoctor(1, "House");
        addDoctor(2, "Quinn");
        // One patient under two accounts, with statuses 1 and 2. The names differ so that the
        // tests can tell which row a name was taken from.
        addSubClient(10, 1, 1234567, 1, "PEREZ ANA");
        addSubClient(11, 1, 1234567, 2, "PEREZ ANA MARIA");
    }
};

TEST_F(AnnotationsTest, TheListItsWalkAndItsRowEvents) {
    VUK_SKIP_WITHOUT_ENGINE();
    silence({"thclinica", "wverhclin", "wemihclin"});
    addAnnotation(1234567, Date(2026, 3, 1), 1);
    addAnnotation(1234567, Date(2026, 4, 1), 2);
    addAnnotation(1234567, Date(2026, 5, 1), 1);
    addAnnotation(1234567, Date(2026, 6, 1), 9);  // no such doctor: not listed
    Driver d = Driver::launch("wtrbhclin");
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.statusLine(), "No hay registros que cumplan la condición");
    clearLog();
    // Without a selected row each of the four buttons gives the same error and calls no program,
    // hence the list of four equal texts below.
    for (const char* b : {"Editar", "Eliminar", "Visualizar", "Imprimir"}) d.click(b);
    EXPECT_EQ(calls(), QStringList());
    EXPECT_EQ(errors(), QStringList(4, "Debe seleccionar una anotación"));
    EXPECT_FALSE(d.button("Elegir").enabled);

    d.type("Paciente", "1234567").tab();
    ASSERT_EQ(d.rows(), 3);
    // The sub-client with the medical-service status names the patient.
    EXPECT_EQ(d.text("NomPaci"), "PEREZ ANA MARIA");
    EXPECT_EQ(d.cell(0, "MediNom"), "House");
    // The cell's value keeps the case of the stored name, while the text drawn for it is in
    // capitals.
    EXPECT_EQ(d.list().shownCell(0, 3).trimmed(), "HOUSE");
    // The from-date admits its own day.
    d.type("Fecha", "01/04/2026").tab();
    // Of the dates 1 March, 1 April and 1 May, the last two remain.
    EXPECT_EQ(d.rows(), 2);
    d.type("Fecha", "").tab();

    // "1" edits and "2" views, each on its own row; the unknown "X" neither calls nor reports
    // anything.
    d.option(0, '1').option(1, '2').option(2, 'X');
    d.row(1);
    clearLog();
    d.click("Confirmar");
    EXPECT_EQ(calls(), (QStringList{"thclinica(1234567|01/03/2026|1|UPD)",
                                    "wverhclin(1234567|01/04/2026|2)"}));
    EXPECT_EQ(errors(), QStringList());
    // The walk leaves the cursor on the row set before it and empties the option cells, the
    // refused "X" included.
    EXPECT_EQ(d.cursor(), 1);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(d.cell(r, "Op"), "");
    clearLog();
    d.click("Imprimir");
    EXPECT_EQ(calls(), QStringList{"wemihclin(1234567|PEREZ ANA MARIA)"});

    // A patient with nothing: no rows and no other patient's name left.
    d.type("Paciente", "7654321").tab();
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.text("NomPaci"), "");
}

TEST_F(AnnotationsTest, AddingPutsTheReturnedPatientInTheFilterAndKeepsTheInsertDate) {
    VUK_SKIP_WITHOUT_ENGINE();
    addAnnotation(1234567, Date(2026, 3, 1), 1);
    // Answers for the record: it hands back a patient and a date through its arguments and leaves
    // the doctor alone.
    Registry::instance().intercept("thclinica", [](Args& a) {
        a[0] = Value(1234567);
        a[1] = Value(Date(2026, 8, 9));
    });
    Driver d = Driver::launch("wtrbhclin");
    clearLog();
    d.key(Key::F6);
    EXPECT_EQ(d.value("Paciente").toInt(), 1234567);
    EXPECT_EQ(d.rows(), 1);
    d.click("Agregar");
    // F6 starts with an empty date. Agregar then passes the returned 09/08/2026 again, but the
    // patient is back to 0 although the filter now holds 1234567.
    EXPECT_EQ(calls(), (QStringList{"thclinica(0||0|INS)", "thclinica(0|09/08/2026|0|INS)"}));
}

TEST_F(AnnotationsTest, TheRecordRefusesAnUnknownDoctorAndRecordsTheUser) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The script plays the user when call() opens the record below; doctor 55 was never added.
    host.script("thclinica", [](Driver& d) {
        EXPECT_EQ(d.value("HCliFech").date(), kToday);
        d.type("HCliPaci", "1234567").tab();
        d.type("HCliFech", "02/02/2026").tab();
        d.type("MediCod", "55").tab();
        d.close();
    });
    // Named variables rather than temporaries, since the record writes its key back through them.
    Value patient(0), day{Date()}, doctor(0);
    call("thclinica", {patient, day, doctor, "INS"});
    EXPECT_EQ(errors(), QStringList{"No existe \"Médico\".."});
    EXPECT_EQ(count("HCLINI"), 0);
    clearLog();
    host.script("thclinica", [](Driver& d) {
        d.type("HCliPaci", "1234567").tab();
        d.type("HCliFech", "02/02/2026").tab();
        d.type("MediCod", "2").tab();
        EXPECT_EQ(d.text("NomPaci"), "PEREZ ANA MARIA");
        d.type("HCliTexto", "control anual").tab();
        d.key(Key::AltC);
        d.close();
    });
    // Reset so that the values checked at the end can come only from the second call.
    patient = Value(0);
    day = Value(Date());
    doctor = Value(0);
    call("thclinica", {patient, day, doctor, "INS"});
    EXPECT_EQ(errors(), QStringList());
    // No script types HCliAutori; the record fills in the user's number itself.
    EXPECT_EQ(scalar("SELECT HCliAutori FROM HCLINI WHERE MediCod = 2"), "7");
    EXPECT_EQ(scalar("SELECT HCliTexto FROM HCLINI WHERE MediCod = 2"), "control anual");
    EXPECT_EQ(patient.toInt(), 1234567);
    EXPECT_EQ(day.date(), Date(2026, 2, 2));
    EXPECT_EQ(doctor.toInt(), 2);
    // The doctor's record refuses a delete while an annotation names him.
    host.script("tmedico", [](Driver& d) {
        d.click("Eliminar");
        d.close();
    });
    Value code(2);
    // Doctor 2 is the one named by the annotation just stored, so his row must survive the click.
    call("tmedico", {code});
    EXPECT_EQ(count("MEDICO", "MediCod = 2"), 1);
    EXPECT_FALSE(errors().isEmpty());
}

}  // namespace
}  // namespace vuk::clinic::test
