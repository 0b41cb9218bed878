#pragma once
// The system's temporary directory, while a test program runs, a fresh
// directory of its own below it: the workbooks handed to Excel, the
// attachments of a report's mail and whatever else the program's tests
// leave there go with it when the program ends, and two programs running at
// once never see each other's files. The programs they start inherit it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vuk::test {

// Its name is short: some tests type a path of theirs into a field of 40.
class ScratchTempDir {
  public:
    ScratchTempDir()
        : previous_(qgetenv("TMPDIR")),
          had_(qEnvironmentVariableIsSet("TMPDIR")),
          dir_(QDir(QDir::tempPath()).filePath(QStringLiteral("vuk-XXXXXX"))) {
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

}  // namespace vuk::test
