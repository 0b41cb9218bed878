// The folder report programs on one fixture: the folders each lists, in
// their order, and the figures it totals.

#include <QFileInfo>

#include "tests/folderreports/fixture.h"
#include "tests/framework/output/report/report_fixture.h"

namespace vuk::foldertest {
namespace {

Value d(int y, int m, int day) {
    return Value(Date(y, m, day));
}
Value noDate() {
    return Value(Date());
}
Value num(int v) {
    return Value(Num(v));
}

struct Case {
    const char* name;
    const char* program;
    std::vector<Value> args;  // before the tail
    QStringList folders;      // listed, in order
    QStringList lines = {};   // lines the text holds, blanks simplified
};

TEST_F(FolderReports, EachProgramListsItsFoldersAndTotals) {
    const Value all = t(4, ""), ce = t(4, "CE01"), S = t(1, "S"), N = t(1, "N");
    const Case cases[] = {
        {"pending now, every import and export type",
         "rcarpend",
         {all},
         {"CE01 1", "CE01 2", "CI01 1", "CI01 4"},
         {"CE01 2 Embarcada Embarcada 10/02/2026 PEDI 21 BETA SRL 10/03/2026",
          "CI01 1 Importación abierta Pendiente 01/02/2026 ORDC 10 PROV UNO 3", "Carpetas CE01 2",
          "Total de Carpetas 4"}},
        {"pending now, a type of another family", "rcarpend", {t(4, "OT01")}, {"OT01 1"}},
        {"pending at a date with the folders without a closing",
         "rcarpenh",
         {all, d(2026, 3, 31), S},
         {"CE01 1", "CE01 2", "CE01 3", "CI01 1"},
         {"CE01 3 Cerrada exp Cerrada 05/01/2026 PEDI 22 ACME SA 20/02/2026 05/04/2026",
          "Total de Carpetas 4"}},
        {"pending at a date, closed after it only",
         "rcarpenh",
         {all, d(2026, 3, 31), N},
         {"CE01 3"}},
        {"pending on the closing day itself: closed that day",
         "rcarpenh",
         {all, d(2026, 4, 5), N},
         {}},
        {"closed by closing day with the order lines",
         "pcarcerr",
         {d(2026, 3, 1), d(2026, 4, 30), all, S},
         {"CE01 3", "CI01 2"},
         {"CE01 3 Cerrada exp Inicio 05/01/2026 Cierre 05/04/2026 PEDI 22 ACME SA",
          "8 Producto 8 4.0000 30.00000 120.00", "7 Producto 7 3.0000 10.00000 30.00"}},
        {"closed with an empty start takes in those with no date recorded",
         "pcarcerr",
         {noDate(), d(2026, 3, 31), all, N},
         {"CI01 3", "CI01 2"},
         {"Total de Carpetas 2"}},
        {"closed in a period of one type",
         "pcarcerr",
         {d(2026, 4, 1), d(2026, 4, 30), ce, N},
         {"CE01 3"}},
        {"shipped in a period",
         "pcarcum",
         {d(2026, 3, 1), d(2026, 3, 31), ce},
         {"CE01 2"},
         {"Total de Carpetas 1"}},
        {"shipped with two empty dates, by shipment day",
         "pcarcum",
         {noDate(), noDate(), ce},
         {"CE01 3", "CE01 2"},
         {"CE01 3 Cerrada exp 20/02/2026 Cerrada PEDI 22 ACME SA 05/04/2026"}},
        {"shipped with no switch: cost, refund and result",
         "pcaexeb",
         {d(2026, 3, 1), d(2026, 3, 31), ce, N, N, N, N},
         {"CE01 2"},
         {"Costo 1 12,000.00", "Reintegro 1 1,000.00",
          "Resultado ventas - costo + reintegro 1 9,000.00"}},
        {"shipped with its sales",
         "pcaexeb",
         {d(2026, 3, 1), d(2026, 3, 31), ce, S, N, N, N},
         {"CE01 2"},
         {"Venta FC 100 12/03/2026 BETA SRL 2 500.00", "Venta FC 101 20/03/2026 BETA SRL 2 300.00",
          "Total ventas 2 800.00"}},
        {"shipped with its purchases",
         "pcaexeb",
         {d(2026, 3, 1), d(2026, 3, 31), ce, N, S, N, N},
         {"CE01 2"},
         {"Compra FCRE 40 11/03/2026 PROV UNO 1 1,000.00", "Total compras 1 1,000.00"}},
        {"shipped with its cash lines of journal 2 only",
         "pcaexeb",
         {d(2026, 3, 1), d(2026, 3, 31), ce, N, N, S, N},
         {"CE01 2"},
         {"Caja ASTO 900 15/03/2026 Flete al puerto 1 50.00", "Total caja 1 50.00"}},
        {"shipped with the lines of its documents",
         "pcaexeb",
         {d(2026, 3, 1), d(2026, 3, 31), ce, S, N, N, S},
         {"CE01 2"},
         {"Línea 7 1.0000 x 500.00000 Producto 7 500.00"}},
        {"refunds in dollars at each shipment day's rate, by product",
         "pcexprein",
         {d(2026, 1, 1), S, num(2)},
         {"CE01 3", "CE01 2"},
         {"7 Producto 7 1.0000 500.00 25.00", "Total 500.00 25.00"}},
        {"refunds in pesos, one line a folder",
         "pcexprein",
         {d(2026, 3, 1), N, num(1)},
         {"CE01 2"},
         {"CE01 2 Embarcada 10/03/2026 PEDI 21 BETA SRL 20,000.00 1,000.00"}},
        {"imported goods: freight and insurance to the cent",
         "pmerimpp",
         {d(2026, 3, 1), d(2026, 4, 30), all, num(4), num(8)},
         {"CI01 2"},
         {"7 Producto 7 1.0000 200.00 16.67 16.67 233.34",
          "8 Producto 8 2.0000 800.00 66.66 66.66 933.32",
          "9 Producto 9 1.0000 200.00 16.67 16.67 233.34",
          "Total carpeta CI01 2 4.0000 1,200.00 100.00 100.00 1,400.00"}},
        {"imported goods: item 0 and an item the folder lacks add nothing",
         "pmerimpp",
         {d(2026, 3, 1), d(2026, 4, 30), t(4, "CI01"), num(0), num(5)},
         {"CI01 2"},
         {"Total General 4.0000 1,200.00 0.00 0.00 1,200.00"}},
        {"imported goods: the invoice of March alone, at its rate",
         "pmerimpp",
         {d(2026, 3, 1), d(2026, 3, 31), all, num(4), num(0)},
         {"CI01 2"},
         {"Total carpeta CI01 2 3.0000 1,000.00 100.00 0.00 1,100.00"}},
        {"by type: started in the period, totals per currency",
         "pvrextc",
         {ce, d(2026, 2, 1), d(2026, 2, 28)},
         {"CE01 1", "CE01 2"},
         {"CE01 2 Embarcada Embarcada 10/02/2026 10/03/2026 PEDI 21 BETA SRL 1 0.00 1,000.00",
          "CE01 2 Embarcada Embarcada 10/02/2026 10/03/2026 PEDI 21 BETA SRL 2 500.00 0.00"}},
        {"a folder's sales with a running total",
         "pmovvcarpeta",
         {d(2026, 3, 31), ce, num(2)},
         {},
         {"12/03/2026 FC 100 BETA SRL 2 500.00 500.00 500.00",
          "20/03/2026 FC 101 BETA SRL 2 300.00 100.00 800.00"}},
        {"a folder's sales as at a date before the second",
         "pmovvcarpeta",
         {d(2026, 3, 15), ce, num(2)},
         {},
         {"12/03/2026 FC 100 BETA SRL 2 500.00 500.00 500.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        svc.errors.clear();
        std::vector<Value> args = c.args;
        const bool destFirst = QString::fromLatin1(c.program) == "pvrextc";
        if (destFirst) args.push_back(screenTail());
        args.push_back(Value(Text(40)));
        args.push_back(Value(Text(3)));
        if (!destFirst) args.push_back(screenTail());
        const QString text = issue(c.program, args);
        EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
        ASSERT_EQ(previews, 1);
        EXPECT_EQ(folders(text), c.folders) << text.toStdString();
        for (const QString& l : c.lines)
            EXPECT_FALSE(lineWith(text, l).isEmpty()) << l.toStdString() << "\n"
                                                      << text.toStdString();
        if (c.program == QLatin1String("pmovvcarpeta") && c.lines.size() == 1) {
            EXPECT_TRUE(lineWith(text, "FC 101").isEmpty());
        }
    }
}

// The folder reports stream their folders: printed or exported from their
// preview, once or again, each is the same report.
TEST_F(FolderReports, ClosedAndShippedAreWholeFromEveryActionOfTheirPreview) {
    const Value none(Text(40)), nofmt(Text(3));
    test::expectTheSameFromEveryAction(
        [&] {
            issue("pcarcerr",
                  {d(2026, 3, 1), d(2026, 4, 30), t(4, ""), t(1, "S"), none, nofmt, screenTail()});
        },
        "ACME SA");
    test::expectTheSameFromEveryAction(
        [&] {
            issue("pcaexeb", {d(2026, 3, 1), d(2026, 3, 31), t(4, "CE01"), t(1, "S"), t(1, "S"),
                              t(1, "S"), t(1, "S"), none, nofmt, screenTail()});
        },
        "BETA SRL");
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
}

TEST_F(FolderReports, RefusalsPrintNothing) {
    const Value none(Text(40)), nofmt(Text(3));
    // A currency without a rate on a shipment day names both.
    issue("pcexprein", {d(2026, 1, 1), t(1, "N"), num(3), none, nofmt, screenTail()});
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(svc.lastError(), u("No hay cotización de la moneda 3 al 20/02/2026"));
    // Dollars before the first rate.
    db->prepare("t.delrate", "DELETE FROM COTIZA WHERE CotValor < 39.5").execute();
    svc.errors.clear();
    issue("pcexprein", {d(2026, 1, 1), t(1, "N"), num(2), none, nofmt, Value(Text(3, u"FIL"))});
    EXPECT_EQ(svc.lastError(), u("No hay cotización de la moneda 2 al 20/02/2026"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // A key that names no folder.
    svc.errors.clear();
    issue("pmovvcarpeta", {d(2026, 3, 31), t(4, "CE01"), num(99), none, nofmt, screenTail()});
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(svc.lastError(), u("No existe la carpeta CE01 99"));
}

TEST_F(FolderReports, ReportsGoToAFileAndToExcel) {
    const Value nofmt(Text(3));
    Value name(Text(40, u"cerradas.xlsx")), fmt(Text(3, u"XLS"));
    call("pcarcerr",
         {d(2026, 3, 1), d(2026, 4, 30), t(4, ""), t(1, "S"), name, fmt, Value(Text(3, u"FIL"))});
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("cerradas.xlsx")));
    // Excel titles the sheet with the name handed in the destination-first form.
    call("pvrextc", {t(4, "CE01"), d(2026, 2, 1), d(2026, 2, 28), Value(Text(3, u"FIL")),
                     t(40, "Reporte por Tipos"), Value(Text(3, u"MSE"))});
    EXPECT_TRUE(svc.errors.empty()) << svc.lastError().toStdString();
    ASSERT_EQ(svc.opened.size(), 1u);
    EXPECT_TRUE(QFileInfo(svc.opened[0]).fileName().startsWith("Reporte_por_Tipos"))
        << svc.opened[0].toStdString();
    // A file name handed with the screen is not used.
    call("pvrextc", {t(4, "CE01"), d(2026, 2, 1), d(2026, 2, 28), screenTail(), t(40, "otro.xlsx"),
                     Value(Text(3, u"XLS"))});
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("otro.xlsx")));
    (void)nofmt;
}

}  // namespace
}  // namespace vuk::foldertest
