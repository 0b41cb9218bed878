// The trucks and delivery time slots: their lists as one table of cases run
// over the two, their record screens and reports.

#include "framework/output/preview.h"
#include "framework/output/report.h"
#include "tests/pos/fixture.h"
#include "tests/support/list_cases.h"

namespace vuk::postest {
namespace {

// What differs between the two lists, so that one test body serves both. The code and description
// names serve as table columns, and the code also as the grid column read back.
struct Member {
    const char* program;
    const char* table;
    const char* code;
    const char* description;
    // Length of the description: it selects the name that fills the field completely, 15 letters
    // for trucks and 20 for slots.
    int width;
    const char* record;
    const char* title;
    const char* report;
};

const Member kMembers[] = {
    {"wtracami", "CAMION", "CamiCod", "CamiDesc", 15, "tcamion", "Camiones", "pcamidat"},
    {"wtrarhor", "HORE", "HoraCod", "HoraDesc", 20, "trhorar", "Horarios de Reparto", "phorarep"},
};

// The record screens, the reports and the two output dialogs are intercepted: these tests look at
// which calls a list makes and with what arguments, not at what the called programs do.
class Delivery : public vuk::test::Arranged<PosTest> {
  protected:
    QStringList intercepted() const override {
        return {"tcamion", "trhorar", "pcamidat", "phorarep", "wmedio", "wexpxls"};
    }
    void arrange() override {
        // Both tables get the same codes and names, so one set of expected rows fits both. The
        // gaps in the codes, the leading blank of 8 and the percent sign inside 9 are there for
        // the filter cases.
        const std::pair<int, const char16_t*> rows[] = {
            {1, u"FURGON"}, {2, u"FIAT"}, {5, u"CAMION GRANDE"}, {8, u" BLANCO"}, {9, u"A%B"}};
        for (const auto& [code, name] : rows) {
            exec("INSERT INTO CAMION (CamiCod, CamiDesc) VALUES (?, ?)", {code, Text(15, name)});
            exec(
                "INSERT INTO HORE (HoraCod, HoraDesc, HoraDesde, HoraHasta) VALUES (?, ?, 8.30, "
                "9.00)",
                {code, Text(20, name)});
        }
        // Code 11 fills the description to its last character, here and in HORE below, for the
        // filter of full width.
        exec("INSERT INTO CAMION (CamiCod, CamiDesc) VALUES (11, 'ABCDEFGHIJKLMNO')");
        exec(
            "INSERT INTO HORE (HoraCod, HoraDesc, HoraDesde, HoraHasta) VALUES (11, "
            "'ABCDEFGHIJKLMNOPQRST', 13.05, 17.45)");
    }
    // The base name is spelled out because this overload hides it; an unqualified call would find
    // only the two-argument version and not compile.
    void addRow(const Member& m, int code) {
        PosTest::addRow(m.table, m.code, m.description, code);
    }
};

TEST_F(Delivery, ListsItsTableUnderTheFilters) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.program);
        Driver d = Driver::launch(m.program);
        ASSERT_TRUE(d.open());
        // The order is numeric: as text, 11 would come before 2.
        EXPECT_EQ(d.columnValues(m.code), QStringList({"1", "2", "5", "8", "9", "11"}));
        EXPECT_EQ(d.screen().focus().kind, Focus::Grid);
        for (const char* off : {"Editar", "Visualizar", "Eliminar", "Elegir"}) {
            EXPECT_TRUE(d.button(off).shown) << off;
            EXPECT_FALSE(d.button(off).enabled) << off;
        }
        EXPECT_EQ(d.button("Agregar").tooltip, "Ingresar Datos ->F6");
        EXPECT_EQ(d.button("Imprimir").tooltip, "Emite Reportes ->F3");
        EXPECT_EQ(d.button("Confirmar").tooltip, "");
        const QString full = QString(m.width == 15 ? "ABCDEFGHIJKLMNO" : "ABCDEFGHIJKLMNOPQRST");
        // Each row gives the code filter, the description filter and the codes left. The code is a
        // lower limit, so 5 keeps 5, 8, 9 and 11. The description matches from its start, in any
        // case, with "%" and "_" as wildcards: "F_A" finds FIAT but not FURGON, and "A%" finds
        // both A%B and the full-width name.
        vuk::test::expectFilters(d, m.code,
                                 {
                                     {"5", "", {"5", "8", "9", "11"}},
                                     {"12", "", {}},       // above every code
                                     {"0", "fi", {"2"}},   // lower case
                                     {"0", full, {"11"}},  // the full width: no "%"
                                     {"0", full.left(m.width - 1) + "X", {}},
                                     {"0", " B", {"8"}},  // leading blanks stay
                                     {"0", "B", {}},
                                     {"0", "A%", {"9", "11"}},  // wildcards
                                     {"0", "%GRANDE", {"5"}},
                                     {"0", "F_A", {"2"}},
                                     {"0", "", {"1", "2", "5", "8", "9", "11"}},
                                 });
        closeAllScreens();
    }
}

TEST_F(Delivery, LeavingAFilterUnchangedReloadsNothing) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.program);
        Driver d = Driver::launch(m.program);
        // Stored behind the back of a list already loaded with six rows, so the row count tells
        // whether a reload took place.
        addRow(m, 20);
        d.focus("Codigo").tab();
        EXPECT_EQ(d.rows(), 6);
        // Typing the value the filter already has counts as no change.
        d.type("Codigo", "0").tab();
        EXPECT_EQ(d.rows(), 6);
        // A lower limit of 1 still admits every code, so the seventh row can only come from the
        // reload.
        d.type("Codigo", "1").tab();
        EXPECT_EQ(d.rows(), 7);
        closeAllScreens();
    }
}

TEST_F(Delivery, TheRowLimitStopsAtTenThousand) {
    expectRowLimit("wtracami", "CAMION", "CamiCod", "CamiDesc");
}

TEST_F(Delivery, OnlyOneActsAndOpensTheRecordScreenWithoutArguments) {
    // The added codes start above 11, so new rows land at the end and the row positions used below
    // stay the same.
    int extra = 20;
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.program);
        clear();
        Driver d = Driver::launch(m.program);
        // Three rows marked "1": the record screen three times, one reload
        // keeping the row; the others are cleared in silence.
        d.option(0, '1').option(1, '1').option(3, '1').option(2, '2').option(4, '6').option(5, 'X');
        d.row(2);
        addRow(m, extra++);
        d.enter();
        const auto calls = argsOf(m.record);
        // The calls add up from clear() onwards: three here, still three after the second Enter,
        // four after F6.
        ASSERT_EQ(calls.size(), 3u);
        for (const auto& c : calls) EXPECT_TRUE(c.empty());
        EXPECT_EQ(d.rows(), 7);
        EXPECT_EQ(d.cursor(), 2);
        EXPECT_EQ(d.columnValues("Op").join(""), "");
        EXPECT_TRUE(errors().isEmpty());
        // Without a "1" every code is cleared and nothing reloads.
        d.option(1, '2').option(2, '6').option(3, 'X');
        // This row stays unseen after the Enter that follows and appears only with the reload
        // after F6, taking the count from 7 to 8.
        addRow(m, extra++);
        d.enter();
        EXPECT_EQ(argsOf(m.record).size(), 3u);
        EXPECT_EQ(d.rows(), 7);
        EXPECT_EQ(d.columnValues("Op").join(""), "");
        // Agregar: the record screen without arguments, then a reload on the row.
        d.row(4).key(Key::F6);
        EXPECT_EQ(argsOf(m.record).size(), 4u);
        EXPECT_EQ(d.rows(), 8);
        EXPECT_EQ(d.cursor(), 4);
        // The disabled buttons' events change nothing, by key or by name.
        for (const char* cmd : {"Editar", "Visualizar", "Eliminar", "Elegir"})
            EXPECT_TRUE(d.menu(QString::fromUtf8(cmd)));
        d.key(Key::F4);
        EXPECT_EQ(argsOf(m.record).size(), 4u);
        EXPECT_TRUE(errors().isEmpty());
        closeAllScreens();
    }
}

TEST_F(Delivery, TheReportGoesWhereWmedioSays) {
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.program);
        clear();
        // The answers below hold references to this text and to the counter, so each pass of the
        // loop sets both answers again for its own locals.
        QString dest;
        answers["wmedio"] = [&dest](Args& a) { a[2] = Value(Text(3, dest)); };
        int exports = 0;
        answers["wexpxls"] = [&exports](Args& a) {
            // The second export is handed the first's answers.
            a[0] = Value(Text(40, exports++ ? u"segundo" : u"camiones"));
            a[1] = Value(Text(3, u"XLS"));
        };
        Driver d = Driver::launch(m.program);
        // Leaves codes 5, 8, 9 and 11. The four rows checked after every case show that issuing a
        // report does not disturb the filtered list.
        d.type("Codigo", "5").tab();
        struct Case {
            const char* dest;
            QStringList calls;
            const char* error;
        };
        const QString r = QString::fromUtf8(m.report);
        // The cases share one open list and their order matters: the second XLS expects wexpxls to
        // receive what the first one answered. MSE and XLS reach the report as a format with
        // destination FIL, while SCR is passed as the destination with no format.
        const Case cases[] = {
            {"", {}, "Debe Seleccionar Medio de Emisión"},
            {"MSE", {r + "(, MSE, FIL)"}, nullptr},
            {"SCR", {r + "(, , SCR)"}, nullptr},
            {"XLS", {"wexpxls(, )", r + "(camiones, XLS, FIL)"}, nullptr},
            {"XLS", {"wexpxls(camiones, XLS)", r + "(segundo, XLS, FIL)"}, nullptr},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.dest);
            clear();
            dest = QString::fromUtf8(c.dest);
            d.key(Key::F3);
            // One call and not a running total, because clear() comes before each case.
            ASSERT_EQ(argsOf("wmedio").size(), 1u);
            // The third argument is blank even after an earlier case answered SCR or MSE, so the
            // last destination is not offered again.
            EXPECT_EQ(argsOf("wmedio")[0],
                      (Args{Value(QString::fromUtf8(m.title)), Value("S"), Value(Text(3))}));
            EXPECT_EQ(called({"wexpxls", r}), c.calls);
            EXPECT_EQ(errors(), c.error ? QStringList{u(c.error)} : QStringList());
            EXPECT_EQ(d.rows(), 4);
        }
        closeAllScreens();
    }
}

TEST_F(Delivery, TheSlotsShowTheirHoursAsTheListDoes) {
    Driver d = Driver::launch("wtrarhor");
    const auto& cols = d.list().columns();
    // Stays at -1 when a column is not found, and the assertions then stop the test before a cell
    // is read with a bad index.
    int from = -1, to = -1;
    for (size_t i = 0; i < cols.size(); ++i) {
        if (cols[i].var == "HoraDesde") from = int(i);
        if (cols[i].var == "HoraHasta") to = int(i);
    }
    ASSERT_GE(from, 0);
    ASSERT_GE(to, 0);
    // The two columns are shown differently: the starting hour with a leading zero, the final hour
    // with a leading blank.
    EXPECT_EQ(d.list().shownCell(0, from), "08.30");
    EXPECT_EQ(d.list().shownCell(0, to), " 9.00");
    // Row 5 is code 11, the one slot seeded with other hours.
    EXPECT_EQ(d.list().shownCell(5, from), "13.05");
}

// Nothing is intercepted here, so the record screens and reports really run. The one order names
// truck 1 and slot 1, which leaves code 2 of each free to be deleted.
class DeliveryRecords : public vuk::test::Arranged<PosTest> {
  protected:
    void arrange() override {
        exec("INSERT INTO CAMION (CamiCod, CamiDesc) VALUES (1, 'FURGON'), (2, 'FIAT')");
        exec(
            "INSERT INTO HORE (HoraCod, HoraDesc, HoraDesde, HoraHasta) VALUES (1, 'MANANA', "
            "8.00, 12.00), (2, 'TARDE', 14.00, 18.00)");
        exec(
            "INSERT INTO SPED (SucuCod, PediFch, PediNro, CamiCod, HoraCod) VALUES (1, "
            "'2026-12-01', 1, 1, 1)");
    }
};

TEST_F(DeliveryRecords, ATruckOrSlotAnOrderNamesIsNotDeleted) {
    expectDeletes({{"tcamion", "CamiCod", "CAMION", 1, true},
                   {"tcamion", "CamiCod", "CAMION", 2, false},
                   {"trhorar", "HoraCod", "HORE", 1, true},
                   {"trhorar", "HoraCod", "HORE", 2, false}},
                  "Eliminación no válida, hay información en Datos de Entrega", false);
}

TEST_F(DeliveryRecords, ANewCodeAddsAStoredOneEdits) {
    Driver d = Driver::launch("tcamion");
    // The mode is settled on leaving the code: 7 is not stored, so the screen inserts, while 2
    // further down is found and opens for update with its description loaded.
    d.type("CamiCod", "7").tab();
    EXPECT_EQ(d.screen().mode(), "INS");
    d.type("CamiDesc", "volvo").tab();
    d.click("Confirmar");
    d.close();
    EXPECT_EQ(rows("SELECT CamiCod, CamiDesc FROM CAMION WHERE CamiCod = 7"),
              QStringList{"7|VOLVO"});
    Driver e = Driver::launch("tcamion");
    e.type("CamiCod", "2").tab();
    EXPECT_EQ(e.screen().mode(), "UPD");
    EXPECT_EQ(e.text("CamiDesc").trimmed(), "FIAT");
}

TEST_F(DeliveryRecords, TheSlotsHoursAreCheckedWhenSaved) {
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    };
    // Hours are written as hour, point, minutes. So 8.60 fails for its minutes and 24.00 for its
    // hour, while 23.59 is accepted. 9.75 is greater than 9.00 as a number but is still no valid
    // hour. Equal hours are refused as well, since the end must be later than the start.
    const Case cases[] = {
        {"8.30", "9.00", nullptr},
        {"8.60", "9.00", "Hora inválida"},
        {"24.00", "9.00", "Hora inválida"},
        {"8.00", "23.59", nullptr},
        {"9.00", "8.00", "La hora final debe ser posterior a la inicial"},
        {"9.00", "9.00", "La hora final debe ser posterior a la inicial"},
        {"9.00", "9.75", "Hora inválida"},
    };
    // Raised before use, so the cases take codes 11 to 17. None is stored yet, so each case is an
    // insertion and its row can be counted by itself.
    int code = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + "-" + c.to);
        clear();
        // Given afresh for each case, so that answers used up or left over by one do not affect
        // the next.
        svc.boxAnswers = {kAnswerYes, kAnswerYes, kAnswerYes};
        ++code;
        {
            Driver d = Driver::launch("trhorar");
            d.type("HoraCod", QString::number(code)).tab();
            d.type("HoraDesc", "turno").tab();
            d.type("HoraDesde", c.from).tab();
            d.type("HoraHasta", c.to).tab();
            d.click("Confirmar");
            // The check speaks as the field is left and again at saving.
            if (c.error) {
                ASSERT_FALSE(errors().isEmpty());
                EXPECT_EQ(errors().front(), u(c.error));
            } else {
                EXPECT_FALSE(errors().contains(u("Hora inválida")));
                EXPECT_FALSE(errors().contains(
                    u(c.error ? c.error : "La hora final debe ser posterior a la inicial")));
            }
        }
        closeAllScreens();
        // Confirmar was clicked in every case, so a count of 0 shows that a refused slot is not
        // written.
        EXPECT_EQ(
            rows(QStringLiteral("SELECT HoraCod FROM HORE WHERE HoraCod = %1").arg(code)).size(),
            c.error ? 0 : 1);
    }
}

TEST_F(DeliveryRecords, TheReportsListEveryRowInCodeOrder) {
    QString text;
    setPreviewHook([&](Preview& p) {
        for (const QStringList& page : p.report().pageTexts(60)) text += page.join('\n');
    });
    // The blank format and SCR are the arguments the list itself passes for the screen, and they
    // bring the report to the preview hook.
    ASSERT_TRUE(call("pcamidat", {"", "", "SCR"}));
    // Code order differs from name order here: FURGON has code 1 and FIAT code 2, so a report
    // sorted by name would fail.
    EXPECT_LT(text.indexOf("FURGON"), text.indexOf("FIAT"));
    // The hook appends, so the first report's text is dropped before the second is examined.
    text.clear();
    ASSERT_TRUE(call("phorarep", {"", "", "SCR"}));
    EXPECT_TRUE(text.contains("08.00")) << text.toStdString();
    EXPECT_TRUE(text.contains("12.00"));
    EXPECT_LT(text.indexOf("MANANA"), text.indexOf("TARDE"));
}

}  // namespace
}  // namespace vuk::postest
