#include "app/frm_login.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "app/program_password.h"
#include "common/dialog_buttons.h"
#include "common/guarded_connect.h"
#include "common/help_openers.h"
#include "common/message_box.h"
#include "common/program_values.h"

namespace {}  // namespace

QDialogButtonBox* MakeLoginButtons(QDialog* dialog, const QString& okCaption) {
    QDialogButtonBox* buttons =
        MakeOkCancelButtons(dialog, QStringLiteral("cmdOK"), QStringLiteral("cmdCancel"), okCaption)
            .box;
    buttons->addButton(QStringLiteral("Помощь"), QDialogButtonBox::HelpRole)
        ->setObjectName(QStringLiteral("cmdApply"));
    // "Помощь" and F1 open the manual; the window stays open.
    ConnectGuarded(buttons, &QDialogButtonBox::helpRequested, dialog, [] { OpenUserManual(); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    ConnectGuarded(help, &QShortcut::activated, dialog, [] { OpenUserManual(); });
    return buttons;
}

QLineEdit* MakePasswordBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtPassword"));
    box->setEchoMode(QLineEdit::Password);
    return box;
}

frmLogin::frmLogin(Purpose purpose, QWidget* parent)
    : QDialog(parent), purpose_(purpose), password_(MakePasswordBox(this)) {
    setWindowTitle(kApplicationTitle);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Введите пароль:"), this);
    label->setObjectName(QStringLiteral("lblLabels"));
    layout->addWidget(label);
    layout->addWidget(password_);
    QDialogButtonBox* buttons = MakeLoginButtons(this, QStringLiteral("OK"));
    layout->addWidget(buttons);
    ConnectGuarded(buttons, &QDialogButtonBox::accepted, this, &frmLogin::cmdOK_Click);
    ConnectGuarded(buttons, &QDialogButtonBox::rejected, this, &frmLogin::cmdCancel_Click);
}

void frmLogin::cmdOK_Click() {
    if (purpose_ == Purpose::CheckPassword) {
        if (CheckProgramPassword(password_->text())) {
            Ok = true;
            hide();
            accept();
        } else {
            ui::MsgBox(QStringLiteral("Неверный пароль, введите заново!"), ui::Icon::Critical);
            RetryEntry();
        }
        return;
    }
    frmLogin2 confirmation(this);
    const QString repeated =
        confirmation.exec() == QDialog::Accepted ? confirmation.txtPassword()->text() : QString();
    if (password_->text().trimmed() != repeated.trimmed()) {
        ui::MsgBox(QStringLiteral("Повторный ввод неверен."), ui::Icon::Critical);
        RetryEntry();
        return;
    }
    SetProgramPassword(repeated);
    ui::MsgBox(
        QStringLiteral("Пароль ") + (repeated.trimmed().isEmpty() ? QStringLiteral("снят.")
                                                                  : QStringLiteral("установлен.")),
        ui::Icon::Information);
    accept();
}

void frmLogin::cmdCancel_Click() {
    Ok = false;
    hide();
    reject();
}

void frmLogin::RetryEntry() {
    password_->setFocus();
    password_->selectAll();
}

frmLogin2::frmLogin2(QWidget* parent) : QDialog(parent), password_(MakePasswordBox(this)) {
    setWindowTitle(QStringLiteral("Подтверждение пароля"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Введите пароль:"), this));
    layout->addWidget(password_);
    QDialogButtonBox* buttons = MakeLoginButtons(this, QStringLiteral("ОК"));
    layout->addWidget(buttons);
    ConnectGuarded(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    ConnectGuarded(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}
