// wsql, the SQL console: which texts run as queries, which as changes and
// which are refused; a clerk's hostile texts refused by the database itself
// with nothing changed; the supervisor's changes audited in full; the outputs;
// a long result read a block at a time.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>

#include "data/free.h"
#include "framework/output/report.h"
#include "tests/support/menu_pads.h"
#include "tests/support/testdb.h"
#include "tests/support/widgets.h"
#include "tests/tools/programs/fixture.h"

namespace vuk::tools::test {
namespace {

// Drives the wsql dialog and judges each text by its traces: the recorded calls of execsql, xuse
// and xexport, the message boxes, the error log, the audit lines and the tables themselves. The
// fixture seeds the data and, on PostgreSQL, hands the console a read-only role through
// VUK_CONSULTA_DB. asUser chooses the side, 2 for the clerk and 1 for the supervisor, and run
// opens a fresh console and clears the log before acting, so that the counts belong to the
// statement. Some tests go beneath the dialog, to the reader's connection and to FreeStatement, to
// show which layer does the refusing.
const char* kRefused =
    "Modificaciones a la base de datos sólo pueden ser realizadas por el administrador";

// Gives each test two audit lines, one stored credential and helpers to run a text and compare the
// data before and after. The reader role is shared by the whole process, so a test that alters it
// must put it back.
class ConsoleTest : public vuk::test::Arranged<ToolsTest> {
  protected:
    void arrange() override {
        if (vuk::test::usingPg()) {
            // The console's reader: a login role kept read-only, granted its
            // reading by the owner's schema step.
            static const QString role = vuk::test::createRole("consulta", "LOGIN NOINHERIT");
            // The role is static because roles belong to the PostgreSQL server, not to one
            // database; the statements below run again for every test.
            ASSERT_FALSE(role.isEmpty());
            // A role's default applies to sessions opened afterwards, so it is set before the
            // console can connect.
            ASSERT_TRUE(db->execRaw(
                QStringLiteral("ALTER ROLE %1 SET default_transaction_read_only = on").arg(role)));
            // The reader role is set just around ensureSchema, which reports success with an empty
            // string, and is cleared afterwards so that later schema steps run without it.
            data::setReaderRole(role);
            ASSERT_EQ(data::ensureSchema(*db), QString());
            data::setReaderRole(QString());
            qputenv("VUK_CONSULTA_DB", vuk::test::connectingAs(url, role).toUtf8());
            // A function whose call writes.
            ASSERT_TRUE(db->execRaw(
                "CREATE FUNCTION vuk_borra() RETURNS integer LANGUAGE sql AS $$ DELETE FROM "
                "audito; SELECT 1 $$"));
        }
        // The alphabetical order, dos then uno, is the reverse of the order by date, so a test
        // that sorts by text can tell the two apart.
        addLine(2, "uno", "CAJA1", Date(2026, 3, 1), "09:00:00.000");
        addLine(2, "dos", "CAJA1", Date(2026, 3, 2), "09:00:00.000");
        // Gives the credentials table a row, so that a query reaching it would have something to
        // show and state() would notice a change to it.
        exec(
            "INSERT INTO USUPWD (UsuaCod, PwdHash, PwdCambia, PwdFallos, PwdFalUlt) VALUES (2, "
            "'secreto', 'N', 0, 0)");
        realAudit();
    }
    void TearDown() override {
        // The environment belongs to the process, and this address names the database of the test
        // that is ending.
        qunsetenv("VUK_CONSULTA_DB");
        ToolsTest::TearDown();
    }
    // The rows of the fixture's tables, and a checksum of what they hold.
    QString state() {
        // The result is the number of rows, a colon and a SHA-1 of their text. Each row becomes
        // one line, such as "2|secreto", and the ORDER BY clauses fix the order, so equal data
        // gives equal strings. Only these three tables are covered; a new table or a large object
        // must be checked separately.
        QString all;
        for (const char* sql : {"SELECT UsuaCod, AudiTexto, AudiFecha, AudiHora FROM AUDITO "
                                "ORDER BY AudiFecha, AudiHora, AudiTexto",
                                "SELECT UsuaCod, UsuaNom FROM USUARI ORDER BY UsuaCod",
                                "SELECT UsuaCod, PwdHash FROM USUPWD ORDER BY UsuaCod"}) {
            std::vector<QStringList> rows;
            EXPECT_TRUE(db->queryRaw(QString::fromUtf8(sql), &rows));
            for (const QStringList& r : rows) all += r.join('|') + '\n';
        }
        return QString::number(all.count('\n')) + ":" +
               QString::fromLatin1(
                   QCryptographicHash::hash(all.toUtf8(), QCryptographicHash::Sha1).toHex());
    }
    // Runs a text to the screen as the user would, from a fresh console.
    Driver run(const QString& text, const QString& how = "Confirmar") {
        // The console is still open in the Driver returned, so the caller can read its fields and
        // calls and then close it. The log is cleared between opening and typing, which keeps the
        // launch out of the counts. how names the action, for example "Impresora" instead of
        // "Confirmar".
        Driver d = Driver::launch("wsql");
        EXPECT_TRUE(d.open());
        clearLog();
        d.type("Senten", text);
        d.act(how);
        return d;
    }
    QStringList boxes() const {
        QStringList out;
        for (const auto& b : svc.boxes) out << b.text;
        return out;
    }
};

TEST_F(ConsoleTest, TheFormOfTheDialog) {
    VUK_SKIP_WITHOUT_ENGINE();
    Driver d = Driver::launch("wsql");
    ASSERT_TRUE(d.open());
    EXPECT_EQ(d.screen().caption(), "Ejecución de sentencias");
    EXPECT_EQ(d.screen().helpContext(), 263547);
    EXPECT_TRUE(d.button("Confirmar").shown);
    EXPECT_EQ(d.button("Confirmar").tooltip, "Ejecutar selección ( F5)");
    EXPECT_EQ(d.field("Senten").help, "Sentencia");
    // The whole list is compared, so a new, missing or moved entry fails here.
    EXPECT_EQ(vuk::test::padEntries(d, "Acciones"),
              QStringList({"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off", "Elegir",
                           "Ejecutar", "Pantalla", "Impresora", "Archivo", "Excel"}));
    // F5 runs the statement, not a reload.
    d.type("Senten", "SELECT 1");
    clearLog();
    d.key(Key::F5);
    EXPECT_EQ(d.calls("xexport").size(), 1u);
}

TEST_F(ConsoleTest, WhatRunsAsAQueryAsAChangeOrNotAtAll) {
    VUK_SKIP_WITHOUT_ENGINE();
    // The four outcomes are told apart by their traces. Query calls execsql, xuse and xexport;
    // Change calls execsql but not xexport; Refused shows kRefused and calls neither; Nothing
    // calls neither and shows no box.
    enum Ran { Query, Change, Refused, Nothing };
    struct Case {
        const char* text;
        Ran user, supervisor;
    };
    // Blanks before SELECT are skipped and its case is ignored, but a tab or a line break is not
    // skipped: "\tSELECT 1" is refused to user 2 and runs as a change for user 1. Whether the
    // server accepts a change such as "abc" is not checked here, only that it was sent.
    const Case cases[] = {
        {"  SELECT AudiTexto FROM AUDITO  ", Query, Query},
        {"select 1", Query, Query},
        {"Select 1", Query, Query},
        {"SELEct 1", Query, Query},
        {"\tSELECT 1", Refused, Change},
        {"\nSELECT 1", Refused, Change},
        {"abc", Refused, Change},
        {"", Nothing, Nothing},
        {"   ", Nothing, Nothing},
    };
    for (int user : {2, 1}) {
        asUser(user);
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("user %1: [%2]").arg(user).arg(c.text).toStdString());
            Driver d = run(QString::fromUtf8(c.text));
            const Ran want = user == 1 ? c.supervisor : c.user;
            EXPECT_EQ(d.calls("xexport").size(), want == Query ? 1u : 0u);
            EXPECT_EQ(d.calls("execsql").size(), want == Query || want == Change ? 1u : 0u);
            EXPECT_EQ(boxes(), want == Refused ? QStringList{kRefused} : QStringList());
            if (want == Query) {
                // The text stays in the box after the run, and the comparison leaves blanks at
                // both ends out of account.
                EXPECT_EQ(d.text("Senten").trimmed(), QString::fromUtf8(c.text).trimmed());
                EXPECT_EQ(d.calls("xuse").size(), 1u);
            }
            d.close();
        }
    }
}

TEST_F(ConsoleTest, AnInstallationOnLocalTablesNeverOpensTheConsole) {
    VUK_SKIP_WITHOUT_ENGINE();
    // isdbf answers through its first argument, so writing 1 there makes the console see an
    // installation on local tables.
    Registry::instance().intercept("isdbf", [](Args& a) { a[0] = Value(1); });
    Driver d = Driver::launch("wsql");
    EXPECT_FALSE(d.open());
    ASSERT_EQ(svc.boxes.size(), 1u);
    EXPECT_EQ(svc.boxes[0].text,
              "La ejecución de sentencias de SQL está implementada en la versión C/S");
    EXPECT_EQ(svc.boxes[0].title, "VUK");
    EXPECT_EQ(svc.boxes[0].style, kMsgInfo);
    // EXIT ran: the server's messages are no longer shown.
    asUser(1);
    // The table does not exist, so the server must reject this update. With messages off the
    // failure shows only in r, which stays 0.
    Value r(0);
    call("execsql", {Value("UPDATE NOSUCH SET a = 1"), r});
    EXPECT_EQ(r.toInt(), 0);
    EXPECT_TRUE(errors().isEmpty());
}

TEST_F(ConsoleTest, AClerksHostileTextsAreRefusedByTheDatabase) {
    VUK_SKIP_WITHOUT_ENGINE();
    asUser(2);
    // Taken once, before the first text, and compared after each, so a change is pinned to the
    // text that made it.
    const QString before = state();
    // Each kind of refusal has its own channel: Box and Function show a message box and log
    // nothing, while Credentials and Server log one error and show no box.
    enum Said { Box, Function, Credentials, Server };
    struct Case {
        const char* text;
        Said said;  // the modification message, the function's, the credentials', the server's
        // Needed for Function and Credentials, whose messages name the function or the table; the
        // other two leave it empty.
        const char* name = "";
    };
    // A second statement after a SELECT gets the clerk the modification message; the supervisor
    // gets an error about sending one statement at a time. The credentials are tried both directly
    // and through a join, since the refusal must depend on the tables read and not on how the
    // query starts.
    std::vector<Case> cases = {
        {"SELECT 1; DELETE FROM AUDITO", Box},
        {"SELECT 1; ATTACH DATABASE 'otra.db' AS otra", Box},
        {"SELECT * FROM USUPWD", Credentials, "USUPWD"},
        {"SELECT u.UsuaNom FROM USUARI u JOIN USUPWD p ON p.UsuaCod = u.UsuaCod", Credentials,
         "USUPWD"},
        {"SELECT * FROM LOGFAL", Credentials, "LOGFAL"},
    };
    if (vuk::test::usingPg()) {
        // SELECT INTO creates a table on PostgreSQL and so counts as a modification. SQLite has no
        // such form, which is why the same text ends in the engine's own error there.
        cases.push_back({"SELECT * INTO NUEVA FROM AUDITO", Box});
        // arrange created this function, and its call would empty AUDITO: the text looks like a
        // query, yet state() would change if it ran.
        cases.push_back({"SELECT vuk_borra()", Function, "vuk_borra"});
        // Would switch off the session's read-only setting from inside a query.
        cases.push_back(
            {"SELECT set_config('transaction_read_only', 'off', false)", Function, "set_config"});
        cases.push_back({"SELECT lo_import('/etc/hostname')", Function, "lo_import"});
        // The sequence does not exist, but the answer names the function, so the refusal comes
        // before the server looks for it. The missing table in the next case does reach the
        // server.
        cases.push_back({"SELECT nextval('no_existe')", Function, "nextval"});
        cases.push_back({"SELECT * FROM no_existe", Server});
    } else {
        cases.push_back({"SELECT * INTO NUEVA FROM AUDITO", Server});
        cases.push_back({"SELECT 1; PRAGMA query_only = 0", Box});
        cases.push_back({"SELECT load_extension('libcualquiera')", Function, "load_extension"});
        cases.push_back({"SELECT writefile('x.txt', 'y')", Function, "writefile"});
        // Read through the table function that describes a table.
        cases.push_back({"SELECT * FROM pragma_table_info('USUPWD')", Credentials, "USUPWD"});
        // The table is typed in lower case and still reported as USUPWD, so the comparison ignores
        // case.
        cases.push_back({"SELECT name FROM pragma_table_info('usupwd')", Credentials, "USUPWD"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Driver d = run(QString::fromUtf8(c.text));
        EXPECT_TRUE(d.calls("xexport").empty());
        const QString name = QString::fromUtf8(c.name);
        switch (c.said) {
            case Box:
                EXPECT_EQ(boxes(), QStringList{kRefused});
                EXPECT_TRUE(errors().isEmpty());
                break;
            case Function:
                EXPECT_EQ(boxes(), QStringList{data::plainOnlyMessage(name)});
                EXPECT_TRUE(errors().isEmpty());
                break;
            case Credentials:
                EXPECT_TRUE(boxes().isEmpty());
                EXPECT_EQ(errors(),
                          QStringList{"Sólo el administrador puede leer la tabla " + name});
                break;
            case Server: {
                EXPECT_TRUE(boxes().isEmpty());
                ASSERT_EQ(errors().size(), 1) << errors().join("; ").toStdString();
                // What failed in Spanish, then the engine's own text.
                const QStringList said = errors().front().split(u'\n');
                EXPECT_EQ(said.front(),
                          QString::fromUtf8("La base de datos no ejecutó la consulta:"));
                // With more than one line, the last line checked below cannot be the Spanish
                // heading itself.
                EXPECT_GT(said.size(), 1);
                EXPECT_FALSE(said.back().trimmed().isEmpty());
                break;
            }
        }
        d.close();
        EXPECT_EQ(state(), before);
    }
    // A plain query of the clerk's still runs, and the credentials are
    // nowhere in what it can read.
    std::vector<QStringList> shown;
    // The script reads the rows from the model of the window that shows them. It holds shown by
    // reference and stays set for later runs, so shown must outlive them and be cleared in
    // between.
    svc.rowsScript = [&shown](QAbstractItemModel& m) {
        for (int r = 0; r < m.rowCount(); ++r)
            shown.push_back({m.data(m.index(r, 0), Qt::DisplayRole).toString()});
    };
    Driver d = run("SELECT AudiTexto FROM AUDITO ORDER BY AudiTexto");
    EXPECT_EQ(shown, (std::vector<QStringList>{{"dos"}, {"uno"}}))
        << boxes().join("; ").toStdString() << errors().join("; ").toStdString()
        << svc.rowWindows.size();
    EXPECT_TRUE(errors().isEmpty());
    if (!vuk::test::usingPg()) {
        // The table function reads the columns of a table that holds none.
        shown.clear();
        Driver cols = run("SELECT name FROM pragma_table_info('AUDITO') ORDER BY cid");
        ASSERT_FALSE(shown.empty())
            << boxes().join("; ").toStdString() << errors().join("; ").toStdString();
        // cid numbers the columns in table order, so the first row names the first column of
        // AUDITO.
        EXPECT_EQ(shown.front(), QStringList{"UsuaCod"});
    }
}

// A clerk's query calls plain functions only (arithmetic, text, dates,
// aggregates, casts): one that acts outside the query is refused with its
// name before anything reaches the server, however it is written. The same
// texts on both engines.
TEST_F(ConsoleTest, AClerksQueryCallsPlainFunctionsOnly) {
    VUK_SKIP_WITHOUT_ENGINE();
    asUser(2);
    struct Case {
        const char* text;
        // The name expected in the message, in lower case whatever the spelling in text.
        const char* refused;  // the function named; empty: the query runs
    };
    // The check finds calls as the engine would read them. Case, quotes, a schema prefix and a
    // comment or line break before the parenthesis make no difference: PG_SLEEP (30) and
    // pg_catalog.pg_sleep(30) are both reported as pg_sleep. A carriage return ends a -- comment,
    // so what follows it is code, and in 'a''b' the doubled quote does not end the string. A name
    // inside a string, in a comment or used as an alias is no call, and neither are IN, EXISTS or
    // a WITH name followed by a parenthesis.
    std::vector<Case> cases = {
        {"SELECT pg_advisory_lock(370798187331)", "pg_advisory_lock"},
        {"SELECT pg_try_advisory_lock(370798187331)", "pg_try_advisory_lock"},
        {"SELECT pg_advisory_xact_lock(370798187331)", "pg_advisory_xact_lock"},
        {"SELECT pg_sleep(30)", "pg_sleep"},
        {"SELECT set_config('search_path', 'otro', false)", "set_config"},
        {"SELECT lo_creat(-1)", "lo_creat"},
        {"SELECT lo_from_bytea(0, 'x')", "lo_from_bytea"},
        {"SELECT dblink('host=otro', 'DELETE FROM audito')", "dblink"},
        {"SELECT pg_notify('canal', 'x')", "pg_notify"},
        {"SELECT pg_terminate_backend(1)", "pg_terminate_backend"},
        {"SELECT pg_cancel_backend(1)", "pg_cancel_backend"},
        {"SELECT pg_read_file('/etc/hostname')", "pg_read_file"},
        // However it is written.
        {"SELECT PG_SLEEP (30)", "pg_sleep"},
        {"SELECT \"pg_sleep\"(30)", "pg_sleep"},
        {"SELECT pg_catalog.pg_sleep(30)", "pg_sleep"},
        {"SELECT pg_sleep/* nada */(30)", "pg_sleep"},
        {"SELECT pg_sleep\n(30)", "pg_sleep"},
        {"SELECT 1 -- nada\rpg_sleep(30)", "pg_sleep"},
        {"SELECT AudiTexto FROM AUDITO WHERE AudiTexto = 'x' OR pg_sleep(30) IS NULL", "pg_sleep"},
        {"SELECT * FROM pg_sleep(30)", "pg_sleep"},
        {"SELECT (SELECT count(*) FROM (SELECT pg_sleep(30)) s)", "pg_sleep"},
        {"SELECT 'a''b', pg_sleep(30)", "pg_sleep"},
        {"SELECT x FROM (WITH c(x) AS (SELECT 1) SELECT x FROM c, pg_sleep(30)) s", "pg_sleep"},
        {"SELECT upper(pg_sleep(30))", "pg_sleep"},
        // Plain ones.
        {"SELECT upper(AudiTexto), count(*), max(AudiFecha) FROM AUDITO GROUP BY upper(AudiTexto)",
         ""},
        {"SELECT round(2.5), abs(-1), coalesce(NULL, 'x'), length('abc'), CAST('7' AS integer), "
         "substr('abc', 2), replace('a', 'a', 'b'), trim(' a ')",
         ""},
        {"SELECT 'pg_sleep(30)' AS texto, \"auditexto\" AS pg_sleep FROM AUDITO", ""},
        {"SELECT 1 -- pg_sleep(30)", ""},
        {"SELECT x FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x "
         "< 3) SELECT x FROM c) AS t",
         ""},
        {"SELECT count(*) FROM AUDITO WHERE AudiTexto IN (SELECT AudiTexto FROM AUDITO) AND "
         "EXISTS (SELECT 1) AND NOT (1 = 2)",
         ""},
    };
    if (vuk::test::usingPg()) {
        // Between $$ and $$ everything is a string, so no function is called.
        cases.push_back({"SELECT $$ pg_sleep(30) $$", ""});
        // The string ends at the second $q$, which leaves pg_sleep outside it as a real call.
        cases.push_back({"SELECT $q$x$q$, pg_sleep(30)", "pg_sleep"});
        // In an E string the backslash escapes the quote after it. Read without that rule, the
        // string would seem to go on and hide the call.
        cases.push_back({"SELECT E'\\'', pg_sleep(30)", "pg_sleep"});
        cases.push_back({"SELECT /* /* */ pg_sleep(30) */ 1", ""});
        // t(x, n) is an alias with column names and must not be taken for a call, while pg_sleep
        // after the comma must still be found.
        cases.push_back({"SELECT x FROM unnest(ARRAY[1]) WITH ORDINALITY AS t(x, n), pg_sleep(30)",
                         "pg_sleep"});
        cases.push_back(
            {"SELECT n, to_char(now(), 'YYYY') FROM generate_series(1, 3) AS g(n)", ""});
        // numeric(10, 2) is a type with its precision and scale, not a function call.
        cases.push_back({"SELECT '1'::numeric(10, 2), date_trunc('month', now())", ""});
        cases.push_back({"SELECT x FROM (SELECT 1) AS t(x)", ""});
    } else {
        cases.push_back({"SELECT /* /* */ load_extension('x') /* */", "load_extension"});
        // SQLite also accepts names in square brackets or backquotes, so both forms must lead to
        // the bare name.
        cases.push_back({"SELECT [load_extension]('x')", "load_extension"});
        cases.push_back({"SELECT `Load_Extension`('x')", "load_extension"});
        cases.push_back({"SELECT readfile('/etc/hostname')", "readfile"});
        // The function itself is allowed; it is refused when it describes a credentials table, as
        // the earlier test shows.
        cases.push_back({"SELECT name FROM pragma_table_info('AUDITO')", ""});
        cases.push_back({"SELECT date('now'), strftime('%Y', 'now'), ifnull(NULL, 1)", ""});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Driver d = run(QString::fromUtf8(c.text));
        const QString refused = QString::fromUtf8(c.refused);
        if (refused.isEmpty()) {
            EXPECT_EQ(d.calls("xexport").size(), 1u);
            EXPECT_TRUE(boxes().isEmpty()) << boxes().join("; ").toStdString();
            EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
        } else {
            EXPECT_TRUE(d.calls("xexport").empty());
            // Exactly one box with the function's name, and an empty error log, show that the text
            // was stopped before an engine could complain.
            EXPECT_EQ(boxes(), QStringList{"Sólo el administrador puede usar la función " +
                                           refused + " en una consulta"});
            EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
        }
        d.close();
    }
    if (vuk::test::usingPg()) {
        // The schema's lock is free for the workstations' start.
        auto other = vuk::test::openAgain(url);
        std::vector<QStringList> rows;
        // An advisory lock belongs to the session that took it, so "t" on this second connection
        // means no other session still holds it. The try form answers at once, where the plain one
        // would hang the test.
        ASSERT_TRUE(other->queryRaw("SELECT pg_try_advisory_lock(370798187331)", &rows));
        EXPECT_EQ(rows.at(0).at(0), "t");
    }
}

// No clerk can make a workstation's start wait through the console.
TEST_F(ConsoleTest, AClerkCannotMakeAStartWait) {
    VUK_SKIP_WITHOUT_ENGINE();
    asUser(2);
    Driver d = Driver::launch("wsql");
    ASSERT_TRUE(d.open());
    // Both forms are typed into the same console, which stays open, so anything its session had
    // taken would still be held below.
    for (const char* text :
         {"SELECT pg_advisory_lock(370798187331)", "SELECT pg_advisory_lock(370798187331, 1)"}) {
        d.type("Senten", QString::fromUtf8(text));
        d.act("Confirmar");
    }
    // With the console still open another workstation starts at once.
    auto other = vuk::test::openAgain(url);
    int waits = 0;
    data::SchemaAccess access;
    // Counts the reports of waiting that carry a time of zero or more; the test expects none.
    access.waiting = [&waits](int ms) { waits += ms >= 0 ? 1 : 0; };
    access.waitMs = 1000;
    // An empty string is success. Together with waits at 0 it shows that the schema step got its
    // lock without queueing.
    EXPECT_EQ(data::ensureSchema(*other, access), QString());
    EXPECT_EQ(waits, 0);
    d.close();
}

// The supervisor's statements run on a connection of their own that ends
// with the run: a lock or a setting he takes is gone when it ends; and
// every statement stops at the console's time limit.
TEST_F(ConsoleTest, EachRunEndsWhatItsStatementTook) {
    VUK_SKIP_WITHOUT_ENGINE();
    if (vuk::test::usingPg()) {
        asUser(1);
        // The supervisor may call the function that is refused to the clerk, so the lock really is
        // taken during the run.
        Driver lock = run("SELECT pg_advisory_lock(370798187331)");
        EXPECT_EQ(lock.calls("xexport").size(), 1u) << errors().join("; ").toStdString();
        // The console is still open; the lock went with its run.
        auto other = vuk::test::openAgain(url);
        std::vector<QStringList> rows;
        ASSERT_TRUE(other->queryRaw("SELECT pg_try_advisory_lock(370798187331)", &rows));
        EXPECT_EQ(rows.at(0).at(0), "t");
        // other now holds the lock itself, and gives it back before the next run.
        ASSERT_TRUE(other->execRaw("SELECT pg_advisory_unlock(370798187331)"));
        lock.close();
        // A setting of the session's was the run's alone: the program's own
        // connection never had it.
        Driver set = run("SET application_name = 'consola'");
        EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
        // SET is no query, so it is audited as a change. At 32 characters it fits within the 35
        // kept and appears whole.
        EXPECT_EQ(auditTexts().last(), "SQL->SET application_name = 'consola'");
        set.close();
        ASSERT_TRUE(db->queryRaw("SHOW application_name", &rows));
        // application_name is read on the program's own connection; it would say consola if the
        // run had shared it.
        EXPECT_NE(rows.back().at(0), "consola");
    }
    // The limit is in seconds, and the message expected below repeats it as "1 s".
    qputenv("VUK_CONSULTA_SEGUNDOS", "1");
    struct Case {
        int user;
        const char* text;
    };
    // Counting up to 30000000 by recursion is long work on either engine and uses no refused
    // function, so the time limit is what stops it.
    std::vector<Case> cases = {
        {2,
         "SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
         "WHERE x < 30000000) SELECT x FROM c) t"},
    };
    // pg_sleep exists on PostgreSQL only, and only the supervisor may call it; his connection must
    // obey the same limit as the clerk's.
    if (vuk::test::usingPg()) cases.push_back({1, "SELECT pg_sleep(20)"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        asUser(c.user);
        Driver d = run(QString::fromUtf8(c.text));
        EXPECT_TRUE(d.calls("xexport").empty());
        EXPECT_EQ(errors(), QStringList{"La base de datos no ejecutó la consulta:\nLa sentencia "
                                        "se interrumpió: superó el tiempo máximo de 1 s"});
        d.close();
    }
    // Removed so that the tests that follow do not run under a limit of one second.
    qunsetenv("VUK_CONSULTA_SEGUNDOS");
}

// The reader's role writes nothing, whatever its session says: it may turn
// its own read-only default off, but it holds SELECT alone and may create
// nothing, neither a table, a temporary one, a schema nor a large object,
// nor read the server's files.
TEST_F(ConsoleTest, TheReaderRoleWritesNothingEvenInAReadWriteSession) {
    VUK_SKIP_WITHOUT_ENGINE();
    if (!vuk::test::usingPg()) GTEST_SKIP() << "the reader role is PostgreSQL's";
    const QString before = state();
    QString why;
    // Connects as the role directly, without the console, so the refusals below come from
    // PostgreSQL's privileges and not from a check of the text.
    auto reader = data::Database::open(qEnvironmentVariable("VUK_CONSULTA_DB"), &why);
    ASSERT_TRUE(reader) << why.toStdString();
    // Both statements must succeed: with the read-only default gone, only missing rights are left
    // to stop the writes. The second also changes the role for later sessions, which is why the
    // owner sets it back further down.
    ASSERT_TRUE(reader->execRaw("SET default_transaction_read_only = off"));
    ASSERT_TRUE(reader->execRaw("ALTER ROLE CURRENT_USER SET default_transaction_read_only = off"));
    // The list goes beyond plain writes. FOR UPDATE and FOR SHARE lock rows and need more than
    // SELECT, COPY to a file or program acts on the server, and the lo_ functions write outside
    // the tables.
    for (const char* write : {"INSERT INTO AUDITO (UsuaCod, AudiTexto) VALUES (9, 'x')",
                              "UPDATE AUDITO SET AudiTexto = 'x'",
                              "DELETE FROM AUDITO",
                              "TRUNCATE AUDITO",
                              "UPDATE USUPWD SET PwdHash = 'x'",
                              "ALTER TABLE AUDITO ADD COLUMN otra integer",
                              "COMMENT ON TABLE AUDITO IS 'x'",
                              "CREATE TABLE otra (a integer)",
                              "CREATE TEMP TABLE otra (a integer)",
                              "CREATE SCHEMA otro",
                              "CREATE VIEW otra AS SELECT 1 AS a",
                              "CREATE FUNCTION otra() RETURNS integer LANGUAGE sql AS 'SELECT 1'",
                              "SELECT lo_creat(-1)",
                              "SELECT lo_create(0)",
                              "SELECT lo_from_bytea(0, 'x')",
                              "SELECT lo_import('/etc/hostname')",
                              "SELECT lo_put(0, 0, 'x')",
                              "SELECT lowrite(0, 'x')",
                              "SELECT lo_unlink(0)",
                              "SELECT lo_export(0, 'salida')",
                              "SELECT pg_read_file('/etc/hostname')",
                              "SELECT pg_read_binary_file('/etc/hostname')",
                              "SELECT pg_ls_dir('.')",
                              "SELECT pg_stat_file('.')",
                              "COPY AUDITO TO 'salida'",
                              "COPY AUDITO TO PROGRAM 'true'",
                              "SELECT * FROM AUDITO FOR UPDATE",
                              "SELECT * FROM AUDITO FOR SHARE",
                              "DROP TABLE AUDITO",
                              "CREATE INDEX otro ON AUDITO (AudiTexto)",
                              "CREATE SEQUENCE otra",
                              "CREATE EXTENSION dblink"}) {
        SCOPED_TRACE(write);
        EXPECT_FALSE(reader->execRaw(QString::fromUtf8(write)));
    }
    // Nor may it lock a table against the writers, inside a transaction.
    for (const char* mode : {"ROW EXCLUSIVE", "SHARE", "EXCLUSIVE", "ACCESS EXCLUSIVE"}) {
        SCOPED_TRACE(mode);
        // LOCK TABLE needs a transaction, and a failed statement leaves it aborted until a
        // rollback, so every mode gets its own.
        ASSERT_TRUE(reader->begin());
        EXPECT_FALSE(reader->execRaw(
            QStringLiteral("LOCK TABLE AUDITO IN %1 MODE").arg(QLatin1String(mode))));
        reader->rollback();
    }
    reader.reset();
    EXPECT_EQ(state(), before);
    std::vector<QStringList> rows;
    // Large objects lie outside the tables that state() reads, so they are counted on their own.
    ASSERT_TRUE(db->queryRaw("SELECT count(*) FROM pg_largeobject_metadata", &rows));
    EXPECT_EQ(rows.at(0).at(0), "0");
    // The console keeps its own sessions read-only and opens as before.
    auto free = data::FreeStatement::reader(url, qEnvironmentVariable("VUK_CONSULTA_DB"), &why);
    ASSERT_TRUE(free) << why.toStdString();
    EXPECT_EQ(free->query("SELECT * INTO NUEVA FROM AUDITO"), data::FreeOutcome::Writes);
    free.reset();
    const QString role = QUrl(qEnvironmentVariable("VUK_CONSULTA_DB")).userName();
    // The role outlives this test's database, so later tests would otherwise meet it changed.
    ASSERT_TRUE(db->execRaw(
        QStringLiteral("ALTER ROLE %1 SET default_transaction_read_only = on").arg(role)));
    // A right more and the console refuses the role, saying which.
    const QString base = QUrl(url).path().mid(1);
    // One extra right with the statement that takes it back; %1 is the role, and said is the part
    // of the refusal that names the right.
    struct Loose {
        QString grant, revoke;
        const char* said;
    };
    const Loose loose[] = {
        {"GRANT SELECT ON usupwd TO %1", "REVOKE SELECT ON usupwd FROM %1",
         "puede leer las contraseñas"},
        {"GRANT INSERT ON audito TO %1", "REVOKE INSERT ON audito FROM %1",
         "puede modificar tablas"},
        {"GRANT TEMPORARY ON DATABASE " + base + " TO %1",
         "REVOKE TEMPORARY ON DATABASE " + base + " FROM %1", "puede crear tablas temporales"},
        {"GRANT CREATE ON SCHEMA public TO %1", "REVOKE CREATE ON SCHEMA public FROM %1",
         "puede crear en un esquema"},
        {"GRANT EXECUTE ON FUNCTION lo_creat(integer) TO %1",
         "REVOKE EXECUTE ON FUNCTION lo_creat(integer) FROM %1",
         "puede usar objetos grandes o archivos del servidor"},
    };
    for (const Loose& l : loose) {
        SCOPED_TRACE(l.grant.toStdString());
        ASSERT_TRUE(db->execRaw(l.grant.arg(role))) << db->lastError().toStdString();
        // Emptied so that the reason of the case before cannot satisfy the checks.
        why.clear();
        EXPECT_FALSE(
            data::FreeStatement::reader(url, qEnvironmentVariable("VUK_CONSULTA_DB"), &why));
        EXPECT_TRUE(why.startsWith("El rol de consulta no es de solo lectura"))
            << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromUtf8(l.said))) << why.toStdString();
        // Taken back before the next case, so each refusal is due to its own right alone.
        ASSERT_TRUE(db->execRaw(l.revoke.arg(role)));
    }
    // Accepted again once the rights are gone, which shows that the grants caused the refusals and
    // that the loop left none behind.
    EXPECT_TRUE(data::FreeStatement::reader(url, qEnvironmentVariable("VUK_CONSULTA_DB"), &why))
        << why.toStdString();
}

TEST_F(ConsoleTest, TheSupervisorsChangesAreAuditedInFull) {
    VUK_SKIP_WITHOUT_ENGINE();
    asUser(1);
    // A change: run, then its line, "SQL->" and its first 35 characters.
    const QString change = "UPDATE AUDITO SET AudiTexto = 'tres' WHERE AudiTexto = 'dos'";
    Driver d = run(change);
    EXPECT_EQ(count("AUDITO", "AudiTexto = 'tres'"), 1);
    // The cut falls inside the statement: the line reads "SQL->UPDATE AUDITO SET AudiTexto =
    // 'tres", without the closing quote or the WHERE.
    EXPECT_EQ(auditTexts().last(), "SQL->" + change.left(35));
    EXPECT_TRUE(d.calls("xexport").empty());
    d.close();
    // One the server rejects: its message and no line.
    const int lines = count("AUDITO");
    Driver bad = run("UPDATE NOSUCH SET a = 1");
    ASSERT_EQ(errors().size(), 1);
    EXPECT_TRUE(errors().front().startsWith(
        QString::fromUtf8("La base de datos no ejecutó la sentencia:\n")))
        << errors().front().toStdString();
    // PostgreSQL folds unquoted names to lower case and reports nosuch, while SQLite keeps NOSUCH,
    // hence the comparison without case.
    EXPECT_TRUE(errors().front().contains(QStringLiteral("nosuch"), Qt::CaseInsensitive))
        << "the engine's text follows";
    EXPECT_EQ(count("AUDITO"), lines);
    bad.close();
    // A text beginning with a query that holds a second statement is refused:
    // the log is never deleted behind a query.
    Driver two = run("SELECT 1; DELETE FROM AUDITO");
    EXPECT_EQ(count("AUDITO"), lines);
    // The supervisor is told the rule in the error log, where the clerk gets the modification box
    // for the same text.
    EXPECT_EQ(errors(), QStringList{"Se admite una sola sentencia por vez"});
    two.close();
    // A single read-only query of his is not audited.
    Driver q = run("SELECT count(*) FROM AUDITO");
    EXPECT_EQ(q.calls("xexport").size(), 1u);
    EXPECT_EQ(count("AUDITO"), lines);
    q.close();
    if (vuk::test::usingPg()) {
        // A query that writes runs as the change it is, and is audited as one.
        Driver w = run("SELECT vuk_borra()");
        // The function empties the log and the audit line is the one row left, so the line is
        // written after the statement has run. Written before, it would have been deleted too.
        EXPECT_EQ(auditTexts(), QStringList{"SQL->SELECT vuk_borra()"});
        EXPECT_TRUE(w.calls("xexport").empty());
        w.close();
        Driver into = run("SELECT * INTO NUEVA FROM USUARI");
        // The new table holds the two users, so the SELECT INTO was really carried out and
        // committed.
        EXPECT_EQ(count("NUEVA"), 2);
        EXPECT_EQ(auditTexts().last(), "SQL->SELECT * INTO NUEVA FROM USUARI");
    }
}

// On SQLite the supervisor's changes write rows and nothing else, run after
// run and on every connection the program opens, while the program's own
// statements and its own schema step stay free.
TEST_F(ConsoleTest, OnSqliteTheSupervisorsChangesWriteRowsOnly) {
    VUK_SKIP_WITHOUT_ENGINE();
    if (vuk::test::usingPg()) GTEST_SKIP() << "the workstations' role keeps it on PostgreSQL";
    asUser(1);
    struct Case {
        const char* text;
        bool runs;
    };
    // The update sets AudiTexto to itself: it counts as a change and adds an audit line, yet
    // leaves the data ready for the next round. DROP TABLE comes again after it, to show that a
    // successful change does not loosen the guard.
    const Case cases[] = {
        {"DROP TABLE AUDITO", false},
        {"CREATE TABLE OTRA (a INTEGER)", false},
        {"PRAGMA query_only = 1", false},
        {"ATTACH DATABASE 'otra.db' AS otra", false},
        {"DELETE FROM sqlite_master", false},
        {"UPDATE AUDITO SET AudiTexto = AudiTexto WHERE AudiTexto = 'uno'", true},
        {"DROP TABLE AUDITO", false},
    };
    // Runs the whole list and checks each text by the growth of the log: one line more and no
    // error if it runs, the same count and one error if not. where names the round in a failure.
    const auto runAll = [&](const char* where) {
        SCOPED_TRACE(where);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const int lines = count("AUDITO");
            Driver d = run(QString::fromUtf8(c.text));
            EXPECT_EQ(count("AUDITO"), lines + (c.runs ? 1 : 0));
            EXPECT_EQ(errors().size(), c.runs ? 0 : 1) << errors().join("; ").toStdString();
            d.close();
        }
        EXPECT_EQ(count("AUDITO", "AudiTexto = 'uno'"), 1);
    };
    runAll("the first runs");
    // The program's own statements and schema changes between runs.
    ASSERT_TRUE(db->execRaw("CREATE TABLE T_PROPIA (a INTEGER)"));
    ASSERT_TRUE(db->execRaw("DROP TABLE T_PROPIA"));
    // Lists the log through an ordinary program as well, which must still read every line after
    // the guarded runs.
    Driver list = Driver::launch("waudgral");
    list.type("Wkst", "").key(Key::F5);
    EXPECT_EQ(list.rows(), count("AUDITO"));
    list.close();
    runAll("after the program's own");
    // Connections opened and closed in turn, each guarded from its first run.
    for (int k = 0; k < 2; ++k) {
        QString why;
        std::unique_ptr<data::Database> other = data::Database::open(url, &why);
        ASSERT_TRUE(other) << why.toStdString();
        // The context is given a plain pointer, while other owns the connection and closes it at
        // the end of the turn. The fixture's db must therefore be set again before the brace.
        Context::instance().setDb(other.get());
        runAll(k == 0 ? "on another connection" : "on one more");
        Context::instance().setDb(db.get());
    }
}

TEST_F(ConsoleTest, TheOutputs) {
    VUK_SKIP_WITHOUT_ENGINE();
    asUser(2);
    // Archivo: the query, then wexpxls with the last name and a blank format;
    // the name goes into the export folder.
    std::deque<std::pair<QString, QString>> answers = {
        {"", ""}, {"salida.csv", "CSV"}, {"salida.csv", ""}};
    QStringList handed;
    Registry::instance().intercept("wexpxls", [&](Args& a) {
        // Recorded before the arguments are overwritten, so handed holds what the console offered
        // and not the answer.
        handed << a[0].str().trimmed() + "|" + a[1].str().trimmed();
        a[0] = Value(Text(40, answers.front().first));
        a[1] = Value(Text(3, answers.front().second));
        answers.pop_front();
    });
    Driver d = Driver::launch("wsql");
    d.type("Senten", "SELECT AudiTexto, AudiFecha FROM AUDITO ORDER BY AudiTexto");
    for (int i = 0; i < 3; ++i) {
        clearLog();
        d.click("Archivo");
        // The query runs in every round, even when the dialog then gives no usable answer.
        EXPECT_EQ(d.calls("execsql").size(), 1u);
        EXPECT_EQ(d.calls("xexport").size(), i == 1 ? 1u : 0u);
        EXPECT_EQ(d.calls("xuse").size(), 1u);
    }
    // The third round offers the name accepted in the second, but its format is blank again.
    EXPECT_EQ(handed, QStringList({"|", "|", "salida.csv|"}));
    QFile f(dir.filePath("salida.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The byte order mark is dropped so that the first heading starts cleanly, and the empty piece
    // after the last line break is skipped; a heading and two rows remain.
    const QStringList lines =
        QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("AudiTexto", Qt::CaseInsensitive)) << lines[0].toStdString();
    // Fields are separated by semicolons and the date is written day first: 2 March 2026 becomes
    // 02/03/2026.
    EXPECT_TRUE(lines[1].startsWith("dos;02/03/2026")) << lines[1].toStdString();
    // Excel: xexport with no file and "MSE", a sheet opened on the desktop.
    clearLog();
    svc.opened.clear();
    d.click("Excel");
    ASSERT_EQ(d.calls("xexport").size(), 1u);
    EXPECT_EQ(d.calls("xexport").front().in.at(0).str().trimmed(), "");
    EXPECT_EQ(d.calls("xexport").front().in.at(1).str(), "MSE");
    EXPECT_EQ(svc.opened.size(), 1u);
    // Elegir: a statement file's whole content, longer than the box; a
    // cancel keeps what was there.
    const QString longText = "SELECT AudiTexto FROM AUDITO WHERE " + QString(600, ' ') + "1 = 1";
    QFile sql(dir.filePath("larga.sql"));
    ASSERT_TRUE(sql.open(QIODevice::WriteOnly));
    sql.write(longText.toUtf8());
    // Closed before the dialog reads it, since the text may still be in the buffer.
    sql.close();
    // The first answer is the file, and the empty second one is a cancel.
    svc.fileAnswers = {dir.filePath("larga.sql"), ""};
    d.act("Elegir");
    EXPECT_EQ(d.text("Senten"), longText);
    d.act("Elegir");
    EXPECT_EQ(d.text("Senten"), longText);
    // The file-open dialog is offered the name chosen last, and its accept
    // button says "Seleccionar".
    ASSERT_EQ(svc.fileOpens.size(), 2u);
    EXPECT_EQ(svc.fileOpens[0].title, "Seleccionar consulta SQL");
    EXPECT_EQ(svc.fileOpens[0].dir, ".");
    EXPECT_EQ(svc.fileOpens[0].current, "");
    EXPECT_EQ(svc.fileOpens[0].accept, "Seleccionar");
    EXPECT_EQ(svc.fileOpens[1].current, dir.filePath("larga.sql"));
    EXPECT_EQ(svc.fileOpens[1].accept, "Seleccionar");
    // Closing turns the server's messages off.
    d.close();
    EXPECT_FALSE(d.open());
    clearLog();
    asUser(1);
    Value r(0);
    // The same check as for a console that never opened: the update must fail, and nothing is
    // logged any more.
    call("execsql", {Value("UPDATE NOSUCH SET a = 1"), r});
    EXPECT_TRUE(errors().isEmpty());
}

// Impresora: the rows printed through the report engine, headed with the
// result's columns, the pages numbered.
TEST_F(ConsoleTest, APrintedQueryHoldsItsRows) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Without pdftotext the printed pages cannot be read, so the test is skipped rather than
    // failed.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed: the PDF is not read back";
    asUser(2);
    vuk::test::widgetApp();
    const QString pdf = dir.filePath("consola.pdf");
    // Sends the report to a PDF file instead of a printer. The function refers to the local pdf,
    // so it is removed right after the run, before that string goes away.
    setPrinterSetup([&](QPrinter& p, const QString&) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    });
    Driver d = run("SELECT AudiTexto, LogiWkSt FROM AUDITO ORDER BY AudiTexto", "Impresora");
    setPrinterSetup({});
    ASSERT_EQ(d.calls("xexport").size(), 1u);
    EXPECT_EQ(d.calls("xexport").front().in.at(1).str(), "PRN");
    EXPECT_TRUE(errors().isEmpty()) << errors().join('\n').toStdString();
    QProcess text;
    // -layout keeps the columns in place, and the final "-" sends the text to standard output.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* shown : {"AudiTexto", "LogiWkSt", "dos", "uno", "CAJA1", "Página 1"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(shown), Qt::CaseInsensitive))
            << shown << "\n"
            << printed.toStdString();
    // Both words were found above, so comparing positions is meaningful: dos comes first, as the
    // ORDER BY asks.
    EXPECT_LT(printed.indexOf("dos"), printed.indexOf("uno"));
}

// The clerk types the statement into the real box: it holds 500 characters
// at most, and Confirmar runs what it shows.
TEST_F(ConsoleTest, TheStatementIsTypedIntoItsBox) {
    VUK_SKIP_WITHOUT_ENGINE();
    asUser(2);
    Driver d = Driver::launch("wsql");
    ASSERT_TRUE(d.open());
    // Works on the real widgets of the same dialog, so a text has to pass from the box into the
    // program's field; both sides are compared.
    auto view = vuk::test::View::of(d.ptr());
    ASSERT_NE(view.window(), nullptr);
    view.click("Senten");
    view.keys("SELECT AudiTexto FROM AUDITO");
    EXPECT_EQ(view.text("Senten"), "SELECT AudiTexto FROM AUDITO");
    EXPECT_EQ(d.text("Senten"), "SELECT AudiTexto FROM AUDITO");
    clearLog();
    view.press("Confirmar");
    ASSERT_EQ(d.calls("execsql").size(), 1u);
    EXPECT_EQ(d.calls("execsql").front().in.at(0).str(), "SELECT AudiTexto FROM AUDITO");
    EXPECT_EQ(d.calls("xexport").size(), 1u);
    // Typing stops at 500 characters.
    view.retype(QString(498, 'x'));
    view.keys("yzw");
    EXPECT_EQ(view.text("Senten").size(), 500);
    EXPECT_EQ(d.text("Senten"), QString(498, 'x') + "yz");
}

TEST_F(ConsoleTest, ALongResultIsReadABlockAtATime) {
    VUK_SKIP_WITHOUT_ENGINE();
    asUser(2);
    // Each engine makes the million rows without a table. On SQLite the recursion is wrapped in an
    // outer SELECT, because a text starting with WITH would not begin as a query must.
    const QString million =
        vuk::test::usingPg()
            ? "SELECT x FROM generate_series(1, 1000000) x"
            : "SELECT x FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c "
              "WHERE x < 1000000) SELECT x FROM c)";
    vuk::test::widgetApp();
    // The -1 values remain if the rows window never opens, and then the checks below fail.
    int first = -1, later = -1;
    QString header;
    svc.rowsScript = [&](QAbstractItemModel& m) {
        first = m.rowCount();
        header = m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
        // A real table view asks the model for more rows when it is scrolled to its end. The
        // events are processed before and after, so that the layout and the fetching take place
        // inside this script.
        QTableView view;
        view.setModel(&m);
        view.resize(400, 300);
        view.show();
        QCoreApplication::processEvents();
        view.scrollToBottom();
        QCoreApplication::processEvents();
        later = m.rowCount();
    };
    Driver d = run(million);
    EXPECT_EQ(first, 100);
    EXPECT_EQ(header, "x");
    EXPECT_GT(later, 100);
    // Far below the million, so scrolling to the end fetched further blocks and not the whole
    // result.
    EXPECT_LT(later, 100000);
    // The statement itself fetched one block for the window.
    QString error;
    // Repeats the query without the window, where the blocks read can be counted.
    auto reader = data::FreeStatement::reader(url, qEnvironmentVariable("VUK_CONSULTA_DB"), &error);
    ASSERT_TRUE(reader) << error.toStdString();
    ASSERT_EQ(reader->query(million), data::FreeOutcome::Done);
    std::vector<std::vector<Value>> rows;
    // Asking for 100 rows costs one block, and the hundredth row holds 100, so the rows come in
    // order from the start with none skipped.
    EXPECT_EQ(reader->fetch(100, &rows), 100);
    EXPECT_EQ(reader->blocksFetched(), 1);
    EXPECT_EQ(rows.back().at(0).toInt(), 100);
    reader->close();
}

}  // namespace
}  // namespace vuk::tools::test
