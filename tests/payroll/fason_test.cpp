// The piece-work day list: its row events and walk, the insert date, the day
// steps, the composed name; the record screen tfason; the leave provision's
// dialog and report.

#include <QTableView>

#include "framework/frames/record.h"
#include "payroll/leave.h"
#include "payroll/parts.h"
#include "tests/payroll/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::payroll::test {
namespace {

class PieceWorkTest : public PayrollTest {
  protected:
    void addPieceWork(int per, const Date& day, int pieces = 10, const char* price = "1.5") {
        exec(
            "INSERT INTO FASON (Cod_per, FasonFch, FasonCant, FasonPre, FasonImp, FasonObs) "
            "VALUES (?, ?, ?, ?, 0, ?)",
            {per, day, pieces, *Num::parse(QString::fromLatin1(price), 4), Text(40)});
    }
    void addEmployee(int cod, const char* priape, const char* segape, const char* prinom,
                     const char* segnom, const Date& in = Date(), const Date& out = Date(),
                     const char* wage = "0") {
        exec(
            "INSERT INTO PERSON (Cod_per, Cedula_per, Priape_per, Segape_per, Prinom_per, "
            "Segnom_per, PerFchIng, PerFchEgr, PerSueldo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {cod, cod * 10 + 1, Text(16, QString::fromUtf8(priape)),
             Text(15, QString::fromUtf8(segape)), Text(15, QString::fromUtf8(prinom)),
             Text(15, QString::fromUtf8(segnom)), in, out,
             *Num::parse(QString::fromLatin1(wage), 2)});
    }
};

TEST_F(PieceWorkTest, RowEventsOnAnEmptyAndAFilledDayAndTheWalk) {
    VUK_SKIP_WITHOUT_ENGINE();
    silence({"tfason", "wverfason", "wemifason", "wfunfoto"});
    struct Case {
        const char* how;
        bool filled;
        QStringList calls;
        QStringList errors;
    };
    const Case cases[] = {
        {"Editar", false, {}, {"Tiene que seleccionar un fasón"}},
        {"Visualizar", false, {}, {"Tiene que seleccionar un fasón"}},
        {"Eliminar", false, {}, {"Tiene que seleccionar un fasón"}},
        {"Agregar", false, {"tfason(0||INS)"}, {}},
        {"Editar", true, {"tfason(1|27/12/2026|UPD)"}, {}},
        {"Visualizar", true, {"wverfason(1|27/12/2026)"}, {}},
        {"Eliminar", true, {"tfason(1|27/12/2026|DLT)"}, {}},
        {"Imprimir", true, {"wemifason(27/12/2026|27/12/2026|1|1)"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        exec("DELETE FROM FASON");
        exec("DELETE FROM PERSON");
        if (c.filled) {
            addEmployee(1, "PEREZ", "GOMEZ", "ANA", "MARIA");
            addPieceWork(1, kToday);
        }
        Driver d = Driver::launch("wtrbfason");
        EXPECT_EQ(d.rows(), c.filled ? 1 : 0);
        if (!c.filled) {
            EXPECT_EQ(d.statusLine(), "No hay registros que cumplan la condición");
        }
        clearLog();
        d.click(c.how);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(errors(), c.errors);
        d.close();
        closeAllScreens();
    }

    // The walk: "1" edits, "2" views, "6" deletes, others are cleared quietly.
    exec("DELETE FROM PERSON");
    exec("DELETE FROM FASON");
    for (int p = 1; p <= 5; ++p) {
        addEmployee(p, "P", "", "N", "");
        addPieceWork(p, kToday);
    }
    Driver d = Driver::launch("wtrbfason");
    ASSERT_EQ(d.rows(), 5);
    d.option(0, '1').option(1, '2').option(2, '6').option(3, 'x').option(4, '9');
    d.row(3);
    clearLog();
    d.click("Confirmar");
    EXPECT_EQ(calls(), (QStringList{"tfason(1|27/12/2026|UPD)", "wverfason(2|27/12/2026)",
                                    "tfason(3|27/12/2026|DLT)"}));
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(d.cursor(), 3);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(d.cell(r, "Op"), "") << r;
    // Only "2" typed: the viewer opens and nothing reloads.
    d.option(1, '2');
    addPieceWork(1, Date(2026, 12, 28));
    clearLog();
    d.click("Confirmar");
    EXPECT_EQ(calls(), QStringList{"wverfason(2|27/12/2026)"});
}

TEST_F(PieceWorkTest, TheInsertDateTheDayStepsAndThePhoto) {
    VUK_SKIP_WITHOUT_ENGINE();
    addEmployee(4, "LOPEZ", "", "JUAN", "");
    auto& reg = Registry::instance();
    reg.intercept("tfason", [](Args& a) { a[1] = Value(Date(2026, 5, 4)); });
    reg.intercept("wfunfoto", [](Args&) {});
    Driver d = Driver::launch("wtrbfason");
    clearLog();
    d.key(Key::F6);
    d.click("Agregar");
    EXPECT_EQ(calls(), (QStringList{"tfason(0||INS)", "tfason(0|04/05/2026|INS)"}));

    struct Step {
        Date from;
        const char* button;
        Date to;
    };
    const Step steps[] = {{Date(2028, 3, 1), "Anterior", Date(2028, 2, 29)},
                          {Date(2027, 3, 1), "Anterior", Date(2027, 2, 28)},
                          {Date(2026, 12, 31), "Siguiente", Date(2027, 1, 1)}};
    for (const Step& s : steps) {
        d.type("Fecha", s.from.qdate().toString("dd/MM/yyyy")).tab();
        d.menu(s.button);
        EXPECT_EQ(d.value("Fecha").date(), s.to) << s.button;
    }
    EXPECT_EQ(d.button("Anterior").tooltip, "Ir al Día Anterior");
    EXPECT_EQ(d.button("Siguiente").tooltip, "Ir al Día Siguiente");

    addPieceWork(4, Date(2026, 7, 1));
    d.type("Fecha", "01/07/2026").tab();
    ASSERT_EQ(d.rows(), 1);
    clearLog();
    EXPECT_TRUE(d.clickLink("Imagen"));
    EXPECT_EQ(calls(), QStringList{"wfunfoto(Foto del Funcionario|41)"});
}

TEST_F(PieceWorkTest, TheComposedNameAndARecordWithoutItsEmployee) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Name {
        const char *priape, *segape, *prinom, *segnom, *shown;
    };
    const Name names[] = {
        {"PEREZ", "GOMEZ", "ANA", "MARIA", "PEREZ GOMEZ, ANA MARIA"},
        {"PEREZ", "", "ANA", "", "PEREZ , ANA"},
        {"RODRIGUEZ SANTOS", "FERNANDEZ LARRA", "MARIA FLORENCIA", "ALEJANDRA INES",
         "RODRIGUEZ SANTOS FERNANDEZ LARRA, MARIA FLORENCIA "},
    };
    int cod = 0;
    for (const Name& n : names) {
        addEmployee(++cod, n.priape, n.segape, n.prinom, n.segnom);
        addPieceWork(cod, kToday);
    }
    addPieceWork(99, kToday);  // no PERSON row
    Driver d = Driver::launch("wtrbfason");
    ASSERT_EQ(d.rows(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(d.value("Cod_per").toInt() >= 0, true);
        EXPECT_EQ(d.list().cell(r, "NomPer").str(), QString(names[r].shown).trimmed()) << r;
    }
    EXPECT_EQ(pieceWorkName(u"RODRIGUEZ SANTOS", u"FERNANDEZ LARRA", u"MARIA FLORENCIA",
                            u"ALEJANDRA INES")
                  .size(),
              50);
    // Enter runs the walk from a Nombre cell, not from the option cell.
    silence({"tfason"});
    d.row(0);
    d.focusGrid(0);
    d.list().typeCell("1");
    clearLog();
    d.enter();
    EXPECT_EQ(calls(), QStringList());
    d.enter();
    EXPECT_EQ(calls(), QStringList{"tfason(1|27/12/2026|UPD)"});
}

TEST_F(PieceWorkTest, TheDayTypedIntoTheWindowListsItsEmployees) {
    VUK_SKIP_WITHOUT_ENGINE();
    vuk::test::widgetApp();
    addEmployee(3, "SILVA", "", "LUIS", "");
    addEmployee(5, "PEREZ", "GOMEZ", "ANA", "MARIA");
    addPieceWork(5, Date(2026, 7, 1));
    addPieceWork(3, Date(2026, 7, 1));
    addPieceWork(3, Date(2026, 7, 2));
    Driver d = Driver::launch("wtrbfason");
    vuk::test::View v = vuk::test::View::of(d.ptr());
    auto* grid = v.window()->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);  // nothing today
    v.fill("Fecha", "01072026");
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(d.value("Fecha").date(), Date(2026, 7, 1));
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // In the employee's order, each with the composed name and the cédula.
    const auto shown = [&](int row, int col) {
        return grid->model()->data(grid->model()->index(row, col)).toString().trimmed();
    };
    EXPECT_EQ(shown(0, 1), "3");
    EXPECT_EQ(shown(0, 2), "SILVA , LUIS");
    EXPECT_EQ(shown(1, 2), "PEREZ GOMEZ, ANA MARIA");
    EXPECT_EQ(shown(1, 3), "51");
}

TEST_F(PieceWorkTest, TheRecordScreenRefusesAnUnknownEmployeeAndComputesTheAmount) {
    VUK_SKIP_WITHOUT_ENGINE();
    addEmployee(5, "SILVA", "", "LUIS", "");
    host.script("tfason", [](Driver& d) {
        EXPECT_EQ(d.value("FasonFch").date(), kToday);
        d.type("Cod_per", "77").tab();
        d.type("FasonFch", "20/12/2026").tab();
        d.close();
    });
    Value per(0), day{Date()};
    call("tfason", {per, day, "INS"});
    EXPECT_EQ(errors(), QStringList{"No existe \"Funcionario\".."});
    EXPECT_EQ(count("FASON"), 0);
    per = Value(0);
    day = Value(Date());
    host.script("tfason", [](Driver& d) {
        d.type("Cod_per", "5").tab();
        d.type("FasonFch", "20/12/2026").tab();
        EXPECT_EQ(d.text("NomPer"), "SILVA , LUIS");
        d.type("FasonCant", "12").tab();
        d.type("FasonPre", "2.3333").tab();
        d.type("FasonObs", "turno").tab();
        d.key(Key::AltC);
        d.close();
    });
    clearLog();
    call("tfason", {per, day, "INS"});
    EXPECT_EQ(errors(), QStringList());
    // 12 x 2.3333 = 27.9996, to the cent.
    EXPECT_EQ(Num::parse(scalar("SELECT FasonImp FROM FASON WHERE Cod_per = 5")), Num(28));
    EXPECT_EQ(per.toInt(), 5);
    EXPECT_EQ(day.date(), Date(2026, 12, 20));
}

// ---------------------------------------------------------------- leave

TEST_F(PieceWorkTest, TheLeaveProvisionDialog) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto& reg = Registry::instance();
    reg.intercept("pprovlic", [](Args&) {});
    std::deque<std::pair<QString, QString>> files{{"a.xlsx", "XLS"}, {"", "XLS"}, {"b", "CSV"}};
    reg.intercept("wexpxls", [&files](Args& a) {
        a[0] = Value(Text(40, files.front().first));
        a[1] = Value(Text(3, files.front().second));
        files.pop_front();
    });
    for (QDate day : {QDate(2026, 1, 1), QDate(2026, 12, 31)}) {
        svc.fixedToday = day;
        Driver d = Driver::launch("wprovlic");
        EXPECT_EQ(d.value("Ano").toInt(), 2025);
        EXPECT_FALSE(d.button("Pantalla").enabled);
        EXPECT_FALSE(d.button("Impresora").enabled);
        EXPECT_FALSE(d.button("Confirmar").shown);
        d.close();
        closeAllScreens();
    }
    Driver d = Driver::launch("wprovlic");
    clearLog();
    d.type("Ano", "2024").enter();
    d.menu("Impresora");
    d.click("Excel");
    d.click("Archivo");
    d.click("Archivo");
    d.click("Archivo");
    d.key(Key::F4).key(Key::F5);
    EXPECT_EQ(calls(),
              (QStringList{"pprovlic(2024|||SCR)", "pprovlic(2024|||PRN)",
                           "pprovlic(2024||MSE|FIL)", "wexpxls(|)", "pprovlic(2024|a.xlsx|XLS|FIL)",
                           "wexpxls(a.xlsx|XLS)", "wexpxls(|XLS)", "pprovlic(2024|b|CSV|FIL)"}));
    EXPECT_EQ(d.value("Ano").toInt(), 2024);
}

TEST_F(PieceWorkTest, TheLeaveOfEachEmployee) {
    struct Case {
        const char* what;
        Date in, out;
        const char *wage, *days, *daily, *amount;
    };
    const Case cases[] = {
        {"a whole year, 1 year", Date(2024, 1, 1), Date(), "30000", "20", "1000", "20000"},
        {"entered in May", Date(2025, 5, 1), Date(), "30000", "13.33", "1000", "13330"},
        {"entered on 15 May", Date(2025, 5, 15), Date(), "30000", "11.67", "1000", "11670"},
        {"left in September", Date(2010, 1, 1), Date(2025, 9, 30), "31000", "17.25", "1033.33",
         "17824.94"},
        {"4 years", Date(2021, 3, 1), Date(), "30000", "20", "1000", "20000"},
        {"5 years", Date(2020, 3, 1), Date(), "30000", "21", "1000", "21000"},
        {"8 years", Date(2017, 3, 1), Date(), "30000", "21", "1000", "21000"},
        {"9 years", Date(2016, 3, 1), Date(), "30000", "22", "1000", "22000"},
        {"entered the next year", Date(2026, 1, 1), Date(), "30000", "", "", ""},
        {"left the year before", Date(2020, 1, 1), Date(2024, 12, 31), "30000", "", "", ""},
    };
    for (const Case& c : cases) {
        const LeaveLine l = leaveFor(2025, c.in, c.out, *Num::parse(QString::fromLatin1(c.wage)));
        EXPECT_EQ(l.employed, *c.days != 0) << c.what;
        if (!l.employed) continue;
        EXPECT_EQ(l.days, *Num::parse(QString::fromLatin1(c.days))) << c.what;
        EXPECT_EQ(l.daily, *Num::parse(QString::fromLatin1(c.daily))) << c.what;
        EXPECT_EQ(l.amount, *Num::parse(QString::fromLatin1(c.amount))) << c.what;
    }
    EXPECT_FALSE(leaveFor(0, Date(2020, 1, 1), Date(), Num(1000)).employed);
}

TEST_F(PieceWorkTest, TheLeaveReportHoldsNumbersAsNumbers) {
    VUK_SKIP_WITHOUT_ENGINE();
    addEmployee(1, "PEREZ", "", "ANA", "", Date(2020, 3, 1), Date(), "30000");
    addEmployee(2, "GOMEZ", "", "LUIS", "", Date(2025, 5, 1), Date(), "30000");
    addEmployee(3, "SOSA", "", "EVA", "", Date(2026, 2, 1), Date(), "30000");
    const QStringList lines = csv("pprovlic", {Value(2025)});
    const QString all = lines.join("\n");
    EXPECT_TRUE(all.contains("1;PEREZ , ANA;11;01/03/2020;21,00;1000,00;21000,00"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("2;GOMEZ , LUIS;21;01/05/2025;13,33;1000,00;13330,00"))
        << all.toStdString();
    EXPECT_FALSE(all.contains("SOSA"));
    EXPECT_TRUE(all.contains("Total General;;;;;;34330,00")) << all.toStdString();
    const QStringList none = csv("pprovlic", {Value(0)});
    EXPECT_FALSE(none.join("\n").contains("PEREZ"));
}

}  // namespace
}  // namespace vuk::payroll::test
