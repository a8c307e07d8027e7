/*
 * Builds a dialog's accept and reject buttons in one QDialogButtonBox, which orders them by role
 * as the platform does.
 */
#include "common/dialog_buttons.h"

#include <QDialogButtonBox>
#include <QPushButton>

DialogButtons MakeOkCancelButtons(QWidget* parent, const QString& okName, const QString& cancelName,
                                  const QString& okCaption) {
    DialogButtons buttons;
    buttons.box = new QDialogButtonBox(parent);
    buttons.ok = buttons.box->addButton(okCaption, QDialogButtonBox::AcceptRole);
    buttons.ok->setObjectName(okName);
    buttons.ok->setDefault(true);
    buttons.cancel = buttons.box->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    buttons.cancel->setObjectName(cancelName);
    // The box owns both buttons; with a null `parent` the caller must give the box an owner.
    return buttons;
}
