// "Campos para Formato": the print-format field dictionary on its own data
// session.

#include "settings/vukdef.h"

#include "framework/frames/record.h"
#include "tests/customers/fixture.h"

namespace vuk::custtest {
namespace {

// Adds a second database session to the customer fixture. Tests write through the screen or db and
// read through the other session, so what they see stored has been committed and is not just
// pending in the writer.
class VukdefTest : public vuk::test::Arranged<CustomersTest> {
  protected:
    void arrange() override {
        Registry::instance().clearIntercepts();
        Registry::instance().intercept("puspusu", [](Args&) {});
        other = vuk::test::openAgain(url);
        ASSERT_TRUE(other);
    }
    // An assertion that ends a test early can leave the second session in a transaction that still
    // holds a row lock, so it is rolled back before the base class cleans up. The null check
    // covers an arrange() that failed to open it.
    void TearDown() override {
        if (other && other->inTransaction()) other->rollback();
        CustomersTest::TearDown();
    }
    // Stores a record with only code and reference filled: the code block is blank, the length 0
    // and the flag one blank. row(5, "CINCO") reads back from stored() as "5|CINCO||0| ".
    void row(int code, const QString& ref) {
        exec(*db,
             "INSERT INTO VUKDEF (codigo, referencia, code_block, largo, may_hide) "
             "VALUES (?, ?, ?, ?, ?)",
             {code, Text(35, ref), Text(200), 0, Text(1)});
    }
    // Gives one string for each record, in code order, so tests can index it: [1] is the second
    // lowest code. The flag is padded to its one character, so a blank one shows as a space after
    // the last bar, as in "13|||0| ".
    QStringList stored() {
        auto& st = other->prepare("t_vukdef",
                                  "SELECT codigo, referencia, code_block, largo, "
                                  "may_hide FROM VUKDEF ORDER BY codigo");
        QStringList out;
        for (int s = st.fetchFirst(); s == data::kRow; s = st.fetchNext())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(st.str(0), st.str(1), st.str(2), st.str(3), st.text(4, 1).padded());
        st.close();
        return out;
    }
    // Gives access to first() and last(), which the tests call on the record screen. The cast is
    // not checked at run time, so the driver must be on a record program such as tkvukdef.
    static RecordScreen& rec(const Driver& d) { return static_cast<RecordScreen&>(d.screen()); }
    std::unique_ptr<data::Database> other;
};

TEST_F(VukdefTest, OpensInsertingOnAnEmptyTableAndInsertsContinuously) {
    Driver d = Driver::launch("tkvukdef");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().mode(), "INS");
    EXPECT_EQ(d.text("codigo"), "0");
    // The navigation buttons must be absent from the screen altogether, not merely hidden.
    for (const char* gone : {"|<", "<", ">", ">|", "Seleccionar"})
        EXPECT_EQ(d.screen().button(gone), nullptr) << gone;
    // Leaving the code field reads the key. No record 12 exists, so the screen stays in insert
    // mode; an existing code would turn it to update.
    d.type("codigo", "12").tab();
    EXPECT_EQ(d.screen().mode(), "INS");
    d.type("referencia", "Nombre del cliente").tab();
    d.type("largo", "30").tab();
    d.type("may_hide", "*").tab();  // the confirm field writes; the key field commits
    EXPECT_EQ(stored(), QStringList{"12|Nombre del cliente||30|*"});
    EXPECT_EQ(d.screen().mode(), "INS");
    EXPECT_EQ(d.text("codigo"), "0");
    EXPECT_EQ(d.text("referencia"), "");
    // A record of blanks and zeros is stored as such.
    d.type("codigo", "13").tab().click("Confirmar");
    EXPECT_EQ(stored().last(), "13|||0| ");
}

TEST_F(VukdefTest, NavigatesInCodeOrder) {
    // Inserted out of order on purpose: in insertion order the screen would open on 240, in code
    // order it opens on 5.
    row(240, "DOSCIENTOS CUARENTA");
    row(5, "CINCO");
    row(17, "DIECISIETE");
    Driver d = Driver::launch("tkvukdef");
    EXPECT_EQ(d.text("codigo"), "5");
    EXPECT_EQ(d.screen().mode(), "UPD");
    // Starting from 5, the third "next" finds nothing after 240 and stays there, and the check
    // after the loop requires that this raises no message.
    const std::pair<const char*, const char*> steps[] = {
        {"next", "17"},  {"next", "240"}, {"next", "240"}, {"first", "5"},
        {"last", "240"}, {"first", "5"},  {"last", "240"},
    };
    for (auto [step, code] : steps) {
        if (QString(step) == "next")
            d.key(Key::F8);
        else if (QString(step) == "first")
            rec(d).first();
        else
            rec(d).last();
        EXPECT_EQ(d.text("codigo"), code) << step;
    }
    EXPECT_EQ(svc.errors, std::vector<QString>{});
    // Update the row shown: it stays, in update mode.
    d.type("codigo", "17").tab().type("referencia", "otro").tab();
    d.click("Confirmar");
    EXPECT_EQ(d.text("codigo"), "17");
    EXPECT_EQ(d.screen().mode(), "UPD");
    EXPECT_EQ(stored()[1], "17|otro||0| ");
}

// The rule is set up as a check constraint on PostgreSQL and as a trigger on SQLite. The length 60
// breaks it, and the message must carry the database's reason, by the constraint's name or the 50,
// instead of the duplicate-key text.
TEST_F(VukdefTest, ARefusedInsertSaysWhy) {
    // The database refuses a length above 50.
    if (vuk::test::usingPg())
        ASSERT_TRUE(
            db->execRaw("ALTER TABLE vukdef ADD CONSTRAINT vukdef_largo CHECK (largo <= 50)"));
    else
        ASSERT_TRUE(
            db->execRaw("CREATE TRIGGER vukdef_largo BEFORE INSERT ON VUKDEF "
                        "WHEN NEW.largo > 50 BEGIN SELECT RAISE(ABORT, "
                        "'largo mayor que 50'); END"));
    Driver d = Driver::launch("tkvukdef");
    d.type("codigo", "7").tab().type("largo", "60").tab();
    d.click("Confirmar");
    ASSERT_FALSE(svc.errors.empty());
    EXPECT_NE(svc.lastError(), "Ya existe el registro");
    EXPECT_TRUE(svc.lastError().contains("vukdef_largo") || svc.lastError().contains("50"))
        << svc.lastError().toStdString();
    EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("may_hide")}));
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(VukdefTest, ACodeInsertedElsewhereAfterTheKeyReadExists) {
    if (!vuk::test::usingPg()) GTEST_SKIP() << "on SQLite the key read holds the whole file";
    Driver d = Driver::launch("tkvukdef");
    d.type("codigo", "31").tab();
    ASSERT_EQ(d.screen().mode(), "INS");
    // Comes between the key read, which found no 31, and the confirm, so the duplicate shows only
    // when the screen inserts. The record that got there first must survive unchanged.
    exec(*other,
         "INSERT INTO VUKDEF (codigo, referencia, code_block, largo, may_hide) "
         "VALUES (31, 'OTRO', '', 0, '')");
    d.type("referencia", "mio").tab();
    d.click("Confirmar");
    EXPECT_EQ(svc.lastError(), "Ya existe el registro");
    EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("may_hide")}));
    EXPECT_EQ(stored(), QStringList{"31|OTRO||0| "});
}

// The screen locks its record in its own session, so a commit on the program's connection must not
// release it. The second session checks this from outside: refused while the screen is open,
// granted once it closes.
TEST_F(VukdefTest, AnotherScreensCommitKeepsItsLock) {
    row(5, "CINCO");
    Driver d = Driver::launch("tkvukdef");
    d.type("codigo", "5").tab();  // locked by the screen's own session
    ASSERT_EQ(d.screen().mode(), "UPD");
    // The program's connection commits (another screen's commit point).
    db->begin();
    db->commit();
    auto& lock =
        other->prepare("t_vklock", "SELECT codigo FROM VUKDEF WITH (UPDLOCK) WHERE codigo = ?");
    lock.bind(0, Value(5));
    EXPECT_EQ(lock.fetchFirst(), data::kHeld);
    // Ends the refused attempt before the same statement is tried again.
    other->rollback();
    // Held by the other workstation: the key read refuses it.
    d.close();
    lock.bind(0, Value(5));
    ASSERT_EQ(lock.fetchFirst(), data::kRow);
    Driver again = Driver::launch("tkvukdef");
    again.type("codigo", "5").tab();
    EXPECT_EQ(svc.lastError(), "Registro reservado por otro");
    // The second session keeps the record locked until here, so the new screen's key read above
    // meets a held row.
    other->commit();
}

}  // namespace
}  // namespace vuk::custtest

namespace vuk::custtest {
namespace {

// Names match without regard to case or surrounding blanks, and the result has the column's own
// spelling: "  deudor.nom_deudor  " gives "DEUDOR.Nom_deudor". A bare "Ruc_deudor" is found in
// DEUDOR. Whatever is not exactly one known column gives an empty string.
TEST_F(CustomersTest, CodeBlockResolvesOnlyToKnownColumns) {
    struct Case {
        const char* block;
        const char* field;
    };
    const Case cases[] = {
        {"DEUDOR.Nom_deudor", "DEUDOR.Nom_deudor"},
        {"  deudor.nom_deudor  ", "DEUDOR.Nom_deudor"},
        {"Ruc_deudor", "DEUDOR.Ruc_deudor"},
        {"SUBCLI.SCliNom", "SUBCLI.SCliNom"},
        {"USUPWD.PwdHash", ""},  // a table a voucher is not printed from
        {"DEUDOR.NoSuchColumn", ""},
        {"DEUDOR.Nom_deudor; DROP TABLE DEUDOR", ""},
        {"system('rm -rf /')", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printFieldOf(QString::fromUtf8(c.block)), QString::fromUtf8(c.field)) << c.block;
}

}  // namespace
}  // namespace vuk::custtest
