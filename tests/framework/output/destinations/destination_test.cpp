// The destination dialog, the export file dialog, and what their callers
// hand report programs for each destination.

#include <QDir>
#include <QFile>

#include "output_fixture.h"

namespace vuk::outtest {
namespace {

using ui::Driver;

// ---------------------------------------------------------------- wmedio

class Wmedio : public OutputTest {
  protected:
    // Calls wmedio as a list screen does, the dialog driven by `act`.
    QString choose(const QString& flag, std::function<void(Driver&)> act) {
        host.script("wmedio", [this, act](Driver& d) {
            shown.clear();
            for (const ui::Button& b : d.screen().buttons())
                if (b.shown) shown << b.name;
            act(d);
        });
        Value dest{Text(3)};
        call("wmedio", {"Menus", flag, dest});
        return dest.text().padded();
    }
    QStringList shown;
};

TEST_F(Wmedio, EachChoiceGivesItsCodeAndLeavingGivesBlanks) {
    struct Case {
        const char* flag;
        const char* how;  // a button, "menu:" an entry, "Esc", "AltC"
        const char* code;
    };
    const Case cases[] = {
        {"S", "Pantalla", "SCR"},
        {"S", "Impresora", "PRN"},
        {"S", "Archivo", "XLS"},
        {"S", "Excel", "MSE"},
        {"N", "Pantalla", "SCR"},
        {"N", "Impresora", "PRN"},
        {"S", "Salir", "   "},
        {"N", "Esc", "   "},
        {"S", "AltC", "SCR"},
        {"S", "menu:Excel", "MSE"},
        // Without the "S" there is no file or Excel, not even by the menu.
        {"N", "menu:Archivo", "   "},
        {"N", "menu:Excel", "   "},
        {"N", "Archivo", "   "},
    };
    for (const Case& c : cases) {
        const QString how = QString::fromUtf8(c.how);
        const QString got = choose(c.flag, [&](Driver& d) { d.act(how); });
        EXPECT_EQ(got, QString::fromUtf8(c.code)) << c.flag << " " << c.how;
    }
    EXPECT_TRUE(svc.errors.empty()) << "the caller, not the dialog, says nothing was chosen";
}

TEST_F(Wmedio, OffersFilesAndExcelOnlyWithS) {
    choose("S", [](Driver& d) { d.close(); });
    EXPECT_EQ(shown, QStringList({"Pantalla", "Impresora", "Archivo", "Excel", "Salir", "Ayuda"}));
    choose("N", [](Driver& d) { d.close(); });
    EXPECT_EQ(shown, QStringList({"Pantalla", "Impresora", "Salir", "Ayuda"}));
}

TEST_F(Wmedio, OpensOnPantallaAndEnterTakesTheFocusedButton) {
    const QString got = choose("S", [](Driver& d) {
        const ui::Focus f = d.screen().focus();
        ASSERT_EQ(f.kind, ui::Focus::Button);
        EXPECT_EQ(d.screen().buttons()[size_t(f.index)].name, "Pantalla");
        d.tab().enter();  // Impresora
    });
    EXPECT_EQ(got, "PRN");
}

// ---------------------------------------------------------------- wexpxls

class Wexpxls : public OutputTest {
  protected:
    // Calls wexpxls with a name and format by reference.
    std::pair<QString, QString> ask(const QString& name, const QString& format,
                                    std::function<void(Driver&)> act) {
        host.script("wexpxls", std::move(act));
        Value arc{Text(40, name)}, fmt{Text(3, format)};
        call("wexpxls", {arc, fmt});
        return {arc.str(), fmt.str()};
    }
};

TEST_F(Wexpxls, StartsFromTheCallersNameAndFormatAndGivesBackTheFileName) {
    QString startArc, startFmt, folder;
    const auto got = ask("ventas", "CSV", [&](Driver& d) {
        startArc = d.text("Arc");
        startFmt = d.text("Fmt");
        folder = d.text("Carpeta");
        d.click("Confirmar");
    });
    EXPECT_EQ(startArc, "ventas");
    EXPECT_EQ(startFmt, "CSV");
    EXPECT_EQ(folder, QDir::toNativeSeparators(dir.path()));
    // The name comes back naming the file the export writes.
    EXPECT_EQ(got, std::make_pair(QStringLiteral("ventas.csv"), QStringLiteral("CSV")));
}

TEST_F(Wexpxls, OffersTheFiveFormatsAndFillsTheFormatFromTheName) {
    QStringList offered;
    QString startFmt;
    ask("saldos.pdf", "", [&](Driver& d) {
        for (const auto& [code, text] : d.field("Fmt").choices) offered << code;
        startFmt = d.text("Fmt");
        d.close();
    });
    EXPECT_EQ(offered, QStringList({"XLS", "CSV", "TXT", "RTF", "PDF"}));
    EXPECT_EQ(startFmt, "PDF");
    ask("", "", [&](Driver& d) {
        startFmt = d.text("Fmt");
        d.close();
    });
    EXPECT_EQ(startFmt, "XLS") << "a spreadsheet unless told otherwise";
}

TEST_F(Wexpxls, LeavingIsACancelBlankNameAndFormat) {
    const auto got = ask("ventas.xlsx", "XLS", [](Driver& d) { d.click("Salir"); });
    EXPECT_EQ(got, std::make_pair(QString(), QString()));
    EXPECT_TRUE(svc.errors.empty());
}

TEST_F(Wexpxls, TheLiteralFormsFixTheFormatAndGiveBackOnlyTheName) {
    for (const char* literal : {"TXT", "RTF"}) {
        host.script("wexpxls", [&](Driver& d) {
            EXPECT_EQ(d.text("Fmt"), literal);
            EXPECT_FALSE(d.field("Fmt").focusable()) << "the caller's own format";
            EXPECT_FALSE(d.screen().type("Fmt", "PDF"));
            d.type("Arc", "estado").click("Confirmar");
        });
        Value arc{Text(40)};
        call("wexpxls", {arc, Arg::byValue(Value(literal))});
        EXPECT_EQ(arc.str(), QStringLiteral("estado.") + QString::fromUtf8(literal).toLower());
    }
}

TEST_F(Wexpxls, RefusesWhatCannotBeExportedAndStaysOpen) {
    QFile old(path("viejo.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    struct Case {
        const char* name;
        const char* format;
        const char* message;
    };
    const Case cases[] = {
        {"", "XLS", "Debe Ingresar el Nombre del Archivo"},
        {"ventas.pdf", "CSV", "La extensión de ventas.pdf no corresponde al formato CSV"},
        {"../afuera", "XLS", "Nombre de archivo no válido: ../afuera.xlsx"},
        // 37 characters and ".xlsx" make 42: not cut, refused.
        {"planilla_de_ventas_del_mes_de_diciemb", "XLS",
         "El nombre planilla_de_ventas_del_mes_de_diciemb.xlsx pasa de 40 caracteres: elija un "
         "nombre más corto o un archivo de la carpeta de exportación"},
    };
    for (const Case& c : cases) {
        svc.errors.clear();
        bool open = false;
        ask(c.name, c.format, [&](Driver& d) {
            d.click("Confirmar");
            open = d.open();
            EXPECT_EQ(d.screen().focus().index, d.screen().fieldIndex("Arc")) << c.name;
            d.close();
        });
        EXPECT_TRUE(open) << c.name;
        EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message)) << c.name;
    }

    // An existing file: replaced only when the person says so.
    svc.boxAnswers = {kAnswerNo, kAnswerYes};
    bool open = false;
    const auto got = ask("viejo", "CSV", [&](Driver& d) {
        d.click("Confirmar");
        open = d.open();
        d.click("Confirmar");
    });
    EXPECT_TRUE(open);
    ASSERT_EQ(svc.boxes.size(), 2u);
    EXPECT_EQ(svc.boxes[0].text, "El archivo viejo.csv ya existe. ¿Lo reemplaza?");
    EXPECT_EQ(svc.boxes[0].style, kMsgYesNoDefNo);
    EXPECT_EQ(got.first, "viejo.csv");
}

TEST_F(Wexpxls, BrowsingKeepsNamesInsideTheExportDirectoryRelativeAndRefusesLongPaths) {
    QDir(dir.path()).mkpath("mes");
    // Beside the export directory: kept whole when it fits.
    const QString outside = QDir::cleanPath(dir.path() + "/../c.csv");
    svc.fileAnswers = {path("mes/cierre.pdf"),
                       "/otra/carpeta/muy/larga/de/la/red/de/la/empresa/cierre.csv", outside};
    std::vector<std::pair<QString, QString>> seen;
    ask("", "", [&](Driver& d) {
        for (int i = 0; i < 3; ++i) {
            d.key(ui::Key::F4);
            seen.emplace_back(d.text("Arc"), d.text("Fmt"));
        }
        d.close();
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(QStringLiteral("mes/cierre.pdf"), QStringLiteral("PDF")));
    // Too long for the name: refused with a message, the field as it was.
    EXPECT_EQ(seen[1], seen[0]);
    // (The third name may be refused after it where the temporary folder is deep.)
    ASSERT_GE(svc.errors.size(), 1u);
    EXPECT_TRUE(svc.errors[0].startsWith(
        "El nombre /otra/carpeta/muy/larga/de/la/red/de/la/empresa/cierre.csv pasa de 40"))
        << svc.errors[0].toStdString();
    if (outside.size() <= kExportNameWidth)
        EXPECT_EQ(seen[2], std::make_pair(outside, QStringLiteral("CSV")));
    else
        EXPECT_EQ(seen[2], seen[0]);
}

TEST_F(Wexpxls, NamesAreRelativeToTheInstallationsExportDirectory) {
    exec("UPDATE VUKINS SET InsDirExp = ? WHERE [Global] = 0", {Text(120, path("exportes"))});
    QString folder;
    ask("x", "CSV", [&](Driver& d) {
        folder = d.text("Carpeta");
        d.close();
    });
    EXPECT_EQ(folder, QDir::toNativeSeparators(path("exportes")));
    EXPECT_EQ(exportDirectory(), path("exportes"));
    EXPECT_TRUE(QDir(path("exportes")).exists());
}

// ---------------------------------------------------------------- callers

// The report program's trailing arguments for each destination and form,
// the export file dialog answering "ventas.xlsx" and "XLS" when it is asked.
TEST_F(OutputTest, EachDestinationGivesItsTrailingArguments) {
    struct Case {
        TailForm form;
        const char* out;
        QStringList tail;  // empty: the program is not called
        bool asksFile;
    };
    const QStringList none;
    const Case cases[] = {
        {TailForm::FileFormatDest, "SCR", {"", "", "SCR"}, false},
        {TailForm::FileFormatDest, "PRN", {"", "", "PRN"}, false},
        {TailForm::FileFormatDest, "MSE", {"", "MSE", "FIL"}, false},
        {TailForm::FileFormatDest, "XLS", {"ventas.xlsx", "XLS", "FIL"}, true},
        {TailForm::FileFormatDest, "FIL", {"ventas.xlsx", "XLS", "FIL"}, true},
        {TailForm::FileFormatDest, "TXT", {"ventas.xlsx", "TXT", "FIL"}, true},
        {TailForm::FileFormatDest, "EXC", {"", "MSE", "FIL"}, false},
        {TailForm::Dest, "SCR", {"SCR"}, false},
        {TailForm::Dest, "PRN", {"PRN"}, false},
        {TailForm::DestFileFormat, "SCR", {"SCR", "", ""}, false},
        {TailForm::DestFileFormat, "FIL", {"FIL", "ventas.xlsx", "XLS"}, true},
        {TailForm::DestFileFormat, "MSE", {"FIL", "Reporte por Tipos", "MSE"}, false},
        {TailForm::FileFormat, "MSE", {"", "MSE"}, false},
        {TailForm::FileFormat, "XLS", {"ventas.xlsx", "XLS"}, true},
    };
    auto& reg = Registry::instance();
    reg.intercept("rtest", [](Args&) {});
    // The dialog writes a format even for a literal: the caller keeps its own.
    reg.intercept("wexpxls", [](Args& a) {
        a[0] = "ventas.xlsx";
        a[1] = "XLS";
    });
    for (const Case& c : cases) {
        reg.clearLog();
        OutputChoice choice;
        choice.excelTitle = "Reporte por Tipos";
        choice.out = Value(c.out);
        EXPECT_TRUE(runReport("rtest", {7, "X"}, choice, c.form)) << c.out;
        const auto calls = callsOf("rtest");
        ASSERT_EQ(calls.size(), 1) << c.out;
        EXPECT_EQ(calls[0], QStringList({"7", "X"}) + c.tail) << c.out << " form " << int(c.form);
        EXPECT_EQ(callsOf("wexpxls").size(), c.asksFile ? 1 : 0) << c.out;
    }
    EXPECT_TRUE(svc.errors.empty());
}

TEST_F(OutputTest, NoDestinationShowsTheMessageAndRunsNothing) {
    Registry::instance().intercept("rtest", [](Args&) {});
    // Blank from the destination dialog...
    host.script("wmedio", [](Driver& d) { d.close(); });
    OutputChoice c;
    EXPECT_FALSE(askDestination("Puestos", false, c));
    EXPECT_EQ(svc.errors, std::vector<QString>{"Debe Seleccionar Medio de Emisión"});
    // ...or handed blank to the trailing arguments.
    for (TailForm f : {TailForm::FileFormatDest, TailForm::Dest}) {
        EXPECT_FALSE(runReport("rtest", {}, c, f));
    }
    EXPECT_EQ(svc.errors.size(), 3u);
    EXPECT_TRUE(callsOf("rtest").empty());
}

TEST_F(OutputTest, TheDestinationDialogIsAskedWithBlanksEveryTime) {
    int n = 0;
    host.script("wmedio", [&](Driver& d) { d.click(++n == 1 ? "Impresora" : "Pantalla"); });
    OutputChoice c;
    ASSERT_TRUE(askDestination("Menus", false, c));
    EXPECT_EQ(c.out.str(), "PRN");
    ASSERT_TRUE(askDestination("Menus", false, c));
    EXPECT_EQ(c.out.str(), "SCR");
    const auto calls = callsOf("wmedio");
    ASSERT_EQ(calls.size(), 2);
    for (const QStringList& a : calls) EXPECT_EQ(a, QStringList({"Menus", "N", ""}));
}

TEST_F(OutputTest, ACancelledFileDialogExportsNothing) {
    auto& reg = Registry::instance();
    reg.intercept("rtest", [](Args&) {});
    host.script("wexpxls", [](Driver& d) { d.close(); });
    OutputChoice c;
    c.out = Value("XLS");
    EXPECT_FALSE(runReport("rtest", {}, c, TailForm::FileFormatDest));
    EXPECT_TRUE(callsOf("rtest").empty());
    EXPECT_TRUE(svc.errors.empty()) << "silently";
    // The rich-text dialog says so.
    c.out = Value("RTF");
    c.sayNoFile = true;
    EXPECT_FALSE(runReport("rtest", {}, c, TailForm::FileFormatDest));
    EXPECT_EQ(svc.errors, std::vector<QString>{"Debe Seleccionar un Archivo"});
    EXPECT_TRUE(callsOf("rtest").empty());
    // Nothing was written either.
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(OutputTest, TheSecondExportIsOfferedTheFirstOnesNameAndFormat) {
    Registry::instance().intercept("rtest", [](Args&) {});
    std::vector<std::pair<QString, QString>> offered;
    int n = 0;
    host.script("wexpxls", [&](Driver& d) {
        offered.emplace_back(d.text("Arc"), d.text("Fmt"));
        if (++n == 1) d.type("Arc", "cobranza").type("Fmt", "PDF");
        d.click("Confirmar");
    });
    OutputChoice c;
    c.out = Value("XLS");
    ASSERT_TRUE(runReport("rtest", {}, c, TailForm::FileFormatDest));
    ASSERT_TRUE(runReport("rtest", {}, c, TailForm::FileFormatDest));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], std::make_pair(QString(), QStringLiteral("XLS")));
    EXPECT_EQ(offered[1], std::make_pair(QStringLiteral("cobranza.pdf"), QStringLiteral("PDF")));
    const auto calls = callsOf("rtest");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1], QStringList({"cobranza.pdf", "PDF", "FIL"}));

    // A text file chosen once is offered as text again, and the format can
    // still be changed: a kept "TXT" is not the literal form.
    n = 0;
    offered.clear();
    host.script("wexpxls", [&](Driver& d) {
        offered.emplace_back(d.text("Arc"), d.text("Fmt"));
        EXPECT_TRUE(d.field("Fmt").focusable());
        if (++n == 1) d.type("Arc", "lista.txt").type("Fmt", "TXT");
        d.click("Confirmar");
    });
    ASSERT_TRUE(runReport("rtest", {}, c, TailForm::FileFormatDest));
    ASSERT_TRUE(runReport("rtest", {}, c, TailForm::FileFormatDest));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[1], std::make_pair(QStringLiteral("lista.txt"), QStringLiteral("TXT")));
    EXPECT_EQ(callsOf("rtest").back(), QStringList({"lista.txt", "TXT", "FIL"}));
}

}  // namespace
}  // namespace vuk::outtest
