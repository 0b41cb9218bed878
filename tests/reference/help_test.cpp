// Help pages generated from the screens' declarations: Ayuda gives the
// screen's page, F1 the page of the field or column under the cursor, and
// a page of the project's own replaces the generated one for its number.

#include "framework/frames/help.h"

#include <QRegularExpression>

#include "framework/frames/picker.h"
#include "tests/reference/geo_fixture.h"

namespace vuk::reftest {
namespace {

// The page as a person reads it.
QString readable(const QString& html) {
    QString s = html;
    s.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s.simplified();
}

class Help : public GeoTest {
  protected:
    HelpServices::Page last() const {
        EXPECT_FALSE(svc.pages.empty());
        return svc.pages.empty() ? HelpServices::Page{} : svc.pages.back();
    }
    static void has(const QString& page, const QStringList& parts) {
        for (const QString& p : parts)
            EXPECT_TRUE(page.contains(p)) << "lacks: " << p.toStdString() << "\n"
                                          << page.toStdString();
    }
};

TEST_F(Help, AyudaShowsTheScreensPageFromItsDeclaration) {
    Driver d = Driver::launch("wpaises");
    d.click("Ayuda");
    const auto p = last();
    EXPECT_EQ(p.context, 262563);
    EXPECT_EQ(p.topic, "");
    const QString page = readable(p.page);
    has(page,
        {
            "Trabajar con Paises",
            "Programa WPaises, contexto de ayuda 262563",
            // filters with their help topics and what they do
            "Código >= Codpai número de 3 dígitos lista desde este valor",
            "Nombre : : Nompai 30 caracteres en mayúsculas lista lo que comienza con este texto",
            // the grid's columns with their help numbers
            "Op. 1 carácter en mayúsculas código de opción 262563",
            "Cód. número de 3 dígitos sólo lectura 327685",
            "Descripción 30 caracteres, en mayúsculas sólo lectura 327686",
            "MTSS número de 5 dígitos sólo lectura 329424",
            "Sufijo 2 caracteres sólo lectura 262563",
            // the option codes
            "1 Modifica el Item Seleccionado",
            "otro muestra «Opción Desconocida»",
            // the buttons that show, with their tooltips
            "Agregar Ingresar Datos Agregar",
            "Imprimir Emite Reportes Imprimir",
            "Salir Vuelve al Diálogo Anterior cierra la pantalla",
            "Renovar Refrescar Pantalla vuelve a leer la grilla",
            // keys and menu commands
            "F1 ayuda sobre el campo bajo el cursor",
            "F2 Panel Id On/Off",
            "F3 Imprimir",
            "F4 Elegir",
            "F5 vuelve a leer la grilla desde la primera fila",
            "F6 Agregar",
            "F7 página anterior de la grilla",
            "F8 página siguiente de la grilla",
            "Comando Panel Id On/Off Agregar Imprimir Editar Visualizar Eliminar Elegir",
        });
    // Hidden buttons are not offered.
    EXPECT_FALSE(page.contains("Ver Información")) << page.toStdString();
    EXPECT_FALSE(page.contains("F9"));
}

TEST_F(Help, F1GivesThePageOfTheFieldOrColumnUnderTheCursor) {
    Driver d = Driver::launch("wpaises");
    d.focus("Nompai").key(Key::F1);
    auto p = last();
    EXPECT_EQ(p.context, 262563);
    EXPECT_EQ(p.topic, "Nompai");
    has(readable(p.page), {"Campo «Nombre : :» (tema Nompai, contexto de ayuda 262563)"});

    // In the grid, the column's own number.
    d.focusGrid(0).key(Key::Right).key(Key::F1);
    p = last();
    EXPECT_EQ(p.context, 327685);
    EXPECT_EQ(p.topic, "Cod_pais");
    has(readable(p.page), {"Columna «Cód.» de la grilla (contexto de ayuda 327685)",
                           "Programa WPaises, contexto de ayuda 327685"});
    d.key(Key::Right).key(Key::Right).key(Key::F1);
    EXPECT_EQ(last().context, 329424);
    EXPECT_EQ(last().topic, "PaiMTSS");
}

TEST_F(Help, EachScreensOwnOptionsAndButtons) {
    Driver dep = Driver::launch("wdeparta");
    dep.click("Ayuda");
    has(readable(last().page),
        {"1 Modifica el Item Seleccionado", "6 Eliminar Información", "otro no hace nada",
         "Eliminar Eliminar Información (6)", "Contexto de ayuda",
         "Código número de 3 dígitos sólo lectura 327687"});
    EXPECT_EQ(last().context, 262548);
    Driver loc = Driver::launch("wlocalid");
    loc.click("Ayuda");
    has(readable(last().page),
        {"Trabajar con Localidades",
         "Comando Panel Id On/Off Imprimir Agregar Editar Visualizar Eliminar Elegir",
         "MTSS número de 4 dígitos sólo lectura 329423"});
}

TEST_F(Help, APickersPageTellsHowToChoose) {
    host.script("wseldpto", [this](Driver& d) {
        d.key(Key::F1);
        has(readable(last().page),
            {"Seleccionar Departamento", "Enter confirma la fila actual", "Escribir en la grilla",
             "Confirmar Elegir el Item Seleccionado confirma"});
    });
    Value v = 0;
    call("wseldpto", {v});
    EXPECT_EQ(svc.pages.size(), 1u);
}

TEST_F(Help, AProjectPageForANumberReplacesTheGeneratedOne) {
    registerHelpPage(262548, "<h1>Departamentos</h1><p>Los 19 departamentos.</p>");
    Driver d = Driver::launch("wdeparta");
    d.click("Ayuda");
    EXPECT_EQ(last().page, "<h1>Departamentos</h1><p>Los 19 departamentos.</p>");
    // Numbers without a page of their own keep the generated one.
    d.focusGrid(0).key(Key::Right).key(Key::F1);
    EXPECT_EQ(last().context, 327687);
    has(readable(last().page), {"Trabajar con Departamentos"});
    registerHelpPage(262548, QString());
    d.click("Ayuda");
    has(readable(last().page), {"Trabajar con Departamentos"});
}

TEST(HelpMasks, ReadAsAPersonWould) {
    const std::pair<const char*, const char*> cases[] = {
        {"999", "número de 3 dígitos"},
        {"9", "número de 1 dígito"},
        {"9999999.99", "número de 7 dígitos y 2 decimales"},
        {"9,999,999.99", "número de 7 dígitos y 2 decimales, con separador de miles"},
        {"-99,999,999.99", "número de 8 dígitos y 2 decimales, con separador de miles, con signo"},
        {"!", "1 carácter en mayúsculas"},
        {"!!!!", "4 caracteres en mayúsculas"},
        {"XX", "2 caracteres"},
        {"99/99/9999", "fecha dd/mm/aaaa"},
        {"99/99/99", "fecha dd/mm/aa"},
        {"X9!", "formato \"X9!\""},
    };
    for (const auto& [mask, text] : cases) EXPECT_EQ(describeMask(mask), text) << mask;
}

}  // namespace
}  // namespace vuk::reftest
