#pragma once
// Files the system writes for a person: written under a temporary name
// beside the target and put in place only when every write went through. A
// write that fails (a full disk, a quota, a file past what the system
// allows) makes the commit fail with the file's name and the reason in the
// clerk's words; nothing is left under the final name and an older file of
// that name stays as it was. The file is not forced to the disk before it is
// put in place (a report is made again from the data, and a flush to the
// disk costs more than a small report): what the system answers to every
// write, to the close and to the rename is what says it was written.

#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringEncoder>
#include <functional>

namespace vuk {

// Why a file could not be written ("no queda espacio en el disco"), from
// the system's error number; `fallback` when the number says nothing.
QString writeFailure(int err, const QString& fallback = {});
// "No se pudo grabar el archivo <path>: <why>".
QString notWritten(const QString& path, const QString& why);

// Writes the whole of `bytes`; false when the file took less, with the
// reason in *why.
bool writeAll(QIODevice& f, const QByteArray& bytes, QString* why);

// A QIODevice, so a painter's device (a PDF) writes through it too.
class SafeFile : public QIODevice {
  public:
    explicit SafeFile(const QString& path);
    ~SafeFile() override;
    const QString& path() const { return path_; }

    // Opens the temporary file; false with the message in *error.
    bool open(QString* error);
    // Text as UTF-8, and the buffer for a writer that puts its bytes there
    // itself, then says written(): a block at a time goes to the file.
    void writeText(QStringView s);
    QByteArray& buffer() { return buf_; }
    void written();
    // Puts the file in place; false with the message in *error when any
    // write failed or the file could not be put in place. `holds`, when
    // given, reads the closed file back under its temporary name first and
    // says whether it is whole.
    bool commit(QString* error, const std::function<bool(const QString& written)>& holds = {});
    // Drops what was written.
    void discard();
    // The message of the first write that failed; empty while none has.
    QString failure() const;

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

  private:
    // Opened only through open(error), which opens the temporary file too.
    using QIODevice::open;
    void flushBuffer();
    void drop();
    QString path_;
    QFile f_;  // the temporary file beside the target
    QByteArray buf_;
    QString why_;  // the first failure
    bool done_ = false;
    QStringEncoder utf8_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

}  // namespace vuk
