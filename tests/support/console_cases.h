#pragma once
// What the document consoles' tests share: the day stepped by its buttons,
// every option code typed on a listed row, and the buttons on the current
// row, each a table of cases run against one console.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/services.h"
#include "framework/frames/driver.h"

namespace vuk::test {

// How a console's test reads it: `clear` forgets what was called and shown
// so far, `calls` gives the calls since, `rowOf` the row of a listed
// document (-1 when not listed).
struct ConsoleProbe {
    ScriptedServices& svc;
    std::function<void()> clear;
    std::function<QStringList()> calls;
    std::function<int(const ui::Driver&, const QString& tip, int nro)> rowOf;

    QStringList errors() const { return QStringList(svc.errors.begin(), svc.errors.end()); }
};

// What row `r` of a list shows, cell by cell, trimmed unless told.
inline QStringList shownCells(const ui::Driver& d, int r, bool trimmed = true) {
    QStringList cells;
    for (int c = 0; c < int(d.list().columns().size()); ++c) {
        const QString shown = d.list().shownCell(r, c);
        cells << (trimmed ? shown.trimmed() : shown);
    }
    return cells;
}

// Every row a list shows, its cells trimmed and joined by "|".
inline QStringList shownRows(const ui::Driver& d) {
    QStringList out;
    for (int r = 0; r < d.rows(); ++r) out << shownCells(d, r).join('|');
    return out;
}

// A day typed, then the previous or next day's button: the day shown.
struct DayStep {
    const char* typed;
    const char* button;
    const char* expected;
};

inline void expectDaySteps(ui::Driver& d, const std::vector<DayStep>& steps) {
    for (const DayStep& c : steps) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.button);
        d.focus("Fecha")
            .type("Fecha", QString::fromUtf8(c.typed))
            .click(QString::fromUtf8(c.button));
        EXPECT_EQ(d.shown("Fecha"), QString::fromUtf8(c.expected));
    }
}

// A type and a number typed into the day's filters, each left with Tab: the
// documents `listed` reads, and the status line's "no rows" where none is.
struct DayFilterCase {
    const char* tip;
    const char* nro;
    QStringList expected;
};

inline void expectDayFilters(ui::Driver& d, const std::vector<DayFilterCase>& cases,
                             const std::function<QStringList(const ui::Driver&)>& listed,
                             const QString& noRows) {
    for (const DayFilterCase& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " / " + c.nro);
        d.focus("Tip").type("Tip", c.tip).tab().type("Nro", c.nro).tab();
        EXPECT_EQ(listed(d), c.expected);
        EXPECT_EQ(d.statusLine(), c.expected.isEmpty() ? noRows : "");
    }
}

// From today typed, the next day's button, the previous day's twice, then
// the menu's next-day command: what each of the three days lists.
inline void expectDayWalk(ui::Driver& d, const char* today,
                          const std::function<QStringList(const ui::Driver&)>& listed,
                          const char* nextCommand, const QStringList& tomorrow,
                          const QStringList& yesterday, const QStringList& todays) {
    d.focus("Fecha").type("Fecha", QString::fromUtf8(today)).click("Siguiente");
    EXPECT_EQ(listed(d), tomorrow);
    d.click("Anterior").click("Anterior");
    EXPECT_EQ(listed(d), yesterday);
    EXPECT_TRUE(d.menu(QString::fromUtf8(nextCommand)));
    EXPECT_EQ(listed(d), todays);
}

// An option code typed on a document's row, then Enter: the calls it makes
// and the errors it shows.
struct OptionCase {
    const char* tip;
    int nro;
    char code;
    QStringList calls;
    QStringList errors;
};

// Each case, then the walk's reload from the first row with every code
// blank.
inline void runOptionCases(ui::Driver& d, const std::vector<OptionCase>& cases,
                           const ConsoleProbe& p) {
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " " + std::to_string(c.nro) + " '" + c.code + "'");
        p.clear();
        const int r = p.rowOf(d, QString::fromUtf8(c.tip), c.nro);
        ASSERT_GE(r, 0);
        d.option(r, QChar(c.code)).enter();
        EXPECT_EQ(p.calls(), c.calls);
        EXPECT_EQ(p.errors(), c.errors);
        EXPECT_EQ(d.cursor(), 0);
        EXPECT_EQ(d.columnValues("Op").join(""), "");
    }
}

// A button clicked on a document's row (never the first): the calls it
// makes, the errors it shows, and whether the console reloads (the cursor
// back on the first row) or stays on the row.
struct RowButtonCase {
    const char* tip;
    int nro;
    const char* button;
    QStringList calls;
    QStringList errors;
    bool reload;
};

inline void expectRowButton(ui::Driver& d, const RowButtonCase& c, const ConsoleProbe& p) {
    SCOPED_TRACE(std::string(c.tip) + " " + std::to_string(c.nro) + " " + c.button);
    p.clear();
    const int r = p.rowOf(d, QString::fromUtf8(c.tip), c.nro);
    ASSERT_GT(r, 0);
    d.row(r).click(QString::fromUtf8(c.button));
    EXPECT_EQ(p.calls(), c.calls);
    EXPECT_EQ(p.errors(), c.errors);
    EXPECT_EQ(d.cursor(), c.reload ? 0 : r);
}

}  // namespace vuk::test
