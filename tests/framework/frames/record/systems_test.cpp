// The frame's sections through the implemented-systems screen: the
// installation row held while the screen is used, moving down and up the
// sections, commit points, the branch rules and the cascade of a system.

#include "tests/framework/frames/record/fixture.h"

namespace vuk::ui::test {
namespace {

class SystemsTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        if (!db) return;
        exec(
            "INSERT INTO IMPRES (ImprCod, ImprComCap, ImprNombre, ImprSerie, ImprFanfol, "
            "ImprEmulaX) VALUES (2, 'PDF', 'OFICINA', '', 0, '')");
        exec("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (2, 'SALTO')");
        other = vuk::test::openAgain(url);
        ASSERT_TRUE(other);
    }
    void TearDown() override {
        if (other && other->inTransaction()) other->rollback();
        RecordTest::TearDown();
    }
    QStringList committed(const QString& sql) { return seen(sql, other.get()); }
    std::unique_ptr<data::Database> other;
};

TEST_F(SystemsTest, TheInstallationRowIsHeldWhileTheScreenIsUsed) {
    Driver d = Driver::launch("tsisimp");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().mode(), "UPD");
    EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("Sisdiaspwd")}));
    auto& theirs = other->prepare("theirs",
                                  "SELECT [Global] FROM [IMPLIM] WITH (UPDLOCK) "
                                  "WHERE [Global] = ? ");
    theirs.bind(0, 0);
    EXPECT_EQ(theirs.fetchFirst(), data::kHeld);
    d.click("Salir");
    EXPECT_FALSE(d.open());
    EXPECT_EQ(theirs.fetchFirst(), data::kRow);
    // Now the other workstation holds it: our screen says so and closes.
    Driver again = Driver::launch("tsisimp");
    EXPECT_FALSE(again.open());
    EXPECT_EQ(lastError(), "Registro reservado por otro");
}

TEST_F(SystemsTest, DownTheSectionsAndBackWithTheirCommitPoints) {
    Driver d = Driver::launch("tsisimp");
    d.type("Sisdiaspwd", "-1").tab();
    EXPECT_EQ(lastError(), "Campo Dias renovación de contraseña fuera de rango");
    EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("Sisdiaspwd")}));
    d.type("Sisdiaspwd", "30").tab();  // writes the installation row and goes on
    EXPECT_EQ(d.record().currentSection(), 154);
    EXPECT_EQ(d.text("SisCod"), "VEN");
    EXPECT_EQ(committed("SELECT Sisdiaspwd FROM IMPLIM"), QStringList{"0"});
    // A system that is neither purchases nor sales: the stock flag is "N"
    // and passed over, the row written on the way to the branches.
    d.type("SisCod", "CON");
    EXPECT_EQ(d.text("SisActStoc"), "N");
    EXPECT_EQ(d.screen().mode(), "INS");
    d.tab();
    EXPECT_EQ(d.record().currentSection(), 155);
    EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("SucuCod")}));
    // The branch rules, in order.
    struct Step {
        const char* field;
        const char* typed;
        const char* error;
    };
    const Step steps[] = {
        {"SucuCod", "9", "No existe \"Sucursal\".."},
        {"SucuCod", "2", ""},
        {"ImprCod", "0", "No existe \"Impresora\".."},
        {"ImprCod", "2", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.field) + " " + s.typed);
        svc.errors.clear();
        d.type(s.field, s.typed).tab();
        EXPECT_EQ(lastError(), s.error);
    }
    EXPECT_EQ(d.text("SucuNom"), "SALTO");
    EXPECT_EQ(d.text("ImprNombre"), "OFICINA");
    // Tab past the printer (the depot is passed over for CON) writes the
    // branch row and leaves the focus on Confirmar.
    EXPECT_EQ(d.screen().focus().kind, Focus::Button);
    EXPECT_TRUE(d.record().pendingCommit());
    EXPECT_TRUE(committed("SELECT SucuCod FROM SISUC").isEmpty());
    d.close();  // to the system
    EXPECT_EQ(d.record().currentSection(), 154);
    EXPECT_TRUE(committed("SELECT SisCod FROM SISIMP").isEmpty());
    d.close();  // to the top: the commit point
    EXPECT_EQ(d.record().currentSection(), 153);
    EXPECT_FALSE(d.record().pendingCommit());
    EXPECT_EQ(committed("SELECT Sisdiaspwd FROM IMPLIM"), QStringList{"30"});
    EXPECT_EQ(committed("SELECT SisCod FROM SISIMP"), QStringList{"CON"});
    EXPECT_EQ(committed("SELECT Cod_deposi FROM SISUC WHERE SisCod = 'CON' AND SucuCod = 2"),
              QStringList{"0"});
    d.close();
    EXPECT_FALSE(d.open());
}

TEST_F(SystemsTest, StockAndDepotFollowTheSystem) {
    Driver d = Driver::launch("tsisimp");
    d.focus("SisCod");
    struct Case {
        const char* code;
        const char* stock;
        bool stockEntered, depotEntered;
    };
    const Case cases[] = {
        {"STK", "S", false, true}, {"COM", "S", true, true}, {"CYF", "N", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        d.type("SisCod", c.code);
        EXPECT_EQ(d.text("SisActStoc"), c.stock);
        EXPECT_EQ(d.record().enterable(d.screen().fieldIndex("SisActStoc")), c.stockEntered);
        EXPECT_EQ(d.record().enterable(d.screen().fieldIndex("Cod_deposi")), c.depotEntered);
    }
    d.type("SisCod", "STK").tab();
    d.type("SucuCod", "1").tab().type("ImprCod", "2").tab();
    d.tab();  // the depot left at 0
    EXPECT_EQ(lastError(), "Debe Indicarse Depósito");
    d.type("Cod_deposi", "7").tab();
    EXPECT_EQ(lastError(), "No existe \"Deposito\"..");
    d.type("Cod_deposi", "1").tab();
    EXPECT_EQ(d.text("Des_deposi"), "DEPOSITO CENTRAL");
    d.click("Confirmar");  // the next branch: cleared after the insert
    EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("SucuCod")}));
    EXPECT_EQ(d.text("SucuCod"), "0");
    EXPECT_EQ(d.screen().mode(), "INS");
    d.record().closeBox();  // from any section: commits and closes
    EXPECT_FALSE(d.open());
    EXPECT_EQ(committed("SELECT Cod_deposi FROM SISUC WHERE SisCod = 'STK'"), QStringList{"1"});
    EXPECT_EQ(committed("SELECT SisActStoc FROM SISIMP WHERE SisCod = 'STK'"), QStringList{"S"});
}

TEST_F(SystemsTest, AFailedWriteKeepsTheEarlierOneForTheCommit) {
    Driver d = Driver::launch("tsisimp");
    d.focus("SisCod");
    d.type("SisCod", "CON").tab();  // the system is written
    d.type("SucuCod", "1").tab().type("ImprCod", "2");
    // The branch row appears meanwhile: the insert fails.
    exec(
        "INSERT INTO SISUC (Global, SisCod, SucuCod, Cod_deposi, ImprCod) "
        "VALUES (0, 'CON', 1, 0, 2)");
    d.click("Confirmar");
    EXPECT_EQ(lastError(), "Ya existe el registro");
    EXPECT_TRUE(d.record().pendingCommit());  // the system still waits for its commit
    d.close().close();
    EXPECT_EQ(committed("SELECT SisCod FROM SISIMP"), QStringList{"CON"});
}

// What a screen wrote before its connection was lost, not yet committed,
// is said lost, and its section stays on screen to be confirmed again.
TEST_F(SystemsTest, WritesLostWithTheConnectionAreSaidAndLeftToConfirmAgain) {
    if (db->engine() != data::Engine::PostgreSQL) GTEST_SKIP() << "a server connection";
    Driver d = Driver::launch("tsisimp");
    d.focus("SisCod");
    d.type("SisCod", "CON").tab();  // the system is written
    ASSERT_TRUE(d.record().pendingCommit());
    d.type("SucuCod", "1").tab().type("ImprCod", "2");
    std::vector<QStringList> pid, done;
    ASSERT_TRUE(db->queryRaw("SELECT pg_backend_pid()", &pid));
    ASSERT_TRUE(other->queryRaw(
        QStringLiteral("SELECT pg_terminate_backend(%1, 10000)").arg(pid.at(0).at(0)), &done));
    d.click("Confirmar");
    EXPECT_EQ(
        errors(),
        (std::vector<QString>{
            QString::fromUtf8(data::kConnectionLost) + "; se volvió a conectar",
            QString::fromUtf8(kCommitFailed).arg(QString::fromUtf8(data::kTransactionLost))}));
    EXPECT_FALSE(d.record().pendingCommit());
    EXPECT_FALSE(db->inTransaction());
    EXPECT_TRUE(committed("SELECT SisCod FROM SISIMP").isEmpty());
    d.close().close();
}

TEST_F(SystemsTest, DeletingASystemTakesItsBranchesAndCommitsAtTheNextPoint) {
    exec("INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'VEN', 'S')");
    for (int b : {3, 1, 2})
        exec(
            "INSERT INTO SISUC (Global, SisCod, SucuCod, Cod_deposi, ImprCod) "
            "VALUES (0, 'VEN', ?, 1, 2)",
            {b});
    exec(
        "INSERT INTO SISUC (Global, SisCod, SucuCod, Cod_deposi, ImprCod) "
        "VALUES (0, 'COM', 1, 1, 2)");
    Driver d = Driver::launch("tsisimp");
    // The installation row cannot go while a system exists.
    d.click("Eliminar");
    EXPECT_EQ(lastError(), "Eliminación no válida, hay información en Circuito");
    d.focus("SisCod");
    d.tab();  // VEN is read and shown
    d.focus("SisCod");
    EXPECT_EQ(d.screen().mode(), "UPD");
    svc.boxAnswers = {kAnswerYes};
    d.click("Eliminar");
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text, "Eliminar toda la información en Circuito ?");
    std::vector<QStringList> rows;
    ASSERT_TRUE(db->queryRaw("SELECT SisCod, SucuCod FROM SISUC ORDER BY SisCod", &rows));
    ASSERT_EQ(rows.size(), 1u);  // only the other system's branch is left
    EXPECT_EQ(rows[0].value(0), "COM");
    EXPECT_EQ(d.screen().mode(), "INS");
    EXPECT_TRUE(d.record().pendingCommit());
    EXPECT_EQ(committed("SELECT COUNT(*) FROM SISUC"), QStringList{"4"});  // not yet
    d.close();  // to the top: committed there
    EXPECT_EQ(committed("SELECT COUNT(*) FROM SISUC"), QStringList{"1"});
    EXPECT_TRUE(committed("SELECT SisCod FROM SISIMP").isEmpty());
}

// Services whose error window runs a hook: the other workstation acts while
// the message is on screen.
class WaitingServices : public ScriptedServices {
  public:
    std::function<void(const QString&)> onError;
    void error(const QString& line) override {
        ScriptedServices::error(line);
        if (onError) onError(line);
    }
};

TEST_F(SystemsTest, ABranchHeldDuringTheCascadeIsWaitedForOrGivenUp) {
    // On SQLite a held row holds the whole file: the delete stops at its
    // first key read, before any wait.
    if (!vuk::test::usingPg()) GTEST_SKIP() << "row locks of their own";
    WaitingServices waiting;
    setServices(&waiting);
    exec("INSERT INTO SISIMP (Global, SisCod, SisActStoc) VALUES (0, 'VEN', 'S')");
    for (int b : {1, 2})
        exec(
            "INSERT INTO SISUC (Global, SisCod, SucuCod, Cod_deposi, ImprCod) "
            "VALUES (0, 'VEN', ?, 1, 2)",
            {b});
    auto hold = [&] {
        auto& st = other->prepare("hold sisuc",
                                  "SELECT [SucuCod] FROM [SISUC] WITH (UPDLOCK) "
                                  "WHERE [Global] = 0 AND [SisCod] = 'VEN' AND "
                                  "[SucuCod] = 2 ");
        ASSERT_EQ(st.fetchFirst(), data::kRow);
    };
    hold();
    Driver d = Driver::launch("tsisimp");
    d.focus("SisCod");
    d.tab().focus("SisCod");
    // Given up at the first wait: nothing is deleted, the first branch neither.
    waiting.boxAnswers = {kAnswerYes};
    waiting.cancelAnswers = {true};
    d.click("Eliminar");
    EXPECT_EQ(std::count(waiting.errors.begin(), waiting.errors.end(),
                         QString("SISUC   reservado por otro")),
              1);
    std::vector<QStringList> rows;
    ASSERT_TRUE(db->queryRaw("SELECT SucuCod FROM SISUC ORDER BY SucuCod", &rows));
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(d.screen().mode(), "UPD");
    // Waited for: the other workstation commits while the message shows.
    waiting.errors.clear();
    waiting.boxAnswers = {kAnswerYes};
    waiting.onError = [&](const QString& line) {
        if (line == QLatin1String("SISUC   reservado por otro")) other->commit();
    };
    d.click("Eliminar");
    EXPECT_EQ(waiting.errors, std::vector<QString>{"SISUC   reservado por otro"});
    ASSERT_TRUE(db->queryRaw("SELECT SucuCod FROM SISUC", &rows));
    EXPECT_TRUE(rows.empty());
    d.close();
    EXPECT_TRUE(committed("SELECT SisCod FROM SISIMP").isEmpty());
    setServices(&svc);
}

}  // namespace
}  // namespace vuk::ui::test
