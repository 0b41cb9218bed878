// The medication-repetition cards: the rules of each action against the
// rights of menu 2410, the roll, the selection and the card's dates; the
// card list as ptrepmed hands it; the stored card re-read by the delete and
// the emission, from two workstations.

#include <QDate>

#include "framework/frames/list.h"
#include "tests/clinic/fixture.h"

namespace vuk::clinic::test {
namespace {

constexpr int kPatient = 1234567;
// The day before kToday, which the expected texts below show as 27/12/2026.
const Date kYesterday{2026, 12, 26};

// Puts interceptors in the place of ptrepmed and ptienepermiso, so that a test chooses the cards,
// the roll status and the rights directly. Tests that call neither helper for ptrepmed work on the
// cards stored in the database.
class CardsTest : public ClinicTest {
  protected:
    // ptrepmed answers this roll status and these cards.
    void answerCards(int roll, std::vector<std::vector<Value>> cards) {
        // The status and the cards are captured by value, because the interceptor runs long after
        // this method has returned.
        Registry::instance().intercept("ptrepmed", [roll, cards](Args& a) {
            a[1] = Value(Text(30, QStringLiteral("PEREZ ANA")));
            a[3] = Value(roll);
            // A text comes only with a positive status: 1 gives the message, 0 an empty one.
            a[4] = Value(Text(80, roll > 0 ? QStringLiteral("Fuera del padrón") : QString()));
            Array list;
            int n = 0;
            for (const auto& c : cards) {
                ++n;
                // The array counts rows and columns from 1 and the vector from 0, so c[0] lands in
                // column 1 and c[6], the card's number, in column 7. Each card therefore needs at
                // least seven values.
                for (int k = 0; k < 7; ++k) list.set(n, k + 1, c[size_t(k)]);
            }
            a[5] = Value(std::move(list));
            // The count goes back next to the list; with no cards it is 0 and the list stays
            // empty.
            a[6] = Value(n);
        });
    }
    // The calls of the actions, the rights and the list left out.
    static QStringList acts() {
        QStringList out;
        for (const QString& c : calls())
            if (!c.startsWith("ptienepermiso(") && !c.startsWith("ptrepmed(")) out << c;
        return out;
    }
    // The values stand in the column order of ptrepmed's list: doctor, name, issue date, two fixed
    // values, valid-until date and card number. A number of 0 means that the card has not been
    // emitted.
    static std::vector<Value> card(int doctor, const Date& issued, const Date& valid, int number) {
        return {Value(doctor), Value(Text(50, QStringLiteral("House"))), Value(issued),
                Value(7),      Value(Text(30, QStringLiteral("HTA"))),   Value(valid),
                Value(number)};
    }
    void rights(bool granted) {
        // The verdict goes back in the third argument, 1 for granted and 0 for refused.
        Registry::instance().intercept("ptienepermiso",
                                       [granted](Args& a) { a[2] = Value(granted ? 1 : 0); });
    }
};

TEST_F(CardsTest, EachActionUnderItsRules) {
    VUK_SKIP_WITHOUT_ENGINE();
    silence(
        {"ttarreme", "wvercrepm", "pelimtarreme", "trepmed", "pemitrm", "pemihclin", "phoinmef"});
    const QString noRight = "El usuario no tiene permiso";
    const QString roll = "Fuera del padrón";
    const QString noCard = "Debe seleccionar una tarjeta";
    const QString today = "Solo se permiten eliminar tarjetas expedidas el día de hoy";
    const QString emitted = "No se permiten eliminar tarjetas emitidas";
    const QString expired = "No se permite imprimir una tarjeta vencida";
    // A card is known by patient, doctor and issue date. This is the key of the one issued today;
    // y below is the same with yesterday's date.
    const QString key = QStringLiteral("%1|5|27/12/2026").arg(kPatient);
    // One click on a fresh screen: the state it finds, then the calls and errors it must leave. In
    // roll, 0 means on the roll and 1 off it.
    struct Case {
        const char* how;
        bool right;
        int roll;
        bool card;
        bool issuedToday, isEmitted, isExpired;
        // 6 accepts the deletion and 7 declines it.
        int answer;  // to the delete question
        QStringList calls;
        QStringList errors;
    };
    const QString y = QStringLiteral("%1|5|26/12/2026").arg(kPatient);
    // Each refused case breaks one rule of its action, so the message names that rule but the
    // table does not fix which test comes first. Agregar needs only the right; Editar and
    // Medicamentos need the right, the roll and a card; Visualizar needs just a card; Eliminar
    // ignores the roll; Imprimir ignores the right; Anotaciones and Indicaciones run without the
    // right and off the roll. A declined delete leaves neither a call nor an error.
    const Case cases[] = {
        {"Agregar",
         true,
         1,
         false,
         true,
         false,
         false,
         6,
         {QStringLiteral("ttarreme(0|0||%1|INS)").arg(kPatient)},
         {}},
        {"Agregar", false, 0, true, true, false, false, 6, {}, {noRight}},
        {"Editar", false, 0, true, true, false, false, 6, {}, {noRight}},
        {"Editar", true, 1, true, true, false, false, 6, {}, {roll}},
        {"Editar", true, 0, false, true, false, false, 6, {}, {noCard}},
        {"Editar",
         true,
         0,
         true,
         true,
         false,
         false,
         6,
         {QStringLiteral("ttarreme(%1|%2|UPD)").arg(key).arg(kPatient)},
         {}},
        {"Visualizar", false, 9, false, true, false, false, 6, {}, {noCard}},
        {"Visualizar", false, 1, true, true, false, false, 6, {"wvercrepm(" + key + ")"}, {}},
        {"Eliminar", false, 0, true, true, false, false, 6, {}, {noRight}},
        {"Eliminar", true, 0, false, true, false, false, 6, {}, {noCard}},
        {"Eliminar", true, 1, true, true, false, false, 7, {}, {}},
        {"Eliminar", true, 1, true, false, false, false, 6, {}, {today}},
        {"Eliminar", true, 0, true, true, true, false, 6, {}, {emitted}},
        {"Eliminar", true, 1, true, true, false, false, 6, {"pelimtarreme(" + key + ")"}, {}},
        {"Imprimir", false, 1, true, true, false, false, 6, {}, {roll}},
        {"Imprimir", false, 0, false, true, false, false, 6, {}, {noCard}},
        {"Imprimir", false, 0, true, true, false, true, 6, {}, {expired}},
        {"Imprimir", false, 0, true, false, true, false, 6, {"pemitrm(" + y + "|PRN)"}, {}},
        {"Medicamentos", false, 0, true, true, false, false, 6, {}, {noRight}},
        {"Medicamentos", true, 1, true, true, false, false, 6, {}, {roll}},
        {"Medicamentos",
         true,
         0,
         false,
         true,
         false,
         false,
         6,
         {},
         {"Debe selccionar una tarjeta"}},
        {"Medicamentos", true, 0, true, true, false, false, 6, {"trepmed(" + key + ")"}, {}},
        {"Anotaciones",
         false,
         9,
         false,
         true,
         false,
         false,
         6,
         {QStringLiteral("pemihclin(%1|PEREZ ANA|01/01/2000|27/12/2026|1|999999|||SCR)")
              .arg(kPatient)},
         {}},
        {"Indicaciones",
         false,
         1,
         true,
         true,
         false,
         false,
         6,
         {QStringLiteral("phoinmef(01/12/2026|27/12/2026|%1|PEREZ ANA|||SCR)").arg(kPatient)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 right %2 roll %3 card %4 today %5 emitted %6 expired %7")
                         .arg(c.how)
                         .arg(c.right)
                         .arg(c.roll)
                         .arg(c.card)
                         .arg(c.issuedToday)
                         .arg(c.isEmitted)
                         .arg(c.isExpired)
                         .toStdString());
        rights(c.right);
        std::vector<std::vector<Value>> cards;
        // The card is always doctor 5's. An unexpired one is valid until today, so the Imprimir
        // case that succeeds also shows that the last valid day still prints.
        if (c.card)
            cards.push_back(card(5, c.issuedToday ? kToday : kYesterday,
                                 c.isExpired ? kYesterday : kToday, c.isEmitted ? 44 : 0));
        answerCards(c.roll, cards);
        Driver d = Driver::launch("wcrepmed");
        d.type("RepPaciF", QString::number(kPatient)).tab();
        EXPECT_EQ(d.rows(), c.card && c.roll != 9 ? 1 : 0);
        // Queued before the click, because the question is asked and answered while the click
        // runs.
        svc.boxAnswers = {c.answer};
        // Leaving the patient field has already loaded the list, so the log is emptied to hold the
        // click alone.
        clearLog();
        d.click(c.how);
        EXPECT_EQ(acts(), c.calls);
        EXPECT_EQ(errors(), c.errors);
        d.close();
        // Each case launches the screen anew, so no selection or filter passes from one to the
        // next.
        closeAllScreens();
    }
}

TEST_F(CardsTest, TheWalkAsksForEveryRowAndReloadsOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    silence({"pelimtarreme", "trepmed", "ttarreme"});
    rights(true);
    // Doctors 1 to 3 tell the rows apart in the expected keys. Only the third card was issued
    // yesterday.
    answerCards(1, {card(1, kToday, kToday, 0), card(2, kToday, kToday, 0),
                    card(3, kYesterday, kToday, 0)});
    Driver d = Driver::launch("wcrepmed");
    d.type("RepPaciF", QString::number(kPatient)).tab();
    // A roll status of 1 still lists the cards.
    ASSERT_EQ(d.rows(), 3);
    d.option(0, '6').option(1, '6').option(2, '6');
    // Yes, no, yes. The first card is deleted, the second is kept, and the third is accepted but
    // then refused for its issue date. The question thus comes before the date test, which is why
    // three boxes appear for one deletion.
    svc.boxAnswers = {6, 7, 6};
    clearLog();
    // The list was loaded before the walk, so the reload is measured as a difference: one more
    // load for three rows, not one for each.
    const int loads = int(Registry::instance().calls("ptrepmed").size());
    d.click("Confirmar");
    EXPECT_EQ(svc.boxes.size(), 3u);
    EXPECT_EQ(acts(), QStringList{QStringLiteral("pelimtarreme(%1|1|27/12/2026)").arg(kPatient)});
    EXPECT_EQ(errors(), QStringList{"Solo se permiten eliminar tarjetas expedidas el día de hoy"});
    EXPECT_EQ(int(Registry::instance().calls("ptrepmed").size()), loads + 1);
    // "1" and "8" on a patient off the roll: "1" refused, "8" runs.
    d.option(0, '1').option(1, '8');
    clearLog();
    d.click("Confirmar");
    EXPECT_EQ(acts(), QStringList{QStringLiteral("trepmed(%1|2|27/12/2026)").arg(kPatient)});
    EXPECT_EQ(errors(), QStringList{"Fuera del padrón"});
}

TEST_F(CardsTest, ACardListPastTheRowLimit) {
    VUK_SKIP_WITHOUT_ENGINE();
    std::vector<std::vector<Value>> cards;
    // Five more than the list takes: the first 10000 are shown and the error tells of the cut.
    for (int i = 1; i <= 10005; ++i) cards.push_back(card(i, kToday, kToday, 0));
    answerCards(0, cards);
    Driver d = Driver::launch("wcrepmed");
    // Emptied before the patient is typed, because it is the load itself that reports the limit.
    clearLog();
    d.type("RepPaciF", QString::number(kPatient)).tab();
    EXPECT_EQ(d.rows(), 10000);
    EXPECT_EQ(errors(), QStringList{"Número de lineas excedió el límite de10000"});
}

TEST_F(CardsTest, TheCardListOfPtrepmed) {
    VUK_SKIP_WITHOUT_ENGINE();
    addDoctor(5, "House");
    // With a from-date of 1 June 2026 this card is left out, although it is valid until that very
    // day; the cards issued in November and December are the two that come back.
    addCard(kPatient, 5, Date(2026, 1, 1), Date(2026, 6, 1));
    addCard(kPatient, 5, Date(2026, 11, 1), Date(2027, 1, 1), 12);
    addCard(kPatient, 5, Date(2026, 12, 1), Date(2027, 1, 1));
    // All of these are read back after the call. The ninth starts at 5 so that the 0 expected
    // below must have been written by the program.
    Value patient(kPatient), name(Text(30)), from{Date(2026, 6, 1)}, roll(0), msg(Text(80)),
        list{Array()}, n(0), ninth(5);
    call("ptrepmed", {patient, name, from, roll, msg, list, n, "S", ninth});
    EXPECT_EQ(n.toInt(), 2);
    EXPECT_EQ(list.array().at(1, 3).date(), Date(2026, 12, 1));  // newest first
    // Column 7 of the older card, which was stored with number 12.
    EXPECT_EQ(list.array().at(2, 7).toInt(), 12);
    // The texts stay texts: the doctor's name and the clinical datum.
    EXPECT_EQ(list.array().at(1, 2).str().trimmed(), "House");
    EXPECT_EQ(list.array().at(1, 5).str().trimmed(), "DATO");
    EXPECT_EQ(roll.toInt(), 1);
    EXPECT_EQ(msg.str().trimmed(), "El paciente no pertenece al padrón del servicio médico");
    EXPECT_EQ(ninth.toInt(), 0);
    // The status alone is not enough: this sub-client has the medical-service status 2, but its
    // account is marked "N", so the patient stays off the roll.
    addSubClient(10, 1, kPatient, 2, "PEREZ ANA", "N");
    call("ptrepmed", {patient, name, from, roll, msg, list, n, "S", ninth});
    EXPECT_EQ(roll.toInt(), 1) << "an account that admits no sub-clients";
    addSubClient(11, 1, kPatient, 2, "PEREZ ANA");
    // The same variables go in again, still holding the earlier status and message. The 0 and the
    // empty text show that the program clears both.
    call("ptrepmed", {patient, name, from, roll, msg, list, n, "S", ninth});
    EXPECT_EQ(roll.toInt(), 0);
    EXPECT_EQ(msg.str().trimmed(), "");
    EXPECT_EQ(name.str().trimmed(), "PEREZ ANA");
}

// The delete and the emission test the stored card, whatever the grid or a
// typed cell shows, and a card is numbered once.
TEST_F(CardsTest, TheStoredCardDecidesOnEitherWorkstation) {
    VUK_SKIP_WITHOUT_ENGINE();
    // A second connection to the same database plays the other workstation. Programs use whichever
    // connection the Context holds, so swapping it decides where a call comes from.
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    addDoctor(5, "House");
    addSubClient(11, 1, kPatient, 2, "PEREZ ANA");
    addCard(kPatient, 5, kToday, kToday);
    // Issued today like the first card but valid only until yesterday, so that printing it has to
    // fail.
    addCard(kPatient, 6, kToday, kYesterday);
    rights(true);
    Registry::instance().intercept("ptienepermiso", [](Args& a) { a[2] = Value(1); });
    Driver d = Driver::launch("wcrepmed");
    d.type("RepPaciF", QString::number(kPatient)).tab();
    ASSERT_EQ(d.rows(), 2);
    // Emitted elsewhere after the grid loaded: the delete is refused.
    Context::instance().setDb(other.get());
    Value p(kPatient), doc(5), day{kToday};
    call("pemitrm", {p, doc, day, "SCR"});
    Context::instance().setDb(db.get());
    EXPECT_EQ(scalar("SELECT RepCarnet FROM REPMED WHERE MediCod = 5"), "1");
    d.row(0);
    EXPECT_EQ(d.cell(0, "MediCod"), "5");
    // The question is accepted, so the refusal can come only from the stored number.
    svc.boxAnswers = {6};
    clearLog();
    d.click("Eliminar");
    EXPECT_EQ(errors(), QStringList{"No se permiten eliminar tarjetas emitidas"});
    EXPECT_EQ(count("REPMED"), 2);
    // Emitted again from this workstation: the number stays.
    call("pemitrm", {p, doc, day, "SCR"});
    EXPECT_EQ(scalar("SELECT RepCarnet FROM REPMED WHERE MediCod = 5"), "1");
    // The series counter has not moved either, so the second emission took no new number.
    EXPECT_EQ(scalar("SELECT SerUlt FROM CLISER"), "1");
    // A later valid-until date typed in the grid prints no expired card.
    d.row(1);
    EXPECT_EQ(d.cell(1, "MediCod"), "6");
    d.clickCell(1, "RepFchVig");
    // Changes the date in the grid only; the stored card keeps yesterday's.
    d.list().typeCell("31/12/2027");
    d.row(1);
    clearLog();
    // "C" is the walk's print option, so the expired message below comes from the emission.
    d.option(1, 'C').click("Confirmar");
    EXPECT_EQ(errors(), QStringList{"No se permite imprimir una tarjeta vencida"});
    // Still 0: the refused emission gave the card no number.
    EXPECT_EQ(scalar("SELECT RepCarnet FROM REPMED WHERE MediCod = 6"), "0");
}

TEST_F(CardsTest, TwoWorkstationsRecordOneCertificate) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    addSubClient(11, 1, kPatient, 2, "PEREZ ANA");
    // The two calls differ in their flag, S and then N, so the stored flag tells which of them was
    // kept. Both results start at 0 and must come back different from it.
    Value p1(kPatient), f1(Text(1, QStringLiteral("S"))), r1(0);
    Value p2(kPatient), f2(Text(1, QStringLiteral("N"))), r2(0);
    call("pactconsmed", {p1, f1, r1});
    Context::instance().setDb(other.get());
    call("pactconsmed", {p2, f2, r2});
    Context::instance().setDb(db.get());
    EXPECT_NE(r1.toInt(), 0);
    EXPECT_NE(r2.toInt(), 0);
    // The second call finds the first one's record and changes its flag to N instead of adding
    // another.
    EXPECT_EQ(count("CONSMED"), 1);
    EXPECT_EQ(scalar("SELECT ConsPres FROM CONSMED"), "N");
    // This patient has no sub-client. The result starts at 1, so the 0 below must have been
    // written by the call.
    Value nobody(7654321), r3(1);
    call("pactconsmed", {nobody, f1, r3});
    EXPECT_EQ(r3.toInt(), 0);
}

}  // namespace
}  // namespace vuk::clinic::test

namespace vuk::clinic::test {
namespace {

TEST_F(CardsTest, ACardAddedItsMedicationsAndItsDelete) {
    VUK_SKIP_WITHOUT_ENGINE();
    addDoctor(5, "House");
    addSubClient(11, 1, kPatient, 2, "PEREZ ANA");
    // The script runs inside the call below. The patient handed over as the fourth argument and
    // today's date are already filled in when the record opens.
    host.script("ttarreme", [](Driver& d) {
        EXPECT_EQ(d.value("RepPaci").toInt(), kPatient);
        EXPECT_EQ(d.value("RepFchExp").date(), kToday);
        EXPECT_TRUE(d.field("RepCarnet").readOnly);
        d.type("MediCod", "5").tab();
        d.type("RepFchExp", "27/12/2026").tab();
        d.type("RepFchVig", "31/01/2027").tab();
        d.type("RepDato", "HTA").tab();
        d.key(Key::AltC);
        d.close();
    });
    Value patient(0), doctor(0), issued{Date()}, given(kPatient);
    call("ttarreme", {patient, doctor, issued, given, "INS"});
    EXPECT_EQ(errors(), QStringList());
    // RepUsua is not typed in the script; the record adds the user's number by itself.
    EXPECT_EQ(count("REPMED", "RepPaci = 1234567 AND MediCod = 5 AND RepUsua = 7"), 1);
    EXPECT_EQ(given.toInt(), kPatient);
    host.script("trepmed", [](Driver& d) {
        d.type("RepLin", "1").tab();
        d.type("RepMedic", "enalapril").tab();
        d.type("RepDosis", "1 diaria").tab();
        d.type("RepCant", "30").tab();
        d.key(Key::AltC);
        d.close();
    });
    // The issue date is part of the key, so it must equal the 27/12/2026 typed when the card was
    // added.
    Value p(kPatient), m(5), day{kToday};
    call("trepmed", {p, m, day});
    // Typed in small letters and stored in capitals.
    EXPECT_EQ(scalar("SELECT RepMedic FROM REPMEDLI WHERE RepLin = 1"), "ENALAPRIL");
    // The card's medication lines go with it, as the empty REPMEDLI below shows.
    call("pelimtarreme", {p, m, day});
    EXPECT_EQ(errors(), QStringList());
    EXPECT_EQ(count("REPMED"), 0);
    EXPECT_EQ(count("REPMEDLI"), 0);
    // The same key again: a card that is already gone is reported, not passed over in silence.
    call("pelimtarreme", {p, m, day});
    EXPECT_EQ(errors(), QStringList{"La tarjeta ya no existe: otro puesto la eliminó"});
}

}  // namespace
}  // namespace vuk::clinic::test
