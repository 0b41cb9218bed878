// The programs that change a quote once it exists: deleting one not yet
// confirmed and setting the status of a confirmed one. Each judges the
// stored folder under lock, whatever status the quotes list loaded.

#include "data/database.h"
#include "framework/core/args.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/dialog.h"
#include "orders/parts.h"
#include "orders/quotes.h"
#include "values/utf8.h"

namespace vuk::orders {

using data::Database;
using data::kHeld;
using data::kNoMoreRows;
using data::kRow;
using namespace ui;

namespace {

const Value kPres = Value(Text(4, u"PRES"));
const Value kPresup = Value(Text(7, u"PRESUP"));

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

bool failDb(QString* error, const data::Statement& st, Database& db) {
    const QString e = st.lastError().isEmpty() ? db.lastError() : st.lastError();
    return fail(error, QStringLiteral("No se pudo grabar el presupuesto: %1").arg(e));
}

bool run(Database& db, const char* name, const char* sql, const std::vector<Value>& values,
         QString* error) {
    auto& st = db.prepare(QString::fromLatin1(name), QString::fromUtf8(sql));
    st.bindAll(values);
    if (st.execute() != kRow) return failDb(error, st, db);
    return true;
}

// wdelpres: number, user code, user name.
void deleteQuote(Args& a) {
    if (!Context::instance().hasDb()) return;
    const int nro = int(arg(a, 0).toInt());
    QString error;
    // Refused before the question when it is plainly not deletable; judged
    // again under lock after it.
    int status = 0;
    if (!quoteStatus(db(), nro, false, &status, &error) || status != -1) {
        services().error(error.isEmpty() ? u(kConfirmedQuote) : error);
        return;
    }
    if (services().messageBox(u(kDeleteQuote).arg(nro), u(kQuotesTitle), kMsgYesNoDefNo) !=
        kAnswerYes)
        return;
    if (!deleteUnconfirmed(db(), nro, &error)) {
        services().error(error);
        return;
    }
    call(QStringLiteral("paudit"),
         {Value(Num(session().user)), Value(QStringLiteral("Eliminó presupuesto %1").arg(nro))});
}

// pchgstat: number. The status chosen from the Estado list.
void registerStatusDialog() {
    DialogDef d("pchgstat", "PChgStat", "Cambiar Status del Presupuesto", 262404);
    d.arguments({"CarpNro"});
    d.field("CarpNro", num(), Mask("999999999"), u("Presupuesto")).readOnly();
    d.field("CarpStat", num(), Mask(), "Status").choices(estadoChoices());
    d.on("START", [](DialogScreen& s) {
        if (!Context::instance().hasDb()) {
            s.close();
            return;
        }
        int status = 0;
        QString error;
        if (!quoteStatus(db(), int(s.integer("CarpNro")), false, &status, &error) || status == -1) {
            s.error(error.isEmpty() ? u(kUnconfirmedQuote) : error);
            s.close();
            return;
        }
        s["CarpStat"] = Value(status);
        s.focusOn("CarpStat");
    });
    d.on("ENTER", [](DialogScreen& s) {
        QString error;
        if (!setStatus(db(), int(s.integer("CarpNro")), int(s.integer("CarpStat")), &error)) {
            s.error(error);
            return;
        }
        s.close();
    });
    registerDialog(d);
}

}  // namespace

const std::vector<std::pair<QString, QString>>& estadoChoices() {
    static const std::vector<std::pair<QString, QString>> list{
        {"1", "Activo"},         {"2", "Baja"},           {"3", "Clearing"}, {"4", "1era Carta"},
        {"5", "Nuevo Clearing"}, {"6", "Pausa Interior"}, {"0", "Sin Datos"}};
    return list;
}

bool quoteStatus(Database& db, int nro, bool lock, int* status, QString* error) {
    const QString sql = QStringLiteral(
                            "SELECT [CarpStat] FROM [FOLDER] WITH (%1) WHERE "
                            "([CarpTipo] = ?) AND ([CarpNro] = ?) ")
                            .arg(lock ? QStringLiteral("UPDLOCK") : QStringLiteral("NOLOCK"));
    auto& st = db.prepare(
        lock ? QStringLiteral("quote_status_lock") : QStringLiteral("quote_status"), sql);
    st.bind(0, kPres).bind(1, Value(nro));
    const int r = st.fetchFirst();
    if (r == kRow) *status = int(st.integer(0));
    st.close();
    if (r == kRow) return true;
    if (r == kNoMoreRows) return fail(error, u(kNoQuote).arg(nro));
    if (r == kHeld) return fail(error, u(data::kHeldMessage));
    return fail(error, st.lastError());
}

bool deleteUnconfirmed(Database& db, int nro, QString* error) {
    data::Transaction tx(db);
    int status = 0;
    if (!quoteStatus(db, nro, true, &status, error)) return false;
    if (status != -1) return fail(error, u(kConfirmedQuote));
    const Value n = Value(nro);
    if (!run(db, "wdelpres_lines",
             "DELETE FROM [DOCULI] WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) ", {kPresup, n},
             error) ||
        !run(db, "wdelpres_doc",
             "DELETE FROM [DOCUME] WHERE ([DocuTip] = ?) AND ([DocuNro] = ?) AND ([CarpTipo] = ?) ",
             {kPresup, n, kPres}, error) ||
        !run(db, "wdelpres_folder",
             "DELETE FROM [FOLDER] WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ", {kPres, n}, error))
        return false;
    if (!tx.commit()) return fail(error, db.lastError());
    return true;
}

bool setStatus(Database& db, int nro, int status, QString* error) {
    bool known = false;
    for (const auto& [value, text] : estadoChoices()) known = known || value.toInt() == status;
    if (!known) return fail(error, QStringLiteral("Status fuera de rango"));
    data::Transaction tx(db);
    int stored = 0;
    if (!quoteStatus(db, nro, true, &stored, error)) return false;
    if (stored == -1) return fail(error, u(kUnconfirmedQuote));
    if (!run(db, "pchgstat_set",
             "UPDATE [FOLDER] SET [CarpStat] = ? WHERE ([CarpTipo] = ?) AND ([CarpNro] = ?) ",
             {Value(status), kPres, Value(nro)}, error))
        return false;
    if (!tx.commit()) return fail(error, db.lastError());
    return true;
}

void registerQuotePrograms() {
    Registry::instance().add(QStringLiteral("wdelpres"), deleteQuote, QStringLiteral("WDelPres"));
    registerStatusDialog();
}

}  // namespace vuk::orders
