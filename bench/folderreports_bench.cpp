// The closed folders report (pcarcerr) for a four-month period over
// 1,000,000 folders, a third of them import and export folders, written to a
// CSV file as the dialog's Archivo issues it; beside the raw engine running
// the same statement (pcarcerr_rows) once for each import and export type
// with the same values and writing the same file by hand: the same fields,
// quoting, group rows and counts, under a temporary name put in place at the
// end. SQLite by default; on PostgreSQL when VUK_BENCH_PG names a server.
//
// Fifteen types, five of them import and export; every third folder closed,
// its closing days spread over 2024 to 2026.

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "app/register_all.h"
#include "bench/engines.h"
#include "bench/fill.h"
#include "bench/ratio.h"
#include "bench/session.h"
#include "data/database.h"
#include "data/schema.h"
#include "framework/core/context.h"
#include "framework/core/registry.h"
#include "framework/core/services.h"
#include "framework/frames/driver.h"

namespace {

using namespace vuk;
using namespace vuk::data;

constexpr int kFolders = 1'000'000;
const char* kTypes[] = {"CE01", "CE02", "CI01", "CI02", "CI03", "GE01", "GE02", "GE03",
                        "GE04", "GE05", "OT01", "OT02", "OT03", "OT04", "PRES"};
constexpr int kTypeCount = 15;
const char* kFolderTypes[] = {"CE01", "CE02", "CI01", "CI02", "CI03"};
const char* kFrom = "2026-01-01";
const char* kTo = "2026-04-30";

struct Bench {
    vuk::bench::ScratchDb scratch;
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    bool pg = false;
    sqlite3* raw = nullptr;
    PGconn* rawPg = nullptr;
    QString error;
    ScriptedServices svc;
    std::unique_ptr<ui::ScriptedHost> host;
    std::string sql;
    std::vector<int> paramMap;
    bool prepared = false;
    int rows = 0;

    Bench() {
        setServices(&svc);
        app::registerAll();
        const QString url = scratch.url("folderreports", &error);
        if (url.isEmpty()) return;
        pg = scratch.pg();
        db = Database::open(url, &error);
        if (!db) return;
        error = ensureSchema(*db);
        if (!error.isEmpty()) return;
        if (pg) {
            rawPg = PQconnectdb(QString(url).toUtf8().constData());
            if (PQstatus(rawPg) != CONNECTION_OK) {
                error = QString::fromUtf8(PQerrorMessage(rawPg));
                return;
            }
            vuk::bench::withoutIndexes(rawPg, {"FOLDER"}, [&] { fillPg(); });
            vuk::bench::execOrFail(rawPg, "ANALYZE");
        } else {
            raw = vuk::bench::sqliteHandle(*db);
            if (!raw) {
                error = "no native handle";
                return;
            }
            vuk::bench::withoutIndexes(raw, {"FOLDER"}, [&] { fillSqlite(); });
            vuk::bench::execOrFail(raw, "ANALYZE");
        }
        Context::instance().setDb(db.get());
        vuk::bench::startSession();
        host = std::make_unique<ui::ScriptedHost>();
    }
    ~Bench() {
        ui::closeAllScreens();
        host.reset();
        Context::instance().setDb(nullptr);
        db.reset();
        if (rawPg) PQfinish(rawPg);
        setServices(nullptr);
    }

    void fillSqlite() {
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw,
                           "INSERT INTO FOLDER (CarpTipo, CarpNro, CarpDes1, CarpStat, CarpDTipo, "
                           "CarpDNro, CarpDCuent, CarpFch1, CarpFchCie) VALUES (?1, ?2, ?3, ?4, "
                           "'ORDC', ?2, 1, ?5, ?6)",
                           -1, &ins, nullptr);
        for (int n = 0; n < kFolders; ++n) {
            const bool closed = n % 3 == 0;
            const std::string des = "CARPETA " + std::to_string(n);
            const std::string start =
                QDate(2024, 1, 1).addDays(n % 1000).toString(Qt::ISODate).toStdString();
            const std::string cie =
                closed
                    ? QDate(2024, 1, 1).addDays((n / 3) % 1095).toString(Qt::ISODate).toStdString()
                    : std::string("1753-01-01");
            sqlite3_bind_text(ins, 1, kTypes[n % kTypeCount], -1, SQLITE_STATIC);
            sqlite3_bind_int(ins, 2, n / kTypeCount + 1);
            sqlite3_bind_text(ins, 3, des.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 4, closed ? 2 : 0);
            sqlite3_bind_text(ins, 5, start.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ins, 6, cie.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(raw, "INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (1, 'PROVEEDOR')",
                     nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_exec(raw, "ANALYZE", nullptr, nullptr, nullptr);
    }

    void fillPg() {
        std::string types = "ARRAY[";
        for (int i = 0; i < kTypeCount; ++i)
            types += std::string(i ? "," : "") + "'" + kTypes[i] + "'";
        types += "]";
        const std::string sql =
            "INSERT INTO folder (carptipo, carpnro, carpdes1, carpstat, carpdtipo, carpdnro, "
            "carpdcuent, carpfch1, carpfchcie) SELECT (" +
            types +
            ")[n % 15 + 1], n / 15 + 1, 'CARPETA ' || n, CASE WHEN n % 3 = 0 THEN 2 ELSE 0 END, "
            "'ORDC', n / 15 + 1, 1, DATE '2024-01-01' + (n % 1000), CASE WHEN n % 3 = 0 THEN DATE "
            "'2024-01-01' + ((n / 3) % 1095) ELSE DATE '1753-01-01' END FROM generate_series(0, "
            "999999) n";
        PGresult* r = PQexec(rawPg, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        PQclear(
            PQexec(rawPg, "INSERT INTO acreed (nro_acreed, nom_acreed) VALUES (1, 'PROVEEDOR')"));
        PQclear(PQexec(rawPg, "ANALYZE"));
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

// The statement's values for a type: the type, the period's two days.
std::string valueOf(int param, const char* type) {
    return param == 0 ? type : param == 1 ? kFrom : kTo;
}

// The report to the CSV file; the statement it ran, for the raw side.
void closedFoldersToCsv(Bench& b) {
    call("pcarcerr", {Value(*Date::fromIso(u"2026-01-01")), Value(*Date::fromIso(u"2026-04-30")),
                      Value(Text(4)), Value(Text(1, u"N")), Value(b.dir.filePath("cerradas.csv")),
                      Value(QStringLiteral("CSV")), Value(QStringLiteral("FIL"))});
}

void learnTheStatement(Bench& b) {
    if (Statement* st = b.db->find(QStringLiteral("pcarcerr_rows"))) {
        b.sql = st->rewritten().sql.toStdString();
        b.paramMap = st->rewritten().paramMap;
    }
}

void reportWritesTheClosedFolders(benchmark::State& state) {
    Bench& b = bench();
    if (!b.error.isEmpty()) {
        state.SkipWithError(b.error.toStdString().c_str());
        return;
    }
    for (auto _ : state) closedFoldersToCsv(b);
    learnTheStatement(b);
    if (!b.svc.errors.empty()) state.SkipWithError(b.svc.errors.back().toStdString().c_str());
}

// The report's CSV written by hand from the engine's own strings: UTF-8
// with a byte-order mark, ";" between fields, dates dd/mm/yyyy, texts less
// their trailing blanks, quoted when they hold a ";", a quote or a line
// break and led by an apostrophe when a spreadsheet would read a formula; a
// row heading each type, a count closing it and the count of all.
class RawCsv {
  public:
    explicit RawCsv(std::string path) : path_(std::move(path)), tmp_(path_ + ".tmp") {
        f_ = std::fopen(tmp_.c_str(), "wb");
        out_ = "\xEF\xBB\xBF";
        const char* heads[] = {"Tipo",   "Número",    "Descripción",        "Inicio",
                               "Cierre", "Documento", "Proveedor / Cliente"};
        for (size_t i = 0; i < std::size(heads); ++i) {
            if (i) out_ += ';';
            text(heads[i]);
        }
        out_ += "\r\n";
    }

    // A folder: type, number, description, start, closing, linked type and
    // number, the supplier's and the customer's names.
    void folder(const char* tipo, const char* nro, const char* des, const char* start,
                const char* closing, const char* dTipo, long long dNro, const char* supplier,
                const char* customer) {
        const std::string t = trimmed(tipo);
        if (t != type_) {
            closeType();
            type_ = t;
            out_ += "Tipo " + t + ";;;;;;\r\n";
        }
        ++count_;
        text(tipo);
        out_ += ';';
        out_ += nro;
        out_ += ';';
        text(des);
        out_ += ';';
        day(start);
        out_ += ';';
        day(closing);
        out_ += ';';
        if (dNro != 0) {
            text((trimmed(dTipo) + ' ' + std::to_string(dNro)).c_str());
            out_ += ';';
            // Import folders link a supplier, the others a customer.
            text(std::strncmp(tipo, "CI", 2) == 0 ? supplier : customer);
        } else {
            out_ += ';';
        }
        out_ += "\r\n";
        if (out_.size() >= (1 << 16)) flush();
    }

    bool close() {
        closeType();
        out_ += "Total de Carpetas;;;;;;" + std::to_string(total_) + "\r\n";
        flush();
        const bool ok = f_ && std::fclose(f_) == 0;
        f_ = nullptr;
        return ok && std::rename(tmp_.c_str(), path_.c_str()) == 0;
    }

  private:
    static std::string trimmed(const char* s) {
        if (!s) return {};
        size_t n = std::strlen(s);
        while (n > 0 && s[n - 1] == ' ') --n;
        return std::string(s, n);
    }
    void text(const char* raw) {
        const std::string s = trimmed(raw);
        const bool formula = !s.empty() && std::strchr("=+-@\t\r", s[0]) != nullptr;
        const bool quoted = s.find_first_of(";\"\n\r") != std::string::npos;
        if (quoted) out_ += '"';
        if (formula) out_ += '\'';
        if (!quoted) {
            out_ += s;
            return;
        }
        for (char c : s) {
            if (c == '"') out_ += '"';
            out_ += c;
        }
        out_ += '"';
    }
    // "2026-01-31" as "31/01/2026"; the empty date as nothing.
    void day(const char* iso) {
        if (std::strncmp(iso, "1753-01-01", 10) == 0) return;
        out_.append(iso + 8, 2).append(1, '/').append(iso + 5, 2).append(1, '/').append(iso, 4);
    }
    void closeType() {
        if (type_.empty()) return;
        out_ += "Carpetas " + type_ + ";;;;;;" + std::to_string(count_) + "\r\n";
        total_ += count_;
        count_ = 0;
    }
    void flush() {
        if (f_) std::fwrite(out_.data(), 1, out_.size(), f_);
        out_.clear();
    }

    std::string path_, tmp_;
    std::FILE* f_ = nullptr;
    std::string out_, type_;
    long long count_ = 0, total_ = 0;
};

// Both sides did the same work only when they wrote the same bytes.
void sameFiles(Bench& b, const std::string& raw, benchmark::State& state) {
    QFile ours(b.dir.filePath("cerradas.csv")), theirs(QFile::decodeName(raw.c_str()));
    if (!ours.open(QIODevice::ReadOnly) || !theirs.open(QIODevice::ReadOnly) ||
        ours.readAll() != theirs.readAll())
        state.SkipWithError("the report's file is not the raw side's");
}

// The statement's columns: 0 type, 1 number, 2 description, 4 start,
// 6 closing, 7 linked type, 8 linked number, 11 supplier, 12 customer.
void rawEngineWritesTheClosedFolders(benchmark::State& state) {
    Bench& b = bench();
    // A raw repetition that runs first learns the statement from one run
    // of the report, which also writes the file to compare with.
    if (b.error.isEmpty() && b.sql.empty()) {
        closedFoldersToCsv(b);
        learnTheStatement(b);
    }
    if (!b.error.isEmpty() || b.sql.empty()) {
        state.SkipWithError("the report's statement is not known yet");
        return;
    }
    const std::string path = QFile::encodeName(b.dir.filePath("crudo.csv")).toStdString();
    if (b.pg) {
        if (!b.prepared) {
            PGresult* prep =
                PQprepare(b.rawPg, "raw_pcarcerr", b.sql.c_str(), int(b.paramMap.size()), nullptr);
            b.prepared = PQresultStatus(prep) == PGRES_COMMAND_OK;
            if (!b.prepared) state.SkipWithError(PQresultErrorMessage(prep));
            PQclear(prep);
            if (!b.prepared) return;
        }
        for (auto _ : state) {
            RawCsv csv(path);
            for (const char* type : kFolderTypes) {
                std::vector<std::string> values;
                for (int p : b.paramMap) values.push_back(valueOf(p, type));
                std::vector<const char*> ptrs;
                for (const auto& v : values) ptrs.push_back(v.c_str());
                PGresult* r = PQexecPrepared(b.rawPg, "raw_pcarcerr", int(ptrs.size()), ptrs.data(),
                                             nullptr, nullptr, 0);
                const auto at = [r](int i, int c) { return PQgetvalue(r, i, c); };
                for (int i = 0, rows = PQntuples(r); i < rows; ++i)
                    csv.folder(at(i, 0), at(i, 1), at(i, 2), at(i, 4), at(i, 6), at(i, 7),
                               std::atoll(at(i, 8)), at(i, 11), at(i, 12));
                PQclear(r);
            }
            if (!csv.close()) state.SkipWithError("the file was not written");
        }
        sameFiles(b, path, state);
        return;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(b.raw, b.sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(b.raw));
        return;
    }
    const auto at = [st](int c) {
        return reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    };
    for (auto _ : state) {
        RawCsv csv(path);
        for (const char* type : kFolderTypes) {
            std::vector<std::string> values;
            for (int p : b.paramMap) values.push_back(valueOf(p, type));
            for (size_t k = 0; k < values.size(); ++k)
                sqlite3_bind_text(st, int(k) + 1, values[k].c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW)
                csv.folder(at(0), at(1), at(2), at(4), at(6), at(7), sqlite3_column_int64(st, 8),
                           at(11), at(12));
            sqlite3_reset(st);
        }
        if (!csv.close()) state.SkipWithError("the file was not written");
    }
    sqlite3_finalize(st);
    sameFiles(b, path, state);
}

}  // namespace

// A fixed count a repetition, so the repetitions of the two sides interleave.
int main(int argc, char** argv) {
    vuk::bench::ratioBenchmark("reportWritesTheClosedFolders", 12, reportWritesTheClosedFolders)
        ->Unit(benchmark::kMillisecond);
    vuk::bench::ratioBenchmark("rawEngineWritesTheClosedFolders", 12,
                               rawEngineWritesTheClosedFolders)
        ->Unit(benchmark::kMillisecond);
    return vuk::bench::runWithRatio(argc, argv, "closed folders report/raw",
                                    "reportWritesTheClosedFolders",
                                    "rawEngineWritesTheClosedFolders");
}
