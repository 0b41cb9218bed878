#pragma once
// Report dialogs driven by a table of cases: values set, one event, then the
// one message, the one report program called with its arguments (or none),
// what the export file dialog was handed, and what the dialog shows after.

#include <functional>
#include <utility>
#include <vector>

#include "tests/params/fixture.h"

namespace vuk::paramtest {

template <class Self>
class ReportDialogTest : public ParamTest {
  public:
    // The export file dialog answers this name and format (blank: cancelled).
    void fileAnswer(const QString& name, const QString& format) {
        Registry::instance().intercept("wexpxls", [name, format](Args& a) {
            a[0] = Value(Text(40, name));
            a[1] = Value(Text(3, format));
        });
    }
    // Every call of the report programs, each led by the program's name.
    QList<QStringList> reportCalls() const {
        QList<QStringList> out;
        for (const QString& p : programs)
            for (const QStringList& c : callsOf(p)) out << (QStringList{p} + c);
        return out;
    }

    struct Case {
        const char* name;
        std::function<void(Self&, ui::Driver&)> set;
        const char* how;  // a button, "AltC", "menu:...", or "tab:FIELD" (Tab out of it)
        const char* message;
        QStringList call;                                             // program, then its arguments
        std::vector<std::pair<const char*, const char*>> after = {};  // variable, its text
        QStringList fileDialog = {};  // what wexpxls was handed, when asked
    };

    // Each case on a dialog opened afresh on `today` (the fixture's own day
    // when not given), launched with `arg`.
    void run(const char* dialog, const std::vector<Case>& cases, QDate today = {},
             const Value& arg = Value()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            svc.fixedToday = today.isValid() ? today : day;
            svc.errors.clear();
            fileAnswer(fileName, QStringLiteral("XLS"));
            ui::Driver d = ui::Driver::launch(QString::fromUtf8(dialog), arg);
            ASSERT_TRUE(d.open());
            if (c.set) c.set(static_cast<Self&>(*this), d);
            Registry::instance().clearLog();
            const QString how = QString::fromUtf8(c.how);
            if (how.startsWith(QLatin1String("tab:")))
                d.focus(how.mid(4)).tab();
            else
                d.act(how);
            EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message));
            const auto calls = reportCalls();
            if (c.call.isEmpty()) {
                EXPECT_TRUE(calls.isEmpty()) << calls.value(0).join(",").toStdString();
            } else {
                ASSERT_EQ(calls.size(), 1);
                EXPECT_EQ(calls[0], c.call);
            }
            const auto asked = callsOf("wexpxls");
            if (c.fileDialog.isEmpty())
                EXPECT_TRUE(asked.isEmpty());
            else
                EXPECT_EQ(asked.value(0), c.fileDialog);
            for (const auto& [var, text] : c.after)
                EXPECT_EQ(d.text(QString::fromUtf8(var)), QString::fromUtf8(text)) << var;
            EXPECT_TRUE(d.open());
            d.close();
        }
    }

  protected:
    QStringList programs;  // the report programs the dialogs call
    QString fileName;      // what the export file dialog answers by default
    QDate day;             // the workstation's date of a case
};

}  // namespace vuk::paramtest
