// The quote's own programs on both engines: a new quote's folder and
// document under one number, confirmed together; deleting one not yet
// confirmed; its status; its delivery note and the list of them.

#include "framework/frames/record.h"
#include "tests/orders/fixture.h"

namespace vuk::orders::test {
namespace {

// Runs the quote programs through scripted screens and then checks the FOLDER, DOCUME and DOCULI
// rows they leave. newQuote enters a quote on a chosen workstation by pointing the shared Context
// at that database, and hands back its number for the folder and document lookups. A quote starts
// at status -1 and goes to 0 when its confirmation button is clicked, and the tests rely on that
// split: deletion needs the first state, a status change the second. A script has to be registered
// with the host before the call that opens its screen.
class QuoteProgramsTest : public TwoWorkstationsTest {
  protected:
    void arrange() override {
        TwoWorkstationsTest::arrange();
        // The quote and delivery note scripts both type customer 42, so it is stored before a test
        // starts.
        addCustomer(42, "CLIENTE CUARENTA Y DOS");
    }
    // A new quote entered on the workstation of `on`: its number.
    int newQuote(data::Database& on, const QString& des, bool confirm = false) {
        Context::instance().setDb(&on);
        int nro = 0;
        host.script("tcarpre", [&](Driver& d) {
            d.type("Nro_deudor", "42").tab();
            d.type("CarpDes1", des).tab();
            d.record().confirm();
            // The call below hands tcarpre a temporary 0, so the number can come back only through
            // this capture, read once the header is confirmed.
            nro = int(d.value("DocuNro").toInt());
            // One line of 3 units at 10 gives the 30.00 that the total checks expect.
            d.type("DocuNroLin", "1").tab();
            d.type("Cod_prod", "7").tab();
            d.type("DocuCantid", "3").tab();
            d.type("Precio", "10").tab();
            d.record().confirm();
            d.record().back();
            // Saving the header and its line leaves the quote at -1; this click brings both of its
            // rows to 0.
            if (confirm) d.click("Confirmar Comprobante");
            d.close();
        });
        call("tcarpre", {Value(Text(4, u"PRES")), Value(0)});
        // Back to the first workstation, or later calls in the test would run on the other one.
        Context::instance().setDb(db.get());
        return nro;
    }
    QString folder(const QString& column, int nro) {
        return scalar("SELECT [" + column +
                          "] FROM [FOLDER] WHERE [CarpTipo] = 'PRES' AND "
                          "[CarpNro] = ?",
                      {nro});
    }
    QString document(const QString& column, int nro) {
        return scalar("SELECT [" + column +
                          "] FROM [DOCUME] WHERE [DocuTip] = 'PRESUP' AND "
                          "[DocuNro] = ?",
                      {nro});
    }
};

TEST_F(QuoteProgramsTest, TwoWorkstationsAddingQuotesGetTwoNumbers) {
    VUK_SKIP_WITHOUT_ENGINE();
    // A folder numbered 1 without its document: the number is not free.
    addQuote(1, "SIN DOCUMENTO", -1);
    std::vector<int> numbers;
    for (int i = 0; i < 3; ++i)
        numbers.push_back(newQuote(i % 2 ? *other : *db, QString("PRESUPUESTO %1").arg(i)));
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    // Number 1 is taken by a folder alone, so the entries made in turn on the first, second and
    // first workstation get 2, 3 and 4.
    EXPECT_EQ(numbers, (std::vector<int>{2, 3, 4}));
    for (int n : numbers) {
        EXPECT_EQ(folder("CarpStat", n), "-1");
        EXPECT_EQ(document("CarpTipo", n), "PRES");
        EXPECT_EQ(document("Nro_deudor", n), "42");
        EXPECT_EQ(
            amount("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = 'PRESUP' AND [DocuNro] = ?",
                   {n}),
            "30.00");
    }
    // Number 3 went to the entry with i = 1, so its text shows that numbers and contents were not
    // crossed between the workstations.
    EXPECT_EQ(folder("CarpDes1", 3), "PRESUPUESTO 1");
    EXPECT_FALSE(db->inTransaction());
    EXPECT_FALSE(other->inTransaction());

    // Confirmed from its screen: status 0 on both rows.
    const int n = newQuote(*db, "CONFIRMADO", true);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(folder("CarpStat", n), "0");
    EXPECT_EQ(document("DocuStatus", n), "0");
}

TEST_F(QuoteProgramsTest, OnlyAnUnconfirmedQuoteIsDeletedAndOnlyAConfirmedOneChangesStatus) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int draft = newQuote(*db, "BORRADOR");
    const int done = newQuote(*db, "CONFIRMADO", true);

    // wdelpres asks first; No keeps the quote.
    clearLog();
    svc.boxAnswers = {kAnswerNo};
    call("wdelpres", {Value(draft), Value(5), Value("MARIA")});
    EXPECT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes.at(0).text, QString::fromUtf8("¿Elimina el presupuesto %1?").arg(draft));
    EXPECT_EQ(folder("CarpStat", draft), "-1");
    clearLog();
    svc.boxAnswers = {kAnswerYes};
    call("wdelpres", {Value(draft), Value(5), Value("MARIA")});
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(folder("CarpStat", draft), "<none>");
    EXPECT_EQ(document("DocuNro", draft), "<none>");
    // The lines must go with the folder and the document, or they would be left without an owner.
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuNro] = ?", {draft}), 0);
    EXPECT_FALSE(db->inTransaction());

    clearLog();
    call("wdelpres", {Value(done), Value(5), Value("MARIA")});
    EXPECT_EQ(errors(), QStringList({"No se puede Eliminar un Comprobante Confirmado"}));
    // The status guard comes before the question: no box was shown, and no answer had been
    // prepared for one.
    EXPECT_TRUE(svc.boxes.empty());
    EXPECT_EQ(folder("CarpStat", done), "0");

    // pchgstat on the confirmed quote: the chosen status is written.
    clearLog();
    host.script("pchgstat", [&](Driver& d) {
        EXPECT_EQ(d.text("CarpStat"), "0");
        // The script replaces the 0 shown in the dialog with 4 and accepts it; the folder row is
        // then read to see that the 4 was stored.
        d.value("CarpStat") = Value(4);
        d.enter();
    });
    call("pchgstat", {Value(done)});
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    EXPECT_EQ(folder("CarpStat", done), "4");
    EXPECT_FALSE(db->inTransaction());

    // An unconfirmed quote is refused before the dialog shows.
    const int other = newQuote(*db, "OTRO BORRADOR");
    clearLog();
    bool shown = false;
    host.script("pchgstat", [&](Driver&) { shown = true; });
    call("pchgstat", {Value(other)});
    EXPECT_EQ(errors(), QStringList({"No se Puede Cambiar Status"}));
    EXPECT_EQ(folder("CarpStat", other), "-1");
}

TEST_F(QuoteProgramsTest, AQuotesDeliveryNoteStartsWithItsLinesAndIsListed) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int n = newQuote(*db, "CON REMITO", true);
    int remito = 0;
    host.script("tremito", [&](Driver& d) {
        EXPECT_EQ(d.text("ArgAfcTip"), "PRESUP");
        d.type("Nro_deudor", "42").tab();
        d.record().confirm();
        remito = int(d.value("DocuNro").toInt());
        d.close();
    });
    call("pafectar", {Value(Text(7, u"PRESUP")), Value(n), Value("R"), Value(5), Value("MARIA")});
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    // The number stays 0 if the scripted screen does not open, and the queries below would then
    // look for a document that does not exist.
    ASSERT_GT(remito, 0);
    EXPECT_EQ(scalar("SELECT [DocuAfcNro] FROM [DOCUME] WHERE [DocuTip] = 'REMI' AND [DocuNro] = ?",
                     {remito}),
              QString::number(n));
    // The script typed a customer but no line, so this one line and the 30.00 total come from the
    // quote.
    EXPECT_EQ(
        count("SELECT count(*) FROM [DOCULI] WHERE [DocuTip] = 'REMI' AND [DocuNro] = ?", {remito}),
        1);
    EXPECT_EQ(amount("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuTip] = 'REMI' AND [DocuNro] = ?",
                     {remito}),
              "30.00");

    host.script("wverremi", [&](Driver& d) {
        EXPECT_EQ(d.columnValues("DocuTip"), QStringList({"REMI"}));
        EXPECT_EQ(d.columnValues("DocuNro"), QStringList({QString::number(remito)}));
    });
    call("wverremi", {Value(Text(7, u"PRESUP")), Value(n)});
}

}  // namespace
}  // namespace vuk::orders::test
