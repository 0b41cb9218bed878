// Qt's own dialogs speak Spanish: the message boxes' buttons, the file
// dialog, the print preview.

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include "framework/core/qtservices.h"
#include "tests/app/app_fixture.h"

namespace vuk::apptest {
namespace {

TEST(Spanish, QtsOwnDialogsSpeakIt) {
    ASSERT_TRUE(installSpanish());
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);

    QMessageBox box(QMessageBox::Question, "VUK", "¿Descarta modificaciones?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    const std::pair<QMessageBox::StandardButton, const char*> buttons[] = {
        {QMessageBox::Yes, "Sí"},
        {QMessageBox::No, "No"},
        {QMessageBox::Ok, "Aceptar"},
        {QMessageBox::Cancel, "Cancelar"},
    };
    for (const auto& [b, text] : buttons)
        EXPECT_EQ(box.button(b)->text().remove('&'), QString::fromUtf8(text));

    QFileDialog files(nullptr, "Abrir");
    files.setOption(QFileDialog::DontUseNativeDialog);
    auto* lookIn = files.findChild<QLabel*>("lookInLabel");
    ASSERT_NE(lookIn, nullptr);
    EXPECT_NE(lookIn->text(), "Look in:");
    EXPECT_EQ(files.labelText(QFileDialog::Reject).remove('&'), "Cancelar");

    QPrinter printer;
    QPrintPreviewDialog preview(&printer);
    QStringList texts;
    for (QAction* a : preview.findChildren<QAction*>()) texts << a->text();
    EXPECT_FALSE(texts.contains("Zoom out")) << texts.join(", ").toStdString();
    EXPECT_FALSE(texts.contains("Close")) << texts.join(", ").toStdString();
}

}  // namespace
}  // namespace vuk::apptest
