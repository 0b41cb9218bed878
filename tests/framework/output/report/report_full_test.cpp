// A file that could not be written is never reported as written: every
// writer checks each write and its commit, leaves nothing under the final
// name (an older file of that name stays as it was, no temporary file
// stays beside it) and says which file and why. The failure is a file size
// limit set on the process here (EFBIG at the limit, as a full disk fails
// the write at its end) and, where a mount namespace can be made, a small
// tmpfs that the export fills.

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <optional>

#include "framework/output/docform.h"
#include "report_fixture.h"

namespace vuk {
namespace {

using test::ReportTest;

// Writes past `bytes` in any file fail while it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails, the process goes on
        rlimit l = saved_;
        l.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &l);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// A report whose file in each format is well past 64 KiB: the workbook,
// compressed, needs the most rows.
Report large(OutputFormat f = OutputFormat::Xlsx) {
    return test::numbered(f == OutputFormat::Xlsx  ? 20000
                          : f == OutputFormat::Pdf ? 6000
                                                   : 3000,
                          100);
}

// The writers of the file formats, and of the printed forms (no format).
struct Writer {
    const char* name;
    std::optional<OutputFormat> format;
    QString extension() const { return format ? formatExtension(*format) : QStringLiteral("pdf"); }
};

const Writer kWriters[] = {{"Xlsx", OutputFormat::Xlsx}, {"Csv", OutputFormat::Csv},
                           {"Txt", OutputFormat::Txt},   {"Rtf", OutputFormat::Rtf},
                           {"Pdf", OutputFormat::Pdf},   {"FormPdf", std::nullopt}};

// A form of many pages: a table of 6,000 rows.
docform::Form longForm() {
    docform::Form f;
    auto& t = f.table(10, 20, 190, 260).column("N", 20).column("Texto", 170);
    for (int i = 1; i <= 6000; ++i)
        t.row({QString::number(i), QStringLiteral("Renglón %1 de un formulario largo").arg(i)});
    f.text(150, 285, 50, 5, "Página {page} de {pages}");
    return f;
}

// Writes with `w` into `path`: whether it said it wrote, and its message.
std::pair<bool, QString> write(const Writer& w, const QString& path, ScriptedServices& svc) {
    svc.errors.clear();
    if (!w.format) {
        const auto o = docform::writePdf(longForm(), path);
        return {o.ok, o.error};
    }
    const auto o = large(*w.format).run(Output::toFile(path, *w.format));
    return {o.ok, o.error};
}

class ReportFull : public ReportTest, public ::testing::WithParamInterface<Writer> {};

TEST_P(ReportFull, AFailedWriteIsSaidAndLeavesNoFile) {
    const Writer& w = GetParam();
    const QString name = "lleno." + w.extension();
    keepOlder(name);
    std::pair<bool, QString> got;
    {
        const FileSizeLimit limit(16 * 1024);
        got = write(w, path(name), svc);
    }
    EXPECT_FALSE(got.first);
    const QString said = QStringLiteral("No se pudo grabar el archivo %1: ").arg(path(name));
    EXPECT_TRUE(got.second.startsWith(said)) << got.second.toStdString();
    EXPECT_GT(got.second.size(), said.size()) << "the reason";
    if (w.format != OutputFormat::Xlsx) {  // the library's own files fail with their own words
        EXPECT_EQ(got.second, said + "el archivo supera el tamaño que el sistema permite");
    }
    EXPECT_EQ(svc.errors, std::vector<QString>{got.second});
    EXPECT_EQ(files(), QStringList{name});
    EXPECT_EQ(test::readAll(path(name)), "old");

    // Without the limit the same writer writes the whole file.
    const auto again = write(w, path(name), svc);
    EXPECT_TRUE(again.first) << again.second.toStdString();
    EXPECT_GT(QFileInfo(path(name)).size(), 16 * 1024);
    EXPECT_EQ(files(), QStringList{name});
}

std::string writerName(const ::testing::TestParamInfo<Writer>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Writers, ReportFull, ::testing::ValuesIn(kWriters), writerName);

// The workbook handed to the spreadsheet program is written to the temporary
// folder: one that cannot take it gives no workbook and no file left there.
TEST_F(ReportTest, AnExcelWorkbookThatCannotBeWrittenIsNotOpened) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    report::Outcome o;
    {
        const FileSizeLimit limit(16 * 1024);
        o = large().run(Output::excel());
    }
    qputenv("TMPDIR", before);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.error.startsWith("No se pudo grabar el archivo ")) << o.error.toStdString();
    EXPECT_TRUE(svc.opened.empty());
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
}

// A real full disk: a tmpfs of 64 KiB in a mount namespace of a child run
// of this test program, which exports there with every writer.
TEST_F(ReportTest, AFullDiskIsSaidAndLeavesNoFile) {
    const QString mounted = qEnvironmentVariable("VUK_TEST_SMALL_TMPFS");
    if (mounted.isEmpty()) {
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty()) GTEST_SKIP() << "no unshare";
        QTemporaryDir at;
        ASSERT_TRUE(at.isValid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VUK_TEST_SMALL_TMPFS"), at.path());
        child.setProcessEnvironment(env);
        child.start(unshare, {"-rm", "sh", "-c",
                              "mount -t tmpfs -o size=64k vuktest \"$0\" || exit 77; exec \"$@\"",
                              at.path(), QCoreApplication::applicationFilePath(),
                              "--gtest_filter=ReportTest.AFullDiskIsSaidAndLeavesNoFile"});
        ASSERT_TRUE(child.waitForStarted(10000));
        ASSERT_TRUE(child.waitForFinished(300000));
        const QString out =
            QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
        if (child.exitCode() == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
        EXPECT_TRUE(QDir(at.path()).isEmpty()) << "the tmpfs went with the child";
        return;
    }
    // The child, on the tmpfs.
    QFile old(QDir(mounted).filePath("lleno.csv"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    for (const Writer& w : kWriters) {
        const QString path = QDir(mounted).filePath("lleno." + w.extension());
        SCOPED_TRACE(path.toStdString());
        const auto got = write(w, path, svc);
        EXPECT_FALSE(got.first);
        EXPECT_TRUE(
            got.second.startsWith(QStringLiteral("No se pudo grabar el archivo %1: ").arg(path)))
            << got.second.toStdString();
        if (w.format != OutputFormat::Xlsx) {
            EXPECT_TRUE(got.second.endsWith("no queda espacio en el disco"))
                << got.second.toStdString();
        }
        EXPECT_EQ(QDir(mounted).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"lleno.csv"});
    }
    EXPECT_EQ(test::readAll(old.fileName()), "old");
    QFile::remove(old.fileName());
}

}  // namespace
}  // namespace vuk
