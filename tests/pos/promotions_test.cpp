// The promotions list with its record screens and copy dialog intercepted,
// then the record screens and the copy on the table.

#include "tests/pos/fixture.h"

namespace vuk::postest {
namespace {

// Checks the list wtraprpo and then the screens behind it, in two fixtures. Promotions records the
// calls to tpromopos, wverprpo and wcopprpo, so its tests look at arguments, the rows shown and
// whether the list was read again. PromotionRecords lets those programs run against PROPOS: a host
// script is registered first, call() then starts the program, and the results are read from the
// table and from the values handed in.
class Promotions : public vuk::test::Arranged<PosTest> {
  protected:
    QStringList intercepted() const override { return {"tpromopos", "wverprpo", "wcopprpo"}; }
    void arrange() override {
        // Each row serves a filter case: 2 is inactive, 11 has a blank flag, 8 starts with a
        // space, 9 contains a percent sign and 12 fills all 30 characters.
        promotion(1, "VERANO", "S");
        promotion(2, "INVIERNO", "N");
        promotion(5, "FIN DE SEMANA", "S");
        promotion(8, " BLANCO", "S");
        promotion(9, "A%B", "S");
        promotion(11, "SIN MARCA", "");
        promotion(12, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", "S");
    }
    // Writes straight to the table, past the checks of tpromopos, which is how a row with a blank
    // flag can exist. Dates and branch are the same for each row.
    void promotion(int n, const char* des, const char* flag) {
        exec(
            "INSERT INTO PROPOS (PromNro, PromDes, PromActiva, PromFchIni, PromFchFin, SucuCod) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {n, Text(30, u(des)), Text(1, u(flag)), Value(Date(2026, 12, 1)),
             Value(Date(2027, 1, 31)), 1});
    }
};

TEST_F(Promotions, ListsThePromotionsUnderTheFilters) {
    Driver d = Driver::launch("wtraprpo");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().caption(), "Trabajar con Promociones POS");
    // The list opens on active promotions, so 2 and 11 are absent.
    EXPECT_EQ(d.columnValues("PromNro"), QStringList({"1", "5", "8", "9", "12"}));
    EXPECT_EQ(d.screen().focus().kind, Focus::Grid);
    EXPECT_FALSE(d.button("Imprimir").enabled);
    EXPECT_TRUE(d.button("Copiar").enabled);
    EXPECT_EQ(d.button("Copiar").tooltip, u("Copiar a una nueva promoción"));
    EXPECT_EQ(d.button("Agregar").tooltip, "Ingresar Datos ->F6");
    EXPECT_EQ(d.button("Eliminar").tooltip, u("Eliminar Información"));
    EXPECT_EQ(d.list().shownCell(0, 3), "01/12/26");
    struct Case {
        const char* code;
        const char* des;
        const char* activa;
        QStringList rows;
    };
    // The code is a lower bound: 5 keeps 5 and above, 13 leaves nothing. The description matches
    // from its start, with % and _ as wildcards, so "_N" finds INVIERNO and "_I" does not. The two
    // 30-letter cases differ in the last letter alone, which shows that the full length is
    // compared. "N" leaves out the blank flag of 11, and "T" takes every row.
    const Case cases[] = {
        {"5", "", "S", {"5", "8", "9", "12"}},
        {"13", "", "S", {}},
        {"0", "fin", "S", {"5"}},
        {"0", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD", "S", {"12"}},
        {"0", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCX", "S", {}},
        {"0", " B", "S", {"8"}},
        {"0", "A%", "S", {"9", "12"}},
        {"0", "_N", "N", {"2"}},
        {"0", "_I", "N", {}},
        {"0", "", "N", {"2"}},
        {"0", "", "T", {"1", "2", "5", "8", "9", "11", "12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.des + " / " + c.activa);
        // Activa is typed last and left by Tab, which applies all three filters at once.
        d.type("Cod", c.code).type("Des", c.des).type("Activa", c.activa).tab();
        EXPECT_EQ(d.columnValues("PromNro"), c.rows);
    }
}

TEST_F(Promotions, ActivaIsComparedOnlyWhenLeft) {
    Driver d = Driver::launch("wtraprpo");
    d.focus("Activa").type("Activa", "T");
    // Typing T alone still shows the five active rows; the Tab brings in 2 and 11.
    EXPECT_EQ(d.rows(), 5);
    d.tab();
    EXPECT_EQ(d.rows(), 7);
    // Left unchanged: nothing is read again.
    promotion(20, "NUEVA", "S");
    // Promotion 20 is a probe: it would make eight rows if leaving a field read the table again.
    // F5 does read it.
    d.focus("Activa").tab();
    EXPECT_EQ(d.rows(), 7);
    d.focus("Cod").tab();
    EXPECT_EQ(d.rows(), 7);
    d.key(Key::F5);
    EXPECT_EQ(d.rows(), 8);
}

TEST_F(Promotions, TheRowLimitStopsAtTenThousand) {
    // The shared expectRowLimit() writes only a code and a name; these rows also need the flag S,
    // or the opening filter would hide them.
    exec("DELETE FROM PROPOS");
    // One transaction around the ten thousand inserts spares a commit for each.
    db->begin();
    for (int i = 1; i <= 10000; ++i)
        exec("INSERT INTO PROPOS (PromNro, PromDes, PromActiva) VALUES (?, 'X', 'S')", {i});
    db->commit();
    {
        Driver d = Driver::launch("wtraprpo");
        EXPECT_EQ(d.rows(), 10000);
        EXPECT_TRUE(errors().isEmpty());
        closeAllScreens();
    }
    exec("INSERT INTO PROPOS (PromNro, PromDes, PromActiva) VALUES (10001, 'X', 'S')");
    Driver d = Driver::launch("wtraprpo");
    EXPECT_EQ(d.rows(), 10000);
    EXPECT_EQ(errors(), QStringList{u("Número de lineas excedió el límite de10000")});
}

TEST_F(Promotions, EveryEventCallsItsProgramWithTheRow) {
    // Hands back a number other than the row's own 5, so the check on the grid cell below can see
    // that it was stored there.
    answers["wverprpo"] = [](Args& a) { a[0] = Value(Num(77)); };
    answers["wcopprpo"] = [](Args& a) {
        a[0] = Value(Num(13));
        a[1] = Value(Text(30, u"COPIA"));
    };
    // The row check uses reload only as zero or not zero; the cursor must stay on row 1 in both
    // cases.
    struct Case {
        const char* how;
        QStringList calls;
        int reload;  // 0 none, 2 keeping the row
    };
    // Row 1 holds promotion 5, as the list shows 1, 5, 8, 9 and 12. Agregar ignores the row and
    // passes 0.
    const Case cases[] = {
        {"Agregar", {"tpromopos(0, INS)"}, 2},
        {"F6", {"tpromopos(0, INS)"}, 2},
        {"Editar", {"tpromopos(5, UPD)"}, 2},
        {"Eliminar", {"tpromopos(5, DLT)"}, 2},
        {"Visualizar", {"wverprpo(5)"}, 0},
        {"Copiar", {"wcopprpo(5, FIN DE SEMANA)"}, 2},
        {"menu:Copiar", {"wcopprpo(5, FIN DE SEMANA)"}, 2},
        {"F3", {}, 0},
        {"F4", {}, 0},
        {"F9", {}, 0},
        {"F12", {}, 0},
        {"Enter", {}, 0},
        {"dblClick", {}, 0},
    };
    // Numbers from 30 up sort after the existing ones, so an added row leaves promotion 5 on row
    // 1.
    int extra = 30;
    const QStringList programs{"tpromopos", "wverprpo", "wcopprpo"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        clear();
        Driver d = Driver::launch("wtraprpo");
        d.row(1);
        // Counted anew in each case because the promotions added by earlier cases stay in the
        // table.
        const int before = d.rows();
        // Added while the list is open, so it can appear only if the event reads the table again:
        // before + 1 rows after a reload, before without one.
        promotion(extra++, "OTRA", "S");
        const QString how = QString::fromUtf8(c.how);
        if (how == "F3")
            d.key(Key::F3);
        else if (how == "F4")
            d.key(Key::F4);
        else if (how == "F6")
            d.key(Key::F6);
        else if (how == "F9")
            d.key(Key::F9);
        else if (how == "F12")
            d.key(Key::F12);
        else if (how == "Enter")
            d.focusGrid(1).enter();
        else if (how == "dblClick")
            d.dblClick(1);
        else
            EXPECT_TRUE(d.act(how));
        EXPECT_EQ(called(programs), c.calls);
        EXPECT_TRUE(errors().isEmpty());
        EXPECT_EQ(d.rows(), c.reload ? before + 1 : before);
        EXPECT_EQ(d.cursor(), 1);
        if (how == "Visualizar") {
            // Viewing does not reload, so 77 came from the value the program handed back.
            EXPECT_EQ(d.cell(1, "PromNro"), "77");
        }
        closeAllScreens();
    }
}

TEST_F(Promotions, WithoutARowOnlyAgregarCalls) {
    exec("DELETE FROM PROPOS");
    Driver d = Driver::launch("wtraprpo");
    EXPECT_EQ(d.statusLine(), u("No hay registros que cumplan la condición"));
    // These four need a current row; without one they show the message and call nothing. Agregar,
    // tried last, needs none.
    for (const char* how : {"Editar", "Eliminar", "Visualizar", "menu:Copiar"}) {
        SCOPED_TRACE(how);
        clear();
        EXPECT_TRUE(d.act(u(how)));
        EXPECT_TRUE(called({"tpromopos", "wverprpo", "wcopprpo"}).isEmpty());
        EXPECT_EQ(errors(), QStringList{u("Debe Seleccionar una Promoción")});
    }
    clear();
    d.act("Agregar");
    EXPECT_EQ(called({"tpromopos"}), QStringList{"tpromopos(0, INS)"});
    EXPECT_TRUE(errors().isEmpty());
}

// ---------------------------------------------------------------- on the table

class PromotionRecords : public vuk::test::Arranged<PosTest> {
  protected:
    // The branches are replaced so that 1 and 2 are the only ones, which makes 7 an unknown branch
    // later. The highest promotion is 4, so the next number is 5.
    void arrange() override {
        exec("DELETE FROM SUCU");
        exec("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (1, 'CASA CENTRAL'), (2, 'PUNTA')");
        exec(
            "INSERT INTO PROPOS (PromNro, PromDes, PromActiva, PromFchIni, PromFchFin, SucuCod) "
            "VALUES (4, 'VERANO', 'S', '2026-12-01', '2027-02-28', 2)");
    }
    // A new promotion typed into tpromopos "INS".
    void add(const char* des, const char* flag, const char* from, const char* to,
             const char* branch) {
        // Copies its arguments, since it runs later, inside call(). The window may or may not
        // still be open after Confirmar, hence the test before close(). Saved or refused, no
        // transaction may be left open.
        host.script("tpromopos", [=](Driver& d) {
            d.type("PromDes", des).tab();
            d.type("PromActiva", flag).tab();
            d.type("PromFchIni", from).tab();
            d.type("PromFchFin", to).tab();
            d.type("SucuCod", branch).tab();
            d.click("Confirmar");
            if (d.open()) d.close();
            EXPECT_FALSE(Context::instance().db().inTransaction());
        });
        // Zero with "INS" asks for a new promotion; the number is given when it is saved.
        Value n(Num(0));
        call("tpromopos", {n, "INS"});
    }
};

TEST_F(PromotionRecords, ANewPromotionTakesTheNextNumber) {
    add("navidad", "S", "20/12/2026", "25/12/2026", "0");
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
    // Lower case is stored in capitals, and branch 0 is accepted although SUCU has no such row.
    EXPECT_EQ(rows("SELECT PromNro, PromDes, PromActiva, SucuCod FROM PROPOS ORDER BY PromNro"),
              QStringList({"4|VERANO|S|2", "5|NAVIDAD|S|0"}));
}

TEST_F(PromotionRecords, TwoWorkstationsAddingGetTwoNumbers) {
    // Each workstation draws the number after the highest while it saves.
    add("una", "S", "", "", "1");
    closeAllScreens();
    // A second connection to the same database plays the other workstation. It must see the
    // committed 5 to arrive at 6.
    auto other = test::openAgain(url);
    ASSERT_TRUE(other);
    Context::instance().setDb(other.get());
    add("otra", "N", "", "", "2");
    // Put back before the local connection goes out of scope, or the context would keep a pointer
    // to a destroyed one.
    Context::instance().setDb(db.get());
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
    EXPECT_EQ(rows("SELECT PromNro, PromDes, SucuCod FROM PROPOS ORDER BY PromNro"),
              QStringList({"4|VERANO|2", "5|UNA|1", "6|OTRA|2"}));
}

TEST_F(PromotionRecords, TheChecksRefuseWhatCannotBeSaved) {
    struct Case {
        const char* des;
        const char* flag;
        const char* from;
        const char* to;
        const char* branch;
        const char* error;
    };
    // Each case has one fault. Empty dates are no fault, as the last case gets past them to the
    // branch check.
    const Case cases[] = {
        {"", "S", "", "", "1", "Debe Indicarse la Descripción de la Promoción"},
        {"X", "A", "", "", "1", "La Promoción debe estar Activada (S) o Desactivada (N)"},
        {"X", "S", "10/12/2026", "09/12/2026", "1",
         "La Fecha Final no puede ser anterior a la Inicial"},
        {"X", "S", "", "", "7", "No existe \"Sucursal\".."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        clear();
        add(c.des, c.flag, c.from, c.to, c.branch);
        ASSERT_FALSE(errors().isEmpty());
        // Only the first message is compared, as others may follow it.
        EXPECT_EQ(errors().front(), u(c.error));
        closeAllScreens();
        EXPECT_EQ(rows("SELECT PromNro FROM PROPOS"), QStringList{"4"});
    }
}

TEST_F(PromotionRecords, ViewingShowsAndChangesNothing) {
    host.script("wverprpo", [](Driver& d) {
        EXPECT_EQ(d.text("PromDes").trimmed(), "VERANO");
        EXPECT_EQ(d.screen().mode(), "DSP");
        d.close();
    });
    Value n(Num(4));
    // No mode is passed here; the script finds the screen in DSP by itself.
    call("wverprpo", {n});
    EXPECT_EQ(n.toInt(), 4);
}

TEST_F(PromotionRecords, CopyingMakesANewPromotion) {
    // Both values go in and come out: the number to copy from becomes the new number, and the
    // description offered becomes the one saved.
    Value n(Num(4)), des(Text(30, u"VERANO"));
    host.script("wcopprpo", [](Driver& d) {
        EXPECT_EQ(d.text("NewDes").trimmed(), "VERANO");
        d.type("NewDes", "verano bis");
        d.click("Confirmar");
    });
    call("wcopprpo", {n, des});
    EXPECT_EQ(n.toInt(), 5);
    EXPECT_EQ(des.str().trimmed(), "VERANO BIS");
    // Flag, dates and branch are carried over from 4; only number and description differ.
    EXPECT_EQ(rows("SELECT PromNro, PromDes, PromActiva, PromFchIni, PromFchFin, SucuCod FROM "
                   "PROPOS ORDER BY PromNro"),
              QStringList({"4|VERANO|S|2026-12-01|2027-02-28|2",
                           "5|VERANO BIS|S|2026-12-01|2027-02-28|2"}));
    // Salir writes nothing and hands both back as they came.
    host.script("wcopprpo", [](Driver& d) {
        // A changed description that is not confirmed must reach neither the table nor the caller.
        d.type("NewDes", "otra");
        d.close();
    });
    Value m(Num(4)), mdes(Text(30, u"VERANO"));
    call("wcopprpo", {m, mdes});
    EXPECT_EQ(m.toInt(), 4);
    EXPECT_EQ(mdes.str().trimmed(), "VERANO");
    EXPECT_EQ(rows("SELECT PromNro FROM PROPOS").size(), 2);
    // A number with no promotion: a message and nothing written.
    host.script("wcopprpo", [](Driver& d) {
        d.click("Confirmar");
        if (d.open()) d.close();
    });
    // The table holds 4 and 5 by now, so 40 matches nothing; the message names it and the caller
    // keeps it.
    Value none(Num(40)), ndes(Text(30, u"NADA"));
    call("wcopprpo", {none, ndes});
    EXPECT_EQ(errors(), QStringList{u("No existe la Promoción 40")});
    EXPECT_EQ(none.toInt(), 40);
    EXPECT_EQ(rows("SELECT PromNro FROM PROPOS").size(), 2);
}

}  // namespace
}  // namespace vuk::postest
