// pgvifurc: a new folder numbered after the type's highest with its history
// line, and the delete refused while the folder has payments or documents.

#include "agency/parts.h"
#include "tests/agency/fixture.h"

namespace vuk::agency::test {
namespace {

class FolderTest : public vuk::test::Arranged<AgencyTest> {
  protected:
    void arrange() override {
        // Takes away the fixture's intercepts, so pgvifurc runs for real and its effects can be
        // read from the tables.
        Registry::instance().clearIntercepts();
        // The two types have different highest numbers, 41 and 7, so a number drawn across types
        // would show.
        addFolder({"GESA", 41, 40});
        addFolder({"GEPR", 7, 40});
    }
    QString count(const QString& table, const QString& tipo, int nro) {
        // A table name can't be a bound parameter, so it is joined into the SQL, and into the key
        // as well to keep one statement per table.
        auto& st = db->prepare("count_" + table, "SELECT count(*) FROM " + table +
                                                     " WHERE CarpTipo = ? AND CarpNro = ?");
        st.bindAll({Text(4, tipo), nro});
        const QString n = st.fetchFirst() == data::kRow ? st.str(0) : "?";
        st.close();
        return n;
    }
};

TEST_F(FolderTest, ANewFolderTakesTheTypesNextNumberAndAHistoryLine) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Plays the entry screen whenever pgvifurc opens it; both rounds of the loop below rely on it.
    host.script("tgesfol", [](Driver& r) {
        EXPECT_EQ(r.screen().mode(), "INS");
        r.focus("CarpDes1").type("CarpDes1", "poliza").tab();
        r.click("Confirmar");
        r.close();
    });
    // The second round must count on from the 42 that the first one saved.
    for (int expected : {42, 43}) {
        Value type(Text(4, u"GESA")), number(0);
        call("pgvifurc", {type, number, "INS"});
        EXPECT_EQ(count("FOLDER", "GESA", expected), "1") << expected;
        EXPECT_EQ(count("GESHIS", "GESA", expected), "1") << expected;
    }
    // GEPR stands at 7, so an 8 would mean that adding to GESA had touched the other type.
    EXPECT_EQ(count("FOLDER", "GEPR", 8), "0");
    // A type outside the 27 is refused.
    clearLog();
    Value other(Text(4, u"CI02")), zero(0);
    call("pgvifurc", {other, zero, "INS"});
    EXPECT_EQ(errors(), QStringList{QString::fromUtf8("El tipo de carpeta no es de Gestoría")});
}

TEST_F(FolderTest, TwoWorkstationsAddingAFolderOfOneTypeGetTwoNumbers) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    // 42 is the number this workstation would hold had it drawn one when its entry opened, so the
    // two would collide unless drawing waits for the save.
    auto otherAdds = [&] {
        auto& st = other->prepare("other_add",
                                  "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1, CarpStat) "
                                  "VALUES ('GESA', 42, 'OTRA', 0)");
        return st.execute();
    };
    // PostgreSQL: the other workstation saves its folder while this one
    // types, so the number is drawn when saving. SQLite has one writer: the
    // open entry holds the file and the other saves afterwards.
    const bool pg = db->engine() == data::Engine::PostgreSQL;
    host.script("tgesfol", [&](Driver& r) {
        r.focus("CarpDes1").type("CarpDes1", "mia").tab();
        if (pg) {
            EXPECT_EQ(otherAdds(), data::kRow);
        }
        r.click("Confirmar");
        r.close();
    });
    Value type(Text(4, u"GESA")), number(0);
    call("pgvifurc", {type, number, "INS"});
    auto& st = db->prepare("descriptions",
                           "SELECT CarpNro, CarpDes1 FROM FOLDER WHERE CarpTipo "
                           "= 'GESA' ORDER BY CarpNro");
    QStringList rows;
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        rows << st.str(0) + " " + st.str(1);
    st.close();
    if (!pg) {
        // The typed "mia" is stored in capitals. Folder 41 has no description, which leaves the
        // blank after its number.
        EXPECT_EQ(rows, QStringList({"41 ", "42 MIA"}));
        // This workstation has saved 42 by now, so the other's fixed 42 runs into the key.
        EXPECT_EQ(otherAdds(), data::kDuplicate);
        return;
    }
    EXPECT_EQ(rows, QStringList({"41 ", "42 OTRA", "43 MIA"}));
    EXPECT_EQ(count("GESHIS", "GESA", 43), "1");
}

TEST_F(FolderTest, TheDeleteIsRefusedWhileThePaymentsOrDocumentsStay) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec(
        "INSERT INTO GESPAG (CarpTipo, CarpNro, GPagLin, GPagImpo, GPagStat) VALUES ('GESA', 41, "
        "1, 100, 0)");
    // The note doesn't block the delete. It is there to show, at the end, that it goes together
    // with the folder.
    exec("INSERT INTO GESOBS (CarpTipo, CarpNro, GObsTxt) VALUES ('GESA', 41, 'nota')");
    Value type(Text(4, u"GESA")), number(41);
    call("pgvifurc", {type, number, "DLT"});
    EXPECT_EQ(errors(),
              QStringList{QString::fromUtf8("Eliminación no válida, hay información en Pagos")});
    EXPECT_EQ(count("FOLDER", "GESA", 41), "1");
    exec("DELETE FROM GESPAG");
    // The payment is gone, so the refusal that follows can only come from this link to a document.
    exec("INSERT INTO DOCCAR (DocuTip, DocuNro, CarpTipo, CarpNro) VALUES ('FCRE', 5, 'GESA', 41)");
    clearLog();
    call("pgvifurc", {type, number, "DLT"});
    EXPECT_EQ(errors().size(), 1);
    EXPECT_EQ(count("FOLDER", "GESA", 41), "1");
    exec("DELETE FROM DOCCAR");
    clearLog();
    // With payment and link both removed the same call succeeds, which shows that the two refusals
    // left the folder fit to be deleted.
    call("pgvifurc", {type, number, "DLT"});
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(count("FOLDER", "GESA", 41), "0");
    EXPECT_EQ(count("GESOBS", "GESA", 41), "0");
}

}  // namespace
}  // namespace vuk::agency::test
