// The writers of sales documents that collections call by name, and what
// the sales programs show of what they wrote.

#include "tests/collections/fixture.h"

namespace vuk::collections::test {
namespace {

using WritersTest = CollectionsTest;

// pnewdocu as the renegotiation calls it for its credit note, and for a
// note without VAT.
void newDocument(const char* tip, int nro, const char* amount, const char* factor, int code,
                 const char* afcTip = " ", int afcNro = 0) {
    call("pnewdocu",
         {Value(Text(7, QString::fromLatin1(tip))), Value(nro), Value(10), Value(kToday), Value(1),
          Value(n(amount)), Value(1), 0, 2, QStringLiteral("Automático por Negociación"),
          Value(Text(7, QString::fromLatin1(afcTip))), Value(afcNro),
          Value(*Num::parse(QString::fromLatin1(factor))), Value(code), " ", 0});
}

void dueDate(const char* tip, int nro, const char* asoTip, int asoNro, const Date& when,
             const char* amount, int profile, const char* type) {
    call("pvencim",
         {Value(Text(7, QString::fromLatin1(tip))), Value(nro),
          Value(Text(7, QString::fromLatin1(asoTip))), Value(asoNro), Value(when), Value(n(amount)),
          Value(profile), Value(Text(3, QString::fromLatin1(type))), Value(Date())});
}

TEST_F(WritersTest, NumbersAreDrawnInTheCallersTransaction) {
    VUK_SKIP_WITHOUT_ENGINE();
    Value nro = Value(0);
    ASSERT_TRUE(db->begin());
    call("pgetdnum", {Value(1), Value(Text(7, u"DCDOT")), nro});
    EXPECT_EQ(nro.str(), "1");
    call("pvfixit", {Value(Text(7, u"DCDOT")), nro, 0, 0});
    db->rollback();
    // Rolled back with the caller's transaction: the same number again.
    call("pgetdnum", {Value(1), Value(Text(7, u"DCDOT")), nro});
    EXPECT_EQ(nro.str(), "1");
    call("pgetdnum", {Value(1), Value(Text(7, u"DCDOT")), nro});
    EXPECT_EQ(nro.str(), "2");
    EXPECT_FALSE(db->inTransaction());
}

TEST_F(WritersTest, ANoteItsDueDatesAndTheApplicationsOfACreditNote) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().clearIntercepts();
    doc("FC", 1, 10, 1, "100.00");
    due("FC", 1, Date(2026, 9, 18), "100.00", "  P");
    // A credit note's applications come before its header: it is pending for
    // what they did not take.
    dueDate("FC", 1, "NCRF", 7, Date(2026, 9, 18), "60.00", 12, "  P");
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    newDocument("NCRF", 7, "100.00", "1", 3);
    EXPECT_EQ(pending("NCRF", 7), "40.00");
    EXPECT_EQ(money("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = 'NCRF'"), "100.00");
    EXPECT_EQ(money("SELECT [Precio] FROM [DOCULI] WHERE [DocuTip] = 'NCRF'"), "100.00");
    EXPECT_EQ(money("SELECT [Por_iva] FROM [DOCULI] WHERE [DocuTip] = 'NCRF'"), "0.00");
    EXPECT_EQ(scalar("SELECT [DocuComent] FROM [DOCUME] WHERE [DocuTip] = 'NCRF'"),
              "Automático por Negociación");
    // The application keeps its amount, its due type, the profile and the
    // date as handed over.
    EXPECT_EQ(money("SELECT [DocuMonto] FROM [VENCIM] WHERE [DocuAsoTip] = 'NCRF'"), "60.00");
    EXPECT_EQ(scalar("SELECT [VencTipo] FROM [VENCIM] WHERE [DocuAsoTip] = 'NCRF'"), "  P");
    EXPECT_EQ(scalar("SELECT [PlazCod] FROM [VENCIM] WHERE [DocuAsoTip] = 'NCRF'"), "12");
    // With its header written, a further application lowers what it has
    // pending.
    dueDate("FC", 1, "NCRF", 7, Date(2026, 9, 18), "15.00", 12, "  P");
    EXPECT_EQ(pending("NCRF", 7), "25.00");
    EXPECT_EQ(money("SELECT [DocuMonto] FROM [VENCIM] WHERE [DocuAsoTip] = 'NCRF'"), "75.00");
    // The sales readers take it as an application, whichever its form.
    EXPECT_EQ(openOn("FC", 1, Date(2026, 9, 18)), "25.00");
    vuk::call("wvervenc", {Value(Text(7, u"FC")), Value(1)});
    EXPECT_EQ(Driver::of("wvervenc").columnValues("VencPend"), QStringList({"25.00"}));
    vuk::call("wvervafc", {Value(Text(7, u"NCRF")), Value(7)});
    EXPECT_EQ(Driver::of("wvervafc").columnValues("DocuMonto"), QStringList({"-75.00"}));

    // A note's own due dates name it as associated: they are no
    // application, and come before or after its header.
    dueDate("DCRE", 8, "DCRE", 8, Date(2027, 1, 10), "50.00", 999, "F R");
    dueDate("DCRE", 8, "DCRE", 8, Date(2027, 2, 10), "50.00", 999, "F R");
    newDocument("DCRE", 8, "100.00", "1", 3, "NCRF", 7);
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_EQ(pending("DCRE", 8), "100.00");
    EXPECT_EQ(scalar("SELECT [DocuAfcTip] FROM [DOCUME] WHERE [DocuTip] = 'DCRE'"), "NCRF");
    closeAllScreens();
    vuk::call("wvervafc", {Value(Text(7, u"DCRE")), Value(8)});
    EXPECT_EQ(Driver::of("wvervafc").rows(), 0);
    vuk::call("wvervenc", {Value(Text(7, u"DCRE")), Value(8)});
    EXPECT_EQ(Driver::of("wvervenc").columnValues("VencPend"), QStringList({"50.00", "50.00"}));
    // An application to a document that does not exist is refused.
    dueDate("FC", 99, "NCRF", 7, Date(2026, 9, 18), "1.00", 12, "  P");
    EXPECT_EQ(svc.lastError(), "No existe el comprobante FC 99");
    // And a document is written once.
    svc.errors.clear();
    newDocument("DCRE", 8, "100.00", "1", 3);
    EXPECT_EQ(svc.errors, std::vector<QString>({"Ya existe el registro"}));
}

TEST_F(WritersTest, TheOrderInTheSalesProgramsAndItsDeletionGivesThePendingBack) {
    VUK_SKIP_WITHOUT_ENGINE();
    pos = false;
    threeDueDates();
    Driver d = console();
    allocate = "150";
    d.key(Key::F7);
    svc.boxAnswers.push_back(kAnswerYes);
    d.key(Key::F9);
    d.close();
    ASSERT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'OCOB 01'"), 1);
    // The sales console lists the order and the note of the day.
    Registry::instance().intercept("pgetprofi", [](Args&) {});
    Driver console = Driver::launch("wvconsol");
    ASSERT_TRUE(console.open());
    console.tab();
    EXPECT_EQ(console.columnValues("DocuTip"), QStringList({"DCDOT", "OCOB 01"}));
    console.close();
    // What the order paid.
    vuk::call("wvervafc", {Value(Text(7, u"OCOB 01")), Value(1)});
    Driver paidBy = Driver::of("wvervafc");
    EXPECT_EQ(paidBy.columnValues("AfcTip"), QStringList({"DCDOT", "FC", "FC"}));
    EXPECT_EQ(paidBy.columnValues("DocuMonto"), QStringList({"-13.64", "-100.00", "-36.36"}));
    paidBy.close();
    // The receipt prints the same.
    // Deleted from the sales console's program: everything it paid is back.
    svc.boxAnswers.push_back(kAnswerYes);
    vuk::call("wdeldocu", {Value(Text(7, u"OCOB 01")), Value(1), Value(7), Value("MARIA")});
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'OCOB 01'"), 0);
    EXPECT_EQ(pending("FC", 1), "100.00");
    EXPECT_EQ(pending("FC", 2), "100.00");
    EXPECT_EQ(pending("DCDOT", 1), "13.64");
    EXPECT_EQ(openOn("FC", 1, Date(2026, 9, 18)), "100.00");
    EXPECT_EQ(openOn("DCDOT", 1, kToday), "13.64");
    // The note, unposted and now paid by nothing, goes with pdeldocu; a
    // note something paid stays.
    paid("DCDOT", 1, kToday, "PAGO", 3, "1.00");
    svc.errors.clear();
    vuk::call("pdeldocu", {Value(Text(7, u"DCDOT")), Value(1)});
    EXPECT_EQ(svc.errors,
              std::vector<QString>({"No se puede Eliminar un Comprobante con pagos aplicados"}));
    exec("DELETE FROM [VENCIM] WHERE [DocuAsoTip] = 'PAGO'");
    vuk::call("pdeldocu", {Value(Text(7, u"DCDOT")), Value(1)});
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'DCDOT'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuTip] = 'DCDOT'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuTip] = 'DCDOT'"), 0);
    // An invoice stays out of its reach.
    vuk::call("pdeldocu", {Value(Text(7, u"FC")), Value(1)});
    EXPECT_EQ(svc.lastError(), "No se puede Eliminar un Comprobante Confirmado");
}

TEST_F(WritersTest, OrdinaryDueDatesCarryTheCustomersPaymentClass) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec(
        "INSERT INTO [KMPAG] ([MPagCod], [MPagClase], [MPagDesc]) VALUES (1, 'P', 'Pautado'), "
        "(2, 'C', 'Contado')");
    exec(
        "INSERT INTO [PERFIL] ([PlazCod], [PlazDesc], [MPagCod], [PlazTip]) VALUES (4, "
        "'Treinta dias', 1, 'F'), (5, 'Contado', 2, 'F')");
    exec("UPDATE [DEUDOR] SET [PlazCod] = 5 WHERE [Nro_deudor] = 20");
    struct Case {
        int deudor;
        const char* type;
    };
    for (const Case& c : {Case{10, "  P"}, Case{20, "  N"}}) {
        sales::docs::Header h;
        h.tip = "FC";
        h.emi = kToday;
        h.deudor = c.deudor;
        h.sucu = 1;
        QString error;
        ASSERT_TRUE(
            sales::docs::saveNew(*db, h, {{Num(1), n("1"), n("10"), n("0"), n("0"), 0}}, &error))
            << error.toStdString();
        ASSERT_TRUE(sales::docs::confirm(*db, "FC", h.nro, &error)) << error.toStdString();
        EXPECT_EQ(scalar("SELECT [VencTipo] FROM [VENCIM] WHERE [DocuTip] = 'FC' AND "
                         "[DocuNro] = ?",
                         {Value(h.nro)}),
                  c.type)
            << c.deudor;
    }
    // Rows stored as 'VTO' take the same rule once, at the next start.
    exec("UPDATE [VENCIM] SET [VencTipo] = 'VTO'");
    exec("DELETE FROM [VUKSEED] WHERE [SeeNom] = 'sales_due_types'");
    ASSERT_EQ(data::ensureSchema(*db), QString());
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [VencTipo] = '  P'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [VencTipo] = '  N'"), 1);
}

}  // namespace
}  // namespace vuk::collections::test
