// The fold of a stored document into its CFE's figures, and the VAT
// reports of sales over it: their totals equal the documents' to the cent.

#include "documents/totals.h"
#include "fixture.h"
#include "reports/accounting/fold.h"
#include "tests/framework/output/report/report_fixture.h"

namespace vuk::acctest {
namespace {

using accounting::Figures;

TEST_F(AccountingTest, StoredDocumentsFoldToTheirCfeTotals) {
    addDocs();
    accounting::Selection sel;
    sel.from = Date(2026, 11, 1);
    sel.to = Date(2026, 11, 30);
    accounting::DocumentReader reader(*db, QStringLiteral("t.fold"), sel);
    reader.start();
    int seen = 0;
    for (accounting::Folded d; reader.next(d);) {
        ++seen;
        const FixtureDoc& f = fixtureDocs().at(size_t(d.nro - 1));
        ASSERT_EQ(d.nro, f.nro);
        const cfe::Totals t = cfeTotalsOf(f);
        const Num sign = QString::fromLatin1(f.tip).startsWith("NC") ? Num(-1) : Num(1);
        const Figures& g = d.figures;
        EXPECT_EQ(g.exempt, t.exempt * sign) << f.nro;
        EXPECT_EQ(g.exports, t.exports * sign) << f.nro;
        EXPECT_EQ(g.netMin, t.netMin * sign) << f.nro;
        EXPECT_EQ(g.vatMin, t.vatMin * sign) << f.nro;
        EXPECT_EQ(g.netBasic, t.netBasic * sign) << f.nro;
        EXPECT_EQ(g.vatBasic, t.vatBasic * sign) << f.nro;
        EXPECT_EQ(g.total, t.total * sign) << f.nro;
        EXPECT_EQ(g.exempt + g.exports + g.netMin + g.vatMin + g.netBasic + g.vatBasic + g.other,
                  g.total)
            << f.nro;
        // The stored documents' own totals agree with the CFE's.
        std::vector<documents::Line> lines;
        for (const FixtureLine& l : f.lines) {
            documents::Line x;
            x.qty = n(l.qty);
            x.price = n(l.price);
            x.rate = n(l.rate);
            x.bonus = n(l.bonus);
            lines.push_back(x);
        }
        EXPECT_EQ(documents::totals(lines, n(f.dto1), n(f.dto2)).total * sign, g.total) << f.nro;
    }
    EXPECT_FALSE(reader.failed()) << reader.error().toStdString();
    EXPECT_EQ(seen, int(fixtureDocs().size()));
}

TEST_F(AccountingTest, LineWithoutIndicatorGoesByItsRate) {
    struct Case {
        const char* rate;
        Num Figures::*figure;
    };
    const Case cases[] = {{"0", &Figures::exempt},
                          {"10", &Figures::netMin},
                          {"22", &Figures::netBasic},
                          {"5", &Figures::other}};
    for (const Case& c : cases) {
        cfe::Line l;
        l.quantity = Num(2);
        l.price = n("50");
        l.vatRate = n(c.rate);
        const Figures f = accounting::fold(1, {l}, Num(0), Num(0));
        // "Other" carries its VAT with it.
        EXPECT_EQ(f.*(c.figure), c.figure == &Figures::other ? n("105.00") : n("100.00")) << c.rate;
        EXPECT_EQ(accounting::fold(-1, {l}, Num(0), Num(0)).total, Num(0) - f.total)
            << "a credit note counts negative";
    }
}

TEST_F(AccountingTest, SummaryByBranchTotalsTheDocumentsInPesos) {
    addDocs();
    const QStringList lines = previewOf(
        "rresume3",
        {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 99, Value(Text(3, u"SCR"))});
    ASSERT_FALSE(lines.isEmpty()) << svc.lastError().toStdString();
    const QString grand = lineWith(lines, "Total General");
    EXPECT_TRUE(grand.endsWith(amount(pesosTotal([](const FixtureDoc&) { return true; }))))
        << grand.toStdString();
    // An empty start is no bound; a branch range of one.
    const QStringList one = previewOf(
        "rresume3", {Value(Date()), Value(Date(2026, 11, 30)), 2, 2, Value(Text(3, u"SCR"))});
    const QString second = lineWith(one, "Total General");
    EXPECT_TRUE(
        second.endsWith(amount(pesosTotal([](const FixtureDoc& f) { return f.sucu == 2; }))))
        << second.toStdString();
}

TEST_F(AccountingTest, DetailListsEachDocumentByChoiceAndWritesRichText) {
    addDocs();
    struct Case {
        const char* which;
        std::function<bool(const FixtureDoc&)> in;
    };
    const Case cases[] = {
        {"T", [](const FixtureDoc&) { return true; }},
        {"P", [](const FixtureDoc& f) { return QString::fromLatin1(f.carp) != "GEI"; }},
        {"D", [](const FixtureDoc& f) { return QString::fromLatin1(f.carp) == "GEI"; }},
    };
    for (const Case& c : cases) {
        const QStringList lines =
            previewOf("rresum5", {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 99,
                                  Value(Text(1, QString::fromLatin1(c.which))),
                                  Value(Text(40, u"")), Value(Text(3, u"SCR"))});
        const QString grand = lineWith(lines, "Total General");
        EXPECT_TRUE(grand.endsWith(amount(pesosTotal(c.in)))) << c.which << grand.toStdString();
        EXPECT_EQ(lineWith(lines, "CLIENTE SIETE").isEmpty(), false) << c.which;
    }
    // The name goes into the export folder.
    Registry::instance().call(
        "rresum5", {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 99,
                    Value(Text(1, u"T")), Value(Text(40, u"iva.rtf")), Value(Text(3, u"FIL"))});
    QFile f(dir.filePath("iva.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << svc.lastError().toStdString();
    EXPECT_TRUE(f.readAll().startsWith("{\\rtf"));
}

// The VAT detail streams its documents: printed or exported from its
// preview, once or again, it is the same report.
TEST_F(AccountingTest, TheVatDetailIsWholeFromEveryActionOfItsPreview) {
    addDocs();
    test::expectTheSameFromEveryAction(
        [&] {
            Registry::instance().call(
                "rresum5", {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 99,
                            Value(Text(1, u"T")), Value(Text(40, u"")), Value(Text(3, u"SCR"))});
        },
        "CLIENTE SIETE");
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
}

TEST_F(AccountingTest, SummaryByRateSplitsByTheTypedPercentages) {
    addDocs();
    const Num all = pesosTotal([](const FixtureDoc&) { return true; });
    Num exempt = Num::fromRaw(0, 2);
    for (const FixtureDoc& f : fixtureDocs()) {
        const cfe::Totals t = cfeTotalsOf(f);
        if (f.moneda == 1) exempt += t.exempt + t.exports;
    }
    struct Case {
        const char* basic;
        const char* minimum;
    };
    for (const Case& c : {Case{"22", "10"}, Case{"0", "0"}}) {
        const QStringList lines =
            previewOf("rresume2", {Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 99,
                                   Value(n(c.basic)), Value(n(c.minimum)), Value(Text(40, u"")),
                                   Value(Text(3, u"")), Value(Text(3, u"SCR"))});
        const QString grand = lineWith(lines, "Total General");
        EXPECT_TRUE(grand.endsWith(amount(all))) << c.basic << grand.toStdString();
        EXPECT_TRUE(grand.contains(amount(exempt))) << c.basic << grand.toStdString();
        const QStringList cells = grand.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(cells.size(), 8);
        if (QString::fromLatin1(c.basic) == "0") {
            // Every taxed sale goes under "other".
            EXPECT_EQ(cells[cells.size() - 2], amount(all - exempt)) << grand.toStdString();
        } else {
            EXPECT_EQ(cells[cells.size() - 2], amount(Num(0))) << grand.toStdString();
        }
    }
}

TEST_F(AccountingTest, ForeignDocumentWithoutRateRefusesTheReport) {
    addDocs(false);
    for (const char* program : {"rresume3", "rresum5"}) {
        svc.errors.clear();
        std::vector<Arg> args{Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30)), 0, 99};
        if (QString::fromLatin1(program) == "rresum5") {
            args.emplace_back(Value(Text(1, u"T")));
            args.emplace_back(Value(Text(40, u"")));
        }
        args.emplace_back(Value(Text(3, u"SCR")));
        EXPECT_TRUE(previewOf(QString::fromLatin1(program), std::move(args)).isEmpty()) << program;
        EXPECT_EQ(svc.lastError(),
                  QString::fromUtf8("No hay cotización de la moneda 2 al 04/11/2026"))
            << program;
    }
}

TEST_F(AccountingTest, VatReportsReadTheDocumentsByIssueDate) {
    accounting::Selection sel;
    sel.from = Date(2026, 11, 1);
    sel.to = Date(2026, 11, 30);
    accounting::DocumentReader reader(*db, QStringLiteral("t.plan"), sel);
    reader.start();
    data::Statement* st = db->find(QStringLiteral("t.plan.T"));
    ASSERT_TRUE(st);
    st->bindAll({Value(sel.from), Value(sel.to), Value(0), Value(999)});
    EXPECT_TRUE(st->plan().join('\n').contains("DOCUME_DIA", Qt::CaseInsensitive))
        << st->plan().join('\n').toStdString();
}

}  // namespace
}  // namespace vuk::acctest
