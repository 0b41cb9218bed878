// The supplier price-list screen and what it calls: the grid over the
// suppliers' two list slots, the supplier filter, the row limit, the
// increase events, the shared-products export, and the increase itself on
// the sales list.

#include <QAbstractItemView>
#include <QFile>
#include <QTemporaryDir>

#include "tests/purchases/fixture.h"
#include "tests/support/widgets.h"

namespace vuk::purchases::test {
namespace {

// Fixture with a supplier table small enough for its grid to be written out in full. The tests
// name a row as "supplier:list", and with no filter the screen shows 1:10, 1:20, 3:20, 5:10 and
// 5:10. A supplier or list added here changes the exact rows and counts that the tests expect.
class PriceListTest : public vuk::test::Arranged<PurchasesTest> {
  protected:
    void arrange() override {
        // Starts from an empty supplier table because the tests compare whole grids and a leftover
        // supplier would add rows.
        exec("DELETE FROM ACREED");
        addList(10, 1, "DIEZ");
        addList(20, 2, "VEINTE");
        // The negative currency is what sets this list apart from the other two. Supplier 4 names
        // it and gets no row for it.
        addList(30, -8, "OCULTA");
        // 1 both slots, 2 not with lists, 3 second slot only, 4 a hidden and
        // a missing list, 5 the same list twice.
        addSupplierWith(1, "UNO", "S", 10, 20);
        addSupplierWith(2, "DOS", "N", 10, 20);
        addSupplierWith(3, "TRES", "S", 0, 20);
        addSupplierWith(4, "CUATRO", "S", 30, 99);
        // Naming one list in both slots gives two equal rows, not one, so the unfiltered grid has
        // five rows.
        addSupplierWith(5, "CINCO", "S", 10, 10);
        // Answers puspusu with fixed values. The text put in a[5] comes back as the title of the
        // message box in the test of editing without a row.
        Registry::instance().intercept("puspusu", [](Args& a) {
            a[5] = Value(Text(40, u"EMPRESA"));
            a[3] = Value(Num(1));
        });
    }
    void addList(int code, int currency, const QString& des) {
        // Removes a list already stored under the code, so that the insert neither collides with
        // it nor leaves its old currency and name.
        exec("DELETE FROM LISTA WHERE Cod_lista = ?", {code});
        exec("INSERT INTO LISTA (Cod_lista, Cod_moneda, Des_lista) VALUES (?, ?, ?)",
             {code, currency, Text(10, des)});
    }
    // A code of 0 leaves a slot empty, as for supplier 3, and "N" in ap keeps the supplier out of
    // the grid even with both slots filled.
    void addSupplierWith(int code, const QString& name, const char* ap, int l1, int l2) {
        exec(
            "INSERT INTO ACREED (Nro_acreed, Nom_acreed, ProvApLst, ProvLst1, ProvLst2) VALUES "
            "(?, ?, ?, ?, ?)",
            {code, Text(30, name), Text(1, QString::fromLatin1(ap)), l1, l2});
    }
    // Reads the rows in grid order without sorting them, so a comparison with this list checks the
    // order as well as the content.
    static QStringList rowsOf(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r)
            out << d.cell(r, "Nro_acreed") + ":" + d.cell(r, "Cod_lista");
        return out;
    }
};

TEST_F(PriceListTest, TheGridFollowsTheChoiceTheFieldAndTheLauncher) {
    struct Case {
        int launcher;
        const char* choice;  // chosen after opening; "" leaves it
        const char* field;   // typed into the supplier field and left; "" none
        QStringList rows;
        bool fieldEnabled;
    };
    // "U" takes exactly the supplier typed and "M" takes that supplier and those after it: 3 gives
    // 3:20 under "U", and 3:20, 5:10, 5:10 under "M". With 0, "M" therefore lists everything and
    // "U" nothing. A launcher supplier acts as a locked "U", and supplier 2 gives no rows either
    // way because it does not work with lists.
    const Case cases[] = {
        {0, "", "", {"1:10", "1:20", "3:20", "5:10", "5:10"}, false},
        {0, "U", "3", {"3:20"}, true},
        {0, "U", "2", {}, true},
        {0, "M", "3", {"3:20", "5:10", "5:10"}, true},
        {0, "M", "0", {"1:10", "1:20", "3:20", "5:10", "5:10"}, true},
        {0, "U", "0", {}, true},
        {1, "", "", {"1:10", "1:20"}, false},
        {2, "", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("launcher %1 choice %2 field %3")
                         .arg(c.launcher)
                         .arg(c.choice, c.field)
                         .toStdString());
        Driver d = Driver::launch("wctrbprc", Value(Num(c.launcher)));
        ASSERT_TRUE(d.open());
        EXPECT_EQ(d.screen().caption(), "Trabajar con listas de precios de proveedores");
        if (*c.choice) {
            d.type("Opcion", c.choice);
            EXPECT_EQ(d.screen().reloadCode(), 0);  // the choice sets no reload code
        }
        // The tab leaves the field, and the rows are compared straight afterwards, with no click
        // on Renovar in between.
        if (*c.field) d.type("Acreedor", c.field).tab();
        EXPECT_EQ(rowsOf(d), c.rows);
        EXPECT_EQ(d.field("Acreedor").focusable(), c.fieldEnabled);
        if (c.launcher != 0) {
            EXPECT_EQ(d.text("Opcion"), "U");
            EXPECT_FALSE(d.field("Opcion").focusable());
            // A reload must not unlock the field, so focusability is checked again after it.
            d.click("Renovar");
            EXPECT_FALSE(d.field("Acreedor").focusable());
        }
        d.close();
        // The launcher's argument has to come back unchanged once the screen is closed.
        EXPECT_EQ(d.argument().toInt(), c.launcher);
    }
}

// Going back to "T" zeroes and locks the field at once but reads nothing. The grid goes on showing
// supplier 3's single row until Renovar loads all five.
TEST_F(PriceListTest, ChoosingAllClearsTheFieldButKeepsTheRowsUntilTheNextReload) {
    Driver d = Driver::launch("wctrbprc");
    d.type("Opcion", "U").type("Acreedor", "3").tab();
    ASSERT_EQ(rowsOf(d), QStringList({"3:20"}));
    d.type("Opcion", "T");
    EXPECT_EQ(d.value("Acreedor").toInt(), 0);
    EXPECT_FALSE(d.field("Acreedor").focusable());
    EXPECT_EQ(rowsOf(d), QStringList({"3:20"}));
    d.click("Renovar");
    EXPECT_EQ(d.rows(), 5);
}

// While they cannot be changed, the supplier choice and field show their
// value in white on the window's own colour; typeable, in the frame's.
TEST_F(PriceListTest, TheLockedSupplierControlsShowWhiteOnTheWindowsColour) {
    const QColor white(Qt::white);
    // The clerk's mouse opens the list and clicks the item.
    auto pick = [](QWidget* w, const QString& item) {
        // An ASSERT inside this lambda ends the lambda and not the test, so the test's later
        // checks still run after a failed pick.
        auto* box = qobject_cast<QComboBox*>(w);
        ASSERT_NE(box, nullptr);
        box->showPopup();
        QAbstractItemView* list = box->view();
        // findText gives -1 for an item that is not in the list, which makes the index invalid and
        // stops the pick before it clicks anywhere.
        const QModelIndex at = list->model()->index(box->findText(item), 0);
        ASSERT_TRUE(at.isValid()) << item.toStdString();
        // An item view takes its mouse events on the viewport, and visualRect is in viewport
        // coordinates, so the click has to go there and not to the view itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(at).center());
        vuk::test::View::settle();
        EXPECT_EQ(box->currentText(), item);
    };
    // Returns the text colour and the background colour. Qt keeps separate colours for disabled
    // widgets, so the group follows the widget's state; reading the active group of a locked
    // control would give colours that are not on screen. The widget's own background role lets the
    // same lambda serve the combo box and the line edit.
    auto colours = [](QWidget* w) {
        const QPalette p = w->palette();
        const auto group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
        return std::pair{p.color(group, QPalette::Text), p.color(group, w->backgroundRole())};
    };
    {
        Driver d = Driver::launch("wctrbprc");
        auto view = vuk::test::View::of(d.ptr());
        const QColor screen = view.window()->palette().color(QPalette::Window);
        // If the window itself were white, white text on its colour could not be read and the
        // pairs compared below would prove little.
        EXPECT_NE(screen, white);
        QWidget* choice = view.editor("Opcion");
        QWidget* supplier = view.editor("Acreedor");
        ASSERT_TRUE(choice && supplier);
        // "T": the field is locked, the choice is not.
        EXPECT_TRUE(choice->isEnabled());
        EXPECT_NE(colours(choice).first, white);
        EXPECT_EQ(colours(supplier), std::pair(white, screen));
        pick(choice, QString::fromUtf8("del proveedor número"));
        EXPECT_FALSE(d.field("Acreedor").readOnly);
        EXPECT_NE(colours(supplier).first, white);
        EXPECT_NE(colours(supplier).second, screen);
        pick(choice, "de cualquier proveedor");
        EXPECT_EQ(colours(supplier), std::pair(white, screen));
    }
    // The first screen is closed before the second launch, which opens the same program with a
    // launcher supplier.
    closeAllScreens();
    // Under a launcher supplier both are locked for good.
    Driver d = Driver::launch("wctrbprc", Value(Num(1)));
    auto view = vuk::test::View::of(d.ptr());
    const QColor screen = view.window()->palette().color(QPalette::Window);
    QWidget* choice = view.editor("Opcion");
    QWidget* supplier = view.editor("Acreedor");
    ASSERT_TRUE(choice && supplier);
    EXPECT_FALSE(choice->isEnabled());
    EXPECT_EQ(view.text("Opcion"), QString::fromUtf8("del proveedor número"));
    EXPECT_EQ(view.text("Acreedor").trimmed(), "1");
    EXPECT_EQ(colours(choice), std::pair(white, screen));
    EXPECT_EQ(colours(supplier), std::pair(white, screen));
}

// The rows load with lists 10, 20, 20, 10, 10, so both the ascending and the reversed order differ
// from the loaded one and neither check can pass without a sort.
TEST_F(PriceListTest, ARightClickSortsTheLoadedRowsByListAndASecondReversesThem) {
    Driver d = Driver::launch("wctrbprc");
    ASSERT_EQ(d.rows(), 5);
    d.list().rightClick(0, 0);
    EXPECT_EQ(d.columnValues("Cod_lista"), QStringList({"10", "10", "10", "20", "20"}));
    d.list().rightClick(0, 0);
    EXPECT_EQ(d.columnValues("Cod_lista"), QStringList({"20", "20", "10", "10", "10"}));
}

TEST_F(PriceListTest, TheRowLimitIsMetOncePerListFoundPastIt) {
    // Suppliers 1000.. each with two usable lists: 4,999 of them fill
    // 9,998 rows.
    exec("DELETE FROM ACREED");
    {
        // One transaction holds the 4,999 inserts, and it is committed before the screen is
        // launched to read them.
        data::Transaction tx(*db);
        for (int i = 0; i < 4999; ++i) addSupplierWith(1000 + i, "P", "S", 10, 20);
        ASSERT_TRUE(tx.commit());
    }
    struct Case {
        int slotsBefore;  // one supplier before the last with a single list
        size_t messages;
    };
    // The limit is 10,000 rows and 9,998 are already taken. With one list, ANTES brings them to
    // 9,999, ULTIMO's first list fills the last row and its second gives one message. With two
    // lists, ANTES fills the grid and both of ULTIMO's lists are past it, which gives two.
    for (const Case& c : {Case{1, 1}, Case{2, 2}}) {
        SCOPED_TRACE(c.slotsBefore);
        // The bulk suppliers run from 1000 to 5998, so this removes just the two added by the
        // previous case.
        exec("DELETE FROM ACREED WHERE Nro_acreed >= 9000");
        addSupplierWith(9000, "ANTES", "S", 10, c.slotsBefore == 2 ? 20 : 0);
        addSupplierWith(9001, "ULTIMO", "S", 10, 20);
        // The messages are counted per case, so those of the case before have to go first.
        svc.errors.clear();
        Driver d = Driver::launch("wctrbprc");
        EXPECT_EQ(d.rows(), 10000);
        EXPECT_EQ(
            std::count(svc.errors.begin(), svc.errors.end(), QString::fromUtf8(kRowLimitMessage)),
            ptrdiff_t(c.messages));
        d.close();
    }
}

TEST_F(PriceListTest, TheIncreaseEventTestsWhatTheDialogHandsBack) {
    struct Case {
        int list;
        const char* mode;
        const char* coef;
        const char* message;  // "" none
        const char* program;  // called, or ""
        bool closed;
    };
    // "V" accepts anything above -100 and "C" anything above zero, and each bound is tested one
    // step of the fourth decimal away, as with -99.9999 and 0.0001. Zero has its own message in
    // both modes, so "C" with 0 does not get the "mayor que Cero" text. "V" leads to pcincre2 and
    // "C" to pcincrem.
    const Case cases[] = {
        {10, "V", "-100", "El Porcentaje tiene que ser mayor que -100", "", false},
        {10, "V", "-99.9999", "", "pcincre2", true},
        {10, "C", "-5", "El Porcentaje tiene que ser mayor que Cero", "", false},
        {10, "C", "0.0001", "", "pcincrem", true},
        {10, "C", "0", "El Porcentaje no puede ser Cero", "", false},
        {10, "V", "0", "El Porcentaje no puede ser Cero", "", false},
        {0, "C", "10", "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.mode, c.coef).toStdString());
        auto& reg = Registry::instance();
        reg.clearLog();
        svc.errors.clear();
        // Plays the dialog: it checks that the mode arrives as "C", then hands back the date, the
        // percentage and the mode of the case.
        reg.intercept("wcincrem", [&c](Args& a) {
            EXPECT_EQ(a[2].str(), "C");
            a[0] = Value(Date(2027, 1, 5));
            a[1] = Value(*Num::parse(QString::fromLatin1(c.coef), 4));
            a[2] = Value(Text(1, QString::fromLatin1(c.mode)));
        });
        // Empty handlers keep both programs from touching prices while their calls are still
        // logged with the arguments received.
        reg.intercept("pcincrem", [](Args&) {});
        reg.intercept("pcincre2", [](Args&) {});
        // Launcher 2 gives an empty grid, which is the case without a list. Otherwise the
        // unfiltered grid opens on its first row, 1:10, and this is why the expected list is 10.
        Driver d = Driver::launch("wctrbprc", Value(Num(c.list == 0 ? 2 : 0)));
        d.click(QString::fromUtf8("Modificación"));
        EXPECT_EQ(QString(svc.lastError()), QString::fromUtf8(c.message));
        EXPECT_EQ(reg.calls("wcincrem").size(), c.list == 0 ? 0u : 1u);
        for (const char* p : {"pcincrem", "pcincre2"}) {
            const auto calls = reg.calls(p);
            // The program that does not belong to the mode must stay uncalled; after a refusal
            // c.program is empty and that holds for both.
            if (QString::fromLatin1(p) != c.program) {
                EXPECT_TRUE(calls.empty()) << p;
                continue;
            }
            ASSERT_EQ(calls.size(), 1u) << p;
            EXPECT_EQ(calls[0].in[0].toInt(), c.list);
            EXPECT_EQ(calls[0].in[1].date(), Date(2027, 1, 5));
            EXPECT_EQ(calls[0].in[2].num(), *Num::parse(QString::fromLatin1(c.coef), 4));
        }
        // The screen closes once an increase program has been called and stays open after a
        // refusal or without a row.
        EXPECT_EQ(!d.open(), c.closed);
        if (d.open()) d.close();
    }
}

TEST_F(PriceListTest, EditingWithoutARowShowsTheBoxAndEnterOpensANewList) {
    Registry::instance().intercept("tclista", [](Args&) {});
    Registry::instance().intercept("wlista", [](Args&) {});
    // Supplier 2 does not work with lists, so the grid opens empty.
    Driver d = Driver::launch("wctrbprc", Value(Num(2)));
    ASSERT_EQ(d.rows(), 0);
    d.click("Editar");
    d.click("Actualizar precios de lista");
    // One box for each of the two clicks, and neither click goes on to open a program.
    ASSERT_EQ(svc.boxes.size(), 2u);
    EXPECT_EQ(svc.boxes[0].text, "No hay ninguna lista seleccionada");
    EXPECT_EQ(svc.boxes[0].title.trimmed(), "EMPRESA");
    EXPECT_EQ(svc.boxes[0].style, 64);
    EXPECT_TRUE(d.calls("tclista").empty());
    EXPECT_TRUE(d.calls("wlista").empty());
    // Enter on the empty grid does not show the box: it calls tclista with list code 0.
    d.screen().doEnter();
    ASSERT_EQ(d.calls("tclista").size(), 1u);
    EXPECT_EQ(d.calls("tclista")[0].in[0].toInt(), 0);
}

TEST_F(PriceListTest, SharedProductsGoToEachDestinationAndTheFileNameIsKept) {
    auto& reg = Registry::instance();
    // One answer for each of the seven F3 presses below. takeFirst needs an entry to take, so the
    // presses and this list must change together.
    QStringList dests{"", "SCR", "PRN", "MSE", "XLS", "XLS", "XLS"};
    reg.intercept("wmedio", [&dests](Args& a) { a[2] = Value(Text(3, dests.takeFirst())); });
    // The second accepts what it is offered; the third is cancelled.
    QStringList files{"compartidos.xlsx", "", "<cancel>"};
    QStringList offered;
    // Runs just for the three XLS answers and records the name offered before changing it. An
    // empty entry leaves the arguments as they came, which is how a clerk accepts the offer, and
    // the cancelled one blanks the name.
    reg.intercept("wexpxls", [&](Args& a) {
        offered << a[0].str();
        const QString f = files.takeFirst();
        if (f == "<cancel>") a[0] = Value(Text(40));
        if (!f.isEmpty() && f != "<cancel>") {
            a[0] = Value(Text(40, f));
            a[1] = Value(Text(3, u"XLS"));
        }
    });
    reg.intercept("pcprocom", [](Args&) {});
    Driver d = Driver::launch("wctrbprc");
    for (int i = 0; i < 7; ++i) d.key(ui::Key::F3);
    EXPECT_EQ(svc.errors.front(), QString::fromUtf8("Debe Seleccionar Medio de Emisión"));
    QStringList got;
    for (const auto& c : d.calls("pcprocom"))
        got << c.in[0].str() + "|" + c.in[1].str() + "|" + c.in[2].str();
    // The second and third file dialogs start from the first one's name;
    // the third, cancelled, calls nothing.
    EXPECT_EQ(got, QStringList({"||SCR", "||PRN", "|MSE|FIL", "compartidos.xlsx|XLS|FIL",
                                "compartidos.xlsx|XLS|FIL"}));
    // The last dialog is still offered the name, so accepting it unchanged did not lose it.
    EXPECT_EQ(offered, QStringList({"", "compartidos.xlsx", "compartidos.xlsx"}));
}

// ---------------------------------------------------------------- the increase

class IncreaseTest : public PriceListTest {
  protected:
    // Adds the costs on list 10 and the sales prices on list 1 to the suppliers' data. Product 3
    // is on list 10 without a cost, and product 4 has a cost but is not on the sales list, so it
    // appears in neither count of the status line.
    void arrange() override {
        PriceListTest::arrange();
        for (int p = 1; p <= 4; ++p)
            exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (?, 'P')", {p});
        // List 10 (pesos) holds 1, 2, 3 and 4; list 1 holds 1, 2 and 3.
        for (int p = 1; p <= 4; ++p) prodpr(10, p);
        for (int p = 1; p <= 3; ++p) prodpr(1, p);
        price(10, 1, Date(2026, 1, 1), "100.0000");
        price(10, 2, Date(2026, 1, 1), "33.3333");
        price(10, 4, Date(2026, 1, 1), "50.0000");
        price(1, 1, Date(2026, 6, 1), "150.0000");
        price(1, 2, Date(2027, 1, 5), "40.0000");  // the day's own row, replaced
        price(1, 3, Date(2026, 6, 1), "10.0000");
    }
    void prodpr(int list, int prod) {
        exec("INSERT INTO PRODPR (Cod_lista, Cod_prod, Pcod_iva) VALUES (?, ?, 1)", {list, prod});
    }
    void price(int list, int prod, const Date& day, const char* p) {
        exec("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (?, ?, ?, ?)",
             {list, prod, day, n(p, 4)});
    }
    // Looks for a row dated exactly that day, not for the price in force. "-" means there is no
    // such row, which keeps it apart from a stored price of 0.0000.
    QString salesPrice(int prod, const Date& day) {
        auto& st = db->prepare("read_fechap",
                               "SELECT Precio_lis FROM FECHAP WHERE Cod_lista = 1 AND Cod_prod = ? "
                               "AND Fecha_prec = ?");
        st.bindAll({prod, day});
        QString out = "-";
        if (st.fetchFirst() == data::kRow) out = st.num(0, 4).toString();
        st.close();
        return out;
    }
};

TEST_F(IncreaseTest, EachModeWritesTheSalesPriceOfTheDayRoundedAtTheFourthDecimal) {
    const Date day(2027, 1, 5);
    struct Case {
        const char* program;
        const char* pct;
        QStringList prices;  // products 1, 2, 3 on the day
        const char* status;
    };
    // The small percentages show rounding, not cutting: 33.3333 x 1.000015 = 33.3337999995 is
    // stored as 33.3338. With -99.9999 a millionth of the price is left: 150 gives 0.00015,
    // rounded up to 0.0002, while 40 and 10 fall to 0.0000 and are still written and counted.
    const Case cases[] = {
        // Margin over cost: 100 + 10 %, 33.3333 + 10 % = 36.66663 -> 36.6666;
        // product 3 has no cost and is skipped.
        {"pcincrem",
         "10",
         {"110.0000", "36.6666", "-"},
         "Precios grabados: 2; productos sin precio: 1"},
        {"pcincrem",
         "0.0015",
         {"100.0015", "33.3338", "-"},
         "Precios grabados: 2; productos sin precio: 1"},
        // A change of the sales price in force that day.
        {"pcincre2",
         "-10",
         {"135.0000", "36.0000", "9.0000"},
         "Precios grabados: 3; productos sin precio: 0"},
        {"pcincre2",
         "-99.9999",
         {"0.0002", "0.0000", "0.0000"},
         "Precios grabados: 3; productos sin precio: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.program, c.pct).toStdString());
        // Puts the day back as arrange() left it. Otherwise pcincre2 would start from the prices
        // the case before wrote for that day, such as 100.0015 for product 1 in place of 150.
        exec("DELETE FROM FECHAP WHERE Cod_lista = 1 AND Fecha_prec = ?", {day});
        price(1, 2, day, "40.0000");
        ASSERT_TRUE(run(c.program, {Value(10), Value(day), Value(n(c.pct, 4))}));
        EXPECT_EQ(QStringList({salesPrice(1, day), salesPrice(2, day), salesPrice(3, day)}),
                  c.prices);
        EXPECT_EQ(svc.statusLine(), c.status);
        // The 40.0000 already stored for the day must be replaced, so product 2 ends with one row
        // and not two.
        EXPECT_EQ(count("SELECT count(*) FROM FECHAP WHERE Cod_lista = 1 AND Cod_prod = 2 AND "
                        "Fecha_prec = ?",
                        {day}),
                  1);
    }
}

TEST_F(IncreaseTest, ACostInAnotherCurrencyIsConvertedAtTheDaysRateOrRefused) {
    const Date day(2027, 1, 5);
    exec("UPDATE LISTA SET Cod_moneda = 2 WHERE Cod_lista = 10");
    // run() succeeds even though the increase is refused; the refusal shows in the error message
    // and in the missing price.
    ASSERT_TRUE(run("pcincrem", {Value(10), Value(day), Value(n("10", 4))}));
    EXPECT_EQ(svc.lastError(),
              QString::fromUtf8("No hay cotización de la moneda 2 al 05/01/2027: no se modificó "
                                "ningún precio"));
    EXPECT_EQ(salesPrice(1, day), "-");
    // The rate is dated four days before the increase, so the latest one up to the day is used and
    // not just one of the day itself.
    exec("INSERT INTO COTIZA (Cod_moneda, CotFecha, CotValor) VALUES (2, ?, ?)",
         {Date(2027, 1, 1), n("40.5", 4)});
    ASSERT_TRUE(run("pcincrem", {Value(10), Value(day), Value(n("10", 4))}));
    EXPECT_EQ(salesPrice(1, day), "4455.0000");  // 100 x 40.5 x 1.1
}

// Ten per cent would make the prices 165, 44 and 11, and the third write is made to fail. Neither
// 165 nor 44 may remain, so the increase has to be all or nothing.
TEST_F(IncreaseTest, AFaultHalfwayLeavesEveryPriceAsItWas) {
    const Date day(2027, 1, 5);
    if (vuk::test::usingPg()) {
        // Existing rows stay as they are; a new price of product 3 fails.
        ASSERT_TRUE(
            db->execRaw("ALTER TABLE fechap ADD CONSTRAINT fechap_tres CHECK (cod_prod <> 3 "
                        "OR cod_lista <> 1) NOT VALID"));
    } else {
        // ABORT undoes just the failing insert and leaves the transaction open, so taking back the
        // other products' prices is left to pcincre2. Product 3's existing price was stored before
        // the trigger was created and is not affected.
        ASSERT_TRUE(
            db->execRaw("CREATE TRIGGER refuse_three BEFORE INSERT ON FECHAP WHEN "
                        "NEW.Cod_prod = 3 BEGIN SELECT RAISE(ABORT, 'fallo'); END"));
    }
    ASSERT_TRUE(run("pcincre2", {Value(10), Value(day), Value(n("10", 4))}));
    EXPECT_TRUE(svc.lastError().startsWith("No se pudo grabar el precio del producto 3"));
    EXPECT_EQ(salesPrice(1, day), "-");
    EXPECT_EQ(salesPrice(2, day), "40.0000");
}

TEST_F(IncreaseTest, AnEmptyDateOrALowPercentageWritesNothing) {
    ASSERT_TRUE(run("pcincrem", {Value(10), Value(Date()), Value(n("10", 4))}));
    EXPECT_EQ(svc.lastError(), "Debe indicar la fecha del incremento");
    // Here the program is run directly, without the screen, and it refuses -100 with the same
    // message as the screen's event.
    ASSERT_TRUE(run("pcincre2", {Value(10), Value(Date(2027, 1, 5)), Value(n("-100", 4))}));
    EXPECT_EQ(svc.lastError(), "El Porcentaje tiene que ser mayor que -100");
    // The three sales prices are those arrange() stored, one for each product on list 1.
    EXPECT_EQ(count("SELECT count(*) FROM FECHAP WHERE Cod_lista = 1"), 3);
}

// Product 1 has prices from January and June 2026 and from March 2027. June's is in force and
// March's is still to come, so January's alone is removed and two remain. Products 2 and 4 keep
// their single prices, which makes four on the list.
TEST_F(IncreaseTest, ClearingAListKeepsThePriceInForceAndLaterOnes) {
    price(10, 1, Date(2026, 6, 1), "120.0000");
    price(10, 1, Date(2027, 3, 1), "130.0000");
    // The answer to the program's question has to be queued before the run.
    svc.boxAnswers.push_back(kAnswerYes);
    ASSERT_TRUE(run("pmanpre", {Value(10)}));
    EXPECT_EQ(count("SELECT count(*) FROM FECHAP WHERE Cod_lista = 10 AND Cod_prod = 1"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM FECHAP WHERE Cod_lista = 10"), 4);
}

}  // namespace
}  // namespace vuk::purchases::test

namespace vuk::purchases::test {
namespace {

// The reports read the price in force, the suppliers naming a list and the
// products two named lists share.
TEST_F(IncreaseTest, TheReportsListPricesInForceAndSharedProducts) {
    QTemporaryDir dir;
    // Runs a report into a CSV file and returns its text. The file, the format and the destination
    // go after the report's own arguments, so pcprocom, which has none, receives them first. The
    // arguments are taken by value, so the caller's are not changed.
    const auto csv = [&](const QString& program, Args head) {
        const QString file = dir.filePath(program + ".csv");
        head.push_back(Value(Text::of(file)));
        head.push_back(Value(Text(3, u"CSV")));
        head.push_back(Value(Text(3, u"FIL")));
        EXPECT_TRUE(run(program, head));
        QFile f(file);
        // The lambda returns a value, which rules out an ASSERT here. If the file does not open,
        // the text comes back empty and the checks for expected content fail too.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << program.toStdString();
        return QString::fromUtf8(f.readAll());
    };
    // A second price for product 1, in force on the day asked for, so the report has to choose
    // between it and January's 100.0000.
    price(10, 1, Date(2026, 12, 1), "105.0000");
    const QString list = csv("rprelfa5", {Value(10), Value(Date(2026, 12, 27))});
    // The price in force on the day, not the older one.
    EXPECT_TRUE(list.contains("1;P;1;105,0000;01/12/2026")) << list.toStdString();
    // Product 2 has had no newer price, so January's is still the one in force.
    EXPECT_TRUE(list.contains("2;P;1;33,3333;01/01/2026")) << list.toStdString();
    // Lists 10 and 20 are named; products 1 and 2 are in both.
    for (int p = 1; p <= 2; ++p) prodpr(20, p);
    const QString shared = csv("pcprocom", {});
    EXPECT_TRUE(shared.contains("TRES")) << shared.toStdString();  // supplier 3 names list 20
    EXPECT_TRUE(shared.contains("UNO")) << shared.toStdString();
    EXPECT_FALSE(shared.contains("CUATRO"))
        << shared.toStdString();  // its lists are hidden or missing
}

}  // namespace
}  // namespace vuk::purchases::test
