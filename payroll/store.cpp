#include "payroll/store.h"

#include "data/database.h"
#include "data/writer.h"
#include "payroll/parts.h"

namespace vuk::payroll {

using namespace data;

namespace {

data::FaultHook faults;

bool failDb(QString* error, Database& db, Statement& st) {
    const QString why =
        st.lastError().isEmpty() ? QStringLiteral("no se pudo grabar") : st.lastError();
    db.rollback();
    return fail(error, why);
}

Value type3(const QString& tipo) {
    return Value(Text(3, tipo));
}

}  // namespace

bool writeStep(Database& db, const char* name, const char* sql, const std::vector<Value>& values,
               QString* error) {
    Statement& st = db.prepare(QString::fromLatin1(name), QString::fromUtf8(sql));
    st.bindAll(values);
    if (!faults.ask(name)) {
        db.rollback();
        return fail(error, QStringLiteral("%1: falla de escritura").arg(QString::fromLatin1(name)));
    }
    if (st.execute() != kRow) return failDb(error, db, st);
    return true;
}

bool holdRun(Database& db, const QString& tipo, const Date& fecha, const Date& today, bool guarded,
             QString* error) {
    if (!db.begin()) return fail(error, QStringLiteral("no se pudo abrir la transacción"));
    Statement& st = db.prepare(QStringLiteral("payroll_run_lock"),
                               QStringLiteral("SELECT [LiTiFeBloq] FROM [LITIFE] WITH (UPDLOCK) "
                                              "WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?) "));
    st.waitForLock();
    st.bind(0, type3(tipo)).bind(1, Value(fecha));
    const int r = st.fetchFirst();
    const Date lock = r == kRow ? st.date(0) : Date();
    const QString why = st.lastError();
    st.close();
    if (r != kRow) {
        db.rollback();
        if (r == kNoMoreRows) return fail(error, u(kNoRunStored));
        return fail(error, why.isEmpty() ? QString::fromUtf8(kHeldMessage) : why);
    }
    if (guarded && lockedOn(lock, today)) {
        db.rollback();
        return fail(error, u(kLocked));
    }
    return true;
}

bool finishWrite(Database& db, QString* error) {
    if (db.commit()) return true;
    return fail(error, QStringLiteral("no se pudo grabar"));
}

namespace {

bool write(Database& db, const char* name, const char* sql, const std::vector<Value>& values,
           QString* error) {
    return writeStep(db, name, sql, values, error);
}

bool lockRun(Database& db, const QString& tipo, const Date& fecha, const Date& today, bool guarded,
             QString* error) {
    return holdRun(db, tipo, fecha, today, guarded, error);
}

bool finish(Database& db, QString* error) {
    return finishWrite(db, error);
}

}  // namespace

bool lockedOn(const Date& lock, const Date& day) {
    return !lock.isEmpty() && !(lock > day);
}

bool saveMovement(Database& db, const MovementKey& k, const Num& quantity, const Num& amount,
                  const Date& today, QString* error) {
    if (!lockRun(db, k.tipo, k.fecha, today, true, error)) return false;
    const std::vector<Value> key{type3(k.tipo), Value(k.fecha), Value(k.per), Value(k.hade)};
    Statement& upd =
        db.prepare(QStringLiteral("payroll_mov_update"),
                   // A line the clerk changes is his from then on: no
                   // computation replaces it.
                   QStringLiteral("UPDATE [LIQMOV] SET [LiqMovCan] = ?, [LiqMovImp] = ?, "
                                  "[LiqMovCal] = '' WHERE "
                                  "([Liq_tipo] = ?) AND ([Fech_liq] = ?) AND ([Cod_per] = ?) AND "
                                  "([Cod_hade] = ?) "));
    upd.bindAll({Value(quantity), Value(amount), key[0], key[1], key[2], key[3]});
    if (upd.execute() != kRow) return failDb(error, db, upd);
    if (upd.rowsAffected() == 0 &&
        !write(db, "payroll_mov_insert",
               "INSERT INTO [LIQMOV] ([Liq_tipo], [Fech_liq], [Cod_per], [Cod_hade], "
               "[LiqMovCan], [LiqMovImp]) VALUES (?, ?, ?, ?, ?, ?)",
               {key[0], key[1], key[2], key[3], Value(quantity), Value(amount)}, error))
        return false;
    return finish(db, error);
}

bool deleteMovement(Database& db, const MovementKey& k, const Date& today, QString* error) {
    if (!lockRun(db, k.tipo, k.fecha, today, true, error)) return false;
    if (!write(db, "payroll_mov_delete",
               "DELETE FROM [LIQMOV] WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?) AND "
               "([Cod_per] = ?) AND ([Cod_hade] = ?)",
               {type3(k.tipo), Value(k.fecha), Value(k.per), Value(k.hade)}, error))
        return false;
    return finish(db, error);
}

bool deleteRun(Database& db, const QString& tipo, const Date& fecha, const Date& today,
               QString* error) {
    if (!lockRun(db, tipo, fecha, today, true, error)) return false;
    const std::vector<Value> key{type3(tipo), Value(fecha)};
    // Its entry goes with it.
    Statement& entry = db.prepare(QStringLiteral("payroll_run_entry"),
                                  QStringLiteral("SELECT [LiqNAsie] FROM [LITIFE] WHERE "
                                                 "([Liq_tipo] = ?) AND ([Fech_liq] = ?) "));
    entry.bindAll(key);
    const int number = entry.fetchFirst() == kRow ? int(entry.integer(0)) : 0;
    entry.close();
    if (number > 0 &&
        (!write(db, "payroll_run_delete_entry_lines",
                "DELETE FROM [LINAST] WHERE ([Nro_asient] = ?)", {Value(number)}, error) ||
         !write(db, "payroll_run_delete_entry", "DELETE FROM [CABAST] WHERE ([Nro_asient] = ?)",
                {Value(number)}, error)))
        return false;
    if (!write(db, "payroll_run_delete_movements",
               "DELETE FROM [LIQMOV] WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?)", key, error) ||
        !write(db, "payroll_run_delete_days",
               "DELETE FROM [LIQDIA] WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?)", key, error) ||
        !write(db, "payroll_run_delete_tax",
               "DELETE FROM [LIQIRD] WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?)", key, error))
        return false;
    if (!write(db, "payroll_run_delete",
               "DELETE FROM [LITIFE] WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?)", key, error))
        return false;
    return finish(db, error);
}

bool setRunLock(Database& db, const QString& tipo, const Date& fecha, const Date& lock,
                QString* error) {
    if (!lockRun(db, tipo, fecha, Date(), false, error)) return false;
    if (!write(db, "payroll_run_set_lock",
               "UPDATE [LITIFE] SET [LiTiFeBloq] = ? WHERE ([Liq_tipo] = ?) AND ([Fech_liq] = ?)",
               {Value(lock), type3(tipo), Value(fecha)}, error))
        return false;
    return finish(db, error);
}

int64_t setting(Database& db, int number) {
    Statement& st = db.prepare(
        QStringLiteral("payroll_setting"),
        QStringLiteral("SELECT [LiqParVal] FROM [LIQPAR] WITH (NOLOCK) WHERE ([LiqParNro] = ?) "));
    st.bind(0, Value(number));
    const int64_t v = st.fetchFirst() == kRow ? st.integer(0) : 0;
    st.close();
    return v;
}

void setWriteFault(std::function<bool(const QString&)> fault) {
    faults.set(std::move(fault));
}

}  // namespace vuk::payroll
