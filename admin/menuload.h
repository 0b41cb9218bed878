#pragma once
// The menu definition file and its loader: a sequence of tokens in records
// of six (menu code, menu name, option number, option name, option help,
// option program) added to VUKMEN, OPCION and the supervisor's RIGHTS.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace vuk::data {
class Database;
}

namespace vuk::admin {

// Blanks, line ends and control characters separate tokens; a double quote
// opens a text that runs to the next one and may hold them ("" inside it is
// one quote). A number is an optional sign and digits, nothing else. A
// quote left open at the end of the file gives no token.
class Tokenizer {
  public:
    enum Kind { Text = 1, Number = 2 };

    explicit Tokenizer(QString text);
    bool hasMoreTokens();
    // Moves to the next token; its kind, 0 when there is none.
    int nextToken();
    // The current token as a number (saturated at the 64-bit range; 0 for a
    // text) and as text (a number as it is written).
    int64_t ntoken() const { return number_; }
    const QString& stoken() const { return text_; }

  private:
    void skipBlanks();

    QString s_;
    qsizetype at_ = 0;
    int kind_ = 0;
    int64_t number_ = 0;
    QString text_;
};

struct MenuRecord {
    int64_t menu = 0;
    QString menuName;
    int64_t option = 0;
    QString optionName;
    QString help;
    QString program;
};

// Reads records until the tokens end or a text stands where a menu code or
// an option number is due; an incomplete last record is dropped. Each record
// is handed over as soon as it is complete.
void readMenuRecords(const QString& text, const std::function<void(const MenuRecord&)>& each);

enum class LoadMode {
    Add,    // as the menu procedure does: a taken option number moves to the next free one
    Merge,  // the starter menu: an option whose pair is stored already is passed over
};

struct LoadResult {
    int menus = 0;       // menu rows added
    int options = 0;     // option rows added
    int rights = 0;      // rights of the supervisor added
    QStringList errors;  // one line per record that could not be stored
};

inline constexpr int kMaxOption = 99;
inline constexpr int kMaxMenu = 9999;

// Stores the records of a menu definition text through the open connection;
// opens no transaction and commits nothing (the caller's commit point).
LoadResult loadMenuText(data::Database& db, const QByteArray& bytes, LoadMode mode = LoadMode::Add);

// The starter menu shipped with the program.
QByteArray starterMenu();
// The seed that loads it; its name changes with the file's content, so a
// release that adds options to the file adds them to older databases too.
QString starterMenuSeedName();
void registerMenuLoader();

}  // namespace vuk::admin
