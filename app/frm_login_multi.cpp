/*
 * Fills an editable list with the user names from the database and checks the typed name and
 * password when OK is pressed. The constructor builds the form, wires its buttons and preselects
 * the name that last logged in. Confirming looks the user up again by the typed text, so a name
 * absent from the list is checked in the same way. The outcome is left in the shared
 * DialogConfirmed: -1 after a login, 0 after a cancel.
 */
#include "app/frm_login_multi.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <optional>

#include "app/frm_login.h"
#include "common/app_database.h"
#include "common/combo_box_helpers.h"
#include "common/guarded_connect.h"
#include "common/message_box.h"
#include "common/program_values.h"
#include "common/program_variables.h"
#include "common/skipped_error.h"
#include "platform/crypto/password_hash.h"
#include "platform/jet/recordset.h"
#include "platform/settings/settings.h"

namespace {

const QString kLoginKey = QStringLiteral("Login");

// The stored password of a user, or nothing when there is no such user.
std::optional<QString> StoredUserPassword(const QString& userName) {
    try {
        jet::Recordset user = AppDatabase().OpenRecordset(
            QStringLiteral("select * from users where naim=?"), {userName});
        // Only the first matching row counts. An existing user gives a value even when the
        // password is empty, which keeps that case apart from an unknown user.
        if (!user.EOF_()) {
            return user.value(QStringLiteral("PSSW")).toString();
        }
    } catch (const jet::Error& error) {
        // Refused as an unknown user; the cause stays in the log.
        LogSkippedError(error);
    }
    return std::nullopt;
}

}  // namespace

frmLoginMulti::frmLoginMulti(QWidget* parent)
    : QDialog(parent), login_(new QComboBox(this)), password_(MakePasswordBox(this)) {
    setWindowTitle(kApplicationTitle);
    login_->setObjectName(QStringLiteral("txtLogin"));
    login_->setEditable(true);
    InstallComboCompletion(login_);

    auto* frame = new QGroupBox(QStringLiteral("Введите данные для входа"), this);
    auto* form = new QFormLayout(frame);
    form->addRow(QStringLiteral("Пользователь:"), login_);
    form->addRow(QStringLiteral("Пароль:"), password_);
    QDialogButtonBox* buttons = MakeLoginButtons(this, QStringLiteral("OK"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons);
    ConnectGuarded(buttons, &QDialogButtonBox::accepted, this, &frmLoginMulti::cmdOK_Click);
    ConnectGuarded(buttons, &QDialogButtonBox::rejected, this, &frmLoginMulti::cmdCancel_Click);

    // A missing USERS table leaves the list empty.
    try {
        jet::Recordset users =
            AppDatabase().OpenRecordset(QStringLiteral("select * from users order by role"));
        for (; !users.EOF_(); users.MoveNext()) {
            login_->addItem(users.value(QStringLiteral("NAIM")).toString());
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    const QString remembered = settings::ReadSettingText(settings::kUserSection, kLoginKey,
                                                         QStringLiteral("Администратор"));
    const int found = login_->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A remembered name at index 2 selects 2. If it is gone, the first user in role order is
    // taken, and an empty list gets -1, no selection.
    login_->setCurrentIndex(found >= 0 ? found : (login_->count() > 0 ? 0 : -1));
}

void frmLoginMulti::cmdOK_Click() {
    const QString userName = login_->currentText();
    const std::optional<QString> stored = StoredUserPassword(userName);
    // The test for a missing user must come first, because the second half dereferences the
    // optional. Both cases show the same message.
    if (!stored || !crypto::PasswordMatches(*stored, password_->text())) {
        ui::MsgBox(QStringLiteral("Неверный пароль, введите заново!"), ui::Icon::Critical);
        password_->setFocus();
        password_->selectAll();
        return;
    }
    // Set before accept(), which emits the dialog's signals at once, so a directly connected
    // handler already sees the result.
    DialogConfirmed = -1;
    // Reached only after a successful check, so a mistyped name never replaces the remembered one.
    settings::WriteSetting(settings::kUserSection, kLoginKey, userName);
    accept();
}

void frmLoginMulti::cmdCancel_Click() {
    DialogConfirmed = 0;
    reject();
}
