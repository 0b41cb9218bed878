// The sales reports by product and customer: the eight dialogs' defaults,
// their checks in order and the argument vector each hands its program,
// the sub-family picker that runs only while the families are one, and the
// medium the visits dialog keeps.

#include "tests/params/sales_fixture.h"

namespace vuk::paramtest {
namespace {

using namespace ui;

// The "Acciones" pad's entries.
QStringList actions(const Driver& d) {
    // The local keeps the pads alive while the loop walks their entries. The pad read is the first
    // one, so the screen must have at least one.
    const auto pads = d.screen().menuPads();
    QStringList out;
    for (const auto& e : pads.front().entries) out << e.caption;
    return out;
}

// The tests describe a dialog mainly as a table of runs, and drive by hand what a row does not
// show, such as a picker or a key pressed after a button.
class ProductDialogs : public SalesDialogs {
  protected:
    void SetUp() override {
        SalesDialogs::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to check for
        // it before going on.
        if (IsSkipped()) return;
        for (const char* p : kPrograms) record(u8(p));
        svc.fixedToday = QDate(2025, 1, 10);
    }
    // The report programs first, then the two pickers. A program that a dialog starts belongs in
    // this list, since SetUp records from it and runs passes it on with each row.
    static constexpr const char* kPrograms[] = {"rvxpxcxu", "pvxpxcui", "pvtsxhyc", "rclivent",
                                                "pexpclvt", "ptotvecl", "pvtiuxdi", "rvisfecl",
                                                "rrpxcli",  "rexprpxc", "wselsfam", "wselprod"};
    void runs(const char* dialog, const std::vector<Run>& table) {
        for (const Run& c : table)
            runDialog(dialog, c, {std::begin(kPrograms), std::end(kPrograms)});
    }
    // First and last day of the month before fixedToday: 10 January 2025 gives 01/12/2024 to
    // 31/12/2024. The two must change together, or the expected vectors built on period no longer
    // match.
    const QStringList period{"01/12/2024", "31/12/2024"};
};

TEST_F(ProductDialogs, TheDefaultsOfEveryDialogFromTheWorkstationsDate) {
    // Each entry names the dialog, its two date fields and the other defaults. The two days at the
    // end test the month arithmetic: 15 March 2024 gives February up to the 29th, as in a leap
    // year, and 10 January 2025 goes back to December of the year before. The out value is not
    // uniform: three dialogs start with it empty, the others with SCR.
    expectDefaults(
        {
            {"wvxpxcxu",
             "DFch",
             "HFch",
             {{"DFam", "1"},
              {"HFam", "999"},
              {"DSFam", "1"},
              {"HSFam", "999"},
              {"DCli", "1"},
              {"HCli", "999999"},
              {"Op", "S"},
              {"out", ""}}},
            {"wvxpxcui",
             "DFch",
             "HFch",
             {{"DFam", "1"},
              {"HFam", "999"},
              {"DSFam", "1"},
              {"HSFam", "999"},
              {"DCli", "1"},
              {"HCli", "999999"},
              {"Mon", "1"},
              {"DDep", "1"},
              {"HDep", "999"},
              {"Op", "S"},
              {"out", ""}}},
            {"wvtsxhyc",
             "DFch",
             "HFch",
             {{"DHab", "0"},
              {"HHab", "999"},
              {"DCli", "1"},
              {"HCli", "999999"},
              {"DSuc", "1"},
              {"HSuc", "99"},
              {"DFam", "1"},
              {"HFam", "999"},
              {"DSFa", "1"},
              {"HSFa", "999"},
              {"Mon", "1"},
              {"DPro", "1"},
              {"HPro", "999999999999999"},
              {"CDet", "S"},
              {"out", "SCR"}}},
            {"wclivent",
             "DesdeF",
             "HastaF",
             {{"DesdeC", "1"},
              {"HastaC", "999999"},
              {"Mon", "1"},
              {"Detail", "S"},
              {"out", "SCR"}}},
            {"wtotvecl",
             "DFch",
             "HFch",
             {{"DSuc", "0"}, {"HSuc", "99"}, {"DeCli", "1"}, {"HaCli", "999999"}, {"out", "SCR"}}},
            {"wvtiuxdi",
             "DFch",
             "HFch",
             {{"dfa", "1"},
              {"hfa", "999"},
              {"dsfa", "1"},
              {"hsfa", "999"},
              {"mon", "1"},
              {"out", "SCR"}}},
            {"wvisfecl",
             "DFec",
             "HFec",
             {{"DCor", "1"},
              {"HCor", "999"},
              {"DCli", "1"},
              {"HCli", "999999"},
              {"poi", "P"},
              {"out", ""}}},
            {"wrpxcli",
             "DesdeF",
             "HastaF",
             {{"DesdeC", "1"}, {"HastaC", "999999"}, {"out", "SCR"}}},
        },
        {{{2024, 3, 15}, "01/02/2024", "29/02/2024"}, {{2025, 1, 10}, "01/12/2024", "31/12/2024"}});
    // Help topics, named after the values unless the Part names them.
    for (const auto& [dialog, field, topic] : {std::tuple{"wvxpxcxu", "DSFam", "Dsfam"},
                                               {"wvtsxhyc", "CDet", "Cdet"},
                                               {"wclivent", "DesdeF", "Desdefch"},
                                               {"wclivent", "HastaC", "Hastacli"},
                                               {"wtotvecl", "DeCli", "Decli"},
                                               {"wvtiuxdi", "hsfa", "Hsfa"},
                                               {"wvisfecl", "DCor", "Dcor"},
                                               {"wrpxcli", "DesdeC", "Desdecli"}}) {
        Driver d = Driver::launch(u8(dialog));
        EXPECT_EQ(d.field(u8(field)).help, u8(topic)) << dialog;
        d.close();
    }
    // The first field of the visits dialog is the first broker.
    Driver v = Driver::launch("wvisfecl");
    QStringList order;
    for (const Field& f : v.screen().fields())
        if (f.name != "Pgmname") order << f.name;
    EXPECT_EQ(order, (QStringList{"DCor", "HCor", "DCli", "HCli", "DFec", "HFec"}));
}

TEST_F(ProductDialogs, SalesByProductAndCustomer) {
    // Two dates and seven values, with the customer range between the two that end at 999. A row
    // that runs adds the medium as the tenth argument.
    const QStringList nine = period + QStringList{"1", "999", "1", "999999", "1", "999", "S"};
    // Some refusals break two rules at once to fix the order of the checks. HCli 0 lies below
    // DCli's 1 and the end date is empty, yet the customers' message comes out; families 5 to 3
    // are reported ahead of sub-families 9 to 2. With families 5 to 7 the sub-family range is
    // still checked, although it spans more than one family.
    runs("wvxpxcxu",
         {
             {{}, "Pantalla", "", "rvxpxcxu", nine + QStringList{"SCR"}},
             {{}, "AltC", "", "rvxpxcxu", nine + QStringList{"SCR"}},
             {{}, "Impresora", "", "rvxpxcxu", nine + QStringList{"PRN"}},
             // The hidden buttons' entries: the code alone, no file asked.
             {{}, "menu:Archivo", "", "rvxpxcxu", nine + QStringList{"XLS"}},
             {{}, "menu:Excel", "", "rvxpxcxu", nine + QStringList{"MSE"}},
             {{{"Op", t(1, "N")}},
              "Pantalla",
              "",
              "rvxpxcxu",
              period + QStringList{"1", "999", "1", "999999", "1", "999", "N", "SCR"}},
             refused({{"HCli", Value(0)}, {"HFch", Value(Date())}}, "Pantalla",
                     "Verificar Rango de Clientes"),
             refused(
                 {{"DFam", Value(5)}, {"HFam", Value(3)}, {"DSFam", Value(9)}, {"HSFam", Value(2)}},
                 "Pantalla", "Verificar Rango de Familias"),
             refused(
                 {{"DFam", Value(5)}, {"HFam", Value(7)}, {"DSFam", Value(9)}, {"HSFam", Value(2)}},
                 "Impresora", "Verificar Rango de SubFamilias"),
             refused({{"HFch", Value(Date())}}, "Pantalla", u8("Verificar Período")),
             // An empty start passes, handed on empty.
             {{{"DFch", Value(Date())}},
              "Pantalla",
              "",
              "rvxpxcxu",
              QStringList{"", "31/12/2024"} + nine.mid(2) + QStringList{"SCR"}},
         });
    // Elegir comes before the outputs; the hidden buttons stay in the pad.
    Driver d = Driver::launch("wvxpxcxu");
    const QStringList pad = actions(d);
    EXPECT_EQ(pad, (QStringList{"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off", "Elegir",
                                "Pantalla", "Impresora", "Archivo", "Excel"}));
    // A hidden button still exists, so button returns it with shown false. An entry that has no
    // button gives a null pointer instead, as Graphic does in wvtsxhyc.
    EXPECT_FALSE(d.screen().button("Archivo")->shown);
    EXPECT_FALSE(d.screen().button("Excel")->shown);
}

TEST_F(ProductDialogs, TheSubFamilyPickerRunsOnlyWhileTheFamiliesAreOne) {
    // Plays a user who chooses family 6 and sub-family 4; the picker hands its choice back through
    // its two arguments.
    Registry::instance().intercept("wselsfam", [](Args& a) {
        a[0] = Value(6);
        a[1] = Value(4);
    });
    for (const auto& [dialog, from, to] : {std::tuple{"wvxpxcxu", "DSFam", "HSFam"},
                                           {"wvxpxcui", "DSFam", "HSFam"},
                                           {"wvtsxhyc", "DSFa", "HSFa"}}) {
        SCOPED_TRACE(dialog);
        Registry::instance().clearLog();
        Driver d = Driver::launch(u8(dialog));
        // Families 5 to 9 are more than one, so F4 must do nothing, without even a message.
        d.value("DFam") = Value(5);
        d.value("HFam") = Value(9);
        d.focus(u8(to)).key(Key::F4);
        EXPECT_TRUE(callsOf("wselsfam").isEmpty());
        EXPECT_EQ(d.value(u8(to)).toInt(), 999) << "left as it was";
        EXPECT_TRUE(svc.errors.empty());
        // Once the to-family is the from-family, the same key picks.
        d.value("HFam") = Value(5);
        // The families are now 5 to 5. The picker is called with family 5 and 0, not with the 1
        // that the sub-family field holds by default.
        d.focus(u8(from)).key(Key::F4);
        ASSERT_EQ(callsOf("wselsfam").size(), 1);
        EXPECT_EQ(callsOf("wselsfam")[0], (QStringList{"5", "0"}));
        EXPECT_EQ(d.value("DFam").toInt(), 6) << "the family takes the first argument back";
        EXPECT_EQ(d.value(u8(from)).toInt(), 4);
        d.close();
    }
    // The daily report's picker runs whatever the families: each end hands
    // the family of its own end, which takes the first argument back.
    Registry::instance().clearLog();
    Driver d = Driver::launch("wvtiuxdi");
    d.value("dfa") = Value(3);
    d.value("hfa") = Value(7);
    // The to-end goes first, so the calls must come with 7 and then 3; different families at the
    // two ends show that each picker call uses its own. After both picks dfa and hfa hold 6.
    d.focus("hsfa").key(Key::F4);
    d.focus("dsfa").key(Key::F4);
    EXPECT_EQ(callsOf("wselsfam"), (QList<QStringList>{{"7", "0"}, {"3", "0"}}));
    EXPECT_EQ(d.value("hfa").toInt(), 6);
    EXPECT_EQ(d.value("hsfa").toInt(), 4);
    EXPECT_EQ(d.value("dfa").toInt(), 6);
}

TEST_F(ProductDialogs, SalesByCustomerAndProduct) {
    // Two dates and ten values; the single 1 after the customer range is the currency, as the row
    // with Mon 0 shows.
    const QStringList twelve =
        period + QStringList{"1", "999", "1", "999999", "1", "1", "999", "1", "999", "S"};
    runs("wvxpxcui",
         outputs("pvxpxcui", twelve, {"Pantalla", "Impresora", "Excel", "Archivo", "!Archivo"}));
    // Currency 0 is accepted in this dialog and reaches the program as 0. On a screen run two
    // empty texts stand between the values and SCR. The first two refusals each carry a second
    // broken range to fix the order: the period, ending 1 November before its 1 December start,
    // comes ahead of the departments, and the customers ahead of the families.
    runs("wvxpxcui",
         {
             {{{"Mon", Value(0)}},
              "Pantalla",
              "",
              "pvxpxcui",
              period + QStringList{"1", "999", "1", "999999", "0", "1", "999", "1", "999", "S", "",
                                   "", "SCR"}},
             refused({{"HFch", Value(Date(2024, 11, 1))}, {"DDep", Value(9)}, {"HDep", Value(2)}},
                     "Pantalla", u8("Verificar Período")),
             refused(
                 {{"DCli", Value(9)}, {"HCli", Value(2)}, {"DFam", Value(9)}, {"HFam", Value(2)}},
                 "Excel", "Verificar Rango de Clientes"),
             refused({{"DFam", Value(9)}, {"HFam", Value(2)}}, "Pantalla",
                     "Verificar Rango de Familias"),
             refused({{"DSFam", Value(9)}, {"HSFam", Value(2)}}, "Pantalla",
                     "Verificar Rango de SubFamilias"),
             refused({{"DDep", Value(9)}, {"HDep", Value(2)}}, "Archivo",
                     "Verificar Rango de Departamentos"),
         });
}

TEST_F(ProductDialogs, SalesByQualificationAndCustomer) {
    // Two dates, six ranges, the currency and the detail flag. The last two close the vector, so
    // mid(0, 14) cuts them off and a row can put its own in their place. The upper product code
    // has fifteen digits, too many for a 32-bit integer.
    const QStringList sixteen =
        period + QStringList{"0", "999", "1", "999999",          "1", "99", "1", "999",
                             "1", "999", "1", "999999999999999", "1", "S"};
    // Graphic takes the file road.
    runs("wvtsxhyc",
         outputs("pvtsxhyc", sixteen,
                 {"Pantalla", "Impresora", "Excel", "Archivo", "menu:Graphic", "!menu:Graphic"}));
    // Customers 5 to 2 together with branches 5 to 2 give the customers' message, so the customers
    // are checked first. The other refusals break one rule each: they fix the message, not the
    // order.
    runs("wvtsxhyc",
         {
             // Currency 0 is passed on.
             {{{"Mon", Value(0)}, {"CDet", t(1, "N")}},
              "Pantalla",
              "",
              "pvtsxhyc",
              sixteen.mid(0, 14) + QStringList{"0", "N", "", "", "SCR"}},
             refused({{"HFch", Value(Date())}}, "Pantalla", u8("Verificar Período")),
             refused({{"DHab", Value(5)}, {"HHab", Value(2)}}, "Pantalla",
                     "Verificar rango de habilitaciones"),
             refused(
                 {{"DCli", Value(5)}, {"HCli", Value(2)}, {"DSuc", Value(5)}, {"HSuc", Value(2)}},
                 "Pantalla", "Verificar rango de clientes"),
             refused({{"DSuc", Value(5)}, {"HSuc", Value(2)}}, "Pantalla",
                     "Verificar rango de sucursales"),
             refused({{"DFam", Value(5)}, {"HFam", Value(2)}}, "Pantalla",
                     "Verificar rango de familias"),
             refused({{"DSFa", Value(5)}, {"HSFa", Value(2)}}, "Pantalla",
                     "Verificar rango de subfamilias"),
             refused({{"DPro", Value(5)}, {"HPro", Value(2)}}, "Pantalla",
                     "Verificar rango de productos"),
         });
    // The product picker is handed the code in the field and "VEN".
    Registry::instance().clearLog();
    // The picker answers 0, and the field must take it in place of 1234: a zero is written back
    // like any other code.
    Registry::instance().intercept("wselprod", [](Args& a) { a[0] = Value(0); });
    Driver d = Driver::launch("wvtsxhyc");
    d.value("DPro") = Value(1234);
    d.focus("DPro").key(Key::F4);
    EXPECT_EQ(callsOf("wselprod"), (QList<QStringList>{{"1234", "VEN"}}));
    EXPECT_EQ(d.value("DPro").toInt(), 0);
    const QStringList pad = actions(d);
    // mid(4) skips the four entries that come ahead of the outputs. Elegir is last here, while
    // wvxpxcxu has it before the outputs.
    EXPECT_EQ(pad.mid(4),
              (QStringList{"Pantalla", "Impresora", "Archivo", "Excel", "Graphic", "Elegir"}));
    EXPECT_EQ(d.screen().button("Graphic"), nullptr);
}

TEST_F(ProductDialogs, SalesByCustomer) {
    const QStringList five{"1", "999999", "01/12/2024", "31/12/2024", "1"};
    // Two programs share the dialog: rclivent for screen and printer, pexpclvt for Excel and
    // files. An empty end date and one before the start have different messages: 1 November
    // against the default start of 1 December asks for an equal or later date. When customers 9 to
    // 2 are broken as well, their message comes first.
    runs("wclivent",
         {
             {{}, "Pantalla", "", "rclivent", five + QStringList{"S", "SCR"}},
             {{{"Detail", t(1, "N")}}, "Impresora", "", "rclivent", five + QStringList{"N", "PRN"}},
             // Excel and files: the five values, then "" and "MSE" or the
             // file and format; no "FIL", no detail.
             {{{"Detail", t(1, "N")}}, "Excel", "", "pexpclvt", five + QStringList{"", "MSE"}},
             {{}, "Archivo", "", "pexpclvt", five + QStringList{"ventas", "CSV"}, 1},
             {{}, "Archivo", "", "", {}, 1, true},
             // The currency first, then the customers, then the dates.
             refused({{"Mon", Value(0)}, {"DesdeC", Value(9)}, {"HastaC", Value(2)}}, "Pantalla",
                     "Debe Especificarse la Moneda a Utilizar"),
             refused(
                 {{"DesdeC", Value(9)}, {"HastaC", Value(2)}, {"HastaF", Value(Date(2024, 11, 1))}},
                 "Pantalla", "Verificar Rango de Clientes"),
             refused({{"HastaF", Value(Date())}}, "Pantalla", "Debe Especificarse la Fecha Final"),
             refused({{"HastaF", Value(Date(2024, 11, 1))}}, "Excel",
                     "La Fecha Final debe ser Igual o Posterior"),
         });
}

TEST_F(ProductDialogs, TotalSalesByCustomer) {
    const QStringList six = period + QStringList{"0", "99", "1", "999999"};
    runs("wtotvecl",
         outputs("ptotvecl", six, {"Pantalla", "Impresora", "Excel", "Archivo", "menu:Graphic"}));
    // Branch 999 lies above the default of 99 and still passes, so the default is not an upper
    // limit. In the period row DSuc 5 is still a valid start for 99, and the end date alone causes
    // the refusal. HaCli 0 is refused because DeCli is 1.
    runs("wtotvecl", {
                         {{{"HSuc", Value(999)}},
                          "Pantalla",
                          "",
                          "ptotvecl",
                          period + QStringList{"0", "999", "1", "999999", "", "", "SCR"}},
                         refused({{"HFch", Value(Date(2024, 11, 1))}, {"DSuc", Value(5)}},
                                 "Pantalla", u8("Verificar Período")),
                         refused({{"DSuc", Value(5)}, {"HSuc", Value(2)}}, "Pantalla",
                                 "Verificar Rango de Sucursales"),
                         refused({{"HaCli", Value(0)}}, "Pantalla", "Verificar Rango de Clientes"),
                     });
    Driver d = Driver::launch("wtotvecl");
    // The trailing blank belongs to the caption and must stay in the expected text.
    EXPECT_EQ(d.screen().caption(),
              "Total de Ventas por Cliente (No incluye documentos financieros) ");
}

TEST_F(ProductDialogs, DailySalesInAmountsAndUnits) {
    const QStringList seven = period + QStringList{"1", "999", "1", "999", "1"};
    runs("wvtiuxdi", outputs("pvtiuxdi", seven, {"Pantalla", "Excel", "menu:Graphic"}));
    // Unlike wvxpxcui and wvtsxhyc, this dialog refuses currency 0. The refusals that break two
    // rules put the period before the families and the families before the sub-families.
    runs("wvtiuxdi",
         {
             // Any sub-family range goes with any family range.
             {{{"dfa", Value(5)}, {"hfa", Value(5)}},
              "Impresora",
              "",
              "pvtiuxdi",
              period + QStringList{"5", "5", "1", "999", "1", "", "", "PRN"}},
             refused({{"HFch", Value(Date(2024, 11, 1))}, {"dfa", Value(5)}, {"hfa", Value(2)}},
                     "Pantalla", u8("Verificar Período")),
             refused({{"dfa", Value(5)}, {"hfa", Value(2)}, {"dsfa", Value(5)}, {"hsfa", Value(2)}},
                     "Pantalla", "Verificar Rango de Familias"),
             refused({{"dsfa", Value(5)}, {"hsfa", Value(2)}}, "Pantalla",
                     "Verificar Rango se SubFamilias"),
             refused({{"mon", Value(0)}}, "Pantalla", "Verificar Moneda"),
         });
    // Impresora, then Enter out of the currency previews on screen.
    Registry::instance().clearLog();
    // Impresora sets the medium for its own run only, in contrast with the visits dialog: the
    // Enter that follows runs the report a second time, with SCR.
    Driver d = Driver::launch("wvtiuxdi");
    d.click("Impresora");
    d.focus("mon").enter();
    EXPECT_EQ(callsOf("pvtiuxdi").size(), 2);
    EXPECT_EQ(callsOf("pvtiuxdi").back().back(), "SCR");
}

TEST_F(ProductDialogs, VisitsKeepTheMediumUsedLast) {
    // This vector ends with the brokers, although they are the first fields on the screen; field
    // order and argument order are separate things here.
    const QStringList six{"1", "999999", "01/12/2024", "31/12/2024", "1", "999"};
    // The refusals with two broken rules fix the order: the period before the customers, and the
    // customers before the brokers.
    runs("wvisfecl",
         {
             {{}, "Pantalla", "", "rvisfecl", six + QStringList{"SCR"}},
             {{}, "AltC", "", "rvisfecl", six + QStringList{"SCR"}},
             {{}, "Impresora", "", "rvisfecl", six + QStringList{"PRN"}},
             // Archivo and Excel set nothing and start nothing.
             refused({}, "menu:Archivo", ""),
             refused({}, "menu:Excel", ""),
             refused({{"HFec", Value(Date(2024, 11, 1))}, {"DCli", Value(5)}, {"HCli", Value(2)}},
                     "Pantalla", u8("Verificar Período")),
             refused(
                 {{"DCli", Value(5)}, {"HCli", Value(2)}, {"DCor", Value(5)}, {"HCor", Value(2)}},
                 "Pantalla", "Verificar Rango de Clientes"),
             refused({{"DCor", Value(5)}, {"HCor", Value(2)}}, "Pantalla",
                     "Verificar Rango de Corredores"),
         });
    // Impresora refused by the period, corrected, then Enter out of the
    // last field prints; Pantalla brings Enter back to the screen.
    Registry::instance().clearLog();
    svc.errors.clear();
    Driver d = Driver::launch("wvisfecl");
    d.value("HFec") = Value(Date(2024, 11, 1));
    // The refused click still leaves PRN as the medium, so Enter after the correction prints
    // without Impresora being pressed again.
    d.click("Impresora");
    EXPECT_EQ(svc.lastError(), u8("Verificar Período"));
    EXPECT_TRUE(callsOf("rvisfecl").isEmpty());
    d.value("HFec") = Value(Date(2024, 12, 31));
    d.focus("HFec").enter();
    ASSERT_EQ(callsOf("rvisfecl").size(), 1);
    EXPECT_EQ(callsOf("rvisfecl")[0].back(), "PRN");
    d.click("Pantalla");
    d.focus("HFec").enter();
    // Three calls by now: the corrected Enter, the Pantalla click, which runs at once, and this
    // last Enter.
    ASSERT_EQ(callsOf("rvisfecl").size(), 3);
    EXPECT_EQ(callsOf("rvisfecl")[2].back(), "SCR");
    EXPECT_EQ(d.text("poi"), "P");
    // The optional launch argument is taken and ignored.
    d.close();
    Value ignored(Text(3, u8("XYZ")));
    // The script has to be in place before the call, because it closes the dialog that the call
    // opens.
    host.script("wvisfecl", [](Driver& v) { v.close(); });
    call("wvisfecl", {ignored});
    EXPECT_EQ(ignored.str(), "XYZ");
}

TEST_F(ProductDialogs, PendingDeliveryNotes) {
    const QStringList four{"01/12/2024", "31/12/2024", "1", "999999"};
    // The checks do not follow the order of the arguments: the dates lead the vector, but
    // customers 5 to 2 are reported ahead of an end date that lies before the start.
    runs("wrpxcli",
         {
             {{}, "Pantalla", "", "rrpxcli", four + QStringList{"SCR"}},
             {{}, "AltC", "", "rrpxcli", four + QStringList{"SCR"}},
             {{}, "Impresora", "", "rrpxcli", four + QStringList{"PRN"}},
             // The customers before the period.
             refused(
                 {{"DesdeC", Value(5)}, {"HastaC", Value(2)}, {"HastaF", Value(Date(2024, 11, 1))}},
                 "Pantalla", "Verificar Rango de Clientes"),
             refused({{"HastaF", Value(Date())}}, "Pantalla", u8("Verificar Período")),
         });
    // Excel and files go to a second program, rexprpxc, with the same four values that rrpxcli
    // gets.
    runs("wrpxcli", outputs("rexprpxc", four, {"Excel", "Archivo", "!Archivo"}));
    // Shift+Tab out of the last field starts nothing; Tab starts the screen.
    Registry::instance().clearLog();
    Driver d = Driver::launch("wrpxcli");
    // HastaC is the last field, so leaving it forwards confirms the dialog and leaving it
    // backwards does not. With the log still empty after Shift+Tab, the single call found later
    // can only come from Tab.
    d.focus("HastaC").key(Key::BackTab);
    EXPECT_TRUE(callsOf("rrpxcli").isEmpty());
    d.focus("HastaC").tab();
    ASSERT_EQ(callsOf("rrpxcli").size(), 1);
    EXPECT_EQ(callsOf("rrpxcli")[0].back(), "SCR");
    // The launch argument is kept and handed back.
    d.close();
    Value dumy(Text(5, u8("ABCDE")));
    host.script("wrpxcli", [](Driver& v) { v.close(); });
    call("wrpxcli", {dumy});
    EXPECT_EQ(dumy.str(), "ABCDE");
}

}  // namespace
}  // namespace vuk::paramtest
