#pragma once

#include <QString>

class QDialogButtonBox;
class QPushButton;
class QWidget;

// The OK and "Отмена" buttons at the foot of a dialog: OK is the default button (Enter),
// "Отмена" the cancel button (Esc, the box's rejected signal). Each carries the object name of
// the dialog's own control, by which tests and the dialog's handlers find it.
struct DialogButtons {
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

DialogButtons MakeOkCancelButtons(QWidget* parent, const QString& okName, const QString& cancelName,
                                  const QString& okCaption = QStringLiteral("OK"));
