// Free statements on PostgreSQL: prepared unnamed, read through a cursor in
// blocks, each query in a read-only transaction.

#include <libpq-fe.h>

#include <QSqlDriver>
#include <QVariant>

#include "data/database.h"
#include "data/free_engines.h"
#include "data/pg_result.h"

namespace vuk::data::freestmt {

namespace {

constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kNumeric = 1700, kFloat4 = 700,
              kFloat8 = 701, kDate = 1082, kTimestamp = 1114, kVarchar = 1043, kBpchar = 1042;

class PgFree final : public FreeStatement {
  public:
    PgFree(PGconn* c, Database* db) : c_(c), db_(db) {}
    ~PgFree() override {
        close();
        if (!db_ && c_) PQfinish(c_);
    }

    // The reader's role must be kept read-only by the database itself: a
    // role may turn its own default_transaction_read_only off, so its
    // rights are what hold. Its session then reads in read-only
    // transactions, with standard strings as unplainFunction reads them.
    bool checkReader(QString* error) {
        QString functions, credentials = QStringLiteral("''");
        for (const char* f : readerRevokedFunctions()) {
            if (!functions.isEmpty()) functions += QLatin1Char(',');
            functions += QStringLiteral("'%1'").arg(QLatin1String(f));
        }
        for (const QString& t : Catalogue::instance().credentialTables())
            credentials += QStringLiteral(",'%1'").arg(t.toLower());
        const QByteArray sql =
            QStringLiteral(
                "SELECT r.rolsuper OR r.rolcreaterole OR r.rolcreatedb OR r.rolbypassrls OR "
                "r.rolreplication, "
                "(SELECT count(*) FROM pg_auth_members m WHERE m.member = r.oid), "
                "(SELECT count(*) FROM pg_class c WHERE c.relowner = r.oid) + "
                "(SELECT count(*) FROM pg_namespace n WHERE n.nspowner = r.oid), "
                "(SELECT count(*) FROM pg_class c WHERE c.relnamespace NOT IN "
                "('pg_catalog'::regnamespace, 'information_schema'::regnamespace) AND "
                "((c.relkind IN ('r', 'p', 'v', 'm', 'f') AND has_table_privilege(c.oid, "
                "'INSERT, UPDATE, DELETE, TRUNCATE, TRIGGER')) OR (c.relkind = 'S' AND "
                "has_sequence_privilege(c.oid, 'USAGE, UPDATE')))), "
                "has_database_privilege(current_database(), 'CREATE') OR "
                "(SELECT count(*) > 0 FROM pg_namespace n WHERE n.nspname NOT LIKE 'pg\\_temp\\_%' "
                "AND has_schema_privilege(n.oid, 'CREATE')), "
                "has_database_privilege(current_database(), 'TEMP'), "
                "(SELECT count(*) FROM pg_proc p WHERE p.pronamespace = 'pg_catalog'::regnamespace "
                "AND p.proname IN (%1) AND has_function_privilege(p.oid, 'EXECUTE')), "
                "(SELECT count(*) FROM pg_class c WHERE c.relnamespace = "
                "current_schema()::regnamespace AND c.relname IN (%2) AND "
                "has_table_privilege(c.oid, 'SELECT')) "
                "FROM pg_roles r WHERE r.rolname = current_user")
                .arg(functions, credentials)
                .toUtf8();
        PgResult r(PQexec(c_, sql.constData()));
        if (!r.ok() || PQntuples(r.r) != 1) {
            *error = message(r);
            return false;
        }
        auto at = [&](int c) { return QString::fromUtf8(PQgetvalue(r.r, 0, c)); };
        QStringList wrong;
        if (at(0) != QLatin1String("f"))
            wrong << QStringLiteral("tiene atributos de administrador");
        if (at(1) != QLatin1String("0")) wrong << QStringLiteral("pertenece a otro rol");
        if (at(2) != QLatin1String("0")) wrong << QStringLiteral("es dueño de objetos");
        if (at(3) != QLatin1String("0")) wrong << QStringLiteral("puede modificar tablas");
        if (at(4) != QLatin1String("f")) wrong << QStringLiteral("puede crear en un esquema");
        if (at(5) != QLatin1String("f")) wrong << QStringLiteral("puede crear tablas temporales");
        if (at(6) != QLatin1String("0"))
            wrong << QStringLiteral("puede usar objetos grandes o archivos del servidor");
        if (at(7) != QLatin1String("0")) wrong << QStringLiteral("puede leer las contraseñas");
        if (!wrong.isEmpty()) {
            *error = QStringLiteral(
                         "El rol de consulta no es de solo lectura (%1): la instalación debe "
                         "darle sólo SELECT")
                         .arg(wrong.join(QStringLiteral(", ")));
            return false;
        }
        // Both in one round trip; a failure of either is the answer's.
        PgResult s(PQexec(c_,
                          "SET default_transaction_read_only = on; "
                          "SET standard_conforming_strings = on"));
        if (!s.ok()) {
            *error = message(s);
            return false;
        }
        return true;
    }

    void setTimeout(int ms) override {
        FreeStatement::setTimeout(ms);
        // The reader's session is its own; the program's is bounded run by run.
        if (!db_ && c_)
            PQclear(PQexec(c_, timeoutSetting(QByteArray("SET statement_timeout = ")).constData()));
    }

    FreeOutcome query(const QString& text) override {
        close();
        error_.clear();
        if (!db_) {
            const QString f = unplainFunction(text, Engine::PostgreSQL);
            if (!f.isEmpty()) {
                error_ = plainOnlyMessage(f);
                return FreeOutcome::Function;
            }
        }
        text_ = text;
        if (!handle()) return FreeOutcome::Failed;
        PgResult d;
        FreeOutcome o = prepareDescribed(text, &d);
        if (o != FreeOutcome::Done) return o;
        if (!d.ok()) return failed(d);
        const int n = PQnfields(d.r);
        if (n == 0) {
            error_ = QStringLiteral("La sentencia no es una consulta");
            return FreeOutcome::Writes;
        }
        for (int c = 0; c < n; ++c) columns_.push_back(columnOf(d.r, c));
        if (!beginRead()) return failedTx();
        // The read transaction's start, the cursor and its first block in
        // one round trip.
        std::vector<PgResult> r =
            inOrder({QByteArray(db_ ? "SET TRANSACTION READ ONLY" : "BEGIN READ ONLY"),
                     timeoutSetting(QByteArray("SET LOCAL statement_timeout = ")),
                     "DECLARE vuk_libre NO SCROLL CURSOR FOR " + text.toUtf8(), fetchText()});
        if (!db_) tx_ = true;  // its end is a rollback, harmless where it never began
        for (size_t k = 0; k < 3; ++k)
            if (r.size() <= k || !r[k].ok())
                return failedTx(r.size() <= k ? PgResult() : std::move(r[k]));
        cursor_ = true;
        atEnd_ = false;
        if (r.size() < 4 || !takeBlock(std::move(r[3]))) return failedTx(block_);
        return FreeOutcome::Done;
    }

    FreeOutcome change(const QString& text) override {
        close();
        error_.clear();
        if (!db_) {
            error_ = QStringLiteral("La conexión de consulta no modifica la base de datos");
            return FreeOutcome::Writes;
        }
        if (!handle()) return FreeOutcome::Failed;
        text_ = text;
        // Bounded within the caller's transaction.
        PgResult bound(
            PQexec(c_, timeoutSetting(QByteArray("SET LOCAL statement_timeout = ")).constData()));
        if (!bound.ok()) return failed(bound);
        FreeOutcome o = prepare(text);
        if (o != FreeOutcome::Done) return o;
        PgResult r(PQexecPrepared(c_, "", 0, nullptr, nullptr, nullptr, 0));
        if (!r.ok()) return failed(r);
        return FreeOutcome::Done;
    }

    int fetch(int n, std::vector<std::vector<Value>>* rows) override {
        return fetchRows(n, [this, rows](int r) { rows->push_back(row(r)); });
    }

    int fetch(int n, FreeRows* rows) override {
        rows->take(columns_);
        rows->reserve(n);
        return fetchRows(n, [this, rows](int r) { row(r, rows); });
    }

    void close() override {
        if (cursor_ || tx_) {
            if (db_)
                db_->rollback();
            else
                PQclear(PQexec(c_, "ROLLBACK"));
        }
        cursor_ = tx_ = serverDone_ = false;
        block_ = PgResult();
        at_ = 0;
        columns_.clear();
        atEnd_ = true;
    }

  private:
    // Up to n rows, each taken as `take` keeps it; the next block fetched
    // when this one is used up.
    template <class Take>
    int fetchRows(int n, Take take) {
        int got = 0;
        while (got < n && cursor_) {
            if (at_ >= PQntuples(block_.r)) {
                if (serverDone_) break;
                if (!fetchBlock()) {
                    failed(block_);
                    atEnd_ = true;
                    return -1;
                }
                continue;
            }
            take(at_++);
            ++got;
        }
        atEnd_ = !cursor_ || (serverDone_ && at_ >= PQntuples(block_.r));
        return got;
    }

    bool handle() {
        if (db_) c_ = static_cast<PGconn*>(db_->nativeHandle());
        if (!c_ || PQstatus(c_) != CONNECTION_OK) {
            error_ = QStringLiteral("No hay conexión con la base de datos");
            return false;
        }
        return true;
    }

    // One statement, prepared unnamed: PostgreSQL takes one command there.
    FreeOutcome prepare(const QString& text) {
        return prepared(text, PgResult(PQprepare(c_, "", text.toUtf8().constData(), 0, nullptr)));
    }

    // The same and its description, both in one round trip: the two sent
    // in a pipeline, read back before it ends.
    FreeOutcome prepareDescribed(const QString& text, PgResult* described) {
        if (PQpipelineStatus(c_) != PQ_PIPELINE_OFF || !PQenterPipelineMode(c_)) {
            const FreeOutcome o = prepare(text);
            if (o == FreeOutcome::Done) *described = PgResult(PQdescribePrepared(c_, ""));
            return o;
        }
        const QByteArray u = text.toUtf8();
        std::vector<PgResult> got =
            endPipeline(PQsendPrepare(c_, "", u.constData(), 0, nullptr) == 1 &&
                        PQsendDescribePrepared(c_, "") == 1 && PQpipelineSync(c_) == 1);
        if (got.empty()) return prepared(text, PgResult());
        if (got.size() > 1) *described = std::move(got[1]);
        return prepared(text, std::move(got[0]));
    }

    FreeOutcome prepared(const QString& text, PgResult r) {
        if (r.ok()) return FreeOutcome::Done;
        const FreeOutcome o = failed(r);
        if (r.sqlstate() == QLatin1String("42601") && holdsSecondStatement(text)) {
            error_ = QStringLiteral("Se admite una sola sentencia por vez");
            return FreeOutcome::Several;
        }
        return o;
    }

    // On the program's connection, the transaction the read runs in, made
    // read-only with its first command.
    bool beginRead() {
        if (!db_) return true;
        // Its end is a rollback: never someone else's transaction.
        if (db_->inTransaction()) {
            error_ = QStringLiteral("Hay una transacción abierta en la conexión");
            return false;
        }
        if (!db_->begin()) {
            error_ = db_->lastError();
            return false;
        }
        tx_ = true;
        return true;
    }

    // Commands run in turn, each alone (the extended protocol takes one
    // command), sent together in a pipeline where the connection has one:
    // a result each, up to the first that failed.
    std::vector<PgResult> inOrder(std::initializer_list<QByteArray> commands) {
        std::vector<PgResult> got;
        const auto sendOne = [this](const QByteArray& c) {
            return PQsendQueryParams(c_, c.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) ==
                   1;
        };
        if (PQpipelineStatus(c_) != PQ_PIPELINE_OFF || PQenterPipelineMode(c_) != 1) {
            for (const QByteArray& c : commands) {
                got.emplace_back(
                    PQexecParams(c_, c.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
                if (!got.back().ok()) break;
            }
            return got;
        }
        bool sent = true;
        for (const QByteArray& c : commands) sent = sent && sendOne(c);
        got = endPipeline(sent && PQpipelineSync(c_) == 1);
        for (size_t k = 0; k < got.size(); ++k)
            if (!got[k].ok()) {
                got.resize(k + 1);
                break;
            }
        return got;
    }

    // The results of a pipeline up to its sync, one for each command; the
    // connection back out of pipeline mode.
    std::vector<PgResult> endPipeline(bool sent) {
        std::vector<PgResult> got;
        for (int nulls = 0; sent && nulls < 2;) {
            PGresult* r = PQgetResult(c_);
            if (!r) {
                ++nulls;  // one between commands; two: nothing more comes
                continue;
            }
            nulls = 0;
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            got.emplace_back(r);
        }
        PQexitPipelineMode(c_);
        return got;
    }

    static QByteArray fetchText() {
        return QByteArray("FETCH FORWARD ")
            .append(QByteArray::number(kBlock))
            .append(" FROM vuk_libre");
    }

    bool fetchBlock() {
        return takeBlock(PgResult(
            PQexecParams(c_, fetchText().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)));
    }

    bool takeBlock(PgResult block) {
        block_ = std::move(block);
        at_ = 0;
        ++blocks_;
        if (!block_.ok()) return false;
        // The server has no more once a block comes short; the rows given
        // end when this block's are given too.
        serverDone_ = PQntuples(block_.r) < kBlock;
        atEnd_ = serverDone_ && PQntuples(block_.r) == 0;
        return true;
    }

    QByteArray timeoutSetting(QByteArray set) const {
        return set.append(QByteArray::number(std::max(timeoutMs_, 0)));
    }

    FreeOutcome failed(const PgResult& r) {
        error_ = message(r);
        const QString s = r.sqlstate();
        if (s == QLatin1String("25006")) return FreeOutcome::Writes;
        if (s == QLatin1String("57014") && timeoutMs_ > 0) {
            error_ = timedOutMessage(timeoutMs_);
            return FreeOutcome::Failed;
        }
        if (s == QLatin1String("42501")) {
            // The server names the table in its own words; the credentials'
            // refusal is said in ours.
            for (const QString& name : namesIn(text_, Engine::PostgreSQL))
                if (isCredential(name)) {
                    error_ = credentialMessage(name);
                    break;
                }
            return FreeOutcome::NotPermitted;
        }
        return FreeOutcome::Failed;
    }
    FreeOutcome failedTx(const PgResult& r) {
        const FreeOutcome o = failed(r);
        const QString why = error_;
        close();
        error_ = why;
        return o;
    }
    FreeOutcome failedTx() {
        const QString why = error_;
        close();
        error_ = why;
        return FreeOutcome::Failed;
    }

    QString message(const PgResult& r) const {
        const char* m = r.r ? PQresultErrorField(r.r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        if (m) return QString::fromUtf8(m);
        return QString::fromUtf8(PQerrorMessage(c_)).trimmed();
    }

    static FreeColumn columnOf(const PGresult* r, int c) {
        const Oid t = PQftype(r, c);
        const int mod = PQfmod(r, c);
        ColType type = ColType::Text;
        int width = 0, scale = 0;
        switch (t) {
            case kBool:
                type = ColType::Bool;
                break;
            case kInt2:
                type = ColType::SmallInt;
                break;
            case kInt4:
                type = ColType::Int;
                break;
            case kInt8:
                type = ColType::BigInt;
                break;
            case kNumeric:
            case kFloat4:
            case kFloat8:
                type = ColType::Numeric;
                if (t == kNumeric && mod >= 4) {
                    width = ((mod - 4) >> 16) & 0xffff;
                    scale = (mod - 4) & 0xffff;
                }
                break;
            case kDate:
                type = ColType::Date;
                break;
            case kTimestamp:
                type = ColType::DateTime;
                break;
            case kVarchar:
            case kBpchar:
                if (mod >= 4) width = mod - 4;
                break;
            default:
                break;
        }
        // What arrives decides how a value reads; the catalogue may give a width.
        FreeColumn col{QString::fromUtf8(PQfname(r, c)), type, width, scale};
        if (const Column* k = Catalogue::instance().anyColumn(col.name); k && width == 0)
            col.width = k->digits;
        return col;
    }

    std::vector<Value> row(int r) const {
        std::vector<Value> out;
        const int n = PQnfields(block_.r);
        out.reserve(size_t(n));
        for (int c = 0; c < n; ++c) {
            if (PQgetisnull(block_.r, r, c))
                out.push_back(nullValue());
            else
                out.push_back(pgText(columns_[size_t(c)], PQgetvalue(block_.r, r, c),
                                     PQgetlength(block_.r, r, c)));
        }
        return out;
    }

    void row(int r, FreeRows* rows) const {
        const int n = PQnfields(block_.r);
        for (int c = 0; c < n; ++c) {
            if (PQgetisnull(block_.r, r, c))
                rows->addNull();
            else
                rows->addPgText(PQgetvalue(block_.r, r, c), PQgetlength(block_.r, r, c));
        }
    }

    PGconn* c_;
    Database* db_;
    QString text_;  // the statement of the last run
    bool cursor_ = false;
    bool serverDone_ = false;
    bool tx_ = false;
    PgResult block_;
    int at_ = 0;
};

}  // namespace

std::unique_ptr<FreeStatement> pgReader(const QString& readerUrl, QString* error) {
    PGconn* c = PQconnectdb(readerUrl.toUtf8().constData());
    if (!c || PQstatus(c) != CONNECTION_OK) {
        *error = QStringLiteral("No se pudo abrir la conexión de consulta: %1")
                     .arg(QString::fromUtf8(c ? PQerrorMessage(c) : "").trimmed());
        PQfinish(c);
        return nullptr;
    }
    auto s = std::make_unique<PgFree>(c, nullptr);
    if (!s->checkReader(error)) return nullptr;
    return s;
}

std::unique_ptr<FreeStatement> pgProgram(Database& db) {
    return std::make_unique<PgFree>(nullptr, &db);
}

}  // namespace vuk::data::freestmt
