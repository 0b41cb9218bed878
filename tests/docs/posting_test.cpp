// Posting and deleting documents: balanced, atomic, once.

#include "tests/docs/fixture.h"

namespace vuk::docs::test {

class PostingTest : public DocsTest {
  protected:
    // The entry's lines as "account debit credit".
    QStringList entryLines(int entry) {
        auto& st = db->prepare("entry_lines",
                               "SELECT [Cod_imputa], [LAsiDebe], [LAsiHaber] FROM [LINAST] "
                               "WHERE [Nro_asient] = ? ORDER BY [LAsiLin]");
        st.bind(0, Value(entry));
        QStringList out;
        for (int r = st.fetchFirst(); r == 0; r = st.fetchNext())
            out << QStringLiteral("%1 %2 %3")
                       .arg(st.num(0, 2).toString(), st.num(1, 2).toString(),
                            st.num(2, 2).toString());
        st.close();
        return out;
    }
    int entryOf(const char* tip, int nro) {
        return count("SELECT [DocuNAsie] FROM [DOCUME] WHERE [DocuTip] = ? AND [DocuNro] = ?",
                     {Value(Text(7, QString::fromLatin1(tip))), Value(nro)});
    }
};

TEST_F(PostingTest, AnInvoiceDebitsTheCustomerAndCreditsSalesAndEachRate) {
    VUK_SKIP_WITHOUT_ENGINE();
    // 100 at 22% and 50 at 10%: 150 + 22 + 5 = 177.
    const int nro = invoice({line("4", "25", "22"), line("2", "25", "10")});
    call("pasiven2", {Value(Text(7, u"FC")), Value(nro)});
    ASSERT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    const int entry = entryOf("FC", nro);
    ASSERT_GT(entry, 0);
    EXPECT_EQ(entryLines(entry), QStringList({"1121.00 177.00 0.00", "4111.00 0.00 150.00",
                                              "2131.01 0.00 5.00", "2131.02 0.00 22.00"}));
    EXPECT_EQ(amount("SELECT [Tmn_debe] FROM [CABAST] WHERE [Nro_asient] = ?", {Value(entry)}),
              "177.00");
    EXPECT_EQ(amount("SELECT sum([LAsiDebe]) - sum([LAsiHaber]) FROM [LINAST]"), "0.00");

    // The second time, nothing more.
    call("pasiven2", {Value(Text(7, u"FC")), Value(nro)});
    ASSERT_EQ(svc.errors.size(), 1u);
    EXPECT_EQ(svc.errors[0], "La generación de asiento ya fue realizada");
    EXPECT_EQ(count("SELECT count(*) FROM [CABAST]"), 1);
}

TEST_F(PostingTest, ACreditNoteIsPostedTheOtherWayRound) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int fc = invoice({line("1", "10", "22")});
    const int nc = invoice({line("1", "0.33333", "22"), line("1", "0.33333", "22")}, "NC");
    QString error;
    ASSERT_TRUE(sales::docs::post(*db, "FC", fc, &error)) << error.toStdString();
    ASSERT_TRUE(sales::docs::post(*db, "NC", nc, &error)) << error.toStdString();
    // Entry numbers come from one series for every journal.
    EXPECT_EQ(entryOf("NC", nc), entryOf("FC", fc) + 1);
    // 0.66 + 0.15 = 0.81.
    EXPECT_EQ(entryLines(entryOf("NC", nc)),
              QStringList({"1121.00 0.00 0.81", "4111.00 0.66 0.00", "2131.02 0.15 0.00"}));
}

TEST_F(PostingTest, TheGuardsAreTestedOnTheStoredRow) {
    VUK_SKIP_WITHOUT_ENGINE();
    Header h = docHeader("FC");
    QString error;
    ASSERT_TRUE(sales::docs::saveNew(*db, h, {line("1", "1", "22")}, &error));
    EXPECT_FALSE(sales::docs::post(*db, "FC", h.nro, &error));
    EXPECT_EQ(error, "El Comprobante no ha sido confirmado");
    ASSERT_TRUE(sales::docs::confirm(*db, "FC", h.nro, &error));
    lockDate = Date(2026, 12, 28);
    EXPECT_FALSE(sales::docs::post(*db, "FC", h.nro, &error));
    EXPECT_EQ(error, "Feha de emisión menor que fecha de bloqueo de datos");
    const int pago = invoice({line("1", "1", "0")}, "PAGO");
    lockDate = Date(2026, 1, 1);
    EXPECT_FALSE(sales::docs::post(*db, "PAGO", pago, &error));
    EXPECT_EQ(error, "No se permite generar asiento de este tipo de comprobante");
    EXPECT_EQ(count("SELECT count(*) FROM [CABAST]"), 0);
}

TEST_F(PostingTest, AFaultHalfwayLeavesNoEntryAndNoNumber) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int nro = invoice({line("4", "25", "22"), line("2", "25", "10")});
    for (const char* step : {"number", "header", "line", "mark"}) {
        SCOPED_TRACE(step);
        int lines = 0;
        sales::docs::setPostingFault([&](const QString& s) {
            // Fails on the second line, when there is one to fail on.
            if (s == "line") return ++lines < 2 || QString::fromLatin1(step) != "line";
            return s != QString::fromLatin1(step);
        });
        QString error;
        EXPECT_FALSE(sales::docs::post(*db, "FC", nro, &error));
        EXPECT_FALSE(db->inTransaction());
        EXPECT_EQ(count("SELECT count(*) FROM [CABAST]"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM [LINAST]"), 0);
        EXPECT_EQ(entryOf("FC", nro), 0);
        EXPECT_EQ(count("SELECT [NAsiUlt] FROM [NUMASI]"), 0);
    }
    sales::docs::setPostingFault({});
    QString error;
    ASSERT_TRUE(sales::docs::post(*db, "FC", nro, &error)) << error.toStdString();
    EXPECT_EQ(entryOf("FC", nro), 1);
}

// The starter database holds every account its own document types post
// to; a posting to one the chart no longer holds is refused, naming the
// account and the document, and writes nothing, not even its number.
TEST_F(PostingTest, APostingToAnAccountOutOfTheChartWritesNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    EXPECT_EQ(count("SELECT count(*) FROM [VTASIE] v WHERE NOT EXISTS (SELECT i.[Cod_imputa] "
                    "FROM [IMPUTA] i WHERE i.[Cod_imputa] = v.[AsieCtaDeu]) OR NOT EXISTS "
                    "(SELECT i.[Cod_imputa] FROM [IMPUTA] i WHERE i.[Cod_imputa] = "
                    "v.[AsieCtaVta])"),
              0);
    EXPECT_EQ(count("SELECT count(*) FROM [IVAS2] t WHERE NOT EXISTS (SELECT i.[Cod_imputa] "
                    "FROM [IMPUTA] i WHERE i.[Cod_imputa] = t.[Cod_imputa])"),
              0);
    const int nro = invoice({line("4", "25", "22"), line("2", "25", "10")});
    auto& drop = db->prepare("drop_account", "DELETE FROM [IMPUTA] WHERE [Cod_imputa] = ?");
    ASSERT_EQ(drop.bind(0, Value(n("2131.01", 2))).execute(), 0) << drop.lastError().toStdString();
    QString error;
    EXPECT_FALSE(sales::docs::post(*db, "FC", nro, &error));
    EXPECT_EQ(error, QStringLiteral("La cuenta 2131.01 no existe en el plan de cuentas: no se "
                                    "graba el asiento de FC %1")
                         .arg(nro));
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(count("SELECT count(*) FROM [CABAST]"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [LINAST]"), 0);
    EXPECT_EQ(entryOf("FC", nro), 0);
    EXPECT_EQ(count("SELECT [NAsiUlt] FROM [NUMASI]"), 0);
}

TEST_F(PostingTest, TwoWorkstationsPostADocumentOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int nro = invoice({line("1", "10", "22")});
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    // While the other workstation holds the document, this one posts nothing.
    {
        data::Transaction hold(*other);
        ASSERT_NO_FATAL_FAILURE(holdDocument(*other, "FC", nro));
        QString error;
        EXPECT_FALSE(sales::docs::post(*db, "FC", nro, &error));
        EXPECT_EQ(error, busy(QStringLiteral("DOCUME FC, %1").arg(nro)));
        ASSERT_TRUE(hold.commit());
    }
    // Both post, one after the other, from what each read before.
    QString error;
    ASSERT_TRUE(sales::docs::post(*db, "FC", nro, &error)) << error.toStdString();
    Context::instance().setDb(other.get());
    EXPECT_FALSE(sales::docs::post(*other, "FC", nro, &error));
    Context::instance().setDb(db.get());
    EXPECT_EQ(error, "La generación de asiento ya fue realizada");
    EXPECT_EQ(count("SELECT count(*) FROM [CABAST]"), 1);
}

TEST_F(PostingTest, ADeletedDocumentLeavesNoLinesOrDueDates) {
    VUK_SKIP_WITHOUT_ENGINE();
    Header h = docHeader("FC", 10);
    QString error;
    ASSERT_TRUE(sales::docs::saveNew(*db, h, {line("1", "1", "22"), line("2", "1", "0")}, &error));
    const int confirmed = invoice({line("1", "5", "0")});
    call("wdeldocu", {Value(Text(7, u"FC")), Value(h.nro), Value(1), Value("SUPER")});
    EXPECT_TRUE(svc.errors.empty());
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuNro] = ?", {Value(h.nro)}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuNro] = ?", {Value(h.nro)}), 0);

    // A confirmed invoice stays, whatever the caller read.
    call("wdeldocu", {Value(Text(7, u"FC")), Value(confirmed), Value(1), Value("SUPER")});
    ASSERT_EQ(svc.errors.size(), 1u);
    EXPECT_EQ(svc.errors[0], "No se puede Eliminar un Comprobante Confirmado");
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuNro] = ?", {Value(confirmed)}), 2);

    // A confirmed collection order goes, and what it had paid comes back.
    Header order = docHeader("OCOB A1");
    order.afcTip = "FC";
    order.afcNro = confirmed;
    ASSERT_TRUE(sales::docs::saveConfirmed(*db, order, {line("1", "3", "0")}, &error))
        << error.toStdString();
    EXPECT_EQ(pending("FC", confirmed), "2.00");
    ASSERT_TRUE(sales::docs::remove(*db, "OCOB A1", order.nro, &error)) << error.toStdString();
    EXPECT_EQ(pending("FC", confirmed), "5.00");
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuNro] = ?", {Value(confirmed)}), 2);
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuAsoTip] = 'OCOB A1'"), 0);
}

TEST_F(PostingTest, TwoWorkstationsDeleteADocumentOnce) {
    VUK_SKIP_WITHOUT_ENGINE();
    Header h = docHeader("FC");
    QString error;
    ASSERT_TRUE(sales::docs::saveNew(*db, h, {line("1", "1", "22")}, &error));
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    {
        data::Transaction hold(*other);
        ASSERT_NO_FATAL_FAILURE(holdDocument(*other, "FC", h.nro));
        EXPECT_FALSE(sales::docs::remove(*db, "FC", h.nro, &error));
        EXPECT_EQ(error, busy(QStringLiteral("DOCUME FC, %1").arg(h.nro)));
        ASSERT_TRUE(hold.commit());
    }
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI]"), 1);
    ASSERT_TRUE(sales::docs::remove(*db, "FC", h.nro, &error));
    EXPECT_FALSE(sales::docs::remove(*other, "FC", h.nro, &error));
    EXPECT_EQ(error, QStringLiteral("No existe el comprobante FC %1").arg(h.nro));
}

}  // namespace vuk::docs::test
