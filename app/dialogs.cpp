#include "app/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vuk::app {

namespace {

QLineEdit* passwordEdit(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setEchoMode(QLineEdit::Password);
    // No predictive input or context menu that could keep the clear text.
    e->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    return e;
}

QDialogButtonBox* buttons(QDialog* d) {
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
    b->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return b;
}

}  // namespace

std::optional<Credentials> askLogin(int attempt, QWidget* parent) {
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("VUK — Ingreso"));
    auto* layout = new QVBoxLayout(&d);
    auto* form = new QFormLayout;
    auto* user = new QLineEdit(&d);
    user->setMaxLength(10);
    auto* password = passwordEdit(&d);
    form->addRow(QStringLiteral("&Usuario:"), user);
    form->addRow(QStringLiteral("&Contraseña:"), password);
    layout->addLayout(form);
    if (attempt > 1) {
        layout->addWidget(
            new QLabel(QStringLiteral("Intento %1 de %2").arg(attempt).arg(kLoginTries), &d));
    }
    layout->addWidget(buttons(&d));
    d.setMinimumWidth(320);
    user->setFocus();

    const bool ok = d.exec() == QDialog::Accepted;
    std::optional<Credentials> out;
    if (ok) out = Credentials{user->text(), password->text()};
    password->clear();
    return out;
}

std::optional<NewPassword> askNewPassword(const QString& userName, QWidget* parent) {
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("VUK — Contraseña nueva"));
    auto* layout = new QVBoxLayout(&d);
    auto* intro = new QLabel(
        QStringLiteral("Elija la contraseña del usuario %1.").arg(userName.trimmed()), &d);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    auto* first = passwordEdit(&d);
    auto* second = passwordEdit(&d);
    form->addRow(QStringLiteral("Contraseña &nueva:"), first);
    form->addRow(QStringLiteral("&Repítala:"), second);
    layout->addLayout(form);
    layout->addWidget(buttons(&d));
    d.setMinimumWidth(360);
    first->setFocus();

    const bool ok = d.exec() == QDialog::Accepted;
    std::optional<NewPassword> out;
    if (ok) out = NewPassword{first->text(), second->text()};
    first->clear();
    second->clear();
    return out;
}

void showWaiting(const QString& line) {
    static QLabel* shown = nullptr;
    if (line.isEmpty()) {
        delete shown;
        shown = nullptr;
        return;
    }
    if (!shown) {
        shown = new QLabel;
        shown->setWindowTitle(QStringLiteral("VUK"));
        shown->setMargin(24);
        shown->show();
    }
    shown->setText(line);
    QApplication::processEvents();
}

}  // namespace vuk::app
