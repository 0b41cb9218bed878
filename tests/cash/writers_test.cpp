// The writers of cash entries: a new header, the entry of a cashier's day,
// the totals after the editor; on both engines, two workstations at once.

#include "tests/cash/fixture.h"

namespace vuk::cashtest {
namespace {

class WritersTest : public CashTest {
  protected:
    // pcassis as the folder consoles and pcajamin call it: the number back.
    int pcassis(const Date& day, int branch, int user, const char* system = "CYF",
                const char* make = "S", const char* memo = "") {
        Value number(99);  // not read: the entry is found by cashier, branch and day
        call("pcassis", {system, make, Value(day), branch, number, memo, user});
        return int(number.toInt());
    }
    int entries() { return count("SELECT count(*) FROM CABAST"); }
    // An invoice the sales posting can post: confirmed, one line of 10 at 22%.
    void invoice(int nro) {
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, "
            "DocuTotal, DocuPend, DocuStatus, SucuCod) VALUES ('FC', ?, ?, 10, 1, 12.20, 12.20, "
            "0, 1)",
            {Value(nro), Value(kToday)});
        exec(
            "INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, Cod_prod, DocuCantid, Precio, "
            "Por_iva) VALUES ('FC', ?, 1, 1, 1, 10, 22)",
            {Value(nro)});
    }
    int postedEntry(int nro) {
        return count("SELECT DocuNAsie FROM DOCUME WHERE DocuTip = 'FC' AND DocuNro = ?",
                     {Value(nro)});
    }
};

TEST_F(WritersTest, TheHeaderOfANewEntry) {
    VUK_SKIP_WITHOUT_ENGINE();
    entry(1, kToday, 1, kAna.code);
    struct Case {
        int number;
        Date day;
        int signedIn;  // who signed in again last (0: nobody)
        const char* message;
        int cashier;  // the header's, when written
    };
    const Case cases[] = {
        {10, kToday, kBeto.code, "", kBeto.code},
        {11, Date(2026, 12, 20), 0, "", kAna.code},  // the lock date itself; the session's user
        {12, Date(2026, 12, 19), 0,
         "La fecha del asiento es anterior a la fecha de bloqueo de datos", 0},
        {13, Date(), 0, "La Fecha Indicada no es Válida", 0},
        {1, kToday, 0, "Ya existe el asiento 1", 0},
        {0, kToday, 0, "No se pudo obtener el número de asiento", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        svc.errors.clear();
        cash::setLastCashier(c.signedIn);
        const int before = entries();
        Value number(c.number);
        call("pgrcaas", {number, Value(c.day), 2, 0, 0, 0, 0, 0, 0, 0, 0, 2});
        const QString message = QString::fromUtf8(c.message);
        EXPECT_EQ(svc.errors,
                  message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{message});
        EXPECT_EQ(entries(), before + (message.isEmpty() ? 1 : 0));
        if (message.isEmpty()) {
            EXPECT_EQ(count("SELECT UsuaCod FROM CABAST WHERE Nro_asient = ?", {Value(c.number)}),
                      c.cashier);
            EXPECT_EQ(count("SELECT CSucuCod FROM CABAST WHERE Nro_asient = ?", {Value(c.number)}),
                      2);
            EXPECT_EQ(totals(c.number), "0.00 0.00");
        }
    }
    EXPECT_EQ(count("SELECT UsuaCod FROM CABAST WHERE Nro_asient = 1"), kAna.code);
}

TEST_F(WritersTest, TheCashiersEntryOfADayIsFoundOrMadeOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int first = pcassis(kToday, 1, kAna.code, "CYF", "S", "Caja de Ana");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(column("SELECT AsieConcep FROM CABAST WHERE Nro_asient = 1"),
              QStringList{"Caja de Ana"});
    EXPECT_EQ(count("SELECT Tipo_diari FROM CABAST WHERE Nro_asient = 1"), 2);
    // The same cashier, branch and day: the same entry, no number spent.
    EXPECT_EQ(pcassis(kToday, 1, kAna.code), first);
    EXPECT_EQ(series(), 1);
    // Another cashier, branch or day: an entry of its own.
    EXPECT_EQ(pcassis(kToday, 1, kBeto.code), 2);
    EXPECT_EQ(pcassis(kToday, 2, kAna.code), 3);
    EXPECT_EQ(pcassis(kToday.addDays(-1), 1, kAna.code), 4);
    EXPECT_EQ(entries(), 4);
    EXPECT_TRUE(svc.errors.empty());
    // A sales entry of that day is no cash entry.
    entry(20, kToday.addDays(-2), 1, kAna.code, 3);
    EXPECT_EQ(pcassis(kToday.addDays(-2), 1, kAna.code), 21);

    // Refused, nothing written: another system, a locked day, not to be made.
    svc.errors.clear();
    const int before = entries();
    EXPECT_EQ(pcassis(kToday, 1, kCeci.code, "VEN"), 0);
    EXPECT_EQ(pcassis(Date(2026, 12, 19), 1, kCeci.code), 0);
    EXPECT_EQ(pcassis(kToday, 1, kCeci.code, "CYF", "N"), 0);
    EXPECT_EQ(svc.errors.size(), 3u);
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(series(), 21);
}

TEST_F(WritersTest, AFaultBetweenTheNumberAndTheHeaderLeavesNeither) {
    VUK_SKIP_WITHOUT_ENGINE();
    for (const char* step : {"number", "header"}) {
        SCOPED_TRACE(step);
        cash::setEntryFault([step](const QString& s) { return s != QString::fromLatin1(step); });
        EXPECT_EQ(pcassis(kToday, 1, kAna.code), 0);
        EXPECT_EQ(entries(), 0);
        EXPECT_EQ(series(), 0);
        EXPECT_FALSE(db->inTransaction());
    }
    cash::setEntryFault({});
    EXPECT_EQ(pcassis(kToday, 1, kAna.code), 1);
}

TEST_F(WritersTest, TwoWorkstationsMakeOneEntryForOneCashiersDay) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    // While this workstation makes ANA's entry, between its number and its
    // header, the other asks for the same cashier, branch and day.
    int meanwhile = -1;
    QString refused;
    cash::setEntryFault([&](const QString& step) {
        if (step == "number" && meanwhile < 0) {
            Context::instance().setDb(other.get());
            meanwhile = cash::cashEntryOf(*other, kToday, 1, kAna.code, {}, true, &refused);
            Context::instance().setDb(db.get());
        }
        return true;
    });
    const int mine = pcassis(kToday, 1, kAna.code);
    cash::setEntryFault({});
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(meanwhile, 0) << "the series was held";
    EXPECT_FALSE(refused.isEmpty());
    // Afterwards the other workstation finds the entry made.
    Context::instance().setDb(other.get());
    QString error;
    EXPECT_EQ(cash::cashEntryOf(*other, kToday, 1, kAna.code, {}, true, &error), mine);
    Context::instance().setDb(db.get());
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(series(), 1);
}

TEST_F(WritersTest, CashEntriesAndASalesPostingDrawDifferentNumbers) {
    VUK_SKIP_WITHOUT_ENGINE();
    invoice(1);
    invoice(2);
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    std::vector<int> numbers;
    // A cashier adds an entry as the list does: number and header in one
    // transaction. Meanwhile the other workstation posts an invoice.
    {
        data::Transaction tx(*db);
        Value n(0);
        call("pgenras", {n});
        ASSERT_GT(n.toInt(), 0);
        Context::instance().setDb(other.get());
        call("pasiven2", {Value(Text(7, u"FC")), Value(1)});
        Context::instance().setDb(db.get());
        EXPECT_EQ(svc.errors.size(), 1u) << "the posting waits for the series";
        call("pgrcaas", {n, Value(kToday), 2, 0, 0, 0, 0, 0, 0, 0, 0, 1});
        ASSERT_TRUE(tx.commit());
        numbers.push_back(int(n.toInt()));
    }
    Context::instance().setDb(other.get());
    call("pasiven2", {Value(Text(7, u"FC")), Value(1)});
    Context::instance().setDb(db.get());
    numbers.push_back(postedEntry(1));
    numbers.push_back(pcassis(kToday, 2, kBeto.code));
    call("pasiven2", {Value(Text(7, u"FC")), Value(2)});
    numbers.push_back(postedEntry(2));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(entries(), 4);
    EXPECT_EQ(count("SELECT count(*) FROM CABAST WHERE Tipo_diari = 2"), 2);
}

TEST_F(WritersTest, AfterTheEditorTheTotalsFollowTheLinesAndAnEmptyEntryGoes) {
    VUK_SKIP_WITHOUT_ENGINE();
    entry(1, kToday, 1, kAna.code);
    entry(2, kToday, 1, kAna.code);
    entry(3, kToday, 1, kAna.code, 3);  // a sales entry without lines stays
    line(2, 1, "1111.01", "100.10", "0.00");
    line(2, 2, "4111.00", "0.00", "100.10");
    exec("UPDATE CABAST SET Tmn_debe = 5, Tmn_haber = 7 WHERE Nro_asient = 2");
    for (int n : {1, 2, 3, 77}) call("presras", {Value(n)});
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_EQ(column("SELECT Nro_asient FROM CABAST ORDER BY Nro_asient"), (QStringList{"2", "3"}));
    EXPECT_EQ(totals(2), "100.10 100.10");
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(WritersTest, TheDaysRateIsAskedWhenNobodyEnteredIt) {
    VUK_SKIP_WITHOUT_ENGINE();
    record({"tdaycot"});
    call("pbscoco", {2, Value(kToday)});
    EXPECT_EQ(callsOf("tdaycot"), (QList<QStringList>{{"2", "27/12/2026"}}));
    exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (2, ?, 39.5)",
         {Value(kToday)});
    call("pbscoco", {2, Value(kToday)});
    EXPECT_EQ(callsOf("tdaycot").size(), 1);
}

}  // namespace
}  // namespace vuk::cashtest
