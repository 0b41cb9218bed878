// The named ranges: wtrarano's statement over kinds, codes and
// descriptions, its silent option walk and the record screen trangos it
// hands a range to.

#include "framework/frames/record.h"
#include "tests/pos/fixture.h"

namespace vuk::postest {
namespace {

// With trangos intercepted, what these tests see of an edit or a deletion is the argument list the
// grid hands over. RANGOS itself changes only through add().
class Ranges : public vuk::test::Arranged<PosTest> {
  protected:
    QStringList intercepted() const override { return {"trangos"}; }
    void arrange() override {
        // Five ranges are of kind P, two of D and one of H. Descriptions beginning with AB occur
        // in all three kinds, so a description filter that forgot the kind would let ABRIL or ABRE
        // in among the P rows.
        const char* rows[][4] = {
            {"ABC", "ABIERTOS", "1-5", "P"}, {"CLI", "CLIENTES", "x", "P"},
            {"MAY", "ABASTO", "Lu-Vi", "P"}, {"NOR", "NORTE", "a", "P"},
            {"DIAS", "ABRIL", "1,15", "D"},  {"MES", "MES", "1-31", "D"},
            {"HOR", "ABRE", "8-12", "H"},    {"ZZZ", "ZETA", "9", "P"},
        };
        for (const auto& r : rows) add(r[0], r[1], r[2], r[3]);
    }
    // Also called while a list is open: the new row reaches the table behind the grid's back, so
    // the row count afterwards tells whether the grid was reloaded.
    void add(const char* code, const char* des, const char* val, const char* kind) {
        exec("INSERT INTO RANGOS (RangCod, RangDes, RangValor, RangTipo) VALUES (?, ?, ?, ?)",
             {Text(6, u(code)), Text(30, u(des)), Text(80, u(val)), Text(1, u(kind))});
    }
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    Driver open() {
        Driver d = Driver::launch("wtrarano");
        EXPECT_TRUE(d.open());
        return d;
    }
};

TEST_F(Ranges, TheStatementListsOneKindUnderTheCodeAndDescription) {
    Driver d = open();
    EXPECT_EQ(d.screen().caption(), "Trabajar con Rangos Nombrados");
    EXPECT_EQ(d.screen().helpContext(), 263713);
    EXPECT_EQ(d.text("Tipran"), "P");
    // The P rows in code order; DIAS, HOR and MES belong to other kinds.
    EXPECT_EQ(d.columnValues("RangCod"), QStringList({"ABC", "CLI", "MAY", "NOR", "ZZZ"}));
    EXPECT_EQ(d.columnValues("RangValor")[2], "Lu-Vi");  // as stored
    const auto& cols = d.list().columns();
    // Fatal, since cols[3] is indexed below.
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[0].title, " Op ");
    EXPECT_EQ(cols[3].title, QString::fromUtf8(" Definición "));
    EXPECT_EQ(cols[3].helpContext, 329702);
    for (const char* off : {"Visualizar", "Elegir", "Imprimir"}) {
        EXPECT_TRUE(d.button(off).shown) << off;
        EXPECT_FALSE(d.button(off).enabled) << off;
    }
    EXPECT_EQ(d.button("Agregar").tooltip, "Ingresar Datos ->F6");
    EXPECT_EQ(d.button("Editar").tooltip, "Modifica el Item Seleccionado (1)");
    EXPECT_EQ(d.button("Confirmar").tooltip, "Modifica el Item Seleccionado");
    struct Case {
        const char* code;
        const char* des;
        const char* kind;
        QStringList codes;
    };
    // The code is a lower bound and the description a beginning, both whatever the case typed: "M"
    // keeps MAY, NOR and ZZZ, and "m" with "ab" keeps only MAY, whose description is ABASTO.
    const Case cases[] = {
        {"", "", "Días en el mes o semana", {"DIAS", "MES"}},
        {"", "AB", "Políticas comerciales", {"ABC", "MAY"}},
        {"M", "", "Políticas comerciales", {"MAY", "NOR", "ZZZ"}},
        {"m", "ab", "Políticas comerciales", {"MAY"}},
        {"", "AB", "Días en el mes o semana", {"DIAS"}},
        {"", "", "Depósitos", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.des + "/" + c.kind);
        // One screen serves all the cases, so each types its three filters, blanks included;
        // otherwise the "AB" of one case would still filter the next.
        d.type("Codran", c.code).tab().type("Desran", c.des).tab();
        d.type("Tipran", u(c.kind)).tab();
        EXPECT_EQ(d.columnValues("RangCod"), c.codes);
        EXPECT_EQ(d.statusLine(), c.codes.isEmpty() ? QString::fromUtf8(kNoRows) : QString());
    }
}

TEST_F(Ranges, TheWalkCallsTrangosInOrderAndReloadsOnceOnTheRow) {
    Driver d = open();
    // The codes fall on ABC, CLI, MAY, NOR and ZZZ in that order. The last two mean nothing here
    // and must leave no error, unlike in the collectors' walk.
    d.option(0, '1').option(1, '1').option(2, '6').option(3, '2').option(4, 'X').row(3);
    // Inserted before Enter: 5 rows become 6 only by a reload. NUE sorts after NOR, so position 3
    // is still NOR.
    add("NUE", "NUEVO", "", "P");
    d.enter();
    EXPECT_EQ(called({"trangos"}),
              QStringList({"trangos(ABC, , UPD)", "trangos(CLI, , UPD)", "trangos(MAY, , DLT)"}));
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(d.rows(), 6);  // reloaded once
    EXPECT_EQ(d.cursor(), 3);
    EXPECT_EQ(d.columnValues("Op").join(""), "");

    // Codes that mean nothing are cleared, nothing is called, no reload.
    clear();
    d.option(1, '2').option(2, 'X');
    // Kind P now has 7 ranges in the table; the 6 counted below show that the grid was not read
    // again.
    add("OTR", "OTRO", "", "P");
    d.enter();
    EXPECT_TRUE(called({"trangos"}).isEmpty());
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(d.rows(), 6);
    EXPECT_EQ(d.columnValues("Op").join(""), "");
}

TEST_F(Ranges, EditarEliminarAgregarAndTheKeysThatDoNothing) {
    Driver d = open();
    d.row(1).click("Editar");
    d.row(2).click("Eliminar");
    d.key(Key::F6);
    EXPECT_EQ(called({"trangos"}),
              QStringList({"trangos(CLI, , UPD)", "trangos(MAY, , DLT)", "trangos(, , INS)"}));
    clear();
    d.key(Key::F3).key(Key::F4);
    EXPECT_TRUE(errors().isEmpty());
    // The whole log is empty, so the two keys called no program at all, not just no trangos.
    EXPECT_TRUE(Registry::instance().log().empty());

    // No range of this kind was inserted, which gives the empty grid the next two buttons need.
    d.type("Tipran", u("Depósitos")).tab();
    ASSERT_EQ(d.rows(), 0);
    EXPECT_EQ(d.statusLine(), QString::fromUtf8(kNoRows));
    d.click("Editar");
    d.click("Eliminar");
    EXPECT_EQ(errors(), QStringList({"Debe Seleccionar un Rango", "Debe Seleccionar un Rango"}));
    EXPECT_TRUE(called({"trangos"}).isEmpty());
}

// Built on PosTest directly, without the interception and the rows of Ranges: trangos runs for
// real and RANGOS holds only what the test enters.
class RangeRecord : public PosTest {};

TEST_F(RangeRecord, AddsEditsAndDeletesARange) {
    // The script has to be registered before call(), which opens the screen the script then
    // drives.
    host.script("trangos", [&](Driver& d) {
        EXPECT_EQ(d.screen().mode(), "INS");
        // The refusal leaves the screen open, so the same script goes on to fill in the record.
        d.record().confirm();  // a blank code
        d.type("RangCod", "nor").tab();
        d.type("RangDes", "zona norte").tab();
        d.type("RangTipo", u("Depósitos")).tab();
        d.type("RangValor", "1-3,7").tab();
        d.record().confirm();
    });
    call("trangos", {Value(QString()), Value(QString()), Value("INS")});
    ASSERT_FALSE(errors().isEmpty());
    // At least one refusal is required, but not how many times the message appears.
    for (const QString& e : errors()) EXPECT_EQ(e, "El Código de Rango no Puede ser Nulo");
    // Code and description are stored in capitals, and the kind's caption as its letter:
    // "Depósitos" becomes G.
    EXPECT_EQ(rows("SELECT RangCod, RangDes, RangValor, RangTipo FROM RANGOS"),
              QStringList{"NOR|ZONA NORTE|1-3,7|G"});

    host.script("trangos", [&](Driver& d) {
        EXPECT_EQ(d.screen().mode(), "UPD");
        // Only the code was passed in, so this description must have been read from the table.
        EXPECT_EQ(d.text("RangDes").trimmed(), "ZONA NORTE");
        d.type("RangValor", "4").tab();
        d.record().confirm();
    });
    call("trangos", {Value(Text(6, u"NOR")), Value(QString()), Value("UPD")});
    EXPECT_EQ(rows("SELECT RangValor FROM RANGOS"), QStringList{"4"});

    host.script("trangos", [&](Driver& d) {
        EXPECT_EQ(d.screen().mode(), "DLT");
        // The answer must be queued before confirm(), which asks its question at once.
        svc.boxAnswers.push_back(kAnswerYes);
        d.record().confirm();
    });
    call("trangos", {Value(Text(6, u"NOR")), Value(QString()), Value("DLT")});
    EXPECT_TRUE(rows("SELECT RangCod FROM RANGOS").isEmpty());
}

}  // namespace
}  // namespace vuk::postest
