#pragma once
// The menu definition file and its loader: a sequence of tokens in records
// of six (menu code, menu name, option number, option name, option help,
// option program) added to VUKMEN, OPCION and the supervisor's RIGHTS.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vuk::data {
class Database;
}

namespace vuk::admin {

// Blanks, line ends and control characters separate tokens; a double quote
// opens a text that runs to the next one and may hold them ("" inside it is
// one quote). A number is an optional sign and digits, nothing else. A
// quote left open at the end of the file gives no token (openQuoteLine()
// tells where it opened).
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
    // The line, from 1, on which the current token begins.
    int line() const { return tokenLine_; }
    // Skips what is left of the current token's line.
    void skipLine();
    // Once no token is left: the line of a quote left open, 0 when none.
    int openQuoteLine();

  private:
    void skipBlanks();

    QString s_;
    qsizetype at_ = 0;
    int line_ = 1;  // of at_
    int tokenLine_ = 0;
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
    int line = 0;  // where it begins in the file
};

// Reads the records of the text. A text where a menu code or an option
// number is due refuses its record and the rest of that line, and reading
// goes on at the next line; an incomplete last record and a quote left open
// are refused too. Each record is handed over as soon as it is complete;
// each refusal is one line, naming the line of the file.
void readMenuRecords(const QString& text, const std::function<void(const MenuRecord&)>& each,
                     QStringList* refused = nullptr);

// The text of a menu definition file: UTF-8 (with or without its mark) or
// UTF-16 with its mark. Anything else (a binary file, UTF-16 without its
// mark, bytes that are not UTF-8) is refused with *error naming the file and
// the line.
std::optional<QString> menuText(const QByteArray& bytes, const QString& file, QString* error);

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
inline constexpr int kProgramWidth = 10;
inline constexpr int kMaxMenu = 9999;

// Stores the records of a menu definition file's bytes through the open
// connection; opens no transaction and commits nothing (the caller's commit
// point). A record refused on reading, or whose program name is longer than
// its 10 characters, is not stored and is named in the errors with its
// line; a file that is no text loads nothing and says so.
LoadResult loadMenuText(data::Database& db, const QByteArray& bytes, LoadMode mode = LoadMode::Add,
                        const QString& file = QStringLiteral("menu.vuk"));

// The starter menu shipped with the program.
QByteArray starterMenu();
// The seed that loads it; its name changes with the file's content, so a
// release that adds options to the file adds them to older databases too.
QString starterMenuSeedName();
void registerMenuLoader();

}  // namespace vuk::admin
