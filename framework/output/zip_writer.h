#pragma once
// A zip package written as it goes, for the workbook: each part deflated
// (zlib's fastest level: a sheet is mostly the same few tags, which even it
// packs tenfold) straight into the file, its checksum taken from the bytes
// as they are handed in. A part whose bytes are all at hand has its sizes
// in its header; a streamed part (a sheet) has them in a descriptor after
// its data. The directory is kept to be written at the end and to be read
// back from the closed file before it is put in place. A streamed part's
// blocks are deflated and written by a thread of their own while the next
// block is made, so a long sheet costs what the slower of the two does.

#include <zlib.h>

#include <QByteArray>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vuk {

class SafeFile;

namespace report {

class ZipWriter {
  public:
    explicit ZipWriter(SafeFile& file);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // A part whose bytes are all here.
    void add(const char* name, const std::string& bytes);
    // A part streamed: begin, then its bytes in pieces, then end. `pending`
    // is where a writer puts its bytes; part() hands them on once they make
    // a block, end() hands on the rest.
    void begin(const QByteArray& name);
    std::string pending;
    void part() {
        if (pending.size() >= kBlock) hand();
    }
    void end();
    // The bytes of the current part handed in so far, `pending` included.
    uint64_t partSize() const { return handed_ + pending.size(); }
    // Writes the directory. False when the package outgrew what a zip
    // without its 64-bit records holds (4 GB a part or the whole).
    bool finish();
    // The message of the first write that failed; empty while none has.
    QString failure() const;
    // Whether the file at `path` ends with the directory written here and
    // holds each part's header where it says.
    bool readsBack(const QString& path) const;

    static constexpr size_t kBlock = 1 << 16;

  private:
    struct Entry {
        QByteArray name;
        uint32_t crc = 0;
        uint64_t packed = 0, size = 0, at = 0;
        bool described = false;  // its sizes in a descriptor after its data
    };
    void put(const char* p, size_t n);
    void header(const Entry& e);
    void deflateChunk(const char* p, size_t n, int flush);
    void deflateBlock(const std::string& b, bool last);
    // Hands `pending` to the thread that deflates (deflating it here when
    // no thread could be started); waits until that thread is idle.
    void hand();
    void drain();
    void deflating();  // the thread's loop

    SafeFile& f_;
    z_stream z_{};
    bool zOk_ = false;
    uint64_t at_ = 0;                 // bytes written
    uint64_t packed_ = 0, size_ = 0;  // the current part's, as deflated
    uint64_t handed_ = 0;             // the current part's bytes handed on
    uint32_t crc_ = 0;
    std::vector<Entry> entries_;
    std::string directory_;
    std::vector<char> out_;
    bool tooBig_ = false;

    std::thread thread_;
    bool noThread_ = false;
    mutable std::mutex m_;  // the queue, and the file while the thread writes to it
    std::condition_variable cv_;
    std::deque<std::string> queue_;
    std::vector<std::string> spare_;
    bool busy_ = false, stop_ = false;
};

}  // namespace report
}  // namespace vuk
