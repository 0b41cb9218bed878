// pcajamin: the day's cash entry of the session's user and branch, from the
// day after the lock date up to today.

#include "tests/cash/fixture.h"

namespace vuk::cashtest {
namespace {

// The date prompt is replaced and wcaja recorded, while pcassis really runs, so each case can be
// followed from the date answered to the number the cash screen receives.
TEST_F(CashTest, TheMenuOpensTheDaysEntryOfTheSessionsCashier) {
    VUK_SKIP_WITHOUT_ENGINE();
    const QString empty = QStringLiteral("La Fecha no puede ser nula");
    const QString window =
        QString::fromUtf8("La Fecha no puede ser mayor que hoy, ni menor o igual a la de bloqueo");
    struct Case {
        Date day;
        Date lock;
        const char* message;  // "" when the entry opens
    };
    const Date lock(2026, 12, 20);
    // A day opens when lock < day <= today. With the lock on the 20th and today the 27th, the 21st
    // and 27th open, the 20th and 28th do not. In the last two rows the lock is today or later, so
    // no day can pass.
    const Case cases[] = {
        {lock, lock, "w"},  // the lock date itself is refused here
        {lock.addDays(-1), lock, "w"},
        {lock.addDays(1), lock, ""},
        {kToday, lock, ""},
        {kToday.addDays(1), lock, "w"},
        {Date(), lock, "e"},
        {kToday, kToday, "w"},
        {kToday, Date(2026, 12, 29), "w"},
    };
    record({"wcaja"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.toIso().toStdString() + " " + c.lock.toIso().toStdString());
        // Log and errors pile up across cases; left uncleared, the single pcassis call expected
        // below would be counted together with earlier ones.
        Registry::instance().clearLog();
        svc.errors.clear();
        setLock(c.lock);
        // Stands in for the prompt: it checks what pcajamin offers, then answers through the third
        // argument.
        Registry::instance().intercept("wpidefch", [&](Args& a) {
            EXPECT_EQ(a[0].date(), kToday);
            EXPECT_EQ(a[1].str(), "del Asiento");
            a[2] = Value(c.day);
        });
        ASSERT_TRUE(call("pcajamin"));
        const QString m = QString::fromLatin1(c.message);
        EXPECT_EQ(svc.errors, m.isEmpty() ? std::vector<QString>{}
                                          : std::vector<QString>{m == "e" ? empty : window});
        const auto made = callsOf("pcassis");
        if (!m.isEmpty()) {
            EXPECT_TRUE(made.isEmpty());
            EXPECT_TRUE(callsOf("wcaja").isEmpty());
            continue;
        }
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(made[0], (QStringList{"CYF", "S", formatDate(c.day), "1", "0", "", "5"}));
        // The number goes in as 0 and is read back from the arguments as they stood after the
        // call.
        const QString number = callsOf("pcassis", true)[0][4];
        EXPECT_EQ(callsOf("wcaja"), QList<QStringList>{{number}});
        EXPECT_EQ(count("SELECT UsuaCod FROM CABAST WHERE Nro_asient = ? AND Fecha_asie = ?",
                        {Value(number.toInt()), Value(c.day)}),
                  kAna.code);
    }
    // Whatever pcassis gives, 0 included, goes to the cash screen untested.
    setLock(Date(2026, 12, 20));
    // The last case left the lock on the 29th, which would refuse today before pcassis is reached,
    // hence the earlier lock set above.
    Registry::instance().clearLog();
    Registry::instance().intercept("pcassis", [](Args& a) { a[4] = Value(0); });
    Registry::instance().intercept("wpidefch", [](Args& a) { a[2] = Value(kToday); });
    call("pcajamin");
    EXPECT_EQ(callsOf("wcaja"), QList<QStringList>{{"0"}});
}

}  // namespace
}  // namespace vuk::cashtest
