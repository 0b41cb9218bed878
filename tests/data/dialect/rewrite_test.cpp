// The rewriter on its own: text in, engine text out.

#include <gtest/gtest.h>

#include <QSet>
#include <random>

#include "data/dialect.h"

using vuk::data::DialectError;
using vuk::data::Engine;
using vuk::data::PrefixTerm;
using vuk::data::Rewritten;

namespace {

// Compares the rewriter's output with expected text, character by character and without a
// database. A small set of column names plays the part of the catalogue that says which columns
// are prefix-searchable. Accepted statements go through a helper that turns a refusal into a test
// failure, while the tests of refusals and of random input call the rewriter directly and look at
// which alternative it returned. Besides the text, the tests pin down what a caller needs to run
// it: the statement's flags, the map from output placeholders to original parameters, and the
// prefix terms whose index range can be dropped.
bool prefixColumn(const QString& column) {
    // Kept in lower case because the lookup lowers the name first: "Des_dep" is found as
    // "des_dep".
    static const QSet<QString> cols = {"des_dep", "usuanom", "zonadesc"};
    return cols.contains(column.toLower());
}

// Expects an accepted statement. A refusal is recorded with its message and an empty result is
// returned, so the caller's own comparisons go on and fail as well instead of throwing.
Rewritten ok(const char* sql, Engine e) {
    auto r = vuk::data::rewrite(QString::fromUtf8(sql), e, prefixColumn);
    if (auto* err = std::get_if<DialectError>(&r)) {
        ADD_FAILURE() << sql << "\n  -> " << err->message.toStdString();
        return {};
    }
    return std::get<Rewritten>(r);
}

// An input and its exact output for both engines. Spacing counts too: the two blanks before WHERE
// in the UPDATE case are expected back, while a removed hint or comment leaves a single one.
struct Case {
    const char* in;
    // Expected SQLite text, where parameters become ?1, ?2 and so on.
    const char* sqlite;
    // Expected PostgreSQL text, where parameters become $1, $2 and so on.
    const char* pg;
};

// Each rewrite on both engines.
const Case kCases[] = {
    // Names lose their brackets; reserved ones are quoted in lower case.
    {"SELECT [Cod_moneda], [Simbolo_mo] FROM [MONEDA] WITH (NOLOCK) WHERE ([Cod_moneda] >= 1) "
     "AND ([Cod_moneda] <= 2) ORDER BY [Cod_moneda]",
     "SELECT Cod_moneda, Simbolo_mo FROM MONEDA WHERE (Cod_moneda >= 1) AND (Cod_moneda <= 2) "
     "ORDER BY Cod_moneda",
     "SELECT Cod_moneda, Simbolo_mo FROM MONEDA WHERE (Cod_moneda >= 1) AND (Cod_moneda <= 2) "
     "ORDER BY Cod_moneda"},
    {"SELECT [User], [Order], [Global], \"Desc\" FROM [dbo].[T] WHERE [Desc] = ?",
     "SELECT \"user\", \"order\", Global, \"desc\" FROM T WHERE \"desc\" = ?1",
     "SELECT \"user\", \"order\", Global, \"desc\" FROM T WHERE \"desc\" = $1"},
    {"SELECT [My Col] FROM [T]", "SELECT \"my col\" FROM T", "SELECT \"my col\" FROM T"},
    // Literals and comments are never rewritten; comments take no "?".
    {"SELECT [a] FROM [T] WHERE [b] = '[x] WITH (NOLOCK) ? it''s' AND [c] = ?",
     "SELECT a FROM T WHERE b = '[x] WITH (NOLOCK) ? it''s' AND c = ?1",
     "SELECT a FROM T WHERE b = '[x] WITH (NOLOCK) ? it''s' AND c = $1"},
    {"SELECT [a] -- [b] = ?\nFROM [T] /* WITH (UPDLOCK) ? */ WHERE [a] = ?;",
     "SELECT a FROM T WHERE a = ?1", "SELECT a FROM T WHERE a = $1"},
    {"SELECT [a] FROM [T] WHERE [b] = N'Ñandú'", "SELECT a FROM T WHERE b = 'Ñandú'",
     "SELECT a FROM T WHERE b = 'Ñandú'"},
    // Hints: NOLOCK goes, UPDLOCK becomes a lock read.
    {"SELECT [a] FROM [T] (NOLOCK) WHERE [a] = 1", "SELECT a FROM T WHERE a = 1",
     "SELECT a FROM T WHERE a = 1"},
    {"SELECT [Global], [SisCod] FROM [SISIMP] WITH (UPDLOCK) WHERE [Global] = ? AND [SisCod] = ?",
     "SELECT Global, SisCod FROM SISIMP WHERE Global = ?1 AND SisCod = ?2",
     "SELECT Global, SisCod FROM SISIMP WHERE Global = $1 AND SisCod = $2 FOR UPDATE NOWAIT"},
    {"select [a] from [T] with ( updlock , rowlock ) where [a] >= ? order by [a]",
     "select a from T where a >= ?1 order by a",
     "select a from T where a >= $1 order by a FOR UPDATE NOWAIT"},
    {"SELECT T1.[a], T2.[Simbolo_mo] FROM [DOC] T1 WITH (NOLOCK) LEFT JOIN [MONEDA] T2 WITH "
     "(NOLOCK) ON T2.[Cod_moneda] = T1.[Moneda]",
     "SELECT T1.a, T2.Simbolo_mo FROM DOC T1 LEFT JOIN MONEDA T2 ON T2.Cod_moneda = T1.Moneda",
     "SELECT T1.a, T2.Simbolo_mo FROM DOC T1 LEFT JOIN MONEDA T2 ON T2.Cod_moneda = T1.Moneda"},
    {"SELECT T1.[a] FROM [DOC] T1 WITH (UPDLOCK) JOIN [LIN] T2 WITH (NOLOCK) ON T2.[d] = T1.[d]",
     "SELECT T1.a FROM DOC T1 JOIN LIN T2 ON T2.d = T1.d",
     "SELECT T1.a FROM DOC T1 JOIN LIN T2 ON T2.d = T1.d FOR UPDATE OF T1 NOWAIT"},
    // convert and cast.
    {"SELECT [a] FROM [USUARI] WHERE ([UsuaFecBaj] = convert( DATETIME, '17530101', 112 ))",
     "SELECT a FROM USUARI WHERE (UsuaFecBaj = '1753-01-01')",
     "SELECT a FROM USUARI WHERE (UsuaFecBaj = DATE '1753-01-01')"},
    {"INSERT INTO [RIGHTS] ([MenuCod], [MenuTag]) VALUES (?, convert(int, 0))",
     "INSERT INTO RIGHTS (MenuCod, MenuTag) VALUES (?1, CAST(0 AS INTEGER))",
     "INSERT INTO RIGHTS (MenuCod, MenuTag) VALUES ($1, CAST(0 AS integer))"},
    {"SELECT convert(numeric(12, 2), [x]), CONVERT(varchar(10), [y]), cast([z] as smallint), "
     "convert(varchar, ?) FROM [T]",
     "SELECT CAST(x AS NUMERIC), substr(CAST(y AS TEXT), 1, 10), CAST(z AS INTEGER), "
     "substr(CAST(?1 AS TEXT), 1, 30) FROM T",
     "SELECT CAST(x AS numeric(12, 2)), CAST(y AS varchar(10)), CAST(z AS smallint), "
     "CAST($1 AS varchar(30)) FROM T"},
    // LIKE ignores case; a prefix column keeps its index on SQLite, a bound
    // pattern with a range the planner takes for narrow; on PostgreSQL a
    // bound pattern of only "%" passes without the test.
    {"SELECT [Des_dep] FROM [DEPART] WHERE ([Cod_dep] >= ?) AND ([Des_dep] like ?)",
     "SELECT Des_dep FROM DEPART WHERE (Cod_dep >= ?1) AND ((likelihood(Des_dep >= vuk_lo(?2) "
     "COLLATE VUKCI, 0.01) AND likelihood(Des_dep < vuk_hi(?3) COLLATE VUKCI, 0.01) AND "
     "Des_dep LIKE ?4))",
     "SELECT Des_dep FROM DEPART WHERE (Cod_dep >= $1) AND ((Des_dep IS NOT NULL AND "
     "(ltrim(CAST($2 AS text), '%') = '' AND CAST($3 AS text) <> '' OR upper(Des_dep) like "
     "upper($4) ESCAPE '')))"},
    {"SELECT [a] FROM [T] WHERE T.[ZonaDesc] LIKE 'N%' AND [Other] LIKE ?",
     "SELECT a FROM T WHERE (T.ZonaDesc >= vuk_lo('N%') COLLATE VUKCI AND T.ZonaDesc < "
     "vuk_hi('N%') COLLATE VUKCI AND T.ZonaDesc LIKE 'N%') AND Other LIKE ?1",
     "SELECT a FROM T WHERE upper(T.ZonaDesc) LIKE upper('N%') ESCAPE '' AND upper(Other) LIKE "
     "upper($1) ESCAPE ''"},
    {"SELECT [a] FROM [T] WHERE [UsuaNom] NOT LIKE ? OR rtrim([b]) like ([c] + '%')",
     "SELECT a FROM T WHERE UsuaNom NOT LIKE ?1 OR rtrim(b) like (c || '%')",
     "SELECT a FROM T WHERE upper(UsuaNom) NOT LIKE upper($1) ESCAPE '' OR upper(rtrim(b)) like "
     "upper((c || '%')) ESCAPE ''"},
    // TOP moves to the end, before the lock.
    {"SELECT TOP 10 [a] FROM [T] WITH (UPDLOCK) ORDER BY [a]",
     "SELECT a FROM T ORDER BY a LIMIT 10",
     "SELECT a FROM T ORDER BY a LIMIT 10 FOR UPDATE NOWAIT"},
    {"SELECT DISTINCT TOP (?) [a] FROM [T] WHERE [a] > ?",
     "SELECT DISTINCT a FROM T WHERE a > ?1 LIMIT ?2",
     "SELECT DISTINCT a FROM T WHERE a > $1 LIMIT $2"},
    {"SELECT [a] FROM [T] WHERE [a] IN (SELECT TOP 1 [b] FROM [U] WITH (NOLOCK) ORDER BY [b])",
     "SELECT a FROM T WHERE a IN (SELECT b FROM U ORDER BY b LIMIT 1)",
     "SELECT a FROM T WHERE a IN (SELECT b FROM U ORDER BY b LIMIT 1)"},
    // Functions.
    {"SELECT ISNULL([a], 0), LEN([b]), SUBSTRING([c], 2, 3), GETDATE() FROM [T]",
     "SELECT COALESCE(a, 0), length(rtrim(b)), substr(c, 2, 3), datetime('now', 'localtime') FROM "
     "T",
     "SELECT COALESCE(a, 0), length(rtrim(b)), substring(c, 2, 3), LOCALTIMESTAMP(0) FROM T"},
    {"SELECT [a] FROM [T] WHERE YEAR([f]) = ? AND MONTH([f]) = 2",
     "SELECT a FROM T WHERE CAST(strftime('%Y', f) AS INTEGER) = ?1 AND "
     "CAST(strftime('%m', f) AS INTEGER) = 2",
     "SELECT a FROM T WHERE CAST(EXTRACT(YEAR FROM f) AS integer) = $1 AND "
     "CAST(EXTRACT(MONTH FROM f) AS integer) = 2"},
    {"SELECT count(*), max([a]), upper(ltrim([b])) FROM [T]",
     "SELECT count(*), max(a), upper(ltrim(b)) FROM T",
     "SELECT count(*), max(a), upper(ltrim(b)) FROM T"},
    // + between texts is concatenation; between numbers it stays.
    {"SELECT 'Ventas ' + [Simbolo_mo] + [x], [a] + 1, [b] - ? FROM [MONEDA]",
     "SELECT 'Ventas ' || Simbolo_mo || x, a + 1, b - ?1 FROM MONEDA",
     "SELECT 'Ventas ' || Simbolo_mo || x, a + 1, b - $1 FROM MONEDA"},
    // Compared literals lose their trailing blanks, as stored texts do.
    {"SELECT 'a  ' FROM [FOLDER] WHERE ([CarpTipo] >= 'GE  ') AND ('GEZZ ' >= [CarpTipo]) AND "
     "[x] IN ('A ', 'B') AND [y] BETWEEN 'C  ' AND 'D ' AND [z] LIKE 'E %'",
     "SELECT 'a  ' FROM FOLDER WHERE (CarpTipo >= 'GE') AND ('GEZZ' >= CarpTipo) AND x IN ('A', "
     "'B') AND y BETWEEN 'C' AND 'D' AND z LIKE 'E %'",
     "SELECT 'a  ' FROM FOLDER WHERE (CarpTipo >= 'GE') AND ('GEZZ' >= CarpTipo) AND x IN ('A', "
     "'B') AND y BETWEEN 'C' AND 'D' AND upper(z) LIKE upper('E %') ESCAPE ''"},
    {"UPDATE [IMPRES] SET [ImprNombre]=?  WHERE [ImprCod] !< ?",
     "UPDATE IMPRES SET ImprNombre=?1  WHERE ImprCod >= ?2",
     "UPDATE IMPRES SET ImprNombre=$1  WHERE ImprCod >= $2"},
};

// Both engines are checked with non-fatal comparisons, so one run lists every case that differs.
// The trace names the input, as the outputs alone may not identify it.
TEST(DialectRewrite, TableOfCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.in);
        // Placeholders are numbered by their place in the output, not in the input. "TOP (?) ...
        // [a] > ?" therefore becomes "a > ?1 LIMIT ?2", with the count, first in the source,
        // numbered last.
        EXPECT_EQ(ok(c.in, Engine::SQLite).sql.toStdString(), c.sqlite);
        // The empty ESCAPE on LIKE matters here: PostgreSQL treats a backslash as an escape by
        // default and SQL Server does not, so without it a backslash in a pattern would change its
        // meaning.
        EXPECT_EQ(ok(c.in, Engine::PostgreSQL).sql.toStdString(), c.pg);
    }
}

// The column callback is optional. Des_dep would get the index range if the callback named it;
// without one the filter stays a plain LIKE with a single placeholder.
TEST(DialectRewrite, WithoutCatalogueNoLikeGetsThePrefixForm) {
    auto r = vuk::data::rewrite("SELECT [a] FROM [T] WHERE [Des_dep] LIKE ?", Engine::SQLite);
    // Checked first because std::get throws when the result holds the error.
    ASSERT_TRUE(std::holds_alternative<Rewritten>(r));
    EXPECT_EQ(std::get<Rewritten>(r).sql, "SELECT a FROM T WHERE Des_dep LIKE ?1");
}

// Checks the properties by which a caller decides how to run a statement. They have to come out
// the same on both engines, even where the text differs, as with the lock clause that appears on
// PostgreSQL alone.
TEST(DialectRewrite, Flags) {
    struct Flags {
        const char* in;
        // The first two are not opposites: CREATE TABLE is neither a select nor a write. The third
        // is set by UPDLOCK and not by NOLOCK.
        bool select, write, lock;
        // Number of "?" in the input, which here is also the number of placeholders in the output.
        int params;
    };
    // The parenthesised SELECT with a leading blank and the lower-case delete show that the kind
    // does not depend on the first character or on case.
    const Flags cases[] = {
        {"SELECT [a] FROM [T] WITH (NOLOCK) WHERE [a] = ? AND [b] LIKE ?", true, false, false, 2},
        {"SELECT [a] FROM [T] WITH (UPDLOCK) WHERE [a] = ?", true, false, true, 1},
        {" (SELECT [a] FROM [T])", true, false, false, 0},
        {"INSERT INTO [T] ([a], [b]) VALUES (?, ?)", false, true, false, 2},
        {"UPDATE [T] SET [a]=? WHERE [b] = ?", false, true, false, 2},
        {"delete FROM [T] WHERE [b] = ?", false, true, false, 1},
        {"CREATE TABLE T (a integer)", false, false, false, 0},
    };
    for (const Flags& f : cases) {
        SCOPED_TRACE(f.in);
        for (Engine e : {Engine::SQLite, Engine::PostgreSQL}) {
            const Rewritten r = ok(f.in, e);
            EXPECT_EQ(r.isSelect, f.select);
            EXPECT_EQ(r.isWrite, f.write);
            EXPECT_EQ(r.lockRead, f.lock);
            EXPECT_EQ(r.originalParams, f.params);
            // Fatal, because the loop below indexes the map up to this count.
            ASSERT_EQ(int(r.paramMap.size()), f.params);
            // None of these statements repeats or moves a parameter, so the map must be the
            // identity. A LIKE on a prefix column would break that; [b] is not one.
            for (int k = 0; k < f.params; ++k) EXPECT_EQ(r.paramMap[k], k);
        }
    }
}

// The prefix form binds its pattern three times; TOP's count binds last.
TEST(DialectRewrite, ParamMapFollowsTheOutput) {
    // Three parameters go in and five placeholders come out, as the pattern is needed for the
    // lower bound, the upper bound and the LIKE itself.
    const Rewritten like =
        ok("SELECT [a] FROM [T] WHERE [a] >= ? AND [UsuaNom] LIKE ? AND [b] = ?", Engine::SQLite);
    EXPECT_EQ(like.sql.toStdString(),
              "SELECT a FROM T WHERE a >= ?1 AND (likelihood(UsuaNom >= vuk_lo(?2) COLLATE "
              "VUKCI, 0.01) AND likelihood(UsuaNom < vuk_hi(?3) COLLATE VUKCI, 0.01) AND "
              "UsuaNom LIKE ?4) AND b = ?5");
    // Stays at the number in the source, so a caller can check the values it was given without
    // knowing about the repeats.
    EXPECT_EQ(like.originalParams, 3);
    // Position is the output placeholder less one, value is the original parameter from zero: ?1
    // takes parameter 0, ?2 to ?4 take parameter 1, and ?5 takes parameter 2.
    EXPECT_EQ(like.paramMap, (std::vector<int>{0, 1, 1, 1, 2}));
    for (Engine e : {Engine::SQLite, Engine::PostgreSQL}) {
        const Rewritten top = ok("SELECT TOP (?) [a] FROM [T] WHERE [a] > ? AND [b] < ?", e);
        EXPECT_EQ(top.originalParams, 3);
        // The TOP count is parameter 0 in the source but the last placeholder in the output, so
        // the values of [a] and [b] are bound first.
        EXPECT_EQ(top.paramMap, (std::vector<int>{1, 2, 0}));
    }
}

// Each prefix filter bound as one "?" is named with its pattern's
// placeholder; on SQLite its index range can be left out of a run's text.
TEST(DialectRewrite, PrefixTermsAndTheirRanges) {
    // Four parameters: UsuaNom is 0, b is 1, Des_dep is 2 and c is 3. Only the two bound prefix
    // columns should be listed; ZonaDesc has a literal pattern and c is not a prefix column.
    const char* in =
        "SELECT [a] FROM [T] WHERE [UsuaNom] LIKE ? AND ([b] = ? OR [Des_dep] like ?) AND "
        "[ZonaDesc] LIKE 'A%' AND [c] LIKE ?";
    for (Engine e : {Engine::SQLite, Engine::PostgreSQL}) {
        const Rewritten r = ok(in, e);
        // Fatal, since the terms are indexed further down.
        ASSERT_EQ(r.prefixes.size(), 2u);
        const PrefixTerm* user = nullptr;
        const PrefixTerm* dep = nullptr;
        // Picks the terms out by name, so the test does not depend on their order. Whatever is not
        // UsuaNom lands in dep, which is why its column is checked below.
        for (const PrefixTerm& t : r.prefixes) (t.column == "UsuaNom" ? user : dep) = &t;
        ASSERT_TRUE(user && dep);
        EXPECT_EQ(dep->column, "Des_dep");
        // param counts the original parameters from zero.
        EXPECT_EQ(user->param, 0);
        EXPECT_EQ(dep->param, 2);
        // placeholder is the number written in the output and counts from one, hence the
        // subtraction. On SQLite, ?1 to ?3 lead to parameter 0, ?4 to parameter 1 and ?5 to ?7 to
        // parameter 2.
        EXPECT_EQ(r.paramMap[size_t(user->placeholder - 1)], 0);
        EXPECT_EQ(r.paramMap[size_t(dep->placeholder - 1)], 2);
    }
    const Rewritten r = ok(in, Engine::SQLite);
    // Bit i of the mask stands for prefixes[i], so the bit for UsuaNom depends on where it sits in
    // the list.
    const unsigned userBit = r.prefixes[0].column == "UsuaNom" ? 1 : 2;
    // Both bits set keeps both ranges, which is the full text.
    EXPECT_EQ(r.withRanges(3), r.sql);
    // Dropping a range does not renumber what remains: Des_dep keeps ?7 although ?5 and ?6 are
    // gone, so the same paramMap still fits every variant. The range of the literal 'A%' has no
    // term and stays whatever the mask.
    EXPECT_EQ(r.withRanges(userBit).toStdString(),
              "SELECT a FROM T WHERE (likelihood(UsuaNom >= vuk_lo(?1) COLLATE VUKCI, 0.01) AND "
              "likelihood(UsuaNom < vuk_hi(?2) COLLATE VUKCI, 0.01) AND UsuaNom LIKE ?3) AND (b "
              "= ?4 OR (Des_dep LIKE ?7)) AND (ZonaDesc >= vuk_lo('A%') COLLATE VUKCI AND "
              "ZonaDesc < vuk_hi('A%') COLLATE VUKCI AND ZonaDesc LIKE 'A%') AND c LIKE ?8");
    // With no bit set both bound ranges go and the numbers start at ?3; the parentheses around
    // each term remain.
    EXPECT_EQ(r.withRanges(0).toStdString(),
              "SELECT a FROM T WHERE (UsuaNom LIKE ?3) AND (b = ?4 OR (Des_dep LIKE ?7)) AND "
              "(ZonaDesc >= vuk_lo('A%') COLLATE VUKCI AND ZonaDesc < vuk_hi('A%') COLLATE "
              "VUKCI AND ZonaDesc LIKE 'A%') AND c LIKE ?8");
}

// Text that the rewriter does not handle must be refused, not passed on half changed, and the
// message has to name the culprit so that the statement can be found and corrected.
TEST(DialectRewrite, RefusedConstructsNameThemselves) {
    struct Refused {
        const char* in;
        // Text that must occur in the message. The comparison is case-sensitive, and the message
        // may show a keyword in upper case: "convert(xml, ...)" is reported with "XML".
        const char* names;
    };
    // Constructs without a translation, broken text such as open quotes or brackets, and near
    // misses of accepted forms. Style 112 is accepted for a DATETIME literal but refused for int,
    // and '17531301' fails because there is no month 13.
    const Refused cases[] = {
        {"SELECT @@IDENTITY", "@@IDENTITY"},
        {"SELECT [a] FROM [T] WHERE [a] = @x", "@x"},
        {"SELECT [a] INTO #tmp FROM [T]", "#tmp"},
        {"SELECT [a] INTO [U] FROM [T]", "INTO"},
        {"SELECT [a] FROM [T] WITH (XLOCK)", "XLOCK"},
        {"SELECT [a] FROM [T] WITH (INDEX(ix_a))", "INDEX"},
        {"SELECT [a] FROM [T] WITH (NOLOCK, UPDLOCK)", "UPDLOCK"},
        {"SELECT [a] FROM [T] WITH (HOLDLOCK)", "HOLDLOCK"},
        {"SELECT NOLOCK FROM [T]", "NOLOCK"},
        {"SELECT [a] FROM [T] WHERE [f] > DATEADD(day, 1, [g])", "DATEADD"},
        {"SELECT DATEDIFF(day, [f], [g]) FROM [T]", "DATEDIFF"},
        {"SELECT DATEPART(yy, [f]) FROM [T]", "DATEPART"},
        {"SELECT CHARINDEX('a', [b]) FROM [T]", "CHARINDEX"},
        {"SELECT LEFT([b], 2) FROM [T]", "LEFT"},
        {"SELECT ROW_NUMBER() OVER (ORDER BY [a]) FROM [T]", "ROW_NUMBER"},
        {"SELECT [a] FROM [T] OUTER APPLY (SELECT [b] FROM [U]) X", "OUTER APPLY"},
        {"EXEC pborra ?", "EXEC"},
        {"SELECT [a] FROM [T] ORDER BY [a] OFFSET 10 ROWS", "OFFSET"},
        {"SELECT [a] FROM [T] WHERE [b] = 'x' COLLATE Latin1_General_CI_AS", "COLLATE"},
        {"SELECT TOP 10 PERCENT [a] FROM [T]", "PERCENT"},
        {"SELECT TOP 10 WITH TIES [a] FROM [T] ORDER BY [a]", "WITH TIES"},
        {"SELECT TOP [n] [a] FROM [T]", "TOP"},
        {"SELECT TOP 1 [a] FROM [T] UNION SELECT [b] FROM [U]", "UNION"},
        {"SELECT convert(varchar(10), [f], 103) FROM [T]", "103"},
        {"SELECT convert(int, [f], 112) FROM [T]", "112"},
        {"SELECT convert(DATETIME, [f]) FROM [T]", "DATETIME"},
        {"SELECT convert(DATETIME, '17531301', 112) FROM [T]", "17531301"},
        {"SELECT convert(xml, [f]) FROM [T]", "XML"},
        {"SELECT convert(int) FROM [T]", "CONVERT"},
        {"SELECT [a] FROM [T] WHERE [a] LIKE [b] + '%'", "LIKE"},
        {"SELECT [a] FROM [T] WHERE [a] + 'x' LIKE ?", "LIKE"},
        {"SELECT [a] FROM [T] WHERE [a] LIKE '[a-c]%'", "LIKE"},
        {"SELECT [a] FROM [T] WHERE LIKE ?", "LIKE"},
        {"SELECT [a] FROM [T] WHERE [a] LIKE", "LIKE"},
        {"SELECT [a] FROM [T] WHERE [a] = ?1", "?"},
        {"UPDATE [T] SET [a] += 1", "+="},
        {"SELECT [a] FROM [T] WHERE [a] = $1", "$"},
        {"SELECT [a] FROM [T]; DELETE FROM [T]", ";"},
        {"SELECT ([a] FROM [T]", "("},
        {"SELECT [a]) FROM [T]", ")"},
        {"SELECT [a FROM T", "["},
        {"SELECT \"a FROM T", "\""},
        {"SELECT [] FROM T", "[]"},
        {"SELECT [a] FROM [T] WHERE [b] = 'abc", "'"},
        {"SELECT [a] FROM [T] /* open", "/*"},
        {"SELECT 12ab FROM [T]", "12ab"},
        {"   ", "vacía"},
    };
    // Balanced but nested 5000 deep. The expected answer is an ordinary error; a parser that
    // recursed without a limit could exhaust the stack here.
    const std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
    EXPECT_TRUE(std::holds_alternative<DialectError>(
        vuk::data::rewrite(QString::fromStdString("SELECT " + deep), Engine::SQLite)));
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.in);
        for (Engine e : {Engine::SQLite, Engine::PostgreSQL}) {
            auto r = vuk::data::rewrite(QString::fromUtf8(c.in), e, prefixColumn);
            // Fatal, because the check below reads the error alternative. The text streamed after
            // it is evaluated only when the assertion fails, that is, when a rewritten statement
            // is there to show.
            ASSERT_TRUE(std::holds_alternative<DialectError>(r))
                << "rewritten as " << std::get<Rewritten>(r).sql.toStdString();
            EXPECT_TRUE(std::get<DialectError>(r).message.contains(QString::fromUtf8(c.names)))
                << std::get<DialectError>(r).message.toStdString();
        }
    }
}

// A name stays bare when the engine accepts it so, and is otherwise quoted in lower case. Lower
// case matters on PostgreSQL, which folds bare names that way: "order" in quotes then matches the
// same name created in another case.
TEST(DialectIdentifier, PlainOrQuotedLowerCase) {
    struct Id {
        const char* name;
        const char* sqlite;
        const char* pg;
    };
    // The reserved words differ by engine: Key is quoted for SQLite and bare for PostgreSQL. A
    // letter outside ASCII needs no quotes, while a blank or a leading digit does.
    const Id cases[] = {
        {"DocuTip", "DocuTip", "DocuTip"},
        {"Global", "Global", "Global"},
        {"USER", "\"user\"", "\"user\""},
        {"Order", "\"order\"", "\"order\""},
        {"limit", "\"limit\"", "\"limit\""},
        {"Key", "\"key\"", "Key"},
        {"Año", "Año", "Año"},
        {"a b", "\"a b\"", "\"a b\""},
        {"9x", "\"9x\"", "\"9x\""},
    };
    for (const Id& c : cases) {
        EXPECT_EQ(vuk::data::identifier(QString::fromUtf8(c.name), Engine::SQLite).toStdString(),
                  c.sqlite);
        EXPECT_EQ(
            vuk::data::identifier(QString::fromUtf8(c.name), Engine::PostgreSQL).toStdString(),
            c.pg);
    }
}

// Random token soup: always an answer, never a crash (run under ASan).
TEST(DialectRewrite, TokenSoupNeverCrashes) {
    // Mixes whole constructs with loose quotes, brackets and comment marks, so that unfinished
    // tokens and misplaced keywords turn up along with valid pieces.
    const char* soup[] = {
        "SELECT",   "[a]",      "'x''y'",     "(",         ")",       "?",          "LIKE",
        "NOT",      "WITH",     "(NOLOCK)",   "(UPDLOCK)", "convert", "cast",       "TOP",
        "+",        "'",        "[",          "]",         "\"",      ",",          "AND",
        "1",        "--",       "/*",         "*/",        "N'",      "IN",         "BETWEEN",
        "dbo",      ".",        "ISNULL",     "AS",        "int",     "varchar(3)", "FROM",
        "ORDER BY", "DATETIME", "'17530101'", "112",       "=",       "<>",         "!<",
        "YEAR",     "LEN",      "GETDATE()",  "\n",        "ñ",       ";",          "ESCAPE"};
    const int count = int(sizeof soup / sizeof *soup);
    // A fixed seed repeats the same inputs from run to run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(20240611);
    // Up to 30 fragments, possibly none, which gives the empty statement. sep is zero one time in
    // four, and that fragment is then joined to the next without a blank, as in "1int".
    std::uniform_int_distribution<int> pick(0, count - 1), len(0, 30), sep(0, 3);
    int rewritten = 0;
    for (int round = 0; round < 5000; ++round) {
        QString sql;
        // The length is drawn once, when the loop starts.
        for (int k = len(rng); k > 0; --k) {
            sql += QString::fromUtf8(soup[pick(rng)]);
            if (sep(rng)) sql += u' ';
        }
        for (Engine e : {Engine::SQLite, Engine::PostgreSQL}) {
            // Every column counts as prefix-searchable, so whatever LIKE survives parsing is a
            // candidate for the form that repeats its parameter.
            auto r = vuk::data::rewrite(sql, e, [](const QString&) { return true; });
            if (auto* err = std::get_if<DialectError>(&r)) {
                ASSERT_FALSE(err->message.isEmpty()) << sql.toStdString();
            } else {
                const Rewritten& w = std::get<Rewritten>(r);
                // Marks which original parameters the output uses. A parameter that no placeholder
                // refers to would mean that a value of the caller is silently lost.
                std::vector<bool> bound(w.originalParams);
                for (int k : w.paramMap) {
                    // The range is checked before the value is used as an index into bound.
                    ASSERT_TRUE(k >= 0 && k < w.originalParams) << sql.toStdString();
                    bound[k] = true;
                }
                for (bool b : bound) ASSERT_TRUE(b) << sql.toStdString();
                // Counts per engine, so a text accepted by both adds two.
                ++rewritten;
            }
        }
    }
    EXPECT_GT(rewritten, 50);  // the soup reaches the rewrites, not only the errors
}

}  // namespace
