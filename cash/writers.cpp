// The programs that write cash entries, over the operations of entries.h,
// and the day's rate asked before the first entry of a day.

#include "cash/entries.h"
#include "cash/parts.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"

namespace vuk::cash {

namespace {

bool haveDb() {
    return Context::instance().hasDb();
}

// pgrcaas: number, date, journal type, eight zeros, branch. The cashier is
// the user who signed in again last here, else the session's.
void pgrcaas(Args& a) {
    if (!haveDb()) return;
    Entry e;
    e.number = int(arg(a, 0).toInt());
    e.date = arg(a, 1).date();
    e.journal = int(arg(a, 2).toInt());
    e.branch = int(arg(a, 11).toInt());
    e.cashier = lastCashier() > 0 ? lastCashier() : session().user;
    QString error;
    if (!writeHeader(db(), e, &error)) services().error(error);
}

// pcassis: system "CYF", "S" (make it when missing), date, branch, entry
// number (returned), a new entry's concept, user.
void pcassis(Args& a) {
    if (a.size() < 5) return;
    a[4] = Value(0);
    if (!haveDb()) return;
    const QString system = arg(a, 0).str().trimmed().toUpper();
    if (system != QLatin1String("CYF")) {
        services().error(QStringLiteral("El sistema %1 no lleva asientos de caja").arg(system));
        return;
    }
    const bool make = arg(a, 1).str().trimmed().toUpper() == QLatin1String("S");
    QString error;
    const int n = cashEntryOf(db(), arg(a, 2).date(), int(arg(a, 3).toInt()),
                              int(arg(a, 6).toInt()), arg(a, 5).str(), make, &error);
    if (n == 0 && !error.isEmpty()) services().error(error);
    a[4] = Value(n);
}

// presras: number.
void presras(Args& a) {
    if (!haveDb()) return;
    QString error;
    if (!settle(db(), int(arg(a, 0).toInt()), &error)) services().error(error);
}

// pbscoco: currency, date. The day's rate, when nobody entered it yet.
void pbscoco(Args& a) {
    if (!haveDb() || arg(a, 1).date().isEmpty()) return;
    Value currency = Value(Num(arg(a, 0).toInt()));
    Value day = Value(arg(a, 1).date());
    auto& st = db().prepare(QStringLiteral("pbscoco"),
                            QStringLiteral("SELECT [CotValor] FROM [COTIZA] WITH (NOLOCK) WHERE "
                                           "([Cod_moneda] = ?) AND ([CotFecha] = ?) "));
    st.bindAll({currency, day});
    const int r = st.fetchFirst();
    st.close();
    if (r == data::kNoMoreRows) call(QStringLiteral("tdaycot"), {currency, day});
}

}  // namespace

void registerWriters() {
    Registry& r = Registry::instance();
    r.add(QStringLiteral("pgrcaas"), pgrcaas);
    r.add(QStringLiteral("pcassis"), pcassis);
    r.add(QStringLiteral("presras"), presras);
    r.add(QStringLiteral("pbscoco"), pbscoco);
}

}  // namespace vuk::cash
