// Two workstations entering an order for one export folder at the same
// moment: one order is linked, the other desk is told the folder has its
// order, and nothing of the losing order stays.

#include "framework/frames/record.h"
#include "sales/entry_kinds.h"
#include "tests/orders/fixture.h"

namespace vuk::orders::test {
namespace {

class FolderDesksTest : public TwoWorkstationsTest {
  protected:
    void arrange() override {
        TwoWorkstationsTest::arrange();
        addCustomer(42, "CLIENTE CUARENTA Y DOS");
        addCustomer(43, "CLIENTE CUARENTA Y TRES");
        exec(
            "INSERT INTO [FOLDER] ([CarpTipo], [CarpNro], [CarpDes1], [CarpStat]) VALUES ('CE01', "
            "5, 'EXPORTACION', 0)");
        // The other desk's refusals come at once rather than after the wait.
        other->setLockWait(50);
    }
    void TearDown() override {
        sales::entry::setEntryFault({});
        TwoWorkstationsTest::TearDown();
    }
    Session otherDesk() const {
        Session s = seatedAt();
        s.user = 6;
        s.userName = "PEDRO";
        s.workstation = "CAJA-SUR";
        return s;
    }
    // The order of key `pedi` for the folder, entered at the desk working now.
    bool enterOrder(int pedi) {
        return call("tpedabr",
                    {Value(7), Value(kTomorrow), Value(pedi), Value(Text(4, u"CE01")), Value(5)});
    }
    static void typeHeader(Driver& d, int customer) {
        d.type("Nro_deudor", QString::number(customer)).tab();
        d.type("EntrFamiNo", "FAMILIA " + QString::number(customer)).tab();
        d.type("EntrDir", "RIVERA 1234").tab();
    }
    QString folder(const char* column) {
        return scalar(QString("SELECT [%1] FROM [FOLDER] WHERE [CarpTipo] = 'CE01' AND "
                              "[CarpNro] = 5")
                          .arg(column));
    }
    // Orders and delivery rows by order key.
    QStringList stored() {
        QStringList out;
        auto& st = db->prepare(
            "stored",
            "SELECT D.[PediNro], D.[DocuNro], D.[Nro_deudor], D.[CarpTipo], S.[PediAsoNro] FROM "
            "[DOCUME] D LEFT JOIN [SPED] S ON S.[SucuCod] = D.[SucuCod] AND S.[PediFch] = "
            "D.[PediFch] AND S.[PediNro] = D.[PediNro] ORDER BY D.[PediNro]");
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
            out << QStringList{st.str(0), st.str(1), st.str(2), st.str(3), st.str(4)}.join(' ');
        st.close();
        return out;
    }
    int count(const char* table) {
        return scalar(QString("SELECT count(*) FROM [%1]").arg(table)).toInt();
    }
};

// Both desks open the order with the folder free. On PostgreSQL the other
// desk saves first, and this desk's save finds the folder linked under
// lock: refused, its order, delivery row and number not written. SQLite
// holds the file for the desk whose order is open: the other desk is told
// so as it opens and writes nothing. Tried again, the losing desk is told
// the folder has its order.
TEST_F(FolderDesksTest, TwoDesksEnteringTheFoldersOrderLinkOne) {
    VUK_SKIP_WITHOUT_ENGINE();
    std::vector<QString> otherErrors;
    bool otherOpened = false;
    host.script("tpedabr", [&](Driver& d) {
        if (d.value("ArgPedi").toInt() == 43) {  // the other desk
            otherOpened = true;
            typeHeader(d, 43);
            d.record().confirm();
            otherErrors = svc.errors;
            d.close();
            return;
        }
        typeHeader(d, 42);
        {
            Workstation desk(*other, otherDesk());
            ASSERT_TRUE(enterOrder(43));
        }
        d.record().confirm();
        d.close();
    });
    ASSERT_TRUE(enterOrder(42));
    const bool pg = vuk::test::usingPg();
    const QString winner = pg ? "43" : "42";
    EXPECT_EQ(otherOpened, pg);
    EXPECT_TRUE(otherErrors.empty()) << otherErrors.front().toStdString();
    EXPECT_EQ(errors(), QStringList{pg ? "La carpeta seleccionada ya tiene un PEDI asociado"
                                       : "Registro reservado por otro"});
    EXPECT_EQ(stored(), QStringList{winner + " 1 " + winner + " CE01 1"});
    EXPECT_EQ(folder("CarpDTipo"), "PEDI");
    EXPECT_EQ(folder("CarpDNro"), "1");
    EXPECT_EQ(folder("CarpDCuent"), winner);
    EXPECT_EQ(count("DOCULI"), 0);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_FALSE(other->inTransaction());

    // The losing desk tries again: told why, nothing written.
    clearLog();
    host.script("tpedabr", [&](Driver& d) {
        const int pedi = int(d.value("ArgPedi").toInt());
        typeHeader(d, pedi == 44 ? 42 : pedi);
        d.record().confirm();
        d.close();
    });
    if (pg) {
        ASSERT_TRUE(enterOrder(42));
    } else {
        Workstation desk(*other, otherDesk());
        ASSERT_TRUE(enterOrder(43));
    }
    EXPECT_EQ(errors(), QStringList{"La carpeta seleccionada ya tiene un PEDI asociado"});
    EXPECT_EQ(stored(), QStringList{winner + " 1 " + winner + " CE01 1"});
    // The next order of the branch takes the number the refused ones left.
    clearLog();
    ASSERT_TRUE(call("tpedabr",
                     {Value(7), Value(kTomorrow), Value(44), Value(Text(4, u"    ")), Value(0)}));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(stored().value(1), "44 2 42  2");
}

// The other desk saves while this desk's saving transaction is between its
// order and the folder: refused (the folder's order is being written, or on
// SQLite the file is held), it writes nothing, and this desk's order is the
// folder's.
TEST_F(FolderDesksTest, ADeskSavingWhileTheOtherLinksWritesNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    bool paused = false;
    host.script("tpedabr", [&](Driver& d) {
        typeHeader(d, int(d.value("ArgPedi").toInt()));
        d.record().confirm();
        d.close();
    });
    sales::entry::setEntryFault([&](const QString& step) {
        if (step != "folder" || paused) return true;
        paused = true;
        Workstation desk(*other, otherDesk());
        EXPECT_TRUE(enterOrder(43));
        return true;
    });
    ASSERT_TRUE(enterOrder(42));
    ASSERT_TRUE(paused);
    ASSERT_EQ(errors().size(), 1);  // the other desk's refusal
    EXPECT_NE(errors().front(), "La carpeta seleccionada ya tiene un PEDI asociado");
    EXPECT_EQ(stored(), QStringList({"42 1 42 CE01 1"}));
    EXPECT_EQ(folder("CarpDNro"), "1");
    EXPECT_EQ(folder("CarpDCuent"), "42");
    EXPECT_FALSE(db->inTransaction());
    EXPECT_FALSE(other->inTransaction());
    // Tried again once this desk is done, the other is told why.
    sales::entry::setEntryFault({});
    clearLog();
    {
        Workstation desk(*other, otherDesk());
        ASSERT_TRUE(enterOrder(43));
    }
    EXPECT_EQ(errors(), QStringList{"La carpeta seleccionada ya tiene un PEDI asociado"});
    EXPECT_EQ(stored(), QStringList({"42 1 42 CE01 1"}));
}

}  // namespace
}  // namespace vuk::orders::test
