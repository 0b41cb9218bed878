// What a clerk types into the real views, offscreen: each keystroke goes
// to the focused editor through QTest, the field's mask filters it, and the
// value the field shows and the engine holds once the field is left are
// read back. The same cases run on a record screen, a list screen's filters
// and a parameter dialog.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTableView>

#include "tests/framework/views/fixture.h"

namespace vuk::ui::test {
namespace {

using vuk::test::View;

// The three kinds of screen, each opened with its fields ready to type in.
struct Screenful {
    const char* program;
    const char* first;  // the field typed first (the record's key)
};
const Screenful kScreens[] = {{"twidget", "WidCod"}, {"wwidget", "FCod"}, {"wpwidget", "FCod"}};

struct Opened {
    Driver d;
    View view;
};

Opened open(const Screenful& s) {
    Driver d = Driver::launch(QString::fromLatin1(s.program));
    EXPECT_TRUE(d.open());
    View view = View::of(d.ptr());
    // The record's key first: the fields after it are its record's.
    view.click(QString::fromLatin1(s.first));
    view.retype(QStringLiteral("1"));
    view.key(Qt::Key_Tab);
    return {std::move(d), std::move(view)};
}

struct Typed {
    const char* field;
    const char* keys;
    const char* whileTyping;  // what the line shows before it is left
    const char* shown;        // what it shows once left
    const char* held;         // what the engine holds
};

TEST_F(WidgetTest, WhatIsTypedIsWhatIsHeld) {
    const Typed cases[] = {
        {"WidCant", "12", "12", "12.0000", "12.0000"},
        {"WidPrec", "150.50", "150.50", "150.50000", "150.50000"},
        {"WidIva", "22", "22", "22.00", "22.00"},
        {"WidEnt", "12", "12", "12", "12"},
        {"WidImp", "1234.56", "1234.56", "1,234.56", "1234.56"},
        {"WidImp", "1,234.56", "1,234.56", "1,234.56", "1234.56"},
        {"WidSaldo", "-5", "-5", "-5.00", "-5.00"},
        // A signed mask takes a percentage and a sign, and shows them grouped.
        {"WidDif", "12.5", "12.5", "12.50", "12.50"},
        {"WidDif", "-1234.5", "-1234.5", "-1,234.50", "-1234.50"},
        {"WidDif", "123456", "12345", "12,345.00", "12345.00"},
        // Keystrokes the mask has no room for are refused as they are typed.
        {"WidEnt", "123456", "12345", "12345", "12345"},
        {"WidEnt", "-5", "5", "5", "5"},
        {"WidIva", "2.345", "2.34", "2.34", "2.34"},
        {"WidIva", "1.2.3", "1.23", "1.23", "1.23"},
        {"WidCant", "1x2", "12", "12.0000", "12.0000"},
        {"WidNom", "pérez gómez", "PÉREZ GÓMEZ", "PÉREZ GÓMEZ", "PÉREZ GÓMEZ"},
        {"WidFch", "27/12/2026", "27/12/2026", "27/12/2026", "27/12/2026"},
        {"WidFch", "27/12/26", "27/12/26", "27/12/2026", "27/12/2026"},
        {"WidFch", "271226", "271226", "27/12/2026", "27/12/2026"},
        {"WidFch", "27122026", "27122026", "27/12/2026", "27/12/2026"},
        {"WidFch", "1/2/27", "1/2/27", "01/02/2027", "01/02/2027"},
        {"WidFcc", "27/12/26", "27/12/26", "27/12/26", "27/12/2026"},
        {"WidFcc", "271226", "271226", "27/12/26", "27/12/2026"},
        {"WidFcc", "27122026", "27122026", "27/12/26", "27/12/2026"},
    };
    for (const Screenful& s : kScreens) {
        Opened o = open(s);
        for (const Typed& c : cases) {
            SCOPED_TRACE(std::string(s.program) + " " + c.field + " " + c.keys);
            const QString field = QString::fromLatin1(c.field);
            o.view.click(field);
            o.view.retype(QString::fromUtf8(c.keys));
            EXPECT_EQ(o.view.text(field), QString::fromUtf8(c.whileTyping));
            o.view.key(Qt::Key_Tab);
            EXPECT_EQ(o.view.text(field), QString::fromUtf8(c.shown));
            EXPECT_EQ(o.d.text(field), QString::fromUtf8(c.held));
            EXPECT_NE(o.view.focused(), o.view.editor(field));
        }
        EXPECT_EQ(svc.errors, std::vector<QString>{});
    }
}

struct Refused {
    const char* field;
    const char* keys;
    const char* message;
};

TEST_F(WidgetTest, ADateThatDoesNotExistIsRefusedAndKeepsTheFocus) {
    const Refused cases[] = {
        {"WidFch", "31/02/2026", "Fecha inválida: 31/02/2026"},
        {"WidFch", "29/02/2027", "Fecha inválida: 29/02/2027"},
        {"WidFch", "00/00/0000", "Fecha inválida: 00/00/0000"},
        {"WidFch", "2712", "Fecha inválida: 2712"},
        {"WidFcc", "310426", "Fecha inválida: 310426"},
    };
    for (const Screenful& s : kScreens) {
        Opened o = open(s);
        for (const Refused& c : cases) {
            SCOPED_TRACE(std::string(s.program) + " " + c.field + " " + c.keys);
            svc.errors.clear();
            const QString field = QString::fromLatin1(c.field);
            o.view.click(field);
            o.view.retype(QStringLiteral("010326"));
            o.view.key(Qt::Key_Tab);
            o.view.click(field);
            o.view.retype(QString::fromUtf8(c.keys));
            // Tab, Enter and a click elsewhere all meet the same refusal.
            for (int how = 0; how < 3; ++how) {
                if (how == 0) o.view.key(Qt::Key_Tab);
                if (how == 1) o.view.key(Qt::Key_Return);
                if (how == 2) o.view.click(QStringLiteral("WidCant"));
                EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message));
                EXPECT_EQ(o.view.focused(), o.view.editor(field));
                EXPECT_EQ(o.d.screen().focus(),
                          (Focus{Focus::Field, o.d.screen().fieldIndex(field)}));
                EXPECT_EQ(o.view.text(field), QString::fromUtf8(c.keys));
            }
            EXPECT_EQ(svc.errors.size(), 3u);
            // Mended, it is taken and left.
            o.view.retype(QStringLiteral("280226"));
            o.view.key(Qt::Key_Tab);
            EXPECT_EQ(o.d.value(field).date(), Date(2026, 2, 28));
            EXPECT_NE(o.view.focused(), o.view.editor(field));
        }
    }
}

// The engine alone: a refused text stops every way out of the record that
// would write it, Esc and the close box included.
TEST_F(WidgetTest, ARecordWithARefusedTextIsNeitherLeftNorWritten) {
    Driver d = Driver::launch("twidget");
    d.type("WidCod", "3").tab();
    d.type("WidCant", "5").tab();
    EXPECT_FALSE(d.screen().type("WidFch", "31/02/2026"));
    for (const char* how : {"Esc", "Salir", "Confirmar", "menu:Siguiente", "AltC"}) {
        SCOPED_TRACE(how);
        svc.errors.clear();
        d.act(QString::fromLatin1(how));
        EXPECT_TRUE(d.open());
        EXPECT_EQ(svc.errors, std::vector<QString>{"Fecha inválida: 31/02/2026"});
        EXPECT_EQ(d.screen().focus(), (Focus{Focus::Field, d.screen().fieldIndex("WidFch")}));
    }
    d.record().closeBox();
    EXPECT_TRUE(d.open());
    std::vector<QStringList> rows;
    ASSERT_TRUE(db->queryRaw("SELECT WidCod FROM TSTWID", &rows));
    EXPECT_TRUE(rows.empty());
    // Mended, the record is written and the screen closes.
    d.type("WidFch", "28/02/2026").click("Confirmar").close();
    EXPECT_FALSE(d.open());
    ASSERT_TRUE(db->queryRaw("SELECT WidCod, WidCant FROM TSTWID", &rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value(0), "3");
}

TEST_F(WidgetTest, LinesEditAsLinesDoAndPastesMeetTheMask) {
    for (const Screenful& s : kScreens) {
        SCOPED_TRACE(s.program);
        Opened o = open(s);
        o.view.click("WidPrec");
        o.view.retype("150.50");
        // Home, Delete, End and Backspace move and erase inside the line.
        o.view.key(Qt::Key_Home);
        o.view.key(Qt::Key_Delete);
        o.view.keys("2");
        o.view.key(Qt::Key_End);
        o.view.key(Qt::Key_Backspace);
        o.view.key(Qt::Key_Left);
        o.view.keys("7");
        EXPECT_EQ(o.view.text("WidPrec"), "250.75");
        o.view.key(Qt::Key_Tab);
        EXPECT_EQ(o.d.text("WidPrec"), "250.75000");

        // A paste that fits the mask is taken whole; one that does not, not at all.
        o.view.click("WidImp");
        o.view.key(Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText("12,345.60");
        o.view.key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(o.view.text("WidImp"), "12,345.60");
        o.view.key(Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText("12a");
        o.view.key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(o.view.text("WidImp"), "12,345.60");
        o.view.key(Qt::Key_Tab);
        EXPECT_EQ(o.d.text("WidImp"), "12345.60");
    }
}

TEST_F(WidgetTest, ChoicesChecksAndMemos) {
    for (const Screenful& s : kScreens) {
        SCOPED_TRACE(s.program);
        Opened o = open(s);
        // A list opened by a click is chosen in by the first letter of its
        // text and Enter; one reached by Tab by the letter alone.
        o.view.click("WidTipo");
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        o.view.keys("b");
        o.view.key(Qt::Key_Return);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(o.view.text("WidTipo"), "Baja");
        EXPECT_EQ(o.d.text("WidTipo"), "B");
        EXPECT_EQ(o.view.focused(), o.view.editor("WidTipo"));
        o.view.click("WidFcc");
        o.view.key(Qt::Key_Tab);
        ASSERT_EQ(o.view.focused(), o.view.editor("WidTipo"));
        o.view.keys("c");
        EXPECT_EQ(o.view.text("WidTipo"), "Cancelada");
        EXPECT_EQ(o.d.text("WidTipo"), "C");
        // A box is checked with the space bar.
        o.view.key(Qt::Key_Tab);
        ASSERT_EQ(o.view.focused(), o.view.editor("WidAct"));
        o.view.key(Qt::Key_Space);
        EXPECT_EQ(o.view.text("WidAct"), "S");
        EXPECT_EQ(o.d.text("WidAct"), "S");
        o.view.key(Qt::Key_Space);
        EXPECT_EQ(o.d.text("WidAct"), "N");
        if (!o.view.editor("WidNota")) continue;
        // A memo keeps its line ends.
        o.view.click("WidNota");
        o.view.keys("línea uno");
        o.view.key(Qt::Key_Return);
        o.view.keys("dos");
        EXPECT_EQ(o.view.text("WidNota"), "línea uno\ndos");
        EXPECT_EQ(o.d.value("WidNota").text().padded().trimmed(), "línea uno\rdos");
    }
}

TEST_F(WidgetTest, TheKeysBetweenFields) {
    for (const Screenful& s : kScreens) {
        SCOPED_TRACE(s.program);
        Opened o = open(s);
        // The key's Tab brought the focus to the first field, selected whole.
        ASSERT_EQ(o.view.focused(), o.view.editor("WidCant"));
        o.view.keys("3");
        o.view.key(Qt::Key_Tab);
        EXPECT_EQ(o.view.focused(), o.view.editor("WidPrec"));
        o.view.key(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(o.view.focused(), o.view.editor("WidCant"));
        EXPECT_EQ(o.view.text("WidCant"), "3.0000");
        o.view.key(Qt::Key_Return);
        EXPECT_EQ(o.view.focused(), o.view.editor("WidPrec"));
        // F4 runs the field's picker and shows what it chose.
        o.view.click("WidEnt");
        const size_t picked = o.d.calls("wselwid").size();
        o.view.key(Qt::Key_F4);
        EXPECT_EQ(o.d.calls("wselwid").size(), picked + 1);
        EXPECT_EQ(o.d.text("WidEnt"), "77");
        EXPECT_EQ(o.view.text("WidEnt"), "77");
        // Esc closes the screen, and its window with it.
        o.view.key(Qt::Key_Escape);
        EXPECT_FALSE(o.d.open());
        View::settle();
        EXPECT_FALSE(o.view.window()->isVisible());
    }
}

TEST_F(WidgetTest, TheOptionCellTakesItsCode) {
    Opened o = open(kScreens[1]);
    exec("INSERT INTO [TSTWID] ([WidCod], [WidNom]) VALUES (4, 'CUATRO')");
    exec("INSERT INTO [TSTWID] ([WidCod], [WidNom]) VALUES (5, 'CINCO')");
    o.view.key(Qt::Key_F5);
    auto* grid = o.view.window()->findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 0)).center());
    View::settle();
    o.view.keys("1");
    EXPECT_EQ(grid->model()->data(grid->model()->index(1, 0)).toString(), "1");
    EXPECT_EQ(o.d.cell(1, "Op"), "1");
}

TEST_F(WidgetTest, PicturesOfTheFilledScreens) {
    QDir().mkpath("pictures");
    for (const Screenful& s : kScreens) {
        Opened o = open(s);
        for (const auto& [field, keys] :
             std::vector<std::pair<const char*, const char*>>{{"WidCant", "12"},
                                                              {"WidPrec", "150.50"},
                                                              {"WidIva", "22"},
                                                              {"WidImp", "1234.56"},
                                                              {"WidFch", "27/12/2026"}}) {
            o.view.click(field);
            o.view.retype(keys);
            o.view.key(Qt::Key_Tab);
        }
        EXPECT_TRUE(o.view.window()->grab().save(
            QDir::current().absoluteFilePath(QStringLiteral("pictures/%1.png").arg(s.program))));
    }
}

}  // namespace
}  // namespace vuk::ui::test
