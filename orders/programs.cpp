// The small programs of the order book: whether a branch exists and the
// reserved number of a new order.

#include "data/database.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "orders/numbers.h"
#include "orders/parts.h"

namespace vuk::orders {

using data::Database;
using data::kDuplicate;
using data::kHeld;
using data::kNoMoreRows;
using data::kRow;

namespace {

// Numbers of a new branch and date that another workstation started at the
// same moment, at most.
constexpr int kTries = 3;

// No number: *error says why.
int none(QString* error, const QString& text) {
    if (error) *error = text;
    return 0;
}

// The highest order number stored for the branch and date, in the
// documents and in the delivery rows.
int highestStored(Database& db, const Value& branch, const Value& day) {
    int top = 0;
    for (const char* table : {"DOCUME", "SPED"}) {
        auto& st = db.prepare(QStringLiteral("pgetpedi_top_%1").arg(QString::fromLatin1(table)),
                              QStringLiteral("SELECT max([PediNro]) FROM [%1] WITH (NOLOCK) "
                                             "WHERE ([SucuCod] = ?) AND ([PediFch] = ?) ")
                                  .arg(QString::fromLatin1(table)));
        st.bind(0, branch).bind(1, day);
        if (st.fetchFirst() == kRow && !st.isNull(0)) top = std::max(top, int(st.integer(0)));
        st.close();
    }
    return top;
}

// pestasucu: branch, flag. The flag is 1 when SUCU holds the branch.
void branchExists(Args& a) {
    if (a.size() < 2) return;
    a[1] = Value(0);
    if (!Context::instance().hasDb()) return;
    auto& st = db().prepare(
        QStringLiteral("pestasucu"),
        QStringLiteral("SELECT [SucuCod] FROM [SUCU] WITH (NOLOCK) WHERE [SucuCod] = ? "));
    st.bind(0, Value(Num(arg(a, 0).toInt())));
    if (st.fetchFirst() == kRow) a[1] = Value(1);
    st.close();
}

// pgetpedi: branch, delivery date, "READ", number. The number reserved
// comes back in the fourth argument, 0 when none could be.
void nextOrderNumber(Args& a) {
    if (a.size() < 4) return;
    a[3] = Value(0);
    if (!Context::instance().hasDb() || arg(a, 2).str() != QLatin1String("READ")) return;
    QString error;
    const int n = reserveOrderNumber(db(), int(arg(a, 0).toInt()), arg(a, 1).date(), &error);
    if (n == 0)
        services().error(error);
    else
        a[3] = Value(n);
}

}  // namespace

int reserveOrderNumber(Database& db, int branch, const Date& day, QString* error) {
    const Value b = Value(Num(branch)), d = Value(day);
    data::Transaction tx(db);
    auto& lock = db.prepare(QStringLiteral("pgetpedi_lock"),
                            QStringLiteral("SELECT [PediNroUlt] FROM [PEDNUM] WITH (UPDLOCK) "
                                           "WHERE ([SucuCod] = ?) AND ([PediFch] = ?) "));
    int next = 0;
    for (int tries = 0; next == 0 && tries < kTries; ++tries) {
        lock.bind(0, b).bind(1, d);
        const int r = lock.fetchFirst();
        const int64_t last = r == kRow ? lock.integer(0) : 0;
        lock.close();
        if (r == kHeld) return none(error, QString::fromUtf8(data::kHeldMessage));
        if (r == kRow) {
            next = int(last) + 1;
            auto& set = db.prepare(QStringLiteral("pgetpedi_set"),
                                   QStringLiteral("UPDATE [PEDNUM] SET [PediNroUlt] = ? WHERE "
                                                  "([SucuCod] = ?) AND ([PediFch] = ?) "));
            set.bindAll({Value(next), b, d});
            if (set.execute() != kRow) return none(error, set.lastError());
        } else if (r == kNoMoreRows) {
            // The first number of the branch and date: after what is stored.
            const int candidate = highestStored(db, b, d) + 1;
            auto& add = db.prepare(QStringLiteral("pgetpedi_add"),
                                   QStringLiteral("INSERT INTO [PEDNUM] ([SucuCod], [PediFch], "
                                                  "[PediNroUlt]) VALUES (?, ?, ?)"));
            add.bindAll({b, d, Value(candidate)});
            const int w = add.execute();
            if (w == kRow) next = candidate;
            // Another workstation began the series meanwhile: read it again.
            else if (w != kDuplicate)
                return none(error,
                            w == kHeld ? QString::fromUtf8(data::kHeldMessage) : add.lastError());
        } else {
            return none(error, lock.lastError());
        }
    }
    if (next == 0) return none(error, QString::fromUtf8(data::kHeldMessage));
    if (!tx.commit()) return none(error, db.lastError());
    return next;
}

void registerPrograms() {
    Registry& r = Registry::instance();
    r.add(QStringLiteral("pestasucu"), branchExists, QStringLiteral("PEstaSucu"));
    r.add(QStringLiteral("pgetpedi"), nextOrderNumber, QStringLiteral("PGetPedi"));
}

}  // namespace vuk::orders
