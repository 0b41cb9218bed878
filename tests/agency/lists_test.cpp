// The agency folders by customer and by supplier: their queries, names and
// dates, their actions, and the statements' plans through the indexes.

#include "agency/parts.h"
#include "tests/agency/fixture.h"

namespace vuk::agency::test {
namespace {

// The folders are inserted out of order and mixed with ones that must stay out of the lists: CI02
// and GFAA have other type prefixes, and GESA 30 belongs to customer 41 and supplier 9. The rest
// share customer 40 and supplier 8, so the same rows are expected from both programs.
class ListsTest : public vuk::test::Arranged<AgencyTest> {
  protected:
    void arrange() override {
        addCustomer(40, "Juan perez");
        addSupplier(8, "Seguros del sur");
        addBroker(3, "corredor uno");
        // The one folder given dates; the date checks on its row read 5 March 2014 and 20 June
        // 2015 from here.
        addFolder({"GESA", 20, 40, 8, 3, {}, {}, {}, Date(2014, 3, 5), Date(2015, 6, 20)});
        addFolder({"GESA", 10, 40, 8, 3});
        addFolder({"GEPR", 100, 40, 8, 0});
        addFolder({"GE  ", 1, 40, 8});
        addFolder({"GEZZ", 1, 40, 8});
        addFolder({"CI02", 10, 40, 8});
        addFolder({"GFAA", 10, 40, 8});
        addFolder({"GESA", 30, 41, 9});
    }
    // Enters the value and leaves the field, which loads the list, then clears the log, so that
    // calls() and errors() hold just what the test does afterwards.
    Driver opened(const char* program, const char* key, const char* value) {
        Driver d = Driver::launch(program);
        d.focus(key).type(key, value).tab();
        clearLog();
        return d;
    }
};

TEST_F(ListsTest, BothListTheAgencyRangeByTypeAndNumber) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Five of the eight folders. GESA 10 was inserted after GESA 20 but comes before it, and GEPR
    // 100 precedes GESA 10 because the type sorts before the number.
    const QStringList expected{"GE 1", "GEPR 100", "GESA 10", "GESA 20", "GEZZ 1"};
    for (auto [program, key, value] :
         {std::tuple{"wtragecl", "Cliente", "40"}, std::tuple{"wtragepr", "Proveedor", "8"}}) {
        Driver d = Driver::launch(program);
        // Opened at once with 0: nothing, and the no-rows message.
        EXPECT_EQ(d.rows(), 0) << program;
        EXPECT_EQ(d.statusLine(), QString::fromUtf8(kNoRows)) << program;
        d.focus(key).type(key, value).tab();
        EXPECT_EQ(listed(d), expected) << program;
        const int r = 3;  // GESA 20
        // Finds the column by its variable, so moving a column does not break these checks; an
        // unknown name gives a text that fails the comparison and explains itself.
        const auto shown = [&](const char* var) {
            for (size_t c = 0; c < d.list().columns().size(); ++c)
                if (d.list().columns()[c].var == QLatin1String(var))
                    return d.list().shownCell(r, int(c)).trimmed();
            return QString("<no column>");
        };
        EXPECT_EQ(shown("CarpFchIni"), "05/03/2014") << program;
        EXPECT_EQ(shown("CarpFch1"), "20/06/15") << program;
        EXPECT_EQ(shown("NomCli"), "JUAN PEREZ") << program;
        EXPECT_EQ(shown("NomAcr"), "SEGUROS DEL SUR") << program;
        EXPECT_EQ(shown("NomCor"), "CORREDOR UNO") << program;
        // The empty date shows blank.
        EXPECT_EQ(d.list().shownCell(2, 8).trimmed(), "") << program;
        d.close();
    }
}

TEST_F(ListsTest, TheActionsOfTheCustomerAndTheSupplierList) {
    VUK_SKIP_WITHOUT_ENGINE();
    {
        Driver d = opened("wtragecl", "Cliente", "40");
        d.click("Agregar");
        EXPECT_EQ(calls(), QStringList({"pgvifurc(|0|INS)"}));
        clearLog();
        svc.boxAnswers = {kAnswerYes};
        // The rows are GE 1, GEPR 100, GESA 10 and GESA 20. The calls come in row order, and the 5
        // on GEPR 100 leaves neither a call nor an error.
        d.option(0, '1').option(1, '5').option(2, 'C').option(3, '6').enter();
        EXPECT_EQ(calls(), QStringList({"pgvifurc(GE|1|UPD)", "wctagest(40|GESA|10)",
                                        "pgvifurc(GESA|20|DLT)"}));
        EXPECT_TRUE(errors().isEmpty());
        EXPECT_EQ(svc.boxes.at(0).title, QString::fromUtf8("Trabajar con Clientes Gestoría"));
        // 'ELEGIR' acts only in the key field; the picker's 0 is stored.
        clearLog();
        d.focusGrid().key(Key::F4);
        EXPECT_TRUE(calls().isEmpty());
        d.focus("Cliente").key(Key::F4);
        EXPECT_EQ(calls(), QStringList({"wseldeud(0)"}));
        EXPECT_EQ(d.value("Cliente").toInt(), 0);
        // Leaving the field reloads for customer 0, which no folder here has; the account then has
        // no customer to open and reports it.
        d.tab();
        EXPECT_EQ(d.rows(), 0);
        clearLog();
        EXPECT_TRUE(d.menu("Cuenta"));
        EXPECT_EQ(errors(), QStringList{"Debe Seleccionar un Cliente"});
        d.close();
    }
    {
        Driver d = opened("wtragepr", "Proveedor", "8");
        EXPECT_EQ(d.screen().button("Cuenta"), nullptr);
        // The supplier list has no account, so C on GE 1 leaves no call and no error; only the 4
        // on GEPR 100 opens a program.
        d.option(0, 'C').option(1, '4').enter();
        EXPECT_EQ(calls(), QStringList({"wtragesp(GEPR|100)"}));
        EXPECT_TRUE(errors().isEmpty());
        clearLog();
        d.focus("Proveedor").key(Key::F4);
        EXPECT_EQ(calls(), QStringList({"wselacre(0)"}));
    }
}

TEST_F(ListsTest, AWorkstationWithoutABranchUsesBothLists) {
    VUK_SKIP_WITHOUT_ENGINE();
    Session s = Context::instance().session();
    s.branch = 0;
    Context::instance().setSession(s);
    for (const char* program : {"wtragecl", "wtragepr"}) {
        Driver d = Driver::launch(program);
        EXPECT_TRUE(d.open()) << program;
        EXPECT_TRUE(errors().isEmpty()) << program;
    }
}

TEST_F(ListsTest, TheListsReadThroughTheirIndexes) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Each program is paired with the index that its plan must name; renaming an index in the
    // schema means changing it here too.
    for (auto [program, index] :
         {std::pair{"wtragecl", "folder_cli"}, std::pair{"wtragepr", "folder_acr"}}) {
        Driver d = Driver::launch(program);
        const QString text =
            vuk::test::planOf(*db, QString::fromLatin1(program), {"40"}, {"seqscan", "bitmapscan"});
        EXPECT_TRUE(text.contains(QLatin1String(index), Qt::CaseInsensitive))
            << program << " " << text.toStdString();
        d.close();
    }
}

}  // namespace
}  // namespace vuk::agency::test
