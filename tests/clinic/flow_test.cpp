// From the payroll and clinic menus, with the keyboard: an employee and a
// doctor entered through their record screens, a piece-work record added
// with F6 and shown on its day with the employee's photo, an annotation
// listed under its patient, the leave provision on screen and in Excel, and
// the medical certificate's audit line; the medication cards of a clerk
// with and without each option of menu 2410. The patients are the
// customers' sub-clients, which the customer screens enter.

#include <QFile>

#include "app/launch.h"
#include "app/menutree.h"
#include "framework/output/report.h"
#include "tests/clinic/fixture.h"
#include "tests/framework/output/report/report_fixture.h"
#include "tests/support/menu_flow.h"
#include "tests/support/pdf_printer.h"

namespace vuk::clinic::test {
namespace {

class FlowTest : public vuk::test::Arranged<ClinicTest> {
  protected:
    FlowTest() { vuk::test::reportApp(); }
    void arrange() override {
        Session s = seatedAt();
        s.user = 1;  // the supervisor holds every option of both menus
        Context::instance().setSession(s);
        vuk::test::collectPreviewLines(previewed);
    }
    void TearDown() override {
        vuk::test::releasePreviews(svc);
        ClinicTest::TearDown();
    }
    QStringList offered(int menu) { return vuk::test::offeredOn(*db, menu); }
    Driver start(const char* program) {
        EXPECT_EQ(app::startProgram(*db, 1, QString::fromLatin1(program)),
                  app::StartResult::Started)
            << program;
        return Driver::of(QString::fromLatin1(program));
    }
    QStringList previewed;
};

// A clerk who holds the card screen of the clinic menu, and of menu 2410
// only the options granted as he goes.
class CardFlowTest : public FlowTest {
  protected:
    void arrange() override {
        FlowTest::arrange();
        Context::instance().setSession(seatedAt());
        grant(2400, 2);
        addDoctor(5, "HOUSE GREGORIO");
        addDoctor(6, "WILSON JAIME");
        addSubClient(10, 1, 1234567, 2, "PEREZ ANA");
    }
    void grant(int menu, int option) {
        exec("INSERT INTO RIGHTS (MenuCod, MenuOpt, UsuaCod, MenuTag) VALUES (?, ?, 7, 0)",
             {menu, option});
    }
    // A card of today valid to the end of January, by `doctor`.
    void scriptAdd(const char* doctor) {
        host.script("ttarreme", [doctor](Driver& r) {
            EXPECT_EQ(r.value("RepPaci").toInt(), 1234567);
            r.type("MediCod", doctor).tab();
            r.type("RepFchExp", "27/12/2026").tab();
            r.type("RepFchVig", "31/01/2027").tab();
            r.type("RepDato", "hta").tab();
            r.key(Key::AltC);
            r.close();
        });
    }
    // The grid's row of the card by `doctor`.
    static int rowOf(const Driver& d, int doctor) {
        for (int r = 0; r < d.rows(); ++r)
            if (d.cell(r, "MediCod").toInt() == doctor) return r;
        return -1;
    }
    vuk::test::PdfPrinter printer;
};

TEST_F(FlowTest, AnEmployeeAndADoctorThenEveryScreenFromTheMenus) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const char* p : {"tperson", "wtrbfason", "wprovlic"})
        EXPECT_TRUE(offered(1400).contains(p)) << p;
    for (const char* p : {"wtrbhclin", "wmedcons", "tmedico"})
        EXPECT_TRUE(offered(2400).contains(p)) << p;

    // The employee, keyed and written by Tab off the last field.
    {
        Driver e = start("tperson");
        ASSERT_TRUE(e.open()) << errors().join('\n').toStdString();
        e.type("Cod_per", "4").tab();
        e.type("Cedula_per", "3456789").tab();
        e.type("Priape_per", "lopez").tab();
        e.type("Segape_per", "").tab();
        e.type("Prinom_per", "juan").tab();
        e.type("Segnom_per", "").tab();
        e.type("PerFchIng", "01/03/2020").tab();
        e.type("PerFchEgr", "").tab();
        e.type("PerSueldo", "30000").tab();
        e.close();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(rows("SELECT Priape_per, Prinom_per FROM PERSON WHERE Cod_per = 4"),
              QStringList{"LOPEZ|JUAN"});
    EXPECT_EQ(Num::parse(scalar("SELECT PerSueldo FROM PERSON WHERE Cod_per = 4")), Num(30000));

    // The doctor, with Alt+C.
    {
        Driver m = start("tmedico");
        ASSERT_TRUE(m.open()) << errors().join('\n').toStdString();
        m.type("MediCod", "5").tab();
        m.type("MediNom", "house gregorio").tab();
        m.type("MediEspCod", "c").tab();
        m.type("MediEsp", "clinica").tab();
        m.key(Key::AltC);
        m.close();
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT MediNom FROM MEDICO WHERE MediCod = 5").trimmed(), "HOUSE GREGORIO");

    // The piece-work day: F6 adds the employee's record on today.
    Driver day = start("wtrbfason");
    EXPECT_EQ(day.rows(), 0);
    host.script("tfason", [](Driver& r) {
        r.type("Cod_per", "4").tab();
        EXPECT_EQ(r.value("FasonFch").date(), kToday);
        r.tab();
        r.type("FasonCant", "12").tab();
        r.type("FasonPre", "1.5").tab();
        r.key(Key::AltC);
        r.close();
    });
    day.key(Key::F6);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    ASSERT_EQ(day.rows(), 1);
    EXPECT_EQ(day.cell(0, "Cod_per"), "4");
    EXPECT_EQ(Num::parse(scalar("SELECT FasonImp FROM FASON WHERE Cod_per = 4")), Num(18));
    // The employee's photo.
    Registry::instance().intercept("wfunfoto", [](Args&) {});
    clearLog();
    EXPECT_TRUE(day.clickLink("Imagen"));
    EXPECT_EQ(called({"wfunfoto"}), QStringList{"wfunfoto(Foto del Funcionario, 3456789)"});
    // Another day is empty; today again lists it.
    day.type("Fecha", "26/12/2026").tab();
    EXPECT_EQ(day.rows(), 0);
    day.type("Fecha", "27/12/2026").tab();
    EXPECT_EQ(day.rows(), 1);
    day.close();

    // An annotation of a patient, listed under him.
    addSubClient(10, 1, 1234567, 2, "PEREZ ANA");
    Driver notes = start("wtrbhclin");
    EXPECT_EQ(notes.rows(), 0);
    host.script("thclinica", [](Driver& r) {
        r.type("HCliPaci", "1234567").tab();
        r.type("HCliFech", "20/12/2026").tab();
        r.type("MediCod", "5").tab();
        r.type("HCliTexto", "control anual").tab();
        r.key(Key::AltC);
        r.close();
    });
    notes.key(Key::F6);
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    // The patient added goes into the filter: his annotations are listed.
    EXPECT_EQ(notes.value("Paciente").toInt(), 1234567);
    ASSERT_EQ(notes.rows(), 1);
    EXPECT_EQ(notes.cell(0, "MediNom").trimmed(), "HOUSE GREGORIO");
    EXPECT_EQ(notes.text("NomPaci").trimmed(), "PEREZ ANA");
    notes.close();

    // The leave provision of last year: on screen, then in Excel.
    Driver leave = start("wprovlic");
    EXPECT_EQ(leave.value("Ano").toInt(), 2025);
    leave.type("Ano", "2025").enter();
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    // Five complete years: 21 days of 1,000.
    bool shown = false;
    for (const QString& l : previewed)
        shown = shown || (l.contains("LOPEZ") && l.contains("21,000.00"));
    EXPECT_TRUE(shown) << previewed.join('\n').toStdString();
    leave.click("Excel");
    ASSERT_EQ(svc.opened.size(), 1u);
    bool asNumbers = false;
    for (const QString& row : vuk::test::xlsxRows(svc.opened.back()))
        asNumbers = asNumbers || (row.contains("LOPEZ") && row.contains("#21000.00"));
    EXPECT_TRUE(asNumbers) << vuk::test::xlsxRows(svc.opened.back()).join('\n').toStdString();
    leave.close();

    // The medical certificate writes its audit line.
    Driver cert = start("wmedcons");
    cert.type("Paciente", "1234567").tab();
    clearLog();
    cert.click("Confirmar");
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(audits, QStringList{QString::fromUtf8("Constancia Médica: S Paciente: 1234567")});
    cert.close();
}

TEST_F(CardFlowTest, EachOptionOfMenu2410LetsTheClerkDoItsPartAndNoMore) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QStringList noRight{"El usuario no tiene permiso"};
    QStringList mine;
    for (const app::Menu& m : app::menuTree(*db, 7))
        for (const app::MenuOption& o : m.options) mine << o.program;
    EXPECT_EQ(mine, QStringList{"wcrepmed"});
    ASSERT_EQ(app::startProgram(*db, 7, "wcrepmed"), app::StartResult::Started);
    Driver d = Driver::of("wcrepmed");
    d.type("RepPaciF", "1234567").tab();
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.text("NomPaci").trimmed(), "PEREZ ANA");

    // Option 1 adds a card.
    scriptAdd("5");
    clearLog();
    d.key(Key::F6);
    EXPECT_EQ(errors(), noRight);
    EXPECT_TRUE(Registry::instance().calls("ttarreme").empty());
    grant(2410, 1);
    d.key(Key::F6);
    EXPECT_EQ(errors(), noRight) << "only the refusal before the right";
    ASSERT_EQ(d.rows(), 1);
    EXPECT_EQ(d.cell(0, "RepDato").trimmed(), "hta");
    EXPECT_EQ(d.cell(0, "MediNom").trimmed(), "HOUSE GREGORIO");
    EXPECT_EQ(count("REPMED", "RepPaci = 1234567 AND MediCod = 5 AND RepUsua = 7"), 1);

    // Option 3 edits it, from the button and with "1".
    host.script("ttarreme", [](Driver& r) {
        r.type("RepDato", "hta controlada").tab();
        r.key(Key::AltC);
        r.close();
    });
    d.row(0);
    clearLog();
    d.click("Editar");
    d.option(0, '1').click("Confirmar");
    EXPECT_EQ(errors(), noRight + noRight);
    EXPECT_EQ(scalar("SELECT RepDato FROM REPMED").trimmed(), "hta");
    grant(2410, 3);
    d.click("Editar");
    EXPECT_EQ(errors(), noRight + noRight);
    EXPECT_EQ(scalar("SELECT RepDato FROM REPMED").trimmed(), "hta controlada");

    // Option 4 gives it its medications, from the button and with "8".
    host.script("trepmed", [](Driver& r) {
        r.type("RepLin", "1").tab();
        r.type("RepMedic", "enalapril").tab();
        r.type("RepDosis", "1 diaria").tab();
        r.type("RepCant", "30").tab();
        r.key(Key::AltC);
        r.close();
    });
    clearLog();
    d.row(0).click("Medicamentos");
    d.option(0, '8').click("Confirmar");
    EXPECT_EQ(errors(), noRight + noRight);
    EXPECT_EQ(count("REPMEDLI"), 0);
    grant(2410, 4);
    d.row(0).click("Medicamentos");
    EXPECT_EQ(errors(), noRight + noRight);
    EXPECT_EQ(scalar("SELECT RepMedic FROM REPMEDLI WHERE RepLin = 1").trimmed(), "ENALAPRIL");

    // Emitting asks for no right: the card is printed with its number.
    clearLog();
    d.row(0).click("Imprimir");
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(printer.printed, 1);
    EXPECT_EQ(scalar("SELECT RepCarnet FROM REPMED WHERE MediCod = 5"), "1");

    // Option 2 deletes a card not yet emitted, from the button and with "6";
    // without it nothing is asked.
    scriptAdd("6");
    d.key(Key::F6);
    ASSERT_EQ(d.rows(), 2);
    clearLog();
    d.row(rowOf(d, 6)).click("Eliminar");
    d.option(rowOf(d, 6), '6').click("Confirmar");
    EXPECT_EQ(errors(), noRight + noRight);
    EXPECT_TRUE(svc.boxes.empty());
    grant(2410, 2);
    svc.boxAnswers = {6};
    d.row(rowOf(d, 5)).click("Eliminar");
    EXPECT_EQ(errors(),
              noRight + noRight + QStringList{"No se permiten eliminar tarjetas emitidas"});
    svc.boxAnswers = {6};
    d.option(rowOf(d, 6), '6').click("Confirmar");
    EXPECT_EQ(svc.boxes.size(), 2u);
    EXPECT_EQ(count("REPMED"), 1);
    EXPECT_EQ(count("REPMED", "MediCod = 6"), 0);
    ASSERT_EQ(d.rows(), 1);
    EXPECT_EQ(d.cell(0, "RepCarnet"), "1");
    d.close();
}

}  // namespace
}  // namespace vuk::clinic::test
