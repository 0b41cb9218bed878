// wwprod7: the saleable products under the filters, each priced in list 1
// on the workstation's date with VAT; its links, keys, buttons and the
// sales console under right 11/13, with the programs it calls intercepted.

#include "tests/catalogue/fixture.h"
#include "tests/support/menu_pads.h"

namespace vuk::cattest {
namespace {

const QStringList kCalled{"ptienepermiso", "wvconsol", "wverprec", "wwprod1",  "wwprod2",
                          "wwprod4",       "wprodobs", "wwprfoto", "wingcbar", "wprodalt"};
const QStringList kLinked{"wverprec", "wwprod1",  "wwprod2",  "wwprod4",
                          "wprodobs", "wwprfoto", "wvconsol", "wprodalt"};
constexpr const char* kRefused = "El usuario no tiene permiso para la consola de ventas";

class Enquiry : public vuk::test::Arranged<CatalogueTest> {
  protected:
    QStringList intercepted() const override { return kCalled; }
    void arrange() override {
        answers["ptienepermiso"] = [this](Args& a) { a[2] = right; };
        family(1, "ALMACEN");
        subfamily(1, 1, "S");
        subfamily(1, 2, "N");
        subfamily(1, 3, "");
        subfamily(2, 1, "S");
        product(0, "ACEITE CERO");  // code 0: never
        product(10, "ACEITE GIRASOL", 1, 1, "7790001");
        product(20, "ARROZ", 1, 1, "7790002", *Num::parse(u"12.50", 2));
        product(30, "ACEITE OLIVA", 2, 1, "AB-30");
        product(40, "AZUCAR", 1, 2, "7790004");  // sub-family not on sale
        product(50, "ACEITUNAS", 1, 3);          // blank flag
        product(60, "ACELGA", 1, 9);             // no sub-family row
        product(500, "YERBA", 1, 1, "7795000");
        product(700, "ACEITE MAIZ", 2, 1, "7797000");
        vat(1, Date(2020, 1, 1), "22");
        vat(2, Date(2020, 1, 1), "10");
        for (int64_t p : {10, 20}) inList(1, p, 1);
        inList(1, 30, 2);
        price(1, 10, Date(2026, 12, 1), "100.00");
        price(1, 10, Date(2026, 12, 28), "200.00");  // from tomorrow on
        price(1, 20, Date(2026, 11, 1), "10.55");
        price(1, 30, Date(2026, 1, 1), "10.0050");
        price(2, 700, Date(2026, 1, 1), "50.00");  // only in list 2
        price(1, 500, Date(2026, 1, 1), "3.00");   // without its PRODPR row
    }
    Driver open() {
        Driver d = Driver::launch("wwprod7");
        EXPECT_TRUE(d.open());
        return d;
    }
    // Opens and loads with the filters as they start.
    Driver loaded() {
        Driver d = open();
        d.key(Key::F5);
        return d;
    }
    static QStringList codes(const Driver& d) { return d.columnValues("Cod_prod"); }
    int right = 1;
};

TEST_F(Enquiry, OpensEmptyWithoutSessionHeaderAndAsksTheRightOnce) {
    Driver d = open();
    EXPECT_EQ(d.screen().caption(), "Consulta de productos");
    EXPECT_EQ(d.screen().helpContext(), 263276);
    EXPECT_EQ(d.rows(), 0);
    EXPECT_TRUE(d.calls("puspusu").empty());
    for (const char* none : {"Ucod", "Usuanom", "Puesto", "Sucu", "Tit", "Today", "Path"})
        EXPECT_EQ(d.screen().field(QString::fromLatin1(none)), nullptr) << none;
    EXPECT_EQ(d.text("Pgmname"), "WWProd7");
    EXPECT_FALSE(d.screen().programNameShown());
    EXPECT_EQ(d.screen().underCursor(), "Codprod");
    EXPECT_EQ(d.list().def().banner, "bansupg");
    ASSERT_EQ(argsOf("ptienepermiso").size(), 1u);
    EXPECT_EQ(argsOf("ptienepermiso")[0], (Args{Value(11), Value(13), Value(0)}));
    // The links, with the pointer and tooltips START gives them.
    const std::pair<const char*, const char*> links[] = {
        {"Precios de lista", "Ver precios de lista"},
        {"Modelos y marcas", "Ver Modelos y Marcas"},
        {"Observaciones", "Ver observaciones del producto"},
        {"Stock y ubicaciones", "Ver Stock de Producto en Depósitos"},
        {"Imagen", ""},
    };
    ASSERT_EQ(d.list().links().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(d.list().links()[i].caption, QString::fromUtf8(links[i].first));
        EXPECT_EQ(d.list().links()[i].tooltip, QString::fromUtf8(links[i].second));
    }
    EXPECT_EQ(d.list().linkPointer(), "cursor.ico");
    // Four buttons in a row, left to right.
    QStringList buttons;
    for (const Button& b : d.screen().buttons()) {
        EXPECT_TRUE(b.below) << b.name.toStdString();
        buttons << b.name;
    }
    EXPECT_EQ(buttons, QStringList({"Salir", "Consola", "Renovar", "Ayuda"}));
    EXPECT_EQ(d.button("Consola").caption, "Consola de ventas");
    EXPECT_EQ(d.button("Salir").tooltip, "Vuelve al Dialogo Anterior");
    // The columns and their help.
    const QStringList titles{" Producto ",      " Alternativo ", " Descripción del Producto ",
                             " Stock Crítico ", " Fam. ",        " Subfam. ",
                             " Vigente ( 1) "};
    const int contexts[] = {327711, 327713, 327712, 0, 327761, 327774, 0};
    const auto& cols = d.list().columns();
    ASSERT_EQ(cols.size(), 7u);
    for (size_t i = 0; i < cols.size(); ++i) {
        EXPECT_EQ(cols[i].title, titles[int(i)]);
        EXPECT_EQ(cols[i].helpContext, contexts[i]);
        EXPECT_FALSE(cols[i].editable);
    }
    EXPECT_EQ(cols[3].colour, 0x8b0000);
    EXPECT_EQ(cols[3].tooltip, "Click para Resumen Movimiento de Stock");
    // Closing and opening again asks the right again.
    d.close();
    EXPECT_FALSE(d.open());
    open();
    EXPECT_EQ(argsOf("ptienepermiso").size(), 2u);
}

TEST_F(Enquiry, LoadsOnDemandTheFirstTimeAFilterIsLeft) {
    Driver d = open();
    EXPECT_EQ(d.rows(), 0);
    d.tab();  // unchanged, yet the first leave loads
    EXPECT_EQ(codes(d), QStringList({"10", "20", "30", "500", "700"}));
    // Afterwards only a changed filter reloads.
    product(800, "ACEITE NUEVO", 1, 1);
    d.focus("Codprod").tab();
    EXPECT_EQ(d.rows(), 5);
    d.key(Key::F5);
    EXPECT_EQ(d.rows(), 6);
}

TEST_F(Enquiry, FiltersNeverListWhatIsNotSaleable) {
    struct Case {
        const char* code;
        const char* alt;
        const char* description;
        QStringList codes;
    };
    const Case cases[] = {
        {"0", "", "", {"10", "20", "30", "500", "700"}},
        {"500", "", "", {"500", "700"}},
        {"0", "", "ace", {"10", "30", "700"}},  // typed in capitals; ACEITUNAS and ACELGA never
        {"0", "", "A", {"10", "20", "30", "700"}},
        {"0", "779", "", {"10", "20", "500", "700"}},
        {"0", "ab-", "", {"30"}},
        {"15", "779", "a", {"20", "700"}},
        {"0", "", "AZUCAR", {}},
        {"0", "", "ACEITE CERO", {}},
        {"701", "", "", {}},
    };
    Driver d = loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / '" + c.alt + "' / '" + c.description + "'");
        d.type("Codprod", c.code).type("Altcod", c.alt).type("Desprod", c.description).tab();
        EXPECT_EQ(codes(d), c.codes);
        EXPECT_EQ(d.statusLine(),
                  c.codes.isEmpty() ? QString::fromUtf8("No hay registros que cumplan la condición")
                                    : QString());
    }
    d.type("Desprod", "yer");
    EXPECT_EQ(d.text("Desprod"), "YER");
}

TEST_F(Enquiry, EachRowCarriesItsListOnePriceWithVat) {
    Driver d = loaded();
    // 10: 100.00 today (the 200.00 is tomorrow's) at 22 %; 20: 10.55 at 22 %;
    // 30: 10.0050 at 10 %; 500 without its PRODPR row, 700 only in list 2.
    EXPECT_EQ(d.columnValues("Precio"), QStringList({"122.00", "12.87", "11.01", "0.00", "0.00"}));
    EXPECT_EQ(d.list().shownCell(0, 6), "      122.00");
    EXPECT_EQ(d.list().shownCell(1, 3), "     12.50");
    EXPECT_EQ(d.cell(1, "ProdCodAlt"), "7790002");
    EXPECT_EQ(d.cell(2, "Cod_famili"), "2");
    EXPECT_EQ(d.cell(0, "VenActua"), "S");
    // pgetiva only for the three rows with a price in force.
    EXPECT_EQ(argsOf("pgetiva").size(), 3u);
    EXPECT_EQ(argsOf("pgetiva")[0], (Args{Value(Num(1)), Value(Date(2026, 12, 27)),
                                          Value(Date(2026, 12, 27)), Value(Num::fromRaw(0, 2))}));
    // A price with VAT past nine integer digits is still listed, in stars.
    product(900, "MAQUINA");
    inList(1, 900, 1);
    price(1, 900, Date(2026, 1, 1), "999999999.0000");
    d.key(Key::F5);
    ASSERT_EQ(d.rows(), 6);
    EXPECT_EQ(d.list().shownCell(5, 6), "************");
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(Enquiry, ALoadAfterMidnightPricesAtTheNewDay) {
    Driver d = loaded();
    EXPECT_EQ(d.cell(0, "Precio"), "122.00");
    svc.fixedToday = QDate(2026, 12, 28);
    d.row(2);
    EXPECT_EQ(d.cell(0, "Precio"), "122.00");  // rows already loaded keep their prices
    d.key(Key::F5);
    EXPECT_EQ(d.cell(0, "Precio"), "244.00");
    EXPECT_EQ(argsOf("pgetiva").back()[1], Value(Date(2026, 12, 28)));
}

TEST_F(Enquiry, TheSalesConsoleNeedsRightElevenThirteen) {
    for (int held : {0, 1}) {
        SCOPED_TRACE(held);
        right = held;
        Registry::instance().clearLog();
        svc.errors.clear();
        Driver d = loaded();
        d.row(1);
        d.click("Consola");
        EXPECT_TRUE(d.menu("vconsol"));
        EXPECT_TRUE(d.menu("VCONSOL"));
        EXPECT_EQ(argsOf("wvconsol").size(), held ? 3u : 0u);
        EXPECT_EQ(errors(), held ? QStringList() : QStringList(3, QString::fromUtf8(kRefused)));
        // The right was read once, at START; the grid stays as it was.
        EXPECT_EQ(argsOf("ptienepermiso").size(), 1u);
        EXPECT_EQ(d.rows(), 5);
        EXPECT_EQ(d.cursor(), 1);
        closeAllScreens();
    }
}

TEST_F(Enquiry, LinksActOnTheCurrentProduct) {
    // Before the first load only the price lists open; the event's end loads.
    for (const char* link : {"Modelos y marcas", "Observaciones", "Stock y ubicaciones", "Imagen",
                             "Precios de lista"}) {
        SCOPED_TRACE(link);
        Registry::instance().clearLog();
        Driver d = open();
        EXPECT_TRUE(d.clickLink(QString::fromUtf8(link)));
        const bool prices = QString::fromUtf8(link) == "Precios de lista";
        EXPECT_EQ(called(kLinked), prices ? QStringList{"wverprec()"} : QStringList());
        EXPECT_EQ(d.rows(), 5);
        closeAllScreens();
    }
    struct Case {
        const char* link;  // nullptr: a click on the row's "Stock Crítico" cell
        const char* call;
    };
    const Case cases[] = {
        {"Precios de lista", "wverprec()"}, {"Modelos y marcas", "wwprod4(20, ARROZ, 0)"},
        {"Observaciones", "wprodobs(20)"},  {"Stock y ubicaciones", "wwprod1(20, ARROZ, 0)"},
        {"Imagen", "wwprfoto(20)"},         {nullptr, "wwprod2(20, ARROZ, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Registry::instance().clearLog();
        Driver d = loaded();
        d.row(1);
        if (c.link)
            d.clickLink(QString::fromUtf8(c.link));
        else
            d.clickCell(1, "ProdStkMed");
        EXPECT_EQ(called(kLinked), QStringList{QString::fromUtf8(c.call)});
        EXPECT_EQ(d.cursor(), 1);
        closeAllScreens();
    }
    // A click on another cell makes its row current and calls nothing; the
    // values a call gives back go into the current row until the next load.
    Driver d = loaded();
    Registry::instance().clearLog();
    d.clickCell(2, "Des_prod");
    EXPECT_EQ(d.cursor(), 2);
    EXPECT_TRUE(called(kLinked).isEmpty());
    answers["wwprod4"] = [](Args& a) {
        a[0] = Value(Num(31));
        a[1] = Value("OTRO");
    };
    d.clickLink("Modelos y marcas");
    EXPECT_EQ(d.cell(2, "Cod_prod"), "31");
    EXPECT_EQ(d.cell(2, "Des_prod"), "OTRO");
    d.key(Key::F5);
    EXPECT_EQ(d.cell(2, "Cod_prod"), "30");
}

TEST_F(Enquiry, KeysOfItsOwn) {
    Driver d = loaded();
    // F9 in the code filter: wingcbar's answer becomes the filter, the grid
    // changes when the field is left.
    answers["wingcbar"] = [](Args& a) { a[0] = Value(Num(500)); };
    d.focus("Codprod").key(Key::F9);
    EXPECT_EQ(argsOf("wingcbar").size(), 1u);
    EXPECT_EQ(d.value("Codprod").toInt(), 500);
    EXPECT_EQ(d.rows(), 5);
    d.tab();
    EXPECT_EQ(codes(d), QStringList({"500", "700"}));
    // Anywhere else F9 does nothing, nor does the menu entry.
    d.focus("Desprod").key(Key::F9);
    EXPECT_TRUE(d.menu("Alternativo"));
    EXPECT_EQ(argsOf("wingcbar").size(), 1u);
    // F8 and the menu entry open the products list with 0; nothing reloads.
    d.key(Key::F8);
    EXPECT_TRUE(d.menu("Trabajar con productos"));
    EXPECT_EQ(argsOf("wprodalt"), (std::vector<Args>{{Value(0)}, {Value(0)}}));
    // F3, F4, F6 and F10 do nothing; Enter and a double click run nothing.
    product(555, "YERBA NUEVA", 1, 1);
    Registry::instance().clearLog();
    for (Key k : {Key::F3, Key::F4, Key::F6, Key::F10}) d.key(k);
    d.focusGrid().enter();
    d.dblClick(1);
    EXPECT_TRUE(called(kCalled).isEmpty());
    EXPECT_EQ(d.rows(), 2);
    // F7 goes back; F2 toggles the program name.
    d.key(Key::F2);
    EXPECT_TRUE(d.screen().programNameShown());
    d.key(Key::F2);
    EXPECT_FALSE(d.screen().programNameShown());
    EXPECT_EQ(d.screen().menuEntries(),
              QStringList({"Panel Id On/Off", "Vconsol", "Trabajar Con Productos", "Alternativo"}));
    d.key(Key::Esc);
    EXPECT_FALSE(d.open());
}

TEST_F(Enquiry, ItsMenuPadsAndTheirEntries) {
    Driver d = loaded();
    EXPECT_EQ(vuk::test::menuPadsShown(d),
              QStringList({"&Acciones: Confirmar, Cerrar, Renovar, Panel Id On/Off, vconsol, "
                           "Trabajar con productos, Alternativo",
                           "&Ver: Primero, Anterior, Siguiente, Ultimo", "A&yuda: Contenido"}));
    // Each entry runs what it says, through its command.
    const auto run = [&](const QString& caption) { return vuk::test::runMenuEntry(d, caption); };
    product(800, "ACEITE NUEVO", 1, 1);
    Registry::instance().clearLog();
    EXPECT_TRUE(run("Confirmar"));
    EXPECT_EQ(d.rows(), 5);
    EXPECT_TRUE(called(kCalled).isEmpty());
    EXPECT_TRUE(run("Ultimo"));
    EXPECT_EQ(d.cursor(), 4);
    EXPECT_TRUE(run("Primero"));
    EXPECT_EQ(d.cursor(), 0);
    EXPECT_TRUE(run("Renovar"));
    EXPECT_EQ(d.rows(), 6);
    EXPECT_TRUE(run("Trabajar con productos"));
    EXPECT_TRUE(run("vconsol"));
    EXPECT_EQ(called(kCalled), QStringList({"wprodalt(0)", "wvconsol()"}));
    EXPECT_TRUE(run("Contenido"));
    EXPECT_EQ(svc.helps.size(), 1u);
    EXPECT_TRUE(run("Cerrar"));
    EXPECT_FALSE(d.open());
}

}  // namespace
}  // namespace vuk::cattest
