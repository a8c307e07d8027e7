#include "orders/frm_a.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/dialog_buttons.h"
#include "common/guarded_connect.h"
#include "common/key_press.h"
#include "common/message_box.h"
#include "orders/order_settings.h"

FrmA::FrmA(const QString& eaterTypeName, int count, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmA"));
    setWindowTitle(QStringLiteral("Количество"));
    Frame1 = new QGroupBox(eaterTypeName);
    Label1 = new QLabel(QStringLiteral("Количество"));
    Text1 = new QLineEdit(QString::number(count));
    Text1->setObjectName(QStringLiteral("Text1"));
    auto* row = new QHBoxLayout(Frame1);
    row->addWidget(Label1);
    row->addWidget(Text1, 1);

    const DialogButtons buttons =
        MakeOkCancelButtons(this, QStringLiteral("Ok"), QStringLiteral("Cancel"));
    Ok = buttons.ok;
    Cancel = buttons.cancel;
    // Enter belongs to the dialog's own key handling, not to a default button.
    Ok->setAutoDefault(false);
    Ok->setDefault(false);
    Cancel->setAutoDefault(false);
    ConnectGuarded(Ok, &QPushButton::clicked, this, &FrmA::Ok_Click);
    ConnectGuarded(buttons.box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QWidget* control :
         {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Ok), static_cast<QWidget*>(Cancel)}) {
        control->installEventFilter(this);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(buttons.box);
}

void FrmA::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Text1->selectAll();
    Text1->setFocus();
}

// Seen before any control: Enter, Ctrl+Enter and Esc act wherever the focus is.
bool FrmA::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = IsEnterKey(key);
    const Qt::KeyboardModifiers modifiers = CommandModifiers(key);
    if (enter && modifiers == Qt::ControlModifier) {
        Ok_Click();
        return true;
    }
    if (enter && modifiers == Qt::NoModifier) {
        if (watched == Text1) {
            Ok->setFocus();
        } else if (watched == Ok) {
            Ok_Click();
        } else {
            reject();
        }
        return true;
    }
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FrmA::Ok_Click() {
    Text1->setText(Text1->text().replace(QLatin1Char('.'), QLatin1Char(',')));
    const std::optional<int> typed = ParseEaterCount(Text1->text());
    if (!typed) {
        ui::MsgBox(QStringLiteral("Количество должно быть больше нуля."), ui::Icon::Warning);
        Text1->setFocus();
        return;
    }
    count_ = typed;
    accept();
}
