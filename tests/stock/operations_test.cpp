// Confirming, deleting, numbering and posting transfers, alone and from two
// workstations at once.

#include "tests/stock/fixture.h"

namespace vuk::stock::test {

TEST_F(StockTest, AConfirmationMovesStockExactlyOrNotAtAll) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1});
    addLine("TING", 1, 1, 100, "2.0001", "10");
    addLine("TING", 1, 2, 200, "0.3333", "1.5");
    exec("INSERT INTO EXISTE (ExisTipo, ExisNro, Cod_prod, ExisCant) VALUES ('D', 1, 100, ?)",
         {n("5", 4)});

    // A fault after the first line's movement: nothing stays.
    setFault([](const QString& step) { return step != "line"; });
    QString error;
    EXPECT_FALSE(confirm(*db, "TING", 1, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(stockOf(1, 100), "5.0000");
    EXPECT_EQ(stockOf(2, 100), "");
    EXPECT_EQ(statusOf("TING", 1), -1);
    EXPECT_EQ(count("SELECT count(*) FROM STKMOV"), 0);
    EXPECT_FALSE(db->inTransaction());

    setFault(nullptr);
    ASSERT_TRUE(confirm(*db, "TING", 1, &error)) << error.toStdString();
    EXPECT_EQ(stockOf(1, 100), "2.9999");
    EXPECT_EQ(stockOf(2, 100), "2.0001");
    // Stock may go below zero.
    EXPECT_EQ(stockOf(1, 200), "-0.3333");
    EXPECT_EQ(stockOf(2, 200), "0.3333");
    EXPECT_EQ(statusOf("TING", 1), 0);
    EXPECT_EQ(count("SELECT count(*) FROM STKMOV WHERE MovTip = 'TING' AND MovNro = 1"), 2);
    EXPECT_EQ(value("SELECT MovCant FROM STKMOV WHERE MovLin = 2", {}, 4), "0.3333");

    // Confirmed once only.
    EXPECT_FALSE(confirm(*db, "TING", 1, &error));
    EXPECT_EQ(error, "El Trasiego ya fue confirmado");
    EXPECT_EQ(stockOf(2, 100), "2.0001");
}

TEST_F(StockTest, TwoWorkstationsActOnOneTransferOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    add({.tip = "TING", .nro = 1});
    addLine("TING", 1, 1, 100, "1", "10");
    add({.tip = "TEGR", .nro = 2});
    add({.tip = "TING", .nro = 3, .status = 0});
    addLine("TING", 3, 1, 100, "1", "10");

    QString e1, e2;
    EXPECT_TRUE(confirm(*db, "TING", 1, &e1));
    EXPECT_FALSE(confirm(*other, "TING", 1, &e2));
    EXPECT_EQ(stockOf(2, 100), "1.0000");

    EXPECT_TRUE(remove(*db, "TEGR", 2, 1, &e1));
    EXPECT_FALSE(remove(*other, "TEGR", 2, 1, &e2));
    EXPECT_EQ(e2, "No existe el trasiego TEGR 2");
    // A confirmed one, judged unconfirmed by a stale grid, is not deleted.
    EXPECT_FALSE(remove(*other, "TING", 1, 1, &e2));
    EXPECT_EQ(e2, "No se Puede Eliminar un Trasiego confirmado");

    EXPECT_TRUE(post(*db, "TING", 3, &e1)) << e1.toStdString();
    EXPECT_FALSE(post(*other, "TING", 3, &e2));
    EXPECT_EQ(e2, "La generación de asiento ya fue realizada");
    EXPECT_EQ(count("SELECT count(*) FROM CABAST"), 1);
}

TEST_F(StockTest, AHeldTransferWaitsThenIsReadAsItWasLeft) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    add({.tip = "TING", .nro = 1});
    addLine("TING", 1, 1, 100, "1", "10");
    // The first workstation confirms inside a transaction it has not ended.
    data::Transaction tx(*db);
    QString e1, e2;
    ASSERT_TRUE(confirm(*db, "TING", 1, &e1)) << e1.toStdString();
    other->setLockWait(100);
    EXPECT_FALSE(confirm(*other, "TING", 1, &e2));
    EXPECT_FALSE(e2.isEmpty());
    ASSERT_TRUE(tx.commit());
    EXPECT_FALSE(confirm(*other, "TING", 1, &e2));
    EXPECT_EQ(e2, "El Trasiego ya fue confirmado");
    EXPECT_EQ(stockOf(2, 100), "1.0000");
}

TEST_F(StockTest, TwoWorkstationsSavingOneTypeGetConsecutiveNumbers) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    add({.tip = "TMOV", .nro = 41});
    std::vector<int> numbers;
    for (int i = 0; i < 4; ++i) {
        Transfer t{.tip = "TMOV", .fch = kToday, .hora = "10:00", .depoOr = 1, .depoDe = 2};
        QString error;
        ASSERT_TRUE(
            saveNew(i % 2 ? *other : *db, t, {{n("100", 0), n("1", 4), n("2", 5)}}, false, &error))
            << error.toStdString();
        numbers.push_back(t.nro);
    }
    EXPECT_EQ(numbers, (std::vector<int>{42, 43, 44, 45}));
    EXPECT_EQ(count("SELECT count(*) FROM TRALIN WHERE RasiTip = 'TMOV'"), 4);
    EXPECT_EQ(stockOf(2, 100), "");

    // Saved confirmed, the stock moves with it.
    Transfer t{.tip = "TING", .fch = kToday, .hora = "10:00", .depoOr = 1, .depoDe = 2};
    QString error;
    ASSERT_TRUE(saveNew(*db, t, {{n("100", 0), n("3", 4), n("2", 5)}}, true, &error));
    EXPECT_EQ(t.nro, 1);
    EXPECT_EQ(statusOf("TING", 1), 0);
    EXPECT_EQ(stockOf(2, 100), "3.0000");
}

TEST_F(StockTest, APostingBalancesToTheCentAndConvertsADollarTransfer) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1, .status = 0});
    // 3 x 1.33333 = 3.99999 -> 4.00; 0.5 x 0.015 = 0.0075 -> 0.01.
    addLine("TING", 1, 1, 100, "3", "1.33333");
    addLine("TING", 1, 2, 200, "0.5", "0.015");
    add({.tip = "TEGR", .nro = 2, .status = 0, .depoOr = 2, .depoDe = 3, .moneda = 2});
    addLine("TEGR", 2, 1, 100, "2", "10.5");
    QString error;
    ASSERT_TRUE(post(*db, "TING", 1, &error)) << error.toStdString();
    ASSERT_TRUE(post(*db, "TEGR", 2, &error)) << error.toStdString();
    const QString first = value("SELECT RasiNAsie FROM TRASIE WHERE RasiTip = 'TING'");
    const QString second = value("SELECT RasiNAsie FROM TRASIE WHERE RasiTip = 'TEGR'");
    EXPECT_EQ(first, "1");
    EXPECT_EQ(second, "2");
    EXPECT_EQ(value("SELECT Tipo_diari FROM CABAST WHERE Nro_asient = 1"), "4");
    EXPECT_EQ(value("SELECT Tmn_debe FROM CABAST WHERE Nro_asient = 1", {}, 2), "4.01");
    // Debit the destination's account, credit the origin's.
    EXPECT_EQ(value("SELECT LAsiDebe FROM LINAST WHERE Nro_asient = 1 AND Cod_imputa = ?",
                    {n("1301.02", 2)}, 2),
              "4.01");
    EXPECT_EQ(value("SELECT LAsiHaber FROM LINAST WHERE Nro_asient = 1 AND Cod_imputa = ?",
                    {n("1301.01", 2)}, 2),
              "4.01");
    // 21.00 dollars at 40.1234 = 842.5914 -> 842.59.
    EXPECT_EQ(value("SELECT sum(LAsiDebe) FROM LINAST WHERE Nro_asient = 2", {}, 2), "842.59");
    EXPECT_EQ(value("SELECT sum(LAsiHaber) FROM LINAST WHERE Nro_asient = 2", {}, 2), "842.59");
}

TEST_F(StockTest, APostingIsRefusedWithOneLineNamingWhatIsMissing) {
    VUK_SKIP_WITHOUT_ENGINE();
    lockDate = Date(2026, 12, 1);
    struct Case {
        Row row;
        const char* message;
    };
    exec("DELETE FROM STKCTA WHERE Cod_deposi = 3");
    // Depot 4's account is none of the chart's.
    exec("INSERT INTO STKCTA (Cod_deposi, Cod_imputa) VALUES (4, ?)", {n("1301.09", 2)});
    const std::vector<Case> cases = {
        {{.tip = "TING", .nro = 1, .status = -1}, "El Trasiego no ha sido confirmado"},
        // The lock date is tested before the entry number.
        {{.tip = "TING", .nro = 2, .status = 0, .fch = Date(2026, 11, 30), .nasie = 5},
         "Feha de emisión menor que fecha de bloqueo de datos"},
        {{.tip = "TING", .nro = 3, .status = 0, .nasie = 5},
         "La generación de asiento ya fue realizada"},
        {{.tip = "TING", .nro = 4, .status = 0, .depoDe = 3},
         "No hay cuenta de stock para el depósito 3"},
        {{.tip = "TING", .nro = 5, .status = 0, .fch = Date(2026, 12, 26), .moneda = 2},
         "No hay cotización de la moneda 2 para el 26/12/2026"},
        {{.tip = "TING", .nro = 7, .status = 0, .depoOr = 4},
         "La cuenta 1301.09 no existe en el plan de cuentas: no se graba el asiento de TING 7"},
        {{.tip = "TING", .nro = 6, .status = 3}, nullptr},
    };
    for (const Case& c : cases) {
        add(c.row);
        addLine("TING", c.row.nro, 1, 100, "1", "1");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.nro);
        QString error;
        EXPECT_EQ(post(*db, "TING", c.row.nro, &error), c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(error, QString::fromUtf8(c.message));
        }
    }
    EXPECT_EQ(count("SELECT count(*) FROM CABAST"), 1);
    EXPECT_EQ(value("SELECT RasiNAsie FROM TRASIE WHERE RasiNro = 4"), "0");
}

TEST_F(StockTest, DeletingAMovementHoldsToItsOriginBranch) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TMOV", .nro = 1, .depoOr = 3, .depoDe = 1});
    add({.tip = "TING", .nro = 2, .depoOr = 3, .depoDe = 1});
    addLine("TMOV", 1, 1, 100, "1", "1");
    QString error;
    EXPECT_FALSE(remove(*db, "TMOV", 1, 1, &error));
    EXPECT_EQ(error, "No se Puede Eliminar un Trasiego de Movimiento de otra Sucursal");
    EXPECT_TRUE(remove(*db, "TING", 2, 1, &error));
    EXPECT_TRUE(remove(*db, "TMOV", 1, 2, &error));
    EXPECT_EQ(count("SELECT count(*) FROM TRASIE"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM TRALIN"), 0);
}

TEST_F(StockTest, TheOriginBranchIsTheDepotsHoweverTheDepotIsHanded) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        Value depot;
        int branch;
    };
    // Asked one after another on the one statement, a known depot between
    // unknown ones: each answer is its own depot's.
    const Case cases[] = {
        {Value(3), 2},
        {Value(1), 1},
        {Value(99), 0},
        {Value(Num::fromRaw(300, 2)), 2},  // 3.00
        {Value(Num::fromRaw(0, 0)), 0},
        {Value(Text(3, u"3")), 2},
        {Value(Text(3)), 0},
        {Value(2), 1},
    };
    for (const Case& c : cases) {
        Value depot = c.depot;
        Value branch = Value(7);  // what the row held before
        ASSERT_TRUE(vuk::call("pgetsude", {depot, branch}));
        EXPECT_EQ(branch.toInt(), c.branch) << depot.str().toStdString();
        EXPECT_EQ(depot, c.depot);
        EXPECT_EQ(branchOf(*db, int(c.depot.toInt())), c.branch);
    }
}

TEST_F(StockTest, TheAssociatedDocumentAndTheFolderChangeUnderTheirRules) {
    VUK_SKIP_WITHOUT_ENGINE();
    add({.tip = "TING", .nro = 1});
    add({.tip = "TING", .nro = 2, .status = 0});
    add({.tip = "TING", .nro = 3, .status = 0, .carp = "CI01"});
    exec("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('ORDT', 12)");
    QString error;
    EXPECT_TRUE(reassociate(*db, "TING", 1, "FC", 77, &error));
    EXPECT_EQ(value("SELECT RasiAfcTip FROM TRASIE WHERE RasiNro = 1"), "FC");
    EXPECT_FALSE(reassociate(*db, "TING", 2, "FC", 77, &error));
    EXPECT_EQ(error, "No se Puede Cambiar el Asociado a un Trasiego confirmado");
    EXPECT_TRUE(linkFolder(*db, "TING", 2, "ORDT", 12, &error)) << error.toStdString();
    EXPECT_EQ(value("SELECT CarpNro FROM TRASIE WHERE RasiNro = 2"), "12");
    EXPECT_FALSE(linkFolder(*db, "TING", 2, "ORDT", 13, &error));
    EXPECT_EQ(error, "No existe la carpeta ORDT 13");
    EXPECT_FALSE(linkFolder(*db, "TING", 3, "ORDT", 12, &error));
    EXPECT_EQ(error, "Else tipo de carpeta tiene que ser ORDT o Nulo");
    EXPECT_FALSE(linkFolder(*db, "TING", 2, "CI01", 1, &error));
    EXPECT_EQ(error, "Else tipo de carpeta tiene que ser ORDT o Nulo");
}

}  // namespace vuk::stock::test
