// The generic dialog view, offscreen: it draws the destination and export
// file dialogs from their engines and hands them clicks and keys. Each test
// saves a picture under the build directory to look at.

#include "framework/views/dialog_view.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include "output_fixture.h"

namespace vuk::outtest {
namespace {

using ui::Driver;

void press(QWidget* w, int key, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &e);
}

std::unique_ptr<ui::DialogView> viewOf(Driver& d) {
    auto view =
        std::make_unique<ui::DialogView>(std::dynamic_pointer_cast<ui::DialogScreen>(d.ptr()));
    view->show();
    QCoreApplication::processEvents();
    return view;
}

TEST_F(OutputTest, TheDestinationDialogShowsItsChoicesAsButtons) {
    QStringList shown;
    host.script("wmedio", [&](Driver& d) {
        auto view = viewOf(d);
        EXPECT_EQ(view->windowTitle(), "Medio de Emisión");
        QToolButton* excel = nullptr;
        for (auto* b : view->findChildren<QToolButton*>()) {
            if (!b->isVisible()) continue;
            shown << b->text();
            EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
            if (b->text() == "Excel") excel = b;
        }
        bool title = false;
        for (auto* e : view->findChildren<QLineEdit*>())
            title |= e->isVisible() && e->text() == "Puestos" && e->isReadOnly();
        EXPECT_TRUE(title);
        ASSERT_TRUE(view->grab().save(QDir::current().absoluteFilePath("wmedio.png")));
        ASSERT_NE(excel, nullptr);
        excel->click();
        EXPECT_FALSE(d.open());
    });
    Value dest{Text(3)};
    call("wmedio", {"Puestos", "S", dest});
    EXPECT_EQ(shown, QStringList({"Pantalla", "Impresora", "Archivo", "Excel", "Salir", "Ayuda"}));
    EXPECT_EQ(dest.str(), "MSE");
}

TEST_F(OutputTest, TheExportFileDialogTakesTypingAndEnter) {
    host.script("wexpxls", [&](Driver& d) {
        auto view = viewOf(d);
        auto* name = view->findChild<QLineEdit*>();
        auto* format = view->findChild<QComboBox*>();
        ASSERT_NE(name, nullptr);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(name->text(), "cierre");
        EXPECT_EQ(format->count(), 5);
        EXPECT_EQ(format->currentData().toString(), "CSV");
        ASSERT_TRUE(view->grab().save(QDir::current().absoluteFilePath("wexpxls.png")));
        name->setFocus();
        name->end(false);
        press(name, Qt::Key_2, "2");
        EXPECT_EQ(d.text("Arc"), "cierre2");
        press(name, Qt::Key_Return);  // to the format
        format->setCurrentIndex(format->findData("PDF"));
        emit format->activated(format->currentIndex());
        EXPECT_EQ(d.text("Fmt"), "PDF");
        press(format, Qt::Key_Return);  // out of the last field: confirmed
        EXPECT_FALSE(d.open());
    });
    Value arc{Text(40, u"cierre")}, fmt{Text(3, u"CSV")};
    call("wexpxls", {arc, fmt});
    EXPECT_EQ(arc.str(), "cierre2.pdf");
    EXPECT_EQ(fmt.str(), "PDF");
}

TEST_F(OutputTest, TheMailDialogTakesTheAddressTypedIntoItsField) {
    host.script("wcorreo", [&](Driver& d) {
        auto view = viewOf(d);
        EXPECT_EQ(view->windowTitle(), "Enviar por Correo");
        QLineEdit* to = nullptr;
        for (auto* e : view->findChildren<QLineEdit*>())
            if (e->isVisible() && !e->isReadOnly()) to = e;
        ASSERT_NE(to, nullptr);
        ASSERT_TRUE(view->grab().save(QDir::current().absoluteFilePath("wcorreo.png")));
        to->setFocus();
        for (QChar c : QStringLiteral("jefe@ejemplo.com.uy")) press(to, 0, QString(c));
        EXPECT_EQ(d.text("Para"), "jefe@ejemplo.com.uy");
        press(to, Qt::Key_Return);  // out of the only field: confirmed
        EXPECT_FALSE(d.open());
    });
    Value to{Text(60)};
    call("wcorreo", {"Control de Facturación", to});
    EXPECT_EQ(to.str(), "jefe@ejemplo.com.uy");
}

}  // namespace
}  // namespace vuk::outtest
