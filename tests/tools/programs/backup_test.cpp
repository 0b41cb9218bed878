// pvukback and dos, and the default backup script: a consistent copy of the
// live database while another workstation writes, which restores.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <thread>

#include "tests/support/testdb.h"
#include "tests/tools/programs/fixture.h"

namespace vuk::tools::test {
namespace {

// Checks the backup procedure by what it leaves in the error log, the message boxes and the file
// system. The fixture points the session's appDir at a temporary directory, and plant writes a
// batch file into the directory a test names, so the test decides whether dos finds a script and
// what that script does. The first two tests cover the call, the lookup and the reporting of
// failures. The last runs the default script while a second connection commits, then restores the
// copy and counts what it holds.
class BackupTest : public vuk::test::Arranged<ToolsTest> {
  protected:
    void arrange() override {
        ASSERT_TRUE(app.isValid());
        Session s = Context::instance().session();
        s.appDir = app.path();
        // s is a copy of the session, so the new appDir takes effect only once it is set back.
        Context::instance().setSession(s);
    }
    // Opening for writing truncates, so a second plant in the same directory replaces the earlier
    // script. The file is flushed and closed when f goes out of scope, before the caller can run
    // it.
    void plant(const QString& dir, const QString& body) {
        QFile f(QDir(dir).filePath("xVUKBACK.BAT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body.toUtf8());
    }
    QTemporaryDir app;
};

TEST_F(BackupTest, TheProcedureRunsTheBatchFileOnceThroughDos) {
    VUK_SKIP_WITHOUT_ENGINE();
    // No script is planted in this test: it looks only at how often dos was called and with what
    // argument.
    silence({"dos"});
    call("pvukback");
    const auto calls = Registry::instance().calls("dos");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].in.at(0).str().trimmed(), "xVUKBACK.BAT");
    EXPECT_TRUE(errors().isEmpty());
    EXPECT_TRUE(svc.boxes.empty());
}

TEST_F(BackupTest, DosRunsOnlyABareFileOfTheApplicationDirectory) {
    VUK_SKIP_WITHOUT_ENGINE();
    // Planted in the working directory only: not run.
    QTemporaryDir work;
    const QString here = QDir::currentPath();
    QDir::setCurrent(work.path());
    plant(work.path(), "touch corrio\n");
    call("pvukback");
    // Put back before work is destroyed; the current directory belongs to the process, and later
    // tests would start in one that no longer exists.
    QDir::setCurrent(here);
    EXPECT_EQ(errors(), QStringList{"No se encontró xVUKBACK.BAT"});
    // The planted script would have left corrio behind, so its absence shows that it did not run.
    EXPECT_FALSE(QFile::exists(QDir(work.path()).filePath("corrio")));
    // A name with a directory is refused.
    for (const char* bad : {"../xVUKBACK.BAT", "sub/x.BAT", "a\\b.BAT"}) {
        // Cleared for each name, so one error means one for this name. The third name holds a
        // single backslash, which a Unix file system accepts within a file name.
        clearLog();
        call("dos", {Value(QString::fromUtf8(bad))});
        EXPECT_EQ(errors().size(), 1) << bad;
    }
    // A script that fails: one line with its name, status and last error lines.
    plant(app.path(), "echo primero >&2\necho no hay disco >&2\nexit 3\n");
    clearLog();
    call("pvukback");
    EXPECT_EQ(errors(), QStringList{"xVUKBACK.BAT terminó con estado 3: primero / no hay disco"});
    // One that works hears the database, never its password.
    plant(app.path(), "printf '%s' \"$VUK_DB\" > db.txt\n");
    clearLog();
    call("pvukback");
    EXPECT_TRUE(errors().isEmpty());
    // The script writes to the bare name db.txt, so finding it here also shows that it ran with
    // the application directory as its working directory.
    QFile seen(QDir(app.path()).filePath("db.txt"));
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly));
    const QString told = QString::fromUtf8(seen.readAll());
    // Without this check an empty answer would pass the password check below.
    EXPECT_FALSE(told.isEmpty());
    EXPECT_FALSE(told.contains(":x@")) << told.toStdString();
}

TEST_F(BackupTest, TheDefaultScriptCopiesWhileAnotherWorkstationWrites) {
    VUK_SKIP_WITHOUT_ENGINE();
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VUK_BACKUP_SCRIPT), QDir(app.path()).filePath("xVUKBACK.BAT")));
    const QString target = QDir(app.path()).filePath("copias");
    qputenv("VUK_BACKUP_DIR", target.toUtf8());
    // Another workstation commits entries, a header and its two lines each,
    // without pause.
    std::atomic<bool> stop{false};
    std::atomic<int> committed{0};
    std::thread writer([&] {
        QString error;
        auto other = data::Database::open(url, &error);
        if (!other) return;
        auto& ins = other->prepare("t_entry",
                                   "INSERT INTO AUDITO (UsuaCod, AudiTexto, LogiWkSt, AudiFecha, "
                                   "AudiHora) VALUES (2, ?, 'CAJA9', ?, ?)");
        // AudiHora carries n, which ties an entry's rows together: entry 7 is "E7 cab", "E7 l1"
        // and "E7 l2", each with AudiHora "7". A failed insert stops the rest through the && and
        // leads to the rollback.
        for (int n = 1; !stop; ++n) {
            if (!other->begin()) continue;
            bool ok = true;
            for (const char* part : {"cab", "l1", "l2"})
                ok = ok && ins.bind(0, Value(Text(80, QStringLiteral("E%1 %2").arg(n).arg(part))))
                                   .bind(1, Value(Date(2026, 12, 27)))
                                   .bind(2, Value(Text(12, QString::number(n))))
                                   .execute() == 0;
            if (ok && other->commit())
                committed = n;
            else
                other->rollback();
        }
    });
    while (committed < 5) std::this_thread::yield();
    // The two readings around the call bound what the copy may hold: with 7 before and 40 after, 7
    // to 40 entries are right.
    const int before = committed;
    call("pvukback");
    const int after = committed;
    stop = true;
    // Joined before the assertions below, which can return early: destroying a thread that is
    // still joinable ends the program.
    writer.join();
    qunsetenv("VUK_BACKUP_DIR");
    EXPECT_TRUE(errors().isEmpty()) << errors().join("; ").toStdString();
    const QStringList copies = QDir(target).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1) << copies.join(", ").toStdString();
    const QString copy = QDir(target).filePath(copies[0]);
    EXPECT_FALSE(copy.endsWith(".tmp"));
    // Restored into a new database.
    QString restoredUrl;
    if (vuk::test::usingPg()) {
        auto fresh = vuk::test::freshDatabase(&restoredUrl);
        ASSERT_TRUE(fresh);
        // Only the address is needed from here on; the connection is let go before pg_restore
        // fills the database.
        fresh.reset();
        QProcess p;
        p.start("pg_restore", {"--no-owner", "--dbname=" + restoredUrl, copy});
        ASSERT_TRUE(p.waitForFinished(-1));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    } else {
        const QString file = QDir(app.path()).filePath("restaurada.db");
        // SQLite restores by plain copying, and opening a second copy leaves the backup file
        // itself as it was.
        ASSERT_TRUE(QFile::copy(copy, file));
        restoredUrl = "sqlite:" + file;
    }
    QString error;
    auto restored = data::Database::open(restoredUrl, &error);
    ASSERT_TRUE(restored) << error.toStdString();
    if (!vuk::test::usingPg()) {
        std::vector<QStringList> check;
        ASSERT_TRUE(restored->queryRaw("PRAGMA integrity_check", &check));
        EXPECT_EQ(check.at(0).at(0), "ok");
    }
    std::vector<QStringList> rows;
    ASSERT_TRUE(restored->queryRaw(
        "SELECT AudiHora, count(*) FROM AUDITO WHERE LogiWkSt = 'CAJA9' GROUP BY AudiHora", &rows));
    const int entries = int(rows.size());
    // An entry is committed as three rows in one transaction, so a count of 1 or 2 would mean the
    // copy caught it halfway.
    for (const QStringList& r : rows) EXPECT_EQ(r.value(1), "3") << r.join('|').toStdString();
    EXPECT_GE(entries, before);
    EXPECT_LE(entries, after);
}

}  // namespace
}  // namespace vuk::tools::test
