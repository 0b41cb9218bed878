// However a record screen ends (refused at opening, released by the
// program's exit, closed) it ends the transaction its key reads opened, so
// its locks go; what its commit points committed stays.

#include "tests/framework/frames/record/fixture.h"

namespace vuk::ui::test {
namespace {

// A screen opened on the printer handed in; a printer named "BAJA" and a
// missing one are refused by the key rule after the read.
void registerPrinterOnKey() {
    RecordDef d("tpruimpr", "TPruImpr", "Impresora", 990);
    d.args({"ImprCod"}).openOnKey();
    d.var("ImprComCap", txt(50)).var("ImprSerie", txt(3)).var("ImprFanfol", num());
    d.var("ImprEmulaX", txt(5));
    d.section(991, "IMPRES").notNavigable().keyRule([](RecordScreen& s) {
        if (s.sectionMode(s.currentSection()) == QLatin1String("INS"))
            return s.missing("Impresora");
        if (s["ImprNombre"].str().trimmed() != QLatin1String("BAJA")) return true;
        s.error("Impresora dada de baja");
        return false;
    });
    d.key("ImprCod", num(), Mask("99"), "Código");
    d.header();
    d.field("ImprNombre", txt(10), caps(10), "Nombre").upper();
    d.confirmField();
    registerRecord(d);
}

class ReleaseTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        if (!db) return;
        registerPrinterOnKey();
        printer(3, "TRES");
        printer(4, "BAJA");
        other = vuk::test::openAgain(url);
        ASSERT_TRUE(other);
    }
    void TearDown() override {
        if (other && other->inTransaction()) other->rollback();
        RecordTest::TearDown();
    }
    // Whether the other workstation can lock the printer's key now (and
    // lets it go): a missing printer reads as no row, not as held.
    bool otherLocks(int code) {
        auto& st = other->prepare("lock",
                                  "SELECT [ImprCod] FROM [IMPRES] WITH (UPDLOCK) "
                                  "WHERE [ImprCod] = ? ");
        st.bind(0, code);
        const int r = st.fetchFirst();
        st.close();
        other->rollback();
        return r != data::kHeld && r != data::kFailed;
    }
    QString nameSeen(int code) {
        return seen(QStringLiteral("SELECT ImprNombre FROM IMPRES WHERE ImprCod = %1").arg(code),
                    other.get())
            .value(0);
    }
    std::unique_ptr<data::Database> other;
};

TEST_F(ReleaseTest, AScreenRefusedAtOpeningHoldsNothing) {
    struct Case {
        int code;
        const char* error;
    };
    const Case cases[] = {
        {4, "Impresora dada de baja"},     // read under lock, then refused
        {9, "No existe \"Impresora\".."},  // no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        svc.errors.clear();
        Driver d = Driver::launch("tpruimpr", c.code);
        EXPECT_FALSE(d.open());
        EXPECT_EQ(lastError(), c.error);
        EXPECT_FALSE(db->inTransaction());
        EXPECT_TRUE(otherLocks(c.code));
        EXPECT_TRUE(otherLocks(3));
    }
    // The screen opens on a printer it accepts, and holds it until it closes.
    Driver d = Driver::launch("tpruimpr", 3);
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.text("ImprNombre"), "TRES");
    EXPECT_FALSE(otherLocks(3));
    d.close();
    EXPECT_FALSE(d.open());
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(otherLocks(3));
}

TEST_F(ReleaseTest, ATransactionOpenBeforeTheScreenIsLeftToItsOwner) {
    ASSERT_TRUE(db->begin());
    exec("UPDATE IMPRES SET ImprNombre = 'ANTES' WHERE ImprCod = 3");
    Driver d = Driver::launch("tpruimpr", 4);
    EXPECT_FALSE(d.open());
    EXPECT_TRUE(db->inTransaction());
    EXPECT_FALSE(otherLocks(4));  // until the owner ends it
    ASSERT_TRUE(db->commit());
    EXPECT_TRUE(otherLocks(4));
    EXPECT_EQ(nameSeen(3), "ANTES");
}

TEST_F(ReleaseTest, TheProgramsExitKeepsWhatWasConfirmedAndDropsTheRest) {
    Driver d = Driver::launch("timpres");
    ASSERT_TRUE(d.open());
    d.type("ImprCod", "3").tab().type("ImprNombre", "tercera");
    d.record().confirm();
    EXPECT_EQ(nameSeen(3), "TERCERA");
    // Another printer read under lock and changed, not confirmed.
    d.type("ImprCod", "4").tab().type("ImprNombre", "cuarta");
    EXPECT_FALSE(otherLocks(4));
    d.menu("exit");
    EXPECT_FALSE(d.open());
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(otherLocks(4));
    EXPECT_EQ(nameSeen(3), "TERCERA");
    EXPECT_EQ(nameSeen(4), "BAJA");
}

}  // namespace
}  // namespace vuk::ui::test
