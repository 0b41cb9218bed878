// The export folder's writers on both engines, as two workstations use
// them: confirming the shipment, closing, linking an order, assigning cost
// and refund. Each re-reads the folder under lock and tests the console's
// rule again.

#include "folders/exports.h"
#include "folders/folder.h"
#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

class ExportWritersTest : public FoldersTest {
  protected:
    void fill() override {
        openOther();
        addType("CE01");
        addFolder({"CE01", 1, "PENDIENTE", 0});
        addFolder({"CE01", 2, "EMBARCADA", 1, 0, "PEDI", 40, 5});
        addFolder({"CE01", 3, "CERRADA", 2});
        exec("UPDATE FOLDER SET CarpFch2 = ? WHERE CarpTipo = 'CE01' AND CarpNro = 2", {kToday});
    }
    void orderLine(int nro, int line, int prod, const char* qty, const char* price) {
        exec(
            "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, "
            "Por_iva, DocuBoniLi, DocuORDEN) VALUES ('PEDI', ?, ?, ?, ?, ?, 0, 0, 0)",
            {nro, line, Num(prod), *Num::parse(QString(qty), 4), *Num::parse(QString(price), 5)});
    }
    QStringList costs(const char* column = "CExpCosto") {
        QStringList out;
        auto& st = db->prepare(QString("costs_") + column,
                               QString("SELECT Cod_prod, %1 FROM CEXPRO WHERE CarpTipo = 'CE01' "
                                       "AND CarpNro = 2 ORDER BY Cod_prod")
                                   .arg(column));
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << st.str(0) + "=" + st.num(1, 2).toString();
        st.close();
        return out;
    }
};

TEST_F(ExportWritersTest, TwoWorkstationsConfirmingOrClosingOneFolder) {
    VUK_SKIP_WITHOUT_ENGINE();
    QString error;
    const Date day{2026, 12, 20};
    // Confirmed at the other workstation first: refused here by the stored row.
    ASSERT_TRUE(asOther([&](data::Database& o) {
        return confirmShipment(o, "CE01", 1, day, 8, &error);
    })) << error.toStdString();
    EXPECT_FALSE(confirmShipment(*db, "CE01", 1, kToday, 7, &error));
    EXPECT_EQ(error, kNotShippable);
    EXPECT_EQ(statusOf("CE01", 1), "1");
    // The shipment date was empty: it took the confirming day.
    EXPECT_TRUE(columnOf("CarpFch2", "CE01", 1).startsWith("2026-12-20"));
    EXPECT_EQ(audits("Embarque de la carpeta CE01 1"), 1);
    // A shipment date already given stays.
    exec("UPDATE FOLDER SET CarpStat = 0 WHERE CarpTipo = 'CE01' AND CarpNro = 1");
    ASSERT_TRUE(confirmShipment(*db, "CE01", 1, kToday, 7, &error));
    EXPECT_TRUE(columnOf("CarpFch2", "CE01", 1).startsWith("2026-12-20"));

    // Held by the other workstation: refused at once, nothing changed.
    {
        data::Transaction hold(*other);
        Folder f;
        ASSERT_EQ(readLocked(*other, "CE01", 2, &f), QString());
        EXPECT_FALSE(closeExport(*db, "CE01", 2, kToday, 7, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(statusOf("CE01", 2), "1");
    }
    ASSERT_TRUE(asOther([&](data::Database& o) {
        return closeExport(o, "CE01", 2, day, 8, &error);
    })) << error.toStdString();
    EXPECT_FALSE(closeExport(*db, "CE01", 2, kToday, 7, &error));
    EXPECT_EQ(error, kNotClosable);
    EXPECT_EQ(statusOf("CE01", 2), "2");
    EXPECT_TRUE(columnOf("CarpFchCie", "CE01", 2).startsWith("2026-12-20"));
    // A pending folder is not closed.
    EXPECT_FALSE(closeExport(*db, "CE01", 3, kToday, 7, &error));
    EXPECT_EQ(error, kNotClosable);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_FALSE(other->inTransaction());
}

TEST_F(ExportWritersTest, TheProgramsRefuseWithTheConsolesMessages) {
    VUK_SKIP_WITHOUT_ENGINE();
    call("pcexpconf", {Value(Text(4, u"CE01")), Value(2)});
    EXPECT_EQ(boxes(), QStringList({QString(kCompany) + ": " + kNotShippable}));
    clearLog();
    call("pcexpcierre", {Value(Text(4, u"CE01")), Value(1), "T", "N"});
    ASSERT_EQ(svc.boxes.size(), 2u);  // the result, then the refusal
    EXPECT_TRUE(svc.boxes[0].text.contains("Resultado: 0.00"));
    EXPECT_EQ(svc.boxes[1].text, kNotClosable);
    EXPECT_EQ(statusOf("CE01", 1), "0");
    clearLog();
    // "P" shows the result and changes nothing.
    call("pcexpcierre", {Value(Text(4, u"CE01")), Value(2), "P", "N"});
    EXPECT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(statusOf("CE01", 2), "1");
    call("pcexpcierre", {Value(Text(4, u"CE01")), Value(2), "T", "N"});
    EXPECT_EQ(statusOf("CE01", 2), "2");
}

TEST_F(ExportWritersTest, TheCostIsSpreadToTheCentAndReplacedByASecondRun) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (int i = 1; i <= 3; ++i) orderLine(40, i, 100 + i, "1", "50");
    addDocument("FC", 10, 77, 0, "100.00", "CE01", 2);
    addDocument("FC", 11, 77, -1, "999.00", "CE01", 2);  // not confirmed: not counted
    QString error;
    ASSERT_TRUE(assignCost(*db, "CE01", 2, kToday, 7, &error)) << error.toStdString();
    EXPECT_EQ(costs(), QStringList({"101=33.33", "102=33.33", "103=33.34"}));
    EXPECT_EQ(costs("CExpVenta"), QStringList({"101=50.00", "102=50.00", "103=50.00"}));
    // The refund stays with its product when the cost is assigned again.
    ASSERT_TRUE(assignRefund(*db, "CE01", 2, *Num::parse(QString("10"), 2), 7, &error));
    EXPECT_EQ(costs("CExpReint"), QStringList({"101=5.00", "102=5.00", "103=5.00"}));
    addDocument("FC", 12, 77, 0, "50.00", "CE01", 2);
    // A document in dollars at the rate in force on the shipment date.
    exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (2, ?, 40)",
         {Date{2026, 12, 1}});
    addDocument("FC", 13, 77, 0, "1.00", "CE01", 2, 2);
    ASSERT_TRUE(assignCost(*db, "CE01", 2, kToday, 7, &error)) << error.toStdString();
    EXPECT_EQ(costs(), QStringList({"101=63.33", "102=63.33", "103=63.34"}));
    EXPECT_EQ(costs("CExpReint"), QStringList({"101=5.00", "102=5.00", "103=5.00"}));
    EXPECT_EQ(exportResult(*db, "CE01", 2).result().toString(), "-25.00");
    EXPECT_EQ(audits("Costo 190.00 asignado a la carpeta CE01 2"), 1);

    // A currency without a rate, a folder without order lines, a pending
    // folder: refused, the assignment kept.
    addDocument("FC", 14, 77, 0, "1.00", "CE01", 2, 3);
    EXPECT_FALSE(assignCost(*db, "CE01", 2, kToday, 7, &error));
    EXPECT_TRUE(error.contains("moneda 3")) << error.toStdString();
    EXPECT_EQ(costs(), QStringList({"101=63.33", "102=63.33", "103=63.34"}));
    exec("UPDATE FOLDER SET CarpStat = 1 WHERE CarpTipo = 'CE01' AND CarpNro = 3");
    EXPECT_FALSE(assignCost(*db, "CE01", 3, kToday, 7, &error));
    EXPECT_TRUE(error.contains("no tiene líneas de pedido")) << error.toStdString();
    EXPECT_FALSE(assignCost(*db, "CE01", 1, kToday, 7, &error));
    EXPECT_EQ(error, kNotShipped);
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(ExportWritersTest, TheCostProgramPreviewsInDebugAndWritesOnlyWhenTheClerkGoesOn) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (int i = 1; i <= 2; ++i) orderLine(40, i, 100 + i, "1", "10");
    addDocument("FC", 10, 77, 0, "10.00", "CE01", 2);
    const auto run = [](int nro, const char* debug) {
        call("pcexpascv", {Value(Text(4, u"CE01")), Value(nro), Value(kToday), debug});
    };
    svc.boxAnswers = {kAnswerNo};
    run(2, "S");
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_TRUE(svc.boxes[0].text.contains("101: venta 10.00, costo 5.00"));
    EXPECT_TRUE(costs().isEmpty());
    svc.boxAnswers = {kAnswerYes};
    run(2, "S");
    EXPECT_EQ(costs(), QStringList({"101=5.00", "102=5.00"}));
    // Without the flag it writes at once; a refusal goes to the error window.
    clearLog();
    run(1, "N");
    EXPECT_TRUE(svc.boxes.empty());
    EXPECT_EQ(errors(), QStringList({kNotShipped}));
}

TEST_F(ExportWritersTest, TheSpreadAddsUpToTheTotal) {
    struct Case {
        const char* total;
        std::vector<const char*> amounts;
        QStringList parts;
    };
    const Case cases[] = {
        {"100.00", {"1", "1", "1"}, {"33.33", "33.33", "33.34"}},
        {"0.01", {"1", "1", "1"}, {"0.00", "0.00", "0.01"}},
        {"10.00", {"30", "10"}, {"7.50", "2.50"}},
        {"10.00", {"0", "0"}, {"5.00", "5.00"}},
        {"-3.00", {"1", "2"}, {"-1.00", "-2.00"}},
    };
    for (const Case& c : cases) {
        std::vector<Num> amounts;
        for (const char* a : c.amounts) amounts.push_back(*Num::parse(QString(a), 2));
        QStringList got;
        for (const Num& n : spread(*Num::parse(QString(c.total), 2), amounts)) got << n.toString();
        EXPECT_EQ(got, c.parts) << c.total;
    }
}

}  // namespace
}  // namespace vuk::folders::test
