#include "folders/exports.h"

#include <map>

#include "data/database.h"
#include "data/writer.h"
#include "documents/lookups.h"
#include "documents/totals.h"
#include "folders/folder.h"
#include "framework/core/registry.h"
#include "values/mask.h"
#include "values/utf8.h"

namespace vuk::folders {

using namespace data::writing;

namespace {

bool run(Database& db, const char* name, const char* sql, const std::vector<Value>& values,
         QString* error) {
    Statement& st = prep(db, name, sql);
    st.bindAll(values);
    if (st.execute() == kRow) return true;
    return fail(error, QStringLiteral("No se pudo grabar la carpeta: %1")
                           .arg(st.lastError().isEmpty() ? db.lastError() : st.lastError()));
}

bool audit(int user, const QString& text, QString* error) {
    if (call(QStringLiteral("paudit"), {Value(Num(user)), Value(text)})) return true;
    return fail(error, u("No se pudo grabar la auditoría"));
}

// The writer's transaction and the folder under lock, tested by `allowed`;
// false with *error set when it may not go on.
bool lockFolder(Database& db, const QString& tipo, int nro, Folder* f, bool (*allowed)(int),
                const char* refusal, QString* error) {
    if (!db.inTransaction())
        return fail(error, db.lastError().isEmpty() ? u(data::kHeldMessage) : db.lastError());
    const QString why = readLocked(db, tipo, nro, f);
    if (!why.isEmpty()) return fail(error, why);
    if (!allowed(f->stat)) return fail(error, u(refusal));
    return true;
}

bool pending(int stat) {
    return stat < 1;
}
bool shipped(int stat) {
    return stat == 1;
}
bool shippedOrClosed(int stat) {
    return stat >= 1;
}

// CEXPRO of the folder replaced by `rows`, in the open transaction.
bool writeProducts(Database& db, const QString& tipo, int nro,
                   const std::vector<ExportProduct>& rows, QString* error) {
    if (!run(db, "cexpro_clear", "DELETE FROM [CEXPRO] WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ",
             {codeValue(4, tipo), Value(nro)}, error))
        return false;
    for (const ExportProduct& p : rows)
        if (!run(db, "cexpro_add",
                 "INSERT INTO [CEXPRO] ([CarpTipo], [CarpNro], [Cod_prod], [CExpCant], "
                 "[CExpVenta], [CExpCosto], [CExpReint]) VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {codeValue(4, tipo), Value(nro), Value(p.prod), Value(p.qty), Value(p.sales),
                  Value(p.cost), Value(p.refund)},
                 error))
            return false;
    return true;
}

}  // namespace

std::vector<ExportProduct> orderProducts(Database& db, const QString& tipo, int nro,
                                         QString* error) {
    Folder f;
    if (read(db, tipo, nro, false, &f) != kRow) {
        fail(error, u(kFolderGone));
        return {};
    }
    Statement& st = prep(db, "cexp_order_lines",
                         "SELECT [Cod_prod], [DocuCantid], [Precio], [Por_iva], [DocuBoniLi] FROM "
                         "[DOCULI] WITH (NOLOCK) WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) ORDER "
                         "BY [DocuTip], [DocuNro], [DocuNroLin] ");
    st.bind(0, Value(Text(7, f.dTipo))).bind(1, Value(f.dNro));
    std::map<Num, ExportProduct> byProduct;
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext()) {
        documents::Line l{st.num(0, 0), st.num(1, 4), st.num(2, 5), st.num(3, 2), st.num(4, 2), 0};
        ExportProduct& p = byProduct[l.prod];
        p.prod = l.prod;
        p.qty = p.qty + l.qty;
        p.sales = p.sales + documents::lineAmount(l);
    }
    st.close();
    std::vector<ExportProduct> out;
    for (auto& [k, p] : byProduct) out.push_back(p);
    if (out.empty())
        fail(error, QStringLiteral("La carpeta %1 no tiene líneas de pedido").arg(name(tipo, nro)));
    return out;
}

std::vector<Num> spread(const Num& total, const std::vector<Num>& amounts) {
    std::vector<Num> parts(amounts.size(), Num::fromRaw(0, 2));
    if (amounts.empty()) return parts;
    Num sum = Num::fromRaw(0, 2);
    for (const Num& a : amounts) sum = sum + a;
    Num given = Num::fromRaw(0, 2);
    for (size_t i = 0; i + 1 < amounts.size(); ++i) {
        // Equal shares when the lines carry no amount.
        parts[i] = sum.isZero() ? Num::divide(total, Num(int64_t(amounts.size())), 2)
                                : Num::divide(Num::multiply(total, amounts[i], 8), sum, 2);
        given = given + parts[i];
    }
    parts.back() = (total - given).rounded(2);
    return parts;
}

bool folderCost(Database& db, const QString& tipo, int nro, const Date& day, Num* cost,
                QStringList* counted, QString* error) {
    Statement& st = prep(db, "cexp_purchases",
                         "SELECT [CDocuTip], [CDocuNro], [CDocuMoned], [CDocuTotal] FROM [CDOCUM] "
                         "WITH (NOLOCK) WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) AND "
                         "([CDocuStatu] >= 0) AND ([CDocuFchEm] <= ?) ORDER BY [CDocuTip], "
                         "[CDocuNro] ");
    st.bind(0, codeValue(4, tipo)).bind(1, Value(nro)).bind(2, Value(day));
    struct Doc {
        QString tip;
        int nro;
        int moneda;
        Num total;
    };
    std::vector<Doc> docs;
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
        docs.push_back({st.str(0), int(st.integer(1)), int(st.integer(2)), st.num(3, 2)});
    st.close();
    Num sum = Num::fromRaw(0, 2);
    for (const Doc& d : docs) {
        Num rate = Num(1);
        if (d.moneda > 1) {
            rate = documents::rateOn(db, d.moneda, day);
            if (rate.sign() <= 0)
                return fail(error, QStringLiteral("No hay cotización de la moneda %1 al %2")
                                       .arg(d.moneda)
                                       .arg(formatDate(day)));
        }
        sum = sum + Num::multiply(d.total, rate, 2);
        if (counted)
            *counted << QStringLiteral("%1 %2: %3 x %4")
                            .arg(d.tip.trimmed())
                            .arg(d.nro)
                            .arg(d.total.toString(), rate.toString());
    }
    *cost = sum;
    return true;
}

bool costAssignment(Database& db, const QString& tipo, int nro, const Date& day,
                    std::vector<ExportProduct>* out, QString* error) {
    std::vector<ExportProduct> rows = orderProducts(db, tipo, nro, error);
    if (rows.empty()) return false;
    Num cost;
    if (!folderCost(db, tipo, nro, day, &cost, nullptr, error)) return false;
    std::vector<Num> amounts;
    for (const ExportProduct& p : rows) amounts.push_back(p.sales);
    const std::vector<Num> parts = spread(cost, amounts);
    // The refunds assigned before stay with their products.
    std::map<Num, Num> refunds;
    for (const ExportProduct& p : storedProducts(db, tipo, nro)) refunds[p.prod] = p.refund;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].cost = parts[i];
        if (auto it = refunds.find(rows[i].prod); it != refunds.end()) rows[i].refund = it->second;
    }
    *out = std::move(rows);
    return true;
}

bool confirmShipment(Database& db, const QString& tipo, int nro, const Date& day, int user,
                     QString* error) {
    data::Transaction tx(db);
    Folder f;
    if (!lockFolder(db, tipo, nro, &f, pending, kNotShippable, error)) return false;
    const Date shipped = f.fch2.isEmpty() ? day : f.fch2;
    if (!run(db, "cexp_confirm",
             "UPDATE [FOLDER] SET [CarpStat] = 1, [CarpFch2] = ? WHERE ([CarpTipo] = ?) AND "
             "([CarpNro] = ?) ",
             {Value(shipped), codeValue(4, tipo), Value(nro)}, error) ||
        !audit(user, QStringLiteral("Embarque de la carpeta %1").arg(name(tipo, nro)), error))
        return false;
    return tx.commit() || fail(error, db.lastError());
}

bool closeExport(Database& db, const QString& tipo, int nro, const Date& day, int user,
                 QString* error) {
    data::Transaction tx(db);
    Folder f;
    if (!lockFolder(db, tipo, nro, &f, shipped, kNotClosable, error)) return false;
    if (!run(db, "cexp_close",
             "UPDATE [FOLDER] SET [CarpStat] = 2, [CarpFchCie] = ? WHERE ([CarpTipo] = ?) AND "
             "([CarpNro] = ?) ",
             {Value(day), codeValue(4, tipo), Value(nro)}, error) ||
        !audit(user, QStringLiteral("Cierre T de la carpeta %1").arg(name(tipo, nro)), error))
        return false;
    return tx.commit() || fail(error, db.lastError());
}

bool assignCost(Database& db, const QString& tipo, int nro, const Date& day, int user,
                QString* error) {
    data::Transaction tx(db);
    Folder f;
    if (!lockFolder(db, tipo, nro, &f, shippedOrClosed, kNotShipped, error)) return false;
    std::vector<ExportProduct> rows;
    if (!costAssignment(db, tipo, nro, day, &rows, error) ||
        !writeProducts(db, tipo, nro, rows, error))
        return false;
    Num total = Num::fromRaw(0, 2);
    for (const ExportProduct& p : rows) total = total + p.cost;
    if (!audit(user,
               QStringLiteral("Costo %1 asignado a la carpeta %2")
                   .arg(total.toString(), name(tipo, nro)),
               error))
        return false;
    return tx.commit() || fail(error, db.lastError());
}

bool assignRefund(Database& db, const QString& tipo, int nro, const Num& percent, int user,
                  QString* error) {
    data::Transaction tx(db);
    Folder f;
    if (!lockFolder(db, tipo, nro, &f, shippedOrClosed, kNotShipped, error)) return false;
    std::vector<ExportProduct> rows = storedProducts(db, tipo, nro);
    // A folder whose cost was never assigned takes its products from the order.
    if (rows.empty()) rows = orderProducts(db, tipo, nro, error);
    if (rows.empty()) return false;
    for (ExportProduct& p : rows)
        p.refund = Num::divide(Num::multiply(p.sales, percent, 6), Num(100), 2);
    if (!writeProducts(db, tipo, nro, rows, error) ||
        !audit(user,
               QStringLiteral("Reintegro del %1%% asignado a la carpeta %2")
                   .arg(percent.toString(), name(tipo, nro)),
               error))
        return false;
    return tx.commit() || fail(error, db.lastError());
}

std::vector<ExportProduct> storedProducts(Database& db, const QString& tipo, int nro) {
    Statement& st = prep(db, "cexpro_read",
                         "SELECT [Cod_prod], [CExpCant], [CExpVenta], [CExpCosto], [CExpReint] "
                         "FROM [CEXPRO] WITH (NOLOCK) WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) "
                         "ORDER BY [CarpTipo], [CarpNro], [Cod_prod] ");
    st.bind(0, codeValue(4, tipo)).bind(1, Value(nro));
    std::vector<ExportProduct> out;
    for (int r = st.fetchFirst(); r == kRow; r = st.fetchNext())
        out.push_back({st.num(0, 0), st.num(1, 4), st.num(2, 2), st.num(3, 2), st.num(4, 2)});
    st.close();
    return out;
}

ExportResult exportResult(Database& db, const QString& tipo, int nro) {
    ExportResult r;
    for (const ExportProduct& p : storedProducts(db, tipo, nro)) {
        r.sales = r.sales + p.sales;
        r.cost = r.cost + p.cost;
        r.refund = r.refund + p.refund;
    }
    return r;
}

}  // namespace vuk::folders
