#pragma once
// The system's temporary directory, while a test program runs, a fresh
// directory of its own below it, and while each test runs one of the test's
// own below that: the workbooks handed to Excel, the attachments of a
// report's mail and whatever else a test leaves there go with it when the
// test ends, and two programs running at once never see each other's files.
// The programs they start inherit it. What lives for the whole run (the
// test databases, their schema's copy) goes in the program's directory,
// `runTempPath()`.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vuk::test {

// The program's directory, for what outlives one test.
inline QString runTempPath() {
    const QString run = qEnvironmentVariable("VUK_TEST_RUN_TMP");
    return run.isEmpty() ? QDir::tempPath() : run;
}

// Its name is short: some tests type a path of theirs into a field of 40.
class ScratchTempDir {
  public:
    explicit ScratchTempDir(const QString& pattern = QStringLiteral("vuk-XXXXXX"))
        : previous_(qgetenv("TMPDIR")),
          had_(qEnvironmentVariableIsSet("TMPDIR")),
          dir_(QDir(QDir::tempPath()).filePath(pattern)) {
        if (dir_.isValid()) qputenv("TMPDIR", QFile::encodeName(dir_.path()));
    }
    ~ScratchTempDir() {
        if (had_)
            qputenv("TMPDIR", previous_);
        else
            qunsetenv("TMPDIR");
    }
    ScratchTempDir(const ScratchTempDir&) = delete;
    ScratchTempDir& operator=(const ScratchTempDir&) = delete;

    QString path() const { return dir_.path(); }

  private:
    QByteArray previous_;
    bool had_;
    QTemporaryDir dir_;
};

// What a test saves in the settings (a window's place) stays in its
// program's folder: two programs running at once never read each other's,
// and the user's own settings are never touched.
inline void keepSettingsIn(const ScratchTempDir& dir) {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
}

}  // namespace vuk::test
