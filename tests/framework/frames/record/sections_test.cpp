// Section parts of the record frame on tables of the test's own: the rows
// that go with a section's row, written in its transaction or not at all,
// a delete check that matches the whole key, and the lines' key read (and
// checked) after a confirm that left the cursor on it.

#include "tests/framework/frames/record/fixture.h"

namespace vuk::ui::test {
namespace {

class SectionsTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        if (!db) return;
        auto& cat = data::Catalogue::instance();
        cat.add(data::table("TSTCAB", {data::smallint("CabCod", 3), data::text("CabDes", 20)},
                            {"CabCod"}));
        cat.add(data::table("TSTNOM", {data::smallint("CabCod", 3), data::text("NomDes", 20)},
                            {"CabCod"}));
        cat.add(data::table(
            "TSTSUB",
            {data::smallint("CabCod", 3), data::smallint("SubCod", 3), data::text("SubDes", 20)},
            {"CabCod", "SubCod"}));
        cat.add(data::table(
            "TSTREF",
            {data::integer("RefCod", 5), data::smallint("CabCod", 3), data::smallint("SubCod", 3)},
            {"RefCod"}));
        ASSERT_EQ(data::ensureSchema(*db), QString());
        other = vuk::test::openAgain(url);
        ASSERT_TRUE(other);
    }
    void TearDown() override {
        if (other && other->inTransaction()) other->rollback();
        RecordTest::TearDown();
    }
    std::unique_ptr<data::Database> other;
};

TEST_F(SectionsTest, RowsThatGoWithTheSectionsAreWrittenWithItOrNotAtAll) {
    // The name goes to TSTNOM; a name "MALA" is refused there.
    RecordDef d("tstcab", "TstCab", "Cabezales", 9901);
    d.section(1, "TSTCAB").writesAlso([](RecordScreen& s) {
        if (s.str("NomDes") == QLatin1String("MALA")) {
            s.error("Nombre no admitido");
            return false;
        }
        auto& st = vuk::db().prepare("tstcab_nom",
                                     "INSERT INTO [TSTNOM] ([CabCod], [NomDes]) VALUES (?, ?)");
        st.bindAll({s["CabCod"], s["NomDes"]});
        return st.execute() == data::kRow;
    });
    d.key("CabCod", num(), Mask("999"), "Código");
    d.field("CabDes", txt(20), caps(20), "Cabezal");
    d.field("NomDes", txt(20), caps(20), "Nombre");
    d.confirmField();
    registerRecord(d);
    Driver t = Driver::launch("tstcab");
    ASSERT_TRUE(t.open());
    t.type("CabCod", "1").tab().type("CabDes", "uno").tab().type("NomDes", "mala").tab();
    EXPECT_EQ(svc.lastError(), "Nombre no admitido");
    EXPECT_EQ(t.screen().mode(), "INS");
    t.type("NomDes", "buena");
    EXPECT_EQ(t.text("CabDes"), "UNO");  // what was typed stays
    t.tab();
    t.type("CabCod", "2").tab();  // a field of the section: the commit point
    EXPECT_EQ(seen("SELECT CabCod FROM TSTCAB", other.get()), QStringList{"1"});
    EXPECT_EQ(seen("SELECT CabDes FROM TSTCAB", other.get()), QStringList{"UNO"});
    EXPECT_EQ(seen("SELECT NomDes FROM TSTNOM", other.get()), QStringList{"BUENA"});
    t.close();
}

// A screen handed the keys of a line it opens on, none of which the clerk
// types: the line is read under lock as the screen opens, shown as stored,
// and a line another desk holds is refused before anything is typed into
// it, the screen closing.
TEST_F(SectionsTest, AKeyTheClerkCannotTypeIsReadAsTheScreenOpens) {
    exec("INSERT INTO TSTCAB (CabCod, CabDes) VALUES (1, 'CABEZAL')");
    exec("INSERT INTO TSTSUB (CabCod, SubCod, SubDes) VALUES (1, 1, 'A'), (1, 2, 'B')");
    RecordDef d("tstlin", "TstLin", "Línea", 9904);
    d.args({"CabCod", "SubCod"}).openOnKey();
    d.section(1, "TSTCAB");
    d.key("CabCod", num(), Mask("999"), "Cabezal").readOnly();
    d.field("CabDes", txt(20), caps(20), "Nombre").readOnly();
    d.confirmField();
    d.section(2, "TSTSUB");
    d.key("SubCod", num(), Mask("999"), "Línea").readOnly();
    d.field("SubDes", txt(20), caps(20), "Detalle");
    d.confirmField();
    registerRecord(d);
    {
        Value cab(1), sub(2);
        ASSERT_TRUE(call("tstlin", {cab, sub}));
        Driver t = Driver::of("tstlin");
        ASSERT_TRUE(t.open());
        EXPECT_EQ(t.screen().mode(), "UPD");
        EXPECT_EQ(t.text("SubDes"), "B");  // as stored, not blank
        EXPECT_EQ(t.screen().focus(), (Focus{Focus::Field, t.screen().fieldIndex("SubDes")}));
        EXPECT_TRUE(errors().empty());
        t.record().closeBox();
        ASSERT_FALSE(t.open());
    }
    ASSERT_TRUE(other->begin());
    auto& hold = other->prepare("hold_sub",
                                "SELECT [SubDes] FROM [TSTSUB] WITH (UPDLOCK) WHERE [CabCod] = 1 "
                                "AND [SubCod] = 1");
    ASSERT_EQ(hold.fetchFirst(), data::kRow);
    hold.close();
    Value cab(1), sub(1);
    ASSERT_TRUE(call("tstlin", {cab, sub}));
    EXPECT_EQ(errors(), std::vector<QString>{"Registro reservado por otro"});
    EXPECT_FALSE(Driver::of("tstlin").open());
    EXPECT_FALSE(db->inTransaction());
    other->rollback();
}

TEST_F(SectionsTest, ADeleteCheckWithoutAColumnMatchesTheWholeKey) {
    exec("INSERT INTO TSTSUB (CabCod, SubCod, SubDes) VALUES (1, 1, 'A'), (2, 1, 'B')");
    exec("INSERT INTO TSTREF (RefCod, CabCod, SubCod) VALUES (10, 2, 1)");
    RecordDef d("tstsub", "TstSub", "Subcabezales", 9902);
    d.args({"CabCod", "SubCod"});
    d.section(1, "TSTSUB").check("TSTREF", QString(), {"RefCod"}, " Referencias ");
    d.key("SubCod", num(), Mask("999"), "Código");
    d.field("SubDes", txt(20), caps(20), "Nombre");
    d.confirmField();
    registerRecord(d);
    for (int cab : {2, 1}) {
        SCOPED_TRACE(cab);
        svc.errors.clear();
        svc.boxAnswers = {kAnswerYes};
        Value a(cab), b(1);
        Driver t = Driver::launch("tstsub", a);
        ASSERT_TRUE(t.open());
        EXPECT_EQ(t.text("SubCod"), "1");
        t.click("Eliminar");
        EXPECT_EQ(svc.lastError(),
                  cab == 2 ? QStringLiteral("Eliminación no válida, hay información en Referencias")
                           : QString());
        t.close();
    }
    EXPECT_EQ(seen("SELECT CabCod FROM TSTSUB ORDER BY CabCod", other.get()), QStringList{"2"});
}

TEST_F(SectionsTest, TheLinesKeyIsReadAfterAConfirmThatFoundTheCursorOnIt) {
    // A header with its lines; a line's code checks itself (9 is refused).
    RecordDef d("tstcabsub", "TstCabSub", "Cabezales y Líneas", 9903);
    d.section(1, "TSTCAB");
    d.key("CabCod", num(), Mask("999"), "Código");
    d.field("CabDes", txt(20), caps(20), "Cabezal");
    d.confirmField();
    d.section(2, "TSTSUB");
    d.key("SubCod", num(), Mask("999"), "Línea").check([](Screen& s) {
        if (s["SubCod"].toInt() != 9) return true;
        s.error("Línea no admitida");
        return false;
    });
    d.field("SubDes", txt(20), caps(20), "Nombre");
    registerRecord(d);
    Driver t = Driver::launch("tstcabsub");
    ASSERT_TRUE(t.open());
    t.type("CabCod", "1").tab().type("CabDes", "uno").tab();
    // The cursor stands on the line's code: confirming writes the header
    // and leaves the code to be read when the first line is typed.
    t.record().confirm();
    t.type("SubCod", "9").tab();
    EXPECT_EQ(svc.lastError(), "Línea no admitida");
    svc.errors.clear();
    t.type("SubCod", "5").tab().type("SubDes", "cinco").tab();
    t.record().confirm();
    t.type("SubCod", "6").tab().type("SubDes", "seis").tab();
    t.record().confirm();
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    t.close();
    EXPECT_EQ(seen("SELECT CabDes FROM TSTCAB", other.get()), QStringList{"UNO"});
    EXPECT_EQ(seen("SELECT SubDes FROM TSTSUB ORDER BY SubCod", other.get()),
              (QStringList{"CINCO", "SEIS"}));
}

}  // namespace
}  // namespace vuk::ui::test
