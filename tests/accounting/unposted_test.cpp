// The documents without an accounting entry: the dialog's routes and what
// pcvastocero lists of purchases and of sales.

#include "fixture.h"

namespace vuk::acctest {
namespace {

using namespace ui;

TEST_F(AccountingTest, UnpostedDialogRoutes) {
    const std::vector<RouteCase> cases{
        {none, "Pantalla", "", "", {"C", "", "", "", "", "SCR"}},
        {none, "AltC", "", "", {"C", "", "", "", "", "SCR"}},
        {setting({{"eor", Value(Text(1, u"V"))}}),
         "Impresora",
         "",
         "",
         {"V", "", "", "", "", "PRN"}},
        {none, "Excel", "", "", {"C", "", "", "", "MSE", "FIL"}},
        {none, "Archivo", "s.csv", "", {"C", "", "", "s.csv", "CSV", "FIL"}},
        {none, "menu:Graphic", "s.csv", "", {"C", "", "", "s.csv", "CSV", "FIL"}},
        {none, "Archivo", "", "", {}},
        {setting({{"DFch", Value(Date(2026, 3, 1))}}), "Pantalla", "", "Verificar Período", {}},
        {setting({{"HFch", Value(Date(2026, 3, 1))}}),
         "Pantalla",
         "",
         "",
         {"C", "", "01/03/2026", "", "", "SCR"}},
    };
    runDialogCases("wcvastocer", "pcvastocero", QDate(), cases,
                   [](Driver& d) { EXPECT_FALSE(d.screen().button("Elegir")->enabled); });
}

TEST_F(AccountingTest, UnpostedListsOnlyDocumentsWithoutEntry) {
    addDocs();
    exec("UPDATE DOCUME SET DocuNAsie = 12 WHERE DocuNro = 3");
    exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (3, 'PROVEEDOR TRES')");
    const struct {
        const char* tip;
        int nro, status, entry;
        const char* total;
    } buys[] = {{"FCCR", 1, 0, 0, "100.10"},
                {"NCCR", 2, 0, 0, "20.05"},
                {"FCCR", 3, 0, 9, "999.00"},
                {"FCCR", 4, -1, 0, "888.00"},
                {"ORDC", 5, 0, 0, "777.00"}};
    for (const auto& b : buys)
        exec(
            "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, CDocuFchEm, CDocuMoned, "
            "CDocuTotal, CDocuStatu, C_NCRF_Nro) VALUES (?, ?, 3, ?, 1, ?, ?, ?)",
            {Text(7, QString::fromLatin1(b.tip)), b.nro, Date(2026, 11, 3), n(b.total), b.status,
             b.entry});
    const auto run = [&](const char* which, const Date& from) {
        return previewOf("pcvastocero",
                         {Value(Text(1, QString::fromLatin1(which))), Value(from), Value(Date()),
                          Value(Text(40)), Value(Text(3)), Value(Text(3, u"SCR"))});
    };
    const QStringList c = run("C", Date());
    EXPECT_TRUE(lineWith(c, "Total Moneda 1").endsWith("120.15")) << c.join('\n').toStdString();
    EXPECT_TRUE(lineWith(c, "999.00").isEmpty());
    EXPECT_FALSE(lineWith(c, "PROVEEDOR TRES").isEmpty());
    const QStringList v = run("V", Date());
    Num pesos = Num::fromRaw(0, 2);
    for (const FixtureDoc& f : fixtureDocs())
        if (f.moneda == 1 && f.nro != 3) pesos += cfeTotalsOf(f).total;
    EXPECT_TRUE(lineWith(v, "Total Moneda 1").endsWith(amount(pesos)))
        << v.join('\n').toStdString();
    EXPECT_FALSE(lineWith(v, "Total Moneda 2").isEmpty());
    EXPECT_TRUE(lineWith(run("V", Date(2026, 11, 4)), "Total Moneda 1").isEmpty());
}

TEST_F(AccountingTest, UnpostedReadsByIssueDate) {
    Registry::instance().call(
        "pcvastocero", {Value(Text(1, u"C")), Value(Date()), Value(Date()),
                        Value(Text(40, u"c.csv")), Value(Text(3, u"CSV")), Value(Text(3, u"FIL"))});
    data::Statement* st = db->find(QStringLiteral("pcvastocero.c"));
    ASSERT_TRUE(st);
    st->bindAll({Value(Date(2026, 11, 1)), Value(Date(2026, 11, 30))});
    EXPECT_TRUE(st->plan().join('\n').contains("CDOCUM_DIA", Qt::CaseInsensitive))
        << st->plan().join('\n').toStdString();
}

}  // namespace
}  // namespace vuk::acctest
