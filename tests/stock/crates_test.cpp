// Crates: the wizard's steps, checks, confirmation text, pickers, cancel
// question and write; the movement's writer and the series' numbers on
// both engines; the transfer-entry menu procedures.

#include <thread>

#include "framework/frames/wizard.h"
#include "stock/parts.h"
#include "tests/stock/fixture.h"

namespace vuk::stock::test {

// Puts crate data on top of the fixture's depots 1 to 3. Product 500 is in a subfamily of type CJ
// and passes the wizard's crate check, while 600 is in one of type XX and fails it. Customer 40
// and supplier 9 are the ones inserted here, so numbers such as 77, 99 and 5 in the tests stand
// for parties that cannot be found.
class CratesTest : public vuk::test::Arranged<StockTest> {
  protected:
    void arrange() override {
        exec(
            "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamTipo, SFamDes) VALUES (1, 1, 'CJ', "
            "'CAJONES')");
        exec(
            "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamTipo, SFamDes) VALUES (1, 2, 'XX', "
            "'OTROS')");
        exec(
            "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (500, "
            "'CAJON', 1, 1)");
        exec(
            "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (600, "
            "'BOLSA', 1, 2)");
        exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (40, 'ALMACEN LA ESQUINA')");
        exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (9, 'ENVASES SA')");
    }
    // The cast is unchecked, so the driver's current screen has to be a wizard that is still open.
    WizardScreen& wiz(Driver& d) { return static_cast<WizardScreen&>(d.screen()); }
    // Takes the holder's kind as a parameter, where stockOf reads depots alone. The result is text
    // with 4 decimals and "" without a row, so a missing row and a stock of "0.0000" stay
    // distinct.
    QString existe(const char* kind, int nro, int prod) {
        return value(
            "SELECT ExisCant FROM EXISTE WHERE ExisTipo = ? AND ExisNro = ? AND "
            "Cod_prod = ?",
            {Text(1, QString::fromLatin1(kind)), nro, prod}, 4);
    }
};

TEST_F(CratesTest, TheStepsCheckInOrderWithAtMostOneMessage) {
    VUK_SKIP_WITHOUT_ENGINE();
    const char* kNotCrate = "El Producto debe pertenecer a una subfamilia de tipo Cajas o Cajones";
    struct Case {
        const char* name;
        int prod, qty;
        const char* origKind;
        int orig;
        const char* destKind;
        int dest;
        int step;  // where Siguiente is pressed
        const char* message;
        int after;  // the step then
    };
    // Several rows break two rules at once to fix which check speaks first. "not a crate" also has
    // quantity 0, yet the product is reported; "no origin depot" also names customer 99, yet the
    // origin is reported. "page 2 passes" leaves page 2 with depot 77, since the parties are
    // looked up on page 3. "customer 0" has an origin, so the message for both being 0 does not
    // apply and the lookup of customer 0 fails instead.
    const Case cases[] = {
        {"product 0", 0, 5, "D", 0, "D", 0, 1, kNotCrate, 1},
        {"not a crate", 600, 0, "D", 0, "D", 0, 1, kNotCrate, 1},
        {"no quantity", 500, 0, "D", 0, "D", 0, 1, "Debe Indicarse  Cantidad", 1},
        {"crate", 500, 1, "D", 0, "D", 0, 1, nullptr, 2},
        {"page 2 passes", 500, 1, "D", 77, "D", 0, 2, nullptr, 3},
        {"both 0", 500, 1, "D", 0, "D", 0, 3, "Debe Indicarse Origen y/o Destino", 3},
        {"no origin depot", 500, 1, "D", 77, "C", 99, 3, "No se encontró Depósito Origen", 3},
        {"no origin customer", 500, 1, "C", 77, "D", 1, 3, "No se encontró Cliente Origen", 3},
        {"no origin supplier", 500, 1, "P", 77, "D", 1, 3, "No se encontró Proveedor Origen", 3},
        {"customer 0", 500, 1, "D", 1, "C", 0, 3, "No se encontró Cliente Destino", 3},
        {"no dest supplier", 500, 1, "D", 1, "P", 5, 3, "No se encontró Proveedor Destino", 3},
        {"passes", 500, 1, "D", 1, "C", 40, 3, nullptr, 4},
        {"same depot", 500, 1, "D", 1, "D", 1, 3, nullptr, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own wizard and an empty error list, or the exact comparison of
        // messages below would include those of the case before.
        closeAllScreens();
        clearLog();
        Driver d = Driver::launch("wztraslad");
        ASSERT_TRUE(d.open());
        WizardScreen& w = wiz(d);
        w["Prod"] = Value(c.prod);
        w["Cant"] = Value(c.qty);
        w["Origclas"] = Value(Text(1, QString::fromLatin1(c.origKind)));
        w["Orignro"] = Value(c.orig);
        w["Destclas"] = Value(Text(1, QString::fromLatin1(c.destKind)));
        w["Destnro"] = Value(c.dest);
        // The jump runs none of the earlier pages' checks and leaves Anterior disabled, so a case
        // may hold values that page 1 would refuse and still reach the check it is about.
        w.setStep(c.step);
        d.click("Siguiente");
        // Comparing the whole list checks the number of messages as well as the text: a second
        // message fails the case, and a null message demands an empty list.
        EXPECT_EQ(svc.errors, c.message ? std::vector<QString>{QString::fromUtf8(c.message)}
                                        : std::vector<QString>{});
        EXPECT_EQ(w.step(), c.after);
        EXPECT_EQ(w.ok(), c.message ? "N" : "S");
        EXPECT_EQ(w.button("Siguiente")->picture, c.after == 4 ? "fin" : "next");
        // A failed check leaves Anterior as it was (disabled here).
        EXPECT_EQ(w.button("Anterior")->enabled, c.message == nullptr);
    }
}

TEST_F(CratesTest, AnteriorGoesBackAndDisablesItselfOnTheFirstPage) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wztraslad");
    WizardScreen& w = wiz(d);
    EXPECT_FALSE(w.button("Anterior")->enabled);
    w["Prod"] = Value(500);
    w["Cant"] = Value(3);
    d.click("Siguiente");
    ASSERT_EQ(w.step(), 2);
    EXPECT_TRUE(w.button("Anterior")->enabled);
    d.click("Anterior");
    EXPECT_EQ(w.step(), 1);
    EXPECT_FALSE(w.button("Anterior")->enabled);
    // The passing Siguiente had set this to "S"; going back takes it to "N" again.
    EXPECT_EQ(w.ok(), "N");
}

TEST_F(CratesTest, TheConfirmationTextForASupplierOrigin) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wztraslad");
    WizardScreen& w = wiz(d);
    w["Prod"] = Value(500);
    w["Cant"] = Value(2);
    w["Origclas"] = Value(Text(1, u"P"));
    w["Orignro"] = Value(9);
    w["Destclas"] = Value(Text(1, u"D"));
    w["Destnro"] = Value(2);
    w.setStep(3);
    d.click("Siguiente");
    // The text is compared whole, so widths count: the rule is 40 dashes and each name is filled
    // to 30 characters. "ENVASES SA" has 10 and gets 20 blanks, "NORTE" has 5 and gets 25. Lines
    // end in a carriage return alone.
    const QString rule(40, '-');
    const QString expected = "CONFIRMACION DE TRASLADO\r" + rule +
                             "\r\rORIGEN:  Proveedor: " + QString("ENVASES SA").leftJustified(30) +
                             "\r\rDESTINO: Depósito: " + QString("NORTE").leftJustified(30) +
                             "\r\r" + rule + "\r";
    EXPECT_EQ(w["Memo"].str(), expected);
    EXPECT_EQ(w.step(), 4);
    // Anterior shows page 3 again; Siguiente there builds the text anew.
    d.click("Anterior");
    EXPECT_EQ(w.button("Siguiente")->picture, "next");
    // Another depot is set so that a memo left over from the first pass, which names NORTE, cannot
    // satisfy the check for CENTRAL.
    w["Destnro"] = Value(1);
    d.click("Siguiente");
    EXPECT_TRUE(w["Memo"].str().contains("CENTRAL"));
}

TEST_F(CratesTest, TheWriteHandsTheWholeMovementOverAndCloses) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The three programs are replaced, so the test covers just what the wizard passes and in which
    // order. The number 57 is put into the third argument, as the real program would do through
    // its slot, and has to turn up in the movement.
    Registry::instance().intercept("prgetnum", [](Args& a) { a[2] = Value(57); });
    Registry::instance().intercept("pstktras", [](Args&) {});
    Registry::instance().intercept("prsumdnu", [](Args&) {});
    Driver d = Driver::launch("wztraslad");
    WizardScreen& w = wiz(d);
    w["Prod"] = Value(500);
    w["Cant"] = Value(12);
    // Origclas is not set here, yet the movement below carries "D": a depot is the wizard's
    // starting kind for the origin.
    w["Orignro"] = Value(1);
    w["Destclas"] = Value(Text(1, u"C"));
    w["Destnro"] = Value(40);
    w.setStep(3);
    d.click("Siguiente");
    // The Siguiente before this one only reaches page 4; emptying the log leaves the calls of the
    // final press.
    clearLog();
    d.click("Siguiente");
    // The number is drawn before the movement is written, and prsumdnu comes last. Arguments are
    // logged as they were on entry, so prgetnum shows 0 and not the 57 it gave back. The 12 crates
    // typed are handed over as -12, the sign pstktras expects for a quantity leaving the origin.
    EXPECT_EQ(
        vuk::test::loggedCalls({}, vuk::test::argDated),
        QStringList({"prgetnum(TRAS|1|0)", "pstktras(TRASCO|57|1|500|27/12/2026|D|1|C|40|-12)",
                     "prsumdnu(TRAS|1|0)"}));
    EXPECT_FALSE(d.open());
    EXPECT_TRUE(svc.boxes.empty());
    EXPECT_TRUE(svc.errors.empty());
}

TEST_F(CratesTest, ClosingAsksWhileNoStepHasPassed) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wztraslad");
    // The answers are used in order: No keeps the wizard open on page 1 at the first Cerrar, Yes
    // closes it at the second.
    svc.boxAnswers = {kAnswerNo, kAnswerYes};
    d.click("Cerrar");
    ASSERT_TRUE(d.open());
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text, "¿Está seguro de cancelar el asistente?");
    EXPECT_EQ(svc.boxes[0].title, "Empresa de Prueba");
    EXPECT_EQ(wiz(d).step(), 1);
    d.click("Cerrar");
    EXPECT_EQ(svc.boxes.size(), 2u);
    EXPECT_FALSE(d.open());
    EXPECT_EQ(count("SELECT count(*) FROM STKMOV"), 0);
    // After a passing Siguiente, Cerrar closes at once.
    clearLog();
    // A new wizard is needed because the first is closed. The boxes were emptied just before, so
    // one question from this wizard would be enough to fail the last check.
    Driver e = Driver::launch("wztraslad");
    wiz(e)["Prod"] = Value(500);
    wiz(e)["Cant"] = Value(1);
    e.click("Siguiente");
    e.click("Cerrar");
    EXPECT_FALSE(e.open());
    EXPECT_TRUE(svc.boxes.empty());
}

TEST_F(CratesTest, F4ChoosesByFieldAndKind) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The name is captured by value because the handlers run after the loop has ended. The
    // supplier picker answers 0 where the others give 500 or 3, to show that a 0 from a picker is
    // written to the field too.
    for (const char* p : {"wselprod", "wseldepo", "wseldeud", "wselacre"})
        Registry::instance().intercept(p, [p](Args& a) {
            if (QString(p) == "wselprod")
                a[0] = Value(500);
            else
                a[0] = Value(QString(p) == "wselacre" ? 0 : 3);
        });
    Driver d = Driver::launch("wztraslad");
    WizardScreen& w = wiz(d);
    w["Prod"] = Value(7);
    clearLog();
    d.focus("Prod").key(Key::F4);
    ASSERT_EQ(Registry::instance().calls("wselprod").size(), 1u);
    // The logged input is the 7 that stood in the field before the call, although the handler has
    // since replaced it with 500.
    EXPECT_EQ(Registry::instance().calls("wselprod")[0].in[0].str(), "7");
    EXPECT_EQ(Registry::instance().calls("wselprod")[0].in[1].str(), "STK");
    EXPECT_EQ(w["Prod"].toInt(), 500);
    d.focus("Cant").key(Key::F4);
    // F4 on the quantity opens no picker: the log still holds just the wselprod call.
    EXPECT_EQ(Registry::instance().log().size(), 1u);
    // Page 1 lets the wizard go on only with a crate product, which the picker has just set to
    // 500, and a quantity.
    w["Cant"] = Value(1);
    d.click("Siguiente");
    w["Origclas"] = Value(Text(1, u"P"));
    w["Orignro"] = Value(9);
    d.focus("Orignro").key(Key::F4);
    ASSERT_EQ(Registry::instance().calls("wselacre").size(), 1u);
    // The field held 9, yet the supplier picker is given 0; the product picker above did receive
    // its field's value.
    EXPECT_EQ(Registry::instance().calls("wselacre")[0].in[0].str(), "0");
    EXPECT_EQ(w["Orignro"].toInt(), 0);
    d.click("Siguiente");
    w["Destclas"] = Value(Text(1, u"C"));
    d.focus("Destnro").key(Key::F4);
    EXPECT_EQ(Registry::instance().calls("wseldeud").size(), 1u);
    EXPECT_EQ(w["Destnro"].toInt(), 3);
}

// ---------------------------------------------------------------- the writer

TEST_F(CratesTest, TwelveCratesMoveFromADepotToACustomerInOneTransaction) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Only the depot has a stock row, so the writer has to change one row and create another: 30 -
    // 12 = 18 at depot 1, and 12 for customer 40, who had none.
    exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 1, 500, 30)");
    // The quantity is passed as -12: the origin goes down by 12, the destination up by 12, and the
    // movement row keeps it as a positive 12.0000.
    call("pstktras", {Value(Text(6, u"TRASCO")), 57, 1, 500, Value(kToday), "D", 1, "C", 40, -12});
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_EQ(existe("D", 1, 500), "18.0000");
    EXPECT_EQ(existe("C", 40, 500), "12.0000");
    EXPECT_EQ(value("SELECT MovCant FROM STKMOV WHERE MovTip = 'TRASCO' AND MovNro = 57 AND "
                    "MovLin = 1",
                    {}, 4),
              "12.0000");
    EXPECT_EQ(count("SELECT count(*) FROM TRASIE"), 0);
    // A kind it does not know, and a failure halfway, write nothing.
    clearLog();
    call("pstktras", {Value(Text(6, u"TRASCO")), 58, 1, 500, Value(kToday), "X", 1, "C", 40, -1});
    EXPECT_EQ(svc.errors.size(), 1u);
    // Without the stock table the next write cannot complete. The final count of 1 is the row of
    // movement 57, so neither 58 nor 59 left one behind.
    exec("DROP TABLE EXISTE");
    clearLog();
    call("pstktras", {Value(Text(6, u"TRASCO")), 59, 1, 500, Value(kToday), "D", 1, "C", 40, -1});
    EXPECT_EQ(svc.errors.size(), 1u);
    EXPECT_EQ(count("SELECT count(*) FROM STKMOV"), 1);
}

TEST_F(CratesTest, TwoWorkstationsGetDifferentNumbers) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Each thread gets a connection of its own, as two workstations would have; a shared one would
    // put both draws in the same session and prove nothing about them competing.
    auto a = vuk::test::openAgain(url);
    auto b = vuk::test::openAgain(url);
    std::vector<int> got;
    std::mutex m;
    auto draw = [&](data::Database* base) {
        for (int i = 0; i < 5; ++i) {
            // The number is drawn and committed within one transaction, and it counts only when
            // the commit succeeds.
            data::Transaction tx(*base);
            QString error;
            const int n = nextInSeries(*base, "TRAS", 1, &error);
            if (n > 0 && tx.commit()) {
                // Both threads append to the same vector, so the lock is needed; after the joins
                // it is read without one.
                std::lock_guard<std::mutex> g(m);
                got.push_back(n);
            }
        }
    };
    std::thread ta(draw, a.get());
    std::thread tb(draw, b.get());
    ta.join();
    tb.join();
    // The order in which the threads take turns varies from run to run, hence the sort. Two
    // threads with 5 draws each must give exactly 1 to 10, which rules out a duplicate, a gap and
    // a failed draw at once.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // prgetnum draws the next; prsumdnu hands back the last and writes nothing.
    Value slot(0);
    call("prgetnum", {"TRAS", 1, slot});
    EXPECT_EQ(slot.toInt(), 11);
    Value last(0);
    call("prsumdnu", {"TRAS", 1, last});
    EXPECT_EQ(last.toInt(), 11);
    // Asked a second time, it must still say 11; had the first call advanced the series, this
    // would differ.
    call("prsumdnu", {"TRAS", 1, last});
    EXPECT_EQ(last.toInt(), 11);
    Value other(0);
    // The second argument is part of the series' key: "TRAS" with 2 starts at 1 although "TRAS"
    // with 1 is at 11.
    call("prgetnum", {"TRAS", 2, other});
    EXPECT_EQ(other.toInt(), 1);
}

// ---------------------------------------------------------------- menu procedures

TEST_F(CratesTest, TheMenuProceduresOpenTransferEntryInBothModes) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Both programs are replaced, so no entry screen opens and the log shows what the menu
    // procedures pass.
    Registry::instance().intercept("trasieg", [](Args&) {});
    Registry::instance().intercept("preservar", [](Args&) {});
    // The blanks matter: the fourth argument is 3 wide in one procedure and 4 in the other, and
    // padded() is compared so that the difference in length shows.
    for (const auto& [proc, mode, text] :
         {std::tuple{"ptrasieg", "0", "   "}, std::tuple{"ptrasipa", "1", "    "}}) {
        clearLog();
        call(QString::fromLatin1(proc));
        const auto& t = Registry::instance().calls("trasieg");
        ASSERT_EQ(t.size(), 1u) << proc;
        EXPECT_EQ(t[0].in[0].text().padded(), "    ");
        EXPECT_EQ(t[0].in[1].toInt(), 0);
        EXPECT_EQ(t[0].in[2].str(), mode);
        EXPECT_EQ(t[0].in[3].text().padded(), text);
        EXPECT_EQ(t[0].in[4].toInt(), 0);
        const auto& r = Registry::instance().calls("preservar");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_TRUE(r[0].in[0].isText());
        EXPECT_EQ(r[0].in[0].text().padded(), "");
        EXPECT_EQ(r[0].in[1].toInt(), 0);
        const auto& log = Registry::instance().log();
        // preservar has to be the last call, after transfer entry has returned.
        EXPECT_EQ(log.back().name, "preservar");
    }
}

}  // namespace vuk::stock::test
