#pragma once
// One case of a report dialog's table: the dialog opened afresh, the case's
// values set, one event, then the one message, the one report program called
// with its arguments (or none), what the export file dialog was handed, and
// what the dialog shows after when the case says.

#include <QDate>

#include "tests/params/fixture.h"

namespace vuk::paramtest {

// A fixture of report dialogs for runDialogCase: the report programs whose
// calls a case checks, over the whole program's tables.
class ReportDialogTest : public ParamTest {
  public:
    // What runDialogCase reads of the fixture.
    using ParamTest::callsOf;
    using ParamTest::svc;

    explicit ReportDialogTest(QStringList programs) : programs_(std::move(programs)) {}

    void SetUp() override {
        VUK_SKIP_WITHOUT_ENGINE();
        ParamTest::SetUp();
        withDatabase();
    }
    // The export file dialog answers this name and format (blank: cancelled).
    void fileAnswer(const QString& name, const QString& format) {
        Registry::instance().intercept("wexpxls", [name, format](Args& a) {
            a[0] = Value(Text(40, name));
            a[1] = Value(Text(3, format));
        });
    }
    // Each call of the report programs, its program first.
    QList<QStringList> reportCalls() const {
        QList<QStringList> out;
        for (const QString& p : programs_)
            for (const QStringList& c : callsOf(p)) out << (QStringList{p} + c);
        return out;
    }

  protected:
    // SetUp's own steps after the base's, unless it skipped or failed.
    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }
    const QStringList& programs() const { return programs_; }

  private:
    QStringList programs_;
};

// `how`: a button, "AltC", "menu:...", or "tab:FIELD" (Tab out of it).
// The fixture gives svc, fileAnswer(name, format) and reportCalls(), as
// ReportDialogTest does.
template <class Fixture, class Case>
void runDialogCase(Fixture& f, const char* dialog, const Case& c, QDate today,
                   const QString& fileName, const Value& arg = Value()) {
    SCOPED_TRACE(c.name);
    f.svc.fixedToday = today;
    f.svc.errors.clear();
    f.fileAnswer(fileName, QStringLiteral("XLS"));
    ui::Driver d = ui::Driver::launch(QString::fromUtf8(dialog), arg);
    ASSERT_TRUE(d.open());
    if (c.set) c.set(f, d);
    Registry::instance().clearLog();
    const QString how = QString::fromUtf8(c.how);
    if (how.startsWith(QLatin1String("tab:")))
        d.focus(how.mid(4)).tab();
    else
        d.act(how);
    EXPECT_EQ(f.svc.lastError(), QString::fromUtf8(c.message));
    const auto calls = f.reportCalls();
    expectCalledOnce(calls, c.call);
    const auto asked = Fixture::callsOf(QStringLiteral("wexpxls"));
    if (c.fileDialog.isEmpty())
        EXPECT_TRUE(asked.isEmpty());
    else
        EXPECT_EQ(asked.value(0), c.fileDialog);
    if constexpr (requires { c.after; }) {
        for (const auto& [var, text] : c.after)
            EXPECT_EQ(d.text(QString::fromUtf8(var)), QString::fromUtf8(text)) << var;
    }
    EXPECT_TRUE(d.open());
    d.close();
}

}  // namespace vuk::paramtest
