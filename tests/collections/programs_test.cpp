// The programs around the console and the writers of sales documents that
// collections call, each by name as the console calls it.

#include "collections/dues.h"
#include "framework/output/report.h"
#include "tests/collections/fixture.h"

namespace vuk::collections::test {
namespace {

using ProgramsTest = CollectionsTest;

Args pvcargaArgs(int cli, int mon, const char* crit) {
    return {Value(cli),
            Value(mon),
            Value(Text(1, QString::fromLatin1(crit))),
            Value(kToday),
            Value(Date(2027, 1, 27)),
            Value(kToday),
            Value(Array()),
            Value(0),
            Value(*Num::parse(u"1.2200"))};
}

TEST_F(ProgramsTest, PvcargaHandsThirteenColumnsAnOpenDueDate) {
    VUK_SKIP_WITHOUT_ENGINE();
    doc("FC", 1, 10, 1, "100.00", Date(2026, 9, 1),
        "Entrega en el local del cliente, por la tarde");
    due("FC", 1, Date(2026, 9, 18), "100.00");
    paid("FC", 1, Date(2026, 9, 18), "PAGO", 3, "30.00");
    Args a = pvcargaArgs(10, 1, " ");
    ASSERT_TRUE(call("pvcarga", {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]}));
    ASSERT_EQ(a[7].str(), "1");
    const Array& l = a[6].array();
    ASSERT_EQ(l.columns(), 13);
    QStringList row;
    for (int c = 1; c <= 13; ++c) row << l.at(1, c).str();
    // 70.00 open, 100 days late at 29.93 %: 5.74 of arrears, 7.00 with VAT.
    EXPECT_EQ(
        row, QStringList({"1", "4", "100.00", "30.00", "FC", "$", "  N", "01/09/2026", "18/09/2026",
                          "PEDI", "77", "Entrega en el local del client", "77.00"}));
    EXPECT_EQ(l.at(1, 12).text().width(), 30);
    // Customer 0, currency 0 and a customer that is none list nothing.
    for (const auto& [cli, mon] : {std::pair{0, 1}, {10, 0}, {99, 1}}) {
        Args b = pvcargaArgs(cli, mon, " ");
        call("pvcarga", {b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8]});
        EXPECT_EQ(b[7].str(), "0") << cli << "/" << mon;
        EXPECT_EQ(b[6].array().rows(), 0);
    }
}

TEST_F(ProgramsTest, TheDueDateStatementsReadThroughTheirIndexes) {
    VUK_SKIP_WITHOUT_ENGINE();
    threeDueDates();
    // The customer's history in another currency, as a real account has:
    // the index on customer and currency then reads less than the one on
    // customer and date, which the customer reports use.
    for (int i = 0; i < 200; ++i) doc("FC", 1000 + i, 10, 2, "1.00", Date(2026, 1, 1).addDays(i));
    if (vuk::test::usingPg()) {
        ASSERT_TRUE(db->execRaw("ANALYZE docume"));
    }
    Args a = pvcargaArgs(10, 1, " ");
    call("pvcarga", {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]});
    const QString dues =
        vuk::test::planOf(*db, "pvcarga_dues", {"10", "1", "'2027-01-27'"}, {"seqscan"});
    EXPECT_TRUE(dues.contains("docume_climon", Qt::CaseInsensitive)) << dues.toStdString();
    EXPECT_FALSE(dues.contains("SCAN T2", Qt::CaseInsensitive)) << dues.toStdString();
    // psitcli after the list of the dollars asks about the other currencies'
    // documents alone.
    oldestOpenDueOutside(*db, 10, 2, kToday);
    const QString other = vuk::test::planOf(*db, "collections_oldest_open_other",
                                            {"10", "2", "2", "'2026-12-27'"}, {"seqscan"});
    EXPECT_TRUE(other.contains("docume_climon", Qt::CaseInsensitive)) << other.toStdString();
    EXPECT_FALSE(other.contains("SCAN T2", Qt::CaseInsensitive)) << other.toStdString();
    // What an order paid is read by the associated document.
    call("wvervafc", {Value(Text(7, u"OCOB 01")), Value(1)});
    const QString paidBy =
        vuk::test::planOf(*db, "wvervafc", {"'OCOB 01'", "1"}, {"seqscan", "bitmapscan"});
    EXPECT_TRUE(paidBy.contains("vencim_aso", Qt::CaseInsensitive)) << paidBy.toStdString();
}

TEST_F(ProgramsTest, TheCustomersStatusAndWarnings) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* name;
        std::function<void()> data;
        const char* status;
        const char* flag;
        const char* credits;
        const char* foreign;
    };
    const std::vector<Case> cases = {
        {"nothing owed", [] {}, "AL DÍA", "S", "0", "0"},
        {"due today only",
         [this] {
             doc("FC", 1, 10, 1, "10.00");
             due("FC", 1, kToday, "10.00");
         },
         "AL DÍA", "S", "0", "0"},
        {"the oldest late one counts, in any currency",
         [this] {
             doc("FC", 2, 10, 2, "10.00");
             due("FC", 2, Date(2026, 12, 17), "10.00");
             doc("FC", 3, 10, 1, "10.00");
             due("FC", 3, Date(2026, 12, 20), "10.00");
         },
         "ATRASO DE 10 DÍAS", "N", "0", "1"},
        {"a late one paid in full does not",
         [this] {
             doc("FC", 4, 10, 1, "10.00");
             due("FC", 4, Date(2026, 11, 1), "10.00");
             paid("FC", 4, Date(2026, 11, 1), "PAGO", 9, "10.00");
         },
         "ATRASO DE 10 DÍAS", "N", "0", "1"},
        {"credits with something pending",
         [this] {
             doc("PAGO", 9, 10, 1, "15.00");
             doc("NC", 5, 10, 1, "5.00");
             doc("OCOB 01", 6, 10, 1, "1.00");
             doc("NC", 7, 10, 1, "0.00");
             doc("PAGO", 8, 20, 1, "5.00");
         },
         "ATRASO DE 10 DÍAS", "N", "3", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.data();
        Value status = Value(Text(25)), flag = Value(Text(1)), credits = Value(0),
              foreign = Value(0);
        call("psitcli", {Value(10), status, flag});
        call("pwarning", {Value(10), credits, foreign});
        EXPECT_EQ(status.str(), c.status);
        EXPECT_EQ(flag.str(), c.flag);
        EXPECT_EQ(credits.str(), c.credits);
        EXPECT_EQ(foreign.str(), c.foreign);
    }
}

// psitcli after the console's list takes the list's first due date and asks
// the engine only about the other currencies; pwarning asks only about the
// other currencies: each must answer as the whole account read alone does.
TEST_F(ProgramsTest, TheOldestOverdueDueDateIsTheSameAfterTheList) {
    VUK_SKIP_WITHOUT_ENGINE();
    const auto unconfirmed = [this](int nro) {
        exec("UPDATE [DOCUME] SET [DocuStatus] = -1 WHERE [DocuTip] = 'FC' AND [DocuNro] = ?",
             {Value(nro)});
    };
    struct Case {
        const char* name;
        std::function<void()> data;
        std::optional<Date> oldest;
    };
    const std::vector<Case> cases = {
        {"nothing owed", [] {}, std::nullopt},
        {"not overdue: due today and later, in both currencies",
         [this] {
             doc("FC", 1, 10, 1, "10.00");
             due("FC", 1, kToday, "10.00");
             doc("FC", 2, 10, 2, "10.00");
             due("FC", 2, Date(2027, 1, 5), "10.00");
         },
         std::nullopt},
        {"overdue, partly applied; an older one paid in full",
         [this] {
             doc("FC", 1, 10, 1, "20.00");
             due("FC", 1, Date(2026, 11, 1), "10.00");
             paid("FC", 1, Date(2026, 11, 1), "PAGO", 9, "4.00");
             due("FC", 1, Date(2026, 10, 1), "10.00");
             paid("FC", 1, Date(2026, 10, 1), "PAGO", 9, "10.00");
         },
         Date(2026, 11, 1)},
        {"the older one in the other currency",
         [this] {
             doc("FC", 1, 10, 1, "10.00");
             due("FC", 1, Date(2026, 11, 1), "10.00");
             doc("FC", 2, 10, 2, "10.00");
             due("FC", 2, Date(2026, 10, 15), "10.00");
             paid("FC", 2, Date(2026, 10, 15), "NC", 4, "2.50");
         },
         Date(2026, 10, 15)},
        {"only the other currency is overdue",
         [this] {
             doc("FC", 1, 10, 1, "10.00");
             due("FC", 1, Date(2027, 1, 2), "10.00");
             doc("FC", 2, 10, 2, "10.00");
             due("FC", 2, Date(2026, 12, 26), "10.00");
         },
         Date(2026, 12, 26)},
        {"an unconfirmed document and another customer's do not count",
         [&] {
             doc("FC", 1, 10, 1, "10.00");
             due("FC", 1, Date(2026, 8, 1), "10.00");
             unconfirmed(1);
             doc("FC", 2, 10, 2, "10.00");
             due("FC", 2, Date(2026, 8, 2), "10.00");
             unconfirmed(2);
             doc("FC", 3, 11, 1, "10.00");
             due("FC", 3, Date(2026, 7, 1), "10.00");
             doc("FC", 4, 10, 1, "10.00");
             due("FC", 4, Date(2026, 12, 1), "10.00");
         },
         Date(2026, 12, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("DELETE FROM [VENCIM]");
        exec("DELETE FROM [DOCUME]");
        c.data();
        EXPECT_EQ(oldestOpenDueBefore(*db, 10, kToday), c.oldest);
        // After the list of either currency, reaching past today or not.
        for (const auto& [mon, until] :
             {std::pair{1, Date(2027, 1, 27)}, {2, Date(2027, 1, 27)}, {1, Date(2026, 11, 1)}}) {
            SCOPED_TRACE(mon);
            shareDueReads(*db);
            openDueDates(*db, 10, mon, until);
            EXPECT_EQ(oldestOpenDueBefore(*db, 10, kToday), c.oldest);
            endSharedDueReads();
        }
        // The foreign-currency warning, against the whole account.
        bool foreign = false;
        for (const OpenDue& d : openDueDates(*db, 10, 0, Date(9999, 12, 31)))
            foreign = foreign || d.moneda != 1;
        EXPECT_EQ(oldestOpenDueOutside(*db, 10, 1, Date(9999, 12, 31)).has_value(), foreign);
    }
    // The list is taken once and only for its customer: the second answer
    // is the list's, read before its due date went.
    doc("FC", 5, 12, 1, "10.00");
    due("FC", 5, Date(2026, 12, 20), "10.00");
    shareDueReads(*db);
    openDueDates(*db, 12, 1, Date(2027, 1, 27));
    exec("DELETE FROM [VENCIM] WHERE [DocuNro] = 5");
    EXPECT_EQ(oldestOpenDueBefore(*db, 10, kToday), Date(2026, 12, 1));
    EXPECT_EQ(oldestOpenDueBefore(*db, 12, kToday), Date(2026, 12, 20));
    EXPECT_EQ(oldestOpenDueBefore(*db, 12, kToday), std::nullopt);
    endSharedDueReads();
}

TEST_F(ProgramsTest, TheSeriesAndTheBasicVatRate) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec(
        "INSERT INTO [NUMDOC] ([DocuTip], [SucuCod], [NDocUlt]) VALUES ('OCOB 00', 2, 0), "
        "('OCOBX', 1, 0), ('OCOB 02', 1, 0)");
    Value series = Value(Text(2));
    call("pgetseri", {"OCOB", series});
    EXPECT_EQ(series.text().padded(), "01");
    Session s = session();
    s.branch = 3;
    Context::instance().setSession(s);
    call("pgetseri", {"OCOB", series});
    EXPECT_EQ(series.text().padded(), "  ");

    // The starter rates: 22.00 for the code the tax authority counts as 3,
    // from a date on.
    exec("INSERT INTO [IVAPOR] ([Cod_iva], [IvaFchDes], [IvaPorc]) VALUES (3, '2027-01-01', 23)");
    Value vat = Value(Array(23, 10, Value(Num::fromRaw(0, 2))));
    Value other = Value(Array(23, 8, Value(Text(6))));
    Value day = Value(kToday);
    call("pcargar2", {vat, other, day});
    EXPECT_EQ(vat.array().at(21, 10).str(), "22.00");
    EXPECT_EQ(day.date(), kToday);
    day = Value(Date(2027, 2, 1));
    call("pcargar2", {vat, other, day});
    EXPECT_EQ(vat.array().at(21, 10).str(), "23.00");
}

TEST_F(ProgramsTest, TheAccountReportPrintsTheDueDatesOfTheFlagsSet) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().clearIntercepts();
    doc("FC", 1, 10, 1, "30.00");
    due("FC", 1, Date(2026, 9, 18), "10.00", "  N");
    due("FC", 1, Date(2026, 10, 18), "10.00", " NP");
    due("FC", 1, Date(2026, 11, 18), "10.00", "  R");
    QString dest = "SCR";
    Registry::instance().intercept("wmedio", [&dest](Args& a) { a[2] = Value(Text(3, dest)); });
    std::vector<QStringList> pages;
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(60); });
    struct Case {
        const char* flags;  // Negociable, Pautado, Retención, Ya Negociado, Retención en Curso
        QStringList dues;
    };
    for (const Case& c : {Case{"SNNNN", {"18/09/2026"}}, Case{"NSNNN", {"18/10/2026"}},
                          Case{"NNSSN", {"18/10/2026", "18/11/2026"}}, Case{"NNNNS", {}}}) {
        SCOPED_TRACE(c.flags);
        pages.clear();
        std::vector<Arg> args{Value(10)};
        for (int i = 0; i < 5; ++i) args.emplace_back(Value(QString(QChar(c.flags[i]))));
        call("wctasoc", std::move(args));
        ASSERT_FALSE(pages.empty());
        QStringList found;
        for (const QString& line : pages.front())
            for (const char* d : {"18/09/2026", "18/10/2026", "18/11/2026"})
                if (line.contains(QString::fromLatin1(d)) && line.contains("FC")) found << d;
        EXPECT_EQ(found, c.dues);
        EXPECT_TRUE(pages.front().join('\n').contains("Comercial Diez"));
    }
    setPreviewHook({});
    dest = "";
    svc.errors.clear();
    call("wctasoc", {Value(10), "S", "S", "S", "S", "S"});
    EXPECT_EQ(svc.errors, std::vector<QString>({"Debe Seleccionar Medio de Emisión"}));
}

TEST_F(ProgramsTest, TheCreditsListAndTheAllocationDialog) {
    VUK_SKIP_WITHOUT_ENGINE();
    Registry::instance().clearIntercepts();
    doc("PAGO", 9, 10, 1, "15.00");
    doc("NC", 5, 10, 2, "5.00");
    doc("FC", 3, 10, 1, "10.00");
    doc("PAGO", 8, 20, 1, "5.00");
    host.script("wcreditos", [](Driver& d) {
        EXPECT_EQ(d.rows(), 2);
        EXPECT_EQ(d.columnValues("DocuTip"), QStringList({"NC", "PAGO"}));
        EXPECT_EQ(d.columnValues("DocuSimbMo"), QStringList({"U$S", "$"}));
        EXPECT_EQ(d.columnValues("DocuPend"), QStringList({"5.00", "15.00"}));
    });
    call("wcreditos", {Value(10), 0});
    EXPECT_EQ(host.shown, std::vector<QString>({"wcreditos"}));

    // The dialog hands back what was typed when confirmed, 0 when left.
    struct Case {
        const char* how;
        const char* total;
    };
    for (const Case& c : {Case{"Confirmar", "75.50"}, Case{"Esc", "0.00"}}) {
        SCOPED_TRACE(c.how);
        host.script("wcalcasg", [&c](Driver& d) {
            EXPECT_EQ(d.text("Total"), "300.00");
            EXPECT_EQ(d.field("Patron").value.text().padded(), "  P");
            EXPECT_FALSE(d.field("Patron").focusable());
            d.type("Total", "75.50");
            d.act(QString::fromLatin1(c.how));
        });
        Value total = Value(Num::fromRaw(30000, 2));
        Value pattern = Value(Text(3, u"  P"));
        call("wcalcasg", {total, pattern});
        EXPECT_EQ(total.str(), c.total);
        EXPECT_EQ(pattern.text().padded(), "  P");
    }
    // The printed order is the sales receipt on the sales printer.
    Registry::instance().intercept("rimpvpa", [](Args&) {});
    call("rkordenvuk", {Value(Text(7, u"OCOB 01")), Value(4)});
    const auto printed = Registry::instance().calls("rimpvpa");
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].in[0].str() + "|" + printed[0].in[1].str() + "|" + printed[0].in[2].str(),
              "OCOB 01|4|PRN");
}

}  // namespace
}  // namespace vuk::collections::test
