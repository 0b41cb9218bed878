// The collectors' and branches of activity's record screens, the
// collectors' accounts, and the reports the two lists issue.

#include "framework/output/preview.h"
#include "framework/output/report.h"
#include "tests/pos/fixture.h"

namespace vuk::postest {
namespace {

// Customers 10 and 11 both name collector 1 and branch 1, and customer 12 names neither. Code 2 of
// each table is therefore stored but free of customers, which the deletion and counting tests rely
// on.
class Records : public vuk::test::Arranged<PosTest> {
  protected:
    void arrange() override {
        exec("INSERT INTO COBRAD (CodCobrad, NomCobrad) VALUES (1, 'PEDRO'), (2, 'LUIS')");
        exec("INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (1, 'ALMACEN'), (2, 'FARMACIA')");
        // Emptied first, so that codes 1 and 2 carry exactly the names given next, whatever the
        // table held before.
        exec("DELETE FROM MONEDA");
        exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (1, 'PESOS'), (2, 'DOLARES')");
        exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (111, 'DEUDORES')");
        exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1111.01, 111), (1111.02, 111)");
        // FARMACIA LUNA sits in branch 1, ALMACEN, in spite of its name; branch 2 has to stay
        // without customers.
        exec(
            "INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Dir_deudor, Tel_fax_de, DeudMail, "
            "DeudCobr, Cod_ramo) VALUES (10, 'ALMACEN SOL', 'RIVERA 100', '2400 1000', "
            "'sol@example.com', 1, 1), (11, 'FARMACIA LUNA', 'COLONIA 2', '2400 2000', '', 1, 1), "
            "(12, 'KIOSCO', '', '', '', 0, 0)");
        // The one account belongs to collector 2, whom no customer names, so deleting him is what
        // must empty COBIMP.
        exec("INSERT INTO COBIMP (CodCobrad, Cod_moneda, Cod_imputa) VALUES (2, 1, 1111.01)");
    }
};

TEST_F(Records, ACollectorOrBranchStillNamedIsNotDeleted) {
    // The last value of a row is true where customers still name the code, so that its deletion
    // has to be refused.
    expectDeletes({{"tcobrad", "CodCobrad", "COBRAD", 1, true},
                   {"tcobrad", "CodCobrad", "COBRAD", 2, false},
                   {"tramos", "Cod_ramo", "RAMOS", 1, true},
                   {"tramos", "Cod_ramo", "RAMOS", 2, false}},
                  "Eliminación no válida, hay información en Clientes", true);
    // The collector's accounts went with him.
    EXPECT_TRUE(rows("SELECT CodCobrad FROM COBIMP").isEmpty());
}

TEST_F(Records, ANewOneIsKeyedAndNamedInCapitals) {
    struct Case {
        const char* program;
        const char* key;
        const char* name;
        const char* table;
    };
    const Case cases[] = {
        {"tcobrad", "CodCobrad", "NomCobrad", "COBRAD"},
        {"tramos", "Cod_ramo", "Des_ramo", "RAMOS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        clear();
        Value code(Num(0));
        // The steps are set before call() opens the screen. They refer to this pass's case, so
        // they have to run within the same pass.
        host.script(c.program, [&](Driver& d) {
            EXPECT_EQ(d.screen().mode(), "INS");
            // A stored key is refused as a new one.
            d.type(c.key, "1").tab();
            d.type(c.name, "otro").tab();
            d.click("Confirmar");
            EXPECT_TRUE(errors().contains(u("Ya existe el registro")))
                << errors().join("; ").toStdString();
            // Drops the duplicate-key message; otherwise the check after the blank name would pass
            // on that older error.
            clear();
            d.type(c.key, "7").tab();
            // A name made only of blanks counts as missing, and is reported on leaving the field,
            // before Confirmar.
            d.type(c.name, "  ").tab();
            EXPECT_FALSE(errors().isEmpty());
            d.type(c.name, "nuevo").tab();
            d.click("Confirmar");
            // The code on screen goes back at closing.
            d.type(c.key, "7").tab();
            d.close();
        });
        // The argument goes in as 0 and must come back as the key last left on screen, 7.
        ASSERT_TRUE(call(c.program, {code}));
        EXPECT_EQ(code.toInt(), 7);
        EXPECT_EQ(
            rows(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 = 7").arg(c.key, c.name, c.table)),
            QStringList{"7|NUEVO"});
    }
}

TEST_F(Records, ACollectorsAccountIsKeptByCurrency) {
    struct Case {
        const char* collector;
        const char* currency;
        const char* account;
        const char* error;
    };
    // Each row gets one field further than the one before, and a null ends the typing there. Only
    // the last row is complete and valid, so it alone may be stored.
    const Case cases[] = {
        {"9", nullptr, nullptr, "No existe \"Cobrador\".."},
        {"1", "7", nullptr, "No existe \"Moneda\".."},
        {"1", "1", "2222.00", "No existe \"Imputación\".."},
        {"1", "1", "1111.02", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error ? c.error : "ok");
        clear();
        {
            // The inner block ends the driver before closeAllScreens() runs, and each case starts
            // on a newly launched screen.
            Driver d = Driver::launch("tauxruco");
            ASSERT_TRUE(d.open());
            d.type("CodCobrad", c.collector).tab();
            // A case with a currency has a collector that exists, so his name must already show
            // beside the code.
            if (c.currency) {
                EXPECT_EQ(d.text("NomCobrad").trimmed(), "PEDRO");
                d.type("Cod_moneda", c.currency).tab();
            }
            if (c.account) {
                EXPECT_EQ(d.text("Nom_moneda").trimmed(), "PESOS");
                d.type("Cod_imputa", c.account).tab();
                // Account 2222.00 is not in IMPUTA and so has no heading to show; 1111.02 leads to
                // heading 111, DEUDORES.
                if (!c.error) {
                    EXPECT_EQ(d.text("Nom_rubro").trimmed(), "DEUDORES");
                }
                d.click("Confirmar");
            }
            // Compares the first message alone, or an empty text when nothing was reported.
            EXPECT_EQ(errors().isEmpty() ? QString() : errors().front(),
                      c.error ? u(c.error) : QString());
        }
        closeAllScreens();
    }
    // Collector 2's row is the one seeded by arrange(); the three refused cases must have added
    // nothing.
    EXPECT_EQ(rows("SELECT CodCobrad, Cod_moneda, Cod_imputa FROM COBIMP ORDER BY CodCobrad"),
              QStringList({"1|1|1111.02", "2|1|1111.01"}));
    // The collector's name is only shown on the accounts screen, and saving there must leave
    // COBRAD as it was.
    EXPECT_EQ(rows("SELECT NomCobrad FROM COBRAD WHERE CodCobrad = 1"), QStringList{"PEDRO"});
}

class Reports : public Records {
  protected:
    QStringList intercepted() const override { return {"wmedio", "wexpxls"}; }
    void arrange() override {
        Records::arrange();
        // The answer reads dest when wmedio is called, not when it is set up, so a test can change
        // the destination between two calls.
        answers["wmedio"] = [this](Args& a) { a[2] = Value(Text(3, dest)); };
        // Text is appended for every report previewed, so a test that issues a second one has to
        // clear it first.
        setPreviewHook([this](Preview& p) {
            for (const QStringList& page : p.report().pageTexts(60)) text += page.join('\n');
        });
    }
    QString dest = QStringLiteral("SCR");
    QString text;
};

TEST_F(Reports, TheCollectorsCustomersGoWhereWmedioSays) {
    Value code(Num(1));
    ASSERT_TRUE(call("wcobcli", {code}));
    EXPECT_EQ(code.toInt(), 1);
    EXPECT_EQ(argsOf("wmedio")[0][0].str(), "Agenda de Clientes por Cobrador");
    EXPECT_EQ(argsOf("wmedio")[0][1].str(), "S");
    EXPECT_LT(text.indexOf("ALMACEN SOL"), text.indexOf("FARMACIA LUNA"));
    // Also proves that the first customer was printed: indexOf gives -1 for a missing text, which
    // would satisfy the order check above.
    EXPECT_TRUE(text.contains("RIVERA 100"));
    EXPECT_TRUE(text.contains("sol@example.com"));
    EXPECT_TRUE(text.contains("PEDRO"));
    // Customer 12 has collector 0 and must stay out of collector 1's list.
    EXPECT_FALSE(text.contains("KIOSCO"));
    // A blank answer: the message and nothing issued.
    text.clear();
    dest.clear();
    ASSERT_TRUE(call("wcobcli", {code}));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(errors(), QStringList{u("Debe Seleccionar Medio de Emisión")});
}

// The collector's customers through DEUDOR_COBR, his name by the key, on
// both engines.
TEST_F(Reports, TheCollectorsCustomersAreReadThroughTheirIndex) {
    Value code(Num(1));
    ASSERT_TRUE(call("wcobcli", {code}));
    // The plan is that of the last run, so the report has to be called first. This local hides the
    // rows() query helper for the rest of the test.
    const QString rows = test::planOfLastRun(*db, "wcobcli.rows");
    EXPECT_TRUE(rows.contains("deudor_cobr")) << rows.toStdString();
    EXPECT_FALSE(test::scansWhole(rows, {"deudor"})) << rows.toStdString();
    const QString name = test::planOfLastRun(*db, "wcobcli.name");
    EXPECT_FALSE(test::scansWhole(name, {"cobrad"})) << name.toStdString();
}

TEST_F(Reports, TheBranchesCountTheirCustomers) {
    ASSERT_TRUE(call("wrepram", {0}));
    EXPECT_EQ(argsOf("wmedio")[0][0].str(), "Ramos");
    const QStringList lines = text.split('\n');
    // Finds the first line holding the name and squeezes its padding to single blanks, so the
    // count can be tested whatever the column widths. A missing branch gives an empty text, which
    // fails both checks below.
    auto line = [&](const char* name) {
        for (const QString& l : lines)
            if (l.contains(QString::fromUtf8(name))) return l.simplified();
        return QString();
    };
    EXPECT_TRUE(line("ALMACEN").endsWith(" 2")) << line("ALMACEN").toStdString();
    // A branch without customers is still listed, with a zero.
    EXPECT_TRUE(line("FARMACIA").endsWith(" 0")) << line("FARMACIA").toStdString();
}

}  // namespace
}  // namespace vuk::postest
