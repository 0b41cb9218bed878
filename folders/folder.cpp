#include "folders/folder.h"

#include "data/database.h"
#include "data/writer.h"
#include "folders/families.h"
#include "framework/core/registry.h"
#include "framework/frames/record.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace data::writing;

namespace {

// New folders whose number another workstation took, at most, before giving up.
constexpr int kTries = 20;

data::FaultHook faults;

bool failDb(QString* error, Database& db, const Statement& st) {
    const QString e = st.lastError().isEmpty() ? db.lastError() : st.lastError();
    return fail(error, QStringLiteral("No se pudo grabar la carpeta: %1").arg(e));
}

// A writer's transaction could not begin (another workstation holds the
// database too long): nothing is written outside one.
bool notBegun(Database& db, QString* error) {
    if (db.inTransaction()) return false;
    fail(error, db.lastError().isEmpty() ? u(data::kHeldMessage) : db.lastError());
    return true;
}

bool audit(int user, const QString& text) {
    return call(QStringLiteral("paudit"), {Value(Num(user)), Value(text)});
}

bool update(Database& db, const char* name, const char* sql, std::vector<Value> values,
            QString* error) {
    Statement& st = prep(db, name, sql);
    st.bindAll(values);
    if (!faults.ask(name) || st.execute() != kRow || st.rowsAffected() != 1)
        return failDb(error, db, st);
    return true;
}

}  // namespace

QString readLocked(Database& db, const QString& tipo, int nro, Folder* f) {
    const int r = read(db, tipo, nro, true, f);
    if (r == kRow) return {};
    if (r == kHeld) return u(data::kHeldMessage);
    if (r == kNoMoreRows) return u(kFolderGone);
    return db.lastError();
}

void setWriteFault(std::function<bool(const QString&)> fault) {
    faults.set(std::move(fault));
}

QString name(const QString& tipo, int nro) {
    return tipo.trimmed() + QLatin1Char(' ') + QString::number(nro);
}

int read(Database& db, const QString& tipo, int nro, bool lock, Folder* f) {
    static const char* const kColumns =
        "SELECT [CarpTipo], [CarpNro], [CarpDes1], [CarpStat], [CarpDepo], [CarpDTipo], "
        "[CarpDNro], [CarpDCuent], [CarpFch1], [CarpFch2], [CarpFchIni], [CarpFchCie], "
        "[CarpMarca], [CarpCli], [Carpimputa] FROM [FOLDER] ";
    const QString where = QStringLiteral(" WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ");
    Statement& st = lock ? db.prepare(QStringLiteral("folders_read_lock"),
                                      u(kColumns) + QStringLiteral("WITH (UPDLOCK)") + where)
                         : db.prepare(QStringLiteral("folders_read"),
                                      u(kColumns) + QStringLiteral("WITH (NOLOCK)") + where);
    st.bind(0, codeValue(4, tipo)).bind(1, Value(nro));
    const int r = st.fetchFirst();
    if (r == kRow && f) {
        f->tipo = st.text(0, 4).padded();
        f->nro = int(st.integer(1));
        f->des = st.str(2);
        f->stat = int(st.integer(3));
        f->depo = int(st.integer(4));
        f->dTipo = st.str(5);
        f->dNro = int(st.integer(6));
        f->dCuent = int(st.integer(7));
        f->fch1 = st.date(8);
        f->fch2 = st.date(9);
        f->fchIni = st.date(10);
        f->fchCie = st.date(11);
        f->marca = st.str(12);
        f->cli = int(st.integer(13));
        f->imputa = st.num(14, 2);
    }
    st.close();
    return r;
}

int nextNumber(Database& db, const QString& tipo, QString* error) {
    Statement& st = prep(db, "folders_last_number",
                         "SELECT max([CarpNro]) FROM [FOLDER] WHERE ([CarpTipo] = ?) ");
    st.bind(0, codeValue(4, tipo));
    const int r = st.fetchFirst();
    const int64_t last = r == kRow && !st.isNull(0) ? st.integer(0) : 0;
    st.close();
    if (r != kRow && r != kNoMoreRows) {
        fail(error, st.lastError());
        return 0;
    }
    if (last >= 999999999) {
        fail(error,
             QStringLiteral("No quedan números para carpetas de tipo %1").arg(tipo.trimmed()));
        return 0;
    }
    return int(last + 1);
}

bool create(Database& db, Folder& f, QString* error) {
    data::Transaction tx(db);
    if (notBegun(db, error)) return false;
    Statement& st = prep(db, "folders_add",
                         "INSERT INTO [FOLDER] ([CarpTipo], [CarpNro], [CarpDes1], [CarpStat], "
                         "[CarpDepo], [CarpDTipo], [CarpDNro], [CarpDCuent], [CarpFch1], "
                         "[CarpFch2], [CarpFchIni]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int r = kDuplicate;
    for (int tries = 0; r == kDuplicate && tries < kTries; ++tries) {
        const int nro = nextNumber(db, f.tipo, error);
        if (nro == 0) return false;
        if (!faults.ask("folders_add")) return fail(error, u("No se pudo grabar la carpeta"));
        st.bindAll({codeValue(4, f.tipo), Value(nro), Value(Text(30, f.des)), Value(f.stat),
                    Value(f.depo), Value(Text(7, f.dTipo)), Value(f.dNro), Value(f.dCuent),
                    Value(f.fch1), Value(f.fch2), Value(f.fchIni)});
        r = st.execute();
        if (r == kRow) f.nro = nro;
    }
    if (r != kRow) return failDb(error, db, st);
    if (!tx.commit()) return failDb(error, db, st);
    return true;
}

bool replicate(Database& db, const QString& tipo, int nro, Folder* made, QString* error) {
    Folder src;
    const int r = read(db, tipo, nro, false, &src);
    if (r != kRow) return fail(error, r == kNoMoreRows ? u(kFolderGone) : db.lastError());
    Folder f;
    f.tipo = src.tipo;
    f.des = src.des;
    f.depo = src.depo;
    f.fch1 = src.fch1;
    f.fch2 = src.fch2;
    f.fchIni = src.fchIni;
    f.stat = initialStatus(src.tipo);
    if (!create(db, f, error)) return false;
    if (made) *made = f;
    return true;
}

bool linkOrder(Database& db, const QString& tipo, int nro, const QString& orderTipo, int orderNro,
               int supplier, QString* error) {
    data::Transaction tx(db);
    if (notBegun(db, error)) return false;
    Folder f;
    QString why = readLocked(db, tipo, nro, &f);
    if (!why.isEmpty()) return fail(error, why);
    if (f.stat >= 0) return fail(error, u(kHasOrder));
    Statement& order = prep(db, "folders_order_lock",
                            "SELECT [CDocuStatu], [CarpTipo], [CarpNro] FROM [CDOCUM] WITH "
                            "(UPDLOCK) WHERE ([CDocuTip] = ?) AND ([CDocuNro] = ?) AND "
                            "([Nro_acreed] = ?) ");
    const Value otip = Value(Text(7, orderTipo)), onro = Value(orderNro), acr = Value(supplier);
    order.bind(0, otip).bind(1, onro).bind(2, acr);
    const int r = order.fetchFirst();
    const int status = r == kRow ? int(order.integer(0)) : 0;
    const bool taken = r == kRow && (!order.str(1).isEmpty() || order.integer(2) != 0);
    order.close();
    if (r == kHeld) return fail(error, u(data::kHeldMessage));
    if (r == kNoMoreRows) return fail(error, u(kOrderGone));
    if (r != kRow) return fail(error, order.lastError());
    if (taken) return fail(error, u(kOrderTaken));
    if (status < 0) return fail(error, u(kOrderUnconfirmed));
    if (!update(db, "folders_link",
                "UPDATE [FOLDER] SET [CarpDTipo] = ?, [CarpDNro] = ?, [CarpDCuent] = ?, "
                "[CarpStat] = 0 WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ",
                {otip, onro, acr, codeValue(4, tipo), Value(nro)}, error) ||
        !update(db, "folders_link_order",
                "UPDATE [CDOCUM] SET [CarpTipo] = ?, [CarpNro] = ? WHERE ([CDocuTip] = ?) AND "
                "([CDocuNro] = ?) AND ([Nro_acreed] = ?) ",
                {codeValue(4, tipo), Value(nro), otip, onro, acr}, error))
        return false;
    if (!tx.commit()) return fail(error, db.lastError());
    return true;
}

bool close(Database& db, const QString& tipo, int nro, const QString& letter, bool linkedOnly,
           const Date& day, int user, QString* error) {
    data::Transaction tx(db);
    if (notBegun(db, error)) return false;
    Folder f;
    QString why = readLocked(db, tipo, nro, &f);
    if (!why.isEmpty()) return fail(error, why);
    if (f.stat >= 2 || (linkedOnly && f.stat < 0)) return fail(error, u(kNotOpen));
    if (!update(db, "folders_close",
                "UPDATE [FOLDER] SET [CarpStat] = 2, [CarpFchCie] = ? WHERE ([CarpTipo] = ?) AND "
                "([CarpNro] = ?) ",
                {Value(day), codeValue(4, tipo), Value(nro)}, error))
        return false;
    const QString line =
        QStringLiteral("Cierre %1 de la carpeta %2").arg(letter.trimmed(), name(tipo, nro));
    if (!faults.ask("folders_close_audit") || !audit(user, line))
        return fail(error, u("No se pudo grabar la auditoría"));
    if (!tx.commit()) return fail(error, db.lastError());
    return true;
}

bool toggleMark(Database& db, const QString& tipo, int nro, int user, bool* marked,
                QString* error) {
    data::Transaction tx(db);
    if (notBegun(db, error)) return false;
    Folder f;
    QString why = readLocked(db, tipo, nro, &f);
    if (!why.isEmpty()) return fail(error, why);
    if (f.stat < 0 || f.stat >= 2) return fail(error, u(kNotOpen));
    const bool mark = f.marca != QLatin1String("S");
    if (!update(db, "folders_mark",
                "UPDATE [FOLDER] SET [CarpMarca] = ? WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ",
                {Value(Text(1, mark ? u"S" : u"")), codeValue(4, tipo), Value(nro)}, error))
        return false;
    const QString line =
        (mark ? QStringLiteral("Marcó la carpeta %1") : QStringLiteral("Desmarcó la carpeta %1"))
            .arg(name(tipo, nro));
    if (!audit(user, line)) return fail(error, u("No se pudo grabar la auditoría"));
    if (!tx.commit()) return fail(error, db.lastError());
    if (marked) *marked = mark;
    return true;
}

bool clearForDelete(Database& db, const QString& tipo, int nro, QString* error) {
    Statement& docs = prep(db, "folders_documents",
                           "SELECT TOP 1 [CDocuTip] FROM [CDOCUM] WITH (NOLOCK) WHERE "
                           "([CarpTipo] = ?) AND ([CarpNro] = ?) ");
    docs.bind(0, codeValue(4, tipo)).bind(1, Value(nro));
    const int r = docs.fetchFirst();
    docs.close();
    if (r == kRow) return fail(error, u(ui::kDeleteRefused).arg(u(kPurchaseTitle)));
    if (r != kNoMoreRows) return fail(error, docs.lastError());
    Statement& items = prep(db, "folders_items_del",
                            "DELETE FROM [CARRUB] WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ");
    items.bind(0, codeValue(4, tipo)).bind(1, Value(nro));
    if (!faults.ask("folders_items_del") || items.execute() != kRow)
        return failDb(error, db, items);
    return true;
}

bool remove(Database& db, const QString& tipo, int nro, QString* error) {
    data::Transaction tx(db);
    if (notBegun(db, error)) return false;
    Folder f;
    QString why = readLocked(db, tipo, nro, &f);
    if (!why.isEmpty()) return fail(error, why);
    if (!clearForDelete(db, tipo, nro, error)) return false;
    if (!update(db, "folders_del",
                "DELETE FROM [FOLDER] WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ",
                {codeValue(4, tipo), Value(nro)}, error))
        return false;
    if (!tx.commit()) return fail(error, db.lastError());
    return true;
}

}  // namespace vuk::folders
