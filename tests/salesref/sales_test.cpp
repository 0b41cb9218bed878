// The sales by branch of activity: its dialog's defaults, checks and
// dispatch, and what the report adds up.

#include "framework/output/preview.h"
#include "framework/output/report.h"
#include "tests/pos/fixture.h"

namespace vuk::postest {
namespace {

// The report is intercepted, so these tests end at the arguments the dialog passes to it;
// SalesReport below runs the real one.
class Sales : public vuk::test::Arranged<PosTest> {
  protected:
    QStringList intercepted() const override { return {"rvenram", "wexpxls", "wselramo"}; }
    void arrange() override {
        // With the 10th of March as today, the previous month is February 2026, 28 days long,
        // whatever day the tests run.
        svc.fixedToday = QDate(2026, 3, 10);
        // Stands in for the export dialog by writing into its two arguments, the file name and the
        // format. That is how "ramos" and "CSV" reach rvenram when the output is Archivo.
        answers["wexpxls"] = [](Args& a) {
            a[0] = Value(Text(40, u"ramos"));
            a[1] = Value(Text(3, u"CSV"));
        };
        answers["wselramo"] = [](Args& a) { a[0] = Value(Num(7)); };
    }
};

TEST_F(Sales, TheDialogOpensOnThePreviousMonth) {
    Driver d = Driver::launch("wvenram", Value(0));
    EXPECT_EQ(d.screen().caption(), "Ventas por Ramo");
    EXPECT_EQ(d.shown("DFch"), "01/02/2026");
    EXPECT_EQ(d.shown("HFch"), "28/02/2026");
    EXPECT_EQ(d.value("DRamo").toInt(), 1);
    EXPECT_EQ(d.value("HRamo").toInt(), 999);
    EXPECT_EQ(d.value("Moneda").toInt(), 1);
    EXPECT_EQ(d.field("Pgmname").value.str().trimmed(), "WVenRam");
    // F4 on a branch field asks wselramo with 0 and keeps its answer.
    d.focus("HRamo").key(Key::F4);
    EXPECT_EQ(called({"wselramo"}), QStringList{"wselramo(0)"});
    EXPECT_EQ(d.value("HRamo").toInt(), 7);
}

TEST_F(Sales, TheDialogChecksAndDispatches) {
    // The arguments an untouched dialog passes: both dates, branches 1 to 999 and currency 1.
    const QString r = "01/02/2026, 28/02/2026, 1, 999, 1";
    // The four strings after each destination go with the four fields named here, and a blank one
    // leaves the default, as the expected r shows. In the first refused case both the period and
    // the branches 7 to 5 are wrong, and only the period is reported: it is checked first.
    expectDispatches(
        [] { return Driver::launch("wvenram", Value(0)); }, {"DFch", "HFch", "DRamo", "HRamo"},
        [this] {
            // Both programs are asked for together, so that the file dialog must come before the
            // report. Excel goes straight to rvenram with MSE and no file name.
            return called({"wexpxls", "rvenram"});
        },
        {
            {"Pantalla", "", "", "", "", {"rvenram(" + r + ", , , SCR)"}, nullptr},
            {"Impresora", "", "", "", "", {"rvenram(" + r + ", , , PRN)"}, nullptr},
            {"Excel", "", "", "", "", {"rvenram(" + r + ", , MSE, FIL)"}, nullptr},
            {"Archivo",
             "",
             "",
             "",
             "",
             {"wexpxls(, )", "rvenram(" + r + ", ramos, CSV, FIL)"},
             nullptr},
            {"Pantalla", "10/02/2026", "09/02/2026", "7", "5", {}, "Verificar Período"},
            {"Pantalla", "", "", "7", "5", {}, "Verificar Rango de Ramos"},
        });
}

// Runs the real rvenram over a handful of documents and reads its printed lines back from the
// preview.
class SalesReport : public vuk::test::Arranged<PosTest> {
  protected:
    void arrange() override {
        exec("INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (1, 'ALMACEN'), (2, 'FARMACIA')");
        // Customer 13 has branch 5, which RAMOS does not hold and which lies outside the range 1
        // to 3 of the first run.
        exec(
            "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Cod_ramo) VALUES (10, 'SOL', 1), "
            "(11, 'LUNA', 1), (12, 'ESTRELLA', 2), (13, 'SIN RAMO', 5)");
        // Customer, type, number, day, currency, total, status.
        struct Doc {
            int customer;
            const char* type;
            int number;
            Date day;
            int currency;
            // Kept as text and parsed to two decimals below, so the amounts never pass through a
            // binary fraction.
            const char* total;
            int status;
        };
        // Each row that must not count has an amount of its own, so a wrong total points to the
        // document that slipped in.
        const Doc docs[] = {
            {10, "FCCR", 1, Date(2026, 2, 3), 1, "100.10", 1},
            {10, "NCCR", 2, Date(2026, 2, 4), 1, "30.05", 1},
            {10, "DCCR", 3, Date(2026, 2, 5), 1, "5.00", 0},
            {11, "FCDO", 4, Date(2026, 2, 6), 1, "200.00", 1},
            {11, "FCDO", 5, Date(2026, 2, 6), 2, "999.00", 1},  // another currency
            {11, "FCDO", 6, Date(2026, 2, 7), 1, "50.00", -1},  // unconfirmed
            {11, "PAGO", 7, Date(2026, 2, 7), 1, "70.00", 1},   // no sale
            {12, "FCCR", 8, Date(2026, 1, 31), 1, "80.00", 1},  // before the period
            {12, "FCCR", 9, Date(2026, 2, 28), 1, "40.00", 1},
            {13, "FCCR", 10, Date(2026, 2, 10), 1, "60.00", 1},  // outside the range
        };
        for (const Doc& d : docs)
            exec(
                "INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, "
                "DocuTotal, DocuStatus) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {Text(7, QString::fromUtf8(d.type)), d.number, d.day, d.customer, d.currency,
                 *Num::parse(QString::fromUtf8(d.total), 2), d.status});
        // The hook appends to text at every preview, so a test that runs the report twice must
        // clear it in between.
        setPreviewHook([this](Preview& p) {
            for (const QStringList& page : p.report().pageTexts(60)) text += page.join('\n');
        });
    }
    // Finds the first line with this beginning. Runs of blanks are collapsed, so the expected
    // strings do not depend on column widths; when nothing matches, the empty result fails the
    // comparison.
    QString line(const QString& start) const {
        for (const QString& l : text.split('\n'))
            if (l.simplified().startsWith(start)) return l.simplified();
        return {};
    }
    QString text;
};

TEST_F(SalesReport, SalesAddUpByBranchAndCustomer) {
    ASSERT_TRUE(call("rvenram",
                     {Value(Date(2026, 2, 1)), Value(Date(2026, 2, 28)), 1, 3, 1, "", "", "SCR"}));
    // The credit note subtracts and the debit note adds, status 0 counting as well as 1: 100.10 -
    // 30.05 + 5.00 = 75.05.
    EXPECT_EQ(line("10 SOL"), "10 SOL 75.05");
    EXPECT_EQ(line("11 LUNA"), "11 LUNA 200.00");
    // The document of the 28th counts, as the period includes its last day; the 80.00 of the 31st
    // of January does not.
    EXPECT_EQ(line("12 ESTRELLA"), "12 ESTRELLA 40.00");
    EXPECT_TRUE(text.contains("ALMACEN"));
    EXPECT_FALSE(text.contains("SIN RAMO"));
    EXPECT_FALSE(text.contains("999.00"));
    // Branch 1 is 75.05 + 200.00 = 275.05, and with the 40.00 of branch 2 the report comes to
    // 315.05.
    EXPECT_TRUE(text.contains("275.05")) << text.toStdString();
    EXPECT_TRUE(text.contains("315.05")) << text.toStdString();
    // The other currency alone.
    text.clear();
    ASSERT_TRUE(call(
        "rvenram", {Value(Date(2026, 2, 1)), Value(Date(2026, 2, 28)), 1, 999, 2, "", "", "SCR"}));
    EXPECT_EQ(line("11 LUNA"), "11 LUNA 999.00");
    // SOL has no document in currency 2, and a customer without sales gets no line.
    EXPECT_FALSE(text.contains("SOL"));
}

// The period's documents through DOCUME_DIA on both engines, never every
// document nor every customer.
TEST_F(SalesReport, TheDocumentsAreReadByDay) {
    ASSERT_TRUE(call("rvenram",
                     {Value(Date(2026, 2, 1)), Value(Date(2026, 2, 28)), 1, 3, 1, "", "", "SCR"}));
    // The plan is taken from the statement just run, so the report has to be called first.
    const QString plan = test::planOfLastRun(*db, "rvenram.docs");
    EXPECT_TRUE(plan.contains("docume_dia")) << plan.toStdString();
    // Aliases and table names are both given, so a full scan is caught under either name.
    EXPECT_FALSE(test::scansWhole(plan, {"d", "c", "docume", "deudor"})) << plan.toStdString();
}

}  // namespace
}  // namespace vuk::postest
