#pragma once
// Dialog cases where the clerk's hands are: each opens the real view of a
// dialog, does what a clerk does there, and says what follows: the first
// refusal, or the one program called with its exact arguments.

#include "fixture.h"
#include "tests/support/widgets.h"

namespace vuk::paramtest {

struct WidgetCase {
    const char* name;
    std::function<void(test::View&)> hands;
    const char* message;
    QStringList call;  // program, then its arguments; empty: nothing called
};

class DialogWidgets : public ParamTest {
  public:
    void SetUp() override {
        test::widgetApp();
        VUK_SKIP_WITHOUT_ENGINE();
        ParamTest::SetUp();
        withDatabase();
    }
    // Each case on a freshly opened dialog, the programs watched recorded
    // (the export file dialog answering nothing unless told).
    void run(const char* program, const QStringList& watched,
             const std::vector<WidgetCase>& cases) {
        for (const WidgetCase& c : cases) {
            SCOPED_TRACE(c.name);
            svc.errors.clear();
            for (const QString& p : watched) record(p);
            Registry::instance().clearLog();
            ui::Driver d = ui::Driver::launch(QString::fromLatin1(program));
            ASSERT_TRUE(d.open());
            {
                test::View view = test::View::of(d.ptr());
                c.hands(view);
                EXPECT_EQ(svc.lastError(), QString::fromUtf8(c.message));
                QList<QStringList> calls;
                for (const QString& p : watched)
                    for (const QStringList& args : callsOf(p)) calls << (QStringList{p} + args);
                if (c.call.isEmpty()) {
                    EXPECT_TRUE(calls.isEmpty()) << calls.value(0).join(",").toStdString();
                } else {
                    QStringList all;
                    for (const QStringList& call : calls) all << call.join(",");
                    ASSERT_EQ(calls.size(), 1) << all.join("; ").toStdString();
                    EXPECT_EQ(calls[0], c.call);
                }
            }
            ui::closeAllScreens();
        }
    }
};

}  // namespace vuk::paramtest
