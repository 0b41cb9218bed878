// The purchase console driven without a person: opening and the lost
// branch, the day query and its rows, day stepping, every option code of
// the walk and every button, the keys, the commands and the right click.

#include "tests/purchases/console_fixture.h"

namespace vuk::purchases::test {
namespace {

// ---------------------------------------------------------------- opening

TEST_F(ConsoleTest, OpensEmptyOnTodayAndAsksItsServicesInOrder) {
    company = "EMPRESA DE PRUEBA CON UN NOMBRE LARGO";  // 37 characters
    Driver d = Driver::launch("wcconsol");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().caption(), "Consola de Compras");
    EXPECT_EQ(d.rows(), 0);
    EXPECT_EQ(d.value("Fecha").date(), kToday);
    EXPECT_EQ(d.shown("Fecha"), "27/12/2026");
    QStringList start;
    for (const CallRecord& c : Registry::instance().log()) start << c.name;
    EXPECT_EQ(start,
              QStringList({"wcconsol", "puspusu", "pfecbloq", "ptienepermiso", "pordcescala"}));
    ASSERT_EQ(d.calls("ptienepermiso").size(), 1u);
    EXPECT_EQ(d.calls("ptienepermiso")[0].in, Args({958, 1, 0}));
    EXPECT_EQ(d.calls("pordcescala")[0].in, Args({0}));
    ASSERT_EQ(d.calls("puspusu").size(), 1u);
    EXPECT_EQ(d.calls("puspusu")[0].in.at(5).text().width(), 30);
    EXPECT_EQ(d.text("Tit"), "EMPRESA DE PRUEBA CON UN NOMBR");
    EXPECT_FALSE(d.field("Pgmname").visible);
    EXPECT_EQ(d.text("Pgmname"), "WcConsol");
    EXPECT_TRUE(d.field("Fecha").label.isEmpty());
    EXPECT_EQ(d.field("Tip").label, "Tipo >=");
    EXPECT_EQ(d.field("Nro").label, "Número >=");
    EXPECT_EQ(d.field("Sucu").tooltip, "Sucursal Activa");
    EXPECT_EQ(d.field("Tit").tooltip, "Nombre de la Empresa");

    // Every button with its tooltip and place; only Elegir hidden.
    struct B {
        const char* name;
        const char* tip;
        bool below;
    };
    const B buttons[] = {
        {"Agregar", "Ingresar Comprobantes", false},
        {"Eliminar", "Eliminar Comprobante", false},
        {"Editar", "Modificar Comprobante", false},
        {"Visualizar", "Ver Cabezal(2)", false},
        {"Elegir", "Elegir", false},
        {"Confirmar", "Confirmar", false},
        {"Salir", "Vuelve al Menú de Compras", false},
        {"Renovar", "Refrescar Pantalla", false},
        {"Imprimir Copia", "Imprimir Copia (7)", false},
        {"Ver Líneas", "8=Ver Líneas", false},
        {"Explorar", "Explorar (E)", false},
        {"Ayuda", "Ayuda sobre esta Consola", false},
        {"Anterior", "Ir al día Anterior", false},
        {"Siguiente", "Pasar al Día Siguiente", false},
        {"Afectar", "D=Afectar", true},
        {"Entregas", "3=Entregas", true},
        {"Vencimientos", "4=Vencimientos", true},
        {"Historia", "5=Historia", true},
        {"Buscar", "Buscar", true},
    };
    ASSERT_EQ(d.screen().buttons().size(), std::size(buttons));
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const Button& b = d.screen().buttons()[i];
        SCOPED_TRACE(buttons[i].name);
        EXPECT_EQ(b.name, buttons[i].name);
        EXPECT_EQ(b.tooltip, buttons[i].tip);
        EXPECT_EQ(b.below, buttons[i].below);
        EXPECT_EQ(b.shown, QString(b.name) != "Elegir");
        EXPECT_TRUE(b.enabled);
    }
    EXPECT_EQ(d.button("Anterior").beside, "Fecha");
    EXPECT_EQ(d.button("Siguiente").beside, "Fecha");

    d.tab();  // out of the untouched day
    EXPECT_EQ(listed(d), todays());
    EXPECT_TRUE(db->isPrepared("wcconsol"));
}

TEST_F(ConsoleTest, AWorkstationWithoutBranchAsksNothingElse) {
    branch = 0;
    Driver d = Driver::launch("wcconsol");
    EXPECT_FALSE(d.open());
    EXPECT_EQ(svc.errors,
              std::vector<QString>{"Este Puesto ha perdido la Sucursal. Imposible Continuar"});
    EXPECT_TRUE(host.shown.empty());
    for (const char* p : {"pfecbloq", "ptienepermiso", "pordcescala"})
        EXPECT_TRUE(d.calls(p).empty()) << p;
}

// ---------------------------------------------------------------- query and rows

TEST_F(ConsoleTest, TheDayFromATypeAndANumberOn) {
    Driver d = openLoaded();
    vuk::test::expectDayFilters(
        d,
        {
            {"", "0", todays()},
            // A text comparison: "FC" shows every type that sorts after it...
            {"FC", "0", todays("FC")},
            {"fc", "0", todays("FC")},  // held in capitals
            // ...and the number bound holds for every type: NC 50 is left out.
            {"NC", "100", todays("NC", 100)},
            {"", "100", todays("", 100)},
            {"Z", "0", {}},
        },
        listed, kNoRows);
    EXPECT_EQ(rowOf(d, "ORDC", 40), -1);
    d.focus("Tip").type("Tip", "NC").tab().type("Nro", "100").tab();
    EXPECT_EQ(rowOf(d, "ORDC", 40), -1);  // after NC, but numbered 40
    EXPECT_GE(rowOf(d, "NC", 150), 0);
    d.click("Siguiente").click("Anterior");
    EXPECT_EQ(d.text("Tip"), "NC");  // the filters keep their values
    EXPECT_EQ(d.value("Nro"), Value(100));
    EXPECT_EQ(listed(d), todays("NC", 100));
}

TEST_F(ConsoleTest, RowsShowWhatIsStoredAndCarryTheirMessage) {
    Driver d = openLoaded();
    // A supplier missing from ACREED is not listed.
    EXPECT_EQ(rowOf(d, "FC", 104, 99), -1);
    // Two suppliers' documents of one type and number: two rows.
    const int nc7 = rowOf(d, "NC", 50, 7), nc8 = rowOf(d, "NC", 50, 8);
    ASSERT_GE(nc7, 0);
    ASSERT_GE(nc8, 0);
    auto& l = d.list();
    QStringList header;
    for (const Column& c : l.columns()) header << c.title;
    EXPECT_EQ(header, QStringList({" Op. ", " Tipo ", " Nro. ", " Prove. ", " Mon ", " Total ",
                                   " Stat. ", " A.Tipo ", " A.Nro  ", " Asiento "}));
    EXPECT_EQ(l.columns()[0].colour, 0x008000);  // the option column in green
    struct Case {
        const char* tip;
        int nro;
        int acreed;
        QStringList cells;
    };
    const Case cases[] = {
        {"FC", 100, 7, {"", "FC", "100", "7", "$", "100.00", "0", "ORDC", "40", "0"}},
        {"FCRE", 102, 7, {"", "FCRE", "102", "7", "", "100.00", "-9", "", "0", "0"}},
        {"FCRE", 103, 7, {"", "FCRE", "103", "7", "$", "100.00", "0", "", "0", "345"}},
        {"NC", 50, 8, {"", "NC", "50", "8", "U$S", "100.00", "0", "", "0", "0"}},
        {"ORDC", 40, 7, {"", "ORDC", "40", "7", "$", "250.00", "0", "", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " " + std::to_string(c.nro));
        const int r = rowOf(d, c.tip, c.nro, c.acreed);
        ASSERT_GE(r, 0);
        EXPECT_EQ(vuk::test::shownCells(d, r), c.cells);
    }
    const int ordc = rowOf(d, "ORDC", 40);
    EXPECT_EQ(d.cell(ordc, "CarpTipo"), "CI01");
    EXPECT_EQ(d.cell(ordc, "CarpNro"), "15");
    EXPECT_EQ(d.list().def().rowHint(d.list(), rowOf(d, "FC", 100)).trimmed(),
              "PROVEEDOR SIETE                Factura contra la orden");
}

TEST_F(ConsoleTest, The10001stDocumentOfADayStopsTheLoad) {
    const Date day{2026, 11, 5};
    data::Transaction tx(*db);
    auto& add = db->prepare("bulk",
                            "INSERT INTO CDOCUM (CDocuTip, CDocuNro, Nro_acreed, "
                            "CDocuFchEm, CDocuMoned, CDocuTotal, CDocuStatu) VALUES "
                            "('FCX', ?, 7, ?, 1, 1, 0)");
    for (int i = 1; i <= 10001; ++i) add.bindAll({Value(i), Value(day)}).execute();
    ASSERT_TRUE(tx.commit());
    Driver d = Driver::launch("wcconsol");
    d.focus("Fecha").type("Fecha", "05/11/2026").tab();
    EXPECT_EQ(d.rows(), 10000);
    EXPECT_EQ(svc.errors, std::vector<QString>{"Número de lineas excedió el límite de10000"});
    EXPECT_EQ(d.cell(9999, "CDocuNro"), "10000");
}

// The day statement reads through the day index on both engines.
TEST_F(ConsoleTest, TheDayStatementReadsThroughItsIndex) {
    Driver d = openLoaded();
    const QString text =
        vuk::test::planOf(*db, "wcconsol", {"'2026-12-27'", "''", "0"}, {"seqscan"});
    EXPECT_TRUE(text.contains("cdocum_dia", Qt::CaseInsensitive)) << text.toStdString();
}

// ---------------------------------------------------------------- day stepping

TEST_F(ConsoleTest, DaySteppingAcrossMonthAndYearEnds) {
    Driver d = openLoaded();
    vuk::test::expectDaySteps(d, {{"01/03/2028", "Anterior", "29/02/2028"},
                                  {"29/02/2028", "Siguiente", "01/03/2028"},
                                  {"01/03/2027", "Anterior", "28/02/2027"},
                                  {"31/12/2026", "Siguiente", "01/01/2027"},
                                  {"01/01/2027", "Anterior", "31/12/2026"}});
    vuk::test::expectDayWalk(d, "27/12/2026", listed, "SIGUIENTE", QStringList({"FC 200 7"}),
                             QStringList({"FC 99 7"}), todays());
}

// ---------------------------------------------------------------- the option walk

using vuk::test::OptionCase;

TEST_F(ConsoleTest, EveryOptionCodeByTypeStatusAndRight) {
    const QString conf = "No se puede Eliminar un Comprobante Confirmado";
    const QString unconfirmed = "El Comprobante no ha sido confirmado";
    const std::vector<OptionCase> cases = {
        {"FC", 100, '1', {"pceditar(FC|100|7||0)"}, {}},
        {"NC", 50, '2', {"wcvercab(NC|50|7)"}, {}},
        {"ORDC", 40, '3', {"wocentr(ORDC|40|7|1)"}, {}},
        {"FC", 100, '3', {"wocentr(ORDC|40|7|1)"}, {}},
        {"FC", 101, '3', {}, {"No Existe Información de Entregas"}},
        {"PAGO", 30, '4', {"pverdoc2015(PAGO|            30|7)"}, {}},
        {"SEÑA", 80, '4', {"pverdoc2015(SEÑA|            80|7)"}, {}},
        {"CCDO", 5, '4', {"pverdoc2015(CCDO|             5|7)"}, {}},
        {"DEVO", 11, '4', {"pverdoc2015(DEVO|            11|7)"}, {}},
        {"RESG", 60, '4', {"wcvervenc(RESG|60|7)"}, {}},
        {"PAXX", 33, '4', {"wcvervenc(PAXX|33|7)"}, {}},
        {"FC", 100, '4', {"wcvervenc(FC|100|7)"}, {}},
        {"OPAG", 20, '5', {"rochist2(OPAG|20|7|SCR)"}, {}},
        {"PAGO", 30, '5', {"rochist2(PAGO|30|7|SCR)"}, {}},
        {"NC", 50, '5', {"rochist2(NC|50|7|SCR)"}, {}},
        {"CCDO", 5, '5', {"rochist2(CCDO|5|7|SCR)"}, {}},
        {"RESG", 60, '5', {"pochist(RESG|60|7)"}, {}},
        {"DEVO", 11, '5', {"pochist(DEVO|11|7)"}, {}},
        {"FC", 100, '5', {"pochist(FC|100|7)"}, {}},
        // Delete: an order whatever its status; a payment order at 0 or
        // below; -9 as -1; any other status refused.
        {"ORDC", 40, '6', {"wdelordc(ORDC|40|7|7|MARIA)"}, {}},
        {"ORDC", 41, '6', {"wdelordc(ORDC|41|7|7|MARIA)"}, {}},
        {"OPAG", 20, '6', {"wdelcdoc(OPAG|20|7|7|MARIA)"}, {}},
        {"OPAG", 21, '6', {}, {conf}},
        {"FCRE", 102, '6', {"wdelcdoc(FCRE|102|7|7|MARIA)"}, {}},
        {"NC", 150, '6', {"wdelcdoc(NC|150|7|7|MARIA)"}, {}},
        {"FC", 101, '6', {}, {conf}},
        {"FC", 100, '6', {}, {conf}},
        {"OPAG", 20, '7', {"popag2(OPAG|20|7|PRN)"}, {}},
        {"FCRE", 102, '7', {"pcprint(FCRE|102|7|5|-9)"}, {}},
        {"FC", 100, '8', {"wcverlin(FC|100|7)"}, {}},
        {"FC", 100, 'D', {"pcafecta(FC|100|7|D|7|MARIA)"}, {}},
        {"ORDC", 40, 'd', {"pcafecta(ORDC|40|7|D|7|MARIA)"}, {}},  // typed in lower case
        {"FC", 100, 'E', {"pcexplorar(FC|100|7)"}, {}},
        {"FC", 100, 'F', {"pprucfmt(FC|100|7|)"}, {}},
        // Posting: the status before the type, then the lock date, then the entry.
        {"ORDC", 41, '*', {}, {unconfirmed}},
        {"FC", 101, '*', {}, {unconfirmed}},
        {"ORDC", 40, '*', {}, {"No se permite generar asiento de este tipo de comprobante"}},
        {"FCRE", 103, '*', {}, {"La generación de asiento ya fue realizada"}},
        {"FC", 100, '*', {"pasicom2(FC|100|7)"}, {}},
        {"NC", 50, '*', {"pasicom2(NC|50|7)"}, {}},
        {"DC", 8, '*', {"pasicom2(DC|8|7)"}, {}},
        {"DC", 8, 'X', {"pcajust(DC|8|7|0|0|0|0|0|0|0)"}, {}},
        {"NC", 50, 'X', {"pcajust(NC|50|7|0|0|0|0|0|0|0)"}, {}},
        {"PAGO", 30, 'X', {}, {"Solo Facturas y Notas de Crédito"}},
        {"FC", 100, 'W', {"tkcvenci(FC|100|7)"}, {}},
        // Dissociation: a payment type, confirmed; then a question, No by default.
        {"FC", 100, 'Z', {}, {"Solo se permite desasociar documentos de pago"}},
        {"PAGO", 31, 'Z', {}, {"Solo se permite desasociar documentos confirmados"}},
        {"CCDO", 5, 'Z', {}, {}},
        {"FC", 100, 'C', {}, {"Opción Desconocida"}},
        {"FC", 100, '?', {}, {"Opción Desconocida"}},
    };
    Driver d = openLoaded();
    vuk::test::runOptionCases(d, cases, probe());
}

TEST_F(ConsoleTest, PostingAndDissociationByTheValuesStartRead) {
    struct Case {
        Date lock;
        int right;
        std::deque<int> answers;
        const char* tip;
        int nro;
        char code;
        QStringList calls;
        QStringList errors;
    };
    const QString lockMsg = "Feha de emisión menor que fecha de bloqueo de datos";
    const Case cases[] = {
        // The lock date is tested before the entry number.
        {Date(2026, 12, 28), 1, {}, "FCRE", 103, '*', {}, {lockMsg}},
        {Date(2026, 12, 28), 1, {}, "FC", 100, '*', {}, {lockMsg}},
        {kToday, 1, {}, "FC", 100, '*', {"pasicom2(FC|100|7)"}, {}},
        {{}, 0, {6}, "FC", 100, 'Z', {}, {"El usuario no tiene permiso para desasociar"}},
        {{}, 0, {6}, "PAGO", 30, 'Z', {}, {"El usuario no tiene permiso para desasociar"}},
        {{}, 1, {6}, "PAGO", 30, 'z', {"pcdescom(PAGO|30|7|7)"}, {}},
        {{}, 1, {7}, "PAGO", 30, 'Z', {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " '" + c.code + "' " + std::to_string(c.right));
        lockDate = c.lock;
        right = c.right;
        Driver d = openLoaded();
        clearLog();
        svc.boxAnswers = c.answers;
        d.option(rowOf(d, c.tip, c.nro), QChar(c.code)).enter();
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(QStringList(svc.errors.begin(), svc.errors.end()), c.errors);
        if (c.code == '*' && !c.calls.isEmpty()) {
            EXPECT_NE(std::find(svc.statuses.begin(), svc.statuses.end(),
                                "Procesando generación de asiento de compras"),
                      svc.statuses.end());
        }
        if (QChar(c.code).toUpper() == 'Z' && c.right && c.tip == QString("PAGO")) {
            ASSERT_EQ(svc.boxes.size(), 1u);
            EXPECT_EQ(svc.boxes[0].text, "Realmente Desea Desasociar este Documento?");
            EXPECT_EQ(svc.boxes[0].title, "VUK Compras");
            EXPECT_EQ(svc.boxes[0].style, 276);
        }
        d.close();
    }
}

TEST_F(ConsoleTest, SeveralRowsInGridOrderThenOneReload) {
    Driver d = openLoaded();
    clearLog();
    const int before = int(Registry::instance().log().size());
    d.option(rowOf(d, "ORDC", 40), '6').option(rowOf(d, "NC", 50), '2').enter();
    EXPECT_EQ(calls(), QStringList({"wcvercab(NC|50|7)", "wdelordc(ORDC|40|7|7|MARIA)"}));
    (void)before;
    // Confirmar with no code anywhere calls nothing and reloads from the top.
    d.row(5);
    clearLog();
    d.click("Confirmar");
    EXPECT_EQ(calls(), QStringList{});
    EXPECT_EQ(d.cursor(), 0);
}

// ---------------------------------------------------------------- buttons, keys, commands

TEST_F(ConsoleTest, EveryButtonOnTheCurrentRow) {
    struct Case {
        const char* tip;
        int nro;
        const char* button;
        int scale;
        QStringList calls;
        QStringList errors;
        bool reload;
    };
    const QString conf = "No se Puede Eliminar un Comprobante Confirmado";
    const Case cases[] = {
        {"FC", 100, "Agregar", 0, {"pcafecta(|0|0|A|7|MARIA)"}, {}, true},
        {"FC", 100, "Editar", 0, {"pceditar(FC|100|7||0)"}, {}, true},
        {"NC", 50, "Visualizar", 0, {"wcvercab(NC|50|7)"}, {}, false},
        {"ORDC", 40, "Entregas", 0, {"wocentr(ORDC|40|7|1)"}, {}, false},
        {"FC", 100, "Entregas", 0, {"wocentr(ORDC|40|7|1)"}, {}, false},
        {"FC", 101, "Entregas", 0, {}, {"No Existe Información de Entregas"}, false},
        {"PAXX", 33, "Vencimientos", 0, {"wcvervaf(PAXX|33|7)"}, {}, false},
        {"NC", 50, "Vencimientos", 0, {"wcvervaf(NC|50|7)"}, {}, false},
        {"DEVO", 11, "Vencimientos", 0, {"wcvervaf(DEVO|11|7)"}, {}, false},
        {"RESG", 60, "Vencimientos", 0, {"wcvervaf(RESG|60|7)"}, {}, false},
        {"SEÑA", 80, "Vencimientos", 0, {"wcvervaf(SEÑA|80|7)"}, {}, false},
        {"FC", 100, "Vencimientos", 0, {"wcvervenc(FC|100|7)"}, {}, false},
        {"OPAG", 20, "Vencimientos", 0, {"wcvervenc(OPAG|20|7)"}, {}, false},
        {"RESG", 60, "Historia", 0, {"rochist2(RESG|60|7|SCR)"}, {}, false},
        {"OPAG", 20, "Historia", 0, {"rochist2(OPAG|20|7|SCR)"}, {}, false},
        {"NC", 50, "Historia", 0, {"rochist2(NC|50|7|SCR)"}, {}, false},
        {"FC", 100, "Historia", 0, {"pochist(FC|100|7)"}, {}, false},
        {"ORDC", 40, "Historia", 0, {"pochist(ORDC|40|7)"}, {}, false},
        {"ORDC", 40, "Historia", 2, {"waudiordc(ORDC|40|7)"}, {}, false},
        // The rows the rule passes over go where option "5" sends them.
        {"ORDC", 41, "Historia", 0, {"pochist(ORDC|41|7)"}, {}, false},
        {"FC", 100, "Historia", 2, {"pochist(FC|100|7)"}, {}, false},
        {"FC", 100, "Eliminar", 0, {}, {conf}, true},
        {"ORDC", 40, "Eliminar", 0, {"wdelordc(ORDC|40|7|7|MARIA)"}, {}, true},
        {"NC", 150, "Eliminar", 0, {"wdelcdoc(NC|150|7|7|MARIA)"}, {}, true},
        {"FC", 100, "Imprimir Copia", 0, {"pcprint(FC|100|7|5|0)"}, {}, false},
        {"OPAG", 20, "Imprimir Copia", 0, {"popag2(OPAG|20|7|PRN)"}, {}, false},
        {"FC", 100, "Afectar", 0, {"pcafecta(FC|100|7|D|7|MARIA)"}, {}, true},
        {"FC", 100, "Ver Líneas", 0, {"wcverlin(FC|100|7)"}, {}, false},
        {"FC", 100, "Explorar", 0, {"pcexplorar(FC|100|7)"}, {}, false},
        {"FC", 100, "Buscar", 0, {"wcbuscar(|0|27/12/2026)"}, {}, true},
    };
    for (const Case& c : cases) {
        scale = c.scale;
        Driver d = openLoaded();
        vuk::test::expectRowButton(d, {c.tip, c.nro, c.button, c.calls, c.errors, c.reload},
                                   probe());
        d.close();
    }
}

TEST_F(ConsoleTest, ThreeButtonsRefuseANumberZeroAndTheCopyShowsItsStatus) {
    addDoc({.tip = "FC", .nro = 0, .status = -1});
    Registry::instance().intercept("pcprint", [](Args& a) { a[4] = 3; });
    Driver d = openLoaded();
    const int zero = rowOf(d, "FC", 0);
    ASSERT_GE(zero, 0);
    struct Case {
        const char* button;
        const char* error;
        bool reload;
    };
    const Case cases[] = {
        {"Imprimir Copia", "Debe indicar el documento a imprimir", false},
        {"Explorar", "Debe seleccionar un comprobante", false},
        {"Afectar", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        clearLog();
        d.row(zero).click(c.button);
        EXPECT_EQ(calls(), QStringList{});
        EXPECT_EQ(QStringList(svc.errors.begin(), svc.errors.end()),
                  *c.error ? QStringList{c.error} : QStringList{});
        EXPECT_EQ(d.cursor(), c.reload ? 0 : zero);
    }
    // The status pcprint hands back shows in the row at once.
    const int fc = rowOf(d, "FC", 100);
    d.row(fc).click("Imprimir Copia");
    EXPECT_EQ(d.list().shownCell(fc, 6).trimmed(), "3");
    d.option(rowOf(d, "FC", 101), '7').enter();
    EXPECT_EQ(d.calls("pcprint").back().out.at(4), Value(3));
}

TEST_F(ConsoleTest, KeysAndCommands) {
    Registry::instance().intercept("wcbuscar", [](Args& a) {
        a[0] = "NC";
        a[1] = 100;
        a[2] = Date(2026, 12, 27);
    });
    Driver d = openLoaded();
    d.row(rowOf(d, "FC", 100));
    struct Case {
        std::function<void()> run;
        QStringList calls;
    };
    const Case cases[] = {
        {[&] { d.key(ui::Key::F3); }, {}},
        {[&] { d.key(ui::Key::F9).key(ui::Key::F10).key(ui::Key::F11).key(ui::Key::F12); }, {}},
        {[&] { d.key(ui::Key::F6); }, {"pcafecta(|0|0|A|7|MARIA)"}},
        {[&] { d.menu("AGREGAR"); }, {"pcafecta(|0|0|A|7|MARIA)"}},
        {[&] { d.menu("agregar"); }, {"pcafecta(|0|0|A|7|MARIA)"}},
        {[&] { d.menu("Ver Líneas"); }, {"wcverlin(CCDO|5|7)"}},
        {[&] { d.menu("Elegir"); }, {}},
    };
    for (const Case& c : cases) {
        clearLog();
        c.run();
        EXPECT_EQ(calls(), c.calls);
    }
    // F4: the search gives back the day, type and number the grid then shows.
    clearLog();
    d.key(ui::Key::F4);
    EXPECT_EQ(calls(), QStringList({"wcbuscar(|0|27/12/2026)"}));
    EXPECT_EQ(listed(d), todays("NC", 100));
    // F2 twice leaves the program name hidden again.
    d.key(ui::Key::F2);
    EXPECT_TRUE(d.field("Pgmname").visible);
    d.key(ui::Key::F2);
    EXPECT_FALSE(d.field("Pgmname").visible);
    // The command captions, in the order the screen declares them.
    EXPECT_EQ(
        d.screen().menuEntries(),
        QStringList({"Panel Id On/Off", "Agregar", "Buscar", "Editar", "Visualizar", "Entregas",
                     "Vencimientos", "Historia", "Eliminar", "Imprimir Copia", "Afectar",
                     "Ver Líneas", "Siguiente", "Anterior", "Explorar", "Elegir"}));
}

TEST_F(ConsoleTest, TheRightClickOnTheOptionCellTakesWhatTheMenuGives) {
    QString answer;
    Registry::instance().intercept("wcconsmc", [&](Args& a) { a[0] = answer; });
    Driver d = openLoaded();
    const int r = rowOf(d, "NC", 50);
    d.option(r, '1');
    answer = "";
    d.list().rightClick(r, 0);
    EXPECT_EQ(d.cell(r, "Op"), "");  // a blank answer clears the typed code
    ASSERT_EQ(d.calls("wcconsmc").size(), 1u);
    EXPECT_EQ(d.calls("wcconsmc")[0].in, Args({Value(Text(1))}));
    answer = "2";
    d.list().rightClick(r, 0);
    EXPECT_EQ(d.cell(r, "Op"), "2");
    EXPECT_EQ(d.cursor(), r);
    clearLog();
    d.enter();
    EXPECT_EQ(calls(), QStringList({"wcvercab(NC|50|7)"}));
    // Another column has no right click.
    clearLog();
    d.list().rightClick(r, 3);
    EXPECT_EQ(calls(), QStringList{});
}

}  // namespace
}  // namespace vuk::purchases::test
