#include "framework/output/safe_file.h"

#include <QFileDevice>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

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

SafeFile::SafeFile(const QString& path) : path_(path) {}

SafeFile::~SafeFile() {
    if (!done_) discard();
}

bool SafeFile::open(QString* error) {
    // Unbuffered: each block goes to the file at once, so the write that
    // fails is the one that says so. A name of its own beside the target,
    // never one that is there already.
    int err = 0;
    for (int tries = 0; tries < 8; ++tries) {
        f_.setFileName(QStringLiteral("%1.%2.part")
                           .arg(path_)
                           .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        errno = 0;
        if (f_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        err = errno;
        if (err != EEXIST) break;
    }
    *error = QStringLiteral("No se pudo crear el archivo %1: %2")
                 .arg(path_, writeFailure(err, f_.errorString()));
    done_ = true;
    return false;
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

bool SafeFile::commit(QString* error, const std::function<bool(const QString&)>& holds) {
    if (done_) return false;
    flushBuffer();
    done_ = true;
    QIODevice::close();
    if (why_.isEmpty()) {
        errno = 0;
        f_.close();  // where a network disk says what its writes could not keep
        if (f_.error() != QFileDevice::NoError) why_ = writeFailure(errno, f_.errorString());
    }
    if (why_.isEmpty() && holds && !holds(f_.fileName()))
        why_ = QStringLiteral("el archivo quedó incompleto");
    // A file written over keeps who may read it, as it did before.
    if (why_.isEmpty() && QFile::exists(path_)) f_.setPermissions(QFile::permissions(path_));
    if (why_.isEmpty()) {
        errno = 0;
        if (std::rename(QFile::encodeName(f_.fileName()).constData(),
                        QFile::encodeName(path_).constData()) != 0)
            why_ = writeFailure(errno);
    }
    if (!why_.isEmpty()) {
        drop();
        *error = notWritten(path_, why_);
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
        drop();
    }
}

void SafeFile::drop() {
    f_.close();
    QFile::remove(f_.fileName());
}

}  // namespace vuk
