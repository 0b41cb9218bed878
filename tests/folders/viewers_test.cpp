// What the folder query opens: each family's viewer, the folder's expense
// items and its family's report; and a customer's folders.

#include "framework/frames/record.h"
#include "framework/output/report.h"
#include "tests/folders/fixture.h"

namespace vuk::folders::test {
namespace {

class ViewersTest : public FoldersTest {
  protected:
    void fill() override {
        addSupplier(77, "PROVEEDOR SETENTA Y SIETE");
        exec("INSERT INTO DEUDOR (Nro_deudor, Nom_deudor) VALUES (40, 'CLIENTE CUARENTA')");
        exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo) VALUES (91, 'PRUEBA', 'P$')");
        const F folders[] = {
            {"CI02", 5, "IMPORTA", 0, 1, "ORDC", 3, 77},
            {"CE01", 3, "EXPORTA", 1, 0, "PEDI", 12, 40},
            {"PRES", 8, "PRESUPUESTO", -1},
            {"ORDP", 9, "ORDEN", 3, 0, {}, 0, 0, kToday, 0, "12.5"},
            {"GESA", 4, "POLIZA", 0, 0, {}, 0, 0, kToday, 40},
            {"GEIM", 2, "IMPUESTO", 0, 0, {}, 0, 0, kToday, 40},
            {"XX99", 6, "OTRA", 2, 0, {}, 0, 0, kToday, 41},
        };
        for (const F& f : folders) addFolder(f);
        exec("UPDATE FOLDER SET CarpFchIni = ? WHERE CarpTipo = 'GESA'", {Date(2026, 3, 1)});
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuTotal, CarpTipo) VALUES "
            "('PRESUP', 8, 40, 1234.5, 'PRES')");
        exec(
            "INSERT INTO DOCUME (DocuTip, DocuNro, Nro_deudor, DocuTotal) VALUES ('FC', 8, 41, 9)");
    }
};

TEST_F(ViewersTest, EachFamilysViewerShowsItsColumnsAndChangesNothing) {
    VUK_SKIP_WITHOUT_ENGINE();
    struct Case {
        const char* program;
        const char* type;
        int number;
        std::vector<std::pair<const char*, const char*>> shown;  // variable, text
    };
    const Case cases[] = {
        {"wvercimp",
         "CI02",
         5,
         {{"CarpDes1", "IMPORTA"},
          {"EstadoTx", "Pendiente"},
          {"Des_deposi", "DEPOSITO CENTRAL"},
          {"CarpDTipo", "ORDC"},
          {"CarpDNro", "3"},
          {"Nom_acreed", "PROVEEDOR SETENTA Y SIETE"}}},
        {"wvercexp",
         "CE01",
         3,
         {{"EstadoTx", "Embarcada"},
          {"CarpDTipo", "PEDI"},
          {"CarpDNro", "12"},
          {"Nom_deudor", "CLIENTE CUARENTA"}}},
        {"wverpres",
         "PRES",
         8,
         {{"CarpDes1", "PRESUPUESTO"},
          {"CarpStat", "-1"},
          {"PCliente", "40"},
          {"PNombre", "CLIENTE CUARENTA"},
          {"PTotal", "1234.50"}}},
        {"wverordp", "ORDP", 9, {{"EstadoTx", "Clearing"}, {"Carpimputa", "12.50"}}},
        {"wverccca", "XX99", 6, {{"CarpDes1", "OTRA"}, {"EstadoTx", "Baja"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        host.script(c.program, [&](Driver& r) {
            EXPECT_EQ(r.screen().mode(), "DSP");
            EXPECT_EQ(r.text("CarpTipo") + " " + r.text("CarpNro"),
                      QString(c.type) + " " + QString::number(c.number));
            for (const auto& [var, text] : c.shown) EXPECT_EQ(r.text(var), text) << var;
            EXPECT_FALSE(r.screen().type("CarpDes1", "CAMBIADA"));
            // Nothing to move to: the viewer stays on its folder.
            r.record().next();
            r.record().last();
            EXPECT_EQ(r.text("CarpNro"), QString::number(c.number));
            r.close();
        });
        Value tipo = Value(Text(4, QString(c.type))), nro = Value(c.number);
        call(c.program, {tipo, nro});
        EXPECT_EQ(tipo.str() + " " + nro.str(), QString(c.type) + " " + QString::number(c.number));
        EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    }
    EXPECT_EQ(columnOf("CarpDes1", "CI02", 5), "IMPORTA");
    // A folder gone meanwhile: said, and the viewer does not open on the next one.
    host.script("wverccca", [](Driver& r) { ADD_FAILURE() << r.text("CarpNro").toStdString(); });
    Value tipo = Value(Text(4, u"XX99")), nro = Value(5);
    call("wverccca", {tipo, nro});
    EXPECT_EQ(errors(), QStringList{"La carpeta ya no existe: otro puesto la eliminó"});
    EXPECT_EQ(nro.toInt(), 5);
}

TEST_F(ViewersTest, TheExpenseItemsOfOneFolder) {
    VUK_SKIP_WITHOUT_ENGINE();
    exec("INSERT INTO PRRUBR (CRubCod, CRubDesc, CRubSis) VALUES (4, 'FLETE MARITIMO', 'CEX')");
    exec("INSERT INTO PRRUBR (CRubCod, CRubDesc, CRubSis) VALUES (2, 'SEGURO', '')");
    exec(
        "INSERT INTO CARRUB (CarpTipo, CarpNro, CRubSis, CRubCod, CRubImpo, CRubMone) VALUES "
        "('ORDP', 9, 'CEX', 4, 350, 91), ('ORDP', 9, 'CEX', 2, 20, 1), ('ORDP', 10, 'CEX', 2, 5, "
        "1)");
    host.script("wverrubc", [](Driver& l) {
        EXPECT_EQ(l.text("FTipo") + " " + l.text("FNro"), "ORDP 9");
        QStringList rows;
        for (int r = 0; r < l.rows(); ++r)
            rows << l.cell(r, "CRubCod") + " " + l.cell(r, "CRubDesc") + " " +
                        l.cell(r, "CRubImpo") + " " + l.cell(r, "Simbolo_mo");
        EXPECT_EQ(rows, QStringList({"2 SEGURO 20.00 $", "4 FLETE MARITIMO 350.00 P$"}));
        l.close();
    });
    call("wverrubc", {Value(Text(4, u"ORDP")), Value(9)});
}

TEST_F(ViewersTest, TheReportsOfTheFamilies) {
    VUK_SKIP_WITHOUT_ENGINE();
    addDocument("FC", 20, 77, 0, "800.00", "ORDP", 9, 91);
    addDocument("FC", 21, 77, 0, "100.00", "ORDP", 9);
    QString medium = "SCR";
    Registry::instance().intercept("wmedio", [&](Args& a) { a[2] = medium; });
    std::vector<QStringList> pages;
    setPreviewHook([&](Preview& p) { pages = p.report().pageTexts(60); });
    struct Case {
        const char* program;
        std::vector<Value> args;
        const char* heading;
    };
    const Case cases[] = {
        {"wrordp", {Value(9)}, "Carpeta ORDP 9"},
        {"wcccareportes", {Value(Text(4, u"ORDP")), Value(9)}, "Carpeta ORDP 9"},
        {"wcarpdaot", {Value(Text(4, u"ORDP")), Value(9)}, "Carpeta ORDP 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        pages.clear();
        clearLog();
        std::vector<Arg> args(c.args.begin(), c.args.end());
        call(c.program, args);
        EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
        ASSERT_EQ(pages.size(), 1u);
        const QString text = pages.front().join('\n');
        for (const char* part : {c.heading, "ORDEN", "3 Clearing", "Imputación: 12.50",
                                 "Total Documentos de compra P$", "800.00", "100.00"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n"
                                                                << text.toStdString();
    }
    // No destination: said, nothing printed. Number 0 or no folder: said.
    medium = "";
    pages.clear();
    clearLog();
    call("wrordp", {Value(9)});
    call("wrordp", {Value(0)});
    call("wcccareportes", {Value(Text(4, u"ORDP")), Value(99)});
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(errors(),
              QStringList({"Debe Seleccionar Medio de Emisión", "Debe seleccionar una carpeta",
                           "La carpeta ya no existe: otro puesto la eliminó"}));
}

TEST_F(ViewersTest, ACustomersFolders) {
    VUK_SKIP_WITHOUT_ENGINE();
    host.script("wclifolder", [](Driver& l) {
        EXPECT_EQ(l.text("Cliente"), "40");
        EXPECT_EQ(l.text("Nom_deudor"), "CLIENTE CUARENTA");
        QStringList rows;
        for (int r = 0; r < l.rows(); ++r)
            rows << QStringList({l.cell(r, "CarpTipo"), l.cell(r, "CarpNro"), l.cell(r, "CarpDes1"),
                                 l.cell(r, "CarpStat"), l.list().shownCell(r, 4)})
                        .join('|');
        EXPECT_EQ(rows,
                  QStringList({"GEIM|2|IMPUESTO|0|          ", "GESA|4|POLIZA|0|01/03/2026"}));
        l.close();
    });
    Value customer = Value(40);
    call("wclifolder", {customer});
    EXPECT_EQ(customer.toInt(), 40);
    // Customer 0 has no folders, though most folders name none.
    host.script("wclifolder", [](Driver& l) {
        EXPECT_EQ(l.rows(), 0);
        l.close();
    });
    call("wclifolder", {Value(0)});
    const QString plan = planOf("wclifolder", {"40"}, {"seqscan", "bitmapscan"});
    EXPECT_TRUE(plan.contains("folder_cli", Qt::CaseInsensitive)) << plan.toStdString();
}

}  // namespace
}  // namespace vuk::folders::test
