// The sales document viewer driven without a person: opening on demand, the
// three filters, the row status, the option walk, the current-row events and
// their empty-grid guards, the two print variants, the keys and menu, the
// launcher's argument; then the views and the report it calls, for real.

#include <QApplication>
#include <QDir>
#include <QTableView>

#include "framework/output/report.h"
#include "framework/views/view.h"
#include "tests/sales/fixture.h"
#include "tests/support/arranged.h"
#include "tests/support/console_cases.h"
#include "tests/support/list_view.h"
#include "tests/support/qtapp.h"

namespace vuk::sales::test {
namespace {

// Documents beyond the day's: other dates, the print rule's edge cases and
// the status rule's amounts.
std::vector<Doc> moreDocs() {
    // arrange() inserts these and allDocs() expects them, so a document added here needs no second
    // entry elsewhere. Fields not named keep the defaults of Doc, among them currency 1, which is
    // why these rows show on the viewer's opening currency.
    std::vector<Doc> d;
    d.push_back({.tip = "FC", .nro = 97, .emi = Date(2025, 1, 10)});
    d.push_back({.tip = "FC", .nro = 98, .emi = Date(2026, 6, 30)});
    // NC 160 sits in an export folder without being an invoice, and NC 161 affects a ticket while
    // being paper. Both must still print through pvprint in mode 5, so they guard the two
    // exceptions of the print rule.
    d.push_back({.tip = "NC", .nro = 160, .status = 0, .carp = "CEXP"});
    d.push_back({.tip = "NC", .nro = 161, .status = 0, .afcTip = "TICKET", .afcNro = 5});
    d.push_back({.tip = "NCTKE", .nro = 154, .status = 0, .afcTip = "TICKET", .afcNro = 6});
    d.push_back({.tip = "ERFCE", .nro = 13, .status = 0});
    // The four-digit number and customer 42 make the padded number and the customer argument
    // visible in the calls for payment documents.
    d.push_back({.tip = "PAGO", .nro = 1234, .status = 0, .deudor = 42});
    // The four FCX documents share a total of 1500.00 and surround the partly-paid rule: pending
    // below the total, equal to it, below it but unconfirmed, and above it.
    d.push_back({.tip = "FCX", .nro = 300, .status = 0, .total = "1500.00", .pend = "1000.00"});
    d.push_back({.tip = "FCX", .nro = 301, .status = 0, .total = "1500.00", .pend = "1500.00"});
    d.push_back({.tip = "FCX", .nro = 302, .status = -1, .total = "1500.00", .pend = "1000.00"});
    d.push_back({.tip = "FCX", .nro = 303, .status = 0, .total = "1500.00", .pend = "1600.00"});
    return d;
}

// Every document of the database, the two other-day invoices of the fixture
// included.
std::vector<Doc> allDocs() {
    // Must match what the database holds after arrange(). A document that a test inserts by itself
    // is not in this list, so such a test counts rows instead of calling expectListing().
    std::vector<Doc> d = dayDocs();
    for (const Doc& x : moreDocs()) d.push_back(x);
    d.push_back({.tip = "FC", .nro = 99, .emi = Date(2026, 12, 26)});
    d.push_back({.tip = "FC", .nro = 200, .emi = Date(2026, 12, 28)});
    return d;
}

// "type number" of each listed row.
QStringList listed(const Driver& d) {
    // The format is the one expectedDocs() builds, which lets the two lists be compared directly.
    // A type may hold a blank itself, as in "OCOB A1 20", so the number is what follows the last
    // blank.
    QStringList out;
    for (int r = 0; r < d.rows(); ++r) out << d.cell(r, "DocuTip") + " " + d.cell(r, "DocuNro");
    return out;
}

// What the viewer must list: type from, issue date from, one currency. Two
// documents of one type and date may come either way, so both sides are
// compared as sets after the order by type and date is checked.
QStringList expectedDocs(const QString& tip, const Date& from, int mon) {
    // Works out the filters in C++ apart from the viewer's SQL: type and date are lower bounds,
    // the currency must be equal. With "FC", 01/01/2026 and currency 1, FC 97 of January 2025
    // drops out and FC 98 of June 2026 stays. An empty type and an empty date exclude nothing.
    QStringList out;
    for (const Doc& d : allDocs())
        if (d.tip >= tip && d.emi >= from && d.moneda == mon)
            out << d.tip + " " + QString::number(d.nro);
    // This is plain text order, where "FC 100" comes before "FC 97". It serves the comparison and
    // says nothing about the order on screen.
    out.sort();
    return out;
}

// Comparing neighbours is enough to prove the whole order: types must not fall, and dates must not
// fall within one type. With no rows the loop is skipped and the final comparison still demands
// that none were expected.
void expectListing(const Driver& d, const QString& tip, const Date& from, int mon) {
    for (int r = 1; r < d.rows(); ++r) {
        const QString a = d.cell(r - 1, "DocuTip"), b = d.cell(r, "DocuTip");
        EXPECT_LE(a, b) << "row " << r;
        if (a == b) {
            EXPECT_LE(d.list().cell(r - 1, "DocuFchEmi").date().qdate(),
                      d.list().cell(r, "DocuFchEmi").date().qdate())
                << "row " << r;
        }
    }
    QStringList got = listed(d);
    got.sort();
    EXPECT_EQ(got, expectedDocs(tip, from, mon));
}

class ViewerTest : public vuk::test::Arranged<ConsoleTest> {
  protected:
    // Runs before the test opens a screen, so the documents, the dgi answers and the stubs are in
    // place for the first load.
    void arrange() override {
        for (const Doc& d : moreDocs()) addDoc(d);
        // The print tests lean on these numbers: NCEFE with 0 goes to pvprint like a paper
        // document, PEDIE with 222 goes to rimpcfe, while FCEFE with 122 and NCRFE with 221 go to
        // rimpcfe2.
        dgi = {{"FCEFE", 122}, {"NCEFE", 0}, {"PEDIE", 222}, {"NCRFE", 221}};
        // The empty stubs let a call be logged with its arguments without running the program, and
        // leave those arguments as they were passed.
        if (interceptViews)
            for (const char* p : {"wvverlin", "pverdoc2015", "wverdoc2", "wvrcmprb"})
                Registry::instance().intercept(p, [](Args&) {});
    }

    // Opens the viewer and loads it on one currency (the first leave of a
    // filter loads, whatever its value).
    Driver openOn(int mon = 1) {
        // Currency 1 is the viewer's starting value, so a tab out of the untouched type is enough
        // to load it; another currency has to be typed and left. If the screen did not open, the
        // driver goes back unused and the caller's checks fail. Clearing the log drops the calls
        // made while opening, such as puspusu, so that a test sees its own calls alone.
        Driver d = Driver::launch("wvcmprbt");
        if (!d.open()) return d;
        if (mon == 1)
            d.tab();
        else
            d.focus("Mon").type("Mon", QString::number(mon)).tab();
        clearLog();
        return d;
    }
    // arrange() reads this flag, so a subclass that wants the real programs must change it before
    // arrange() runs, as ViewerProgramsTest does in its constructor.
    bool interceptViews = true;
};

// ---------------------------------------------------------------- opening and filters

TEST_F(ViewerTest, OpensEmptyAndLoadsAtTheFirstLeaveOfAFilter) {
    branch = 0;  // the viewer does not look at the branch
    Driver d = Driver::launch("wvcmprbt");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().caption(), "Ver Comprobantes Ventas");
    EXPECT_EQ(d.text("Pgmname"), "WvCmprbt");
    EXPECT_EQ(d.list().def().background, 0x607068);  // RGB (96, 112, 104)
    EXPECT_EQ(d.rows(), 0);
    // The pending reload code together with zero rows shows that opening has postponed the load,
    // not that the query found nothing.
    EXPECT_EQ(d.screen().reloadCode(), 1);
    EXPECT_EQ(d.screen().underCursor(), "Tip");
    EXPECT_EQ(d.value("Mon"), Value(1));
    EXPECT_EQ(d.shown("Mon"), " 1");
    EXPECT_EQ(d.text("Tip"), "");
    EXPECT_TRUE(d.value("Fecha").date().isEmpty());
    EXPECT_EQ(d.calls("puspusu").size(), 1u);
    EXPECT_EQ(d.text("Usuanom"), "MARIA");
    // Hidden fields still hold their values: Pgmname was read above although it is not visible.
    for (const char* hidden : {"Ucod", "Scod", "Pgmname"}) EXPECT_FALSE(d.field(hidden).visible);
    const std::pair<const char*, const char*> tips[] = {
        {"Tit", "Nombre de la Empresa"},
        {"Path", "Directorio de la Aplicación"},
        {"Puesto", "Nombre de la Estación de Trabajo"},
        {"Usuanom", "Nombre de Usuario para VUK"},
        {"Sucu", "Sucursal Activa"},
        {"Today", "Fecha del Puesto"},
    };
    for (const auto& [field, tip] : tips) EXPECT_EQ(d.field(field).tooltip, tip) << field;
    const std::pair<const char*, const char*> buttons[] = {
        {"Imprimir", "Reporte de Comprobante ->F3"},
        {"Editar", "1=Editar Comprobante de Venta"},
        {"Líneas", "2=Ver Líneas de Comprobantes de Ventas"},
        {"Vencimientos", "3=Ver Vencimientos"},
        {"Visualizar", "4=Ver Comprobante"},
        {"Salir", "Vuelve al Dialogo Anterior"},
        {"Renovar", "Refrescar Pantalla"},
        {"Ayuda", "Ayuda sobre este Dialogo"},
    };
    for (const auto& [name, tip] : buttons) {
        EXPECT_TRUE(d.button(name).shown) << name;
        EXPECT_EQ(d.button(name).tooltip, tip) << name;
    }
    for (const char* hidden : {"Agregar", "Confirmar", "Eliminar", "Elegir"})
        EXPECT_FALSE(d.button(hidden).shown) << hidden;

    d.tab();  // out of the untouched type
    // The empty type and empty date act as lower bounds below everything, so the first load lists
    // the whole of currency 1.
    expectListing(d, "", Date(), 1);
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_TRUE(db->isPrepared("wvcmprbt"));
    // Left again unchanged: no reload.
    d.row(3);
    d.focus("Tip").tab();
    // A reload puts the cursor back on row 0, so finding it still on row 3 proves that this second
    // leave did not load.
    EXPECT_EQ(d.cursor(), 3);
}

TEST_F(ViewerTest, EnteringTheGridOrRefreshingLoadsAndRefreshingSpendsTheFirstLeave) {
    // Counted before the probe document is added, and used as the base for the three ways of
    // loading.
    const int all = int(expectedDocs("", Date(), 1).size());
    {
        Driver d = Driver::launch("wvcmprbt");
        // Moving into the grid without having left a filter first must load as well.
        d.focusGrid();
        EXPECT_EQ(d.rows(), all);
        d.close();
    }
    // F5 spends the first-leave rule; Renovar does not.
    for (const auto& [how, leaveReloads] : {std::pair{"F5", false}, {"Renovar", true}}) {
        SCOPED_TRACE(how);
        Driver d = Driver::launch("wvcmprbt");
        if (QString(how) == "F5")
            d.key(Key::F5);
        else
            d.click("Renovar");
        EXPECT_EQ(d.rows(), all);
        // AAA is a probe: the count grows by one only if leaving the field reads the database
        // again. After F5 it stays at the old count, after Renovar it becomes one more.
        addDoc({.tip = "AAA", .nro = 1});
        d.focus("Tip").tab();  // left unchanged
        EXPECT_EQ(d.rows(), all + (leaveReloads ? 1 : 0));
        d.close();
        // Removes the probe so that the second pass starts from the same count. The screen was
        // closed just before, so that pass also starts with its first leave unspent.
        exec("DELETE FROM DOCUME WHERE DocuTip = 'AAA'", {});
    }
}

TEST_F(ViewerTest, PagingAndHelp) {
    Driver d = openOn();
    // With more than fourteen rows, index 13 is not the last one, so the move of twelve rows from
    // 1 to 13 cannot be confused with stopping at the end of the grid.
    ASSERT_GT(d.rows(), 14);
    d.row(1).key(Key::F8);
    EXPECT_EQ(d.cursor(), 13);
    d.key(Key::F7);
    EXPECT_EQ(d.cursor(), 1);
    // One help context for each of the ten columns, in grid order. Columns 0 and 6 have 262473,
    // the same number that the help button reports for the screen.
    const int contexts[] = {262473, 327955, 327956, 328044, 328070,
                            328006, 262473, 328054, 328055, 330645};
    for (int c = 0; c < 10; ++c) {
        d.focusGrid(c);
        const QString var = d.list().columns()[size_t(c)].var;
        EXPECT_EQ(d.screen().helpContextOf(var), contexts[c]) << var.toStdString();
    }
    // Each entry is the context, a slash and the field. The button gives no field, while F1
    // pressed inside Fecha names it.
    svc.helps.clear();
    d.click("Ayuda");
    d.focus("Fecha").key(Key::F1);
    EXPECT_EQ(svc.helps, std::vector<QString>({"262473/", "262473/Fecha"}));
}

TEST_F(ViewerTest, TypeFromCurrencyAndDateFrom) {
    struct Case {
        const char* tip;
        int mon;
        const char* fecha;
        Date from;
    };
    // Every case sets all three filters, so nothing carries over from the one before and the cases
    // may be reordered, except that the last must keep an empty type for the final check.
    const Case cases[] = {
        {"", 1, "", Date()},
        {"FC", 1, "", Date()},
        {"fc", 1, "", Date()},  // held in capitals
        {"NC", 1, "", Date()},
        {"PEDI", 2, "", Date()},
        {"", 2, "", Date()},
        {"", 9, "", Date()},
        {"", 1, "27/12/2026", kToday},
        {"FC", 1, "01/01/2026", Date(2026, 1, 1)},
        {"", 1, "29/12/2026", Date(2026, 12, 29)},  // after the last document
        {"Z", 1, "", Date()},
        {"", 5, "", Date()},  // a currency no document has
    };
    Driver d = openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " / " + std::to_string(c.mon) + " / " + c.fecha);
        // Type, currency and date are left one after the other, and a leave may reload with a
        // mixture of old and new filters. The listing is therefore checked only after the third.
        d.focus("Tip").type("Tip", c.tip).tab();
        d.type("Mon", QString::number(c.mon)).tab();
        d.type("Fecha", c.fecha).tab();
        // The expectation is raised to capitals because the field does the same: "fc" must list
        // what "FC" lists, although small letters sort after capitals and would otherwise find
        // nothing here.
        expectListing(d, QString(c.tip).toUpper(), c.from, c.mon);
        EXPECT_EQ(d.statusLine(),
                  expectedDocs(QString(c.tip).toUpper(), c.from, c.mon).isEmpty() ? kNoRows : "");
        // An empty grid has cursor -1, and the row events rely on that difference between no row
        // and row 0.
        EXPECT_EQ(d.cursor(), d.rows() ? 0 : -1);
    }
    EXPECT_EQ(d.text("Tip"), "");
}

TEST_F(ViewerTest, StatShowsOneForAConfirmedDocumentPartlyPaid) {
    struct Case {
        const char* tip;
        int nro;
        const char* stat;
    };
    // A stored 0 is shown as 1 when the pending amount is strictly below the total: 1000.00 of
    // 1500.00 gives 1, while 1500.00 and 1600.00 stay at 0. Other stored values pass through, as
    // -1 does for FCX 302 with the same amounts as FCX 300.
    const Case cases[] = {
        {"FCX", 300, " 1"},   // 1,000.00 pending of 1,500.00
        {"FCX", 301, " 0"},   // all pending
        {"FCX", 302, "-1"},   // unconfirmed, whatever the amounts
        {"FCX", 303, " 0"},   // more pending than the total
        {"FCRE", 104, "-8"},  // unconfirmed, sendable
        {"PEDIE", 62, " 2"},  // any other status as it is
        {"FC", 100, " 1"},
    };
    Driver d = openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " " + std::to_string(c.nro));
        const int r = rowOf(d, c.tip, c.nro);
        // Without this check a document missing from the list would be read at a negative row.
        ASSERT_GE(r, 0);
        EXPECT_EQ(d.list().shownCell(r, 6), c.stat);
    }
    // The other columns of one row as shown.
    const int r = rowOf(d, "FC", 100);
    // FC 100 shows status 1 here, yet the print tests pass 0 for it to pvprint. The 1 exists for
    // display, and the row keeps the stored status for the calls.
    EXPECT_EQ(vuk::test::shownCells(d, r, false),
              QStringList({" ", "FC     ", "    100", "27/12/2026", "      100.00", "  1,500", " 1",
                           "       ", "      0", " 0"}));
    // NCTKE 154 was created as affecting TICKET 6, which is what columns 7 and 8 show. For FC 100
    // above they are blank and zero.
    const int tk = rowOf(d, "NCTKE", 154);
    EXPECT_EQ(d.list().shownCell(tk, 7), "TICKET ");
    EXPECT_EQ(d.list().shownCell(tk, 8), "      6");
    EXPECT_EQ(d.list().shownCell(rowOf(d, "ERESG", 12), 9), " 1");
    // This folder is what turns the print mode of FC 101 into 4 in the print tests.
    EXPECT_EQ(d.cell(rowOf(d, "FC", 101), "CarpTipo"), "CEXP");
}

TEST_F(ViewerTest, AFetchPastTheRowLimitStopsAtTenThousand) {
    ASSERT_TRUE(db->begin());
    // Brings the rows of currency 1 to 10001, one past the limit, counting the documents that
    // arrange() already added. With 40 of them, 9961 would be inserted.
    for (int k = 0; k < 10001 - int(expectedDocs("", Date(), 1).size()); ++k)
        addDoc({.tip = "TICK", .nro = 1 + k, .status = 0});
    ASSERT_TRUE(db->commit());
    Driver d = Driver::launch("wvcmprbt");
    d.tab();
    // The rows read up to the limit stay listed; the error reports the cut and does not empty the
    // grid.
    EXPECT_EQ(d.rows(), 10000);
    EXPECT_EQ(svc.errors, std::vector<QString>{"Número de lineas excedió el límite de10000"});
}

TEST_F(ViewerTest, TheGridTakesOnlyTheOptionAndTheHeaderDateFollowsTheClock) {
    Driver d = openOn();
    const int r = rowOf(d, "FC", 100);
    d.focusGrid(2).row(r);
    // Column 2 is the document number. The typed 5 must not reach it, since the option column is
    // the one place in the grid that takes input.
    d.list().typeCell("5");
    EXPECT_EQ(d.cell(r, "DocuNro"), "100");
    // The code goes in as a small letter and is held as a capital, which matters to any comparison
    // of option codes.
    d.option(r, 'a');
    EXPECT_EQ(d.cell(r, "Op"), "A");
    EXPECT_EQ(d.shown("Today"), "27/12/26");
    svc.fixedToday = QDate(2026, 12, 28);
    d.key(Key::F5);
    EXPECT_EQ(d.shown("Today"), "28/12/26");
    // Option codes live in the grid and not in the database, so the reload by F5 blanks them.
    EXPECT_EQ(d.cell(r, "Op"), "");
}

TEST_F(ViewerTest, TheQueryFollowsTheTypeAndDateIndexWithoutASort) {
    Driver d = openOn();
    // A table of some size, so that PostgreSQL weighs its indexes as it
    // would on a real one: the index by customer and currency serves the
    // currency only by a scan of all of it and a sort.
    if (vuk::test::usingPg()) {
        // Adds 5000 invoices numbered from 10001, clear of the fixture's numbers, spread over 300
        // days, 500 customers and two currencies. ANALYZE then refreshes the statistics; without
        // it the planner would go on judging the table by what it knew before the insert.
        ASSERT_TRUE(db->execRaw(
            "INSERT INTO docume (docutip, docunro, docufchemi, nro_deudor, documoneda) SELECT "
            "'FC', 10000 + g, DATE '2026-01-01' + g % 300, g % 500, 1 + g % 2 FROM "
            "generate_series(1, 5000) g"));
        ASSERT_TRUE(db->execRaw("ANALYZE docume"));
    }
    // The statement as the engine runs it, with the first load's values.
    const QString text = planOf("wvcmprbt", {"''", "'1753-01-01'", "1"}, {"seqscan", "bitmapscan"});
    EXPECT_TRUE(text.contains("docume_tipfch", Qt::CaseInsensitive)) << text.toStdString();
    // SQLite's query plan reports a sort as a temporary B-tree and PostgreSQL's as a Sort node, so
    // the two checks cover both engines. The second respects case to match the node's name alone.
    EXPECT_FALSE(text.contains("TEMP B-TREE", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_FALSE(text.contains("Sort", Qt::CaseSensitive)) << text.toStdString();
}

// ---------------------------------------------------------------- the option walk

TEST_F(ViewerTest, EveryOptionCodeCallsWithTheRowsValues) {
    struct Case {
        const char* tip;
        int nro;
        char code;
        QStringList calls;
        QStringList errors;
    };
    // Option 3 has two targets. PAGO, PAGOE, SEÑA and DEVO go to pverdoc2015 with the number as
    // text, right-aligned in fourteen places (ten blanks and 1234), and the customer. The others
    // go to wvervenc with the plain number. PAXX is among the others, so the choice does not rest
    // on the first two letters.
    const Case cases[] = {
        {"FC", 100, '1', {"peditar(FC|100|1||0)"}, {}},
        {"FCRE", 104, '1', {"peditar(FCRE|104|1||0)"}, {}},  // never the affected document
        {"NC", 50, '2', {"wvverlin(NC|50)"}, {}},
        {"PAGO", 1234, '3', {"pverdoc2015(PAGO|          1234|42)"}, {}},
        {"PAGO", 30, '3', {"pverdoc2015(PAGO|            30|999999)"}, {}},
        {"PAGOE", 31, '3', {"pverdoc2015(PAGOE|            31|0)"}, {}},
        {"SEÑA", 80, '3', {"pverdoc2015(SEÑA|            80|0)"}, {}},
        {"DEVO", 11, '3', {"pverdoc2015(DEVO|            11|0)"}, {}},
        {"FC", 100, '3', {"wvervenc(FC|100)"}, {}},
        {"PAXX", 33, '3', {"wvervenc(PAXX|33)"}, {}},
        {"CCDO", 5, '3', {"wvervenc(CCDO|5)"}, {}},
        {"NCRF", 151, '3', {"wvervenc(NCRF|151)"}, {}},
        {"OCOB A1", 20, '4', {"wvvercab(OCOB A1|20)"}, {}},
        {"FC", 100, '5', {"pvprint(FC|100|5|0|)"}, {}},
        {"FC", 100, '7', {}, {"Opción no Conocida"}},
        {"FC", 100, '6', {}, {"Opción no Conocida"}},
        {"FC", 100, 'x', {}, {"Opción no Conocida"}},
    };
    Driver d = openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " " + std::to_string(c.nro) + " '" + c.code + "'");
        clearLog();
        const int r = rowOf(d, c.tip, c.nro);
        ASSERT_GE(r, 0);
        // Puts the cursor on a row other than the marked one, so the arguments must come from the
        // row that holds the code and not from the current row.
        d.row(r == 0 ? 1 : 0);
        d.option(r, QChar(c.code)).enter();
        EXPECT_EQ(calls(), c.calls);
        // An unknown code reports its error without calling a program, and the walk still finishes
        // with its reload.
        EXPECT_EQ(QStringList(svc.errors.begin(), svc.errors.end()), c.errors);
        // The walk ends reloading from the first row: every code blank.
        EXPECT_EQ(d.cursor(), 0);
        EXPECT_EQ(d.columnValues("Op").join(""), "");
    }
    // peditar's fourth argument is four blanks, not an empty text.
    clearLog();
    d.option(rowOf(d, "FC", 100), '1').enter();
    ASSERT_EQ(d.calls("peditar").size(), 1u);
    // The log's text form shows the blanks as nothing, so the padded value has to be examined to
    // tell four blanks from an empty text.
    EXPECT_EQ(d.calls("peditar")[0].in[3].text().padded(), "    ");
}

TEST_F(ViewerTest, TheWalkActsInGridOrderAndGoesOnPastAnUnknownCode) {
    // What a called program hands back shows in the row until the reload.
    Registry::instance().intercept("wvvercab", [](Args& a) { a[0] = "XX"; });
    Driver d = openOn();
    ASSERT_GE(d.rows(), 4);
    const QString first = listed(d)[0], third = listed(d)[2], fourth = listed(d)[3];
    // The codes are entered in the order 2, 0, 1, 3, and the calls must come out in the order 0,
    // 2, 3. Row 1 holds the unknown code, which leaves three calls for four codes and must not
    // stop rows 2 and 3.
    d.option(2, '2').option(0, '4').option(1, '7').option(3, '5').row(3);
    d.dblClick(3);
    const QStringList got = calls();
    ASSERT_EQ(got.size(), 3);
    // Swapping blanks for bars turns "type number" into the logged argument list. This works as
    // long as the type has no blank of its own.
    EXPECT_EQ(got[0], "wvvercab(" + QString(first).replace(' ', '|') + ")");
    EXPECT_EQ(got[1], "wvverlin(" + QString(third).replace(' ', '|') + ")");
    // The program and arguments for option 5 depend on the document type, so only the row's number
    // is looked for.
    EXPECT_TRUE(got[2].contains(fourth.section(' ', -1))) << got[2].toStdString();
    EXPECT_EQ(svc.errors, std::vector<QString>{"Opción no Conocida"});
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_EQ(d.columnValues("Op").join(""), "");
    EXPECT_EQ(listed(d)[0], first);  // read again: the handed-back type is gone
    // A double-click with no code anywhere calls nothing and still reloads.
    clearLog();
    d.row(5);
    d.dblClick(5);
    EXPECT_EQ(calls(), QStringList{});
    EXPECT_EQ(d.cursor(), 0);
}

// ---------------------------------------------------------------- printing

TEST_F(ViewerTest, TheViewersPrintRuleOfOptionFiveAndOfTheCopy) {
    struct Case {
        const char* tip;
        int nro;
        int mon;
        QStringList option;  // "5" in the walk
        QStringList copy;    // 'COPIA' on the row
    };
    // The two columns agree except in the last case, ERFCE, where the walk calls rimpcfe and the
    // copy rimpcfe4. Printing also sorts types differently from option 3: PAXX is handled here as
    // a payment, though its due dates open in wvervenc.
    const Case cases[] = {
        {"PAGO", 30, 1, {"rimpvpa(PAGO|30|SCR)"}, {"rimpvpa(PAGO|30|SCR)"}},
        {"PAGOE", 31, 1, {"rimpvpa(PAGOE|31|SCR)"}, {"rimpvpa(PAGOE|31|SCR)"}},  // electronic
        {"PAXX", 33, 1, {"rimpvpa(PAXX|33|SCR)"}, {"rimpvpa(PAXX|33|SCR)"}},
        // A cash cancellation is no payment here: paper or electronic.
        {"CCDO", 5, 1, {"pvprint(CCDO|5|5|0|)"}, {"pvprint(CCDO|5|5|0|)"}},
        {"CCDOE", 6, 1, {"rimpcfe(CCDOE|6)"}, {"rimpcfe(CCDOE|6)"}},
        // Paper: mode 4 only for an invoice of an export folder.
        {"FC", 101, 1, {"pvprint(FC|101|4|-1|)"}, {"pvprint(FC|101|4|-1|)"}},
        {"FC", 100, 1, {"pvprint(FC|100|5|0|)"}, {"pvprint(FC|100|5|0|)"}},
        {"NC", 160, 1, {"pvprint(NC|160|5|0|)"}, {"pvprint(NC|160|5|0|)"}},
        {"NCEFE", 152, 1, {"pvprint(NCEFE|152|5|-8|)"}, {"pvprint(NCEFE|152|5|-8|)"}},  // DGI 0
        // From a ticket, unless paper.
        {"FCAEX", 102, 2, {"pkimpr(FCAEX|102)"}, {"pkimpr(FCAEX|102)"}},
        {"NCTKE", 154, 1, {"pkimpr(NCTKE|154)"}, {"pkimpr(NCTKE|154)"}},
        {"NC", 161, 1, {"pvprint(NC|161|5|0|)"}, {"pvprint(NC|161|5|0|)"}},
        // Export codes, then the electronic types with a format of their own.
        {"FCEFE", 103, 9, {"rimpcfe2(FCEFE|103)"}, {"rimpcfe2(FCEFE|103)"}},
        {"NCRFE", 153, 1, {"rimpcfe2(NCRFE|153)"}, {"rimpcfe2(NCRFE|153)"}},
        {"PEDIE", 62, 1, {"rimpcfe(PEDIE|62)"}, {"rimpcfe(PEDIE|62)"}},  // DGI 222, no PDF
        {"ERESG", 12, 1, {"rimpcfe4(ERESG|12)"}, {"rimpcfe4(ERESG|12)"}},
        {"ERFCE", 13, 1, {"rimpcfe(ERFCE|13)"}, {"rimpcfe4(ERFCE|13)"}},
    };
    Driver d = openOn();
    int mon = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " " + std::to_string(c.nro));
        // The grid lists one currency at a time, so the filter must change before a document in
        // another currency can be found. Tracking the current one avoids retyping it for each
        // case.
        if (c.mon != mon) {
            mon = c.mon;
            d.focus("Mon").type("Mon", QString::number(mon)).tab();
        }
        clearLog();
        d.option(rowOf(d, c.tip, c.nro), '5').enter();
        EXPECT_EQ(calls(), c.option);
        ASSERT_EQ(d.calls("pgete2").size(), 1u);  // asked whatever case decides
        // Compares the arguments as they went in: the document type, and a zero that the called
        // program replaces with its answer.
        EXPECT_EQ(d.calls("pgete2")[0].in, Args({c.tip, 0}));
        EXPECT_EQ(d.cursor(), 0);
        clearLog();
        // The row is looked up again because the walk has reloaded the grid. The log was cleared
        // too, so the count of one pgete2 call below belongs to the copy alone.
        const int r = rowOf(d, c.tip, c.nro);
        d.row(r);
        EXPECT_TRUE(d.menu("Copia"));
        EXPECT_EQ(calls(), c.copy);
        EXPECT_EQ(d.calls("pgete2").size(), 1u);
        EXPECT_EQ(d.cursor(), r);  // no reload after the copy
    }
}

TEST_F(ViewerTest, TwoRowsPrintInGridOrderAndTheCopyKeepsTheStatusHandedBack) {
    // FC 101 is stored with status -1, so a 0 in its row can only have come from this stub.
    Registry::instance().intercept("pvprint", [](Args& a) { a[3] = 0; });
    Driver d = openOn();
    // PAGO is marked first but FC sorts before it, so the order of the calls shows that the walk
    // follows the rows and not the marking.
    d.option(rowOf(d, "PAGO", 30), '5').option(rowOf(d, "FC", 101), '5').enter();
    EXPECT_EQ(calls(), QStringList({"pvprint(FC|101|4|-1|)", "rimpvpa(PAGO|30|SCR)"}));
    const int r = rowOf(d, "FC", 101);
    d.row(r).menu("copia");
    // The walk's reload had wiped out the handed-back 0, and the call logged -1. The copy does not
    // reload, so here the 0 stays in the row while the database keeps its own value.
    EXPECT_EQ(d.cell(r, "DocuStatus"), "0");
    EXPECT_EQ(d.cursor(), r);
}

// ---------------------------------------------------------------- events of the current row

TEST_F(ViewerTest, RowEventsCallWithTheCurrentRowAndDoNotReload) {
    struct Case {
        const char* tip;
        int nro;
        std::function<void(Driver&)> run;
        QStringList calls;
    };
    // These build the action for a case. Each returned function keeps its own copy of the pointer
    // to the name, a string literal, so it stays valid after the helper returns.
    const auto button = [](const char* b) { return [b](Driver& d) { d.click(b); }; };
    const auto menu = [](const char* m) { return [m](Driver& d) { EXPECT_TRUE(d.menu(m)) << m; }; };
    // For payment documents the Vencimientos button and command call wverdoc2, where option 3 in
    // the walk calls pverdoc2015; the arguments are alike. For the other types both ways lead to
    // wvervenc.
    const Case cases[] = {
        {"FC", 100, button("Editar"), {"peditar(FC|100|1||0)"}},
        {"FCRE", 104, menu("editar"), {"peditar(FCRE|104|1||0)"}},
        {"NC", 50, button("Líneas"), {"wvverlin(NC|50)"}},
        {"NC", 50, menu("LÍNEAS"), {"wvverlin(NC|50)"}},
        {"SEÑA", 80, button("Vencimientos"), {"wverdoc2(SEÑA|            80|0)"}},
        {"PAGO", 1234, menu("Vencimientos"), {"wverdoc2(PAGO|          1234|42)"}},
        {"DEVO", 11, button("Vencimientos"), {"wverdoc2(DEVO|            11|0)"}},
        {"FC", 100, button("Vencimientos"), {"wvervenc(FC|100)"}},
        {"CCDOE", 6, menu("vencimientos"), {"wvervenc(CCDOE|6)"}},
        {"NC", 50, button("Visualizar"), {"wvvercab(NC|50)"}},
        {"PEDIE", 62, menu("Visualizar"), {"wvvercab(PEDIE|62)"}},
        {"FC", 100, menu("Copia"), {"pvprint(FC|100|5|0|)"}},
    };
    Driver d = openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " " + std::to_string(c.nro));
        clearLog();
        const int r = rowOf(d, c.tip, c.nro);
        // Strictly above zero: a reload would move the cursor to row 0, so on that row the last
        // check of the loop could not notice one.
        ASSERT_GT(r, 0);
        d.row(r);
        c.run(d);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_TRUE(svc.errors.empty());
        EXPECT_EQ(d.cursor(), r);
    }
}

TEST_F(ViewerTest, WhatTheViewsHandBackStaysInTheRow) {
    // The first two arguments are tied to the row's type and number, so the new values must show
    // in those cells.
    Registry::instance().intercept("wvverlin", [](Args& a) {
        a[0] = "NCX";
        a[1] = 51;
    });
    Registry::instance().intercept("wverdoc2", [](Args& a) {
        // The number went out as a text made for the call, so a change to it is not written to
        // DocuNro. The customer in the third argument is the row's own and does come back.
        a[1] = "1";  // the number text is the viewer's own
        a[2] = 77;
    });
    Driver d = openOn();
    const int nc = rowOf(d, "NC", 50);
    d.row(nc).click("Líneas");
    EXPECT_EQ(d.cell(nc, "DocuTip") + " " + d.cell(nc, "DocuNro"), "NCX 51");
    const int pago = rowOf(d, "PAGO", 1234);
    d.row(pago).click("Vencimientos");
    EXPECT_EQ(d.cell(pago, "Nro_deudor"), "77");
    EXPECT_EQ(d.cell(pago, "DocuNro"), "1234");
    // The cell of the first row still holds the value from the first stub, which a reload after
    // the second call would have replaced by NC.
    EXPECT_EQ(d.cell(nc, "DocuTip"), "NCX");  // no reload in between
}

TEST_F(ViewerTest, OnAnEmptyGridTheRowEventsDoNothingAtAll) {
    const std::vector<std::pair<const char*, std::function<void(Driver&)>>> ways = {
        {"Editar", [](Driver& d) { d.click("Editar"); }},
        {"Líneas", [](Driver& d) { d.click("Líneas"); }},
        {"Vencimientos", [](Driver& d) { d.click("Vencimientos"); }},
        {"Visualizar", [](Driver& d) { d.click("Visualizar"); }},
        {"menu Editar", [](Driver& d) { d.menu("Editar"); }},
        {"menu Líneas", [](Driver& d) { d.menu("Líneas"); }},
        {"menu Vencimientos", [](Driver& d) { d.menu("Vencimientos"); }},
        {"menu Visualizar", [](Driver& d) { d.menu("Visualizar"); }},
        {"menu Copia", [](Driver& d) { d.menu("Copia"); }},
    };
    // No document has currency 5, so the grid is loaded and empty, which is a different state from
    // not loaded yet.
    Driver d = openOn(5);
    ASSERT_EQ(d.rows(), 0);
    ASSERT_EQ(d.statusLine(), kNoRows);
    for (const auto& [name, run] : ways) {
        SCOPED_TRACE(name);
        clearLog();
        run(d);
        // The whole log is checked and not calls(), because calls() leaves out helper programs
        // such as pgete2. The guard must stop the print rule before it asks even that.
        EXPECT_TRUE(Registry::instance().log().empty());
        EXPECT_TRUE(svc.errors.empty());
    }
    // The next load that finds rows clears the no-rows text.
    d.focus("Mon").type("Mon", "1").tab();
    EXPECT_GT(d.rows(), 0);
    EXPECT_EQ(d.statusLine(), "");
}

// ---------------------------------------------------------------- keys and menu

TEST_F(ViewerTest, KeysAndMenuCommands) {
    Driver d = openOn();
    const int r = rowOf(d, "NC", 50);
    const int before = d.rows();
    // Checks that a key or command called nothing and left the current row where it was. It reads
    // r when run, so the caller must put the cursor there first.
    const auto untouched = [&] {
        EXPECT_EQ(calls(), QStringList{});
        EXPECT_EQ(d.cursor(), r);
    };
    for (Key k : {Key::F4, Key::F9, Key::F10, Key::F11, Key::F12}) {
        SCOPED_TRACE(keyName(k).toStdString());
        d.row(r);
        // Cleared after the row is chosen, so that what is checked comes from the key alone.
        clearLog();
        d.key(k);
        untouched();
    }
    d.focus("Tip").key(Key::F4);  // in a filter too
    untouched();
    // The command is recognised, hence the true result, although it has no effect in the viewer.
    EXPECT_TRUE(d.menu("Elegir"));
    untouched();

    // F6, Agregar and Eliminar reload and keep the position: a new document
    // sorting first shows.
    const std::vector<std::function<void()>> reloads = {
        [&] { d.key(Key::F6); }, [&] { d.menu("Agregar"); }, [&] { d.menu("Eliminar"); }};
    // Each pass adds one more AAA document and expects one more row than the pass before, so a way
    // that failed to reload would be caught at once.
    for (size_t k = 0; k < reloads.size(); ++k) {
        addDoc({.tip = "AAA", .nro = int(k) + 1});
        d.row(r);
        reloads[k]();
        EXPECT_EQ(d.rows(), before + int(k) + 1);
        // The position kept is the row index, not the document: with AAA 1 inserted above, row r
        // holds the document that used to be just before it.
        EXPECT_EQ(d.cursor(), r);
        EXPECT_EQ(listed(d)[0], "AAA 1");
    }

    // The panel id, and the commands the viewer does not have.
    EXPECT_FALSE(d.screen().programNameShown());
    d.key(Key::F2);
    EXPECT_TRUE(d.screen().programNameShown());
    EXPECT_TRUE(d.menu("Panel Id On/Off"));
    EXPECT_FALSE(d.screen().programNameShown());
    // False means that the viewer does not know the command, unlike Elegir, which it accepts and
    // ignores.
    EXPECT_FALSE(d.menu("Imprimir"));
    EXPECT_FALSE(d.menu("Historia"));
    EXPECT_TRUE(d.menu("refresh"));
    // The refresh command goes back to the first row, while F6, Agregar and Eliminar stay where
    // they were.
    EXPECT_EQ(d.cursor(), 0);

    // In display mode the screen's own commands do nothing.
    d.row(r);
    clearLog();
    d.screen().setMode("DSP");
    // The command is still found, so the result is true, but display mode keeps its action from
    // running.
    EXPECT_TRUE(d.menu("Editar"));
    EXPECT_EQ(calls(), QStringList{});
    d.screen().setMode("");
}

TEST_F(ViewerTest, TheReportTakesTheFiltersAndWhatComesBackWaitsForTheNextReload) {
    // The stub changes all three filters, which shows what the viewer does with values handed back
    // by the report: they go into the fields while the list stays as it was.
    Registry::instance().intercept("wvrcmprb", [](Args& a) {
        a[0] = "PEDI";
        a[1] = 2;
        a[2] = Date(2026, 1, 1);
    });
    Driver d = openOn();
    d.focus("Tip").type("Tip", "FC").tab().type("Mon", "1").tab().type("Fecha", "01/01/2026");
    d.tab();
    const QStringList before = listed(d);
    clearLog();
    d.key(Key::F3);
    // The filters go out as they stand on screen, before the stub replaces them. The later calls
    // carry PEDI and 2 because they start from the replaced values.
    EXPECT_EQ(calls(), QStringList({"wvrcmprb(FC|1|01/01/2026)"}));
    EXPECT_EQ(d.text("Tip"), "PEDI");
    EXPECT_EQ(d.value("Mon"), Value(2));
    EXPECT_EQ(d.value("Fecha").date(), Date(2026, 1, 1));
    EXPECT_EQ(listed(d), before);
    clearLog();
    d.click("Imprimir");
    EXPECT_TRUE(d.menu("Reporte"));
    EXPECT_EQ(calls(), QStringList({"wvrcmprb(PEDI|2|01/01/2026)", "wvrcmprb(PEDI|2|01/01/2026)"}));
    EXPECT_EQ(listed(d), before);
    // Until this reload the fields say PEDI and currency 2 while the grid still lists the rows
    // from FC on in currency 1.
    d.key(Key::F5);
    expectListing(d, "PEDI", Date(2026, 1, 1), 2);
}

TEST_F(ViewerTest, TheLaunchersArgumentIsKeptAndHandedBack) {
    // A number, a text and a date, because the screen must keep the argument's kind as well as its
    // content.
    for (const Value& given : {Value(7), Value("X"), Value(Date(2026, 3, 1))}) {
        SCOPED_TRACE(given.str().toStdString());
        bool seen = false;
        // The script stands in for the person and runs while the call is open; closing the screen
        // is what lets the call return. The flag proves that it ran, since the check inside it
        // would otherwise be skipped without a failure.
        host.script("wvcmprbt", [&](Driver& s) {
            seen = true;
            EXPECT_EQ(s.argument(), given);
            s.close();
        });
        Value arg = given;
        ASSERT_TRUE(vuk::call("wvcmprbt", {arg}));
        EXPECT_TRUE(seen);
        EXPECT_EQ(arg, given);
        // The screen must be gone after the call, so that the next value meets a new one and not
        // the argument of the last pass.
        EXPECT_FALSE(Screen::instance("wvcmprbt"));
    }
    // What goes back is the screen's copy.
    host.script("wvcmprbt", [](Driver& s) {
        // Changes the screen's argument directly. The caller's variable follows when the screen
        // closes, which shows that the value is copied back and not just left alone.
        s.screen().argument() = Value(9);
        s.close();
    });
    Value arg = Value(7);
    vuk::call("wvcmprbt", {arg});
    EXPECT_EQ(arg, Value(9));
}

// ---------------------------------------------------------------- the programs it calls

class ViewerProgramsTest : public ViewerTest {
  protected:
    // Set in the constructor because arrange() decides on the stubs from it. With the flag off,
    // the views and the report run as registered.
    ViewerProgramsTest() { interceptViews = false; }
    void arrange() override {
        ViewerTest::arrange();
        // Product 1001 is the one described, so the lines for 2002 and 3003 show how a product
        // without a record is listed: with an empty description.
        exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, ?)",
             {Value(Num(1001)), Text(40, u"YERBA MATE 1 KG")});
        addLine("FC", 100, 3, 3003, "3.0000");
        addLine("FC", 100, 1, 1001, "1.0000");
        addLine("FC", 100, 2, 2002, "2.5000");
        addLine("FC", 101, 1, 9009, "9.0000");
        // Two due dates of FC 100, half of the first paid by PAGO 1234.
        addDue("FC", 100, Date(2027, 1, 10), "", 0, "100.00");
        addDue("FC", 100, Date(2027, 2, 10), "", 0, "50.00");
        // A payment is a negative entry on the same due date that names the paying document. This
        // one takes 40.00 from the 100.00 due on 10/01/2027 and leaves 60.00, the figure that the
        // due-date view shows.
        addDue("FC", 100, Date(2027, 1, 10), "PAGO", 1234, "-40.00");
        addDue("FC", 101, Date(2027, 1, 15), "PAGO", 1234, "-10.00");
        addDue("PAGO", 1234, Date(2026, 12, 27), "", 0, "50.00");
    }
    void addDue(const QString& tip, int nro, const Date& vto, const QString& asoTip, int asoNro,
                const QString& amount) {
        // The amount is parsed from text, which keeps the decimals exact, and the result is used
        // without a check, so callers must pass a well-formed number.
        exec(
            "INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuAsoTip, DocuAsoNro, "
            "VencTipo, DocuMonto) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {Text(7, tip), nro, vto, Text(7, asoTip), asoNro, Text(3, u"VTO"),
             *Num::parse(amount)});
    }
    static QStringList shownRows(const Driver& d) { return vuk::test::shownRows(d); }
};

TEST_F(ViewerProgramsTest, TheLinesOfTheRowsDocumentInLineOrder) {
    Driver v = openOn();
    v.row(rowOf(v, "FC", 100)).click("Líneas");
    // The viewer has opened this screen itself, so the driver attaches to it by name.
    Driver d = Driver::of("wvverlin");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.text("Tip"), "FC");
    EXPECT_EQ(d.value("Nro"), Value(100));
    // One text for each row, cells joined by bars. The empty part in the second and third rows is
    // the missing product description.
    EXPECT_EQ(shownRows(d), QStringList({"1|1001|YERBA MATE 1 KG|1.0000|12.50000|22.00|1.50",
                                         "2|2002||2.5000|12.50000|22.00|1.50",
                                         "3|3003||3.0000|12.50000|22.00|1.50"}));
    EXPECT_FALSE(d.field("Tip").focusable());
    d.close();
    EXPECT_FALSE(d.open());
}

TEST_F(ViewerProgramsTest, ThePaymentDocumentViewsTakeTheNumberAsText) {
    Driver v = openOn();
    const int r = rowOf(v, "PAGO", 1234);
    v.option(r, '3').enter();
    Driver applied = Driver::of("pverdoc2015");
    ASSERT_TRUE(applied.open());
    // Fourteen places with the number at the right, the form in which the viewer passed it.
    EXPECT_EQ(applied.value("NroTxt").text().padded(), "          1234");
    EXPECT_EQ(applied.text("Nom_deudor"), "CLIENTE CUARENTA Y DOS");
    // These are the entries that name PAGO 1234 as the payer, on two different invoices, with the
    // amounts as stored. The payment's own due entry of 50.00 belongs to the other view, checked
    // next.
    EXPECT_EQ(shownRows(applied),
              QStringList({"FC|100|10/01/2027|-40.00", "FC|101|15/01/2027|-10.00"}));
    applied.close();

    v.row(rowOf(v, "PAGO", 1234)).click("Vencimientos");
    Driver dues = Driver::of("wverdoc2");
    ASSERT_TRUE(dues.open());
    EXPECT_EQ(dues.value("Cliente"), Value(42));
    EXPECT_EQ(shownRows(dues), QStringList({"27/12/2026|50.00"}));
    dues.close();

    // Called by name with another document: its own rows.
    vuk::call("wverdoc2", {Value(Text(7, u"FC")), Value(Text(14, u"           100")), 0});
    Driver fc = Driver::of("wverdoc2");
    // Payments are taken off the due date they belong to: 100.00 less 40.00 gives 60.00 for
    // January, and February keeps its 50.00. Customer 0 was passed, so the name stays empty.
    EXPECT_EQ(shownRows(fc), QStringList({"10/01/2027|60.00", "10/02/2027|50.00"}));
    EXPECT_EQ(fc.text("Nom_deudor"), "");
}

TEST_F(ViewerProgramsTest, TheReportListsWhatTheFiltersChoose) {
    std::vector<QStringList> pages;
    // The hook receives the finished report in place of a person looking at the preview, and
    // copies its pages as text 80 columns wide.
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(80); });
    Driver v = openOn();
    v.focus("Tip").type("Tip", "FCX").tab();
    clearLog();
    v.key(Key::F3);
    // Removed as soon as the report is done, because the function refers to a local variable and
    // must not outlive the test.
    setPreviewHook({});
    ASSERT_EQ(v.calls("wmedio").size(), 1u);
    EXPECT_EQ(v.calls("wmedio")[0].in.at(1), Value("S"));
    EXPECT_EQ(v.text("Tip"), "FCX");  // handed back as given
    ASSERT_FALSE(pages.empty());
    // Only the first page is searched, so the documents looked for below must fit on it.
    const QString text = pages[0].join('\n');
    EXPECT_TRUE(text.contains("Comprobantes de Ventas"));
    EXPECT_TRUE(text.contains("Tipo >=: FCX"));
    EXPECT_TRUE(text.contains("Moneda =: 1"));
    // The status as the grid shows it: partly paid is 1.
    const QStringList lines = text.split('\n');
    // Returns the first line that starts with the text, without its outer blanks. If there is none
    // the result is empty, and the checks that use it fail.
    const auto line = [&](const char* start) {
        for (const QString& l : lines)
            if (l.startsWith(start)) return l.trimmed();
        return QString();
    };
    EXPECT_TRUE(line("FCX         300").endsWith(" 1"));
    EXPECT_TRUE(line("FCX         302").endsWith(" -1"));
    EXPECT_TRUE(line("OCOB A1").contains("CLIENTE CUARENTA Y DOS"));
    for (const char* listed : {"300", "301", "302", "303", "PAGO", "SEÑA", "NCTKE"})
        EXPECT_TRUE(text.contains(listed)) << listed;
    // These types sort before FCX, so the filter on type must have kept them out.
    for (const char* before : {"ERESG", "DCRE", "CCDO"}) EXPECT_FALSE(text.contains(before));

    // No destination: nothing is issued.
    medium = "";
    pages.clear();
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(80); });
    v.key(Key::F3);
    setPreviewHook({});
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(svc.errors.back(), "Debe Seleccionar Medio de Emisión");
}

// ---------------------------------------------------------------- drawn

TEST_F(ViewerTest, TheViewerDrawsInTheSystemColours) {
    // Qt needs the application object before the first widget is made, so this comes ahead of
    // shownList().
    vuk::test::offscreenApp("sales_tests");
    Driver d = openOn();
    // A typed code and a current row are set up first, since neither may give a cell a colour of
    // its own.
    d.option(rowOf(d, "FC", 100), '1');
    d.row(rowOf(d, "NC", 50));
    auto view = vuk::test::shownList(d);
    auto* grid = view->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    const QAbstractItemModel* m = grid->model();
    ASSERT_EQ(m->columnCount(), 10);
    // An invalid value for a colour role makes the view fall back on the system palette, which is
    // what the test wants for each cell.
    for (int c = 0; c < m->columnCount(); ++c)
        for (int role : {int(Qt::ForegroundRole), int(Qt::BackgroundRole)})
            for (int r = 0; r < m->rowCount(); ++r)
                EXPECT_FALSE(m->data(m->index(r, c), role).isValid());
    EXPECT_EQ(view->windowTitle(), "Ver Comprobantes Ventas");
    // The picture is written to the working directory for a person to look at; its content is not
    // compared, but failing to save it fails the test.
    ASSERT_TRUE(view->grab().save(QDir::current().absoluteFilePath("sales_viewer.png")));
}

}  // namespace
}  // namespace vuk::sales::test
