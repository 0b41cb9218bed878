#pragma once
// Everything that waits for a person goes through these services: a Qt
// implementation for the desk, a scripted one for tests (which never sleep).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QAbstractItemModel;

namespace vuk {

// The printer Qt's print support offers on every desktop: a document sent
// to it is written to a PDF file the clerk names.
inline constexpr const char* kPdfFilePrinter = "Imprimir en archivo (PDF)";

// Message-box styles and answers.
enum : int {
    kMsgInfo = 64,         // information, one button
    kMsgYesNo = 36,        // Yes/No, Yes the default
    kMsgYesNoDefNo = 292,  // Yes/No, No the default
    kAnswerYes = 6,
    kAnswerNo = 7,
};

inline constexpr const char* kCancelQuestion = "¿Cancela el programa? (S/N)";
inline constexpr const char* kCancelled = "Programa cancelado por el usuario";

// The buttons a style offers, as their answer codes in the order shown (1 OK,
// 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No), and the answer of the
// default button (256 makes the second the default, 512 the third).
std::vector<int> messageBoxButtons(int style);
int messageBoxDefault(int style);

// What a file-open dialog is asked: its title, the folder and filter it
// starts with, the name chosen last (offered again; blank: none) and the
// caption of its accept button (blank: the platform's own).
struct OpenFileRequest {
    QString title;
    QString dir;
    QString filter;
    QString current;
    QString accept;
};

class Services {
  public:
    virtual ~Services() = default;

    // One line in the error window; returns when acknowledged.
    virtual void error(const QString& line) = 0;
    virtual void status(const QString& line) = 0;  // "" clears it
    virtual QString statusLine() const = 0;
    virtual int messageBox(const QString& text, const QString& title, int style) = 0;
    // Asks "¿Cancela el programa? (S/N)"; true when the user confirms, after
    // which "Programa cancelado por el usuario" has been shown.
    virtual bool cancelCheck() = 0;
    // Whether the user asked to interrupt (Esc pressed during a long loop);
    // long loops poll it and then call cancelCheck().
    virtual bool interruptRequested() { return false; }
    // File dialogs: empty when cancelled.
    virtual QString openFile(const OpenFileRequest& ask) = 0;
    virtual QString saveFile(const QString& title, const QString& suggested,
                             const QString& filter) = 0;
    // The printers the system knows, and the choice of one (empty: cancelled).
    // The desktop's list ends with kPdfFilePrinter, which prints to a file.
    virtual QStringList printers() = 0;
    virtual QString choosePrinter(const QString& current) = 0;
    virtual void help(int context, const QString& topic, const QString& page) = 0;
    // Opens a file with the desktop's program for it (a spreadsheet).
    virtual bool openWithDesktop(const QString& path) = 0;
    virtual QDate today() = 0;
    virtual QDateTime now() = 0;
    // The shared toolbar under the screens (the status line and the
    // session), which the "status bar" command shows and hides.
    virtual bool toolbarShown() const { return true; }
    virtual void showToolbar(bool) {}
    // Waits that long before going on (the login after repeated failures).
    virtual void pause(int ms) = 0;
    // Shows rows in a modal window with a grid, headed by the model's
    // column titles; a model that fetches more as it is scrolled is read
    // only as far as the person scrolls. Returns when the window closes.
    virtual void showRows(QAbstractItemModel& rows, const QString& title) = 0;
};

// The services in force: Qt's in the program, the scripted ones in tests.
Services& services();
void setServices(Services* s);  // not owned

// While it lives, the lines meant for the error window are held instead of
// shown: a caller that works through other programs shows their failure as
// one line of its own. Everything else goes on to the services in force.
class HeldErrors : public Services {
  public:
    HeldErrors();
    ~HeldErrors() override;
    HeldErrors(const HeldErrors&) = delete;
    HeldErrors& operator=(const HeldErrors&) = delete;

    const std::vector<QString>& lines() const { return lines_; }
    bool any() const { return !lines_.empty(); }
    QString first() const { return lines_.empty() ? QString() : lines_.front(); }

    void error(const QString& line) override { lines_.push_back(line); }
    void status(const QString& line) override { inner_.status(line); }
    QString statusLine() const override { return inner_.statusLine(); }
    int messageBox(const QString& text, const QString& title, int style) override {
        return inner_.messageBox(text, title, style);
    }
    bool cancelCheck() override { return inner_.cancelCheck(); }
    bool interruptRequested() override { return inner_.interruptRequested(); }
    QString openFile(const OpenFileRequest& ask) override { return inner_.openFile(ask); }
    QString saveFile(const QString& title, const QString& suggested,
                     const QString& filter) override {
        return inner_.saveFile(title, suggested, filter);
    }
    QStringList printers() override { return inner_.printers(); }
    QString choosePrinter(const QString& current) override { return inner_.choosePrinter(current); }
    void help(int context, const QString& topic, const QString& page) override {
        inner_.help(context, topic, page);
    }
    bool openWithDesktop(const QString& path) override { return inner_.openWithDesktop(path); }
    QDate today() override { return inner_.today(); }
    QDateTime now() override { return inner_.now(); }
    bool toolbarShown() const override { return inner_.toolbarShown(); }
    void showToolbar(bool on) override { inner_.showToolbar(on); }
    void pause(int ms) override { inner_.pause(ms); }
    void showRows(QAbstractItemModel& rows, const QString& title) override {
        inner_.showRows(rows, title);
    }

  private:
    Services& inner_;
    Services* installed_;
    std::vector<QString> lines_;
};

// The scripted implementation: answers are queued by the test; everything
// shown is recorded.
class ScriptedServices : public Services {
  public:
    std::vector<QString> errors;
    std::vector<QString> statuses;
    struct Box {
        QString text, title;
        int style;
    };
    std::vector<Box> boxes;
    std::vector<QString> helps;
    std::vector<QString> opened;             // openWithDesktop
    std::deque<int> boxAnswers;              // default: the box's default button
    std::deque<bool> cancelAnswers;          // default: false (go on)
    std::deque<QString> fileAnswers;         // open and save; default: "" (cancel)
    std::vector<OpenFileRequest> fileOpens;  // what each file-open dialog was asked
    std::deque<QString> printerAnswers;
    QStringList printerList{"PDF"};
    bool interrupt = false;
    bool toolbar = true;
    QDate fixedToday{2026, 12, 27};
    QDateTime fixedNow{QDate(2026, 12, 27), QTime(10, 30, 0)};
    std::vector<int> pauses;  // asked for, in milliseconds; never waited

    void error(const QString& line) override { errors.push_back(line); }
    void status(const QString& line) override {
        status_ = line;
        statuses.push_back(line);
    }
    QString statusLine() const override { return status_; }
    int messageBox(const QString& text, const QString& title, int style) override;
    bool cancelCheck() override;
    bool interruptRequested() override { return interrupt; }
    QString openFile(const OpenFileRequest& ask) override {
        fileOpens.push_back(ask);
        return next(fileAnswers);
    }
    QString saveFile(const QString&, const QString&, const QString&) override {
        return next(fileAnswers);
    }
    QStringList printers() override { return printerList; }
    QString choosePrinter(const QString&) override { return next(printerAnswers); }
    void help(int context, const QString& topic, const QString& page) override;
    bool openWithDesktop(const QString& path) override {
        opened.push_back(path);
        return true;
    }
    QDate today() override { return fixedToday; }
    QDateTime now() override { return fixedNow; }
    bool toolbarShown() const override { return toolbar; }
    void showToolbar(bool on) override { toolbar = on; }
    void pause(int ms) override { pauses.push_back(ms); }
    // The windows of rows shown, by title; `rowsScript` (when set) acts on
    // each model while its window would be open, as the person scrolls.
    std::vector<QString> rowWindows;
    std::function<void(QAbstractItemModel&)> rowsScript;
    void showRows(QAbstractItemModel& rows, const QString& title) override {
        rowWindows.push_back(title);
        if (rowsScript) rowsScript(rows);
    }

    QString lastError() const { return errors.empty() ? QString() : errors.back(); }
    void clear();

  private:
    static QString next(std::deque<QString>& q);
    QString status_;
};

}  // namespace vuk
