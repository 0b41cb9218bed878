// The clinic's dialogs and enquiry: the card reports' dialog, the
// indications' dialog, the account holders, the medical certificate; the
// reports in a spreadsheet.

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

#include "framework/frames/list.h"
#include "tests/clinic/fixture.h"
#include "tests/framework/output/report/report_fixture.h"

namespace vuk::clinic::test {
namespace {

// Lets a test script the answers of the file-name dialog, which the report dialogs open before
// they write a file.
class DialogsTest : public ClinicTest {
  protected:
    // wexpxls answers these names and formats, in turn.
    void files(std::vector<std::pair<QString, QString>> answers) {
        // The queue is shared through a pointer because the lambda's captures are const, yet each
        // call has to take an answer off; copies of the interceptor also go on from the same
        // place.
        auto q = std::make_shared<std::deque<std::pair<QString, QString>>>(answers.begin(),
                                                                           answers.end());
        Registry::instance().intercept("wexpxls", [q](Args& a) {
            // There must be an answer left for each call, so a test lists as many pairs as its
            // cases open the dialog.
            a[0] = Value(Text(40, q->front().first));
            a[1] = Value(Text(3, q->front().second));
            q->pop_front();
        });
    }
};

TEST_F(DialogsTest, TheCardReportsDialog) {
    VUK_SKIP_WITHOUT_ENGINE();
    silence({"premefe", "premefv"});
    struct Default {
        QDate today;
        Date from, to;
    };
    // The default period is the whole month of today: 15 February 2028 gives the 1st to the 29th,
    // a leap year, and 31 December does not slip into the next year.
    for (const Default& c : {Default{QDate(2028, 2, 15), Date(2028, 2, 1), Date(2028, 2, 29)},
                             Default{QDate(2026, 12, 31), Date(2026, 12, 1), Date(2026, 12, 31)}}) {
        // Set before the launch, because the dialog works out its default dates as it opens.
        svc.fixedToday = c.today;
        Driver d = Driver::launch("wrrepmed");
        EXPECT_EQ(d.value("DFch").date(), c.from);
        EXPECT_EQ(d.value("HFch").date(), c.to);
        EXPECT_EQ(d.text("Tipo"), "E");
        d.close();
        closeAllScreens();
    }
    svc.fixedToday = kToday.qdate();
    // The first answer names a file; the second has an empty name, which stands for leaving the
    // dialog without choosing. The Archivo case with the wrong period takes neither, since it is
    // refused before the name is asked.
    files({{"tarjetas", "XLS"}, {"", "XLS"}});
    Driver d = Driver::launch("wrrepmed");
    struct Case {
        const char* from;
        const char* to;
        const char* kind;
        const char* how;
        QStringList calls;
        QStringList errors;
    };
    // The kind picks the program, E for premefe and V for premefv, and the action picks the last
    // argument: SCR, PRN or FIL. A period of one day is accepted. The cases share one dialog, so
    // their order matters: the second file request is offered the name given to the first, and its
    // empty answer then runs no report.
    const Case cases[] = {
        {"10/12/2026", "09/12/2026", "E", "Pantalla", {}, {"Verificar Período"}},
        {"10/12/2026", "09/12/2026", "E", "Archivo", {}, {"Verificar Período"}},
        {"10/12/2026", "10/12/2026", "E", "Pantalla", {"premefe(10/12/2026|10/12/2026|||SCR)"}, {}},
        {"01/12/2026",
         "31/12/2026",
         "V",
         "Impresora",
         {"premefv(01/12/2026|31/12/2026|||PRN)"},
         {}},
        {"01/12/2026",
         "31/12/2026",
         "E",
         "Impresora",
         {"premefe(01/12/2026|31/12/2026|||PRN)"},
         {}},
        {"01/12/2026", "31/12/2026", "V", "Excel", {"premefv(01/12/2026|31/12/2026||MSE|FIL)"}, {}},
        {"01/12/2026",
         "31/12/2026",
         "E",
         "Archivo",
         {"wexpxls(|)", "premefe(01/12/2026|31/12/2026|tarjetas|XLS|FIL)"},
         {}},
        {"01/12/2026", "31/12/2026", "E", "Archivo", {"wexpxls(tarjetas|XLS)"}, {}},
        {"01/12/2026", "31/12/2026", "E", "menu:Elegir", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.kind);
        d.type("DFch", c.from).type("HFch", c.to);
        // Written straight into the value, while the dates go in as typed text.
        d.value("Tipo") = Value(Text(1, QString::fromLatin1(c.kind)));
        clearLog();
        d.act(c.how);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(errors(), c.errors);
    }
    EXPECT_FALSE(d.button("Elegir").enabled);
    // Confirmar is hidden here, whereas Elegir is shown disabled or at least not enabled, and
    // choosing it from the menu does nothing.
    EXPECT_FALSE(d.button("Confirmar").shown);
}

TEST_F(DialogsTest, TheIndicationsDialog) {
    VUK_SKIP_WITHOUT_ENGINE();
    silence({"phoinmef"});
    addSubClient(10, 1, 1234567, 2, "PEREZ ANA");
    svc.fixedToday = QDate(2028, 3, 1);
    {
        Driver d = Driver::launch("whoinmef");
        // The default period starts 365 days back, not on the same day of the year before: 29
        // February 2028 lies in between, so 1 March 2028 gives 2 March 2027.
        EXPECT_EQ(d.value("DFch").date(), Date(2027, 3, 2));
        EXPECT_EQ(d.value("HFch").date(), Date(2028, 3, 1));
        d.close();
        closeAllScreens();
    }
    svc.fixedToday = kToday.qdate();
    // As in the card reports' dialog: one file name, then an empty one that stops the report.
    files({{"ind", "CSV"}, {"", "CSV"}});
    Driver d = Driver::launch("whoinmef");
    struct Case {
        const char* patient;
        const char* from;
        const char* to;
        const char* how;
        QStringList calls;
        QStringList errors;
    };
    const QString ok = "01/12/2026|27/12/2026|1234567|PEREZ ANA";
    // The name is looked up first in every case, even when the period is wrong. The first case has
    // both a wrong period and patient 0 and reports only the period, so that test comes before the
    // patient's. A number that is not 0 but has no name gets a message of its own.
    const Case cases[] = {
        {"0", "10/12/2026", "09/12/2026", "Pantalla", {"pgetnopa(0|)"}, {"Verificar Período"}},
        {"0", "01/12/2026", "27/12/2026", "Pantalla", {"pgetnopa(0|)"}, {"Verificar Paciente"}},
        {"999",
         "01/12/2026",
         "27/12/2026",
         "Pantalla",
         {"pgetnopa(999|)"},
         {"No se pudo ubicar el nombre del paciente"}},
        {"1234567",
         "01/12/2026",
         "27/12/2026",
         "Pantalla",
         {"pgetnopa(1234567|)", "phoinmef(" + ok + "|||SCR)"},
         {}},
        {"1234567",
         "01/12/2026",
         "27/12/2026",
         "menu:Impresora",
         {"pgetnopa(1234567|)", "phoinmef(" + ok + "|||PRN)"},
         {}},
        {"1234567",
         "01/12/2026",
         "27/12/2026",
         "Excel",
         {"pgetnopa(1234567|)", "phoinmef(" + ok + "||MSE|FIL)"},
         {}},
        {"1234567",
         "01/12/2026",
         "27/12/2026",
         "Archivo",
         {"pgetnopa(1234567|)", "wexpxls(|)", "phoinmef(" + ok + "|ind|CSV|FIL)"},
         {}},
        {"1234567",
         "01/12/2026",
         "27/12/2026",
         "Archivo",
         {"pgetnopa(1234567|)", "wexpxls(ind|CSV)"},
         {}},
        {"1234567", "01/12/2026", "27/12/2026", "menu:Graphic", {"pgetnopa(1234567|)"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.patient);
        d.type("Paciente", c.patient).type("DFch", c.from).type("HFch", c.to);
        clearLog();
        // The action has to exist, also for menu:Graphic, which looks up the name and then does
        // nothing more.
        EXPECT_TRUE(d.act(c.how));
        EXPECT_EQ(calls(true), c.calls);
        EXPECT_EQ(errors(), c.errors);
    }
    // The event can be reached from the menu but must not appear on any button.
    for (const Button& b : d.screen().buttons()) EXPECT_NE(b.event, "GRAPHIC") << "no button";
}

TEST_F(DialogsTest, TheAccountHolders) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Only statuses 2 and -2 count, and only in accounts that admit sub-clients. A, B and G are
    // listed; C, D and E fail by status and F by its "N". Account 10 shows up twice because each
    // sub-client has its own row.
    addSubClient(10, 1, 1234567, 2, "A");
    addSubClient(10, 2, 1234567, -2, "B");
    addSubClient(11, 1, 1234567, 1, "C");
    addSubClient(12, 1, 1234567, -1, "D");
    addSubClient(13, 1, 1234567, -3, "E");
    addSubClient(14, 1, 1234567, 2, "F", "N");
    addSubClient(15, 1, 1234567, -2, "G");
    Driver d = Driver::launch("wvertipa");
    EXPECT_EQ(d.rows(), 0);
    d.tab();  // the first leave, at 0, loads
    EXPECT_EQ(d.statusLine(), "No hay registros que cumplan la condición");
    d.type("Paciente", "1234567").tab();
    QStringList accounts = d.columnValues("Nro_deudor");
    // Sorted, so the test does not depend on the order of the rows.
    accounts.sort();
    EXPECT_EQ(accounts, (QStringList{"10", "10", "15"}));
    // Added behind the screen's back: leaving the unchanged field keeps three rows, and F5 brings
    // the fourth.
    addSubClient(16, 1, 1234567, 2, "H");
    d.tab();
    EXPECT_EQ(d.rows(), 3) << "an unchanged leave does not load";
    d.key(Key::F5);
    EXPECT_EQ(d.rows(), 4);
    EXPECT_FALSE(d.button("Renovar").shown);
    EXPECT_TRUE(d.button("Salir").shown);
}

TEST_F(DialogsTest, TheMedicalCertificate) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Patient numbers of one, eight and seven digits, so that the audit text is seen at different
    // lengths.
    addSubClient(10, 1, 7, 2, "SIETE");
    addSubClient(10, 2, 99999999, 2, "NUEVE");
    addSubClient(10, 3, 1234567, 2, "PEREZ");
    // Answers for the current user, whose number must end up in ConsUsua.
    Registry::instance().intercept("pgetusua", [](Args& a) { a[0] = Value(7); });
    Driver d = Driver::launch("wmedcons");
    EXPECT_EQ(d.text("Precons"), "S");
    struct Case {
        const char* patient;
        const char* flag;
        QStringList audits;
        QStringList errors;
    };
    // The refused cases, an empty patient and one without a sub-client, leave no audit.
    const Case cases[] = {
        {"", "S", {}, {"Verificar pacienete"}},
        {"7", "N", {"Constancia Médica: N Paciente: 7"}, {}},
        {"99999999", "S", {"Constancia Médica: S Paciente: 99999999"}, {}},
        {"1234567", "S", {"Constancia Médica: S Paciente: 1234567"}, {}},
        {"5555", "S", {}, {"No se pudo ubicar al paciente"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patient);
        d.type("Paciente", c.patient);
        d.value("Precons") = Value(Text(1, QString::fromLatin1(c.flag)));
        clearLog();
        d.click("Confirmar");
        EXPECT_EQ(audits, c.audits);
        EXPECT_EQ(errors(), c.errors);
        // The text is 31 characters long before the number, so one, seven and eight digits give
        // 32, 38 and 39; padding of the number would break this.
        for (const QString& a : audits)
            EXPECT_TRUE(a.size() == 32 || a.size() == 39 || a.size() == 38);
    }
    // A refusal leaves the typed number in the field.
    EXPECT_EQ(d.text("Paciente"), "5555");
    EXPECT_EQ(scalar("SELECT ConsPres FROM CONSMED WHERE ConsPaci = 7"), "N");
    EXPECT_EQ(scalar("SELECT ConsUsua FROM CONSMED WHERE ConsPaci = 7"), "7");
}

TEST_F(DialogsTest, TheReportsHoldNumbersAsNumbersInASpreadsheet) {
    VUK_SKIP_WITHOUT_ENGINE();
    if (vuk::test::pythonWithOpenpyxl().isEmpty()) GTEST_SKIP() << "no openpyxl";
    addDoctor(5, "House");
    addSubClient(10, 1, 1234567, 2, "PEREZ ANA");
    addCard(1234567, 5, Date(2026, 12, 1), Date(2027, 1, 31), 3);
    addMedication(1234567, 5, Date(2026, 12, 1), 1, "ENALAPRIL");
    // Hired on 1 March 2020, with no leaving date and a salary of 30000; the leave report below is
    // worked out from these.
    exec(
        "INSERT INTO PERSON (Cod_per, Cedula_per, Priape_per, Segape_per, Prinom_per, "
        "Segnom_per, PerFchIng, PerFchEgr, PerSueldo) VALUES (1, 11, 'PEREZ', '', 'ANA', '', ?, "
        "?, 30000)",
        {Date(2020, 3, 1), Date()});
    // Adds the path, the format and the file output as the last three arguments, as the dialogs
    // do, runs the report and returns the rows read back from the file.
    const auto run = [&](const QString& program, std::vector<Value> args) {
        const QString path = dir.filePath(program + ".xlsx");
        args.push_back(Value(path));
        args.push_back(Value(QStringLiteral("XLS")));
        args.push_back(Value(QStringLiteral("FIL")));
        std::vector<Arg> in(args.begin(), args.end());
        call(program, in);
        return vuk::test::readXlsx(path).object()["rows"].toArray();
    };
    // Returns the first row with a cell of exactly this text, or an empty array. Callers therefore
    // assert that it is not empty before they index into it.
    const auto find = [](const QJsonArray& rows, const QString& text) {
        for (const QJsonValue& r : rows)
            for (const QJsonValue& c : r.toArray())
                if (c.toObject()["v"].toString() == text) return r.toArray();
        return QJsonArray();
    };
    const QJsonArray leave = run("pprovlic", {Value(2025)});
    const QJsonArray perez = find(leave, "PEREZ , ANA");
    ASSERT_FALSE(perez.isEmpty());
    EXPECT_EQ(perez[4].toObject()["v"].toDouble(), 21.0);
    // 21 days at a thirtieth of the salary: 30000 / 30 = 1000, times 21.
    EXPECT_EQ(perez[6].toObject()["v"].toDouble(), 21000.0);
    const QJsonArray cards = run("premefe", {Value(Date(2026, 12, 1)), Value(Date(2026, 12, 31))});
    const QJsonArray card = find(cards, "PEREZ ANA");
    ASSERT_FALSE(card.isEmpty());
    EXPECT_EQ(card[0].toObject()["v"].toDouble(), 1234567.0);
    // The number 3 given to the card when it was added above.
    EXPECT_EQ(card[6].toObject()["v"].toDouble(), 3.0);
    const QJsonArray ind = run("phoinmef", {Value(Date(2026, 12, 1)), Value(Date(2026, 12, 31)),
                                            Value(1234567), Value(QStringLiteral("PEREZ ANA"))});
    const QJsonArray med = find(ind, "ENALAPRIL");
    ASSERT_FALSE(med.isEmpty());
    EXPECT_EQ(med[6].toObject()["v"].toDouble(), 2.0);
}

}  // namespace
}  // namespace vuk::clinic::test
