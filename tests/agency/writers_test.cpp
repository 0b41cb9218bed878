// The agency's writers on both engines, as two workstations use them: a
// folder's payments invoiced once, its credit notes, the cancellations and
// the confirmation, each with its history line, and the folder check.

#include "agency/parts.h"
#include "sales/entry.h"
#include "tests/agency/fixture.h"
#include "tests/support/workstations.h"

namespace vuk::agency::test {
namespace {

// Folder GESA 1 has a customer and can be invoiced, while GESA 2 has none. The tests call the
// writers directly or through their programs and then read the tables, with a second connection
// for what another workstation does.
class WritersTest : public vuk::test::Arranged<AgencyTest> {
  protected:
    void arrange() override {
        Registry::instance().clearIntercepts();
        Registry::instance().intercept("peditar", [](Args&) {});
        // A second connection to the same database, so that one workstation's open transaction is
        // really seen from the other.
        other = vuk::test::openAgain(url);
        ASSERT_TRUE(other);
        addCustomer(40, "Juan Perez");
        addFolder({"GESA", 1, 40});
        addFolder({"GESA", 2, 0});
        exec(
            "INSERT INTO GESTIP (CarpTipo, GTipFact, GTipNC, Cod_prod) VALUES ('GESA', 'FCGE', "
            "'NCGE', 900)");
    }
    // The line is also the day of December 2026, so it must be from 1 to 31, and the amount must
    // parse, as the result is used unchecked. A nonzero doc marks the payment as invoiced on that
    // FCGE number, without creating the invoice.
    void addPayment(int nro, int line, const char* amount, int mone = 1, int stat = 0,
                    int doc = 0) {
        exec(
            "INSERT INTO GESPAG (CarpTipo, CarpNro, GPagLin, GPagFch, GPagMone, GPagImpo, "
            "GPagRecNro, GPagCom, GPagStat, GPagUsuA, DocuTip, DocuNro) VALUES ('GESA', ?, ?, ?, "
            "?, ?, 0, '', ?, 0, ?, ?)",
            {nro, line, Date(2026, 12, line), mone, *Num::parse(QString(amount), 2), stat,
             Text(7, doc ? u"FCGE" : u""), doc});
    }
    // Joins the folder's history in line order, so one comparison checks the texts, their order
    // and that there are no others; a folder without history gives an empty string.
    QString history(int nro) {
        QStringList out;
        auto& st = db->prepare("history",
                               "SELECT GHisTxt FROM GESHIS WHERE CarpTipo = 'GESA' "
                               "AND CarpNro = ? ORDER BY GHisLin");
        st.bindAll({nro});
        for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext()) out << st.str(0);
        st.close();
        return out.join(" / ");
    }
    // Runs fn as the other workstation, handing it the second connection, and returns its result.
    template <class Fn>
    bool asOther(Fn fn) {
        return vuk::test::asWorkstation(*other, *db, fn);
    }
    std::unique_ptr<data::Database> other;
};

TEST_F(WritersTest, TwoWorkstationsInvoicingOneFolderInvoiceEachPaymentOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Only these first two payments can go on the first invoice: 100.10 + 250.25 = 350.35.
    addPayment(1, 1, "100.10");
    addPayment(1, 2, "250.25");
    addPayment(1, 3, "30.00", 2);           // another currency: a later invoice
    addPayment(1, 4, "999.00", 1, -1);      // cancelled
    addPayment(1, 5, "40.00", 1, 0, 7777);  // already invoiced
    // The invoice that payment 5 names must exist, because a payment whose invoice is gone counts
    // as still to be invoiced.
    exec("INSERT INTO DOCUME (DocuTip, DocuNro, DocuStatus) VALUES ('FCGE', 7777, 0)");
    Made first;
    QString error;
    {
        // The other workstation invoices and still holds its transaction.
        data::Transaction hold(*other);
        // Runs inside the outer transaction, so the invoice is made but not yet committed when the
        // second workstation tries.
        ASSERT_TRUE(asOther([&](data::Database& o) {
            return invoiceFolder(o, "GESA", 1, &first, &error);
        })) << error.toStdString();
        Made second;
        // Tried before the commit below. Only the refusal is checked, not its message, which this
        // test leaves open.
        EXPECT_FALSE(invoiceFolder(*db, "GESA", 1, &second, &error));
        EXPECT_TRUE(hold.commit());
    }
    EXPECT_EQ(first.tip, "FCGE");
    EXPECT_GT(first.nro, 0);
    EXPECT_EQ(stored("SELECT count(*) FROM DOCUME WHERE DocuNro <> 7777"), "1");
    // Its lines add up to the payments, and it is the folder's, of its type.
    EXPECT_EQ(stored("SELECT DocuTotal FROM DOCUME WHERE DocuNro <> 7777"), "350.35");
    // One line for each payment invoiced; the row inserted for 7777 has none.
    EXPECT_EQ(stored("SELECT count(*) FROM DOCULI"), "2");
    EXPECT_EQ(stored("SELECT CarpTipo FROM DOCUME WHERE DocuNro <> 7777"), "GESA");
    EXPECT_EQ(stored("SELECT Nro_deudor FROM DOCUME WHERE DocuNro <> 7777"), "40");
    // A new invoice is not confirmed yet; at this status the credit notes still refuse it.
    EXPECT_EQ(stored("SELECT DocuStatus FROM DOCUME WHERE DocuNro <> 7777"), "-1");
    EXPECT_EQ(stored("SELECT CarpNro FROM DOCCAR WHERE DocuTip = 'FCGE' AND DocuNro <> 7777"), "1");
    EXPECT_EQ(stored("SELECT count(*) FROM GESPAG WHERE DocuNro = ?", {first.nro}), "2");
    // A single line, so the refused attempt left no trace in the history.
    EXPECT_EQ(history(1), QString("Factura FCGE %1").arg(first.nro));

    // The second currency goes on an invoice of its own, then nothing is left.
    Made next;
    // Takes payment 3, in currency 2. The call after it finds nothing, as payment 4 is cancelled
    // and payment 5 is on 7777.
    ASSERT_TRUE(invoiceFolder(*db, "GESA", 1, &next, &error)) << error.toStdString();
    EXPECT_EQ(stored("SELECT DocuMoneda FROM DOCUME WHERE DocuNro = ?", {next.nro}), "2");
    EXPECT_FALSE(invoiceFolder(*db, "GESA", 1, &next, &error));
    EXPECT_EQ(error, QString::fromUtf8(kNothingToInvoice));
    EXPECT_EQ(stored("SELECT count(*) FROM DOCUME WHERE DocuNro <> 7777"), "2");
}

TEST_F(WritersTest, PaymentsWhoseInvoiceWasDeletedAreInvoicedAgain) {
    VUK_SKIP_WITHOUT_ENGINE();
    addPayment(1, 1, "70.00");
    Made m;
    QString error;
    ASSERT_TRUE(invoiceFolder(*db, "GESA", 1, &m, &error)) << error.toStdString();
    ASSERT_TRUE(sales::docs::remove(*db, m.tip, m.nro, &error)) << error.toStdString();
    EXPECT_EQ(stored("SELECT count(*) FROM DOCCAR"), "0");
    // Deleting the invoice removes its link to the folder but leaves its number on the payment.
    // The check answers 5 for such a payment, and 0 once it is invoiced again.
    EXPECT_EQ(checkFolder(*db, "GESA", 1), 5);
    Made again;
    ASSERT_TRUE(invoiceFolder(*db, "GESA", 1, &again, &error)) << error.toStdString();
    // Read without a condition, as the deleted invoice is gone and the new one is the only
    // document.
    EXPECT_EQ(stored("SELECT DocuTotal FROM DOCUME"), "70.00");
    EXPECT_EQ(stored("SELECT DocuNro FROM GESPAG"), QString::number(again.nro));
    EXPECT_EQ(checkFolder(*db, "GESA", 1), 0);
}

TEST_F(WritersTest, InvoicingRefusesWhatItCannotInvoiceAndWritesNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Each refused folder lacks one thing: GESA 1 has a customer but no payments, GESA 2 a payment
    // but no customer, GEPR 1 both but no row in GESTIP, and GESA 9 does not exist.
    addPayment(2, 1, "10.00");
    addFolder({"GEPR", 1, 40});
    exec(
        "INSERT INTO GESPAG (CarpTipo, CarpNro, GPagLin, GPagImpo, GPagStat, DocuNro) VALUES "
        "('GEPR', 1, 1, 10, 0, 0)");
    struct Case {
        const char* tipo;
        int nro;
        const char* message;
    } cases[] = {
        {"GESA", 1, kNothingToInvoice},
        {"GESA", 2, "La carpeta no tiene cliente"},
        {"GEPR", 1, "El tipo de gestoría GEPR no tiene su facturación definida"},
        {"GESA", 9, kFolderGone},
    };
    for (const Case& c : cases) {
        Made m;
        QString error;
        EXPECT_FALSE(invoiceFolder(*db, c.tipo, c.nro, &m, &error)) << c.tipo << c.nro;
        EXPECT_EQ(error, QString::fromUtf8(c.message)) << c.tipo << c.nro;
    }
    // Checked after all four cases, so a refusal that came after a partial write would show here.
    EXPECT_EQ(stored("SELECT count(*) FROM DOCUME"), "0");
    EXPECT_EQ(stored("SELECT count(*) FROM GESHIS"), "0");
}

TEST_F(WritersTest, TheProgramsOpenWhatTheyMakeAndTheCreditNotesAffectTheLastInvoice) {
    VUK_SKIP_WITHOUT_ENGINE();
    addPayment(1, 1, "100.00");
    Value t(Text(4, u"GESA")), n(1);
    call("wgesfact", {t, n});
    ASSERT_EQ(Registry::instance().calls("peditar").size(), 1u);
    // Copied, because clearLog empties the recorded calls while the invoice's number is still
    // needed further down.
    const auto opened = Registry::instance().calls("peditar").front().in;
    EXPECT_EQ(opened[0].str().trimmed(), "FCGE");
    const int invoice = int(opened[1].toInt());
    // No confirmed invoice yet: the credit notes refuse.
    clearLog();
    call("wgesncfc", {t, n});
    EXPECT_EQ(errors(), QStringList{QString::fromUtf8(kNoInvoice)});
    // Confirms the invoice and leaves 60 of its 100 pending, so that a credit note for the pending
    // amount can be told from one for the total.
    exec("UPDATE DOCUME SET DocuStatus = 0, DocuPend = 60");

    clearLog();
    call("wgesncfc", {t, n});
    EXPECT_TRUE(errors().isEmpty());
    // The amount for wgesncge is handed back in the first argument, here 15.
    Registry::instance().intercept("wgesimpo", [](Args& a) { a[0] = Value(Num(15)); });
    call("wgesncge", {t, n});
    Registry::instance().intercept("wselgpag", [](Args& a) {
        EXPECT_EQ(a[3].str(), "F");
        a[2] = Value(1);
    });
    call("wgesncre", {t, n});
    const auto notes = Registry::instance().calls("peditar");
    ASSERT_EQ(notes.size(), 3u);
    // The editor gets the note's type first, and the type and number of the invoice it affects in
    // the fourth and fifth arguments.
    for (const auto& c : notes) {
        EXPECT_EQ(c.in[0].str().trimmed(), "NCGE");
        EXPECT_EQ(c.in[3].str().trimmed(), "FCGE");
        EXPECT_EQ(c.in[4].toInt(), invoice);
    }
    EXPECT_EQ(stored("SELECT count(*) FROM DOCCAR WHERE DocuTip = 'NCGE' AND CarpNro = 1"), "3");
    EXPECT_EQ(stored("SELECT count(*) FROM DOCUME WHERE DocuTip = 'NCGE' AND CarpTipo = 'GESA' "
                     "AND DocuAfcNro = ?",
                     {invoice}),
              "3");
    QStringList totals;
    auto& st = db->prepare("totals",
                           "SELECT DocuTotal FROM DOCUME WHERE DocuTip = 'NCGE' ORDER "
                           "BY DocuNro");
    for (int r = st.fetchFirst(); r == data::kRow; r = st.fetchNext())
        totals << st.num(0, 2).toString();
    st.close();
    // In order of number, which is the order they were made in: the pending 60 from wgesncfc, the
    // 15 asked for by wgesncge and the whole payment from wgesncre.
    EXPECT_EQ(totals, QStringList({"60.00", "15.00", "100.00"}));
    EXPECT_EQ(stored("SELECT count(*) FROM GESHIS WHERE GHisTxt LIKE 'Nota de cr%'"), "3");

    // Left with no amount or no payment, nothing is made.
    Registry::instance().intercept("wgesimpo", [](Args&) {});
    // These replacements leave their arguments untouched, as when the clerk goes back without
    // choosing. The count of 3 below is the one from before.
    Registry::instance().intercept("wselgpag", [](Args&) {});
    call("wgesncge", {t, n});
    call("wgesncre", {t, n});
    EXPECT_EQ(Registry::instance().calls("peditar").size(), 3u);
}

TEST_F(WritersTest, CancellingTwiceCancelsOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    QString error;
    // Cancelled through the second connection, so the refusal that follows has to come from what
    // is stored, not from anything this workstation remembers.
    ASSERT_TRUE(asOther([&](data::Database& o) { return cancelFolder(o, "GESA", 1, &error); }));
    EXPECT_FALSE(cancelFolder(*db, "GESA", 1, &error));
    EXPECT_EQ(error, QString::fromUtf8("La carpeta ya está dada de baja"));
    EXPECT_EQ(stored("SELECT CarpStat FROM FOLDER WHERE CarpTipo = 'GESA' AND CarpNro = 1"), "2");
    EXPECT_EQ(stored("SELECT CarpFch1 FROM FOLDER WHERE CarpTipo = 'GESA' AND CarpNro = 1"),
              Value(Date(svc.today())).str());
    EXPECT_EQ(history(1), "Baja de la carpeta");

    // A payment: cancelled once with its user, never once invoiced.
    addPayment(1, 1, "10.00");
    // No invoice 7777 is inserted in this test: the number on the payment is enough for
    // cancelPayment to refuse.
    addPayment(1, 2, "10.00", 1, 0, 7777);
    ASSERT_TRUE(cancelPayment(*db, "GESA", 1, 1, 9, &error)) << error.toStdString();
    EXPECT_FALSE(cancelPayment(*db, "GESA", 1, 1, 9, &error));
    EXPECT_FALSE(cancelPayment(*db, "GESA", 1, 2, 9, &error));
    EXPECT_EQ(error, QString::fromUtf8(kPaymentInvoiced));
    EXPECT_EQ(stored("SELECT GPagStat FROM GESPAG WHERE GPagLin = 1"), "-1");
    EXPECT_EQ(stored("SELECT GPagUsuA FROM GESPAG WHERE GPagLin = 1"), "9");
    EXPECT_EQ(stored("SELECT GPagStat FROM GESPAG WHERE GPagLin = 2"), "0");
    // The two refused cancellations add no line.
    EXPECT_EQ(history(1), "Baja de la carpeta / Anulación del pago 1");

    // Confirming: 0 to 1 once.
    exec("UPDATE FOLDER SET CarpStat = 0 WHERE CarpNro = 2");
    EXPECT_TRUE(confirmFolder(*db, "GESA", 2, &error));
    EXPECT_FALSE(confirmFolder(*db, "GESA", 2, &error));
    EXPECT_EQ(stored("SELECT CarpStat FROM FOLDER WHERE CarpTipo = 'GESA' AND CarpNro = 2"), "1");
    EXPECT_EQ(history(2), QString::fromUtf8("Confirmación de la carpeta"));
}

TEST_F(WritersTest, TheFolderCheckAnswersItsErrorCode) {
    VUK_SKIP_WITHOUT_ENGINE();
    addSupplier(8, "Seguros SA");
    addBroker(3, "Corredor Uno");
    exec("INSERT INTO DOCUME (DocuTip, DocuNro, DocuStatus) VALUES ('FCGE', 5, 0)");
    // The codes are 1 for a missing folder, 2, 3 and 4 for an unknown customer, supplier or
    // broker, and 5 for a payment whose document does not exist. Folder 11 shows that a 0 in all
    // three is accepted, and document 5 exists while 6 does not.
    struct Case {
        int nro, cli, acr, cor;
        int doc;  // the document an invoiced payment names
        int code;
    } cases[] = {
        {10, 40, 8, 3, 0, 0}, {11, 0, 0, 0, 0, 0},  {12, 41, 8, 3, 0, 2}, {13, 40, 9, 3, 0, 3},
        {14, 40, 8, 4, 0, 4}, {15, 40, 8, 3, 5, 0}, {16, 40, 8, 3, 6, 5}, {99, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        // Folder 99 is left out on purpose of its case, which expects code 1.
        if (c.nro != 99) addFolder({"GESA", c.nro, c.cli, c.acr, c.cor});
        if (c.doc) addPayment(c.nro, 1, "10.00", 1, 0, c.doc);
    }
    for (const Case& c : cases) {
        // Starts at -1, which no case expects, so a check that never answers fails instead of
        // passing as 0.
        Value t(Text(4, u"GESA")), n(c.nro), code(-1);
        call("pfixgestor", {t, n, "N", "", 0, 0, code});
        EXPECT_EQ(code.toInt(), c.code) << c.nro;
    }
}

TEST_F(WritersTest, APaymentChosenFromThoseStillToInvoiceIsCancelledWithTheUser) {
    VUK_SKIP_WITHOUT_ENGINE();
    addPayment(1, 1, "10.00", 1, 0, 7777);  // invoiced
    addPayment(1, 2, "20.00");
    addPayment(1, 3, "30.00", 1, -1);  // cancelled
    addPayment(1, 4, "40.00");
    QStringList offered;
    host.script("wselgpag", [&](Driver& p) {
        // Only payments 2 and 4 may be offered: payment 1 names an invoice and payment 3 is
        // cancelled.
        offered = p.columnValues("GPagLin");
        p.focusGrid().row(1).enter();
    });
    svc.boxAnswers = {kAnswerYes};
    Value t(Text(4, u"GESA")), n(1), user(9);
    call("wgescanr", {t, n, user});
    EXPECT_EQ(offered, QStringList({"2", "4"}));
    EXPECT_EQ(stored("SELECT GPagStat FROM GESPAG WHERE GPagLin = 4"), "-1");
    EXPECT_EQ(stored("SELECT GPagUsuA FROM GESPAG WHERE GPagLin = 4"), "9");
    EXPECT_EQ(stored("SELECT GPagStat FROM GESPAG WHERE GPagLin = 2"), "0");
    // Answered No, or the list left: nothing.
    svc.boxAnswers = {kAnswerNo};
    call("wgescanr", {t, n, user});
    host.script("wselgpag", [](Driver& p) { p.close(); });
    call("wgescanr", {t, n, user});
    EXPECT_EQ(stored("SELECT GPagStat FROM GESPAG WHERE GPagLin = 2"), "0");
    // The one line is from the confirmed cancellation; answering No and closing the list write
    // none.
    EXPECT_EQ(stored("SELECT count(*) FROM GESHIS"), "1");
}

}  // namespace
}  // namespace vuk::agency::test
