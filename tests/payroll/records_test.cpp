// The employee's record refusing a deletion while anything names him, the
// contributions associated with an item, and the total of one item across
// a run's employees.

#include "tests/payroll/fixture.h"

namespace vuk::payroll::test {
namespace {

class RecordsTest : public PayrollTest {
  protected:
    void fill() override {
        Registry::instance().intercept("paudit", [](Args&) {});
    }
    int people(int cod) { return count("PERSON", QString("Cod_per = %1").arg(cod)); }
};

TEST_F(RecordsTest, AnEmployeeNamedAnywhereIsNotDeleted) {
    VUK_SKIP_WITHOUT_ENGINE();
    addRun("ME", kRun);
    addItem(10, "SUELDO", "HAB");
    addWork(3, "EDIFICIO CENTRAL");
    struct Case {
        const char* where;  // what names the employee
        QString refusal;    // empty: deleted
    };
    const Case cases[] = {
        {"LIQMOV",
         QString::fromUtf8("Eliminación no válida, hay información en Movimientos de Liquidación")},
        {"OBRHOR", QString::fromUtf8("Eliminación no válida, hay información en Horas Trabajadas")},
        {"FASON", QString::fromUtf8("Eliminación no válida, hay información en Façon")},
        {"", {}},
    };
    int cod = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        addPerson(++cod, "PEREZ");
        const QString where = QString::fromLatin1(c.where);
        if (where == "LIQMOV") addMovement("ME", kRun, cod, 10, "100.00");
        if (where == "OBRHOR")
            exec("INSERT INTO OBRHOR (ObrCod, ObrHorFch, Cod_per, ObrHoras) VALUES (3, ?, ?, 8)",
                 {kRun, cod});
        if (where == "FASON")
            exec(
                "INSERT INTO FASON (Cod_per, FasonFch, FasonCant, FasonPre, FasonImp, FasonObs) "
                "VALUES (?, ?, 1, 1, 1, '')",
                {cod, kRun});
        clearLog();
        svc.boxAnswers = {kAnswerYes};
        host.script("tperson", [](Driver& d) {
            d.click("Eliminar");
            if (d.open()) d.close();
        });
        Value code(cod);
        call("tperson", {code});
        EXPECT_EQ(errors(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        EXPECT_EQ(people(cod), c.refusal.isEmpty() ? 0 : 1);
        // What named him stays as it was.
        if (!where.isEmpty()) {
            EXPECT_EQ(count(where, QString("Cod_per = %1").arg(cod)), 1);
        }
    }
}

TEST_F(RecordsTest, TheContributionsOfAnItemAddedAndRemoved) {
    VUK_SKIP_WITHOUT_ENGINE();
    addItem(1, "SUELDO", "HAB", "F", 1, "ME", 11);
    addItem(3, "APORTE JUBILATORIO", "DES", "A", 900, "ME", 13);
    addItem(5, "IRPF", "DES", "R", 906, "LI", 15);
    addItem(6, "PRIMA", "HAB", "V", 8, "EG", 16);
    // Each typed code in turn: refused or associated.
    struct Case {
        const char* code;
        const char* message;  // empty: associated
    };
    const Case cases[] = {
        {"3", ""},
        {"6", "Debe ser un (A)porte o (R)etención"},
        {"99", ""},  // no such item: the frame's own line
        {"5", ""},
    };
    std::vector<QString> said;
    host.script("thydapo", [&](Driver& d) {
        EXPECT_EQ(d.text("Des_hade"), "SUELDO");
        EXPECT_TRUE(svc.errors.empty());
        for (const Case& c : cases) {
            svc.errors.clear();
            d.type("Cod_hadeA", QString::fromLatin1(c.code)).tab();
            said.push_back(svc.errors.empty() ? QString() : svc.errors.front());
            if (!svc.errors.empty()) d.type("Cod_hadeA", "").tab();
        }
        d.close();
        d.close();
    });
    Value code(1), kind(Text(1, u"F")), pcal(11);
    call("thydapo", {code, kind, pcal});
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said[0], QString());
    EXPECT_EQ(said[1], QString::fromUtf8(cases[1].message));
    EXPECT_FALSE(said[2].isEmpty());
    EXPECT_EQ(said[3], QString());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HYDAPO WHERE Cod_hade = 1"), "2");
    EXPECT_EQ(scalar("SELECT MIN(Cod_hadeA) FROM HYDAPO WHERE Cod_hade = 1"), "3");
    EXPECT_EQ(scalar("SELECT MAX(Cod_hadeA) FROM HYDAPO WHERE Cod_hade = 1"), "5");
    // The three values go back as they came.
    EXPECT_EQ(code.toInt(), 1);
    EXPECT_EQ(kind.str(), "F");
    EXPECT_EQ(pcal.toInt(), 11);
    // Typed again, an associated item is removed; the item itself stays.
    svc.boxAnswers = {kAnswerYes};
    clearLog();
    host.script("thydapo", [&](Driver& d) {
        // The item's own fields are shown only: the clerk starts on the
        // contribution.
        d.type("Cod_hadeA", "5").tab();
        EXPECT_EQ(d.text("DesAporte"), "IRPF");
        d.click("Eliminar");
        d.close();
        d.close();
    });
    call("thydapo", {code, kind, pcal});
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HYDAPO WHERE Cod_hade = 1"), "1");
    EXPECT_EQ(scalar("SELECT MIN(Cod_hadeA) FROM HYDAPO WHERE Cod_hade = 1"), "3");
    EXPECT_EQ(count("HABYDE", "Cod_hade IN (1, 5)"), 2);
    // An associated item is not deleted while an item names it.
    svc.boxAnswers = {kAnswerYes};
    clearLog();
    host.script("thabyde", [](Driver& d) {
        d.click("Eliminar");
        if (d.open()) d.close();
    });
    Value three(3);
    call("thabyde", {three});
    EXPECT_EQ(errors(), QStringList{QString::fromUtf8(
                            "Eliminación no válida, hay información en Aportes Asociados")});
    EXPECT_EQ(count("HABYDE", "Cod_hade = 3"), 1);
}

TEST_F(RecordsTest, OneItemAcrossTheEmployeesWithItsTotal) {
    VUK_SKIP_WITHOUT_ENGINE();
    addRun("ME", kRun);
    addPerson(1, "PEREZ");
    addPerson(2, "GOMEZ");
    addPerson(3, "SOSA");
    addItem(10, "SUELDO", "HAB");
    addItem(20, "APORTE", "DES", "A");
    addItem(30, "PRIMA", "HAB");
    addMovement("ME", kRun, 1, 10, "0.10");
    addMovement("ME", kRun, 2, 10, "0.20");
    addMovement("ME", kRun, 3, 10, "1234.56", "2.5");
    addMovement("ME", kRun, 2, 20, "234.57");
    addMovement("ME", kRun.addDays(-30), 1, 10, "999.00");  // another run
    Driver d = Driver::launch("wrascon", Value());
    d.close();
    struct Case {
        const char* item;
        QStringList employees;
        const char* total;
    };
    const Case cases[] = {
        {"10", {"1", "2", "3"}, "1234.86"},
        {"20", {"2"}, "234.57"},
        {"30", {}, "0.00"},  // no movement of the item: no total of another
        {"10", {"1", "2", "3"}, "1234.86"},
    };
    host.script("wrascon", [&](Driver& v) {
        EXPECT_EQ(v.text("RTipo"), "ME");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.item);
            v.type("Cod_hadeF", QString::fromLatin1(c.item)).tab();
            EXPECT_EQ(column(v, "Cod_per"), c.employees);
            EXPECT_EQ(v.value("Total").num().rounded(2).toString(), c.total);
        }
        EXPECT_EQ(column(v, "LiqMovCan"), QStringList({"1.00", "1.00", "2.50"}));
        v.close();
    });
    call("wrascon", {Value(Text(3, u"ME ")), Value(kRun), Value(5)});
}

}  // namespace
}  // namespace vuk::payroll::test
