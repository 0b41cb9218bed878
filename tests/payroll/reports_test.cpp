// The payroll reports line by line on one small fixture: two employees in a
// run, the run before it and a run of another type; each dialog hands its
// report the run, item, employee or period it shows.

#include <QRegularExpression>

#include "framework/output/report.h"
#include "tests/payroll/fixture.h"

namespace vuk::payroll::test {
namespace {

const Date kBefore{2026, 10, 31};
const char* const kNoRunText = "Debe Seleccionar Liquidación";
const char* const kNoItemText = "Debe Seleccionar un Haber o Descuento";

class ReportsTest : public PayrollTest {
  protected:
    void fill() override {
        Registry::instance().intercept("paudit", [](Args&) {});
        addRun("ME", kRun, Date(), "NOVIEMBRE", Date(2026, 12, 5));
        addRun("ME", kBefore);
        addRun("AG", kRun);
        addPerson(1, "PEREZ");
        addPerson(2, "GOMEZ");
        addItem(10, "SUELDO", "HAB", "F", 1);
        addItem(11, "PRIMA", "HAB", "V", 8, "ME", 3);
        addItem(20, "APORTE", "DES", "A", 900, "LI");
        exec("INSERT INTO HYDAPO (Cod_hade, Cod_hadeA) VALUES (10, 20), (11, 20)");
        exec("UPDATE HABYDE SET Cod_imputa = 1101.01 WHERE Cod_hade = 20");
        addMovement("ME", kRun, 1, 10, "100.00");
        addMovement("ME", kRun, 1, 20, "15.00");
        addMovement("ME", kRun, 2, 10, "200.00");
        addMovement("ME", kRun, 2, 11, "50.00", "2");
        addMovement("ME", kRun, 2, 20, "30.00");
        addMovement("ME", kBefore, 1, 10, "100.00");
        addMovement("ME", kBefore, 1, 11, "10.00");
        addMovement("ME", kBefore, 2, 10, "180.00");
        addMovement("AG", kRun, 1, 10, "5.00");
        addMovement("ME", Date(2026, 9, 30), 1, 10, "7.00");  // before every period asked
    }
    static std::vector<Value> run(const Date& d = kRun, const char* type = "ME ") {
        return {Value(Text(3, QString::fromLatin1(type))), Value(d)};
    }
    static std::vector<Value> with(std::vector<Value> a, const Value& v) {
        a.push_back(v);
        return a;
    }
    static std::vector<Value> period() {
        return {Value(Date(2026, 10, 1)), Value(Date(2026, 11, 30))};
    }
};

TEST_F(ReportsTest, EachReportLineByLine) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* program;
        std::vector<Value> args;
        QStringList lines;
    };
    // By employee, each with his net; a receipt a page lists the same.
    const QStringList byEmployee = {"Código;Detalle;H/D;Cantidad;Importe;Líquido",
                                    "Funcionario: 1  Nombre: PEREZ ANA;;;;;",
                                    "10;SUELDO;HAB;1,00;100,00;100,00",
                                    "20;APORTE;DES;1,00;15,00;-15,00",
                                    "Total Funcionario: 1  Nombre: PEREZ ANA;;;;;85,00",
                                    "Funcionario: 2  Nombre: GOMEZ ANA;;;;;",
                                    "10;SUELDO;HAB;1,00;200,00;200,00",
                                    "11;PRIMA;HAB;2,00;50,00;50,00",
                                    "20;APORTE;DES;1,00;30,00;-30,00",
                                    "Total Funcionario: 2  Nombre: GOMEZ ANA;;;;;220,00",
                                    "Total General;;;;;305,00"};
    const Case cases[] = {
        {"rlmovxfu", run(), byEmployee},
        {"rlmovxhd",
         run(),
         {"Funcionario;Nombre;Cantidad;Importe", "Código: 10  Detalle: SUELDO;;;",
          "1;PEREZ ANA;1,00;100,00", "2;GOMEZ ANA;1,00;200,00",
          "Total Código: 10  Detalle: SUELDO;;2,00;300,00", "Código: 11  Detalle: PRIMA;;;",
          "2;GOMEZ ANA;2,00;50,00", "Total Código: 11  Detalle: PRIMA;;2,00;50,00",
          "Código: 20  Detalle: APORTE;;;", "1;PEREZ ANA;1,00;15,00", "2;GOMEZ ANA;1,00;30,00",
          "Total Código: 20  Detalle: APORTE;;2,00;45,00", "Total General;;6,00;395,00"}},
        {"rrecibos", with(run(), Value(Date(2026, 12, 5))), byEmployee},
        {"rpplaliq",
         run(),
         {"Funcionario;Nombre;Haberes;Descuentos;Líquido", "1;PEREZ ANA;100,00;15,00;85,00",
          "2;GOMEZ ANA;250,00;30,00;220,00", "Total General;;350,00;45,00;305,00"}},
        {"rcambio",
         run(),
         {"Funcionario;Nombre;Código;Detalle;Anterior;Actual;Diferencia",
          "1;PEREZ ANA;11;PRIMA;10,00;0,00;-10,00", "1;PEREZ ANA;20;APORTE;0,00;15,00;15,00",
          "2;GOMEZ ANA;10;SUELDO;180,00;200,00;20,00", "2;GOMEZ ANA;11;PRIMA;0,00;50,00;50,00",
          "2;GOMEZ ANA;20;APORTE;0,00;30,00;30,00"}},
        {"rprhyd",
         run(),
         {"Código;Detalle;Importe", "10;SUELDO (HAB);300,00", "11;PRIMA (HAB);50,00",
          "20;APORTE (DES);45,00"}},
        {"rlxcodhd",
         with(run(), Value(10)),
         {"Funcionario;Nombre;Cantidad;Importe", "1;PEREZ ANA;1,00;100,00",
          "2;GOMEZ ANA;1,00;200,00", "Total General;;2,00;300,00"}},
        {"rplaliq",
         period(),
         {"Tipo;Fecha;Haberes;Descuentos;Líquido", "ME;31/10/2026;290,00;0,00;290,00",
          "AG;30/11/2026;5,00;0,00;5,00", "ME;30/11/2026;350,00;45,00;305,00",
          "Total General;;645,00;45,00;600,00"}},
        {"rrhyd",
         period(),
         {"Tipo;Fecha;Importe", "Código: 10  Detalle: SUELDO (HAB);;", "ME;31/10/2026;280,00",
          "AG;30/11/2026;5,00", "ME;30/11/2026;300,00",
          "Total Código: 10  Detalle: SUELDO (HAB);;585,00", "Código: 11  Detalle: PRIMA (HAB);;",
          "ME;31/10/2026;10,00", "ME;30/11/2026;50,00",
          "Total Código: 11  Detalle: PRIMA (HAB);;60,00", "Código: 20  Detalle: APORTE (DES);;",
          "ME;30/11/2026;45,00", "Total Código: 20  Detalle: APORTE (DES);;45,00"}},
        {"rhistfun",
         {Value(1), Value(Date(2026, 10, 1)), Value(Date(2026, 11, 30))},
         {"Código;Detalle;H/D;Cantidad;Líquido", "Fecha: 31/10/2026  Tipo: ME;;;;",
          "10;SUELDO;HAB;1,00;100,00", "11;PRIMA;HAB;1,00;10,00",
          "Total Fecha: 31/10/2026  Tipo: ME;;;;110,00", "Fecha: 30/11/2026  Tipo: AG;;;;",
          "10;SUELDO;HAB;1,00;5,00", "Total Fecha: 30/11/2026  Tipo: AG;;;;5,00",
          "Fecha: 30/11/2026  Tipo: ME;;;;", "10;SUELDO;HAB;1,00;100,00",
          "20;APORTE;DES;1,00;-15,00", "Total Fecha: 30/11/2026  Tipo: ME;;;;85,00"}},
        {"rfichhyd",
         {Value(11)},
         {"Código;Detalle;H/D;Liq.;Tipo;Fórm.;Par.;Cuenta;Aportes Asociados",
          "11;PRIMA;HAB;ME;V;8;3;0,00;20", "20;APORTE;DES;LI;A;900;0;1101,01;"}},
        {"rcambio",
         run(kBefore),
         {"Funcionario;Nombre;Código;Detalle;Anterior;Actual;Diferencia",
          "1;PEREZ ANA;10;SUELDO;0,00;100,00;100,00", "1;PEREZ ANA;11;PRIMA;0,00;10,00;10,00",
          "2;GOMEZ ANA;10;SUELDO;0,00;180,00;180,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const QStringList got = csv(QString::fromLatin1(c.program), c.args);
        EXPECT_EQ(got, c.lines) << got.join("\n").toStdString();
    }
}

// Each dialog on the screen: the report program called with what the
// dialog shows and the destination, or the dialog's refusal.
TEST_F(ReportsTest, EachDialogHandsItsReportWhatItShows) {
    VUK_SKIP_WITHOUT_ENGINE();
    silence({"rlmovxfu", "rlmovxhd", "rrecibos", "rpplaliq", "rcambio", "rprhyd", "rlxcodhd",
             "rplaliq", "rrhyd", "rhistfun", "rfichhyd", "rabhade"});
    const std::vector<Value> none = run(Date(), "   ");
    struct Case {
        const char* dialog;
        std::vector<Value> args;
        std::vector<std::pair<const char*, const char*>> typed;
        QString called;  // empty: refused
        QString error;
    };
    const QString me = "ME|30/11/2026";
    const Case cases[] = {
        {"wlmovxfu", run(), {}, "rlmovxfu(" + me + "|||SCR)", {}},
        {"wlmovxhd", run(), {}, "rlmovxhd(" + me + "|||SCR)", {}},
        {"wpplaliq", run(), {}, "rpplaliq(" + me + "|||SCR)", {}},
        {"wcambio", run(), {}, "rcambio(" + me + "|||SCR)", {}},
        {"wprhyd", run(), {}, "rprhyd(" + me + "|||SCR)", {}},
        {"wrecibos",
         with(run(), Value(Date(2026, 12, 5))),
         {},
         "rrecibos(" + me + "|05/12/2026|||SCR)",
         {}},
        {"wlxcodhd",
         with(run(), Value(0)),
         {{"Cod_hade", "10"}},
         "rlxcodhd(" + me + "|10|||SCR)",
         {}},
        {"wlxcodhd", with(run(), Value(0)), {}, {}, QString::fromUtf8(kNoItemText)},
        {"wlmovxfu", none, {}, {}, QString::fromUtf8(kNoRunText)},
        {"wplaliq",
         {},
         {{"DFec", "01/10/2026"}, {"HFec", "30/11/2026"}},
         "rplaliq(01/10/2026|30/11/2026|||SCR)",
         {}},
        {"wrhyd",
         {},
         {{"DFec", "01/10/2026"}, {"HFec", "30/11/2026"}},
         "rrhyd(01/10/2026|30/11/2026|||SCR)",
         {}},
        {"wrhyd", {}, {{"DFec", "30/11/2026"}, {"HFec", "01/10/2026"}}, {}, "Verificar Período"},
        {"whistfun",
         {},
         {{"Cod_per", "1"}, {"DFec", "01/10/2026"}, {"HFec", "30/11/2026"}},
         "rhistfun(1|01/10/2026|30/11/2026|||SCR)",
         {}},
        {"whistfun",
         {},
         {{"DFec", "01/10/2026"}, {"HFec", "30/11/2026"}},
         {},
         "Debe Seleccionar un Funcionario"},
        {"wfichhyd", {Value(11)}, {}, "rfichhyd(11|||SCR)", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        clearLog();
        host.script(QString::fromLatin1(c.dialog), [&c](Driver& d) {
            // Tab out of the last field would run the report: it is left typed.
            for (size_t i = 0; i < c.typed.size(); ++i) {
                d.type(c.typed[i].first, c.typed[i].second);
                if (i + 1 < c.typed.size()) d.tab();
            }
            d.click("Pantalla");
            if (d.open()) d.close();
        });
        std::vector<Arg> in(c.args.begin(), c.args.end());
        call(QString::fromLatin1(c.dialog), in);
        QStringList reports;
        for (const QString& line : calls())
            if (line.startsWith('r')) reports << line;
        EXPECT_EQ(reports, c.called.isEmpty() ? QStringList() : QStringList{c.called});
        EXPECT_EQ(errors(), c.error.isEmpty() ? QStringList() : QStringList{c.error});
    }
}

// The abbreviated listing goes to a screen or a printer only: its page.
TEST_F(ReportsTest, TheAbbreviatedListingInCodeOrder) {
    VUK_SKIP_WITHOUT_ENGINE();
    std::vector<QStringList> pages;
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(60); });
    call("rabhade", {"SCR"});
    setPreviewHook({});
    ASSERT_EQ(pages.size(), 1u);
    QStringList rows;
    for (const QString& line : pages.front())
        if (line.contains(QRegularExpression("^\\s*\\d+ "))) rows << line.simplified();
    EXPECT_EQ(rows, QStringList(
                        {"10 SUELDO HAB LI F 1", "11 PRIMA HAB ME V 8", "20 APORTE DES LI A 900"}))
        << pages.front().join("\n").toStdString();
}

}  // namespace
}  // namespace vuk::payroll::test
