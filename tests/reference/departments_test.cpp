// wdeparta: the departments list over the starter departments of Uruguay,
// its silent option walk that clears every option, and Editar and Eliminar
// that refuse department 0.

#include "tests/reference/geo_fixture.h"

namespace vuk::reftest {
namespace {

// Expected from Editar and Eliminar in both refusals: on department 0 and on a grid without rows.
constexpr const char* kPick = "Debe Seleccionar un Departamento";

// Both ends are included, so range(1, 19) gives "1" to "19", and a from above to gives an empty
// list. The codes are strings so that they compare directly with columnValues.
QStringList range(int from, int to) {
    QStringList out;
    for (int c = from; c <= to; ++c) out << QString::number(c);
    return out;
}

// Nothing is arranged here, so each test begins with the 19 starter rows and adds its own. On
// those rows the row number is one less than the code: row 1 is department 2 and row 9 is 10. Once
// a test inserts department 0, row and code are the same.
class Departments : public GeoTest {
  protected:
    Driver open() {
        Driver d = Driver::launch("wdeparta", 0);
        EXPECT_TRUE(d.open());
        return d;
    }
    static QStringList codes(const Driver& d) { return d.columnValues("Cod_dep"); }
};

TEST_F(Departments, StarterRowsAreUruguaysNineteenDepartments) {
    Driver d = open();
    EXPECT_EQ(d.screen().caption(), "Trabajar con Departamentos");
    EXPECT_EQ(d.screen().helpContext(), 262548);
    EXPECT_EQ(codes(d), range(1, 19));
    EXPECT_EQ(d.columnValues("Des_dep"),
              QStringList({"ARTIGAS", "CANELONES", "CERRO LARGO", "COLONIA", "DURAZNO", "FLORES",
                           "FLORIDA", "LAVALLEJA", "MALDONADO", "MONTEVIDEO", "PAYSANDU",
                           "RIO NEGRO", "RIVERA", "ROCHA", "SALTO", "SAN JOSE", "SORIANO",
                           "TACUAREMBO", "TREINTA Y TRES"}));
    const auto& cols = d.list().columns();
    // The column checks below index up to 3, so a shorter list has to end the test here.
    ASSERT_EQ(cols.size(), 4u);
    EXPECT_EQ(cols[1].title, " Código ");
    EXPECT_EQ(cols[2].title, " Descripción  ");
    EXPECT_EQ(cols[1].helpContext, 327687);
    EXPECT_EQ(cols[3].helpContext, 329422);
    EXPECT_EQ(d.shown("Tit").trimmed(), "COMERCIAL DEL SUR");
    // Eliminar shows here; Visualizar keeps its first tooltip.
    EXPECT_TRUE(d.button("Eliminar").shown);
    EXPECT_EQ(d.button("Eliminar").tooltip, "Eliminar Información (6)");
    EXPECT_FALSE(d.button("Visualizar").shown);
    EXPECT_EQ(d.button("Visualizar").tooltip, "\\<Visualizar");
    EXPECT_FALSE(d.button("Elegir").shown);
    EXPECT_EQ(d.button("Elegir").tooltip, "Seleccionar ->F4");
    EXPECT_EQ(d.button("Imprimir").picture, "reportes");
    EXPECT_EQ(d.button("Imprimir").tooltip, "Emite Reportes");
}

// 30 and 31 stand on either side of the upper limit. CANELONES ESTE, at 45, begins with CA like
// department 2, so it would show up if a name filter lifted the limit.
TEST_F(Departments, OnlyCodesUpToThirtyUnderTheFilters) {
    department(0, "SIN DEPARTAMENTO");
    department(30, "DEPARTAMENTO TREINTA");
    department(31, "DEPARTAMENTO TREINTA Y UNO");
    department(45, "CANELONES ESTE");
    QStringList all = QStringList{"0"} + range(1, 19) + QStringList{"30"};
    // For "%A%O" a name needs an A with an O somewhere after it. SAN JOSE matches though it goes
    // on after the O, so the end stays open, while ROCHA has its O before its only A and is left
    // out. From "10", S loses SIN DEPARTAMENTO, whose code is 0.
    const FilterCase cases[] = {
        {"0", "", all},
        {"30", "", {"30"}},
        {"31", "", {}},
        {"0", "CA", {"2"}},  // not 45, above 30
        {"0", "ca", {"2"}},  // capitals as typed
        {"0", "S", {"0", "15", "16", "17"}},
        {"0", "DEPARTAMENTO", {"30"}},
        {"0", "%A%O", {"0", "2", "3", "5", "9", "15", "16", "17", "18", "30"}},  // "%" anywhere
        {"0", "R_V", {"13"}},        // "_" one character
        {"0", " ROCHA", {}},         // a leading blank counts
        {"0", "ROCHA    ", {"14"}},  // trailing ones do not
        {"10", "S", {"15", "16", "17"}},
    };
    Driver d = open();
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " / '" + c.name + "'");
        d.type("Depcod", c.code).type("Depnom", c.name).tab();
        EXPECT_EQ(codes(d), c.codes);
        EXPECT_EQ(d.statusLine(), c.codes.isEmpty() ? QString::fromUtf8(kNoRows) : QString());
    }
    d.type("Depnom", "treinta");
    EXPECT_EQ(d.text("Depnom"), "TREINTA");
    EXPECT_EQ(d.shown("Depnom").trimmed(), "TREINTA");
}

TEST_F(Departments, OptionsOneAndSixCallTpdepInOrderAndClearEveryOption) {
    Driver d = open();
    // The code that comes back is in its row when the next row is walked.
    QStringList seen;
    // Only the call for department 2 is answered with another code. Row 1 then reads 77 during the
    // two later calls, which gives "2", "77", "77".
    answers["tpdep"] = [&](Args& a) {
        seen << Driver::of("wdeparta").cell(1, "Cod_dep");
        if (a[0] == Value(2)) a[0] = 77;
    };
    // Marked out of order on purpose: rows 1, 4 and 9 are departments 2, 5 and 10, and the calls
    // must come in that order whatever was marked first. Row 6 carries a code that calls nothing.
    d.option(9, '6').option(1, '1').option(4, '1').option(6, '2').row(7);
    department(25, "NUEVO");
    d.enter();
    const auto calls = argsOf("tpdep");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], Args({Value(2), Value("UPD")}));
    EXPECT_EQ(calls[1], Args({Value(5), Value("UPD")}));
    EXPECT_EQ(calls[2], Args({Value(10), Value("DLT")}));
    EXPECT_EQ(seen, QStringList({"2", "77", "77"}));
    EXPECT_TRUE(errors().isEmpty());  // "2" is passed over in silence
    EXPECT_EQ(d.rows(), 20);          // reloaded
    EXPECT_EQ(d.cursor(), 7);         // keeping the row
    EXPECT_EQ(d.columnValues("Op").join(""), "");
}

TEST_F(Departments, AnOptionThatCallsNothingIsClearedWithoutReload) {
    Driver d = open();
    // Neither code leads to a call, yet both must be blank after Enter. As department 25 is added
    // before it, a count still at 19 shows that the blanks do not come from reading the list
    // again.
    d.option(3, '2').option(5, 'x');
    department(25, "NUEVO");
    d.enter();
    EXPECT_TRUE(Registry::instance().calls("tpdep").empty());
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_EQ(d.rows(), 19);  // not reloaded
    EXPECT_EQ(d.cell(3, "Op"), "");
    EXPECT_EQ(d.cell(5, "Op"), "");
    EXPECT_EQ(d.cursor(), 5);
}

TEST_F(Departments, EditarAndEliminarActOnTheCurrentRowButNeverOnDepartmentZero) {
    // Makes row and code equal, so the rows 3 and 10 in the cases below are departments 3 and 10,
    // and row 0 is the one refused. The list now opens with 20 rows.
    department(0, "SIN DEPARTAMENTO");
    struct Case {
        const char* what;
        std::function<void(Driver&)> act;
        int row;
        Args args;  // empty: refused
    };
    const Case cases[] = {
        {"Editar", [](Driver& d) { d.click("Editar"); }, 3, {Value(3), Value("UPD")}},
        {"menu Editar", [](Driver& d) { d.menu("Editar"); }, 3, {Value(3), Value("UPD")}},
        {"Eliminar", [](Driver& d) { d.click("Eliminar"); }, 10, {Value(10), Value("DLT")}},
        {"menu Eliminar", [](Driver& d) { d.menu("Eliminar"); }, 10, {Value(10), Value("DLT")}},
        {"Editar on 0", [](Driver& d) { d.click("Editar"); }, 0, {}},
        {"Eliminar on 0", [](Driver& d) { d.click("Eliminar"); }, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls pile up in the log, and each case expects exactly one or none, so the log has to
        // start empty.
        Registry::instance().clearLog();
        svc.clear();
        Driver d = open();
        d.row(c.row);
        // Inserted after the screen opened, this row tells the outcomes apart: 21 rows mean the
        // list was read again, 20 that the refusal left it alone. Code 28 sorts after the starter
        // rows, so the cursor's row does not shift.
        department(28, "OTRO");
        c.act(d);
        const auto calls = argsOf("tpdep");
        if (c.args.empty()) {
            EXPECT_TRUE(calls.empty());
            EXPECT_EQ(errors(), QStringList{kPick});
            EXPECT_EQ(d.rows(), 20);
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0], c.args);
            EXPECT_TRUE(errors().isEmpty());
            EXPECT_EQ(d.rows(), 21);  // reloaded keeping the row
            EXPECT_EQ(d.cursor(), c.row);
        }
        closeAllScreens();
        // The next case inserts 28 again and counts on opening with 20 rows, so it must be gone by
        // then.
        exec("DELETE FROM DEPART WHERE Cod_dep = 28");
    }
    // Department 0 goes through the options all the same.
    Registry::instance().clearLog();
    Driver d = open();
    // Option 1 on the same row does reach tpdep with 0 and UPD: the refusal belongs to the buttons
    // and menu commands, not to the option walk.
    d.option(0, '1').enter();
    ASSERT_EQ(argsOf("tpdep").size(), 1u);
    EXPECT_EQ(argsOf("tpdep")[0], Args({Value(0), Value("UPD")}));
}

TEST_F(Departments, OnAnEmptyGridAgregarStillCallsAndEditarRefuses) {
    Driver d = open();
    // 30 is within the limit but above the last starter code, 19, so the grid is empty until a
    // department 30 exists.
    d.type("Depcod", "30").tab();
    ASSERT_EQ(d.rows(), 0);
    EXPECT_EQ(d.statusLine(), kNoRows);
    d.click("Editar");
    d.click("Eliminar");
    EXPECT_EQ(errors(), QStringList({kPick, kPick}));
    EXPECT_TRUE(Registry::instance().calls("tpdep").empty());
    // The row is inserted while the call is running, as a record screen would do it, so it can
    // only appear if the list is read after tpdep returns. The filter of 30 still holds, which is
    // why it appears alone.
    answers["tpdep"] = [this](Args&) { department(30, "NUEVO"); };
    d.click("Agregar");
    ASSERT_EQ(argsOf("tpdep").size(), 1u);
    EXPECT_EQ(argsOf("tpdep")[0], Args({Value(0), Value("INS")}));
    EXPECT_EQ(codes(d), QStringList{"30"});  // read again
    EXPECT_EQ(d.statusLine(), "");
}

TEST_F(Departments, ImprimirCallsTheReportWithDAndDoesNotReload) {
    // The vector names its element type because each lambda has a type of its own, and a bare list
    // of them could not be looped over.
    for (auto act : std::vector<std::function<void(Driver&)>>{
             [](Driver& d) { d.click("Imprimir"); }, [](Driver& d) { d.key(Key::F3); },
             [](Driver& d) { d.menu("IMPRIMIR"); }}) {
        Registry::instance().clearLog();
        Driver d = open();
        d.row(4);
        // With 29 already in the table, a list still at 19 rows shows that printing does not read
        // it again.
        department(29, "OTRO");
        act(d);
        ASSERT_EQ(argsOf("wrdepart").size(), 1u);
        EXPECT_EQ(argsOf("wrdepart")[0], Args{Value("D")});
        EXPECT_EQ(d.rows(), 19);
        closeAllScreens();
        exec("DELETE FROM DEPART WHERE Cod_dep = 29");
    }
    // F4 and Elegir do nothing; Visualizar neither.
    Registry::instance().clearLog();
    Driver d = open();
    d.key(Key::F4);
    d.menu("Elegir");
    d.menu("Visualizar");
    // Looks for tpdep by name instead of asking for an empty log, so other entries do not matter.
    for (const auto& c : Registry::instance().log()) EXPECT_NE(c.name, "tpdep");
    EXPECT_TRUE(errors().isEmpty());
}

}  // namespace
}  // namespace vuk::reftest
