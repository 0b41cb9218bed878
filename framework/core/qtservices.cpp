#include "framework/core/qtservices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QTranslator>
#include <QUrl>
#include <QVBoxLayout>

#include "framework/core/context.h"

namespace vuk {

namespace {

QMessageBox::StandardButton buttonFor(int answer) {
    switch (answer) {
        case 2:
            return QMessageBox::Cancel;
        case 3:
            return QMessageBox::Abort;
        case 4:
            return QMessageBox::Retry;
        case 5:
            return QMessageBox::Ignore;
        case 6:
            return QMessageBox::Yes;
        case 7:
            return QMessageBox::No;
        default:
            return QMessageBox::Ok;
    }
}

QMessageBox::Icon iconFor(int style) {
    switch (style & 0x70) {
        case 16:
            return QMessageBox::Critical;
        case 32:
            return QMessageBox::Question;
        case 48:
            return QMessageBox::Warning;
        case 64:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

bool isUserInput(QEvent::Type t) {
    switch (t) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool installSpanish() {
    const QLocale spanish(QLocale::Spanish, QLocale::Uruguay);
    QLocale::setDefault(spanish);
    static QTranslator* qt = nullptr;
    if (qt) return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

QtServices::QtServices() {
    if (qApp) qApp->installEventFilter(this);
}

QtServices::~QtServices() {
    if (qApp) qApp->removeEventFilter(this);
}

void QtServices::setStatusLabel(QLabel* label) {
    label_ = label;
    if (label_) label_->setText(status_);
}

void QtServices::setToolbar(QWidget* bar) {
    bar_ = bar;
}

bool QtServices::toolbarShown() const {
    return bar_ && !bar_->isHidden();
}

void QtServices::showToolbar(bool on) {
    if (bar_) bar_->setVisible(on);
}

QWidget* QtServices::parentWindow() {
    return QApplication::activeWindow();
}

QString QtServices::companyTitle() {
    const QString company = session().company.trimmed();
    return company.isEmpty() ? QStringLiteral("VUK") : company;
}

void QtServices::error(const QString& line) {
    QMessageBox box(QMessageBox::Warning, companyTitle(), line, QMessageBox::Ok, parentWindow());
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void QtServices::status(const QString& line) {
    status_ = line;
    if (label_) {
        label_->setText(line);
        // Long loops run without the event loop; the line must show now.
        label_->repaint();
    }
}

QString QtServices::statusLine() const {
    return label_ ? label_->text() : status_;
}

int QtServices::messageBox(const QString& text, const QString& title, int style) {
    QMessageBox box(iconFor(style), title.isEmpty() ? companyTitle() : title, text,
                    QMessageBox::NoButton, parentWindow());
    const std::vector<int> answers = messageBoxButtons(style);
    for (int a : answers) box.addButton(buttonFor(a));
    box.setDefaultButton(buttonFor(messageBoxDefault(style)));
    // Esc answers the safe button: Cancel, or No, or the only one there is.
    int escape = answers.front();
    for (int a : answers) {
        if (a == 2 || a == 7) escape = a;
    }
    box.setEscapeButton(box.button(buttonFor(escape)));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (int a : answers) {
        if (clicked == box.button(buttonFor(a))) return a;
    }
    return escape;
}

bool QtServices::cancelCheck() {
    if (messageBox(QString::fromUtf8(kCancelQuestion), companyTitle(), kMsgYesNo) != kAnswerYes) {
        return false;
    }
    error(QString::fromUtf8(kCancelled));
    return true;
}

bool QtServices::interruptRequested() {
    // Runs the pending events with every input swallowed but Esc noted, so a
    // long loop repaints and notices Esc without a click reaching a screen.
    polling_ = true;
    QCoreApplication::processEvents();
    polling_ = false;
    const bool asked = escPressed_;
    escPressed_ = false;
    return asked;
}

bool QtServices::eventFilter(QObject* watched, QEvent* event) {
    if (polling_ && isUserInput(event->type())) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            escPressed_ = true;
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QString QtServices::openFile(const OpenFileRequest& ask) {
    QFileDialog d(parentWindow(), ask.title, ask.dir, ask.filter);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    if (!ask.accept.isEmpty()) d.setLabelText(QFileDialog::Accept, ask.accept);
    if (!ask.current.trimmed().isEmpty()) d.selectFile(ask.current.trimmed());
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    return d.selectedFiles().constFirst();
}

QString QtServices::saveFile(const QString& title, const QString& suggested,
                             const QString& filter) {
    return QFileDialog::getSaveFileName(parentWindow(), title, suggested, filter);
}

QStringList QtServices::printers() {
    return QPrinterInfo::availablePrinterNames() << QString::fromUtf8(kPdfFilePrinter);
}

QString QtServices::choosePrinter(const QString& current) {
    const QStringList list = printers();
    if (list.isEmpty()) {
        error(QStringLiteral("No hay impresoras instaladas en este equipo"));
        return {};
    }
    const int at = std::max<qsizetype>(0, list.indexOf(current.trimmed()));
    bool ok = false;
    const QString chosen = QInputDialog::getItem(
        parentWindow(), companyTitle(), QStringLiteral("Impresora:"), list, int(at), false, &ok);
    return ok ? chosen : QString();
}

void QtServices::help(int context, const QString& topic, const QString& page) {
    auto* dlg = new QDialog(parentWindow());
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowTitle(QStringLiteral("Ayuda - %1 (%2)").arg(topic.trimmed()).arg(context));
    auto* layout = new QVBoxLayout(dlg);
    auto* text = new QTextBrowser(dlg);
    if (Qt::mightBeRichText(page)) {
        text->setHtml(page);
    } else {
        text->setPlainText(page);
    }
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dlg);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::close);
    layout->addWidget(buttons);
    dlg->resize(560, 420);
    dlg->show();
}

bool QtServices::openWithDesktop(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QDate QtServices::today() {
    return QDate::currentDate();
}

QDateTime QtServices::now() {
    return QDateTime::currentDateTime();
}

void QtServices::pause(int ms) {
    // The windows keep painting meanwhile; no input reaches them.
    QEventLoop wait;
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

void QtServices::showRows(QAbstractItemModel& rows, const QString& title) {
    QDialog window(QApplication::activeWindow());
    window.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new QTableView(&window);
    grid->setModel(&rows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    layout->addWidget(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(buttons);
    window.resize(900, 560);
    window.exec();
}

}  // namespace vuk
