// The sales journal: wdiavent's defaults and its eleven steps in order, and
// rdiavent, pdiavecl and pexpdve over a fixture of one period on both
// engines, each to its destinations.

#include <QApplication>
#include <QFile>

#include "tests/framework/output/report/report_fixture.h"
#include "tests/params/sales_fixture.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

using Journal = SalesReports;

TEST_F(Journal, DialogDefaultsAndItsStepsInOrder) {
    for (const char* p : {"rdiavent", "pexpdve", "pdiavecl"}) record(p);
    Registry::instance().intercept("wexpxls", [](Args& a) {
        a[0] = Value(Text(40, u8("diario")));
        a[1] = Value(Text(3, u8("CSV")));
    });
    struct Case {
        QDate today;
        std::function<void(Driver&)> set;
        const char* how;
        const char* message;
        const char* program;
        QStringList args;
    };
    const auto none = [](Driver&) {};
    const auto set = [](std::vector<std::pair<const char*, Value>> vs) {
        return [vs](Driver& d) {
            for (const auto& [k, v] : vs) d.value(u8(k)) = v;
        };
    };
    const Case cases[] = {
        {{2024, 3, 15},
         none,
         "Pantalla",
         "",
         "rdiavent",
         {"01/02/2024", "29/02/2024", "0", "99", "1", "S", "SCR"}},
        {{2025, 1, 10},
         none,
         "Impresora",
         "",
         "rdiavent",
         {"01/12/2024", "31/12/2024", "0", "99", "1", "S", "PRN"}},
        {{2025, 1, 1},
         none,
         "AltC",
         "",
         "rdiavent",
         {"01/12/2024", "31/12/2024", "0", "99", "1", "S", "SCR"}},
        {{2023, 3, 31},
         none,
         "Confirmar",
         "",
         "rdiavent",
         {"01/02/2023", "28/02/2023", "0", "99", "1", "S", "SCR"}},
        // The currency before the end date.
        {{2025, 1, 10},
         set({{"Mon", Value(3)}, {"HastaF", Value(Date())}}),
         "Pantalla",
         "Debe Especificarse la Moneda",
         "",
         {}},
        {{2025, 1, 10},
         set({{"HastaF", Value(Date())}}),
         "Pantalla",
         "Debe Especificarse la Fecha Final",
         "",
         {}},
        {{2025, 1, 10},
         set({{"HastaF", Value(Date(2024, 11, 30))}}),
         "Pantalla",
         "La Fecha Final debe ser Igual o Posterior",
         "",
         {}},
        // The global export goes before the branch check, with the period alone.
        {{2025, 1, 10},
         set({{"DSuc", Value(10)}, {"HSuc", Value(5)}}),
         "Excel",
         "",
         "pexpdve",
         {"01/12/2024", "31/12/2024", "", "MSE", "FIL"}},
        {{2025, 1, 10},
         set({{"DSuc", Value(10)}, {"HSuc", Value(5)}}),
         "Archivo",
         "",
         "pexpdve",
         {"01/12/2024", "31/12/2024", "diario", "CSV", "FIL"}},
        {{2025, 1, 10},
         set({{"DSuc", Value(10)}, {"HSuc", Value(5)}}),
         "Pantalla",
         "Verificar Sucursales",
         "",
         {}},
        // A last customer of 0 never compares the range.
        {{2025, 1, 10},
         set({{"DeCli", Value(900)}}),
         "Impresora",
         "",
         "rdiavent",
         {"01/12/2024", "31/12/2024", "0", "99", "1", "S", "PRN"}},
        {{2025, 1, 10},
         set({{"DeCli", Value(900)}, {"HaCli", Value(100)}}),
         "Pantalla",
         "Verificar Rango de Clientes",
         "",
         {}},
        {{2025, 1, 10},
         set({{"DeCli", Value(5)},
              {"HaCli", Value(100)},
              {"Detail", Value(Text(1, u"N"))},
              {"DesdeF", Value(Date())}}),
         "Pantalla",
         "",
         "pdiavecl",
         {"", "31/12/2024", "0", "99", "1", "N", "5", "100", "", "", "SCR"}},
        {{2025, 1, 10},
         set({{"DeCli", Value(5)}, {"HaCli", Value(100)}, {"Mon", Value(2)}}),
         "Excel",
         "",
         "pdiavecl",
         {"01/12/2024", "31/12/2024", "0", "99", "2", "S", "5", "100", "", "MSE", "FIL"}},
        {{2025, 1, 10},
         set({{"DeCli", Value(5)}, {"HaCli", Value(100)}}),
         "Archivo",
         "",
         "pdiavecl",
         {"01/12/2024", "31/12/2024", "0", "99", "1", "S", "5", "100", "diario", "CSV", "FIL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.message + " " + c.program);
        svc.fixedToday = c.today;
        svc.errors.clear();
        Registry::instance().clearLog();
        Driver d = Driver::launch("wdiavent");
        ASSERT_TRUE(d.open());
        EXPECT_TRUE(d.button("Confirmar").shown);
        c.set(d);
        d.act(u8(c.how));
        EXPECT_EQ(svc.lastError(), u8(c.message));
        expectOnlyCalled({"rdiavent", "pexpdve", "pdiavecl"}, c.program, c.args);
        d.close();
    }
}

TEST_F(Journal, TabOutOfTheDetailBoxACancelledFileDialogAndAValueBack) {
    for (const char* p : {"rdiavent", "pdiavecl"}) record(p);
    QStringList handed;
    Registry::instance().intercept("wexpxls", [&](Args& a) {
        handed << a[0].str().trimmed() + "/" + a[1].str().trimmed();
        a[0] = Value(Text(40));
    });
    svc.fixedToday = QDate(2025, 1, 10);
    Driver d = Driver::launch("wdiavent");
    d.focus("Detail").tab();
    EXPECT_EQ(callsOf("rdiavent").size(), 1);
    d.value("HaCli") = 9;
    d.value("arc") = Value(Text(40, u8("antes")));
    d.value("fmt") = Value(Text(3, u8("TXT")));
    d.click("Archivo");
    EXPECT_TRUE(callsOf("pdiavecl").isEmpty());
    EXPECT_EQ(handed, QStringList{"antes/"});
    // A value the called program changes comes back into the dialog.
    Registry::instance().intercept("pdiavecl", [](Args& a) { a[7] = Value(77); });
    d.click("Pantalla");
    EXPECT_EQ(d.value("HaCli").toInt(), 77);
}

TEST_F(Journal, TheJournalListsWhatTheDocumentsChargedPerCurrency) {
    fixture();
    const Value from(Date(2026, 11, 1)), to(Date(2026, 11, 30));
    Value scr(Text(3, u"SCR"));
    const QString pesos = previewed("rdiavent", {from, to, 0, 99, 1, "N", scr});
    ASSERT_FALSE(pages.empty());
    // The invoice, the credit note and both financial notes; no payment,
    // delivery note, "DEVO", unconfirmed invoice or dollar.
    EXPECT_TRUE(pesos.contains("22.88")) << pesos.toStdString();
    EXPECT_TRUE(pesos.contains("-5.00"));
    EXPECT_TRUE(pesos.contains("-1.10"));
    EXPECT_TRUE(pesos.contains("2.20"));
    for (const char* absent : {"100.00", "300.00", "7.00", "DEVO", "PAGO", "REMI", "10.00"})
        EXPECT_FALSE(pesos.contains(u8(absent))) << absent;
    // 22.88 - 5.00 - 1.10 + 2.20
    EXPECT_TRUE(pesos.contains("18.98")) << pesos.toStdString();

    const QString detail = previewed("rdiavent", {from, to, 0, 99, 1, "S", scr});
    EXPECT_TRUE(detail.contains("8.93")) << detail.toStdString();
    EXPECT_TRUE(detail.contains("13.90"));
    EXPECT_TRUE(detail.contains("18.98"));
    // A line's price and net stand right-aligned under their headings, apart.
    const QStringList lines = detail.split(u'\n');
    const auto head = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
        return l.contains(u8("Neto Línea")) && l.contains(u8("Precio"));
    });
    ASSERT_NE(head, lines.end()) << detail.toStdString();
    const qsizetype netEnd = head->indexOf(u8("Neto Línea")) + u8("Neto Línea").size() - 1;
    const qsizetype priceEnd = head->indexOf(u8("Precio")) + u8("Precio").size() - 1;
    int priced = 0;
    for (const QString& l : lines) {
        if (l.size() <= netEnd || !l[netEnd].isDigit() || l[netEnd - 2] != u'.') continue;
        EXPECT_TRUE(l[priceEnd].isDigit()) << l.toStdString();
        EXPECT_EQ(l[priceEnd + 1], u' ') << l.toStdString();
        ++priced;
    }
    EXPECT_GT(priced, 0) << detail.toStdString();

    const QString dollars = previewed("pdiavecl", {from, to, 0, 99, 2, "N", 1, 99, "", "", scr});
    EXPECT_TRUE(dollars.contains("10.00")) << dollars.toStdString();
    EXPECT_TRUE(dollars.contains("12.20"));
    EXPECT_FALSE(dollars.contains("22.88"));

    // The export: every currency in a group of its own, to a file.
    Value fil(Text(3, u"FIL"));
    call("pexpdve", {from, to, Value(Text(40, u"diario")), Value(Text(3, u"CSV")), fil});
    QFile f(dir.filePath("diario.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << svc.lastError().toStdString();
    const QString csv = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(csv.contains("22,88")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("12,20"));
    EXPECT_TRUE(csv.contains("8,93"));
}

// The journal streams its statement: printed or exported from its preview,
// once or again, with detail and without, it is the same journal.
TEST_F(Journal, TheJournalIsWholeFromEveryActionOfItsPreview) {
    fixture();
    const Value from(Date(2026, 11, 1)), to(Date(2026, 11, 30));
    for (const char* detail : {"N", "S"}) {
        SCOPED_TRACE(detail);
        test::expectTheSameFromEveryAction(
            [&] {
                Value scr(Text(3, u"SCR"));
                call("rdiavent", {from, to, 0, 99, 1, Value(Text(1, u8(detail))), scr});
            },
            "DIEZ");
    }
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
}

TEST_F(Journal, NetSalesByMonthDialogOpensWithEmptyDates) {
    record("pvttoxm");
    Registry::instance().intercept("wexpxls", [](Args& a) { a[0] = Value(Text(40)); });
    struct Case {
        std::function<void(Driver&)> set;
        const char* how;
        const char* message;
        QStringList args;
    };
    const Case cases[] = {
        {[](Driver&) {}, "Pantalla", "", {"", "", "1", "S", "", "", "SCR"}},
        {[](Driver& d) { d.value("DFch") = Value(Date(2026, 1, 1)); },
         "Pantalla",
         "Verificar Período",
         {}},
        {[](Driver& d) { d.value("HFch") = Value(Date(2026, 1, 1)); },
         "Impresora",
         "",
         {"", "01/01/2026", "1", "S", "", "", "PRN"}},
        {[](Driver& d) {
             d.value("Mon") = 2;
             d.value("sc") = Value(Text(1, u"N"));
         },
         "Excel",
         "",
         {"", "", "2", "N", "", "MSE", "FIL"}},
        {[](Driver&) {}, "Archivo", "", {}},  // the file dialog cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        svc.errors.clear();
        Registry::instance().clearLog();
        Driver d = Driver::launch("wvttotxm");
        ASSERT_TRUE(d.open());
        c.set(d);
        d.act(u8(c.how));
        EXPECT_EQ(svc.lastError(), u8(c.message));
        const auto calls = callsOf("pvttoxm");
        expectCalledOnce(calls, c.args);
        d.close();
    }
}

TEST_F(Journal, MonthsAddUpToTheJournalLessFinancialNotesAndConvertAtTheDaysRate) {
    fixture();
    const Value from(Date(2026, 11, 1)), to(Date(2026, 11, 30));
    Value scr(Text(3, u"SCR"));
    // Pesos alone: 22.88 of sales, 5.00 of returns; the journal's 18.98
    // less the financial notes' 1.10 (the "NCRF" taken away, the "DCDOT" added).
    const QString pesos = previewed("pvttoxm", {Value(Date()), Value(Date()), 1, "N", "", "", scr});
    EXPECT_TRUE(pesos.contains("22.88")) << pesos.toStdString();
    EXPECT_TRUE(pesos.contains("5.00"));
    EXPECT_TRUE(pesos.contains("17.88"));
    EXPECT_TRUE(svc.errors.empty());

    // Converted: the dollar day's 10.00 at no rate refuses the whole report.
    pages.clear();
    const QString path = dir.filePath("meses.csv");
    Value fil(Text(3, u"FIL"));
    call("pvttoxm", {from, to, 1, "S", Value(Text(40, u"meses")), Value(Text(3, u"CSV")), fil});
    EXPECT_EQ(svc.lastError(), "No hay cotización de la moneda 2 al 04/11/2026");
    EXPECT_FALSE(QFile::exists(path));

    // At 40.25 on that day: 402.50 more in pesos.
    exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (2, ?, 40.25)",
         {Value(Date(2026, 11, 1))});
    svc.errors.clear();
    const QString converted = previewed("pvttoxm", {from, to, 1, "S", "", "", scr});
    EXPECT_TRUE(converted.contains("425.38")) << converted.toStdString();
    EXPECT_TRUE(converted.contains("420.38"));
    // And in dollars: the pesos divided by 40.25, 22.88 / 40.25 = 0.57.
    const QString dollars = previewed("pvttoxm", {from, to, 2, "S", "", "", scr});
    EXPECT_TRUE(dollars.contains("10.57")) << dollars.toStdString();
}

TEST_F(Journal, TheJournalAndTheMonthsReadDocumeThroughTheDayIndex) {
    fixture();
    const Value from(Date(2026, 11, 1)), to(Date(2026, 11, 30));
    Value scr(Text(3, u"SCR"));
    previewed("rdiavent", {from, to, 0, 99, 1, "N", scr});
    previewed("pvttoxm", {from, to, 1, "N", "", "", scr});
    const QStringList period{"'2026-11-01'", "'2026-11-30'"};
    const QString journal =
        vuk::test::planOf(*db, "journal.010", period + QStringList{"0", "99", "1"}, {"seqscan"});
    EXPECT_TRUE(journal.contains("docume_dia", Qt::CaseInsensitive)) << journal.toStdString();
    const QString months =
        vuk::test::planOf(*db, "pvttoxm.0", period + QStringList{"1"}, {"seqscan"});
    EXPECT_TRUE(months.contains("docume_dia", Qt::CaseInsensitive)) << months.toStdString();
}

}  // namespace
}  // namespace vuk::paramtest
