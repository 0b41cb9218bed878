#include "data/free.h"

#include <optional>

#include "data/backend.h"
#include "data/database.h"
#include "data/free_engines.h"

namespace vuk::data {

FreeStatement::~FreeStatement() = default;

namespace {

QString sqliteFileOf(const QString& url) {
    return url.startsWith(QLatin1String("sqlite:")) ? url.mid(7) : url;
}

bool isPg(const QString& url) {
    return url.startsWith(QLatin1String("postgres"));
}

Value numberOr(const QString& text) {
    if (auto n = Num::parse(text)) return Value(*n);
    return Value(Text::of(text));
}

// A text right-trimmed and held at its own width, built once.
Value textOf(const char* p, int n) {
    while (n > 0 && p[n - 1] == ' ') --n;
    QString s = QString::fromUtf8(p, n);
    const int width = int(s.size());
    return Value(Text::adopt(width, std::move(s)));
}

// "yyyy-mm-dd", alone or leading a date-time, read in place as the
// storage form is read: a result's date column has one a row.
std::optional<Date> isoDate(const char* p, int n) {
    while (n > 0 && *p == ' ') {
        ++p;
        --n;
    }
    while (n > 0 && p[n - 1] == ' ') --n;
    if (n < 10 || (n > 10 && p[10] != 'T' && p[10] != ' ')) return std::nullopt;
    return isoDay(p);
}

}  // namespace

namespace freestmt {

bool isCredential(const QString& table) {
    for (const QString& t : Catalogue::instance().credentialTables())
        if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
}

FreeColumn typed(const QString& name, ColType arrived, int width, int scale) {
    FreeColumn c{name, arrived, width, scale};
    if (const Column* k = Catalogue::instance().anyColumn(name)) {
        c.type = k->type;
        c.width = k->digits;
        c.scale = k->scale;
    }
    return c;
}

Value nullValue() {
    return Value(Text(0));
}

Value floatValue(const FreeColumn& col, double d) {
    return numberOr(QString::number(d, 'f', col.scale > 0 ? col.scale : 6));
}

Value blobValue() {
    return Value(Text::of(QStringLiteral("(binario)")));
}

Value sqliteText(const FreeColumn& col, const char* p, int n) {
    if (col.type == ColType::Date) {
        if (auto d = isoDate(p, n)) return Value(*d);
    }
    return textOf(p, n);
}

Value pgText(const FreeColumn& col, const char* p, int len) {
    switch (col.type) {
        case ColType::SmallInt:
        case ColType::Int:
        case ColType::BigInt:
        case ColType::Numeric:
            if (auto x = Num::parseAscii(std::string_view(p, size_t(len)))) return Value(*x);
            return numberOr(QString::fromUtf8(p, len));
        case ColType::Date:
            if (auto d = isoDate(p, len)) return Value(*d);
            return Value(Text::of(QString::fromUtf8(p, len)));
        default:
            return textOf(p, len);
    }
}

}  // namespace freestmt

using namespace freestmt;

Value FreeRows::value(int row, int column) const {
    if (row < 0 || column < 0 || row >= rows() || column >= columns()) return nullValue();
    const Cell& c = cells_[size_t(row) * columns_.size() + size_t(column)];
    const FreeColumn& col = columns_[size_t(column)];
    const char* p =
        bytes_.data() + (c.kind == Kind::SqliteText || c.kind == Kind::PgText ? c.at : 0);
    switch (c.kind) {
        case Kind::Null:
            return nullValue();
        case Kind::Integer:
            return Value(Num(static_cast<long long>(c.integer)));
        case Kind::Float:
            return floatValue(col, c.real);
        case Kind::Blob:
            return blobValue();
        case Kind::SqliteText:
            return sqliteText(col, p, int(c.size));
        case Kind::PgText:
            return pgText(col, p, int(c.size));
    }
    return nullValue();
}

bool FreeRows::isNumber(int row, int column) const {
    if (row < 0 || column < 0 || row >= rows() || column >= columns()) return false;
    const Cell& c = cells_[size_t(row) * columns_.size() + size_t(column)];
    switch (c.kind) {
        case Kind::Integer:
            return true;
        case Kind::Null:
        case Kind::Blob:
        case Kind::SqliteText:
            return false;
        case Kind::Float:
            break;
        case Kind::PgText:
            switch (columns_[size_t(column)].type) {
                case ColType::SmallInt:
                case ColType::Int:
                case ColType::BigInt:
                case ColType::Numeric:
                    break;
                default:
                    return false;
            }
    }
    return value(row, column).isNum();
}

void FreeRows::truncate(int rows) {
    if (rows < 0 || rows >= this->rows()) return;
    const size_t keep = size_t(rows) * columns_.size();
    // The bytes of the dropped cells go with them: they follow the kept ones.
    for (size_t k = keep; k < cells_.size(); ++k)
        if (cells_[k].kind == Kind::SqliteText || cells_[k].kind == Kind::PgText) {
            bytes_.resize(cells_[k].at);
            break;
        }
    cells_.resize(keep);
}

std::unique_ptr<FreeStatement> FreeStatement::reader(const QString& url, const QString& readerUrl,
                                                     QString* error) {
    return isPg(url) ? freestmt::pgReader(readerUrl, error)
                     : freestmt::sqliteReader(sqliteFileOf(url), error);
}

std::unique_ptr<FreeStatement> FreeStatement::program(Database& db) {
    return db.engine() == Engine::PostgreSQL ? freestmt::pgProgram(db)
                                             : freestmt::sqliteProgram(db);
}

QString plainOnlyMessage(const QString& function) {
    return QStringLiteral("Sólo el administrador puede usar la función %1 en una consulta")
        .arg(function);
}

QString credentialMessage(const QString& table) {
    return QStringLiteral("Sólo el administrador puede leer la tabla %1").arg(table.toUpper());
}

QString timedOutMessage(int ms) {
    return QStringLiteral("La sentencia se interrumpió: superó el tiempo máximo de %1 s")
        .arg((ms + 999) / 1000);
}

}  // namespace vuk::data
