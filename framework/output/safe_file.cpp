#include "framework/output/safe_file.h"

#include <QFileDevice>
#include <cerrno>

namespace vuk {

namespace {

constexpr qsizetype kBlock = 1 << 16;

}  // namespace

QString writeFailure(int err, const QString& fallback) {
    switch (err) {
        case ENOSPC:
            return QStringLiteral("no queda espacio en el disco");
#ifdef EDQUOT
        case EDQUOT:
            return QStringLiteral("se agotó la cuota de disco del usuario");
#endif
        case EFBIG:
            return QStringLiteral("el archivo supera el tamaño que el sistema permite");
        case EACCES:
        case EPERM:
            return QStringLiteral("no hay permiso para escribir en esa carpeta");
        case EROFS:
            return QStringLiteral("el disco es de solo lectura");
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("la carpeta no existe");
        case EIO:
            return QStringLiteral("error de lectura o escritura en el disco");
        default:
            break;
    }
    return fallback.isEmpty() ? QStringLiteral("error al escribir") : fallback;
}

QString notWritten(const QString& path, const QString& why) {
    return QStringLiteral("No se pudo grabar el archivo %1: %2").arg(path, why);
}

bool writeAll(QIODevice& f, const QByteArray& bytes, QString* why) {
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    // A short write says nothing; the next one tells why.
    while (left > 0) {
        errno = 0;
        const qint64 n = f.write(p, left);
        if (n <= 0) {
            const auto* fd = qobject_cast<QFileDevice*>(&f);
            int err = errno;
            if (err == 0 && fd && fd->error() == QFileDevice::ResourceError) err = ENOSPC;
            *why = writeFailure(err, f.errorString());
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

SafeFile::SafeFile(const QString& path) : path_(path), f_(path) {}

SafeFile::~SafeFile() {
    if (!done_) discard();
}

bool SafeFile::open(QString* error) {
    errno = 0;
    // Unbuffered: each block goes to the file at once, so the write that
    // fails is the one that says so.
    if (!f_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("No se pudo crear el archivo %1: %2")
                     .arg(path_, writeFailure(errno, f_.errorString()));
        done_ = true;
        return false;
    }
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

void SafeFile::writeText(QStringView s) {
    const qsizetype at = buf_.size();
    buf_.resize(at + utf8_.requiredSpace(s.size()));
    char* end = utf8_.appendToBuffer(buf_.data() + at, s);
    buf_.truncate(end - buf_.constData());
    written();
}

void SafeFile::written() {
    if (buf_.size() >= kBlock) flushBuffer();
}

qint64 SafeFile::writeData(const char* data, qint64 len) {
    if (!why_.isEmpty()) return -1;
    buf_.append(data, qsizetype(len));
    written();
    return why_.isEmpty() ? len : -1;
}

void SafeFile::flushBuffer() {
    if (buf_.isEmpty() || !why_.isEmpty()) {
        buf_.truncate(0);
        return;
    }
    writeAll(f_, buf_, &why_);
    buf_.truncate(0);  // keeps the room for the next block
}

bool SafeFile::commit(QString* error) {
    if (done_) return false;
    flushBuffer();
    done_ = true;
    QIODevice::close();
    if (!why_.isEmpty()) {
        f_.cancelWriting();
        f_.commit();  // drops the temporary file
        *error = notWritten(path_, why_);
        return false;
    }
    errno = 0;
    if (!f_.commit()) {
        *error = notWritten(path_, writeFailure(errno, f_.errorString()));
        return false;
    }
    return true;
}

QString SafeFile::failure() const {
    return why_.isEmpty() ? QString() : notWritten(path_, why_);
}

void SafeFile::discard() {
    buf_.clear();
    if (!done_) {
        done_ = true;
        QIODevice::close();
        f_.cancelWriting();
        f_.commit();
    }
}

}  // namespace vuk
