// The available-balance wizard and the programs behind it.

#include "customers/parts.h"
#include "framework/frames/wizard.h"
#include "tests/customers/fixture.h"

namespace vuk::custtest {
namespace {

// The cast is unchecked, so pass a driver launched on a program whose screen is a WizardScreen.
// The reference points at that driver's screen and must not be used once the driver is gone.
WizardScreen& wizard(const Driver& d) {
    return static_cast<WizardScreen&>(d.screen());
}

TEST_F(CustomersTest, QuestionWritesTheAmountInTwelveCharacters) {
    struct Case {
        int64_t raw;
        const char* shown;
    };
    // Raw values are hundredths: 150000 becomes 1500.00, seven characters after five blanks, and
    // 99999999999 fills all twelve with no blank left.
    const Case cases[] = {
        {150000, "     1500.00"},
        {99999999999, "999999999.99"},
        {0, "        0.00"},
        {5, "        0.05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(customers::amount12(Num::fromRaw(c.raw, 2)), c.shown) << c.raw;
}

TEST_F(CustomersTest, WizardStepsThroughTheCustomerAndTheAmount) {
    // Intercepts answer through the argument vector. The one for pgetkey has to be set before the
    // launch, because opening the wizard already calls it.
    Registry::instance().intercept("pgetkey", [](Args& a) { a[0] = Value(Num(2)); });
    Registry::instance().intercept("wseldeud", [](Args& a) { a[0] = Value(Num(60)); });
    Driver d = Driver::launch("wupdwind");
    ASSERT_TRUE(d.open());
    auto& w = wizard(d);
    EXPECT_EQ(w.shownPage(), 1);
    EXPECT_FALSE(d.button("Anterior").enabled);
    EXPECT_EQ(d.button("Cerrar").tooltip, "Salir del asistente");
    EXPECT_EQ(d.calls("puspusu").size(), 1u);
    EXPECT_EQ(d.calls("pgetkey").size(), 1u);
    EXPECT_EQ(d.text("UserKey"), "2");

    // No customer yet: refused.
    d.click("Siguiente");
    EXPECT_EQ(svc.lastError(), "Debe Indicarse Cliente");
    EXPECT_EQ(w.shownPage(), 1);
    // F4 in the number field: the picker's number and its name.
    d.focus("Coddeu").key(Key::F4);
    EXPECT_EQ(d.calls("wseldeud").back().in[0], Value(0));
    EXPECT_EQ(d.text("Coddeu"), "60");
    EXPECT_EQ(d.text("Nom_deudor"), "cliente 06");
    // Customer 60 has key 2 (= the user's): allowed.
    d.click("Siguiente");
    EXPECT_EQ(w.shownPage(), 2);
    EXPECT_TRUE(d.button("Anterior").enabled);
    EXPECT_EQ(d.shown("DispAct").trimmed(), "100.60");
    EXPECT_EQ(d.text("DispNue"), "0.00");
    auto allow = d.calls("pallow");
    ASSERT_EQ(allow.size(), 1u);
    // The account's key goes first and the user's second; both are 2 here, and equal keys are
    // allowed.
    EXPECT_EQ(allow[0].in[0], Value(2));
    EXPECT_EQ(allow[0].in[1], Value(2));
    // No: page 2 stays, nothing stored.
    d.type("DispNue", "1500");
    // The answer must be queued before the click that opens the box.
    svc.boxAnswers = {kAnswerNo};
    d.click("Siguiente");
    ASSERT_FALSE(svc.boxes.empty());
    // The amount is the twelve-character form, so five padding blanks follow the ordinary space
    // before it.
    EXPECT_EQ(svc.boxes.back().text, "Confirma Actualización de Disponible a      1500.00 ?");
    EXPECT_EQ(svc.boxes.back().title, "VUK 2002");
    EXPECT_EQ(w.shownPage(), 2);
    // Back and forward again repeat the read and the key check; the amount stays.
    d.click("Anterior");
    EXPECT_EQ(w.shownPage(), 1);
    EXPECT_FALSE(d.button("Anterior").enabled);
    d.click("Siguiente");
    EXPECT_EQ(d.calls("pallow").size(), 2u);
    EXPECT_EQ(d.text("DispNue"), "1500.00");
    // Yes: the real pupdwind stores it, and the wizard closes without a question.
    Registry::instance().clearIntercepts();
    // clearIntercepts takes away the one for puspusu too, so it is set again before the wizard
    // goes on.
    Registry::instance().intercept("puspusu", [](Args&) {});
    svc.boxes.clear();
    svc.boxAnswers = {kAnswerYes};
    d.click("Siguiente");
    EXPECT_FALSE(d.open());
    // The list was emptied just before, so one box means the confirmation alone, with no question
    // about cancelling.
    EXPECT_EQ(svc.boxes.size(), 1u);
    auto& st = db->prepare("t_window", "SELECT DeudWindow FROM DEUDOR WHERE Nro_deudor = ?");
    st.bind(0, Value(60));
    ASSERT_EQ(st.fetchFirst(), data::kRow);
    EXPECT_EQ(st.num(0, 2), Num::fromRaw(150000, 2));
    st.close();
    auto& audit = db->prepare("t_audit", "SELECT AudiTexto FROM AUDITO");
    ASSERT_EQ(audit.fetchFirst(), data::kRow);
    EXPECT_EQ(audit.str(0), "Disponible cliente 60: 100.60 -> 1500.00");
    audit.close();
}

TEST_F(CustomersTest, WizardRefusesAnAccountAboveTheUsersKey) {
    // The real pgetkey and pallow: ANA (user 5) holds key 1.
    auto& reg = Registry::instance();
    reg.clearIntercepts();
    reg.intercept("puspusu", [](Args&) {});
    // The key row must exist before the launch, which reads it into UserKey.
    exec(*db, "INSERT INTO USUKEY (UsuaCod, UsuaKey) VALUES (?, ?)", {5, 1});
    Driver d = Driver::launch("wupdwind");
    EXPECT_EQ(d.text("UserKey"), "1");
    struct Case {
        const char* number;
        int page;
        QString error;
    };
    // The refused numbers come first because they leave the wizard on page 1, where the next
    // number can be typed. Customer 40 moves it to page 2 and so must stay last: its key 0 is not
    // above the user's 1, while key 3 of customer 30 is.
    const Case cases[] = {
        {"30", 1, "No tiene permiso para modificar esa cuenta"},  // key 3
        {"999", 1, "Debe Indicarse Cliente"},
        {"0", 1, "Debe Indicarse Cliente"},
        {"40", 2, ""},  // key 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        svc.errors.clear();
        d.type("Coddeu", c.number).click("Siguiente");
        EXPECT_EQ(wizard(d).shownPage(), c.page);
        EXPECT_EQ(svc.lastError(), c.error);
    }
    // Closing without confirming asks, titled with the company.
    svc.boxAnswers = {kAnswerNo};
    d.close();
    EXPECT_TRUE(d.open());
    EXPECT_EQ(svc.boxes.back().text, "¿Está seguro de cancelar el asistente?");
    svc.boxAnswers = {kAnswerYes};
    d.close();
    EXPECT_FALSE(d.open());
}

TEST_F(CustomersTest, WizardPickerOnlyFromTheNumberAndItsZero) {
    int picks = 0;
    // Key 9 lets both customers used here through, which keeps the key check out of the way.
    Registry::instance().intercept("pgetkey", [](Args& a) { a[0] = Value(Num(9)); });
    Registry::instance().intercept("wseldeud", [&](Args& a) {
        ++picks;
        a[0] = Value(Num(0));
    });
    Driver d = Driver::launch("wupdwind");
    d.type("Coddeu", "60").click("Siguiente");
    ASSERT_EQ(wizard(d).shownPage(), 2);
    d.type("DispNue", "12.5");
    d.key(Key::F4);  // page 2: nothing
    EXPECT_EQ(picks, 0);
    d.click("Anterior");
    d.focus("Coddeu").key(Key::F4);  // nothing chosen: 0 and a blank name
    EXPECT_EQ(picks, 1);
    EXPECT_EQ(d.text("Coddeu"), "0");
    EXPECT_EQ(d.text("Nom_deudor"), "");
    d.click("Siguiente");
    EXPECT_EQ(svc.lastError(), "Debe Indicarse Cliente");
    // Another customer keeps the amount typed for the first.
    d.type("Coddeu", "70").click("Siguiente");
    EXPECT_EQ(wizard(d).shownPage(), 2);
    EXPECT_EQ(d.text("DispNue"), "12.50");
    EXPECT_EQ(d.shown("DispAct").trimmed(), "100.70");
}

// pallow answers S when the user's key is at least the account's: with key 3, accounts at 3 and 2
// pass and one at 4 does not, and 0 against 0 passes. User 1 gets S even with key 0 for an account
// at 9.
TEST_F(CustomersTest, AllowAndKeyAnswerForEveryUser) {
    Registry::instance().clearIntercepts();
    exec(*db, "INSERT INTO USUKEY (UsuaCod, UsuaKey) VALUES (?, ?)", {5, 3});
    struct Case {
        int user;
        int account, key;
        const char* answer;
    };
    const Case cases[] = {
        {5, 3, 3, "S"}, {5, 2, 3, "S"}, {5, 4, 3, "N"},
        {5, 0, 0, "S"}, {1, 9, 0, "S"},  // the supervisor always
        {6, 1, 0, "N"},
    };
    for (const Case& c : cases) {
        session().user = c.user;
        // The answer starts as a question mark, so a call that left it untouched would fail the
        // comparison.
        Value account(c.account), key(c.key), answer(Text(1, u"?"));
        call("pallow", {account, key, answer});
        EXPECT_EQ(answer.str(), c.answer) << c.user << " " << c.account << " " << c.key;
    }
    // Starting from 7 shows that pgetkey writes a value in both cases, including 0 for user 6, who
    // is given no key row here.
    Value k(Num(7));
    session().user = 5;
    call("pgetkey", {k});
    EXPECT_EQ(k, Value(3));
    session().user = 6;
    call("pgetkey", {k});
    EXPECT_EQ(k, Value(0));
}

// Two connections to one database play two workstations. The first update must meet the lock, so
// the other side commits between the first call and the second.
TEST_F(CustomersTest, AvailableUpdateIsGuardedAgainstAnotherWorkstation) {
    Registry::instance().clearIntercepts();
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    // The other workstation holds customer 10.
    auto& lock = other->prepare(
        "t_lock", "SELECT Nro_deudor FROM DEUDOR WITH (UPDLOCK) WHERE Nro_deudor = ?");
    lock.bind(0, Value(10));
    ASSERT_EQ(lock.fetchFirst(), data::kRow);
    Value customer(10), amount(Num::fromRaw(777, 2));
    call("pupdwind", {customer, amount});
    EXPECT_EQ(svc.lastError(), "Registro reservado por otro");
    // A refused update must leave no transaction open, or db would carry it into the next call.
    EXPECT_FALSE(db->inTransaction());
    other->commit();
    // Free again: written, with its audit line, in one commit.
    svc.errors.clear();
    call("pupdwind", {customer, amount});
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_FALSE(db->inTransaction());
    // Reading over the other connection shows that the value was committed, not just written
    // inside db's own transaction.
    auto& st = other->prepare("t_read", "SELECT DeudWindow FROM DEUDOR WHERE Nro_deudor = ?");
    st.bind(0, Value(10));
    ASSERT_EQ(st.fetchFirst(), data::kRow);
    EXPECT_EQ(st.num(0, 2), Num::fromRaw(777, 2));
    st.close();
    // An unknown customer is reported; nothing written.
    Value none(999);
    call("pupdwind", {none, amount});
    EXPECT_EQ(svc.lastError(), "No existe el cliente 999");
    auto& n = db->prepare("t_count", "SELECT COUNT(*) FROM AUDITO");
    ASSERT_EQ(n.fetchFirst(), data::kRow);
    // One line for the single stored update: neither the locked attempt nor customer 999 added
    // one.
    EXPECT_EQ(n.integer(0), 1);
    n.close();
}

}  // namespace
}  // namespace vuk::custtest
