// The countries, departments and localities reports rendered to files and
// read back, and the countries list printing, previewing and exporting its
// report.

#include <QPrinter>

#include "reports_fixture.h"

namespace vuk::outtest {
namespace {

using ui::Driver;

TEST_F(Reports, CountriesDepartmentsAndLocalities) {
    exec("DELETE FROM PAISES");
    exec("DELETE FROM DEPART");
    for (auto [code, name, mtss, suffix] : {std::tuple{858, "URUGUAY", 0, "UY"},
                                            {32, "ARGENTINA", 100, "AR"},
                                            {76, "BRASIL", 200, "BR"},
                                            {600, "PARAGUAY", 0, "PY"}})
        exec("INSERT INTO PAISES (Cod_pais, Des_pais, PaiMTSS, PaisSufijo) VALUES (?, ?, ?, ?)",
             {code, Text(30, QString::fromUtf8(name)), mtss, Text(2, QString::fromUtf8(suffix))});
    for (auto [code, name, mtss] : {std::tuple{10, "MONTEVIDEO", 10},
                                    {1, "ARTIGAS", 1},
                                    {30, "OTRO", 30},
                                    {31, "EXTERIOR", 99}})
        exec("INSERT INTO DEPART (Cod_dep, Des_dep, DepMTSS) VALUES (?, ?, ?)",
             {code, Text(30, QString::fromUtf8(name)), mtss});
    for (auto [code, name, mtss] : {std::tuple{2, "LAS PIEDRAS", 2020}, {1, "CIUDAD VIEJA", 1010}})
        exec("INSERT INTO LOCALI (Cod_loc, Des_loc, LocMTSS) VALUES (?, ?, ?)",
             {code, Text(30, QString::fromUtf8(name)), mtss});

    EXPECT_EQ(csvLines(toFile("wrpaises", 0, "paises.csv", "CSV")),
              QStringList({"Código;Nombre;MTSS;Sufijo", "32;ARGENTINA;100;AR", "76;BRASIL;200;BR",
                           "600;PARAGUAY;0;PY", "858;URUGUAY;0;UY", "Total de países;4;;"}));
    // The departments of the list: none above 30.
    EXPECT_EQ(csvLines(toFile("wrdepart", "D", "deptos.csv", "CSV")),
              QStringList({"Código;Nombre;MTSS", "1;ARTIGAS;1", "10;MONTEVIDEO;10", "30;OTRO;30",
                           "Total de departamentos;3;"}));
    EXPECT_EQ(csvLines(toFile("wrlocali", 0, "locali.csv", "CSV")),
              QStringList({"Código;Nombre;MTSS", "1;CIUDAD VIEJA;1010", "2;LAS PIEDRAS;2020",
                           "Total de localidades;2;"}));
    // wmedio was asked with the flag "S" and a blank destination.
    EXPECT_EQ(callsOf("wmedio").first(), QStringList({"Paises", "S", ""}));

    if (!test::pythonWithOpenpyxl().isEmpty()) {
        const auto rows = xlsxRows(toFile("wrpaises", 0, "paises.xlsx", "XLS"));
        EXPECT_EQ(rows[0], QStringList{"Listado de Países"});
        EXPECT_TRUE(rows.contains(QStringList({"858", "URUGUAY", "0", "UY"})));
        EXPECT_EQ(rows.last(), QStringList({"Total de países", "4"}));
    }
    for (const char* p : {"wrpaises", "wrdepart", "wrlocali"}) {
        const QString text = pdfOf(p, 0);
        if (!text.isEmpty()) {
            EXPECT_TRUE(text.contains("Comercial del Sur S.A.")) << p;
        }
    }
}

// From the countries list: Imprimir previews the report; the preview prints
// and exports; the same report goes to a file and to Excel.
TEST_F(OutputTest, TheCountriesListPrintsPreviewsAndExportsItsReport) {
    std::vector<QString> printed;
    setPrinterSetup([&](QPrinter& p, const QString&) {
        printed.push_back(path(QStringLiteral("impreso%1.pdf").arg(printed.size() + 1)));
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(printed.back());
    });
    QString choice;
    host.script("wmedio", [&](Driver& d) { d.click(choice); });
    struct Answer {
        QString name, format;
    };
    std::vector<Answer> answers;
    std::vector<std::pair<QString, QString>> offered;
    host.script("wexpxls", [&](Driver& d) {
        offered.emplace_back(d.text("Arc"), d.text("Fmt"));
        const Answer a = answers.front();
        answers.erase(answers.begin());
        d.type("Arc", a.name).type("Fmt", a.format).click("Confirmar");
    });
    int pages = 0;
    std::vector<report::Outcome> fromPreview;
    setPreviewHook([&](Preview& pv) {
        EXPECT_EQ(pv.report().title(), "Listado de Países");
        pages = pv.pageCount();
        fromPreview.push_back(pv.print());
        for (OutputFormat f : {OutputFormat::Xlsx, OutputFormat::Csv, OutputFormat::Pdf})
            fromPreview.push_back(pv.exportTo(Output::toFile("desde_vista", f)));
    });

    Driver list = Driver::launch("wpaises");
    ASSERT_TRUE(list.open());
    const int rows = list.rows();
    choice = "Pantalla";
    list.click("Imprimir");
    EXPECT_EQ(pages, 1);
    ASSERT_EQ(fromPreview.size(), 4u);
    for (const auto& o : fromPreview) EXPECT_TRUE(o.ok) << o.error.toStdString();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(test::readBytes(printed[0]).startsWith("%PDF"));
    if (test::havePdftotext()) {
        EXPECT_TRUE(test::pdfText(printed[0]).contains(QRegularExpression("858 +URUGUAY")));
    }
    EXPECT_EQ(files(), QStringList({"desde_vista.csv", "desde_vista.pdf", "desde_vista.xlsx",
                                    "impreso1.pdf"}));
    EXPECT_EQ(list.rows(), rows) << "the list is not reloaded";

    // The printer straight from the destination dialog.
    choice = "Impresora";
    list.click("Imprimir");
    EXPECT_EQ(printed.size(), 2u);

    // Excel: an XLSX opened with the desktop's spreadsheet program.
    choice = "Excel";
    list.click("Imprimir");
    ASSERT_EQ(svc.opened.size(), 1u);
    EXPECT_TRUE(svc.opened[0].endsWith(".xlsx"));
    if (!test::pythonWithOpenpyxl().isEmpty()) {
        EXPECT_TRUE(xlsxRows(svc.opened[0]).contains(QStringList({"858", "URUGUAY", "0", "UY"})));
    }
    QFile::remove(svc.opened[0]);

    // A file, twice: the second is offered the first one's name and format.
    choice = "Archivo";
    answers = {{"paises", "CSV"}, {"paises.pdf", "PDF"}};
    list.click("Imprimir");
    list.click("Imprimir");
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1], std::make_pair(QStringLiteral("paises.csv"), QStringLiteral("CSV")));
    EXPECT_EQ(csvLines(path("paises.csv")).last(), "Total de países;1;;");
    EXPECT_TRUE(test::readBytes(path("paises.pdf")).startsWith("%PDF"));

    // Leaving the destination dialog prints nothing.
    choice = "Salir";
    const auto before = files();
    list.click("Imprimir");
    EXPECT_EQ(svc.lastError(), "Debe Seleccionar Medio de Emisión");
    EXPECT_EQ(files(), before);
    EXPECT_EQ(printed.size(), 2u);
}

}  // namespace
}  // namespace vuk::outtest
