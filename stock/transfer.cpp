// Transfers as business operations (see transfer.h).

#include "stock/transfer.h"

#include "data/keyread.h"
#include "data/series.h"
#include "data/writer.h"
#include "framework/core/context.h"
#include "framework/core/ledger.h"
#include "framework/core/registry.h"
#include "framework/core/session.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::stock {

using namespace data::writing;

namespace {

const Num kZero2 = Num::fromRaw(0, 2);
const Num kZero4 = Num::fromRaw(0, 4);

data::FaultHook faults;

const char* kColumns =
    "[RasiTip], [RasiNro], [RasiFch], [RasiHora], [RasiMoneda], [RasiDepoOr], [RasiDepoDe], "
    "[RasiStatus], [RasiAfcTip], [RasiAfcNro], [RasiNAsie], [CarpTipo], [CarpNro], [RasiComent] ";

void take(const Statement& st, Transfer* t) {
    t->tip = st.str(0);
    t->nro = int(st.integer(1));
    t->fch = st.date(2);
    t->hora = st.str(3);
    t->moneda = int(st.integer(4));
    t->depoOr = int(st.integer(5));
    t->depoDe = int(st.integer(6));
    t->status = int(st.integer(7));
    t->afcTip = st.str(8);
    t->afcNro = int(st.integer(9));
    t->nasie = int(st.integer(10));
    t->carpTipo = st.str(11);
    t->carpNro = int(st.integer(12));
    t->coment = st.str(13);
}

// The stored transfer a writer works on, read under lock. Empty when read,
// else the message to show.
QString readLocked(Database& db, const QString& tip, int nro, Transfer* t) {
    QString error;
    const int r = read(db, tip, nro, true, t, &error);
    if (r == kRow) return {};
    if (r == kNoMoreRows) return QString::fromUtf8(kNoTransfer).arg(tip.trimmed()).arg(nro);
    return error;
}

bool writeLines(Database& db, const QString& tip, int nro, const std::vector<Line>& ls) {
    auto& add = prep(db, "stock_lines_add",
                     "INSERT INTO [TRALIN] ([RasiTip], [RasiNro], [TraLin], [Cod_prod], "
                     "[TraCantid], [TraPrecio]) VALUES (?, ?, ?, ?, ?, ?)");
    int n = 0;
    for (const Line& l : ls) {
        add.bindAll({typeValue(tip), Value(nro), Value(++n), Value(l.prod.rounded(0)),
                     Value(l.qty.rounded(4)), Value(l.price.rounded(5))});
        if (add.execute() != kRow) return false;
    }
    return true;
}

}  // namespace

// The balance is read under lock and written back exactly.
bool addStock(Database& db, const QString& kind, int holder, const Num& prod, const Num& qty) {
    auto& read = prep(db, "stock_existe_lock",
                      "SELECT [ExisCant] FROM [EXISTE] WITH (UPDLOCK) WHERE ([ExisTipo] = ?) AND "
                      "([ExisNro] = ?) AND ([Cod_prod] = ?) ")
                     .waitForLock();
    for (int attempt = 0; attempt < 2; ++attempt) {
        read.bindAll({Value(Text(1, kind)), Value(holder), Value(prod.rounded(0))});
        const int r = read.fetchFirst();
        if (r == kRow) {
            const Num now = (read.num(0, 4) + qty).rounded(4);
            read.close();
            auto& upd = prep(db, "stock_existe_set",
                             "UPDATE [EXISTE] SET [ExisCant] = ? WHERE ([ExisTipo] = ?) AND "
                             "([ExisNro] = ?) AND ([Cod_prod] = ?) ");
            upd.bindAll({Value(now), Value(Text(1, kind)), Value(holder), Value(prod.rounded(0))});
            return upd.execute() == kRow;
        }
        read.close();
        if (r != kNoMoreRows) return false;
        auto& add = prep(db, "stock_existe_add",
                         "INSERT INTO [EXISTE] ([ExisTipo], [ExisNro], [Cod_prod], [ExisCant]) "
                         "VALUES (?, ?, ?, ?)");
        add.bindAll(
            {Value(Text(1, kind)), Value(holder), Value(prod.rounded(0)), Value(qty.rounded(4))});
        const int w = add.execute();
        // Another workstation made the row at the same moment: it is read
        // under lock now.
        if (w != kDuplicate) return w == kRow;
    }
    return false;
}

namespace {

data::Series stockSeries(const QString& serie, int branch) {
    data::Series s;
    s.name = QStringLiteral("stock_series");
    s.table = QStringLiteral("STKNUM");
    s.last = QStringLiteral("StkUlt");
    s.key = {{QStringLiteral("StkSerie"), typeValue(serie)},
             {QStringLiteral("SucuCod"), Value(branch)}};
    return s;
}

}  // namespace

int nextInSeries(Database& db, const QString& serie, int branch, QString* error) {
    if (!faults.ask("serie")) return fail(error, QStringLiteral("No se pudo numerar")), 0;
    return data::draw(db, stockSeries(serie, branch), error);
}

int lastInSeries(Database& db, const QString& serie, int branch) {
    auto& st = prep(db, "stock_serie_last",
                    "SELECT [StkUlt] FROM [STKNUM] WITH (NOLOCK) WHERE ([StkSerie] = ?) AND "
                    "([SucuCod] = ?) ");
    st.bindAll({typeValue(serie), Value(branch)});
    const int last = st.fetchFirst() == kRow ? int(st.integer(0)) : 0;
    st.close();
    return last;
}

namespace {

// Every line leaves the origin and enters the destination, each with its
// movement line; then the status is 0.
bool moveStock(Database& db, const Transfer& t, QString* error) {
    auto& mov = prep(db, "stock_mov_add",
                     "INSERT INTO [STKMOV] ([MovTip], [MovNro], [MovLin], [Cod_prod], [MovFch], "
                     "[MovOrTip], [MovOrNro], [MovDeTip], [MovDeNro], [MovCant]) VALUES (?, ?, "
                     "?, ?, ?, ?, ?, ?, ?, ?)");
    int n = 0;
    for (const Line& l : lines(db, t.tip, t.nro)) {
        if (!addStock(db, u("D"), t.depoOr, l.prod, kZero4 - l.qty) ||
            !addStock(db, u("D"), t.depoDe, l.prod, l.qty))
            return fail(error, QStringLiteral("No se pudo mover el stock: %1").arg(db.lastError()));
        mov.bindAll({typeValue(t.tip), Value(t.nro), Value(++n), Value(l.prod.rounded(0)),
                     Value(t.fch), Value(Text(1, u"D")), Value(t.depoOr), Value(Text(1, u"D")),
                     Value(t.depoDe), Value(l.qty.rounded(4))});
        if (mov.execute() != kRow || !faults.ask("line"))
            return fail(error, QStringLiteral("No se pudo mover el stock: %1").arg(db.lastError()));
    }
    auto& st = prep(db, "stock_confirm_set",
                    "UPDATE [TRASIE] SET [RasiStatus] = 0 WHERE ([RasiTip] = ?) AND "
                    "([RasiNro] = ?) ");
    st.bindAll({typeValue(t.tip), Value(t.nro)});
    if (st.execute() != kRow || !faults.ask("status"))
        return fail(error, QStringLiteral("No se pudo confirmar: %1").arg(db.lastError()));
    return true;
}

bool folderType(const QString& carp) {
    const QString c = carp.trimmed();
    return c.isEmpty() || c == QLatin1String("ORDT") || c == QLatin1String("PETE");
}

}  // namespace

bool faultPasses(const char* step) {
    return faults.ask(step);
}

void setFault(std::function<bool(const QString& step)> fault) {
    faults.set(std::move(fault));
}

bool isTransferType(const QString& tip) {
    const QString t = tip.trimmed();
    return t == QLatin1String("TING") || t == QLatin1String("TEGR") || t == QLatin1String("TMOV");
}

int read(Database& db, const QString& tip, int nro, bool lock, Transfer* t, QString* error) {
    const QString sql = QStringLiteral(
                            "SELECT %1FROM [TRASIE] WITH (%2) WHERE ([RasiTip] = ?) AND "
                            "([RasiNro] = ?) ")
                            .arg(QString::fromLatin1(kColumns),
                                 lock ? QStringLiteral("UPDLOCK") : QStringLiteral("NOLOCK"));
    Statement& st =
        db.prepare(lock ? QStringLiteral("stock_read_lock") : QStringLiteral("stock_read"), sql);
    if (lock) st.waitForLock();
    st.bindAll({typeValue(tip), Value(nro)});
    const int r = st.fetchFirst();
    if (r == kRow) take(st, t);
    if (r != kRow && r != kNoMoreRows && error)
        *error = r == kHeld ? u(data::kHeldMessage) : st.lastError();
    st.close();
    return r;
}

std::vector<Line> lines(Database& db, const QString& tip, int nro) {
    auto& st = prep(db, "stock_lines",
                    "SELECT [Cod_prod], [TraCantid], [TraPrecio] FROM [TRALIN] WITH (NOLOCK) "
                    "WHERE ([RasiTip] = ?) AND ([RasiNro] = ?) ORDER BY [RasiTip], [RasiNro], "
                    "[TraLin] ");
    st.bindAll({typeValue(tip), Value(nro)});
    std::vector<Line> out;
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
        out.push_back({st.num(0, 0), st.num(1, 4), st.num(2, 5)});
    st.close();
    return out;
}

Num value(const std::vector<Line>& ls) {
    Num total = kZero2;
    for (const Line& l : ls) total = (total + (l.qty * l.price).rounded(2)).rounded(2);
    return total;
}

int branchOf(Database& db, const Value& depot) {
    // Asked for every row a transfer list loads: a page of rows reads its
    // depots at once.
    static data::KeyRead read(
        QStringLiteral("pgetsude_read"),
        data::KeySql::table(QStringLiteral("DEPOSI"), {QStringLiteral("Cod_deposi")},
                            {QStringLiteral("SucuCod")}));
    // A whole number is looked up as it came; anything else as its whole number.
    const data::Row* row = depot.isNum() && depot.num().decimals() == 0
                               ? read.find(db, depot)
                               : read.find(db, Value(int(depot.toInt())));
    return row ? int(row->front().toInt()) : 0;
}

int branchOf(Database& db, int depot) {
    return branchOf(db, Value(depot));
}

int drawNumber(Database& db, const QString& tip, QString* error) {
    // A transfer type's series, at branch 0, starts after its highest
    // transfer stored.
    data::Series s = stockSeries(tip, 0);
    s.documents = QStringLiteral("TRASIE");
    s.number = QStringLiteral("RasiNro");
    s.documentKey = {{QStringLiteral("RasiTip"), typeValue(tip)}};
    return data::draw(db, s, error);
}

bool saveNew(Database& db, Transfer& t, const std::vector<Line>& ls, bool confirmed,
             QString* error) {
    data::Transaction tx(db);
    const int nro = drawNumber(db, t.tip, error);
    if (nro == 0) return false;
    auto& add = prep(db, "stock_save_head",
                     "INSERT INTO [TRASIE] ([RasiTip], [RasiNro], [RasiFch], [RasiHora], "
                     "[RasiMoneda], [RasiDepoOr], [RasiDepoDe], [RasiStatus], [RasiAfcTip], "
                     "[RasiAfcNro], [RasiNAsie], [CarpTipo], [CarpNro], [RasiComent]) VALUES (?, "
                     "?, ?, ?, ?, ?, ?, -1, ?, ?, 0, ?, ?, ?)");
    add.bindAll({typeValue(t.tip), Value(nro), Value(t.fch), Value(Text(5, t.hora)),
                 Value(t.moneda), Value(t.depoOr), Value(t.depoDe), typeValue(t.afcTip),
                 Value(t.afcNro), Value(Text(4, t.carpTipo)), Value(t.carpNro),
                 Value(Text(60, t.coment))});
    if (add.execute() != kRow || !writeLines(db, t.tip, nro, ls))
        return fail(error, QStringLiteral("No se pudo grabar el trasiego: %1").arg(db.lastError()));
    t.nro = nro;
    t.status = -1;
    if (confirmed && !moveStock(db, t, error)) return false;
    if (!tx.commit()) return fail(error, db.lastError());
    if (confirmed) t.status = 0;
    return true;
}

bool confirm(Database& db, const QString& tip, int nro, QString* error) {
    data::Transaction tx(db);
    Transfer t;
    const QString e = readLocked(db, tip, nro, &t);
    if (!e.isEmpty()) return fail(error, e);
    if (t.status != -1) return fail(error, u("El Trasiego ya fue confirmado"));
    if (!moveStock(db, t, error)) return false;
    if (!tx.commit()) return fail(error, db.lastError());
    return true;
}

bool remove(Database& db, const QString& tip, int nro, int branch, QString* error) {
    data::Transaction tx(db);
    Transfer t;
    const QString e = readLocked(db, tip, nro, &t);
    if (!e.isEmpty()) return fail(error, e);
    if (t.status != -1) return fail(error, u("No se Puede Eliminar un Trasiego confirmado"));
    if (t.tip.trimmed() == QLatin1String("TMOV") && branchOf(db, t.depoOr) != branch)
        return fail(error, u("No se Puede Eliminar un Trasiego de Movimiento de otra Sucursal"));
    auto& del = prep(db, "stock_del_lines",
                     "DELETE FROM [TRALIN] WHERE ([RasiTip] = ?) AND ([RasiNro] = ?) ");
    auto& head = prep(db, "stock_del_head",
                      "DELETE FROM [TRASIE] WHERE ([RasiTip] = ?) AND ([RasiNro] = ?) ");
    for (Statement* st : {&del, &head}) {
        st->bindAll({typeValue(tip), Value(nro)});
        if (st->execute() != kRow || !faults.ask("delete"))
            return fail(error,
                        QStringLiteral("No se pudo eliminar el trasiego: %1").arg(db.lastError()));
    }
    if (!tx.commit()) return fail(error, db.lastError());
    return true;
}

namespace {

bool stockAccount(Database& db, int depot, Num* account) {
    auto& st = prep(db, "stock_account",
                    "SELECT [Cod_imputa] FROM [STKCTA] WITH (NOLOCK) WHERE ([Cod_deposi] = ?) ");
    st.bind(0, Value(depot));
    const bool found = st.fetchFirst() == kRow;
    if (found) *account = st.num(0, 2);
    st.close();
    return found;
}

bool rateOf(Database& db, int currency, const Date& day, Num* rate) {
    auto& st = prep(db, "stock_rate",
                    "SELECT [CotValor] FROM [COTIZA] WITH (NOLOCK) WHERE ([Cod_moneda] = ?) AND "
                    "([CotFecha] = ?) ");
    st.bindAll({Value(currency), Value(day)});
    const bool found = st.fetchFirst() == kRow;
    if (found) *rate = st.num(0, 4);
    st.close();
    return found;
}

}  // namespace

bool post(Database& db, const QString& tip, int nro, QString* error) {
    data::Transaction tx(db);
    Transfer t;
    const QString e = readLocked(db, tip, nro, &t);
    if (!e.isEmpty()) return fail(error, e);
    if (t.status < 0) return fail(error, u("El Trasiego no ha sido confirmado"));
    if (const QString why = postingRefusal(t.fch, lockDate(), t.nasie); !why.isEmpty())
        return fail(error, why);

    Num debit, credit;
    if (!stockAccount(db, t.depoDe, &debit))
        return fail(error,
                    QStringLiteral("No hay cuenta de stock para el depósito %1").arg(t.depoDe));
    if (!stockAccount(db, t.depoOr, &credit))
        return fail(error,
                    QStringLiteral("No hay cuenta de stock para el depósito %1").arg(t.depoOr));
    Num amount = value(lines(db, t.tip, t.nro));
    if (t.moneda != 1) {
        Num rate;
        if (!rateOf(db, t.moneda, t.fch, &rate))
            return fail(error, QStringLiteral("No hay cotización de la moneda %1 para el %2")
                                   .arg(t.moneda)
                                   .arg(formatDate(t.fch)));
        amount = (amount * rate).rounded(2);
    }

    const int entry = postEntry(db,
                                {.journal = 4,
                                 .day = t.fch,
                                 .branch = branchOf(db, t.depoOr),
                                 .total = amount,
                                 .memo = QStringLiteral("%1 %2").arg(t.tip.trimmed()).arg(t.nro),
                                 .checked = {debit, credit},
                                 .lines = {{debit, amount, kZero2}, {credit, kZero2, amount}}},
                                faults, error);
    if (entry == 0) return false;
    auto& mark = prep(db, "stock_post_mark",
                      "UPDATE [TRASIE] SET [RasiNAsie] = ? WHERE ([RasiTip] = ?) AND "
                      "([RasiNro] = ?) ");
    mark.bindAll({Value(entry), typeValue(tip), Value(nro)});
    if (mark.execute() != kRow || !faults.ask("mark") || !tx.commit())
        return fail(error, QStringLiteral("No se pudo grabar el asiento: %1").arg(db.lastError()));
    return true;
}

bool reassociate(Database& db, const QString& tip, int nro, const QString& afcTip, int afcNro,
                 QString* error) {
    data::Transaction tx(db);
    Transfer t;
    const QString e = readLocked(db, tip, nro, &t);
    if (!e.isEmpty()) return fail(error, e);
    if (t.status != -1)
        return fail(error, u("No se Puede Cambiar el Asociado a un Trasiego confirmado"));
    auto& st = prep(db, "stock_afc_set",
                    "UPDATE [TRASIE] SET [RasiAfcTip] = ?, [RasiAfcNro] = ? WHERE ([RasiTip] = "
                    "?) AND ([RasiNro] = ?) ");
    st.bindAll({typeValue(afcTip), Value(afcNro), typeValue(tip), Value(nro)});
    if (st.execute() != kRow || !tx.commit()) return fail(error, db.lastError());
    return true;
}

bool linkFolder(Database& db, const QString& tip, int nro, const QString& carpTipo, int carpNro,
                QString* error) {
    static const char* kFolderType = "Else tipo de carpeta tiene que ser ORDT o Nulo";
    if (!folderType(carpTipo)) return fail(error, u(kFolderType));
    data::Transaction tx(db);
    Transfer t;
    const QString e = readLocked(db, tip, nro, &t);
    if (!e.isEmpty()) return fail(error, e);
    if (!folderType(t.carpTipo)) return fail(error, u(kFolderType));
    const QString carp = carpTipo.trimmed();
    if (!carp.isEmpty() || carpNro != 0) {
        auto& f = prep(db, "stock_folder",
                       "SELECT [CarpNro] FROM [FOLDER] WITH (NOLOCK) WHERE ([CarpTipo] = ?) AND "
                       "([CarpNro] = ?) ");
        f.bindAll({Value(Text(4, carp)), Value(carpNro)});
        const bool found = f.fetchFirst() == kRow;
        f.close();
        if (!found)
            return fail(error, QStringLiteral("No existe la carpeta %1 %2").arg(carp).arg(carpNro));
    }
    auto& st = prep(db, "stock_folder_set",
                    "UPDATE [TRASIE] SET [CarpTipo] = ?, [CarpNro] = ? WHERE ([RasiTip] = ?) AND "
                    "([RasiNro] = ?) ");
    st.bindAll({Value(Text(4, carp)), Value(carpNro), typeValue(tip), Value(nro)});
    if (st.execute() != kRow || !tx.commit()) return fail(error, db.lastError());
    return true;
}

}  // namespace vuk::stock
