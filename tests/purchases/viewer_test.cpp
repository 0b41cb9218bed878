// The purchase document viewer driven without a person: opening on demand,
// the three filters and their order, the option walk and the row events,
// the keys and commands, the row limit and the statement's index.

#include "tests/purchases/console_fixture.h"

namespace vuk::purchases::test {
namespace {

// Documents of other dates and currencies beside the console's day.
std::vector<Doc> otherDocs() {
    std::vector<Doc> d;
    d.push_back({.tip = "FCRE", .nro = 7, .emi = Date(2025, 1, 10)});
    d.push_back({.tip = "NCX", .nro = 9, .emi = Date(2026, 6, 30)});
    d.push_back({.tip = "FCRE A1", .nro = 1, .emi = Date(2026, 3, 1)});
    d.push_back({.tip = " NC", .nro = 2, .emi = Date(2026, 3, 2)});
    d.push_back({.tip = "PAGO", .nro = 300, .moneda = 2, .emi = Date(2026, 2, 1)});
    return d;
}

class ViewerTest : public ConsoleTest {
  protected:
    void arrange() override {
        ConsoleTest::arrange();
        for (const Doc& d : otherDocs()) addDoc(d);
        Registry::instance().intercept("wcrexti2", [](Args&) {});
    }
    // Opens the viewer and loads it (the first leave of a filter loads).
    Driver openOn() {
        Driver d = Driver::launch("wccmprbt", Value(Text(10, u"ARGUMENTO")));
        if (d.open()) d.tab();
        clearLog();
        return d;
    }
    // Every document of the database the filters admit, oldest first.
    static QStringList expected(const QString& prefix, int mon, const Date& from = {}) {
        std::vector<Doc> all = dayDocs();
        for (const Doc& x : otherDocs()) all.push_back(x);
        all.push_back({.tip = "FC", .nro = 104, .acreed = 99});
        all.push_back({.tip = "FC", .nro = 99, .emi = Date(2026, 12, 26)});
        all.push_back({.tip = "FC", .nro = 200, .emi = Date(2026, 12, 28)});
        std::vector<std::pair<Date, QString>> rows;
        for (const Doc& d : all) {
            const bool like = prefix.isEmpty() ? true
                              : prefix.contains('_')
                                  ? d.tip.size() >= prefix.size() && d.tip.at(1) == prefix.at(1)
                                  : d.tip.startsWith(prefix);
            if (like && d.moneda == mon && d.emi >= from)
                rows.emplace_back(d.emi, QString("%1 %2 %3").arg(d.tip).arg(d.nro).arg(d.acreed));
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        QStringList out;
        for (const auto& r : rows) out << r.second;
        return out;
    }
    // The grid's dates in order, and its rows as a set (one date's rows come
    // as the database gives them).
    static void expectListing(const Driver& d, const QStringList& want) {
        for (int r = 1; r < d.rows(); ++r)
            EXPECT_LE(d.list().cell(r - 1, "CDocuFchEm").date().qdate(),
                      d.list().cell(r, "CDocuFchEm").date().qdate())
                << "row " << r;
        QStringList got = listed(d), sorted = want;
        got.sort();
        sorted.sort();
        EXPECT_EQ(got, sorted);
    }
};

TEST_F(ViewerTest, OpensEmptyAndShowsThePesoDocumentsOldestFirst) {
    branch = 0;  // the viewer looks at no branch
    Driver d = Driver::launch("wccmprbt", Value(Text(10, u"ARGUMENTO")));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().caption(), "Ver Comprobantes de Compras");
    EXPECT_EQ(d.text("Pgmname"), "WcCmprbt");
    EXPECT_FALSE(d.field("Pgmname").visible);
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.value("Mon"), Value(1));
    EXPECT_EQ(d.text("Tip"), "");
    EXPECT_TRUE(d.value("Fecha").date().isEmpty());
    EXPECT_EQ(d.field("Tip").label, "Tipo ::");
    EXPECT_EQ(d.field("Mon").label, "Moneda =");
    EXPECT_EQ(d.field("Fecha").label, "Fecha >=");
    for (const char* p : {"pfecbloq", "ptienepermiso", "pordcescala"})
        EXPECT_TRUE(d.calls(p).empty());
    struct B {
        const char* name;
        const char* picture;
        const char* tip;
        bool shown;
    };
    const B buttons[] = {
        {"Editar", "modifica", "1=Editar Comprobantes de Compra", true},
        {"Líneas", "Linea", "2=Ver Líneas de Comprobantes de Compras", true},
        {"Vencimientos", "Venci", "3=Ver Vencimientos de Comprobantes de Compras", true},
        {"Visualizar", "Ver", "4=Ver Cabezal de Comprobantes de Compras", true},
        {"Reporte", "Reportes", "Emite Reportes por Tipo ->F3", true},
        {"Salir", "Cerrar", "Vuelve al Diálogo Anterior", true},
        {"Renovar", "Renovar", "Refrescar Pantalla", true},
        {"Ayuda", "Ayuda", "Ayuda sobre este Diálogo", true},
        {"Confirmar", "confirma", "Confirmar", false},
        {"Agregar", "Agregar", "", false},
        {"Eliminar", "Eliminar", "", false},
        {"Elegir", "elegir", "", false},
        {"Imprimir", "Imprimir", "5=Imprimir Copia", false},
    };
    ASSERT_EQ(d.screen().buttons().size(), std::size(buttons));
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const Button& b = d.screen().buttons()[i];
        SCOPED_TRACE(buttons[i].name);
        EXPECT_EQ(b.name, buttons[i].name);
        EXPECT_EQ(b.picture, buttons[i].picture);
        if (*buttons[i].tip) {
            EXPECT_EQ(b.tooltip, buttons[i].tip);
        }
        EXPECT_EQ(b.shown, buttons[i].shown);
    }
    QStringList header;
    for (const Column& c : d.list().columns()) header << c.title;
    EXPECT_EQ(header, QStringList({" Op. ", " Tipo ", " Nro. ", " Fecha ", " Moneda ", " Prove. ",
                                   " Stat. ", " Tipo ", " Nro. "}));
    d.tab();
    expectListing(d, expected("", 1));
    EXPECT_EQ(d.cell(0, "CDocuTip"), "FCRE");  // 10/01/2025
    // The argument comes back as it was given.
    d.close();
    EXPECT_EQ(d.argument(), Value(Text(10, u"ARGUMENTO")));
}

TEST_F(ViewerTest, TheTypeIsAPrefixAndTheCurrencyAndDateBoundsHold) {
    struct Case {
        const char* tip;
        const char* mon;
        const char* from;
        QStringList rows;
    };
    const Case cases[] = {
        {"", "1", "", expected("", 1)},
        {"NC", "1", "", expected("NC", 1)},
        {"nc", "1", "", expected("NC", 1)},     // held and matched in capitals
        {"FCRE A1", "1", "", {"FCRE A1 1 7"}},  // seven characters: that type alone
        {" NC", "1", "", {" NC 2 7"}},          // a leading blank stays
        {"_C", "1", "", expected("_C", 1)},     // any one character first
        {"", "0", "", {}},
        {"", "5", "", {}},  // a currency no document has
        {"", "2", "", expected("", 2)},
        {"", "1", "01/12/2026", expected("", 1, Date(2026, 12, 1))},
        {"", "1", "01/01/2027", {}},
    };
    Driver d = openOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.tip + "' " + c.mon + " " + c.from);
        d.focus("Tip")
            .type("Tip", c.tip)
            .tab()
            .type("Mon", c.mon)
            .tab()
            .type("Fecha", c.from)
            .tab();
        expectListing(d, c.rows);
        EXPECT_EQ(d.statusLine(), c.rows.isEmpty() ? kNoRows : "");
    }
}

TEST_F(ViewerTest, OptionCodesAndTheRowEvents) {
    Driver d = openOn();
    const int pago = rowOf(d, "PAGO", 30), nc = rowOf(d, "NC", 50), fc = rowOf(d, "FC", 100);
    ASSERT_GE(pago, 0);
    struct Case {
        int row;
        char code;
        QStringList calls;
        QStringList errors;
    };
    const Case cases[] = {
        {fc, '1', {"pceditar(FC|100|7|ORDC|40)"}, {}}, {fc, '2', {"wcverlin(FC|100|7)"}, {}},
        {pago, '3', {"wcvervenc(PAGO|30|7)"}, {}},  // the option makes no choice by type
        {fc, '4', {"wcvercab(FC|100|7)"}, {}},         {fc, '5', {"pcprint(FC|100|7|5|0)"}, {}},
        {fc, '6', {}, {"Opción no Conocida"}},         {fc, 'a', {}, {"Opción no Conocida"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.code));
        clearLog();
        d.option(c.row, QChar(c.code)).enter();
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(QStringList(svc.errors.begin(), svc.errors.end()), c.errors);
        EXPECT_EQ(d.cursor(), 0);
        EXPECT_EQ(d.columnValues("Op").join(""), "");
    }
    // Three rows marked "2", blank and "4": in grid order, one reload.
    clearLog();
    d.option(fc, '4').option(nc, '2').enter();
    EXPECT_EQ(calls(), fc < nc ? QStringList({"wcvercab(FC|100|7)", "wcverlin(NC|50|7)"})
                               : QStringList({"wcverlin(NC|50|7)", "wcvercab(FC|100|7)"}));

    struct Event {
        int row;
        std::function<void()> run;
        QStringList calls;
        bool keepsRow;
    };
    const Event events[] = {
        {pago, [&] { d.click("Vencimientos"); }, {"wcvervaf(PAGO|30|7)"}, true},
        {nc, [&] { d.click("Vencimientos"); }, {"wcvervenc(NC|50|7)"}, true},
        {fc, [&] { d.click("Editar"); }, {"pceditar(FC|100|7|ORDC|40)"}, true},
        {fc, [&] { d.click("Líneas"); }, {"wcverlin(FC|100|7)"}, true},
        {fc, [&] { d.menu("Ver Linéas"); }, {"wcverlin(FC|100|7)"}, true},
        {fc, [&] { d.click("Visualizar"); }, {"wcvercab(FC|100|7)"}, true},
        {fc, [&] { d.menu("Copia"); }, {"pcprint(FC|100|7|5|0)"}, true},
        {fc, [&] { d.menu("Imprimir"); }, {}, true},
        {fc, [&] { d.menu("Eliminar"); }, {}, true},
        {fc, [&] { d.key(ui::Key::F6); }, {}, true},
        {fc, [&] { d.key(ui::Key::F4); }, {}, true},
        {fc, [&] { d.key(ui::Key::F3); }, {"wcrexti2()"}, true},
        {fc, [&] { d.click("Reporte"); }, {"wcrexti2()"}, true},
    };
    for (const Event& e : events) {
        clearLog();
        d.row(e.row);
        e.run();
        EXPECT_EQ(calls(), e.calls);
        EXPECT_EQ(d.cursor(), e.row);
    }
    // F2 shows the program name, F2 again hides it.
    d.key(ui::Key::F2);
    EXPECT_TRUE(d.field("Pgmname").visible);
    d.key(ui::Key::F2);
    EXPECT_FALSE(d.field("Pgmname").visible);
}

TEST_F(ViewerTest, RowEventsDoNothingOnAnEmptyGrid) {
    Driver d = openOn();
    d.focus("Mon").type("Mon", "5").tab();
    ASSERT_EQ(d.rows(), 0);
    clearLog();
    for (const char* b : {"Editar", "Líneas", "Vencimientos", "Visualizar"}) d.click(b);
    d.menu("Copia");
    EXPECT_EQ(calls(), QStringList{});
    EXPECT_TRUE(svc.errors.empty());
}

TEST_F(ViewerTest, TenThousandDocumentsLoadAndTheNextIsRefused) {
    for (int total : {10000, 10001}) {
        SCOPED_TRACE(total);
        exec("DELETE FROM CDOCUM WHERE CDocuMoned = 4");
        data::Transaction tx(*db);
        auto& add = db->prepare("bulk",
                                "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, "
                                "CDocuFchEm, CDocuMoned, CDocuTotal, CDocuStatu) VALUES "
                                "('FC', ?, 3, ?, 4, 1, 0)");
        for (int i = 1; i <= total; ++i)
            add.bindAll({Value(i), Value(Date(2026, 1, 1).addDays(i % 300))}).execute();
        ASSERT_TRUE(tx.commit());
        Driver d = openOn();
        svc.errors.clear();
        d.focus("Mon").type("Mon", "4").tab();
        EXPECT_EQ(d.rows(), 10000);
        EXPECT_EQ(svc.errors.size(), total > 10000 ? 1u : 0u);
        d.close();
    }
}

TEST_F(ViewerTest, TheStatementReadsThroughTheCurrencyIndex) {
    Driver d = openOn();
    const QString text = vuk::test::planOf(*db, "wccmprbt", {"'1753-01-01'", "'%%%%%%%'", "1"},
                                           {"seqscan", "bitmapscan"});
    EXPECT_TRUE(text.contains("cdocum_mon", Qt::CaseInsensitive)) << text.toStdString();
}

}  // namespace
}  // namespace vuk::purchases::test
