// The record-screen frame through the printers screen: key entry, checks,
// writing, continuous entry, commit points, navigation, deleting and two
// workstations on one printer.

#include "tests/framework/frames/record/fixture.h"

namespace vuk::ui::test {
namespace {

// Drives the printers screen `timpres` through a scripted Driver and checks the outcome twice: on
// the screen itself and through a second connection, which sees a row only once it is committed.
// Starting rows go in before the launch, because the screen reads its first printer as it opens.
// Answers to questions and printer choices are queued in `svc` before the click or Tab that asks
// for them. A lock taken through the second connection lasts until that connection commits. The
// last tests call a smaller record screen of their own, on the same table, with an explicit mode.
class PrintersTest : public RecordTest {
  protected:
    // A return from the base SetUp, early or through a failed ASSERT, ends only that function, so
    // `db` is tested again before the second connection is opened.
    void SetUp() override {
        RecordTest::SetUp();
        if (!db) return;
        other = vuk::test::openAgain(url);
        ASSERT_TRUE(other);
    }
    // A test that stops halfway may leave the second connection holding a lock. Its transaction is
    // rolled back before the base leaves the screens, and `other` is still null when SetUp
    // returned early.
    void TearDown() override {
        if (other && other->inTransaction()) other->rollback();
        RecordTest::TearDown();
    }
    // Codes come back as text in code order, so a test can compare the whole list whatever the
    // order of insertion.
    QStringList printersSeen() {
        return seen("SELECT ImprCod FROM IMPRES ORDER BY ImprCod", other.get());
    }
    // An absent printer and an empty name both give an empty string here; tests that need to know
    // whether the row exists use `printersSeen`.
    QString nameSeen(int code) {
        const QStringList n =
            seen(QStringLiteral("SELECT ImprNombre FROM IMPRES WHERE ImprCod = %1").arg(code),
                 other.get());
        return n.value(0);
    }
    // Plays the other workstation: a separate connection to the same database, with its own
    // transaction and locks.
    std::unique_ptr<data::Database> other;
};

// The first screen lives in its own block and is closed before any printer exists in the table, so
// the second launch has to find its row afresh.
TEST_F(PrintersTest, OpensOnTheLowestPrinterOrEmptyForANewOne) {
    {
        Driver d = Driver::launch("timpres");
        ASSERT_TRUE(d.open());
        // With no printers stored the screen opens ready to insert, with code 0 in the key.
        EXPECT_EQ(d.screen().mode(), "INS");
        EXPECT_EQ(d.text("ImprCod"), "0");
        EXPECT_EQ(d.text("Pgmname"), "TImpres");
        EXPECT_FALSE(d.field("Pgmname").visible);
        EXPECT_EQ(d.shown("Today"), "27/12/26");
        EXPECT_EQ(d.field("Usuanom").tooltip, "Nombre de Usuario para VUK");
        EXPECT_EQ(d.button("Confirmar").tooltip, "Confirma la Información Ingresada");
        EXPECT_EQ(d.button(">|").tooltip, "Va al Ultimo Registro");
        // F2 is a toggle: the first press shows the program name, the second hides it again.
        d.key(Key::F2);
        EXPECT_TRUE(d.field("Pgmname").visible);
        d.key(Key::F2);
        EXPECT_FALSE(d.field("Pgmname").visible);
        d.close();
    }
    // Stored as 7 and then 3, so opening on 3 proves the choice goes by code and not by order of
    // insertion.
    printer(7, "SIETE");
    printer(3, "TRES");
    Driver d = Driver::launch("timpres");
    EXPECT_EQ(d.screen().mode(), "UPD");
    EXPECT_EQ(d.text("ImprCod"), "3");
    EXPECT_EQ(d.text("ImprNombre"), "TRES");
    EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("ImprCod")}));
}

// The cases share one screen and each starts from what the one before left, so their order
// matters. The refused "3" still shows TRES because the launch had already put printer 3 there,
// and "0" shows an empty name under its error.
TEST_F(PrintersTest, KeyEntry) {
    printer(3, "TRES");
    printer(7, "SIETE");
    struct Case {
        const char* code;
        // When true, the second connection locks printer 3 before the code is entered and lets it
        // go after the checks.
        bool heldByOther;
        const char* mode;
        const char* name;  // the name field afterwards
        const char* error;
        const char* focus;
    };
    // On SQLite a lock read holds the whole file, so the held case comes
    // before this workstation takes any lock.
    const Case cases[] = {
        {"3", true, "UPD", "TRES", "Registro reservado por otro", "ImprCod"},  // nothing changes
        {"5", false, "INS", "", "", "ImprNombre"},  // a new key: initial values
        {"7", false, "UPD", "SIETE", "", "ImprNombre"},
        {"0", false, "INS", "", "El Código de Impresora no Puede ser Nulo", "ImprCod"},
        {"3", false, "UPD", "TRES", "", "ImprNombre"},
    };
    Driver d = Driver::launch("timpres");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("code ") + c.code + (c.heldByOther ? " held" : ""));
        // Emptied for each case, so an expected error of "" means this case reported nothing.
        svc.errors.clear();
        if (c.heldByOther) {
            ASSERT_TRUE(holdPrinter(*other, 3));
        }
        // Leaving the field with Tab is what makes the screen read the key.
        d.type("ImprCod", c.code).tab();
        EXPECT_EQ(d.screen().mode(), c.mode);
        EXPECT_EQ(d.text("ImprNombre"), c.name);
        EXPECT_EQ(lastError(), c.error);
        EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex(c.focus)}));
        // The refused code stays in the field for another try. The commit frees the row, without
        // which the later cases would meet the same lock.
        if (c.heldByOther) {
            EXPECT_EQ(d.text("ImprCod"), c.code);
            other->commit();
        }
        // A successful read moves the cursor to the name, so it is put back on the code for the
        // next case.
        d.focus("ImprCod");
    }
}

// The question depends on the new code having a row: 7 asks, 9 does not. `svc.boxes` keeps growing
// through the test, so its size counts all questions so far.
TEST_F(PrintersTest, AnotherKeyAfterEditsAsksWhetherToDiscardThem) {
    printer(3, "TRES");
    printer(7, "SIETE");
    Driver d = Driver::launch("timpres");
    // Code 3 is read again under its key first, which puts the screen in a known state before the
    // name is edited.
    d.type("ImprCod", "3").tab().type("ImprNombre", "otro");
    svc.boxAnswers = {kAnswerNo};
    d.type("ImprCod", "7").tab();
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text, "¿Descarta modificaciones? (S/N)");
    EXPECT_EQ(d.text("ImprCod"), "3");  // the previous code comes back
    EXPECT_EQ(d.text("ImprNombre"), "OTRO");
    svc.boxAnswers = {kAnswerYes};
    d.type("ImprCod", "7").tab();
    EXPECT_EQ(d.text("ImprNombre"), "SIETE");
    EXPECT_EQ(d.screen().mode(), "UPD");
    // A code without a row asks nothing: the edits give way to initial values.
    d.type("ImprNombre", "cambio");
    d.type("ImprCod", "9").tab();
    // Still the two from the No and the Yes above; code 9 added none.
    EXPECT_EQ(svc.boxes.size(), 2u);
    EXPECT_EQ(d.text("ImprNombre"), "");
    EXPECT_EQ(d.screen().mode(), "INS");
}

// Follows one printer through both kinds of confirm: an insert clears the screen for another new
// record, while an update leaves the record where it is.
TEST_F(PrintersTest, ConfirmingANewPrinterWritesCommitsAndClearsForTheNext) {
    Driver d = Driver::launch("timpres");
    svc.printerAnswers = {"hp-laser"};
    d.type("ImprCod", "5").tab().type("ImprNombre", "nueva").tab().type("ImprSerie", "ab").tab();
    d.type("ImprFanfol", "1234").tab().tab();  // the Windows name left empty: the dialog fills it
    EXPECT_EQ(d.text("ImprComCap"), "HP-LASER");
    // Every field up to here has been filled, yet the other workstation sees nothing: leaving
    // fields does not commit a row.
    EXPECT_TRUE(printersSeen().isEmpty());
    d.type("ImprEmulaX", "pcl").tab();  // Tab onto Confirmar confirms
    EXPECT_EQ(printersSeen(), QStringList{"5"});
    EXPECT_EQ(nameSeen(5), "NUEVA");
    // The series keeps its lower case, unlike the name, which was typed "nueva" and stored as
    // NUEVA. The query needs no condition because the table holds one row.
    EXPECT_EQ(seen("SELECT ImprSerie FROM IMPRES", other.get()), QStringList{"ab"});
    EXPECT_EQ(d.screen().mode(), "INS");
    EXPECT_EQ(d.text("ImprCod"), "0");
    EXPECT_EQ(d.text("ImprNombre"), "");
    EXPECT_EQ(d.text("ImprFanfol"), "0");
    EXPECT_FALSE(d.record().pendingCommit());
    EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("ImprCod")}));
    // An update keeps the printer on screen.
    d.type("ImprCod", "5").tab().type("ImprNombre", "cambiada").click("Confirmar");
    EXPECT_EQ(nameSeen(5), "CAMBIADA");
    EXPECT_EQ(d.screen().mode(), "UPD");
    EXPECT_EQ(d.text("ImprNombre"), "CAMBIADA");
}

// No printer answer is queued, so the choice opened by the first confirm yields nothing and the
// write stops. The typed record survives in "INS", and supplying the Windows name is enough for
// the second confirm to store it.
TEST_F(PrintersTest, AnEmptyWindowsNameStopsTheWrite) {
    Driver d = Driver::launch("timpres");
    d.type("ImprCod", "5").tab().type("ImprNombre", "x");
    d.click("Confirmar");  // the dialog is cancelled
    EXPECT_EQ(lastError(), "Impresora Desconocida");
    EXPECT_TRUE(printersSeen().isEmpty());
    EXPECT_FALSE(d.record().pendingCommit());
    EXPECT_EQ(d.screen().mode(), "INS");
    // "matriz" is not among the fixture's printers, HP-LASER and PDF; a typed name is accepted
    // without being on that list.
    d.type("ImprComCap", "matriz").click("Confirmar");
    EXPECT_EQ(printersSeen(), QStringList{"5"});
}

// The mode is settled when the key is read, so the screen still believes 5 is new when it
// confirms. The insert itself has to notice the duplicate, and the row already there must stay as
// it is.
TEST_F(PrintersTest, AnInsertOfAKeyTakenAfterTheKeyReadIsRefused) {
    Driver d = Driver::launch("timpres");
    d.type("ImprCod", "5").tab().type("ImprNombre", "mia").type("ImprComCap", "PDF");
    EXPECT_EQ(d.screen().mode(), "INS");
    // The key is taken after it was read (on PostgreSQL another workstation
    // can; here the row goes in on our own connection).
    exec(
        "INSERT INTO IMPRES (ImprCod, ImprComCap, ImprNombre, ImprSerie, ImprFanfol, ImprEmulaX) "
        "VALUES (5, 'X', 'SUYA', '', 0, '')");
    d.click("Confirmar");
    EXPECT_EQ(lastError(), "Ya existe el registro");
    EXPECT_FALSE(d.record().pendingCommit());
    EXPECT_FALSE(d.record().inserted(142));
    // The competing row was put in on this connection, so it is committed before the other one
    // looks for it. Reading SUYA shows that the refused insert neither replaced nor undid it.
    db->commit();
    EXPECT_EQ(nameSeen(5), "SUYA");
}

TEST_F(PrintersTest, NavigationAtBothEnds) {
    Driver empty = Driver::launch("timpres");
    // With an empty table both ends leave the blank record in place, code 0 and mode "INS".
    empty.click("|<");
    EXPECT_EQ(empty.text("ImprCod"), "0");
    empty.click(">|");
    EXPECT_EQ(empty.text("ImprCod"), "0");
    EXPECT_EQ(empty.screen().mode(), "INS");
    empty.close();
    for (int c : {3, 7, 9}) printer(c, QStringLiteral("P%1").arg(c));
    struct Step {
        const char* button;
        const char* code;
    };
    // Each step starts where the last one ended, beginning at 3. Repeating ">" at 9 or "<" at 3
    // stays on that printer, and no error is reported for it.
    const Step steps[] = {{">", "7"}, {">", "9"},  {">", "9"},  {"<", "7"}, {"<", "3"},
                          {"<", "3"}, {">|", "9"}, {"|<", "3"}, {">|", "9"}};
    Driver d = Driver::launch("timpres");
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " -> " + s.code);
        d.click(s.button);
        EXPECT_EQ(d.text("ImprCod"), s.code);
        EXPECT_EQ(d.text("ImprNombre"), QString("P") + s.code);
        EXPECT_EQ(d.screen().mode(), "UPD");
    }
    EXPECT_TRUE(errors().empty());
    // A code between two printers: "next" gives the one above it; F7 the one below.
    d.type("ImprCod", "5");
    d.click(">");
    EXPECT_EQ(d.text("ImprCod"), "7");
    d.type("ImprCod", "8");
    d.key(Key::F7);
    EXPECT_EQ(d.text("ImprCod"), "7");
    d.key(Key::F8);
    EXPECT_EQ(d.text("ImprCod"), "9");
    // From a new key, navigation shows the row found.
    d.type("ImprCod", "1").tab();
    EXPECT_EQ(d.screen().mode(), "INS");
    d.click(">");
    EXPECT_EQ(d.text("ImprNombre"), "P3");
    EXPECT_EQ(d.screen().mode(), "UPD");
}

TEST_F(PrintersTest, SeleccionarSeeksThePickedCodeWithoutAsking) {
    for (int c : {3, 7}) printer(c, QStringLiteral("P%1").arg(c));
    int picked = 5;
    // Stands in for the selection program and hands back `picked` as its first argument. The
    // variable is captured by reference, so assigning 50 later changes what the second selection
    // returns.
    Registry::instance().intercept("wselimpr", [&](Args& a) { a[0] = picked; });
    Driver d = Driver::launch("timpres");
    // An unsaved edit, there to show that a selection drops it without the question that typing
    // another code would raise.
    d.type("ImprNombre", "editado");
    d.click("Seleccionar");
    EXPECT_TRUE(svc.boxes.empty());
    // The selection receives the code on screen, 3, as its starting point.
    EXPECT_EQ(d.calls("wselimpr").at(0).in.at(0), Value(3));
    // Picked 5 has no row, so the seek lands on the next code above it, 7.
    EXPECT_EQ(d.text("ImprCod"), "7");
    EXPECT_EQ(d.text("ImprNombre"), "P7");
    picked = 50;  // beyond the last: only the code changes
    d.click("Seleccionar");
    EXPECT_EQ(d.text("ImprCod"), "50");
    EXPECT_EQ(d.text("ImprNombre"), "P7");
    d.key(Key::F4);  // nothing on this screen
    // Two calls come from the two clicks on Seleccionar; F4 made no third.
    EXPECT_EQ(d.calls("wselimpr").size(), 2u);
}

// ---------------------------------------------------------------- deleting

TEST_F(PrintersTest, EachDeletionCheckRefusesThePrinterItNames) {
    struct Case {
        const char* insert;
        const char* title;
    };
    // Each row refers to printer 5 through a single column and leaves any other printer column at
    // 0, so each column is proved to block the deletion by itself. The four VTSUC columns share
    // one title.
    const Case cases[] = {
        {"INSERT INTO SISUC (Global, SisCod, SucuCod, Cod_deposi, ImprCod) VALUES (0,'VEN',1,1,5)",
         "Pref. Sucursal Circuito"},
        {"INSERT INTO VTSUC (VDTiTip, SucuCod, VDTiImprEl, VDTiImprPa, VDTiImprDi, VDTiImprRe) "
         "VALUES ('FAC', 1, 5, 0, 0, 0)",
         "Pref. Sucursal Ventas"},
        {"INSERT INTO VTSUC (VDTiTip, SucuCod, VDTiImprEl, VDTiImprPa, VDTiImprDi, VDTiImprRe) "
         "VALUES ('FAC', 1, 0, 5, 0, 0)",
         "Pref. Sucursal Ventas"},
        {"INSERT INTO VTSUC (VDTiTip, SucuCod, VDTiImprEl, VDTiImprPa, VDTiImprDi, VDTiImprRe) "
         "VALUES ('FAC', 1, 0, 0, 5, 0)",
         "Pref. Sucursal Ventas"},
        {"INSERT INTO VTSUC (VDTiTip, SucuCod, VDTiImprEl, VDTiImprPa, VDTiImprDi, VDTiImprRe) "
         "VALUES ('FAC', 1, 0, 0, 0, 5)",
         "Pref. Sucursal Ventas"},
        {"INSERT INTO RASISU (RasiTip, SucuCod, RasiImprDi, RasiImprRe) VALUES ('TRA', 1, 5, 0)",
         "RasiSuc"},
        {"INSERT INTO RASISU (RasiTip, SucuCod, RasiImprDi, RasiImprRe) VALUES ('TRA', 1, 0, 5)",
         "RasiSuc"},
        {"INSERT INTO CDSUC (CDocuTip, SucuCod, CDocuImprD) VALUES ('COMPRA', 1, 5)",
         "Tipo/Comprobante/Sucursal"},
    };
    printer(5, "CINCO");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.insert);
        // All four tables are emptied first; a row left from the previous case could refuse the
        // deletion in place of the one under test.
        for (const char* t : {"SISUC", "VTSUC", "RASISU", "CDSUC"})
            exec(QStringLiteral("DELETE FROM %1").arg(t));
        exec(c.insert);
        svc.errors.clear();
        Driver d = Driver::launch("timpres");
        d.click("Eliminar");
        EXPECT_EQ(lastError(), QString("Eliminación no válida, hay información en ") + c.title);
        // The checks run before the question, so a refused deletion never asks the user anything.
        EXPECT_TRUE(svc.boxes.empty());
        EXPECT_EQ(d.screen().mode(), "UPD");
        EXPECT_EQ(printersSeen(), QStringList{"5"});
        d.close();
        // Looked at again because closing the screen commits: a deletion left pending by the
        // refusal would show only now.
        EXPECT_EQ(printersSeen(), QStringList{"5"});
    }
}

// Goes from a refused question to an empty table: No keeps both printers, the first Yes removes 3
// and moves to 7, the second removes 7 and leaves no next one.
TEST_F(PrintersTest, DeletingAskesDeletesCommitsAndShowsTheNext) {
    for (int c : {3, 7}) printer(c, QStringLiteral("P%1").arg(c));
    Driver d = Driver::launch("timpres");
    // Left unsaved on purpose: starting a deletion reads the row again, so this text is gone even
    // when the answer is No.
    d.type("ImprNombre", "sin grabar");
    svc.boxAnswers = {kAnswerNo};
    d.click("Eliminar");
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text, "Realmente desea eliminar estos datos?");
    EXPECT_EQ(d.text("ImprNombre"), "P3");  // the stored row again
    EXPECT_EQ(d.screen().mode(), "UPD");
    EXPECT_EQ(printersSeen(), (QStringList{"3", "7"}));

    svc.boxAnswers = {kAnswerYes};
    d.click("Eliminar");
    EXPECT_EQ(printersSeen(), QStringList{"7"});  // committed at once
    EXPECT_EQ(d.text("ImprCod"), "7");
    EXPECT_EQ(d.screen().mode(), "UPD");

    // The highest one: an empty record in "INS", whose empty Windows name
    // opens the printer choice.
    svc.boxAnswers = {kAnswerYes};
    svc.printerAnswers = {"PDF"};
    d.click("Eliminar");
    EXPECT_TRUE(printersSeen().isEmpty());
    EXPECT_EQ(d.screen().mode(), "INS");
    EXPECT_EQ(d.text("ImprCod"), "0");
    EXPECT_EQ(d.text("ImprNombre"), "");
    EXPECT_EQ(d.text("ImprComCap"), "PDF");

    // Nothing stored: no question.
    const size_t asked = svc.boxes.size();
    d.click("Eliminar");
    EXPECT_EQ(svc.boxes.size(), asked);
}

TEST_F(PrintersTest, ARowHeldWhenTheDeleteStartsLeavesTheSectionOutOfDelete) {
    printer(3, "P3");
    Driver d = Driver::launch("timpres");
    // Possible because the launch shows printer 3 without locking it.
    ASSERT_TRUE(holdPrinter(*other, 3));
    d.click("Eliminar");
    EXPECT_EQ(lastError(), "Registro reservado por otro");
    EXPECT_EQ(d.screen().mode(), "UPD");
    EXPECT_TRUE(svc.boxes.empty());
    // Frees the row, so the confirm below can write it. Had the screen stayed in delete mode after
    // the refusal, that confirm would remove the printer instead of saving the name.
    other->commit();
    // A later confirm updates; it never deletes.
    d.type("ImprNombre", "sigue").click("Confirmar");
    EXPECT_EQ(nameSeen(3), "SIGUE");
}

TEST_F(PrintersTest, APrinterRemovedMeanwhileStopsTheDelete) {
    for (int c : {3, 7}) printer(c, QStringLiteral("P%1").arg(c));
    Driver d = Driver::launch("timpres");  // shows 3, read without a lock
    exec("DELETE FROM IMPRES WHERE ImprCod = 3", {}, other.get());
    // No question is expected, but a Yes is queued all the same: if the screen went on to offer
    // printer 7 for deletion, it would be deleted and the check on the stored list would fail.
    svc.boxAnswers = {kAnswerYes};
    d.click("Eliminar");
    EXPECT_EQ(lastError(), "El registro ya no existe: otro puesto lo eliminó");
    EXPECT_TRUE(svc.boxes.empty());  // the next printer is not deleted in its place
    EXPECT_EQ(printersSeen(), QStringList{"7"});
    EXPECT_EQ(d.text("ImprCod"), "7");
}

// ---------------------------------------------------------------- two workstations

TEST_F(PrintersTest, TwoWorkstationsOnOnePrinter) {
    printer(3, "P3");
    Driver d = Driver::launch("timpres");
    d.type("ImprCod", "3").tab();  // read and locked
    // One prepared lock read is fetched again and again below; its result tells who holds the
    // printer at that moment.
    auto& theirs = other->prepare("theirs",
                                  "SELECT [ImprNombre] FROM [IMPRES] WITH (UPDLOCK) "
                                  "WHERE [ImprCod] = ? ");
    theirs.bind(0, 3);
    // A row locked elsewhere is reported as held at this fetch, which lets a single thread play
    // both workstations.
    EXPECT_EQ(theirs.fetchFirst(), data::kHeld);
    d.type("ImprNombre", "nuestra").click("Confirmar");  // committed: the lock goes with it
    // This fetch does more than look: it takes the lock for the other workstation, which keeps it
    // until its commit.
    EXPECT_EQ(theirs.fetchFirst(), data::kRow);
    EXPECT_EQ(theirs.str(0), "NUESTRA");
    // Now they hold it: our key read is refused until they commit.
    d.type("ImprCod", "3").tab();
    EXPECT_EQ(lastError(), "Registro reservado por otro");
    EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("ImprCod")}));
    other->commit();
    svc.errors.clear();
    // The refusal left the code and the cursor in place, so Tab alone repeats the key read.
    d.tab();
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(d.screen().mode(), "UPD");
    // Closing without writing commits too, so the lock does not outlive us.
    d.click("Salir");
    ASSERT_FALSE(d.open());
    EXPECT_EQ(theirs.fetchFirst(), data::kRow);
    other->commit();
}

// A restarted server ends the screen's connection while it holds a row:
// the loss is said once, the row is read again under lock before it is
// written, and written only when nobody changed it meanwhile.
TEST_F(PrintersTest, ALockLostWithTheConnectionIsTakenAgainBeforeWriting) {
    if (db->engine() != data::Engine::PostgreSQL) GTEST_SKIP() << "a server connection";
    printer(3, "P3");
    // Asks the screen's connection for its server process and ends that process from the other
    // connection. The second argument makes the server wait up to 10000 milliseconds for it to be
    // gone, so the test does not run ahead. A failed ASSERT leaves only the lambda, which is why
    // the calls are wrapped in ASSERT_NO_FATAL_FAILURE.
    const auto endConnection = [&] {
        std::vector<QStringList> pid, done;
        ASSERT_TRUE(db->queryRaw("SELECT pg_backend_pid()", &pid));
        ASSERT_TRUE(other->queryRaw(
            QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid.at(0).at(0)), &done));
    };
    const QString lost = QString::fromUtf8(data::kConnectionLost) + "; se volvió a conectar";

    Driver d = Driver::launch("timpres");
    d.type("ImprCod", "3").tab();  // read and locked
    ASSERT_NO_FATAL_FAILURE(endConnection());
    d.type("ImprNombre", "nuestra").click("Confirmar");
    // Exactly one message: the loss is reported, and the same confirm still carries the write
    // through.
    EXPECT_EQ(errors(), std::vector<QString>{lost});
    EXPECT_EQ(nameSeen(3), "NUESTRA");
    EXPECT_FALSE(db->inTransaction());

    // Changed by another workstation while the lock was gone: not overwritten.
    svc.errors.clear();
    d.type("ImprCod", "3").tab();
    ASSERT_NO_FATAL_FAILURE(endConnection());
    // Slips in while neither side holds a lock, between the end of the connection and the confirm.
    exec("UPDATE IMPRES SET ImprNombre = 'SUYA' WHERE ImprCod = 3", {}, other.get());
    d.type("ImprNombre", "otra vez").click("Confirmar");
    // Order counts: first the lost connection, then the changed row found on reading it again.
    EXPECT_EQ(errors(), (std::vector<QString>{lost, QString::fromUtf8(kChangedMeanwhile)}));
    EXPECT_EQ(nameSeen(3), "SUYA");
    EXPECT_EQ(d.text("ImprNombre"), "SUYA");
    // Confirmed again, on the row as it now is, it is written.
    d.type("ImprNombre", "otra vez").click("Confirmar");
    EXPECT_EQ(nameSeen(3), "OTRA VEZ");

    // Deleted meanwhile: said, nothing written.
    svc.errors.clear();
    d.type("ImprCod", "3").tab();
    ASSERT_NO_FATAL_FAILURE(endConnection());
    exec("DELETE FROM IMPRES WHERE ImprCod = 3", {}, other.get());
    d.type("ImprNombre", "tarde").click("Confirmar");
    EXPECT_EQ(errors(), (std::vector<QString>{lost, QString::fromUtf8(kGone)}));
    EXPECT_TRUE(printersSeen().isEmpty());
    d.close();
}

// ---------------------------------------------------------------- explicit modes

class ExplicitModeTest : public PrintersTest {
  protected:
    // Registers a reduced printer screen with the code, the name and the Windows name, whose only
    // deletion check is SISUC. It works on IMPRES, so the helpers of the printers tests apply to
    // it unchanged.
    void SetUp() override {
        PrintersTest::SetUp();
        if (!db) return;
        RecordDef d("tstimpre", "TTstImpre", "Impresora", 9138);
        d.args({"ImprCod"}, 1);
        // The blanks around the title do not reach the user: the refusal reads "en Pref. Sucursal
        // Circuito" with single spaces.
        d.section(1, "IMPRES").check("SISUC", "ImprCod", {"SucuCod"}, " Pref. Sucursal Circuito ");
        d.key("ImprCod", num(), Mask(QStringLiteral("99")), "Código");
        d.field("ImprNombre", txt(10), caps(10), "Nombre");
        d.field("ImprComCap", txt(50), caps(50), "Windows");
        d.confirmField();
        registerRecord(d);
        printer(3, "P3");
        printer(7, "P7");
    }
};

TEST_F(ExplicitModeTest, InsertModeRefusesAnExistingKeyShowingItAsStored) {
    Driver d = Driver::launch("tstimpre", 0);
    vuk::call("tstimpre", {0, "INS"});  // the open instance is shown again
    d.screen().release();
    Value code = 0;
    // The script is set up first and plays the user while the call below is running, so what
    // follows the call sees the finished result.
    host.script("tstimpre", [&](Driver& s) {
        EXPECT_EQ(s.screen().mode(), "INS");
        EXPECT_EQ(s.text("ImprNombre"), "");  // the row the seek found is not shown
        s.type("ImprCod", "7").tab();
        EXPECT_EQ(lastError(), "Ya existe el registro");
        // The stored row is shown so the user can see what occupies the code, but the mode stays
        // "INS" with the cursor on the key. Code 4, which is free, then goes through.
        EXPECT_EQ(s.text("ImprNombre"), "P7");
        EXPECT_EQ(s.screen().mode(), "INS");
        EXPECT_EQ(s.screen().focus(), (Focus{Focus::Field, s.screen().fieldIndex("ImprCod")}));
        s.type("ImprCod", "4").tab().type("ImprNombre", "nueva").type("ImprComCap", "pdf");
        s.click("Confirmar");
        s.close();
    });
    vuk::call("tstimpre", {code, "INS"});
    EXPECT_EQ(nameSeen(4), "NUEVA");
}

TEST_F(ExplicitModeTest, UpdateOfARowRemovedMeanwhileSaysSo) {
    Value code = 9;  // no such printer: the seek finds none
    host.script("tstimpre", [&](Driver& s) {
        EXPECT_EQ(s.screen().mode(), "UPD");
        // Set directly instead of typed and left with Tab, so the confirm goes straight to
        // updating printer 9, which has no row.
        s.screen()["ImprCod"] = 9;
        s.type("ImprNombre", "nadie").type("ImprComCap", "pdf").click("Confirmar");
        EXPECT_EQ(lastError(), "El registro ya no existe: otro puesto lo eliminó");
        EXPECT_FALSE(s.record().pendingCommit());
        s.close();
    });
    vuk::call("tstimpre", {code, "UPD"});
}

TEST_F(ExplicitModeTest, DeleteModeConfirmsThroughTheChecksAndTheQuestion) {
    // Ties printer 3 to a SISUC row and leaves 7 free, which gives one refused and one accepted
    // deletion.
    exec("INSERT INTO SISUC (Global, SisCod, SucuCod, Cod_deposi, ImprCod) VALUES (0,'VEN',1,1,3)");
    Value code = 3;
    host.script("tstimpre", [&](Driver& s) {
        EXPECT_EQ(s.text("ImprNombre"), "P3");
        // In "DLT" mode Confirmar deletes, with the same checks and question as Eliminar on the
        // printers screen.
        s.click("Confirmar");
        EXPECT_EQ(lastError(), "Eliminación no válida, hay información en Pref. Sucursal Circuito");
        EXPECT_TRUE(svc.boxes.empty());
        s.close();
    });
    vuk::call("tstimpre", {code, "DLT"});
    EXPECT_EQ(printersSeen(), (QStringList{"3", "7"}));
    code = 7;
    svc.boxAnswers = {kAnswerYes};
    host.script("tstimpre", [&](Driver& s) {
        s.click("Confirmar");
        // The first and only question of the test, as the refused deletion of 3 never reached it.
        EXPECT_EQ(svc.boxes.size(), 1u);
        s.close();
    });
    vuk::call("tstimpre", {code, "DLT"});
    EXPECT_EQ(printersSeen(), QStringList{"3"});
    EXPECT_EQ(code, Value(7));  // the key on screen goes back to the caller
}

}  // namespace
}  // namespace vuk::ui::test
