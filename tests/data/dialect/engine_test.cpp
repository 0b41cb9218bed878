// Real statements of the screens, rewritten and run on the engine under test
// (VUK_TEST_ENGINE=sqlite|pg) over a scratch schema, to prove the output is
// valid there and means what it meant on SQL Server.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QVariant>

#include "data/dialect.h"

using vuk::data::DialectError;
using vuk::data::Engine;
using vuk::data::Rewritten;

namespace {

// Puts SQL Server statements through the rewriter and executes the result on an in-memory SQLite
// database or in a throwaway PostgreSQL schema, then checks row counts, values, the query plan and
// row locks. An application object is set up before the tests, since the Qt database drivers need
// one. The fixture opens the connection, creates the tables as plain DDL and seeds them through
// the same rewrite, prepare and bind path that the tests use. That path binds by the map the
// rewriter returns, because one original parameter can appear several times in the output. The
// list of statements is a script: later entries read, change or delete the rows of earlier ones,
// so their order and the seed data fix the expected counts.
class QtApp : public ::testing::Environment {
  public:
    // The three locals are static because QCoreApplication keeps a reference to argc and the argv
    // pointers for as long as it lives; plain locals would dangle once this method returns.
    void SetUp() override {
        static int argc = 1;
        static char name[] = "dialect_tests";
        static char* argv[] = {name, nullptr};
        // Qt allows one application object per process. If one exists already, app_ stays empty
        // and TearDown leaves the other alone.
        if (!QCoreApplication::instance()) app_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Destroys the application while main is still running, rather than during static destruction,
    // when parts of Qt may be gone.
    void TearDown() override { app_.reset(); }

  private:
    std::unique_ptr<QCoreApplication> app_;
};
// GoogleTest takes ownership of the environment and deletes it, so it must not be freed here. The
// variable exists to make the registration run during static initialisation, before the tests
// start.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApp);

// Only the exact value "pg" selects PostgreSQL; an unset variable or another spelling means
// SQLite.
bool onPg() {
    return qgetenv("VUK_TEST_ENGINE") == "pg";
}

// Case-insensitive as the data layer's VUKCI: Ñ and ñ are one letter.
QString folded(const QString& s) {
    // Folding changes case and keeps accents, so "Ú" equals "ú" but not "u". The LIKE function and
    // the collation both go through here and must agree, or an index range could leave out rows
    // that LIKE accepts.
    return s.toCaseFolded();
}

// SQLite hands back a null pointer for SQL NULL; it becomes a null QString, which has length zero
// in the loops below.
QString text(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p) : QString();
}

// SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns. Without the copy it would
// be left pointing into u, which is destroyed on return.
void result(sqlite3_context* ctx, const QString& s) {
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Matches pattern p from index i against text s from index j, where "%" is any run and "_" is one
// character. It compares characters exactly, so the caller must fold both sides first. For "ñe%"
// against "ñeembucú", two characters match, then the "%" tries the rest from k = 2 and succeeds at
// k = 8, where pattern and text both end.
bool likeMatch(const QString& p, int i, const QString& s, int j) {
    for (; i < p.size(); ++i, ++j) {
        if (p[i] == u'%') {
            // The bound includes s.size() so that "%" can also swallow the whole rest or, at the
            // end of the text, nothing.
            for (int k = j; k <= s.size(); ++k)
                if (likeMatch(p, i + 1, s, k)) return true;
            return false;
        }
        // The length test comes first: it keeps s[j] in range and makes "_" require a character
        // that is really there.
        if (j >= s.size() || (p[i] != u'_' && p[i] != s[j])) return false;
    }
    // The pattern is used up, so the text must be too; otherwise "abc" would match "abcd".
    return j == s.size();
}

// The stand-ins of what the data layer registers on SQLite.
void registerSqliteHelpers(sqlite3* h) {
    // Lower end of the index range for a pattern: the literal text before its first wildcard.
    // "ñe%" gives "ñe", and "%" gives the empty text, which sorts before every other, so nothing
    // is excluded.
    auto lo = [](sqlite3_context* ctx, int, sqlite3_value** v) {
        const QString p = text(v[0]);
        int k = 0;
        while (k < p.size() && p[k] != u'%' && p[k] != u'_') ++k;
        result(ctx, p.left(k));
    };
    // Upper end of the range: the same prefix followed by U+FFFF, the highest UTF-16 unit. "ñe%"
    // covers "ñe" up to "ñe" plus U+FFFF, which takes in "ñeembucú". A pattern without wildcards
    // still finds its exact text, as that sorts below the bound.
    auto hi = [](sqlite3_context* ctx, int, sqlite3_value** v) {
        const QString p = text(v[0]);
        int k = 0;
        while (k < p.size() && p[k] != u'%' && p[k] != u'_') ++k;
        result(ctx, p.left(k) + QChar(0xFFFF));
    };
    // SQLite turns "x LIKE y" into like(y, x), so the pattern is the first argument and the tested
    // text the second.
    auto like = [](sqlite3_context* ctx, int, sqlite3_value** v) {
        const QString p = folded(text(v[0])), s = folded(text(v[1]));
        sqlite3_result_int(ctx, likeMatch(p, 0, s, 0) ? 1 : 0);
    };
    // SQLite passes a collation raw bytes with their lengths and no promise of a terminating zero,
    // hence the explicit n1 and n2. The order is that of folded UTF-16 units, the one that the
    // U+FFFF bound of vuk_hi relies on.
    auto ci = [](void*, int n1, const void* a, int n2, const void* b) {
        const QString x = folded(QString::fromUtf8(static_cast<const char*>(a), n1));
        const QString y = folded(QString::fromUtf8(static_cast<const char*>(b), n2));
        return x < y ? -1 : x == y ? 0 : 1;
    };
    // The lambdas capture nothing, so they convert to the plain function pointers of the C
    // interface. A failed assertion leaves this function at once, with the later registrations
    // undone, but does not stop the caller.
    ASSERT_EQ(sqlite3_create_function(h, "vuk_lo", 1, SQLITE_UTF8, nullptr, lo, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_create_function(h, "vuk_hi", 1, SQLITE_UTF8, nullptr, hi, nullptr, nullptr),
              SQLITE_OK);
    // Replaces SQLite's own two-argument LIKE, which ignores case for ASCII letters alone and
    // would keep "Ñ" and "ñ" apart. LIKE with an ESCAPE clause calls a three-argument function and
    // is not affected.
    ASSERT_EQ(sqlite3_create_function(h, "like", 2, SQLITE_UTF8, nullptr, like, nullptr, nullptr),
              SQLITE_OK);
    // Must be registered before a statement or index that names VUKCI is prepared on this
    // connection.
    ASSERT_EQ(sqlite3_create_collation(h, "VUKCI", SQLITE_UTF8, nullptr, ci), SQLITE_OK);
}

// Tables of the statements below, as plain DDL. t: text, i: integer,
// d: date, n: decimal.
const char* const kTables[][2] = {
    {"LOGIN", "LogiWkSt t, WkstUsua i, WkStDesc t"},
    {"USUARI", "UsuaCod i, UsuaNoLogi t, UsuaNom t, UsuaFecBaj d, UsuaPwdFec d"},
    {"VUKMEN", "MenuCod i, MenuNom t"},
    {"OPCION", "MenuCod i, MenuOpt i, MenuOptNom t, MenuOptPrg t, MenuOptHlp t, MenuOptIco t"},
    {"RIGHTS", "MenuCod i, MenuOpt i, UsuaCod i, MenuTag i"},
    {"IMPRES", "ImprCod i, ImprComCap t, ImprNombre t, ImprSerie t, ImprFanfol t, ImprEmulaX t"},
    {"SISUC", "Global i, SisCod i, SucuCod i, Cod_deposi i, ImprCod i"},
    {"VTSUC", "VDTiTip t, SucuCod i, VDTiImprEl i, VDTiImprPa i, VDTiImprDi i, VDTiImprRe i"},
    {"SISIMP", "Global i, SisCod i, SisActStoc t"},
    {"IMPLIM", "Global i, ImpComLimp t, Sisdiaspwd i"},
    {"MONEDA",
     "Cod_moneda i, Simbolo_mo t, ListaPreRe i, Diferencia n, Redondeo_m n, Nom_moneda t, "
     "MoneCotiza n"},
    {"DEPART", "DepMTSS i, Des_dep t, Cod_dep i"},
    {"FOLDER",
     "CarpCor i, CarpFch1 d, CarpFchIni d, CarpCli i, CarpNro i, CarpTipo t, CarpAcr i, "
     "Carpimputa n, CarpStat t, CarpDes1 t"},
    {"ZONAS", "ZonaDesc t, ZonaCod t"},
    {"PAISES", "PaisSufijo t, PaiMTSS i, Des_pais t, Cod_pais i"},
    {"ORDEN", "Order i, User t, Desc t"},
};

// Written for SQL Server and run through the rewriter, so the seed already exercises bracketed
// names and convert(DATETIME, ...). The rows are chosen for the counts below: one user has
// 17530101 in UsuaFecBaj and the other a later date, so the filter with "A" finds the first and
// with "B" the second. CarpTipo holds GE, GEAB and GF, of which the range GE to GEZZ takes two.
const char* const kSeed[] = {
    "INSERT INTO [MONEDA] ([Cod_moneda], [Simbolo_mo], [Nom_moneda], [Diferencia]) VALUES (1, "
    "'$', 'Pesos', 0.5)",
    "INSERT INTO [MONEDA] ([Cod_moneda], [Simbolo_mo], [Nom_moneda], [Diferencia]) VALUES (2, "
    "'U$S', 'Dólares', 1.25)",
    "INSERT INTO [MONEDA] ([Cod_moneda], [Simbolo_mo], [Nom_moneda], [Diferencia]) VALUES (3, "
    "'R', 'Reales', 0)",
    "INSERT INTO [USUARI] ([UsuaCod], [UsuaNoLogi], [UsuaNom], [UsuaFecBaj], [UsuaPwdFec]) "
    "VALUES (1, 'N', 'ÑANDÚ', convert(DATETIME, '17530101', 112), convert(DATETIME, '20240105', "
    "112))",
    "INSERT INTO [USUARI] ([UsuaCod], [UsuaNoLogi], [UsuaNom], [UsuaFecBaj], [UsuaPwdFec]) "
    "VALUES (2, 'S', 'PEREZ', convert(DATETIME, '20200501', 112), convert(DATETIME, '17530101', "
    "112))",
    "INSERT INTO [DEPART] ([DepMTSS], [Des_dep], [Cod_dep]) VALUES (1, 'ÑEEMBUCÚ', 3)",
    "INSERT INTO [DEPART] ([DepMTSS], [Des_dep], [Cod_dep]) VALUES (2, 'NORTE', 4)",
    "INSERT INTO [DEPART] ([DepMTSS], [Des_dep], [Cod_dep]) VALUES (3, 'ñandubay', 40)",
    "INSERT INTO [FOLDER] ([CarpCor], [CarpAcr], [CarpTipo], [CarpNro], [CarpDes1]) VALUES (1, "
    "7, 'GE', 1, 'Primera')",
    "INSERT INTO [FOLDER] ([CarpCor], [CarpAcr], [CarpTipo], [CarpNro], [CarpDes1]) VALUES (2, "
    "7, 'GEAB', 2, 'Segunda')",
    "INSERT INTO [FOLDER] ([CarpCor], [CarpAcr], [CarpTipo], [CarpNro], [CarpDes1]) VALUES (3, "
    "7, 'GF', 3, 'Otra')",
    "INSERT INTO [IMPLIM] ([Global], [ImpComLimp], [Sisdiaspwd]) VALUES (0, 'L', 30)",
    "INSERT INTO [ORDEN] ([Order], [User], [Desc]) VALUES (1, 'u', 'primero')",
};

// A statement with its parameters and the count it must produce. The text is kept as const char*,
// so it has to point at storage that outlives the array, as literals do.
struct Statement {
    const char* sql;
    // One value per "?" of the original text, in that order. Repeats and moves made by the
    // rewriter are dealt with when binding, not here.
    QVariantList params;
    int rows;  // rows read, or rows written; -1 unchecked
};

// Written as the screens write them, run in this order.
const Statement kStatements[] = {
    {"SELECT [Cod_moneda], [Simbolo_mo] FROM [MONEDA] WITH (NOLOCK) WHERE ([Cod_moneda] >= 1) "
     "AND ([Cod_moneda] <= 2) ORDER BY [Cod_moneda]",
     {},
     2},
    {"SELECT [ListaPreRe], [Diferencia], [Redondeo_m], [Nom_moneda], [MoneCotiza], [Simbolo_mo], "
     "[Cod_moneda] FROM [MONEDA] WITH (NOLOCK) WHERE ([Cod_moneda] >= ?) AND ([Nom_moneda] like "
     "?) ORDER BY [Cod_moneda]",
     {1, "d%"},
     1},
    {"SELECT [UsuaFecBaj], [UsuaPwdFec], [UsuaNom], [UsuaCod] FROM [USUARI] WITH (NOLOCK) WHERE "
     "([UsuaCod] >= ?) AND ([UsuaNom] like ?) AND (( ([UsuaFecBaj] = convert( DATETIME, "
     "'17530101', 112 )) and ? <> 'B') or ( Not ([UsuaFecBaj] = convert( DATETIME, '17530101', "
     "112 )) and ? <> 'A')) ORDER BY [UsuaCod]",
     {0, "%", "A", "A"},
     1},
    {"SELECT [UsuaFecBaj], [UsuaPwdFec], [UsuaNom], [UsuaCod] FROM [USUARI] WITH (NOLOCK) WHERE "
     "([UsuaCod] >= ?) AND ([UsuaNom] like ?) AND (( ([UsuaFecBaj] = convert( DATETIME, "
     "'17530101', 112 )) and ? <> 'B') or ( Not ([UsuaFecBaj] = convert( DATETIME, '17530101', "
     "112 )) and ? <> 'A')) ORDER BY [UsuaCod]",
     {0, "%", "B", "B"},
     1},
    // Ñ and ñ are the same letter for LIKE.
    {"SELECT [DepMTSS], [Des_dep], [Cod_dep] FROM [DEPART] WITH (NOLOCK) WHERE ([Cod_dep] >= ?) "
     "AND ([Des_dep] like ?) AND ([Cod_dep] <= 30) ORDER BY [Cod_dep]",
     {0, "ñe%"},
     1},
    {"SELECT [DepMTSS], [Des_dep], [Cod_dep] FROM [DEPART] WITH (NOLOCK) WHERE ([Cod_dep] >= ?) "
     "AND ([Des_dep] like ?) ORDER BY [Cod_dep]",
     {0, "Ñ%"},
     2},
    {"SELECT [CarpCor], [CarpFch1], [CarpFchIni], [CarpCli], [CarpNro], [CarpTipo], [CarpAcr] "
     "FROM [FOLDER] WITH (NOLOCK) WHERE ([CarpAcr] = ? and [CarpTipo] >= 'GE  ') AND ([CarpTipo] "
     "<= 'GEZZ') ORDER BY [CarpAcr], [CarpTipo], [CarpNro]",
     {7},
     2},
    {"SELECT [CarpTipo], [Carpimputa], [CarpStat], [CarpDes1], [CarpNro] FROM [FOLDER] WITH "
     "(NOLOCK) WHERE ([CarpTipo] = ? and [CarpNro] >= ?) AND ([CarpDes1] like ?) ORDER BY "
     "[CarpTipo], [CarpNro] ",
     {"GEAB", 0, "%"},
     1},
    {"SELECT [WkstUsua], [WkStDesc], [LogiWkSt] FROM [LOGIN] WITH (NOLOCK) WHERE [WkStDesc] like "
     "? ORDER BY [LogiWkSt]",
     {"%"},
     0},
    {"SELECT [MenuNom], [MenuCod] FROM [VUKMEN] WITH (NOLOCK) WHERE ([MenuCod] >= ?) AND "
     "([MenuNom] like ?) ORDER BY [MenuCod]",
     {0, "%"},
     0},
    {"SELECT [ZonaDesc], [ZonaCod] FROM [ZONAS] WITH (NOLOCK) WHERE ([ZonaCod] >= ?) AND "
     "([ZonaDesc] like ?) ORDER BY [ZonaCod]",
     {"", "%"},
     0},
    {"SELECT [PaisSufijo], [PaiMTSS], [Des_pais], [Cod_pais] FROM [PAISES] WITH (NOLOCK) WHERE "
     "([Cod_pais] >= ?) AND ([Des_pais] like ?) ORDER BY [Cod_pais] ",
     {0, "%"},
     0},
    {"INSERT INTO [VUKMEN] ([MenuCod], [MenuNom]) VALUES (?, ?)", {10, "Ventas"}, 1},
    {"INSERT INTO [OPCION] ([MenuCod], [MenuOpt], [MenuOptNom], [MenuOptPrg], [MenuOptHlp], "
     "[MenuOptIco]) VALUES (?, ?, ?, ?, ?, '')",
     {10, 1, "Facturas", "tfactura", "Ayuda"},
     1},
    {"INSERT INTO [RIGHTS] ([MenuCod], [MenuOpt], [UsuaCod], [MenuTag]) VALUES (?, ?, ?, "
     "convert(int, 0))",
     {10, 1, 1},
     1},
    {"INSERT INTO [IMPRES] ([ImprCod], [ImprComCap], [ImprNombre], [ImprSerie], [ImprFanfol], "
     "[ImprEmulaX]) VALUES (?, ?, ?, ?, ?, ?)",
     {5, "C", "Laser", "S1", "N", "X"},
     1},
    {"SELECT [ImprCod], [ImprComCap], [ImprNombre], [ImprSerie], [ImprFanfol], [ImprEmulaX] FROM "
     "[IMPRES] WITH (UPDLOCK) WHERE [ImprCod] = ?",
     {5},
     1},
    {"SELECT [ImprCod], [ImprComCap], [ImprNombre], [ImprSerie], [ImprFanfol], [ImprEmulaX] FROM "
     "[IMPRES] WITH (NOLOCK) WHERE [ImprCod] >= ? ORDER BY [ImprCod]",
     {0},
     1},
    {"UPDATE [IMPRES] SET [ImprComCap]=?, [ImprNombre]=?, [ImprSerie]=?, [ImprFanfol]=?, "
     "[ImprEmulaX]=?  WHERE [ImprCod] = ?",
     {"D", "Matricial", "S2", "S", "Y", 5},
     1},
    {"SELECT [Global], [SisCod], [SucuCod] FROM [SISUC] WITH (NOLOCK) WHERE [ImprCod] = ?", {5}, 0},
    {"SELECT [VDTiTip], [SucuCod] FROM [VTSUC] WITH (NOLOCK) WHERE [VDTiImprEl] = ?", {5}, 0},
    {"DELETE FROM [IMPRES]  WHERE [ImprCod] = ?", {5}, 1},
    {"INSERT INTO [SISIMP] ([Global], [SisCod], [SisActStoc]) VALUES (?, ?, ?)", {0, 2, "S"}, 1},
    {"INSERT INTO [SISUC] ([Global], [SisCod], [SucuCod], [Cod_deposi], [ImprCod]) VALUES (?, ?, "
     "?, ?, ?)",
     {0, 2, 1, 1, 0},
     1},
    {"SELECT [Global], [SisCod], [SisActStoc] FROM [SISIMP] WITH (UPDLOCK) WHERE [Global] = ? AND "
     "[SisCod] = ?",
     {0, 2},
     1},
    {"SELECT [Global], [SisCod], [SucuCod], [Cod_deposi], [ImprCod] FROM [SISUC] WITH (NOLOCK) "
     "WHERE [Global] = ? and [SisCod] = ? and [SucuCod] >= ? ORDER BY [Global], [SisCod], "
     "[SucuCod]",
     {0, 2, 0},
     1},
    {"UPDATE [SISUC] SET [Cod_deposi]=?, [ImprCod]=?  WHERE [Global] = ? AND [SisCod] = ? AND "
     "[SucuCod] = ?",
     {3, 4, 0, 2, 1},
     1},
    {"DELETE FROM [SISUC]  WHERE [Global] = ? AND [SisCod] = ? AND [SucuCod] = ?", {0, 2, 1}, 1},
    {"SELECT [Global], [ImpComLimp], [Sisdiaspwd] FROM [IMPLIM] WITH (NOLOCK) WHERE [Global] = 0 "
     "ORDER BY [Global]",
     {},
     1},
    {"UPDATE [IMPLIM] SET [ImpComLimp]=?, [Sisdiaspwd]=?  WHERE [Global] = ?", {"M", 45, 0}, 1},
    // Constructs beyond the screens' own, on the same data.
    {"SELECT TOP 1 T1.[Simbolo_mo] + '-' + T1.[Nom_moneda], ISNULL(T1.[Redondeo_m], 0), "
     "LEN(T1.[Nom_moneda]), SUBSTRING(T1.[Nom_moneda], 1, 3), convert(varchar(2), "
     "T1.[Nom_moneda]), convert(numeric(9, 2), T1.[Diferencia]) FROM [MONEDA] T1 WITH (NOLOCK) "
     "LEFT JOIN [USUARI] T2 WITH (NOLOCK) ON T2.[UsuaCod] = T1.[Cod_moneda] WHERE T1.[Cod_moneda] "
     "IN (1, 2) ORDER BY T1.[Cod_moneda] DESC",
     {},
     1},
    {"SELECT [UsuaCod] FROM [USUARI] WITH (NOLOCK) WHERE YEAR([UsuaPwdFec]) = ? AND "
     "MONTH([UsuaPwdFec]) = 1 AND DAY([UsuaPwdFec]) = 5 AND [UsuaPwdFec] < GETDATE()",
     {2024},
     1},
    {"SELECT [Order], [User], [Desc] FROM [ORDEN] WITH (NOLOCK) WHERE [Desc] LIKE ? ORDER BY "
     "[Order]",
     {"PRI%"},
     1},
};

// Gives each test its own database contents: a new schema name and connection are made in SetUp
// and removed in TearDown, so tests can alter rows without affecting one another.
class DialectOnEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = onPg() ? Engine::PostgreSQL : Engine::SQLite;
        // Skipping here leaves before a connection is made. TearDown still runs, and copes because
        // db_ is then invalid, hence not open, and names_ is empty.
        if (onPg() && qEnvironmentVariableIsEmpty("VUK_TEST_PG"))
            GTEST_SKIP() << "VUK_TEST_PG not set";
        // The random part keeps simultaneous runs on one server apart. Id128 is bare hexadecimal
        // without braces or hyphens, so the name needs no quoting in the SQL that is built from
        // it.
        schema_ = "dialect_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        db_ = connect("a");
        // connect() returns its handle even when opening failed, so the open state has to be
        // tested before the tables are created.
        ASSERT_TRUE(db_.isOpen());
        // The tables must exist before the seed; the first failure ends the setup.
        for (const auto& t : kTables) ASSERT_TRUE(raw(db_, createTable(t[0], t[1])));
        for (const char* s : kSeed) {
            QSqlQuery q(db_);
            ASSERT_TRUE(run(q, s, {})) << s;
        }
    }

    void TearDown() override {
        // CASCADE takes the tables along with the schema. The in-memory SQLite database needs no
        // such step, as it disappears with its connection.
        if (onPg() && db_.isOpen()) raw(db_, "DROP SCHEMA " + schema_ + " CASCADE");
        const QStringList names = names_;
        // The fixture has to let go of its handle before the connection is removed by name; Qt
        // warns about a connection still in use and its queries stop working.
        db_ = QSqlDatabase();
        for (const QString& n : names) QSqlDatabase::removeDatabase(n);
    }

    // Opens a named connection and records the name for TearDown. The tag keeps the connections of
    // one test apart, since addDatabase replaces an existing connection of the same name. An open
    // error is reported as a failure, but the closed handle is still returned.
    QSqlDatabase connect(const QString& tag) {
        const QString name = schema_ + tag;
        names_ << name;
        QSqlDatabase db;
        if (engine_ == Engine::SQLite) {
            db = QSqlDatabase::addDatabase("QSQLITE", name);
            // Such a database is private to its connection: a second connection opened this way
            // would see none of the tables.
            db.setDatabaseName(":memory:");
            if (!db.open()) ADD_FAILURE() << db.lastError().text().toStdString();
            // The driver returns the native handle wrapped in a QVariant. The type name is checked
            // before the cast because data() is untyped; it points at the stored pointer, which is
            // why the cast is to sqlite3** and then dereferenced.
            QVariant h = db.driver()->handle();
            // The functions and the collation belong to one connection, so they are registered on
            // every SQLite connection opened here.
            if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
                registerSqliteHelpers(*static_cast<sqlite3**>(h.data()));
            else
                ADD_FAILURE() << "no SQLite handle";
            return db;
        }
        // postgresql://user@/database?host=/socket/dir
        const QUrl url(qEnvironmentVariable("VUK_TEST_PG"));
        const QUrlQuery query(url);
        db = QSqlDatabase::addDatabase("QPSQL", name);
        // A host in the query part wins over the one in the authority, because a socket directory
        // contains slashes and cannot be written there.
        db.setHostName(query.hasQueryItem("host") ? query.queryItemValue("host") : url.host());
        // QUrl gives -1 when the URL names no port; the driver's default is then left in place.
        if (url.port() > 0) db.setPort(url.port());
        db.setUserName(url.userName());
        db.setPassword(url.password());
        // The path of the URL starts with a slash, so "/database" becomes "database".
        db.setDatabaseName(url.path().mid(1));
        if (!db.open()) {
            ADD_FAILURE() << db.lastError().text().toStdString();
            return db;
        }
        // The first connection creates the schema; another tag joins the existing one and so works
        // on the same tables.
        if (tag == "a") raw(db, "CREATE SCHEMA " + schema_);
        // The search path is a setting of the session, so each connection needs it. It lets the
        // unqualified table names of the statements resolve to the scratch schema.
        raw(db, "SET search_path TO " + schema_);
        // Silences notices, such as the list of objects that a cascading drop prints.
        raw(db, "SET client_min_messages TO warning");
        return db;
    }

    // Builds the DDL from the short notation, for example "Order i" into "order" integer with the
    // name quoted. Names go through the same identifier() as the data layer offers, so that a
    // reserved or mixed-case name ends up as the one the rewritten statements refer to.
    QString createTable(const QString& table, const QString& columns) const {
        QStringList cols;
        // The separator is a comma and one blank, and name and type are split at a blank, so the
        // lists in kTables must keep that exact spacing.
        for (const QString& c : columns.split(", ")) {
            const QString name = c.section(' ', 0, 0), t = c.section(' ', 1, 1);
            const bool pg = engine_ == Engine::PostgreSQL;
            // Letters other than i, n and d fall through to text. Dates are text on SQLite, where
            // year-month-day strings compare in date order.
            const QString type = t == "i"   ? (pg ? "integer" : "INTEGER")
                                 : t == "n" ? (pg ? "numeric(15, 5)" : "NUMERIC")
                                 : t == "d" ? (pg ? "date" : "TEXT")
                                            : (pg ? "varchar(40)" : "TEXT");
            cols << vuk::data::identifier(name, engine_) + " " + type;
        }
        return "CREATE TABLE " + vuk::data::identifier(table, engine_) + " (" + cols.join(", ") +
               ")";
    }

    // Runs engine SQL as it stands, bypassing the rewriter, for DDL and session settings. An error
    // is recorded without ending the test, so callers that depend on success must check the
    // result.
    static bool raw(QSqlDatabase& db, const QString& sql) {
        QSqlQuery q(db);
        if (q.exec(sql)) return true;
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return false;
    }

    // Rewrites for the engine of this run. A refusal is recorded as a failure and yields an empty
    // result, which run() recognises by its empty text.
    Rewritten rewritten(const QString& sql) const {
        // The columns reported as prefix-searchable, which is what makes the rewriter use the
        // index range form for LIKE on SQLite. Case is ignored, so the spelling in a statement
        // does not matter.
        static const QStringList prefix = {"Des_dep",  "Nom_moneda", "UsuaNom",
                                           "ZonaDesc", "Des_pais",   "MenuNom",
                                           "WkStDesc", "CarpDes1",   "Desc"};
        auto r = vuk::data::rewrite(
            sql, engine_, [](const QString& c) { return prefix.contains(c, Qt::CaseInsensitive); });
        if (auto* e = std::get_if<DialectError>(&r)) {
            ADD_FAILURE() << sql.toStdString() << ": " << e->message.toStdString();
            return {};
        }
        return std::get<Rewritten>(r);
    }

    // Prepares and runs the rewritten text with its parameters.
    bool run(QSqlQuery& q, const QString& sql, const QVariantList& params) const {
        const Rewritten r = rewritten(sql);
        // The refusal has been reported already, so there is nothing to add here.
        if (r.sql.isEmpty()) return false;
        if (!q.prepare(r.sql)) {
            ADD_FAILURE() << r.sql.toStdString() << ": " << q.lastError().text().toStdString();
            return false;
        }
        // The rewriter's count of "?" must match the values supplied; a mismatch is recorded and
        // the run goes on.
        EXPECT_EQ(r.originalParams, params.size()) << sql.toStdString();
        // paramMap[k] tells which original parameter feeds output placeholder k. With "[UsuaCod]
        // >= ? AND [UsuaNom] like ?" on SQLite the map is 0, 1, 1, 1, so the pattern is bound
        // three times. The second condition keeps the index inside params when the counts differ.
        for (int k = 0; k < int(r.paramMap.size()) && r.paramMap[k] < params.size(); ++k)
            q.bindValue(k, params[r.paramMap[k]]);
        // Unlike a failed rewrite or prepare, a failed execution is only returned and not
        // recorded, because the lock test expects one.
        return q.exec();
    }

    // Counts by stepping through the result, as the SQLite driver cannot report a size. The query
    // is left past its last row, so values must be read beforehand.
    static int rows(QSqlQuery& q) {
        int n = 0;
        while (q.next()) ++n;
        return n;
    }

    Engine engine_ = Engine::SQLite;
    // Also the start of the connection names, and therefore filled on SQLite as well, where no
    // schema is created.
    QString schema_;
    QSqlDatabase db_;
    // Names of the connections opened by this test, which TearDown removes.
    QStringList names_;
};

// Runs the list as one script on one database. Printer 5, for instance, is inserted, read, updated
// and then deleted, so moving or dropping an entry changes what later ones find.
TEST_F(DialectOnEngine, StatementsOfTheScreensRun) {
    for (const Statement& s : kStatements) {
        SCOPED_TRACE(s.sql);
        QSqlQuery q(db_);
        // A failed run ends the test, since the entries that follow would count rows of a state
        // that was not reached.
        ASSERT_TRUE(run(q, s.sql, s.params)) << rewritten(s.sql).sql.toStdString() << "\n"
                                             << q.lastError().text().toStdString();
        if (s.rows < 0) continue;
        // A query reports its rows by being read, a write through the affected count.
        if (q.isSelect())
            EXPECT_EQ(rows(q), s.rows) << rewritten(s.sql).sql.toStdString();
        else
            EXPECT_EQ(q.numRowsAffected(), s.rows) << rewritten(s.sql).sql.toStdString();
    }
}

// Reads back values instead of counts. Row 2 holds "U$S" and "Dólares", whose accented letter
// takes two bytes in UTF-8, so measuring in bytes would show up here.
TEST_F(DialectOnEngine, ConvertedValuesAreThoseOfSqlServer) {
    QSqlQuery q(db_);
    ASSERT_TRUE(run(q,
                    "SELECT 'Ventas ' + [Simbolo_mo], convert(varchar(3), [Nom_moneda]), "
                    "convert(int, [Cod_moneda]) + 1, LEN([Nom_moneda]) FROM [MONEDA] WITH (NOLOCK) "
                    "WHERE [Cod_moneda] = ?",
                    {2}))
        << q.lastError().text().toStdString();
    // A fresh query stands before its first row; next() has to succeed before value() can be used.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Ventas U$S");
    // Three characters, although they are four bytes.
    EXPECT_EQ(q.value(1).toString(), "Dól");
    EXPECT_EQ(q.value(2).toInt(), 3);
    // "Dólares" has seven characters and eight bytes.
    EXPECT_EQ(q.value(3).toInt(), 7);
}

// The prefix LIKE is served by the index that the schema gives such columns.
TEST_F(DialectOnEngine, PrefixLikeUsesTheIndex) {
    const bool pg = engine_ == Engine::PostgreSQL;
    // The index has to match the expression in the rewritten filter, or the planner cannot use it:
    // upper(Des_dep) on PostgreSQL, where text_pattern_ops lets a b-tree serve LIKE in any locale,
    // and the VUKCI collation of the range comparison on SQLite.
    ASSERT_TRUE(raw(db_, pg ? "CREATE INDEX depart_des ON DEPART (upper(Des_dep) text_pattern_ops)"
                            : "CREATE INDEX depart_des ON DEPART (Des_dep COLLATE VUKCI)"));
    // With three rows a sequential scan is the cheaper plan. Ruling it out makes the plan show
    // whether the index can be used, not whether it pays here.
    if (pg) raw(db_, "SET enable_seqscan = off");
    const Rewritten r =
        rewritten("SELECT [Cod_dep] FROM [DEPART] WITH (NOLOCK) WHERE [Des_dep] like 'ñe%'");
    QSqlQuery q(db_);
    // The pattern is a literal, so there is nothing to bind and the text can be executed directly.
    ASSERT_TRUE(q.exec((pg ? "EXPLAIN " : "EXPLAIN QUERY PLAN ") + r.sql))
        << q.lastError().text().toStdString();
    // PostgreSQL gives the plan in its first column, while SQLite keeps the readable detail in the
    // fourth.
    QString plan;
    while (q.next()) plan += q.value(pg ? 0 : 3).toString() + "\n";
    EXPECT_TRUE(plan.contains("depart_des")) << plan.toStdString();
    if (pg) raw(db_, "SET enable_seqscan = on");
}

// A lock read holds the row: another workstation's lock read of it fails at
// once instead of waiting.
TEST_F(DialectOnEngine, LockReadHoldsTheRow) {
    const QString read =
        "SELECT [Global], [ImpComLimp], [Sisdiaspwd] FROM [IMPLIM] WITH (UPDLOCK) "
        "WHERE [Global] = ?";
    EXPECT_TRUE(rewritten(read).lockRead);
    // A row lock lasts until its transaction ends; without an open transaction it would be gone as
    // soon as the statement finished.
    ASSERT_TRUE(db_.transaction());
    QSqlQuery q(db_);
    ASSERT_TRUE(run(q, read, {0})) << q.lastError().text().toStdString();
    EXPECT_EQ(rows(q), 1);
    if (engine_ != Engine::PostgreSQL) {
        // Closes the pending read so that the commit does not meet an active statement.
        q.finish();
        EXPECT_TRUE(db_.commit());
        return;  // on SQLite the data layer takes the write lock instead
    }
    // A second session on the same schema, playing the other workstation while the first
    // transaction is still open.
    QSqlDatabase other = connect("b");
    {
        // The queries live in inner blocks so that they are gone before the connection is closed
        // at the end.
        ASSERT_TRUE(other.transaction());
        QSqlQuery held(other);
        // The lock is refused when the statement executes, which run() reports by its result
        // alone; a failed rewrite or prepare would be recorded separately.
        EXPECT_FALSE(run(held, read, {0}));
        EXPECT_EQ(held.lastError().nativeErrorCode(), "55P03")  // lock_not_available
            << held.lastError().text().toStdString();
        // After an error PostgreSQL rejects further statements in the transaction until it is
        // rolled back, so the unlocked read below needs this first.
        other.rollback();
        QSqlQuery free(other);
        EXPECT_TRUE(
            run(free, "SELECT [Global] FROM [IMPLIM] WITH (NOLOCK) WHERE [Global] = ?", {0}));
        EXPECT_EQ(rows(free), 1);  // an unlocked read does not wait
    }
    q.finish();
    // Ends the transaction that holds the lock; the same read is then repeated from the other
    // session.
    ASSERT_TRUE(db_.commit());
    {
        ASSERT_TRUE(other.transaction());
        QSqlQuery again(other);
        EXPECT_TRUE(run(again, read, {0})) << again.lastError().text().toStdString();
        EXPECT_EQ(rows(again), 1);  // released by the commit
        again.finish();
        EXPECT_TRUE(other.commit());
    }
    other.close();
}

}  // namespace
