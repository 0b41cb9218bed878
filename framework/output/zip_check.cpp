// A workbook read back whole: its directory, every part inflated to its
// recorded size and checksum, and each sheet to its closing tag. The writer
// itself reads back only its directory (every write it makes is checked as
// it goes); this is the whole check, for what reads a package it did not
// write and for the tests.

#include <zlib.h>

#include <QFile>
#include <cstring>

#include "framework/output/writer.h"

namespace vuk::report {

namespace {

constexpr qint64 kEndRecord = 22;        // the end of central directory, with no comment
constexpr qint64 kMostComment = 0xFFFF;  // the longest comment after it
constexpr qint64 kDirectoryEntry = 46;   // a central directory entry's fixed part
constexpr qint64 kLocalHeader = 30;      // a local file header's fixed part
constexpr qsizetype kBlock = 1 << 16;

uint32_t u32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint16_t u16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint16_t(b[0] | b[1] << 8);
}

struct Entry {
    QByteArray name;
    uint16_t method = 0;
    uint32_t crc = 0, packed = 0, size = 0, at = 0;
};

// One part inflated as it is read: its size, checksum and last bytes.
bool partHolds(QFile& f, const Entry& e, qint64 data) {
    if (!f.seek(data)) return false;
    z_stream z{};
    if (e.method == Z_DEFLATED && inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    uLong crc = crc32(0, nullptr, 0);
    uint64_t seen = 0;
    QByteArray tail;
    QByteArray out(kBlock, Qt::Uninitialized);
    qint64 left = e.packed;
    bool ok = true;
    int zs = Z_OK;
    const auto take = [&](const char* p, qsizetype n) {
        crc = crc32(crc, reinterpret_cast<const Bytef*>(p), uInt(n));
        seen += uint64_t(n);
        tail = (tail + QByteArray(p + std::max<qsizetype>(0, n - 32), std::min<qsizetype>(n, 32)))
                   .right(32);
    };
    while (ok && left > 0) {
        const QByteArray in = f.read(std::min<qint64>(left, kBlock));
        if (in.isEmpty()) {
            ok = false;
            break;
        }
        left -= in.size();
        if (e.method != Z_DEFLATED) {
            take(in.constData(), in.size());
            continue;
        }
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
        z.avail_in = uInt(in.size());
        while (z.avail_in > 0 && zs != Z_STREAM_END) {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            zs = inflate(&z, Z_NO_FLUSH);
            if (zs != Z_OK && zs != Z_STREAM_END) {
                ok = false;
                break;
            }
            take(out.constData(), out.size() - qsizetype(z.avail_out));
        }
    }
    if (e.method == Z_DEFLATED) {
        ok = ok && zs == Z_STREAM_END;
        inflateEnd(&z);
    }
    if (!ok || seen != e.size || crc != e.crc) return false;
    const bool sheet = e.name.startsWith("xl/worksheets/") && e.name.endsWith(".xml");
    return !sheet || tail.trimmed().endsWith("</worksheet>");
}

}  // namespace

bool workbookWhole(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 size = f.size();
    if (size < kEndRecord) return false;
    const qint64 from = std::max<qint64>(0, size - kEndRecord - kMostComment);
    if (!f.seek(from)) return false;
    const QByteArray end = f.read(size - from);
    qsizetype at = end.size() - kEndRecord;
    while (at >= 0 && u32(end.constData() + at) != 0x06054b50) --at;
    if (at < 0) return false;
    const char* e = end.constData() + at;
    const uint16_t count = u16(e + 10);
    const uint32_t dirSize = u32(e + 12), dirAt = u32(e + 16);
    if (qint64(dirAt) + dirSize != from + at) return false;
    if (!f.seek(dirAt)) return false;
    const QByteArray dir = f.read(dirSize);
    if (dir.size() != qsizetype(dirSize)) return false;
    std::vector<Entry> entries;
    for (qsizetype p = 0; entries.size() < count;) {
        if (p + kDirectoryEntry > dir.size() || u32(dir.constData() + p) != 0x02014b50)
            return false;
        const char* d = dir.constData() + p;
        Entry x;
        x.method = u16(d + 10);
        x.crc = u32(d + 16);
        x.packed = u32(d + 20);
        x.size = u32(d + 24);
        const uint16_t name = u16(d + 28), extra = u16(d + 30), comment = u16(d + 32);
        x.at = u32(d + 42);
        x.name = dir.mid(p + kDirectoryEntry, name);
        p += kDirectoryEntry + name + extra + comment;
        if (p > dir.size()) return false;
        entries.push_back(std::move(x));
    }
    for (const Entry& x : entries) {
        if (!f.seek(x.at)) return false;
        const QByteArray h = f.read(kLocalHeader);
        if (h.size() != kLocalHeader || u32(h.constData()) != 0x04034b50) return false;
        const qint64 data =
            qint64(x.at) + kLocalHeader + u16(h.constData() + 26) + u16(h.constData() + 28);
        if (x.method != 0 && x.method != Z_DEFLATED) return false;
        if (!partHolds(f, x, data)) return false;
    }
    return true;
}

}  // namespace vuk::report
