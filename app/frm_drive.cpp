#include "app/frm_drive.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "common/dialog_buttons.h"
#include "common/guarded_connect.h"
#include "common/message_box.h"
#include "common/program_variables.h"

QStringList RemovableDrives() {
    QStringList drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady() &&
            (root.startsWith(QLatin1String("/media/")) ||
             root.startsWith(QLatin1String("/run/media/")) ||
             root.startsWith(QLatin1String("/mnt/")))) {
            drives.append(root);
        }
    }
    return drives;
}

bool DriveExists(const QString& drive) {
    if (drive.isEmpty() || !QFileInfo(drive).isDir()) {
        return false;
    }
    const QStorageInfo volume(drive);
    return volume.isValid() && volume.isReady();
}

frmDrive::frmDrive(const QString& preset, QWidget* parent)
    : QDialog(parent), drive1_(new QComboBox), drive_(preset) {
    setObjectName(QStringLiteral("frmDrive"));
    setWindowTitle(QStringLiteral("Выбор диска"));
    drive1_->setObjectName(QStringLiteral("Drive1"));
    drive1_->setEditable(true);
    auto* frame = new QGroupBox(QStringLiteral("Выберите диск:"));
    frame->setObjectName(QStringLiteral("Frame1"));
    (new QVBoxLayout(frame))->addWidget(drive1_);
    const DialogButtons buttons =
        MakeOkCancelButtons(this, QStringLiteral("OKButton"), QStringLiteral("CancelButton"));
    ConnectGuarded(buttons.ok, &QPushButton::clicked, this, &frmDrive::OKButton_Click);
    ConnectGuarded(buttons.box, &QDialogButtonBox::rejected, this, &frmDrive::CancelButton_Click);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(buttons.box);

    DialogConfirmed = 0;
    drive1_->addItems(RemovableDrives());
    if (!drive_.isEmpty() && DriveExists(drive_)) {
        if (drive1_->findText(drive_) < 0) {
            drive1_->addItem(drive_);
        }
        drive1_->setCurrentText(drive_);
    }
}

void frmDrive::OKButton_Click() {
    const QString drive = drive1_->currentText();
    if (!DriveExists(drive)) {
        ui::MsgBox(QStringLiteral("Выбранный диск не существует, либо не готов носитель. Выберите "
                                  "другой диск или нажмите Отмена."),
                   ui::Icon::Warning);
        return;
    }
    drive_ = drive;
    DialogConfirmed = -1;
    accept();
}

void frmDrive::CancelButton_Click() {
    DialogConfirmed = 0;
    drive_.clear();
    reject();
}
