#include "framework/output/report_rows.h"

#include <QDir>
#include <cerrno>
#include <cstring>

#include "data/database.h"
#include "framework/core/context.h"
#include "framework/output/safe_file.h"

namespace vuk::report {

namespace {

constexpr int kFetchBlock = 500;
constexpr qsizetype kSpoolBlock = 1 << 16;

// A row in the spool: its byte count, its value count, then each value as
// its kind and what makes it again.
enum class Tag : uint8_t { Text, Num, Date, Bool };

template <typename T>
void put(QByteArray& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <typename T>
T take(const char*& p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

void encode(QByteArray& out, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Num: {
            const Num n = v.num();
            put(out, Tag::Num);
            put(out, n.raw());
            put(out, int8_t(n.decimals()));
            return;
        }
        case Value::Kind::Date:
            put(out, Tag::Date);
            put(out, int64_t(v.date().qdate().toJulianDay()));
            return;
        case Value::Kind::Bool:
            put(out, Tag::Bool);
            put(out, uint8_t(v.toBool()));
            return;
        case Value::Kind::Text:
        case Value::Kind::Array:  // no report column shows a table: its text
            break;
    }
    const Text t = v.text();
    const QString& s = t.padded();
    put(out, Tag::Text);
    put(out, int32_t(t.width()));
    put(out, int32_t(s.size()));
    out.append(reinterpret_cast<const char*>(s.utf16()), s.size() * qsizetype(sizeof(char16_t)));
}

Value decode(const char*& p) {
    switch (take<Tag>(p)) {
        case Tag::Num: {
            const auto raw = take<int64_t>(p);
            return Value(Num::fromRaw(raw, take<int8_t>(p)));
        }
        case Tag::Date:
            return Value(Date(QDate::fromJulianDay(take<int64_t>(p))));
        case Tag::Bool:
            return Value(take<uint8_t>(p) != 0);
        case Tag::Text:
            break;
    }
    const auto width = take<int32_t>(p);
    const auto n = take<int32_t>(p);
    QString s(reinterpret_cast<const QChar*>(p), n);
    p += qsizetype(n) * qsizetype(sizeof(char16_t));
    return Value(Text::adopt(width, std::move(s)));
}

}  // namespace

// --- Spool

void Spool::fail(const QString& why) {
    if (failure_.isEmpty())
        failure_ = QStringLiteral(
                       "No se pudieron guardar las filas del reporte para leerlas "
                       "otra vez: %1")
                       .arg(why);
    out_.clear();
}

void Spool::append(const Row& row) {
    if (!failure_.isEmpty()) return;
    const qsizetype at = out_.size();
    put(out_, int32_t(0));
    put(out_, int32_t(row.size()));
    for (const Value& v : row) encode(out_, v);
    const int32_t bytes = int32_t(out_.size() - at - qsizetype(sizeof(int32_t)));
    std::memcpy(out_.data() + at, &bytes, sizeof bytes);
    ++rows_;
    if (out_.size() >= kSpoolBlock) flush();
}

bool Spool::flush() {
    if (!failure_.isEmpty()) return false;
    if (out_.isEmpty()) return true;
    if (!file_) {
        file_ = std::make_unique<QTemporaryFile>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("vuk-filas-XXXXXX")));
        errno = 0;
        if (!file_->open()) {
            fail(writeFailure(errno, file_->errorString()));
            return false;
        }
    }
    QString why;
    if (!writeAll(*file_, out_, &why)) {
        fail(why);
        return false;
    }
    out_.truncate(0);
    errno = 0;
    if (!file_->flush()) {
        fail(writeFailure(errno, file_->errorString()));
        return false;
    }
    return true;
}

bool Spool::Reader::fill(qsizetype need, QString* error) {
    if (buf_.size() - at_ >= need) return true;
    buf_.remove(0, at_);
    at_ = 0;
    if (!in_) {
        in_ = std::make_unique<QFile>(s_.file_->fileName());
        if (!in_->open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("No se pudieron leer otra vez las filas del reporte: %1")
                         .arg(in_->errorString());
            return false;
        }
    }
    while (buf_.size() < need) {
        const QByteArray more = in_->read(std::max(kSpoolBlock, need - buf_.size()));
        if (more.isEmpty()) {
            *error = QStringLiteral("No se pudieron leer otra vez las filas del reporte");
            return false;
        }
        buf_ += more;
    }
    return true;
}

int Spool::Reader::next(Row& row, QString* error) {
    if (read_ >= s_.rows_) return 0;
    if (!s_.flush()) {
        *error = s_.failure_;
        return -1;
    }
    if (!fill(qsizetype(sizeof(int32_t)), error)) return -1;
    const char* p = buf_.constData() + at_;
    const auto bytes = take<int32_t>(p);
    at_ += qsizetype(sizeof(int32_t));
    if (!fill(bytes, error)) return -1;
    p = buf_.constData() + at_;
    const auto count = take<int32_t>(p);
    row.resize(size_t(count));
    for (Value& v : row) v = decode(p);
    at_ += bytes;
    ++read_;
    return 1;
}

// --- RowCursor

bool RowCursor::start(QString* error) {
    switch (s_.kind) {
        case Report::Source::Kind::Query: {
            if (!Context::instance().hasDb()) {
                *error = QStringLiteral("No hay una base de datos abierta");
                return false;
            }
            st_ = &db().prepare(s_.name, s_.sql);
            st_->setFetchSize(kFetchBlock).setReadsToEnd();
            if (!s_.runs.empty()) st_->bindAll(s_.runs.front());
            return true;
        }
        case Report::Source::Kind::Stream:
            // Every pass from the first row: the stream may have been read
            // to its end by a pass of another output of the same report.
            if (s_.rewind) {
                s_.rewind();
            } else if (s_.spool) {
                if (!s_.spool->failure().isEmpty()) {
                    *error = s_.spool->failure();
                    return false;
                }
                spooled_ = std::make_unique<Spool::Reader>(*s_.spool);
            }
            return true;
        case Report::Source::Kind::List:
            return true;
        case Report::Source::Kind::None:
            break;
    }
    *error = QStringLiteral("El reporte no tiene filas");
    return false;
}

int RowCursor::nextOfStream(Row& row, QString* error) {
    if (!spooled_) return s_.next(row) ? 1 : 0;
    if (!caughtUp_) {
        const int kept = spooled_->next(row, error);
        if (kept != 0) return kept;
        caughtUp_ = true;  // the rows after those kept come from the stream
    }
    Spool& spool = *s_.spool;
    if (spool.ended()) return 0;
    if (!s_.next(row)) {
        spool.end();
        return 0;
    }
    spool.append(row);
    return 1;
}

int RowCursor::next(Row& row, QString* error) {
    switch (s_.kind) {
        case Report::Source::Kind::Query: {
            if (run_ >= s_.runs.size()) return 0;
            int s = first_ ? st_->fetchFirst() : st_->fetchNext();
            first_ = false;
            // The next run, once this one has no more rows.
            while (s == data::kNoMoreRows && run_ + 1 < s_.runs.size()) {
                st_->close();
                st_->bindAll(s_.runs[++run_]);
                s = st_->fetchFirst();
            }
            if (s == data::kRow) {
                const int n = st_->columnCount();
                row.resize(n);
                for (int c = 0; c < n; ++c) row[c] = st_->value(c);
                return 1;
            }
            if (s == data::kNoMoreRows) return 0;
            *error = st_->lastError().isEmpty() ? QStringLiteral("Error al leer %1").arg(s_.name)
                                                : st_->lastError();
            return -1;
        }
        case Report::Source::Kind::List:
            if (at_ >= s_.list->size()) return 0;
            row = (*s_.list)[at_++];
            return 1;
        case Report::Source::Kind::Stream:
            return nextOfStream(row, error);
        case Report::Source::Kind::None:
            break;
    }
    return 0;
}

QStringList RowCursor::names() const {
    if (s_.kind != Report::Source::Kind::Query || !st_) return s_.names;
    QStringList out;
    for (int c = 0; c < st_->columnCount(); ++c) out << st_->columnName(c);
    return out;
}

void RowCursor::close() {
    if (st_) st_->close();
    st_ = nullptr;
}

}  // namespace vuk::report
