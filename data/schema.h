#pragma once
// The schema catalogue: every subsystem declares its tables here, and the
// data layer creates on a new or older database whatever is missing.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vuk::data {

class Database;
enum class Engine;

enum class ColType {
    SmallInt,  // 16-bit, `digits` wide
    Int,       // 32-bit
    BigInt,
    Numeric,  // exact decimal `digits`,`scale`
    Text,     // fixed width `digits` characters, stored right-trimmed
    Memo,     // long text, no width
    Date,     // calendar date, default the empty date 1753-01-01
    DateTime,
    Bool,
};

struct Column {
    QString name;
    ColType type = ColType::Text;
    int digits = 0;  // width of a text, digits of a number
    int scale = 0;
    bool prefixSearch = false;  // filtered with LIKE 'abc%' by a screen
};

struct Index {
    QString name;  // unique across the schema
    QStringList columns;
    bool unique = false;
};

struct Table {
    QString name;  // upper case, the name the statements use
    std::vector<Column> columns;
    QStringList key;  // primary key columns, may be empty
    std::vector<Index> indexes;
    // It holds credentials (password hashes): no tool that shows a table's
    // rows to a person ever reads it.
    bool credentials = false;

    const Column* column(const QString& name) const;  // case-insensitive
};

// Shorthands for declarations.
Column smallint(const QString& name, int digits = 4);
Column integer(const QString& name, int digits = 9);
Column bigint(const QString& name);
Column numeric(const QString& name, int digits, int scale);
Column text(const QString& name, int width, bool prefixSearch = false);
Column memo(const QString& name);
Column date(const QString& name);
Column datetime(const QString& name);
Column boolean(const QString& name);
Table table(QString name, std::vector<Column> columns, QStringList key,
            std::vector<Index> indexes = {});

class Catalogue {
  public:
    static Catalogue& instance();

    // Adding a table twice with the same name replaces it (a later, fuller
    // declaration of a table that an earlier subsystem needed).
    void add(Table t);
    const Table* table(const QString& name) const;  // case-insensitive
    const std::vector<Table>& tables() const { return tables_; }
    bool isPrefixColumn(const QString& column) const;
    // The tables that declare the column prefix-searchable.
    QStringList prefixTables(const QString& column) const;
    // The declared column of that name in any table (first found), for typing
    // the results of statements.
    const Column* anyColumn(const QString& column) const;
    // The tables marked as holding credentials.
    QStringList credentialTables() const;

    // Starter rows, in the order added: each runs once per database, also a
    // seed that a later release adds to an existing one (VUKSEED records
    // those that ran).
    using Seed = void (*)(Database&);
    void addSeed(const QString& name, Seed seed);
    const std::vector<std::pair<QString, Seed>>& seeds() const { return seeds_; }

  private:
    void reindex() const;

    std::vector<Table> tables_;
    std::vector<std::pair<QString, Seed>> seeds_;
    // Look-ups by column name (lower case), rebuilt after an add.
    mutable QHash<QString, const Column*> byColumn_;
    mutable QSet<QString> prefixColumns_;
    mutable bool dirty_ = true;
};

// How long a start waits for another workstation's turn at the schema: a
// first start that creates every table takes a while.
inline constexpr int kSchemaWaitMs = 300000;

// Who may change the schema. On PostgreSQL the owner's connection creates
// and upgrades it; a workstation's role has the rights on the tables only
// and finds the schema current, or says that it is not and stops.
struct SchemaAccess {
    enum class Mode {
        Automatic,  // upgrade when the connection owns the schema, else check
        Upgrade,    // vuk --init-db: the owner's connection, which must be able to
        Check,      // never change it
    };
    SchemaAccess(Mode m = Mode::Automatic, QString role = QString())  // NOLINT
        : mode(m), workstationRole(std::move(role)) {}
    Mode mode = Mode::Automatic;
    // The workstations' role (PostgreSQL), granted select, insert, update and
    // delete on every table, those made later included; empty: none. An
    // upgrade in Automatic mode grants it only when the role exists.
    QString workstationRole;
    // While another workstation holds the schema's turn: called with the
    // time waited so far, at once and then every fraction of a second, and
    // with -1 when the wait is over. After waitMs the start gives up with a
    // message.
    std::function<void(int waitedMs)> waiting;
    int waitMs = kSchemaWaitMs;
};

// The SQL console's reader (PostgreSQL), a login role kept read-only: every
// upgrade grants it SELECT on every table but those holding credentials,
// and makes it when the owner may make roles. Empty (the default): none.
void setReaderRole(const QString& role);
QString readerRole();
// The functions of the system that PUBLIC may not run in the project's
// database, so that the reader writes nothing through them: the
// large-object writers and the readers of the server's files. Every upgrade
// that grants the reader takes them back where it may.
const std::vector<const char*>& readerRevokedFunctions();

// The reader role the console connects with unless the installation names another.
inline constexpr const char* kReaderRole = "vuk_consulta";

// The role workstations connect with unless the installation names another.
inline constexpr const char* kWorkstationRole = "vuk_puesto";

// The index that serves a prefix-searchable column's filters.
QString prefixIndexName(const QString& table, const QString& column);
// What creates a table's declared indexes and those of its prefix-searchable
// columns where they are missing, in the engine's SQL.
QStringList indexStatements(const Table& t, Engine e);

// Creates missing tables, columns and indexes; records the schema version in
// VUKSCH; runs the seeds not yet run. `created` tells whether the database
// was new. Two workstations starting together take turns (an advisory lock
// on PostgreSQL, the write lock on SQLite). Returns an error text, empty on
// success.
QString ensureSchema(Database& db, bool* created = nullptr);
QString ensureSchema(Database& db, const SchemaAccess& access, bool* created = nullptr);

// Whether the database holds a table of that name, declared or not: for a
// seed that carries rows over from a table an earlier release declared.
bool hasTable(Database& db, const QString& name);

}  // namespace vuk::data
