// The product and document-type pickers: where each takes its start and
// gives its answer, what a choice and an Escape give back, and what they
// list.

#include "framework/frames/picker.h"
#include "tests/reference/geo_fixture.h"

namespace vuk::reftest {
namespace {

// Both tests follow one pattern: a script of keys is registered under a picker's name, the picker
// is called with Values, and the answer is read back from those same Values. An argument is thus
// both the code to start at and the code chosen, and a script must be in place before its call.
class CataloguePickers : public vuk::test::Arranged<GeoTest> {
  protected:
    // Product 300 goes in after 999999999999999, so a Down from 250 that lands on 300 shows code
    // order, not insertion order. The types are spread over three tables: of the rows added here,
    // NCRF is only in CFETDO and ZZ only in VTASIE, so a picker that skipped either table would
    // lose a type.
    void arrange() override {
        for (const char* sql : {
                 "INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (100, 'ACEITE')",
                 "INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (250, 'ARROZ')",
                 "INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (999999999999999, 'VARIOS')",
                 "INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (300, 'AZUCAR')",
                 // A type numbered at two branches is listed once.
                 "INSERT INTO NUMDOC (DocuTip, SucuCod, NDocUlt) VALUES ('FCDO', 1, 10)",
                 "INSERT INTO NUMDOC (DocuTip, SucuCod, NDocUlt) VALUES ('FCDO', 2, 4)",
                 "INSERT INTO NUMDOC (DocuTip, SucuCod, NDocUlt) VALUES ('PEDI', 1, 7)",
                 "INSERT INTO NUMDOC (DocuTip, SucuCod, NDocUlt) VALUES ('OCOB A1', 1, 3)",
                 "INSERT INTO CFETDO (DocuTip, CTdoTipo) VALUES ('FCDO', 111)",
                 "INSERT INTO CFETDO (DocuTip, CTdoTipo) VALUES ('NCRF', 112)",
                 "INSERT INTO VTASIE (DocuTip) VALUES ('ZZ')",
             })
            exec(sql);
    }
};

TEST_F(CataloguePickers, TheProductPickerAnswersInItsFirstArgument) {
    struct Case {
        const char* what;
        const char* handed;
        std::function<void(Driver&)> script;
        const char* back;
    };
    // In the Escape case the script first moves away to row 0, so getting 300 back shows that
    // Escape returns the argument as handed and not the row under the cursor.
    const Case cases[] = {
        {"starts at the current code", "250",
         [](Driver& d) {
             EXPECT_EQ(d.cell(d.cursor(), "Cod_prod"), "250");
             d.key(Key::Down).enter();
         },
         "300"},
        {"a current code between two starts at the next", "101",
         [](Driver& d) {
             // 101 is not in the table and 100 lies below it, so the first code at or above it is
             // 250.
             EXPECT_EQ(d.cell(d.cursor(), "Cod_prod"), "250");
             d.enter();
         },
         "250"},
        {"0 starts at the top", "0",
         [](Driver& d) {
             EXPECT_EQ(d.cursor(), 0);
             d.key(Key::CtrlEnd).enter();
         },
         "999999999999999"},
        {"Escape gives back what it was handed", "300", [](Driver& d) { d.row(0).key(Key::Esc); },
         "300"},
        {"a name filter", "0",
         [](Driver& d) {
             // AZUCAR and VARIOS also contain AR but do not begin with it, so only ARROZ may stay.
             // The small letters typed have to match the capitals stored.
             d.type(kPickNameFilter, "ar").tab();
             EXPECT_EQ(d.columnValues("Des_prod"), QStringList{"ARROZ"});
             d.focusGrid().enter();
         },
         "250"},
    };
    for (const char* system : {"VEN", "STK"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(system) + ": " + c.what);
            host.script("wselprod", c.script);
            Value code = Value(*Num::parse(QString::fromLatin1(c.handed), 0));
            Value sys = Value(Text(3, QString::fromLatin1(system)));
            ASSERT_TRUE(call("wselprod", {code, sys}));
            EXPECT_EQ(code.num().toString(), QString::fromLatin1(c.back));
            EXPECT_EQ(sys.str(), QString::fromLatin1(system)) << "the system is left alone";
        }
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
}

TEST_F(CataloguePickers, TheDocumentTypePickerListsTheTypesInUse) {
    // Filled inside the script through reference captures, so the lists can still be checked after
    // the picker has closed.
    QStringList types, names;
    host.script("wseltdoc", [&](Driver& d) {
        EXPECT_EQ(d.screen().frame(), "picker");
        types = d.columnValues("DocuTip");
        names = d.columnValues("TDocDes");
        // The row is looked up by type because starter types may sort before PEDI and shift it.
        d.row(int(types.indexOf("PEDI"))).enter();
    });
    Value tip = Value(Text(7));
    ASSERT_TRUE(call("wseltdoc", {tip}));
    EXPECT_EQ(tip.text().padded(), "PEDI   ");
    // Whatever the starter rows hold, the types added here are there, once.
    for (const auto& [type, name] : {std::pair{"FCDO", "Factura"},
                                     {"PEDI", "Pedido"},
                                     {"OCOB A1", "Orden de Cobranza"},
                                     {"NCRF", "Nota de Crédito por Refinanciación"},
                                     {"ZZ", ""}}) {
        SCOPED_TRACE(type);
        // Stops the test unless the type is listed exactly once: for a missing type indexOf gives
        // -1, and the next line would index names with it.
        ASSERT_EQ(types.count(QString::fromUtf8(type)), 1);
        EXPECT_EQ(names[types.indexOf(QString::fromUtf8(type))], QString::fromUtf8(name));
    }
    QStringList sorted = types;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(types, sorted);

    // A filter on the kind, then Escape: the blanks it was handed come back.
    host.script("wseltdoc", [&](Driver& d) {
        d.type(kPickNameFilter, "fact").tab();
        for (const QString& name : d.columnValues("TDocDes"))
            EXPECT_TRUE(name.startsWith("Factura")) << name.toStdString();
        // Without this check an empty list would pass the loop above, which would then have no
        // name to test.
        EXPECT_TRUE(d.columnValues("DocuTip").contains("FCDO"));
        d.close();
    });
    Value blank = Value(Text(7));
    call("wseltdoc", {blank});
    EXPECT_EQ(blank.text().padded(), "       ");
    // Handed a type, it starts there.
    host.script("wseltdoc", [&](Driver& d) {
        EXPECT_EQ(d.cell(d.cursor(), "DocuTip"), "OCOB A1");
        d.enter();
    });
    Value from = Value(Text(7, u"OC"));
    call("wseltdoc", {from});
    EXPECT_EQ(from.text().padded(), "OCOB A1");
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
}

}  // namespace
}  // namespace vuk::reftest
