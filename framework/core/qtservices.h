#pragma once
// The services at the desk: Qt dialogs and widgets, the system clock.

#include <QObject>
#include <QPointer>

#include "framework/core/services.h"

class QLabel;
class QWidget;

namespace vuk {

class QtServices : public QObject, public Services {
    Q_OBJECT
  public:
    // Watches the application's keys for Esc (interruptRequested); needs a
    // QApplication.
    QtServices();
    ~QtServices() override;

    // The main window's status line; until one is installed the text is kept.
    void setStatusLabel(QLabel* label);
    // The main window's bar that holds it, shown and hidden by the screens.
    void setToolbar(QWidget* bar);

    void error(const QString& line) override;
    void status(const QString& line) override;
    QString statusLine() const override;
    int messageBox(const QString& text, const QString& title, int style) override;
    bool cancelCheck() override;
    bool interruptRequested() override;
    QString openFile(const OpenFileRequest& ask) override;
    QString saveFile(const QString& title, const QString& suggested,
                     const QString& filter) override;
    QStringList printers() override;
    QString choosePrinter(const QString& current) override;
    void help(int context, const QString& topic, const QString& page) override;
    bool openWithDesktop(const QString& path) override;
    QDate today() override;
    QDateTime now() override;
    bool toolbarShown() const override;
    void showToolbar(bool on) override;
    void pause(int ms) override;
    void showRows(QAbstractItemModel& rows, const QString& title) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static QWidget* parentWindow();
    // The title of the error window and of the system's own boxes.
    static QString companyTitle();

    QPointer<QLabel> label_;
    QPointer<QWidget> bar_;
    QString status_;
    bool polling_ = false;
    bool escPressed_ = false;
};

// The program speaks Spanish whatever the desktop's language: Qt's own
// dialogs (files, printing, the message boxes' buttons) from Qt's Spanish
// translations, and the Spanish locale for what Qt formats itself. False
// when the translations are not installed (the dialogs then stay in
// English).
bool installSpanish();

}  // namespace vuk
