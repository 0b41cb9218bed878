// The users, workstations and menus reports, each rendered to files and
// read back.

#include "reports_fixture.h"

namespace vuk::outtest {
namespace {

TEST_F(Reports, WorkstationsByBranchWithTheirUsers) {
    exec("DELETE FROM PUESUC");
    exec("DELETE FROM LOGIN");
    exec("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (2, ?)", {Text(25, u"SUCURSAL NORTE")});
    user(5, "ANA", Date(), Date());
    workstation("CAJA1", "Caja principal", 1, 1);
    workstation("CAJA2", "Caja de mostrador", 5, 2);
    workstation("DEPO1", "Depósito", 9, 0);  // a user that does not exist
    workstation("ADMIN", "Administración", 5, 1);

    const QStringList want{
        "Puesto;Descripción;Usr.;Usuario",
        "Sin sucursal asignada;;;",
        "DEPO1;Depósito;9;",
        "Total Sin sucursal asignada;1;;",
        "Sucursal 001  CASA CENTRAL;;;",
        "ADMIN;Administración;5;ANA",
        "CAJA1;Caja principal;1;SUPERVISOR",
        "Total Sucursal 001  CASA CENTRAL;2;;",
        "Sucursal 002  SUCURSAL NORTE;;;",
        "CAJA2;Caja de mostrador;5;ANA",
        "Total Sucursal 002  SUCURSAL NORTE;1;;",
        "Total de puestos;4;;",
    };
    EXPECT_EQ(csvLines(toFile("rpuestos", "XLS", "puestos.csv", "CSV")), want);

    if (!test::pythonWithOpenpyxl().isEmpty()) {
        const auto rows = xlsxRows(toFile("rpuestos", "XLS", "puestos.xlsx", "XLS"));
        ASSERT_GE(rows.size(), 8);
        EXPECT_EQ(rows[0], QStringList{"Listado de Puestos de Trabajo"});
        EXPECT_EQ(rows[1], QStringList{"Comercial del Sur S.A."});
        const int head =
            int(rows.indexOf(QStringList({"Puesto", "Descripción", "Usr.", "Usuario"})));
        ASSERT_GT(head, 0);
        EXPECT_EQ(rows[head + 2], QStringList({"DEPO1", "Depósito", "9"}));
        EXPECT_EQ(rows.last(), QStringList({"Total de puestos", "4"}));
    }
    const QString text = pdfOf("rpuestos", "XLS");
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains("Listado de Puestos de Trabajo"));
        EXPECT_TRUE(text.contains("Emitido por SUPERVISOR en CAJA1"));
        EXPECT_TRUE(text.contains("Página 1 de 1"));
    }
}

TEST_F(Reports, MenusWithTheirOptionsAndEmptyMenus) {
    exec("DELETE FROM OPCION");
    exec("DELETE FROM VUKMEN");
    const auto menu = [&](int code, const char* name) {
        exec("INSERT INTO VUKMEN (MenuCod, MenuNom) VALUES (?, ?)",
             {code, Text(30, QString::fromUtf8(name))});
    };
    const auto option = [&](int m, int o, const char* name, const char* prg, const char* help) {
        exec(
            "INSERT INTO OPCION (MenuCod, MenuOpt, MenuOptNom, MenuOptPrg, MenuOptHlp, "
            "MenuOptIco) VALUES (?, ?, ?, ?, ?, ?)",
            {m, o, Text(30, QString::fromUtf8(name)), Text(10, QString::fromUtf8(prg)),
             Text(70, QString::fromUtf8(help)), Text(40)});
    };
    menu(30, "Vacio");
    menu(10, "Referencias");
    option(10, 2, "Monedas", "wmonedas", "");
    option(10, 1, "Paises", "wpaises", "Trabajar con Paises");
    menu(20, "Ventas");
    option(20, 1, "Consola de ventas", "wconven", "");

    const QStringList want{
        "Opc.;Descripción;Programa;Ayuda",
        "Menú 10  Referencias;;;",
        "1;Paises;wpaises;Trabajar con Paises",
        "2;Monedas;wmonedas;",
        "2 opciones;;;",
        "Menú 20  Ventas;;;",
        "1;Consola de ventas;wconven;",
        "1 opción;;;",
        "Menú 30  Vacio;;;",
        ";(sin opciones);;",
        "Sin opciones;;;",
    };
    EXPECT_EQ(csvLines(toFile("rmenus", "XLS", "menus.csv", "CSV")), want);
    if (!test::pythonWithOpenpyxl().isEmpty()) {
        const auto rows = xlsxRows(toFile("rmenus", "XLS", "menus.xlsx", "XLS"));
        EXPECT_TRUE(rows.contains(QStringList({"1", "Paises", "wpaises", "Trabajar con Paises"})));
        EXPECT_EQ(rows.last(), QStringList{"Sin opciones"});
    }
    const QString text = pdfOf("rmenus", "XLS");
    if (!text.isEmpty()) {
        EXPECT_TRUE(text.contains("Listado de Menús y Opciones"));
    }
}

TEST_F(Reports, UsersActiveAndDeactivatedWithTheirWorkstations) {
    exec("DELETE FROM PUESUC");
    exec("DELETE FROM LOGIN");
    user(5, "ANA", Date(2026, 11, 15), Date());
    user(7, "BETO", Date(2024, 1, 2), Date(2025, 3, 1));
    workstation("CAJA1", "Caja principal", 1, 1);
    workstation("CAJA2", "Caja de mostrador", 5, 1);
    workstation("ADMIN", "Administración", 5, 1);

    const QStringList want{
        "Cód.;Usuario;Clave del;Baja;Puestos;Puesto",
        "Activos;;;;;",
        "1;SUPERVISOR;;;1;CAJA1",
        "5;ANA;15/11/2026;;2;ADMIN",
        "Total Activos;2;;;;",
        "Bajas;;;;;",
        "7;BETO;02/01/2024;01/03/2025;0;",
        "Total Bajas;1;;;;",
        "Total General;3;;;;",
    };
    EXPECT_EQ(csvLines(toFile("rusuario", "XLS", "usuarios.csv", "CSV")), want);

    // Its caller previews it: "SCR".
    QStringList previewed;
    setPreviewHook([&](Preview& p) {
        for (const QStringList& page : p.report().pageTexts(60)) previewed += page;
    });
    call("rusuario", {"SCR"});
    EXPECT_TRUE(previewed.contains(QRegularExpression("^ +5 ANA +15/11/2026 +2 ADMIN$")))
        << previewed.join("\n").toStdString();
    pdfOf("rusuario", "XLS");
}

}  // namespace
}  // namespace vuk::outtest
