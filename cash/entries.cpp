#include "cash/entries.h"

#include "cash/parts.h"
#include "data/writer.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/session.h"
#include "values/mask.h"

namespace vuk::cash {

using namespace data::writing;

namespace {

data::FaultHook faults;

int none(QString* error, const QString& text) {
    fail(error, text);
    return 0;
}

int& cashierSlot() {
    static int user = 0;
    return user;
}

QString dbError(Database& db, const data::Statement& st) {
    const QString e = st.lastError().isEmpty() ? db.lastError() : st.lastError();
    return QStringLiteral("No se pudo grabar el asiento: %1").arg(e);
}

}  // namespace

int readEntry(Database& db, int number, Entry* e, bool locked) {
    auto& st = locked ? prep(db, "cash_entry_locked",
                             "SELECT [Nro_asient], [Tipo_diari], [Fecha_asie], [CSucuCod], "
                             "[Tmn_debe], [Tmn_haber], [UsuaCod], [AsieConcep] FROM [CABAST] "
                             "WITH (UPDLOCK) WHERE ([Nro_asient] = ?) ")
                      : prep(db, "cash_entry",
                             "SELECT [Nro_asient], [Tipo_diari], [Fecha_asie], [CSucuCod], "
                             "[Tmn_debe], [Tmn_haber], [UsuaCod], [AsieConcep] FROM [CABAST] "
                             "WITH (NOLOCK) WHERE ([Nro_asient] = ?) ");
    st.bind(0, Value(number));
    const int r = st.fetchFirst();
    if (r == kRow && e) {
        e->number = int(st.integer(0));
        e->journal = int(st.integer(1));
        e->date = st.date(2);
        e->branch = int(st.integer(3));
        e->debit = st.num(4, 2);
        e->credit = st.num(5, 2);
        e->cashier = int(st.integer(6));
        e->memo = st.str(7);
    }
    st.close();
    return r;
}

bool isCashEntry(Database& db, int number, Entry* e) {
    Entry read;
    if (number <= 0 || readEntry(db, number, &read) != kRow || read.journal != kCashJournal)
        return false;
    if (e) *e = read;
    return true;
}

QString noCashEntry(int number) {
    return QStringLiteral("No existe el asiento de caja %1").arg(number);
}

int lastCashier() {
    return cashierSlot();
}

void setLastCashier(int user) {
    cashierSlot() = user;
}

namespace {

// The header's row, in the open transaction; the number is known free.
bool insertHeader(Database& db, const Entry& e, QString* error) {
    auto& ins = prep(db, "cash_header_write",
                     "INSERT INTO [CABAST] ([Nro_asient], [Tipo_diari], [Fecha_asie], [CSucuCod], "
                     "[Tmn_debe], [Tmn_haber], [UsuaCod], [AsieConcep]) VALUES (?, ?, ?, ?, 0, 0, "
                     "?, ?)");
    ins.bindAll({Value(e.number), Value(e.journal), Value(e.date), Value(e.branch),
                 Value(e.cashier), Value(Text(40, e.memo))});
    const int r = ins.execute();
    if (r == data::kDuplicate)
        return fail(error, QStringLiteral("Ya existe el asiento %1").arg(e.number));
    if (r != kRow || !faults.ask("header")) return fail(error, dbError(db, ins));
    return true;
}

// The refusals every writer shares: no date, a locked day.
bool writable(const Date& day, QString* error) {
    if (day.isEmpty()) return fail(error, u("La Fecha Indicada no es Válida"));
    if (day < lockDate())
        return fail(error, u("La fecha del asiento es anterior a la fecha de bloqueo de datos"));
    return true;
}

}  // namespace

bool writeHeader(Database& db, const Entry& e, QString* error) {
    if (e.number <= 0) return fail(error, u(kNoNumber));
    if (!writable(e.date, error)) return false;
    data::Transaction tx(db);
    const int r = readEntry(db, e.number, nullptr, true);
    if (r == kHeld) return fail(error, u(data::kHeldMessage));
    if (r == kRow) return fail(error, QStringLiteral("Ya existe el asiento %1").arg(e.number));
    if (r != kNoMoreRows) return fail(error, db.lastError());
    if (!insertHeader(db, e, error)) return false;
    if (!tx.commit())
        return fail(error, QStringLiteral("No se pudo grabar el asiento: %1").arg(db.lastError()));
    return true;
}

int cashEntryOf(Database& db, const Date& day, int branch, int cashier, const QString& memo,
                bool make, QString* error) {
    if (!writable(day, error)) return 0;
    data::Transaction tx(db);
    // The number is drawn first: its series' lock keeps another workstation
    // from making the same cashier's entry while this one looks. An entry
    // found gives the number back when the transaction is undone.
    Value drawn(0);
    call(QStringLiteral("pgenras"), {drawn});
    if (drawn.toInt() <= 0 || !faults.ask("number")) return none(error, u(kNoNumber));
    auto& find = prep(db, "pcassis_find",
                      "SELECT [Nro_asient] FROM [CABAST] WITH (NOLOCK) WHERE ([Tipo_diari] = 2) "
                      "AND ([Fecha_asie] = ?) AND ([CSucuCod] = ?) AND ([UsuaCod] = ?) "
                      "ORDER BY [Nro_asient] ");
    find.bindAll({Value(day), Value(branch), Value(cashier)});
    const int found = find.fetchFirst();
    const int existing = found == kRow ? int(find.integer(0)) : 0;
    find.close();
    if (found != kRow && found != kNoMoreRows) return none(error, find.lastError());
    if (existing > 0) return existing;  // the draw is undone with the transaction
    if (!make)
        return none(error, QStringLiteral("No hay asiento de caja del %1").arg(formatDate(day)));
    Entry e;
    e.number = int(drawn.toInt());
    e.date = day;
    e.journal = kCashJournal;
    e.branch = branch;
    e.cashier = cashier;
    e.memo = memo.trimmed();
    if (!insertHeader(db, e, error)) return 0;
    if (!tx.commit())
        return none(error, QStringLiteral("No se pudo grabar el asiento: %1").arg(db.lastError()));
    return e.number;
}

bool keepTotals(Database& db, int number, Num* debit, Num* credit, QString* error) {
    auto& sum = prep(db, "cash_lines_sum",
                     "SELECT sum([LAsiDebe]), sum([LAsiHaber]), count(*) FROM [LINAST] "
                     "WITH (NOLOCK) WHERE ([Nro_asient] = ?) ");
    sum.bind(0, Value(number));
    Num d = Num::fromRaw(0, 2), c = Num::fromRaw(0, 2);
    const int r = sum.fetchFirst();
    if (r == kRow) {
        if (!sum.isNull(0)) d = sum.num(0, 2);
        if (!sum.isNull(1)) c = sum.num(1, 2);
    }
    sum.close();
    if (r != kRow) return fail(error, sum.lastError());
    auto& upd =
        prep(db, "cash_header_totals",
             "UPDATE [CABAST] SET [Tmn_debe] = ?, [Tmn_haber] = ? WHERE ([Nro_asient] = ?) ");
    upd.bindAll({Value(d), Value(c), Value(number)});
    if (upd.execute() != kRow || !faults.ask("totals")) return fail(error, dbError(db, upd));
    if (debit) *debit = d;
    if (credit) *credit = c;
    return true;
}

bool settle(Database& db, int number, QString* error) {
    data::Transaction tx(db);
    Entry e;
    const int r = readEntry(db, number, &e, true);
    if (r == kNoMoreRows) return true;
    if (r == kHeld) return fail(error, u(data::kHeldMessage));
    if (r != kRow) return fail(error, db.lastError());
    if (e.journal != kCashJournal) return true;
    auto& lines = prep(db, "presras_lines",
                       "SELECT count(*) FROM [LINAST] WITH (NOLOCK) WHERE ([Nro_asient] = ?) ");
    lines.bind(0, Value(number));
    const int64_t n = lines.fetchFirst() == kRow ? lines.integer(0) : -1;
    lines.close();
    if (n < 0) return fail(error, lines.lastError());
    if (n == 0) {
        auto& del = prep(db, "presras_delete", "DELETE FROM [CABAST] WHERE ([Nro_asient] = ?) ");
        del.bind(0, Value(number));
        if (del.execute() != kRow) return fail(error, dbError(db, del));
    } else if (!keepTotals(db, number, nullptr, nullptr, error)) {
        return false;
    }
    if (!tx.commit())
        return fail(error, QStringLiteral("No se pudo grabar el asiento: %1").arg(db.lastError()));
    return true;
}

void setEntryFault(std::function<bool(const QString&)> f) {
    faults.set(std::move(f));
}

}  // namespace vuk::cash
