// wtraiva over codes with several items, a code without items, an orphan
// item and items whose account or group is missing: the filters, the
// indicator texts, the walk, Editar and Visualizar on no code, Imprimir.

#include "tests/accounts/fixture.h"

namespace vuk::acctest {
namespace {

// Both the answer of intercepted() and the filter given to called(), so the programs replaced and
// the programs checked stay the same set.
const QStringList kCalled{"tivas", "wveriva", "wmedio", "rivas"};

class TaxCodes : public AccountsTest {
  protected:
    QStringList intercepted() const override { return kCalled; }
    // Items carry account and indicator: 0, 3, 13 and 11 cover "not defined", two listed texts and
    // one number beyond the list. Code 1 gets its items in the order 02, 01, 03, so the sorted
    // rows the tests expect cannot come from insertion order.
    void fill() override {
        group(110101001, "CAJA");
        account("1111.01", 110101001);
        group(410101001, "VENTAS");
        account("4111.00", 410101001);
        account("5555.00", 999999999);  // its group is missing
        taxCode(1, "IVA BASICO");
        item(1, "02", "4111.00", 0);
        item(1, "01", "1111.01", 3);
        item(1, "03", "9999.99", 13);  // its account is missing
        taxCode(2, "IVA MINIMO");      // no item
        taxCode(5, "RETENCION1");
        item(5, "01", "5555.00", 11);
        item(7, "01", "1111.01", 1);  // its code is missing
    }
    // Renders a row as "code/item", for example "1/01". The item is trimmed so that padding in the
    // grid does not matter to the comparison.
    static QStringList items(const Driver& d) {
        QStringList out;
        for (int r = 0; r < d.rows(); ++r)
            out << d.cell(r, "Cod_iva") + "/" + d.cell(r, "ItemIVA").trimmed();
        return out;
    }
};

// The cases run one after another on the same open list, so each types both fields and thereby
// replaces what the case before left there. The unfiltered case must stay last: the checks after
// the loop read its four rows.
TEST_F(TaxCodes, TheFiltersListItemsWhoseCodeExists) {
    Driver d = Driver::launch("wtraiva");
    ASSERT_TRUE(d.open());
    // Loaded at once, in code and item order.
    EXPECT_EQ(items(d), QStringList({"1/01", "1/02", "1/03", "5/01"}));
    struct Case {
        const char* code;
        const char* desc;
        QStringList rows;
    };
    // The code is a lower bound, not an exact match: "2" skips code 2, which has no items, and
    // lands on 5/01. The description ignores case and may be a beginning, as "RETENCION" finds
    // RETENCION1. "IVA M" fits only IVA MINIMO and so gives no rows. Item 7/01 appears nowhere,
    // not even from code 5 on.
    const Case cases[] = {
        {"5", "", {"5/01"}},
        {"2", "", {"5/01"}},
        {"0", "IVA", {"1/01", "1/02", "1/03"}},
        {"0", "iva b", {"1/01", "1/02", "1/03"}},
        {"0", "RETENCION1", {"5/01"}},
        {"0", "RETENCION", {"5/01"}},
        {"0", "IVA M", {}},
        {"8", "", {}},
        {"0", "", {"1/01", "1/02", "1/03", "5/01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.desc);
        d.type("Codiva", c.code).type("Desiva", c.desc).tab();
        EXPECT_EQ(items(d), c.rows);
        // The line must also go blank again: the last case follows two empty ones and expects no
        // message.
        EXPECT_EQ(d.statusLine(),
                  c.rows.isEmpty() ? QString::fromUtf8("No hay registros que cumplan la condición")
                                   : QString());
    }
    // The group's name, blank where the account or its group is missing;
    // the indicator's text, blank beyond the list.
    QStringList names, indicators;
    for (int r = 0; r < d.rows(); ++r) {
        names << d.cell(r, "Nom_rubro").trimmed();
        // cell() gives the value held, shownCell() the text the clerk reads; column 6 is the
        // indicator.
        indicators << d.list().shownCell(r, 6);
    }
    // In row order: 1/01 is on 1111.01 (CAJA), 1/02 on 4111.00 (VENTAS), 1/03 on an account that
    // does not exist, 5/01 on one whose group does not.
    EXPECT_EQ(names, QStringList({"CAJA", "VENTAS", "", ""}));
    EXPECT_EQ(indicators, QStringList({QString::fromUtf8("Gravado a Tasa Básica"), "sin definir",
                                       "", "Impuesto Percibido"}));
    EXPECT_FALSE(d.button("Eliminar").enabled);
    EXPECT_FALSE(d.button("Elegir").enabled);
    EXPECT_EQ(d.button("Confirmar").tooltip, QString());
}

// Rows 0 to 2 belong to code 1 and row 3 to code 5, in the order 1/01, 1/02, 1/03, 5/01. Marks 1
// call tivas and marks 2 wveriva, with the code of the row.
TEST_F(TaxCodes, TheWalkClearsEveryCodeAndReloadsOnlyAfterAnEdit) {
    struct Case {
        std::vector<std::pair<int, QChar>> marks;
        QStringList calls;
        bool reload;
    };
    // Two marks on items of the same code give two calls for that code. The marks 6 and a call
    // nothing and raise no message here, but are cleared like the others.
    const Case cases[] = {
        {{{0, '1'}, {1, '1'}}, {"tivas(1)", "tivas(1)"}, true},
        {{{1, '1'}, {3, '2'}}, {"tivas(1)", "wveriva(5)"}, true},
        {{{2, '2'}}, {"wveriva(1)"}, false},
        {{{0, '6'}, {3, 'a'}}, {}, false},
        {{}, {}, false},
    };
    // Numbers from 10 up differ from item 01 and sort after it, so the added row comes last and
    // cannot shift the cursor's row.
    int extra = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.join(" ").toStdString());
        // The log and the messages outlive a case, so both are emptied before the list is
        // launched.
        Registry::instance().clearLog();
        svc.errors.clear();
        Driver d = Driver::launch("wtraiva");
        ASSERT_EQ(d.rows(), 4);
        for (const auto& [row, code] : c.marks) d.option(row, code);
        d.row(2);
        // Inserted while the list is open: five rows afterwards prove a reload, four prove that
        // the old rows were kept.
        item(5, QString::number(extra++), "1111.01", 1);
        d.dblClick(2);
        EXPECT_EQ(called(kCalled), c.calls);
        EXPECT_EQ(errors(), QStringList());
        EXPECT_EQ(d.columnValues("Op").join(""), "");
        EXPECT_EQ(d.rows(), c.reload ? 5 : 4);
        EXPECT_EQ(d.cursor(), 2);
        d.close();
        // Takes the added item out again, as the next case asserts four rows at launch.
        exec("DELETE FROM IVAS2 WHERE Cod_iva = 5 AND ItemIVA <> '01'");
    }
}

TEST_F(TaxCodes, EditarAndVisualizarWantACodeImprimirADestination) {
    Driver d = Driver::launch("wtraiva");
    d.row(3);
    d.click("Editar");
    d.click("Visualizar");
    EXPECT_EQ(called(kCalled), QStringList({"tivas(5)", "wveriva(5)"}));
    // No item has a code of 8 or more, which leaves the grid without a current row.
    d.type("Codiva", "8").tab();
    ASSERT_EQ(d.rows(), 0);
    Registry::instance().clearLog();
    d.click("Editar");
    d.click("Visualizar");
    EXPECT_EQ(called(kCalled), QStringList());
    // One message for each of the two buttons.
    EXPECT_EQ(errors(), QStringList(2, QString::fromUtf8("Debe indicar un código de "
                                                         "Impuesto/Retención")));
    // Agregar and Imprimir work on an empty grid.
    svc.errors.clear();
    // With no row to take a code from, F6 still calls tivas, with code 0.
    d.key(Key::F6);
    d.key(Key::F3);  // wmedio gives no destination
    EXPECT_EQ(called(kCalled), QStringList({"tivas(0)", "wmedio(Impuestos y Retenciones, N, )"}));
    EXPECT_EQ(errors(), QStringList{QString::fromUtf8("Debe Seleccionar Medio de Emisión")});
    // The third argument of wmedio is where the destination comes back; rivas must then receive
    // that same value.
    answers["wmedio"] = [](Args& a) { a[2] = Value(Text(3, u"PRN")); };
    Registry::instance().clearLog();
    d.click("Imprimir");
    EXPECT_EQ(called(kCalled), QStringList({"wmedio(Impuestos y Retenciones, N, )", "rivas(PRN)"}));
}

}  // namespace
}  // namespace vuk::acctest
