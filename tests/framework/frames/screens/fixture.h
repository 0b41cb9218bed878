/*
 * Builds a ten-row table in the test database and the list declarations the screen tests open over
 * it. SetUp registers the tables, sets up the schema, inserts the rows and then puts scripted
 * services, session and programs in place, so a declaration handed to open() runs with no person
 * at it. fixtureDef reads its rows through a statement with two filters; cellsDef makes its own
 * three rows in LOAD. Calls to the intercepted programs stay in the Registry's log, where the
 * tests read them.
 */
#pragma once
// A small table of countries and list screens declared over it, driven
// without a person.

#include <gtest/gtest.h>

#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"
#include "framework/frames/list.h"
#include "tests/support/screen_tests.h"
#include "tests/support/session_context.h"
#include "tests/support/testdb.h"

namespace vuk::ui::test {

// Codes and names of the fixture rows, in code order.
struct Row {
    int code;
    const char* name;
    int mtss;
};
// The names exercise the prefix filters: two hold "%" or "_" as plain characters, one fills the 30
// characters of TstNom and one is that name a letter shorter. Tests rely on the count of ten and
// on the row positions.
inline const std::vector<Row>& fixtureRows() {
    static const std::vector<Row> rows{
        {1, "ARGENTINA", 100},
        {2, "BRASIL", 200},
        {3, "URUGUAY", 300},
        {5, "BOLIVIA", 500},
        {8, "BELICE", 800},
        {13, "A%B PAIS", 130},
        {21, "A_C PAIS", 210},
        {34, "AXB PAIS", 340},
        {55, "REPUBLICA ORIENTAL DEL URUGUAY", 550},
        {89, "REPUBLICA ORIENTAL DEL URUGUA", 890},
    };
    return rows;
}

inline const char* kFixtureSql =
    "SELECT [TstMtss], [TstNom], [TstCod] FROM [TSTLST] WITH (NOLOCK) "
    "WHERE ([TstCod] >= ?) AND ([TstNom] like ?) ORDER BY [TstCod] ";

// A list screen over the fixture, declared as the countries screen is.
inline ListDef fixtureDef(const QString& program = QStringLiteral("wtstlst")) {
    ListDef d(program, QStringLiteral("WTstLst"), QStringLiteral("Trabajar con Pruebas"), 4242);
    d.argument();
    d.companyCaps = true;
    d.filter("Codtst", num(), Mask(QStringLiteral("999")), QStringLiteral("Código >="));
    d.filter("Nomtst", txt(30), caps(30), QStringLiteral("Nombre : :"));
    // Parameters fill the marks in this order: the code for ">=", then the name as a pattern
    // padded with "%" to 30. An empty name is thirty "%" and matches every row.
    d.statement(QString::fromUtf8(kFixtureSql),
                {Param::field("Codtst"), Param::prefix("Nomtst", 30)});
    d.optionColumn();
    d.column(QStringLiteral(" Cód. "), "TstCod", num(), Mask(QStringLiteral("999")));
    d.column(QStringLiteral(" Descripción "), "TstNom", txt(30), chars(30)).upper();
    d.column(QStringLiteral(" MTSS "), "TstMtss", num(), Mask(QStringLiteral("99999")));
    d.pattern(Pattern::Classic);
    d.hide({"Eliminar", "Visualizar", "Elegir"});
    d.picture("Imprimir", "reportes");
    d.option('1', [](ListScreen& s) { s.call("tedit", {s["TstCod"]}); });
    d.on("AGREGAR", [](ListScreen& s) {
        s.call("tadd", {0});
        s.setReload(2);
    });
    d.on("IMPRIMIR", [](ListScreen& s) { s.call("treport", {0}); });
    return d;
}

// Three rows of an amount to type, filled by LOAD; Total follows the
// activation, the amount's validation moves the cursor as a collection
// console's does (down, or up from the last row).
inline ListDef cellsDef(std::vector<int>* activations) {
    // The activation handler keeps the pointer, so the vector must outlive the screen.
    ListDef d("wtstcel", "WTstCel", "Celdas de Prueba", 4243);
    d.field("Total", num(2), Mask("999999999.99"), "Total").readOnly().belowGrid();
    d.fillFromList();
    d.noEnter();
    d.column(" Código ", "Cod", num(), Mask("999"));
    d.column(" Fecha ", "Fch", date(), Mask("99/99/9999")).editable();
    d.column(" Importe ", "Imp", num(2), Mask("999999999.99"))
        .editable()
        .enterStores()
        .onValidate([](ListScreen& s) {
            // With three rows, 0 goes to 1, 1 to 2 and 2 back to 1.
            s.goToRow(s.cursor() == s.rowCount() - 1 ? s.cursor() - 1 : s.cursor() + 1);
        })
        .onRightClick([](ListScreen& s) { s.call("wtstver", {s["Cod"]}); });
    d.onLoad([](ListScreen& s) {
        // c / 10 gives the day: 1, 2 and 3 December 2026. One LOAD call appends all three rows.
        for (int c : {10, 20, 30}) {
            s["Cod"] = Value(c);
            s["Fch"] = Value(Date(2026, 12, c / 10));
            s["Imp"] = Value(Num::fromRaw(0, 2));
            s.append();
        }
        return 1;
    });
    d.onLineActivation([activations](ListScreen& s) {
        activations->push_back(s.cursor());
        Num sum = Num::fromRaw(0, 2);
        // The sum starts at zero and is taken afresh over the rows, so a second activation does
        // not add to the old total.
        s.walkRows([&sum](ListScreen& r) { sum += r["Imp"].num(); });
        s["Total"] = Value(sum);
    });
    return d;
}

class ListTest : public vuk::test::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Without a database the rest is left out, so a derived SetUp that needs the tables tests
        // db itself.
        if (!db) return;
        data::Catalogue::instance().add(
            data::Table{"TSTLST",
                        {data::smallint("TstCod", 3), data::text("TstNom", 30, true),
                         data::integer("TstMtss", 5)},
                        {"TstCod"},
                        {}});
        data::Catalogue::instance().add(data::Table{
            "TSTBIG", {data::integer("BigCod", 7), data::text("BigNom", 30)}, {"BigCod"}, {}});
        ASSERT_EQ(vuk::test::withSchema(db, url), QString());
        for (const Row& r : fixtureRows()) insert(r.code, r.name, r.mtss);
        vuk::test::enterScreens(db.get(), svc);
        auto& reg = Registry::instance();
        // The lambda reads branch when the session is asked for, so a test can change it after
        // SetUp. branch is static and outlives a test, hence the reset to 1 below.
        vuk::test::answerSession(
            [] { return Session{7, "MARIA", "CAJA1", branch, "CENTRO", "Empresa de Prueba", {}}; });
        for (const char* p : {"tedit", "tadd", "treport"}) reg.intercept(p, [](Args&) {});
        branch = 1;
    }
    void TearDown() override { vuk::test::leaveScreens(db.get()); }
    void insert(int code, const QString& name, int mtss) {
        auto& st = db->prepare(
            "tst_ins", "INSERT INTO [TSTLST] ([TstCod], [TstNom], [TstMtss]) VALUES (?, ?, ?)");
        st.bindAll({code, name, mtss});
        ASSERT_EQ(st.execute(), 0) << st.lastError().toStdString();
    }
    // Registers a declaration and opens its screen.
    Driver open(const ListDef& d, const Value& arg = Value()) {
        registerList(d);
        return Driver::launch(d.program, arg);
    }
    static inline int branch = 1;
    ScriptedServices svc;
    ScriptedHost host;
};

}  // namespace vuk::ui::test
