// The record screens of users, workstations and menus.

#include "framework/frames/record.h"
#include "tests/admin/admin_fixture.h"

namespace vuk::admintest {
namespace {

using ui::Driver;

class RecordsTest : public vuk::test::Arranged<AdminTest> {
  protected:
    // User 7 starts out deactivated, by his date, while 5 and 6 are active. Workstation CAJA2
    // belongs to user 5 and to branch 1, which the fixture already has; branch 2 is added so that
    // the tests have another one to change to.
    void arrange() override {
        addUser(5, QStringLiteral("ANA"));
        addUser(6, QStringLiteral("LUIS"));
        addUser(7, QStringLiteral("BETO"), Date(2025, 3, 1));
        exec(QStringLiteral("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (2, 'SALTO')"));
        exec(
            QStringLiteral("INSERT INTO LOGIN (LogiWkSt, WkStDesc, WkstUsua) VALUES ('CAJA2', "
                           "'Caja dos', 5)"));
        exec(QStringLiteral("INSERT INTO PUESUC (LogiWkSt, SucuCod) VALUES ('CAJA2', 1)"));
        // What another workstation sees: only what was committed.
        other = test::openAgain(url);
        ASSERT_TRUE(other);
    }
    // other is null when arrange() stopped before opening it. A transaction left open there is
    // ended first, while the database that AdminTest takes down still exists.
    void TearDown() override {
        if (other && other->inTransaction()) other->rollback();
        AdminTest::TearDown();
    }
    // Reads through the second connection, so a row counts only once the screen under test has
    // committed it. The statement is closed at the end so that no open read stays on that
    // connection.
    QStringList committed(const QString& sql) {
        auto& st = other->prepare(sql, sql);
        QStringList out;
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) {
            QStringList cols;
            for (int c = 0; c < st.columnCount(); ++c) cols << st.str(c);
            out << cols.join(QLatin1Char('|'));
        }
        st.close();
        return out;
    }
    std::unique_ptr<data::Database> other;
};

TEST_F(RecordsTest, TusuariIsTheSupervisorsAlone) {
    actAs(5);
    EXPECT_FALSE(Driver::launch(QStringLiteral("tusuari"), Value(6)).open());
    EXPECT_EQ(svc.lastError(), QStringLiteral("No está Autorizado a Modificar Usuarios"));

    actAs(1);
    Driver d = Driver::launch(QStringLiteral("tusuari"), Value(5));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().mode(), QStringLiteral("UPD"));
    EXPECT_EQ(d.text("UsuaNom"), QStringLiteral("ANA"));
    EXPECT_FALSE(d.button("Eliminar").shown);
    // Another user's name is refused; a free one is written, and Confirmar
    // goes back to the code: the commit point.
    d.tab().type("UsuaNom", "luis").click("Confirmar");
    // The name is put in capitals before it is compared, so "luis" clashes with user 6. After the
    // refusal the stored name is still ANA, and the same form takes the next try.
    EXPECT_EQ(svc.lastError(), QStringLiteral("Ya existe un usuario con el nombre LUIS"));
    EXPECT_EQ(committed(QStringLiteral("SELECT UsuaNom FROM USUARI WHERE UsuaCod = 5")),
              QStringList{"ANA"});
    d.type("UsuaNom", "anita").click("Confirmar");
    EXPECT_EQ(committed(QStringLiteral("SELECT UsuaNom FROM USUARI WHERE UsuaCod = 5")),
              QStringList{"ANITA"});
    // A code that names no user: users are added elsewhere.
    svc.errors.clear();
    d.type("UsuaCod", "42").tab();
    EXPECT_EQ(svc.lastError(),
              QStringLiteral("No existe el usuario: los usuarios se ingresan con Agregar"));
    d.close();
    EXPECT_FALSE(d.open());
    EXPECT_EQ(committed(QStringLiteral("SELECT UsuaNom FROM USUARI WHERE UsuaCod = 5")),
              QStringList{"ANITA"});
}

TEST_F(RecordsTest, TusuariGivesADeactivatedUserBackHisAccess) {
    Driver d = Driver::launch(QStringLiteral("tusuari"), Value(7));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.shown("UsuaFecBaj"), QStringLiteral("01/03/2025"));
    d.tab().type("UsuaFecBaj", "").click("Confirmar");
    d.close();
    // The emptied date is not stored as NULL but as 1753-01-01, the earliest day a DATETIME can
    // hold. Style 112 reads the digits as year, month, day.
    EXPECT_EQ(count(QStringLiteral("USUARI"),
                    "UsuaCod = 7 AND UsuaFecBaj = convert(DATETIME, '17530101', 112)"),
              1);
    // The supervisor cannot deactivate himself here either.
    Driver own = Driver::launch(QStringLiteral("tusuari"), Value(1));
    own.tab().type("UsuaFecBaj", "01/01/2026").click("Confirmar");
    EXPECT_EQ(svc.lastError(), QStringLiteral("Ud. No puede Autoeliminarse"));
}

TEST_F(RecordsTest, TloginAddsAWorkstationWithItsBranch) {
    // A key of 0 opens the screen for a new workstation. The code typed is put in capitals too:
    // "caja2" is refused because CAJA2 exists, and "caja9" is stored as CAJA9.
    Driver d = Driver::launch(QStringLiteral("tlogin"), Value(0));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().mode(), QStringLiteral("INS"));
    d.type("LogiWkSt", "caja2").tab();
    EXPECT_EQ(svc.lastError(), QString::fromUtf8(ui::kExists));
    d.type("LogiWkSt", "caja9").tab();
    d.type("WkStDesc", "Caja nueve").tab();
    d.type("WkstUsua", "5").tab();
    EXPECT_EQ(d.text("NomUsu"), QStringLiteral("ANA"));
    d.type("SucuCod", "7").tab();
    EXPECT_EQ(svc.lastError(), QStringLiteral("No existe la Sucursal 7"));
    // Replaces the refused branch 7 in the same form; Confirmar then writes two tables, the
    // workstation to LOGIN and its branch to PUESUC.
    d.type("SucuCod", "2").click("Confirmar");
    d.close();
    EXPECT_FALSE(d.open());
    EXPECT_EQ(committed(QStringLiteral("SELECT WkStDesc, WkstUsua FROM LOGIN WHERE LogiWkSt = "
                                       "'CAJA9'")),
              QStringList{"Caja nueve|5"});
    EXPECT_EQ(committed(QStringLiteral("SELECT SucuCod FROM PUESUC WHERE LogiWkSt = 'CAJA9'")),
              QStringList{"2"});
    // The new workstation's session finds its branch.
    EXPECT_EQ(sessionFor(*db, 5, QStringLiteral("CAJA9")).branch, 2);
}

TEST_F(RecordsTest, TpuestoChangesAWorkstationAndItsBranch) {
    Driver d = Driver::launch(QStringLiteral("tpuesto"), Value(Text(10, u"CAJA2")));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().mode(), QStringLiteral("UPD"));
    EXPECT_EQ(d.text("WkStDesc"), QStringLiteral("Caja dos"));
    EXPECT_EQ(d.text("NomUsu"), QStringLiteral("ANA"));
    EXPECT_EQ(d.text("SucuCod"), QStringLiteral("1"));
    EXPECT_EQ(d.text("SucuNom"), QStringLiteral("CASA CENTRAL"));
    // The first tab leaves the key. The two tabs after the description pass over it and over the
    // user, which brings the cursor to the branch.
    d.tab().type("WkStDesc", "Caja de Salto").tab().tab().type("SucuCod", "2").click("Confirmar");
    d.close();
    EXPECT_EQ(committed(QStringLiteral("SELECT WkStDesc FROM LOGIN WHERE LogiWkSt = 'CAJA2'")),
              QStringList{"Caja de Salto"});
    // A single row is expected: branch 2 takes the place of branch 1 and is not added beside it.
    EXPECT_EQ(committed(QStringLiteral("SELECT SucuCod FROM PUESUC WHERE LogiWkSt = 'CAJA2'")),
              QStringList{"2"});
}

TEST_F(RecordsTest, AMenuWithItsOptions) {
    Driver d = Driver::launch(QStringLiteral("tmenus2"), Value(0));
    ASSERT_TRUE(d.open());
    d.type("MenuCod", "990").tab();
    EXPECT_EQ(d.screen().mode(), QStringLiteral("INS"));
    d.type("MenuNom", "Pruebas").tab();
    // Leaving the menu's name must move the cursor into the options section. The fields typed next
    // belong to that section, so the test stops here if it is not the current one.
    ASSERT_EQ(d.record().currentSection(), 71042) << svc.lastError().toStdString();
    d.type("MenuOpt", "1").tab();
    d.type("MenuOptNom", "Uno").tab().type("MenuOptPrg", "wpaises").tab();
    d.type("MenuOptHlp", "La primera").tab();
    d.close();  // to the menu: the commit point
    d.close();
    EXPECT_FALSE(d.open());
    EXPECT_EQ(committed(QStringLiteral("SELECT MenuNom FROM VUKMEN WHERE MenuCod = 990")),
              QStringList{"Pruebas"});
    EXPECT_EQ(committed(QStringLiteral("SELECT MenuOptNom, MenuOptPrg, MenuOptHlp FROM OPCION "
                                       "WHERE MenuCod = 990")),
              QStringList{"Uno|wpaises|La primera"});

    // Deleting the option takes its rights along.
    grant(5, 990, 1);
    Driver edit = Driver::launch(QStringLiteral("tmenus3"), Value(990));
    ASSERT_TRUE(edit.open());
    EXPECT_EQ(edit.text("MenuNom"), QStringLiteral("Pruebas"));
    edit.tab().tab();
    ASSERT_EQ(edit.record().currentSection(), 71052);
    edit.type("MenuOpt", "1").tab();
    EXPECT_EQ(edit.text("MenuOptNom"), QStringLiteral("Uno"));
    // Set before the click, because the question about deleting is asked and answered while the
    // click runs.
    svc.boxAnswers = {kAnswerYes};
    edit.click("Eliminar");
    edit.close();
    edit.close();
    EXPECT_FALSE(edit.open());
    EXPECT_TRUE(
        committed(QStringLiteral("SELECT MenuOpt FROM OPCION WHERE MenuCod = 990")).isEmpty());
    EXPECT_TRUE(
        committed(QStringLiteral("SELECT UsuaCod FROM RIGHTS WHERE MenuCod = 990")).isEmpty());
}

}  // namespace
}  // namespace vuk::admintest
