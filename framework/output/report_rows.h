#pragma once
// Where a pass of the report engine takes its rows from. Every pass reads
// the same rows, whatever destination and however many passes the preview
// makes (its page count, each repaint, a print, an export and another): a
// statement runs again, a stream starts again through its rewind, and a
// stream that cannot start again is spooled to a temporary file by the
// first pass that reads it, which every later pass reads back. Memory stays
// flat however many rows the report has.

#include <QString>
#include <QTemporaryFile>
#include <cstdint>
#include <memory>

#include "framework/output/report.h"

namespace vuk::data {
class Statement;
}

namespace vuk::report {

// The rows a stream gave, in order, in a temporary file that goes with the
// report. The stream goes on from where it stopped once the rows kept are
// read: a pass that was cancelled leaves the rest for the next.
class Spool {
  public:
    int64_t size() const { return rows_; }
    bool ended() const { return ended_; }
    void end() { ended_ = true; }
    // Why the rows could not be kept; empty while they can.
    const QString& failure() const { return failure_; }
    void append(const Row& row);

    // Reads the rows kept, from the first.
    class Reader {
      public:
        explicit Reader(Spool& s) : s_(s) {}
        // 1 a row, 0 none kept after the last one read, -1 a failure.
        int next(Row& row, QString* error);

      private:
        bool fill(qsizetype need, QString* error);
        Spool& s_;
        std::unique_ptr<QFile> in_;
        int64_t read_ = 0;  // rows
        QByteArray buf_;
        qsizetype at_ = 0;
    };

  private:
    bool flush();
    void fail(const QString& why);
    std::unique_ptr<QTemporaryFile> file_;
    QByteArray out_;  // rows not written to the file yet
    int64_t rows_ = 0;
    bool ended_ = false;
    QString failure_;
};

// The rows of one pass, from wherever the report takes them.
class RowCursor {
  public:
    explicit RowCursor(const Report::Source& s) : s_(s) {}
    ~RowCursor() { close(); }
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    bool start(QString* error);
    // 1 a row, 0 the end, -1 a failure (in *error).
    int next(Row& row, QString* error);
    // Whether each next() gives every position of the row anew.
    bool fillsRows() const { return s_.kind != Report::Source::Kind::Stream; }
    QStringList names() const;
    void close();

  private:
    int nextOfStream(Row& row, QString* error);
    const Report::Source& s_;
    data::Statement* st_ = nullptr;
    bool first_ = true;
    size_t run_ = 0;
    size_t at_ = 0;
    std::unique_ptr<Spool::Reader> spooled_;
    bool caughtUp_ = false;
};

}  // namespace vuk::report
