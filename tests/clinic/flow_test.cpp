// From the payroll and clinic menus, with the keyboard: an employee and a
// doctor entered through their record screens, a piece-work record added
// with F6 and shown on its day with the employee's photo, an annotation
// listed under its patient, the leave provision on screen and in Excel, and
// the medical certificate's audit line. The patients are the customers'
// sub-clients, which the customer screens enter.

#include <QFile>

#include "app/launch.h"
#include "app/menutree.h"
#include "framework/output/report.h"
#include "tests/clinic/fixture.h"
#include "tests/framework/output/report/report_fixture.h"

namespace vuk::clinic::test {
namespace {

class FlowTest : public ClinicTest {
  protected:
    void SetUp() override {
        vuk::test::reportApp();
        ClinicTest::SetUp();
        if (!db) return;
        Session s = seatedAt();
        s.user = 1;  // the supervisor holds every option of both menus
        Context::instance().setSession(s);
        setPreviewHook([this](Preview& p) {
            for (const QStringList& page : p.report().pageTexts(120))
                for (const QString& l : page) previewed << l.simplified();
        });
    }
    void TearDown() override {
        setPreviewHook({});
        for (const QString& f : svc.opened) QFile::remove(f);
        ClinicTest::TearDown();
    }
    QStringList offered(int menu) {
        QStringList out;
        for (const app::Menu& m : app::menuTree(*db, 1))
            if (m.code == menu)
                for (const app::MenuOption& o : m.options) out << o.program;
        return out;
    }
    Driver start(const char* program) {
        EXPECT_EQ(app::startProgram(*db, 1, QString::fromLatin1(program)),
                  app::StartResult::Started)
            << program;
        return Driver::of(QString::fromLatin1(program));
    }
    QStringList previewed;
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

}  // namespace
}  // namespace vuk::clinic::test
