#include "framework/core/services.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "framework/core/qtservices.h"

namespace vuk {
namespace {

QApplication& qtApp() {
    static int argc = 1;
    static char name[] = "framework_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);  // lives as long as the process
    return *app;
}

TEST(ScriptedServices, BoxesAnswerTheirDefaultUnlessScripted) {
    ScriptedServices s;
    const std::vector<std::pair<int, int>> defaults = {
        {kMsgInfo, 1},
        {kMsgYesNo, kAnswerYes},
        {kMsgYesNoDefNo, kAnswerNo},
        {0, 1},
        {1, 1},
        {257, 2},
        {32 + 3, 6},
        {512 + 32 + 3, 2},
        {256 + 5, 2},
    };
    for (const auto& [style, answer] : defaults) {
        EXPECT_EQ(s.messageBox("¿Seguro?", "VUK 2015", style), answer) << style;
    }
    s.boxAnswers = {kAnswerNo};
    EXPECT_EQ(s.messageBox("¿Elimina?", "Titulo", kMsgYesNo), kAnswerNo);
    EXPECT_EQ(s.messageBox("¿Elimina?", "Titulo", kMsgYesNo), kAnswerYes);
    ASSERT_EQ(s.boxes.size(), defaults.size() + 2);
    EXPECT_EQ(s.boxes.back().title, "Titulo");
    EXPECT_EQ(s.boxes.back().style, kMsgYesNo);
}

TEST(ScriptedServices, CancelCheckRecordsTheCancellationOnlyWhenConfirmed) {
    ScriptedServices s;
    EXPECT_FALSE(s.cancelCheck());
    EXPECT_TRUE(s.errors.empty());
    s.cancelAnswers = {false, true};
    EXPECT_FALSE(s.cancelCheck());
    EXPECT_TRUE(s.cancelCheck());
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0], "Programa cancelado por el usuario");
}

TEST(ScriptedServices, RecordsWhatIsShownAndClearForgetsIt) {
    ScriptedServices s;
    s.help(148, "TSisImp", "texto");
    EXPECT_EQ(s.helps, std::vector<QString>{"148/TSisImp"});
    s.status("Procesando...Por Favor Espere");
    EXPECT_EQ(s.statusLine(), "Procesando...Por Favor Espere");
    s.fileAnswers = {"a.xlsx"};
    EXPECT_EQ(s.saveFile("Exportar", "", ""), "a.xlsx");
    EXPECT_EQ(s.openFile({"Abrir", "", "", "", ""}), "");
    s.error("Uno");
    s.boxAnswers = {7};
    s.clear();
    EXPECT_TRUE(s.errors.empty());
    EXPECT_TRUE(s.helps.empty());
    EXPECT_TRUE(s.boxAnswers.empty());
    EXPECT_EQ(s.statusLine(), "");
}

TEST(Services, HeldErrorsKeepTheLinesAndPassEverythingElseOn) {
    ScriptedServices svc;
    setServices(&svc);
    {
        HeldErrors held;
        services().error("No se pudo grabar el comprobante");
        services().status("Procesando...Por Favor Espere");
        svc.boxAnswers.push_back(kAnswerNo);
        EXPECT_EQ(services().messageBox("¿Sigue?", "VUK", kMsgYesNo), kAnswerNo);
        {
            HeldErrors inner;  // one inside another holds its own
            services().error("interior");
            EXPECT_EQ(inner.lines().size(), 1u);
        }
        services().error("segunda");
        EXPECT_TRUE(held.any());
        EXPECT_EQ(held.first(), "No se pudo grabar el comprobante");
        EXPECT_EQ(held.lines().size(), 2u);
        EXPECT_TRUE(svc.errors.empty());
        EXPECT_EQ(svc.statusLine(), "Procesando...Por Favor Espere");
        EXPECT_EQ(svc.boxes.size(), 1u);
    }
    services().error("después");
    EXPECT_EQ(svc.errors, std::vector<QString>({"después"}));
    setServices(nullptr);
}

TEST(Services, FallBackToAQuietScriptedSet) {
    setServices(nullptr);
    EXPECT_EQ(services().messageBox("x", "y", kMsgYesNoDefNo), kAnswerNo);
    ScriptedServices mine;
    setServices(&mine);
    services().error("uno");
    EXPECT_EQ(mine.lastError(), "uno");
    setServices(nullptr);
}

// Answers the Qt message boxes that appear, one action per box, and notes
// what each showed.
class BoxAnswerer {
  public:
    using Action = std::function<QAbstractButton*(QMessageBox*)>;
    explicit BoxAnswerer(std::vector<Action> actions) : actions_(std::move(actions)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    static QAbstractButton* byDefault(QMessageBox* b) { return b->defaultButton(); }
    static QAbstractButton* byEscape(QMessageBox* b) { return b->escapeButton(); }
    static Action yes() {
        return [](QMessageBox* b) { return b->button(QMessageBox::Yes); };
    }

    std::vector<QString> texts, titles;
    std::vector<int> buttonCounts;
    std::vector<QMessageBox::Icon> icons;

  private:
    void poll() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || actions_.empty()) continue;
            texts.push_back(box->text());
            titles.push_back(box->windowTitle());
            buttonCounts.push_back(int(box->buttons().size()));
            icons.push_back(box->icon());
            QAbstractButton* b = actions_.front()(box);
            actions_.erase(actions_.begin());
            if (!b) b = box->buttons().value(0);  // never leave a box open
            b->click();
            return;
        }
    }
    std::vector<Action> actions_;
    QTimer timer_;
};

TEST(QtServices, MessageBoxesFollowTheirStyle) {
    qtApp();
    QtServices qs;
    struct Case {
        int style;
        bool escape;  // Esc instead of Enter on the default button
        int answer;
        int buttons;
        QMessageBox::Icon icon;
    };
    const std::vector<Case> cases = {
        {kMsgInfo, false, 1, 1, QMessageBox::Information},
        {kMsgInfo, true, 1, 1, QMessageBox::Information},
        {kMsgYesNo, false, kAnswerYes, 2, QMessageBox::Question},
        {kMsgYesNo, true, kAnswerNo, 2, QMessageBox::Question},
        {kMsgYesNoDefNo, false, kAnswerNo, 2, QMessageBox::Question},
        {kMsgYesNoDefNo, true, kAnswerNo, 2, QMessageBox::Question},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        BoxAnswerer answer({c.escape ? &BoxAnswerer::byEscape : &BoxAnswerer::byDefault});
        EXPECT_EQ(qs.messageBox("Texto", "VUK 2015", c.style), c.answer);
        ASSERT_EQ(answer.texts.size(), 1u);
        EXPECT_EQ(answer.titles[0], "VUK 2015");
        EXPECT_EQ(answer.buttonCounts[0], c.buttons);
        EXPECT_EQ(answer.icons[0], c.icon);
    }
}

TEST(QtServices, CancelCheckAsksThenShowsTheCancellation) {
    qtApp();
    QtServices qs;
    {
        BoxAnswerer answer({BoxAnswerer::yes(), &BoxAnswerer::byDefault});
        EXPECT_TRUE(qs.cancelCheck());
        ASSERT_EQ(answer.texts.size(), 2u);
        EXPECT_EQ(answer.texts[0], "¿Cancela el programa? (S/N)");
        EXPECT_EQ(answer.texts[1], "Programa cancelado por el usuario");
    }
    {
        BoxAnswerer answer({&BoxAnswerer::byEscape});
        EXPECT_FALSE(qs.cancelCheck());
        EXPECT_EQ(answer.texts.size(), 1u);
    }
}

TEST(QtServices, EscDuringAPollIsNotedAndOtherInputSwallowed) {
    qtApp();
    QtServices qs;
    QLineEdit edit;
    edit.show();
    edit.setFocus();
    QCoreApplication::postEvent(
        &edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QCoreApplication::postEvent(&edit,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_TRUE(qs.interruptRequested());
    EXPECT_EQ(edit.text(), "");
    EXPECT_FALSE(qs.interruptRequested());

    // Outside a poll, keys reach their widget as ever.
    QCoreApplication::postEvent(
        &edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.text(), "b");
}

// Qt's PDF-file printer is offered on every desktop, a workstation without
// a printer of its own too, last in the chooser's list.
TEST(QtServices, ThePrinterChooserOffersThePdfFilePrinter) {
    qtApp();
    QtServices qs;
    const QStringList printers = qs.printers();
    ASSERT_FALSE(printers.isEmpty());
    EXPECT_EQ(printers.back(), QString::fromUtf8(kPdfFilePrinter));
    QStringList offered;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        offered = dialog->comboBoxItems();
        dialog->setTextValue(QString::fromUtf8(kPdfFilePrinter));
        dialog->accept();
    });
    EXPECT_EQ(qs.choosePrinter(QString()), QString::fromUtf8(kPdfFilePrinter));
    EXPECT_EQ(offered, printers);
}

TEST(QtServices, StatusLineShowsInTheInstalledLabel) {
    qtApp();
    QtServices qs;
    qs.status("Antes");
    EXPECT_EQ(qs.statusLine(), "Antes");
    QLabel label;
    qs.setStatusLabel(&label);
    EXPECT_EQ(label.text(), "Antes");
    qs.status("Procesando...Por Favor Espere");
    EXPECT_EQ(label.text(), "Procesando...Por Favor Espere");
    EXPECT_EQ(qs.statusLine(), "Procesando...Por Favor Espere");
    qs.status("");
    EXPECT_EQ(qs.statusLine(), "");
}

}  // namespace
}  // namespace vuk
