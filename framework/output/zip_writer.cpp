#include "framework/output/zip_writer.h"

#include <QFile>
#include <cstring>
#include <system_error>

#include "framework/output/safe_file.h"

namespace vuk::report {

namespace {

constexpr uint32_t kLocalSig = 0x04034b50, kDescriptorSig = 0x08074b50, kDirectorySig = 0x02014b50,
                   kEndSig = 0x06054b50;
constexpr uint16_t kVersion = 20;            // deflate
constexpr uint16_t kDescribed = 1 << 3;      // sizes after the data
constexpr uint16_t kDosDate = (1 << 5) | 1;  // 1 January 1980: the parts carry no time
constexpr uint64_t kMost = 0xFFFFFFFFu;      // a size or place a record without 64 bits holds

void le16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}

void le32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char(v >> (8 * i) & 0xFF));
}

}  // namespace

ZipWriter::ZipWriter(SafeFile& file) : f_(file), out_(kBlock) {
    // Raw deflate (no zlib wrapper), as a zip part holds it.
    zOk_ = deflateInit2(&z_, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    pending.reserve(kBlock + 4096);
}

ZipWriter::~ZipWriter() {
    if (thread_.joinable()) {
        {
            const std::lock_guard l(m_);
            stop_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    if (zOk_) deflateEnd(&z_);
}

void ZipWriter::put(const char* p, size_t n) {
    // Under the lock: failure() reads what a write that fails leaves.
    const std::lock_guard l(m_);
    f_.buffer().append(p, qsizetype(n));
    f_.written();
    at_ += n;
}

QString ZipWriter::failure() const {
    const std::lock_guard l(m_);
    return f_.failure();
}

void ZipWriter::hand() {
    handed_ += pending.size();
    if (!thread_.joinable() && !noThread_) {
        try {
            thread_ = std::thread([this] { deflating(); });
        } catch (const std::system_error&) {
            noThread_ = true;
        }
    }
    if (noThread_) {
        deflateBlock(pending, false);
        pending.clear();
        return;
    }
    std::unique_lock l(m_);
    cv_.wait(l, [this] { return queue_.size() < 2; });
    queue_.push_back(std::move(pending));
    if (spare_.empty()) {
        pending = std::string();
        pending.reserve(kBlock + 4096);
    } else {
        pending = std::move(spare_.back());
        spare_.pop_back();
    }
    l.unlock();
    cv_.notify_all();
}

void ZipWriter::deflating() {
    std::unique_lock l(m_);
    for (;;) {
        cv_.wait(l, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;
        std::string b = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        l.unlock();
        deflateBlock(b, false);
        b.clear();
        l.lock();
        spare_.push_back(std::move(b));
        busy_ = false;
        cv_.notify_all();
    }
}

void ZipWriter::drain() {
    if (!thread_.joinable()) return;
    std::unique_lock l(m_);
    cv_.wait(l, [this] { return queue_.empty() && !busy_; });
}

void ZipWriter::header(const Entry& e) {
    std::string h;
    le32(h, kLocalSig);
    le16(h, kVersion);
    le16(h, e.described ? kDescribed : 0);
    le16(h, Z_DEFLATED);
    le16(h, 0);
    le16(h, kDosDate);
    le32(h, e.described ? 0 : e.crc);
    le32(h, e.described ? 0 : uint32_t(e.packed));
    le32(h, e.described ? 0 : uint32_t(e.size));
    le16(h, uint16_t(e.name.size()));
    le16(h, 0);
    h.append(e.name.constData(), size_t(e.name.size()));
    put(h.data(), h.size());
}

void ZipWriter::deflateChunk(const char* p, size_t n, int flush) {
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p));
    z_.avail_in = uInt(n);
    do {
        z_.next_out = reinterpret_cast<Bytef*>(out_.data());
        z_.avail_out = uInt(out_.size());
        deflate(&z_, flush);
        const size_t made = out_.size() - z_.avail_out;
        packed_ += made;
        put(out_.data(), made);
    } while (z_.avail_out == 0);  // room left: all taken in (and, finishing, ended)
}

void ZipWriter::deflateBlock(const std::string& b, bool last) {
    crc_ = uint32_t(crc32(crc_, reinterpret_cast<const Bytef*>(b.data()), uInt(b.size())));
    size_ += b.size();
    deflateChunk(b.data(), b.size(), last ? Z_FINISH : Z_NO_FLUSH);
}

void ZipWriter::begin(const QByteArray& name) {
    drain();
    Entry e;
    e.name = name;
    e.at = at_;
    e.described = true;
    header(e);
    entries_.push_back(std::move(e));
    deflateReset(&z_);
    crc_ = uint32_t(crc32(0, nullptr, 0));
    packed_ = size_ = handed_ = 0;
    pending.clear();
}

void ZipWriter::end() {
    drain();
    deflateBlock(pending, true);
    pending.clear();
    Entry& e = entries_.back();
    e.crc = crc_;
    e.packed = packed_;
    e.size = size_;
    if (e.size > kMost || e.packed > kMost) tooBig_ = true;
    std::string d;
    le32(d, kDescriptorSig);
    le32(d, e.crc);
    le32(d, uint32_t(e.packed));
    le32(d, uint32_t(e.size));
    put(d.data(), d.size());
}

void ZipWriter::add(const char* name, const std::string& bytes) {
    drain();
    // Deflated into memory first: its header says its sizes.
    Entry e;
    e.name = QByteArray(name);
    e.at = at_;
    e.crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    e.size = bytes.size();
    deflateReset(&z_);
    std::string packed(deflateBound(&z_, uLong(bytes.size())), '\0');
    z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z_.avail_in = uInt(bytes.size());
    z_.next_out = reinterpret_cast<Bytef*>(packed.data());
    z_.avail_out = uInt(packed.size());
    deflate(&z_, Z_FINISH);
    packed.resize(packed.size() - z_.avail_out);
    e.packed = packed.size();
    header(e);
    put(packed.data(), packed.size());
    entries_.push_back(std::move(e));
}

bool ZipWriter::finish() {
    drain();
    const uint64_t dirAt = at_;
    directory_.clear();
    for (const Entry& e : entries_) {
        if (e.at > kMost) tooBig_ = true;
        le32(directory_, kDirectorySig);
        le16(directory_, kVersion);  // made by: MS-DOS's attributes
        le16(directory_, kVersion);
        le16(directory_, e.described ? kDescribed : 0);
        le16(directory_, Z_DEFLATED);
        le16(directory_, 0);
        le16(directory_, kDosDate);
        le32(directory_, e.crc);
        le32(directory_, uint32_t(e.packed));
        le32(directory_, uint32_t(e.size));
        le16(directory_, uint16_t(e.name.size()));
        le16(directory_, 0);  // extra
        le16(directory_, 0);  // comment
        le16(directory_, 0);  // disk
        le16(directory_, 0);  // internal attributes
        le32(directory_, 0);  // external attributes
        le32(directory_, uint32_t(e.at));
        directory_.append(e.name.constData(), size_t(e.name.size()));
    }
    if (dirAt > kMost || entries_.size() > 0xFFFF) tooBig_ = true;
    const size_t dirSize = directory_.size();
    le32(directory_, kEndSig);
    le16(directory_, 0);
    le16(directory_, 0);
    le16(directory_, uint16_t(entries_.size()));
    le16(directory_, uint16_t(entries_.size()));
    le32(directory_, uint32_t(dirSize));
    le32(directory_, uint32_t(dirAt));
    le16(directory_, 0);
    put(directory_.data(), directory_.size());
    return zOk_ && !tooBig_;
}

bool ZipWriter::readsBack(const QString& path) const {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (uint64_t(f.size()) != at_) return false;
    const qint64 dirAt = qint64(at_ - directory_.size());
    if (!f.seek(dirAt)) return false;
    const QByteArray dir = f.read(qint64(directory_.size()));
    if (dir.size() != qsizetype(directory_.size()) ||
        std::memcmp(dir.constData(), directory_.data(), directory_.size()) != 0)
        return false;
    for (const Entry& e : entries_) {
        char sig[4];
        if (!f.seek(qint64(e.at)) || f.read(sig, 4) != 4) return false;
        if (uint32_t(uint8_t(sig[0]) | uint8_t(sig[1]) << 8 | uint8_t(sig[2]) << 16 |
                     uint32_t(uint8_t(sig[3])) << 24) != kLocalSig)
            return false;
    }
    return true;
}

}  // namespace vuk::report
