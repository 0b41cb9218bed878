#include "framework/core/secrets.h"

#include <sodium.h>

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <cstdlib>
#include <cstring>

namespace vuk {

namespace {

// The first environment block: its start and end, fields 50 and 51 of
// /proc/self/stat (after the name in parentheses, field 3 comes first).
bool firstBlock(char** start, char** end) {
    QFile f(QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray stat = f.readAll();
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) return false;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    constexpr int kEnvStart = 50 - 3, kEnvEnd = 51 - 3;
    if (fields.size() <= kEnvEnd) return false;
    bool ok1 = false, ok2 = false;
    const quintptr s = fields[kEnvStart].toULongLong(&ok1);
    const quintptr e = fields[kEnvEnd].toULongLong(&ok2);
    if (!ok1 || !ok2 || s == 0 || e <= s) return false;
    *start = reinterpret_cast<char*>(s);
    *end = reinterpret_cast<char*>(e);
    return true;
}

// Overwrites the value of every "name=value" of the first block.
void wipeFirstBlock(const char* name) {
    char *start = nullptr, *end = nullptr;
    if (!firstBlock(&start, &end)) return;
    const size_t n = std::strlen(name);
    for (char* p = start; p < end;) {
        const size_t len = strnlen(p, size_t(end - p));
        if (len > n && std::memcmp(p, name, n) == 0 && p[n] == '=')
            sodium_memzero(p + n + 1, len - n - 1);
        p += len + 1;
    }
}

QMutex& keptLock() {
    static QMutex m;
    return m;
}

QHash<QByteArray, QString>& kept() {
    static QHash<QByteArray, QString> k;
    return k;
}

}  // namespace

std::optional<QString> takeSecret(const char* name) {
    char* value = std::getenv(name);
    if (!value) return std::nullopt;
    const QString secret = QString::fromLocal8Bit(value);
    // Where the environment keeps it now (a value set while running lives
    // apart from the first block), then in the first block.
    sodium_memzero(value, std::strlen(value));
    wipeFirstBlock(name);
    unsetenv(name);
    return secret;
}

std::optional<QString> keptSecret(const char* name) {
    const QMutexLocker lock(&keptLock());
    if (std::optional<QString> fresh = takeSecret(name)) kept().insert(QByteArray(name), *fresh);
    const auto it = kept().constFind(QByteArray(name));
    if (it == kept().constEnd()) return std::nullopt;
    return *it;
}

}  // namespace vuk
