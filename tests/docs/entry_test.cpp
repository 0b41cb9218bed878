// Entering, confirming, numbering, paying and dissociating documents.

#include "tests/docs/fixture.h"

namespace vuk::docs::test {

namespace {

struct TotalsCase {
    const char* name;
    std::vector<Line> lines;
    const char* dto1;
    const char* dto2;
    const char* net;
    const char* vat;
    const char* total;
};

}  // namespace

TEST(DocumentTotals, AreExactPerRateAfterTheDiscounts) {
    const std::vector<TotalsCase> cases = {
        {"one line at 22", {line("2.5", "10.12345", "22")}, "0", "0", "25.31", "5.57", "30.88"},
        // 3.3333 x 1.23456 = 4.115158848 -> 4.12, less 0.12; 99.99999 -> 100.00.
        {"rates 10 and 0 with a line discount",
         {line("3.3333", "1.23456", "10", "0.12"), line("1", "99.99999", "0")},
         "0",
         "0",
         "104.00",
         "0.40",
         "104.40"},
        // 100 x 0.90 x 0.95 = 85.50; 33.33 x 0.90 x 0.95 = 28.49715 -> 28.50.
        {"two discounts one after the other",
         {line("4", "25", "22"), line("1", "33.33333", "10")},
         "10",
         "5",
         "114.00",
         "21.66",
         "135.66"},
        {"half a cent rounds away from zero",
         {line("1", "0.005", "22")},
         "0",
         "0",
         "0.01",
         "0.00",
         "0.01"},
        // The VAT of a rate is taken on the rate's sum: 0.99 x 22% = 0.2178.
        {"VAT on the rate's sum, not per line",
         {line("1", "0.33333", "22"), line("1", "0.33333", "22"), line("1", "0.33333", "22")},
         "0",
         "0",
         "0.99",
         "0.22",
         "1.21"},
        {"quantities of four decimals",
         {line("0.0001", "12345.67891", "22"), line("1.9999", "0.5", "10")},
         "0",
         "0",
         "2.23",
         "0.37",
         "2.60"},
        {"no lines", {}, "10", "0", "0.00", "0.00", "0.00"},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto t = sales::docs::totals(c.lines, n(c.dto1, 2), n(c.dto2, 2));
        EXPECT_EQ(t.net.toString(), c.net);
        EXPECT_EQ(t.vat.toString(), c.vat);
        EXPECT_EQ(t.total.toString(), c.total);
    }
}

TEST_F(DocsTest, ConfirmingAnInvoiceWritesItsTotalsAndDueDates) {
    VUK_SKIP_WITHOUT_ENGINE();
    Header h = docHeader("FC", 10);
    h.dto1 = n("10", 2);
    h.dto2 = n("5", 2);
    QString error;
    ASSERT_TRUE(
        sales::docs::saveNew(*db, h, {line("4", "25", "22"), line("1", "33.33333", "10")}, &error))
        << error.toStdString();
    EXPECT_EQ(scalar("SELECT [DocuStatus] FROM [DOCUME] WHERE [DocuNro] = ?", {Value(h.nro)}),
              "-1");
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM]"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [DOCULI] WHERE [DocuNro] = ?", {Value(h.nro)}), 2);
    EXPECT_EQ(amount("SELECT [Precio] FROM [DOCULI] WHERE [DocuNroLin] = 2", {}, 5), "33.33333");

    ASSERT_TRUE(sales::docs::confirm(*db, "FC", h.nro, &error)) << error.toStdString();
    EXPECT_EQ(scalar("SELECT [DocuStatus] FROM [DOCUME] WHERE [DocuNro] = ?", {Value(h.nro)}), "0");
    EXPECT_EQ(amount("SELECT [DocuTotal] FROM [DOCUME] WHERE [DocuNro] = ?", {Value(h.nro)}),
              "135.66");
    EXPECT_EQ(pending("FC", h.nro), "135.66");
    // Half of 135.66 each, to the cent: 67.83 at 30 days and 67.83 at 60.
    auto& st = db->prepare("due",
                           "SELECT [DocuFchVto], [DocuMonto] FROM [VENCIM] ORDER BY "
                           "[DocuFchVto]");
    std::vector<std::pair<Date, QString>> dues;
    for (int r = st.fetchFirst(); r == 0; r = st.fetchNext())
        dues.emplace_back(st.date(0), st.num(1, 2).toString());
    st.close();
    ASSERT_EQ(dues.size(), 2u);
    EXPECT_EQ(dues[0].first, Date(2027, 1, 26));
    EXPECT_EQ(dues[1].first, Date(2027, 2, 25));
    EXPECT_EQ(dues[0].second, "67.83");
    EXPECT_EQ(dues[1].second, "67.83");

    // Confirmed once only.
    EXPECT_FALSE(sales::docs::confirm(*db, "FC", h.nro, &error));
    EXPECT_EQ(error, "El Comprobante ya fue confirmado");
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM]"), 2);
}

TEST_F(DocsTest, TheLastInstalmentTakesWhatTheSharesLeave) {
    VUK_SKIP_WITHOUT_ENGINE();
    // 0.03 in halves: 0.015 rounds to 0.02, the last takes 0.01.
    const int nro = invoice({line("3", "0.01111", "0")});
    EXPECT_EQ(amount("SELECT sum([DocuMonto]) FROM [VENCIM] WHERE [DocuNro] = ?", {Value(nro)}),
              "0.03");
    // Without a profile, one due date on the issue date.
    const int other = invoice({line("1", "10", "22")}, "FC", 20);
    EXPECT_EQ(amount("SELECT [DocuMonto] FROM [VENCIM] WHERE [DocuNro] = ? AND [DocuFchVto] = ?",
                     {Value(other), Value(kDay)}),
              "12.20");
}

TEST_F(DocsTest, AnElectronicTypeIsSavedAtMinusEight) {
    VUK_SKIP_WITHOUT_ENGINE();
    Header h = docHeader("FCETK", 20);
    QString error;
    ASSERT_TRUE(sales::docs::saveNew(*db, h, {line("1", "1", "22")}, &error));
    EXPECT_EQ(scalar("SELECT [DocuStatus] FROM [DOCUME] WHERE [DocuTip] = 'FCETK'"), "-8");
    ASSERT_TRUE(sales::docs::confirm(*db, h.tip, h.nro, &error));
    EXPECT_EQ(scalar("SELECT [DocuStatus] FROM [DOCUME] WHERE [DocuTip] = 'FCETK'"), "0");
}

TEST_F(DocsTest, TwoWorkstationsGetConsecutiveNumbers) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    // A number already used by a document loaded from elsewhere is skipped.
    exec("INSERT INTO [DOCUME] ([DocuTip], [DocuNro], [DocuStatus]) VALUES ('FC', 3, -1)");
    std::vector<int> numbers;
    for (int i = 0; i < 4; ++i) {
        data::Database& d = i % 2 ? *other : *db;
        Header h = docHeader("FC", 20);
        QString error;
        ASSERT_TRUE(sales::docs::saveNew(d, h, {line("1", "1", "0")}, &error))
            << error.toStdString();
        numbers.push_back(h.nro);
    }
    EXPECT_EQ(numbers, (std::vector<int>{4, 5, 6, 7}));

    // While another workstation holds the series past the wait, nothing is
    // saved, and the busy series is named.
    data::Transaction hold(*other);
    auto& lock = other->prepare("hold",
                                "SELECT [NDocUlt] FROM [NUMDOC] WITH (UPDLOCK) WHERE "
                                "[DocuTip] = 'FC' AND [SucuCod] = 0");
    ASSERT_EQ(lock.fetchFirst(), 0);
    lock.close();
    Header h = docHeader("FC");
    QString error;
    EXPECT_FALSE(sales::docs::saveNew(*db, h, {line("1", "1", "0")}, &error));
    EXPECT_EQ(error, busy("NUMDOC FC, 0"));
    EXPECT_EQ(h.nro, 0);
    ASSERT_TRUE(hold.commit());
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'FC'"), 5);
    ASSERT_TRUE(sales::docs::saveNew(*db, h, {line("1", "1", "0")}, &error)) << error.toStdString();
    EXPECT_EQ(h.nro, 8);
}

// Two workstations starting a type's series at the same moment: the one
// that waited past the wait is told in the same words on both engines,
// naming the series and never an internal statement.
TEST_F(DocsTest, ASeriesHeldWhileItStartsIsSaidAlikeOnBothEngines) {
    VUK_SKIP_WITHOUT_ENGINE();
    auto other = vuk::test::openAgain(url);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->setLockWait(kShortWaitMs));
    data::Transaction hold(*other);
    auto& start = other->prepare(
        "hold_start", "INSERT INTO [NUMDOC] ([DocuTip], [SucuCod], [NDocUlt]) VALUES (?, ?, ?)");
    ASSERT_EQ(start.bindAll({Value(Text(7, u"FC")), Value(0), Value(0)}).execute(), 0)
        << start.lastError().toStdString();
    Header h = docHeader("FC", 20);
    QString error;
    EXPECT_FALSE(sales::docs::saveNew(*db, h, {line("1", "1", "0")}, &error));
    EXPECT_EQ(error, busy("NUMDOC FC, 0"));
    EXPECT_FALSE(error.contains("docs_series"));
    EXPECT_EQ(h.nro, 0);
    ASSERT_TRUE(hold.commit());
    ASSERT_TRUE(sales::docs::saveNew(*db, h, {line("1", "1", "0")}, &error)) << error.toStdString();
    EXPECT_EQ(h.nro, 1);
}

TEST_F(DocsTest, APaymentAppliedAndDissociatedRestoresThePendingAmounts) {
    VUK_SKIP_WITHOUT_ENGINE();
    const int fc = invoice({line("1", "200", "0")});  // 100 at 30 days, 100 at 60
    Header pay;
    ASSERT_NO_FATAL_FAILURE(payment(fc, "130", &pay));
    QString error;
    EXPECT_EQ(pending("FC", fc), "70.00");
    EXPECT_EQ(pending("PAGO", pay.nro), "0.00");
    // The first due date is paid off, the second lowered by 30.
    EXPECT_EQ(amount("SELECT sum([DocuMonto]) FROM [VENCIM] WHERE [DocuNro] = ? AND "
                     "[DocuFchVto] = ?",
                     {Value(fc), Value(Date(2027, 1, 26))}),
              "0.00");
    EXPECT_EQ(amount("SELECT sum([DocuMonto]) FROM [VENCIM] WHERE [DocuNro] = ? AND "
                     "[DocuFchVto] = ?",
                     {Value(fc), Value(Date(2027, 2, 25))}),
              "70.00");

    // A second payment larger than what is pending applies only that.
    Header more = pay;
    more.nro = 0;
    ASSERT_TRUE(sales::docs::saveConfirmed(*db, more, {line("1", "100", "0")}, &error));
    EXPECT_EQ(pending("FC", fc), "0.00");
    EXPECT_EQ(pending("PAGO", more.nro), "30.00");

    call("pvdesven", {Value(Text(7, u"PAGO")), Value(pay.nro), Value(1)});
    EXPECT_TRUE(svc.errors.empty()) << svc.errors.front().toStdString();
    EXPECT_EQ(pending("FC", fc), "130.00");
    EXPECT_EQ(pending("PAGO", pay.nro), "130.00");
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuAsoTip] = 'PAGO' AND "
                    "[DocuAsoNro] = ?",
                    {Value(pay.nro)}),
              0);
    ASSERT_TRUE(sales::docs::dissociate(*db, "PAGO", more.nro, &error));
    EXPECT_EQ(pending("FC", fc), "200.00");
    EXPECT_EQ(pending("PAGO", more.nro), "100.00");
    EXPECT_EQ(count("SELECT count(*) FROM [VENCIM] WHERE [DocuNro] = ?", {Value(fc)}), 2);
    // Dissociating again changes nothing.
    ASSERT_TRUE(sales::docs::dissociate(*db, "PAGO", more.nro, &error));
    EXPECT_EQ(pending("FC", fc), "200.00");
}

TEST_F(DocsTest, APaymentAgainstAnUnconfirmedDocumentIsNotSaved) {
    VUK_SKIP_WITHOUT_ENGINE();
    Header fc = docHeader("FC", 10);
    QString error;
    ASSERT_TRUE(sales::docs::saveNew(*db, fc, {line("1", "10", "0")}, &error));
    Header pay = docHeader("PAGO");
    pay.afcTip = "FC";
    pay.afcNro = fc.nro;
    EXPECT_FALSE(sales::docs::saveConfirmed(*db, pay, {line("1", "5", "0")}, &error));
    EXPECT_EQ(error, "El comprobante afectado no ha sido confirmado");
    EXPECT_EQ(count("SELECT count(*) FROM [DOCUME] WHERE [DocuTip] = 'PAGO'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM [NUMDOC] WHERE [DocuTip] = 'PAGO'"), 0);
}

}  // namespace vuk::docs::test

namespace vuk::docs::test {

TEST_F(DocsTest, TheSearchGivesTheDocumentsDayAndTheQueueTakesItsLines) {
    VUK_SKIP_WITHOUT_ENGINE();
    Header h;
    h.tip = "FC";
    h.emi = Date(2026, 11, 3);
    QString error;
    ASSERT_TRUE(sales::docs::saveNew(*db, h, {line("1", "1", "0")}, &error));
    Value tip = Value(Text(6, u"FC")), nro = Value(0), day = Value(kDay);
    call("wvbuscar", {tip, nro, day});
    EXPECT_EQ(nro.toInt(), h.nro);
    EXPECT_EQ(day.date(), Date(2026, 11, 3));
    nro = Value(h.nro + 1);
    call("wvbuscar", {tip, nro, day});
    EXPECT_EQ(svc.errors.size(), 1u);

    // Queued twice, the document is in the queue once with its last lines.
    for (int round = 0; round < 2; ++round) {
        call("pikventa",
             {Value(Text(6, u"PEDI")), Value(5), 0, Value(10), 0, "", "", "", " ", Value(3),
              Value(1), Value("REF"), " ", 0, Value(n("12.50", 2)), 0, Value(1)});
        call("pikvent1", {Value(Text(6, u"PEDI")), Value(5), Value(1), Value(7), Value(n("2", 4)),
                          Value(n("6.25", 5)), Value(n("22", 2)), 0, "V", "N", Value(0), Value(1),
                          0, Value(n("0", 2)), Value(1)});
    }
    EXPECT_EQ(count("SELECT count(*) FROM [KCOLA]"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM [KCOLALI]"), 1);
    EXPECT_EQ(amount("SELECT [KTotal] FROM [KCOLA]"), "12.50");
}

}  // namespace vuk::docs::test
