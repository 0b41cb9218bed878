// The VAT control of the invoices, the summary in the original currency and
// the taxes by family over the fixture's documents: their totals are the
// documents' to the cent.

#include "fixture.h"

namespace vuk::acctest {
namespace {

// The tests share the fixture's documents, products placed in families and one sales depot per
// branch. Expected amounts are worked out from the same documents the reports read, so they are
// not written as figures.
class ControlReports : public AccountingTest {
  protected:
    void SetUp() override {
        AccountingTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the inserts below would run with no prepared database.
        if (IsSkipped() || HasFatalFailure()) return;
        addDocs();
        // Families: 101 and 102 of family 1, 103 and 104 of family 2, 105 of 3.
        for (const auto& [prod, fam, sub] :
             {std::tuple{101, 1, 1}, std::tuple{102, 1, 2}, std::tuple{103, 2, 1},
              std::tuple{104, 2, 1}, std::tuple{105, 3, 1}})
            exec(
                "INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (?, 'P', ?, "
                "?)",
                {Num(prod), fam, sub});
        // Families 2 and 3 get no description row, yet their lines must still count in the totals
        // by family.
        exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'BEBIDAS')");
        // The existing rows go first, so that branch 1 has just depot 10 and branch 2 just depot
        // 20. The depot range 20 to 20 below relies on this.
        exec("DELETE FROM SISUC WHERE SisCod = 'VEN'");
        for (int sucu : {1, 2})
            exec(
                "INSERT INTO SISUC (Global, SisCod, SucuCod, Cod_deposi, ImprCod) VALUES (0, "
                "'VEN', ?, ?, 0)",
                {sucu, sucu * 10});
    }
    static Value t(int w, const char* s) { return Value(Text(w, QString::fromLatin1(s))); }
    // Appends an empty file name, an empty format and SCR, the last three arguments of each report
    // run here.
    static std::vector<Arg> tail(std::vector<Arg> a) {
        a.emplace_back(t(40, ""));
        a.emplace_back(t(3, ""));
        a.emplace_back(t(3, "SCR"));
        return a;
    }
    // Document numbers start at 1 and the list at 0, so document 4 is read from index 3; at()
    // throws for a number outside the list. Credit notes come back negative, so adding documents
    // up takes them away.
    static Num cfeTotal(int nro) {
        const FixtureDoc& f = fixtureDocs().at(size_t(nro - 1));
        const Num t = cfeTotalsOf(f).total;
        return QString::fromLatin1(f.tip).startsWith("NC") ? Num(0) - t : t;
    }
};

TEST_F(ControlReports, InvoiceControlShowsDifferencesAndForeignRates) {
    // Invoice 1 stored a peso more than its lines, and its 10% line no
    // longer has its product's rate.
    exec("UPDATE DOCUME SET DocuTotal = DocuTotal + 1 WHERE DocuNro = 1");
    // Code 2 gets 9%, so a line invoiced at 10% no longer agrees with the table.
    for (const auto& [code, pct] : {std::pair{1, "22"}, {2, "9"}, {3, "0"}, {4, "0"}})
        exec("INSERT INTO IVAPOR (Cod_iva, IvaFchDes, IvaPorc) VALUES (?, ?, ?)",
             {code, Date(2020, 1, 1), n(pct)});
    const QStringList lines =
        previewOf("rdiavenc", tail({Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 99}));
    ASSERT_FALSE(lines.isEmpty()) << svc.lastError().toStdString();
    EXPECT_TRUE(lineWith(lines, "NCCR").isEmpty()) << "only invoices";
    const QString one = lineWith(lines, "Total Moneda 1");
    // Two invoices in pesos, one of them observed; the difference is the peso.
    EXPECT_TRUE(one.contains(amount(cfeTotal(1) + cfeTotal(3) + Num(1)))) << one.toStdString();
    // The stored total is one peso above this sum of the lines. Document 2, the credit note, is in
    // neither.
    EXPECT_TRUE(one.contains(amount(cfeTotal(1) + cfeTotal(3)))) << one.toStdString();
    EXPECT_TRUE(one.contains(" 1.00 ")) << one.toStdString();
    // The leading space keeps a count such as 11 from passing for 1.
    EXPECT_TRUE(one.endsWith(" 1")) << one.toStdString();
    const QString two = lineWith(lines, "Total Moneda 2");
    EXPECT_TRUE(two.contains(amount(cfeTotal(4)))) << "in its own currency " << two.toStdString();
    EXPECT_TRUE(two.endsWith(" 0")) << two.toStdString();
    int marked = 0;
    for (const QString& l : lines)
        if (l.contains("FCCR") && l.contains(" * ")) ++marked;
    // Just one FCCR line carries the mark, although the currency total covers two invoices.
    EXPECT_EQ(marked, 1);
}

TEST_F(ControlReports, OriginalCurrencySummaryTakesTheDocumentsAsIssued) {
    struct Case {
        const char* program;
        int moneda;
        Num total;
    };
    // Currency 1 takes documents 1 to 3, with 2 subtracted as a credit note; document 4 stays
    // alone in currency 2, unconverted. Both programs must reach the same totals.
    const Case cases[] = {
        {"rresuvmo", 1, cfeTotal(1) + cfeTotal(2) + cfeTotal(3)},
        {"rresuvmt", 1, cfeTotal(1) + cfeTotal(2) + cfeTotal(3)},
        {"rresuvmo", 2, cfeTotal(4)},
        {"rresuvmt", 2, cfeTotal(4)},
    };
    for (const Case& c : cases) {
        const QStringList lines =
            previewOf(c.program,
                      tail({Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 99, c.moneda}));
        const QString grand = lineWith(lines, "Total General");
        EXPECT_TRUE(grand.endsWith(amount(c.total))) << c.program << grand.toStdString();
        // Currency 2 holds a single document, so the report's total line can be compared with that
        // document's own figures: its basic VAT, and the rest as net.
        if (QString::fromLatin1(c.program) == "rresuvmo" && c.moneda == 2) {
            const cfe::Totals t = cfeTotalsOf(fixtureDocs()[3]);
            EXPECT_TRUE(grand.contains(amount(t.vatBasic))) << grand.toStdString();
            EXPECT_TRUE(grand.contains(amount(t.total - t.vatBasic))) << grand.toStdString();
        }
    }
}

TEST_F(ControlReports, TaxesByFamilyAddUpToTheDocuments) {
    struct Case {
        int moneda;
        const char* convert;
        int depFrom, depTo;
        int famFrom, famTo;
        Num total;
    };
    // The predicate lets every document in, for the case that converts all of them to pesos.
    const Num all = pesosTotal([](const FixtureDoc&) { return true; });
    // With "S" the other currency's documents are converted and included; with "N" the report
    // keeps to the documents in the currency asked for. So currency 1 gives the full sum in the
    // first row and documents 1 to 3 in the second.
    const Case cases[] = {
        {1, "S", 1, 999, 1, 999, all},
        {1, "N", 1, 999, 1, 999, cfeTotal(1) + cfeTotal(2) + cfeTotal(3)},
        {2, "N", 1, 999, 1, 999, cfeTotal(4)},
        // Branch 2's depot only.
        {1, "S", 20, 20, 1, 999, pesosTotal([](const FixtureDoc& f) { return f.sucu == 2; })},
        // Family 2 alone: lines of products 103 and 104, both exempt or export.
        {1, "N", 1, 999, 2, 2, cfeTotalsOf(fixtureDocs()[0]).exempt + cfeTotal(3)},
    };
    for (const Case& c : cases) {
        const QStringList lines =
            previewOf("pexvtsfa",
                      tail({Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), c.famFrom, c.famTo,
                            1, 999, c.moneda, c.depFrom, c.depTo, 0, 99, t(1, c.convert)}));
        const QString grand = lineWith(lines, "Total General");
        // Comparing the end of the line pins the last column, the total, and not an equal amount
        // elsewhere in the line.
        EXPECT_TRUE(grand.endsWith(amount(c.total)))
            << c.moneda << c.convert << c.famFrom << " " << grand.toStdString()
            << svc.lastError().toStdString();
    }
    // A dollar document without a rate refuses the conversion.
    exec("DELETE FROM COTIZA");
    // Cleared so that the message read below can only come from the run that follows.
    svc.errors.clear();
    // The whole report is refused, with no lines at all, rather than leaving out the document it
    // can't convert.
    EXPECT_TRUE(previewOf("pexvtsfa", tail({Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 1,
                                            999, 1, 999, 1, 1, 999, 0, 99, t(1, "S")}))
                    .isEmpty());
    // The message names the currency and the day whose rate was sought.
    EXPECT_EQ(svc.lastError(), QString::fromUtf8("No hay cotización de la moneda 2 al 04/11/2026"));
}

}  // namespace
}  // namespace vuk::acctest
