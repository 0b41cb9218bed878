// The folder writers on both engines, as two workstations use them: new
// numbers, linking a purchase order, closing, the mark, replicating and
// deleting. Each re-reads the folder under lock and writes all or nothing.

#include "folders/folder.h"
#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

// The empty date as the engines store it.
const QString kEmptyDay = "1753-01-01";

class WritersTest : public FoldersTest {
  protected:
    void fill() override {
        openOther();
        addSupplier(77, "PROVEEDOR SETENTA Y SIETE");
        addFolder({"CI02", 5, "BORRADOR", -2, 1});
        addFolder({"CI02", 8, "OTRO BORRADOR", -2});
        addFolder({"CI02", 9, "PENDIENTE", 0, 1, "ORDC", 3, 77});
        addDocument("ORDC", 1, 77, 0, "1500.00");
        addDocument("ORDC", 2, 77, 0, "200.00");
        addDocument("ORDC", 4, 77, -1, "10.00");  // not confirmed
    }
    void TearDown() override {
        setWriteFault({});
        FoldersTest::TearDown();
    }
    // The folder an order carries, "TYPE NUMBER".
    QString orderFolder(int nro) {
        return scalar("SELECT CarpTipo FROM CDOCUM WHERE CDocuTip = 'ORDC' AND CDocuNro = ?",
                      {nro}) +
               " " +
               scalar("SELECT CarpNro FROM CDOCUM WHERE CDocuTip = 'ORDC' AND CDocuNro = ?", {nro});
    }
};

TEST_F(WritersTest, TwoWorkstationsAddingFoldersOfOneTypeGetTwoNumbers) {
    VUK_SKIP_WITHOUT_ENGINE();
    std::vector<int> numbers;
    for (int i = 0; i < 4; ++i) {
        data::Database& d = i % 2 ? *other : *db;
        Folder f;
        f.tipo = "CI02";
        f.des = QString("NUEVA %1").arg(i);
        f.stat = -2;
        QString error;
        ASSERT_TRUE(create(d, f, &error)) << error.toStdString();
        numbers.push_back(f.nro);
    }
    EXPECT_EQ(numbers, (std::vector<int>{10, 11, 12, 13}));
    // A type of its own counts from 1.
    Folder f;
    f.tipo = "CI05";
    QString error;
    ASSERT_TRUE(create(*other, f, &error));
    EXPECT_EQ(f.nro, 1);

    // A number taken between the drawing and the writing is drawn again.
    bool once = true;
    setWriteFault([&](const QString& step) {
        if (step == "folders_add" && once) {
            once = false;
            exec("INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1) VALUES ('CI02', 14, 'OTRO')");
        }
        return true;
    });
    Folder g;
    g.tipo = "CI02";
    ASSERT_TRUE(create(*db, g, &error)) << error.toStdString();
    EXPECT_EQ(g.nro, 15);
    EXPECT_EQ(columnOf("CarpDes1", "CI02", 14), "OTRO");
}

TEST_F(WritersTest, AFolderBeingAddedElsewhereHoldsItsNumberUntilItIsSaved) {
    VUK_SKIP_WITHOUT_ENGINE();
    data::Transaction hold(*other);
    Folder mine;
    mine.tipo = "CI02";
    QString error;
    ASSERT_TRUE(create(*other, mine, &error)) << error.toStdString();
    EXPECT_EQ(mine.nro, 10);
    // Not yet committed: the other workstation's folder is not given away,
    // and nothing is written here.
    Folder theirs;
    theirs.tipo = "CI02";
    EXPECT_FALSE(create(*db, theirs, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(db->inTransaction());
    ASSERT_TRUE(hold.commit());
    ASSERT_TRUE(create(*db, theirs, &error)) << error.toStdString();
    EXPECT_EQ(theirs.nro, 11);
}

TEST_F(WritersTest, AnOrderIsLinkedOnceAndBothRowsChangeTogether) {
    VUK_SKIP_WITHOUT_ENGINE();
    QString error;
    // The order is linked to one folder; a second folder is refused it.
    ASSERT_TRUE(linkOrder(*db, "CI02", 5, "ORDC", 1, 77, &error)) << error.toStdString();
    EXPECT_EQ(statusOf("CI02", 5), "0");
    EXPECT_EQ(columnOf("CarpDTipo", "CI02", 5) + " " + columnOf("CarpDNro", "CI02", 5) + " " +
                  columnOf("CarpDCuent", "CI02", 5),
              "ORDC 1 77");
    EXPECT_EQ(orderFolder(1), "CI02 5");
    EXPECT_FALSE(linkOrder(*other, "CI02", 8, "ORDC", 1, 77, &error));
    EXPECT_EQ(error, kOrderTaken);
    EXPECT_EQ(statusOf("CI02", 8), "-2");
    // The same folder twice: the second order stays free.
    EXPECT_FALSE(linkOrder(*other, "CI02", 5, "ORDC", 2, 77, &error));
    EXPECT_EQ(error, kHasOrder);
    EXPECT_EQ(orderFolder(2), " 0");
    // An order not confirmed, or gone.
    EXPECT_FALSE(linkOrder(*db, "CI02", 8, "ORDC", 4, 77, &error));
    EXPECT_EQ(error, kOrderUnconfirmed);
    EXPECT_FALSE(linkOrder(*db, "CI02", 8, "ORDC", 5, 77, &error));
    EXPECT_EQ(error, kOrderGone);

    // Held by another workstation: refused at once, nothing changed.
    {
        data::Transaction hold(*other);
        auto& lock = other->prepare("hold_order",
                                    "SELECT CDocuNro FROM CDOCUM WITH (UPDLOCK) WHERE CDocuTip = "
                                    "'ORDC' AND CDocuNro = 2 AND Nro_acreed = 77");
        ASSERT_EQ(lock.fetchFirst(), data::kRow);
        lock.close();
        EXPECT_FALSE(linkOrder(*db, "CI02", 8, "ORDC", 2, 77, &error));
        // The row on PostgreSQL; the whole file on SQLite, after a while.
        if (vuk::test::usingPg()) {
            EXPECT_EQ(error, data::kHeldMessage);
        }
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(statusOf("CI02", 8), "-2");
        EXPECT_FALSE(db->inTransaction());
        ASSERT_TRUE(hold.commit());
    }
    // The order's half fails: the folder keeps its status too.
    setWriteFault([](const QString& step) { return step != "folders_link_order"; });
    EXPECT_FALSE(linkOrder(*db, "CI02", 8, "ORDC", 2, 77, &error));
    EXPECT_EQ(statusOf("CI02", 8), "-2");
    EXPECT_EQ(columnOf("CarpDNro", "CI02", 8), "0");
    EXPECT_EQ(orderFolder(2), " 0");
    setWriteFault({});
    ASSERT_TRUE(linkOrder(*db, "CI02", 8, "ORDC", 2, 77, &error)) << error.toStdString();
    EXPECT_EQ(orderFolder(2), "CI02 8");
}

TEST_F(WritersTest, ClosingRereadsTheFolderAndStampsItsDay) {
    VUK_SKIP_WITHOUT_ENGINE();
    const Date day{2026, 12, 27};
    QString error;
    // "S": a folder below 0 is refused, and the closing day stays empty.
    EXPECT_FALSE(close(*db, "CI02", 5, "P", true, day, 7, &error));
    EXPECT_EQ(error, kNotOpen);
    EXPECT_TRUE(columnOf("CarpFchCie", "CI02", 5).startsWith(kEmptyDay));
    EXPECT_EQ(statusOf("CI02", 5), "-2");
    // "N" closes it all the same, and the audit line names the letter.
    ASSERT_TRUE(close(*db, "CI02", 5, "P", false, day, 7, &error)) << error.toStdString();
    EXPECT_EQ(statusOf("CI02", 5), "2");
    EXPECT_EQ(audits("Cierre P de la carpeta CI02 5"), 1);
    EXPECT_FALSE(db->inTransaction());
    // Closed at one workstation, refused at the other.
    ASSERT_TRUE(asOther([&](data::Database& d) {
        return close(d, "CI02", 9, "T", true, day, 8, &error);
    })) << error.toStdString();
    EXPECT_FALSE(close(*db, "CI02", 9, "P", false, day.addDays(1), 7, &error));
    EXPECT_EQ(error, kNotOpen);
    const QString closedOn =
        scalar("SELECT CarpFchCie FROM FOLDER WHERE CarpTipo = 'CI02' AND CarpNro = 9");
    EXPECT_TRUE(closedOn.startsWith("2026-12-27")) << closedOn.toStdString();
    EXPECT_EQ(audits("Cierre T de la carpeta CI02 9"), 1);
    // The audit line fails: neither the status nor the day is kept.
    setWriteFault([](const QString& step) { return step != "folders_close_audit"; });
    EXPECT_FALSE(close(*db, "CI02", 8, "T", false, day, 7, &error));
    EXPECT_EQ(statusOf("CI02", 8), "-2");
    EXPECT_TRUE(columnOf("CarpFchCie", "CI02", 8).startsWith(kEmptyDay));
}

TEST_F(WritersTest, TheClosingProgramShowsWhatItWillChangeAndRefusesAClosedFolder) {
    VUK_SKIP_WITHOUT_ENGINE();
    Value flag = Value(Text(1, u"S"));
    call("pcimpcierre", {Value(Text(4, u"CI02")), Value(9), "P", "S", flag});
    EXPECT_EQ(flag.str(), "S");
    EXPECT_EQ(errors(), QStringList({"Carpeta CI02 9: estado 0 a 2, cierre P del 27/12/2026"}));
    EXPECT_EQ(statusOf("CI02", 9), "2");
    clearLog();
    call("pcimpcierre", {Value(Text(4, u"CI02")), Value(9), "T", "S", Value(Text(1, u"N"))});
    EXPECT_EQ(boxes(), QStringList({QString(kCompany) + ": " + kNotOpen}));
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(WritersTest, TheMarkTogglesOnALinkedOpenFolderOnly) {
    VUK_SKIP_WITHOUT_ENGINE();
    call("pcimpflag", {Value(Text(4, u"CI02")), Value(9)});
    EXPECT_EQ(columnOf("CarpMarca", "CI02", 9), "S");
    EXPECT_EQ(statusOf("CI02", 9), "0");
    call("pcimpflag", {Value(Text(4, u"CI02")), Value(9)});
    EXPECT_EQ(columnOf("CarpMarca", "CI02", 9), "");
    EXPECT_EQ(boxes(), QStringList({QString(kCompany) + ": Carpeta marcada",
                                    QString(kCompany) + ": Carpeta desmarcada"}));
    EXPECT_EQ(audits("%arcó la carpeta CI02 9"), 2);
    clearLog();
    call("pcimpflag", {Value(Text(4, u"CI02")), Value(5)});
    EXPECT_EQ(boxes(), QStringList({QString(kCompany) + ": " + kNotOpen}));
    EXPECT_EQ(columnOf("CarpMarca", "CI02", 5), "");
}

TEST_F(WritersTest, ReplicatingCopiesIntoTheNextNumber) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("UPDATE FOLDER SET CarpFch2 = ? WHERE CarpTipo = 'CI02' AND CarpNro = 9",
         {Date(2027, 2, 1)});
    Value tipo = Value(Text(4, u"CI02")), nro = Value(9);
    call("pcarprep", {tipo, nro});
    EXPECT_EQ(tipo.str() + " " + nro.str(), "CI02 10");
    EXPECT_EQ(statusOf("CI02", 10), "-2");
    EXPECT_EQ(columnOf("CarpDes1", "CI02", 10), "PENDIENTE");
    EXPECT_EQ(columnOf("CarpDepo", "CI02", 10), "1");
    EXPECT_EQ(columnOf("CarpDNro", "CI02", 10), "0");
    EXPECT_EQ(columnOf("CarpDTipo", "CI02", 10), "");
    EXPECT_TRUE(columnOf("CarpFch2", "CI02", 10).startsWith("2027-02-01"));
    // Another family starts at 0.
    addFolder({"CE01", 3, "EXPORTA", 1});
    Value etipo = Value(Text(4, u"CE01")), enro = Value(3);
    call("pcarprep", {etipo, enro});
    EXPECT_EQ(enro.str(), "4");
    EXPECT_EQ(statusOf("CE01", 4), "0");
}

TEST_F(WritersTest, DeletingIsRefusedWhileAPurchaseDocumentCarriesTheFolder) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec(
        "INSERT INTO CARRUB (CarpTipo, CarpNro, CRubSis, CRubCod, CRubImpo, CRubMone) VALUES "
        "('CI02', 9, 'CEX', 4, 100, 2)");
    addDocument("FC", 15, 77, 0, "300.00", "CI02", 9);
    Value result = Value(0);
    call("pdelcarpeta", {Value(Text(4, u"CI02")), Value(9), result});
    EXPECT_EQ(result.toInt(), 1);
    EXPECT_EQ(errors(),
              QStringList({"Eliminación no válida, hay información en Documentos de Compra"}));
    EXPECT_EQ(statusOf("CI02", 9), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM CARRUB"), "1");
    exec("DELETE FROM CDOCUM WHERE CDocuTip = 'FC'");
    clearLog();
    call("pdelcarpeta", {Value(Text(4, u"CI02")), Value(9), result});
    EXPECT_EQ(result.toInt(), 0);
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(statusOf("CI02", 9), "<none>");
    EXPECT_EQ(scalar("SELECT count(*) FROM CARRUB"), "0");
    // Gone meanwhile: said, and refused.
    call("pdelcarpeta", {Value(Text(4, u"CI02")), Value(9), result});
    EXPECT_EQ(result.toInt(), 1);
    EXPECT_EQ(errors(), QStringList({kFolderGone}));
}

}  // namespace
}  // namespace vuk::folders::test
